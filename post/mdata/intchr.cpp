// Start table of the character items.
#include "include/machine_data.h"
#include "post/mdata/mdata.h"

namespace {

// The character items in storage order, as runs of equal length.
struct LengthRun { int first, last, length; };
// Runs must stay ascending and without gaps from 1 to 1109; changing a length moves every later
// item's start.
constexpr LengthRun kLayout[] = {
    {1, 3, 132},      {4, 4, 10},       {5, 5, 6},        {6, 6, 50},       {7, 7, 132},
    {8, 8, 3},        {9, 83, 12},      {84, 84, 1},      {85, 85, 7},      {86, 86, 5},
    {87, 89, 1},      {90, 94, 12},     {95, 104, 24},    {105, 110, 12},   {111, 111, 3},
    {112, 112, 9},    {113, 187, 5},    {188, 316, 12},   {317, 341, 5},    {342, 417, 12},
    {418, 418, 24},   {419, 420, 4},    {421, 422, 24},   {423, 423, 1},    {424, 424, 25},
    {425, 484, 66},   {485, 488, 24},   {489, 490, 6},    {491, 492, 66},   {493, 493, 25},
    {494, 1093, 24},  {1094, 1094, 240}, {1095, 1105, 80}, {1106, 1106, 1},  {1107, 1108, 80},
    {1109, 1109, 95},
};

}  // namespace

int32_t c_item_layout_length(int k) {
  for (const LengthRun& run : kLayout)
    if (k >= run.first && k <= run.last) return run.length;
  // An item outside every run takes no room, so its start and the next one coincide.
  return 0;
}

// Running sum of lengths, 1-based: item k fills start[k-1] to start[k]-1. Items 1 to 3 take 396
// characters, so item 4 fills 397 to 406. Must run before C items are addressed.
void intchr() {
  chrcom.start[0] = 1;
  for (int k = 1; k <= kNumC; ++k) chrcom.start[k] = chrcom.start[k - 1] + c_item_layout_length(k);
}

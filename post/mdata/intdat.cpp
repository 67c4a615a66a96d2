// Default values of the machine data (intdat, intdev).
#include <algorithm>
#include <cstring>

#include "include/machine_data.h"
#include "include/run_state.h"
#include "post/mdata/default_table.h"
#include "post/mdata/mdata.h"
#include "post/mdata/state_start.h"
#include "syss/shar/cmsg.h"

mdkept_area mdkept;

namespace {

void set_text(std::span<char> field, std::string_view text) {
  std::fill(field.begin(), field.end(), ' ');
  std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
}

struct Range { int first, last; };

// Items that a machine data file loaded within a run does not reset: only mode 0 sets them.
constexpr Range kKeptI[] = {{138, 138},   {749, 751},   {878, 878},   {1027, 1027}, {1481, 1481},
                            {1607, 1631}, {1636, 1636}, {2147, 2148}, {2153, 2154}, {2158, 2158},
                            {2161, 2166}, {2173, 2173}, {7899, 7899}, {7902, 7903}, {8005, 8005},
                            {8016, 8105}};
constexpr Range kKeptR[] = {{1217, 1235}, {1251, 1259}, {1265, 1309}};
constexpr Range kKeptM[] = {{40, 40}};
constexpr Range kKeptL[] = {{587, 587}, {694, 694}, {727, 727}, {794, 794}, {827, 827}, {846, 892}};
constexpr Range kKeptC[] = {{1, 5},     {8, 8},     {89, 89},     {111, 112},  {419, 422},
                            {489, 490}, {492, 492}, {1094, 1094}, {1107, 1108}};


void take_kept() {
  mdkept.i = icomon;
  mdkept.r = rcomon;
  mdkept.m = mcomon;
  mdkept.l = lcomon;
  mdkept.c = ccomon;
  mdkept.names = filenm;
}

void put_back_kept() {
  for (const Range& g : kKeptI)
    for (int n = g.first; n <= g.last; ++n) I(n) = mdkept.i.item[n - 1];
  for (const Range& g : kKeptR)
    for (int n = g.first; n <= g.last; ++n) R(n) = mdkept.r.item[n - 1];
  for (const Range& g : kKeptM)
    for (int n = g.first; n <= g.last; ++n) M(n) = mdkept.m.item[n - 1];
  for (const Range& g : kKeptL)
    for (int n = g.first; n <= g.last; ++n) L(n) = mdkept.l.item[n - 1];
  for (const Range& g : kKeptC) {
    const int from = chrcom.start[g.first - 1] - 1;
    const int to = chrcom.start[g.last] - 1;
    std::memcpy(ccomon.text + from, mdkept.c.text + from, static_cast<size_t>(to - from));
  }
  // The run-time text after C(1109) is not machine data: a reload leaves it alone.
  std::memcpy(ccomon.text + kCItemsLength, mdkept.c.text + kCItemsLength,
              static_cast<size_t>(kCcomonSize - kCItemsLength));
  filenm = mdkept.names;
}

// Every default of the table, in one pass of assignments.
void assign_defaults() {
  std::memset(&icomon, 0, sizeof icomon);
  std::memset(&rcomon, 0, sizeof rcomon);
  std::memset(&mcomon, 0, sizeof mcomon);
  std::memset(&lcomon, 0, sizeof lcomon);
  std::memset(ccomon.text, ' ', sizeof ccomon.text);
  using namespace mdata;
  for (int k = 0; k < kIntDefaultsCount; ++k) {
    const IntRun& run = kIntDefaults[k];
    for (int n = run.first; n <= run.last; ++n) I(n) = run.value + (n - run.first) * run.step;
  }
  for (int k = 0; k < kRealDefaultsCount; ++k)
    for (int n = kRealDefaults[k].first; n <= kRealDefaults[k].last; ++n) R(n) = kRealDefaults[k].value;
  for (int k = 0; k < kMDefaultsCount; ++k)
    for (int n = kMDefaults[k].first; n <= kMDefaults[k].last; ++n) M(n) = kMDefaults[k].value;
  for (int k = 0; k < kTrueLogicalsCount; ++k)
    for (int n = kTrueLogicals[k].first; n <= kTrueLogicals[k].last; ++n) L(n) = 1;
  for (int k = 0; k < kCharDefaultsCount; ++k) set_text(C(kCharDefaults[k].item), kCharDefaults[k].text);
  // The computed ones.
  R(1262) = 1.0 / I(230);
  R(1263) = 1.0 / I(231);
  I(8014) = '.';
}

}  // namespace

void intdev(std::span<char> printer, std::span<char> punch) {
  set_text(printer, "VNRX_PRINTER");
  // The punch device has no name on this host.
  set_text(punch, "");
}

void intdat(int32_t mode) {
  codes_may_be_on();  // the code table is written whole
  word_order_written();  // and the word order
  imgtrk.used_to = kBlockImageLength;  // and the run-time text with the block image
  imgtrk.segment_count = -1;
  // The start table is the same every time; the defaults below address C items through it.
  if (chrcom.start[kNumC] != kCItemsLength + 1) intchr();
  if (mode != 0) take_kept();

  assign_defaults();
  intdev(C(421), C(422));
  set_text(C(111), "***");
  set_text(C(8), "***");
  I(8005) = 0;
  set_text(C(490), "0");
  set_text(C(112), "");
  set_text(C(1), kDefaultClFile);
  cmsg_ftn_convert_char_to_cmsg(C_view(1), L_SPEC, filenm.cl_file);
  cmsg_ftn_convert_char_to_cmsg(C_view(2), L_SPEC, filenm.listing);
  cmsg_ftn_convert_char_to_cmsg(C_view(3), L_SPEC, filenm.nc_output);
  set_text(C(419), ".lpt");
  set_text(C(420), ".ptp");
  set_text(C(1107), "");
  set_text(C(1108), "");

  set_text(C(87), "N");
  set_text(C(88), "N");
  set_text(C(1106), "%");
  // The tokens of the run-time text.
  set_text(ccomon_text(kEobTokenPos, kEobTokenLength), "<EOB>");
  set_text(ccomon_text(kLfTokenPos, kLfTokenLength), "<LF>");
  set_text(ccomon_text(kCrTokenPos, kCrTokenLength), "<CR>");
  std::memset(&hcomon, ' ', sizeof hcomon);

  if (mode != 0) put_back_kept();
  set_state_start_values(mode);

  funcos();
  L(810) = 0;
  L(819) = 0;
  L(820) = 0;
  L(821) = 0;
  // The block output's run state starts with the defaults (sequence numbering, the
  // one-shot flags), in the same mode.
  if (mdata_output.run_start != nullptr) mdata_output.run_start(mode);
}

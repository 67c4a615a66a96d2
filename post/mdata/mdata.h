// Machine data: the start table of the character items, the default values of every item
// and the start values of the postprocessor state areas, and the word order of the block.
#pragma once

#include <cstdint>
#include <span>

// Fills the start table chrcom from the lengths of the character items:
// start(1) = 1, start(k+1) = start(k) + length of C(k), so start(1110) = 24965.
void intchr();

// Length of C(k) by the layout of the character items, k = 1..1109 (0 outside).
int32_t c_item_layout_length(int k);

// Sets the defaults of the machine data and the start values of the state areas.
// Mode 0 at program start; any other value before another machine data file is loaded
// within a run, which keeps the items and state fields that only mode 0 sets.
void intdat(int32_t mode);

// The printer variable and the punch device name (24 characters each).
void intdev(std::span<char> printer, std::span<char> punch);

// Defaults of the 600 function codes, their text lengths, the run-time states, the group
// codes, the word-order count and the word order.
void funcos();

// Word order: positions I(6549..7223) from the ranks of the word addresses and the code
// types, then the order list I(7224..7898) (colsor).
void vldmap();
void colsor();

// The C item of the machine data that the defaults put first: the CL file name that the
// name "POST" gives with the binary CL file type.
inline constexpr const char* kDefaultClFile = "post.clf";

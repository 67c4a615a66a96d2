// The words of the current post-command record as the handlers read them, refusal of a
// command, and the code block of the post words.
//
// Word positions of the current record (iclrdt): 0 the major word, 1 the values right after
// it (no word, code 0), k = 2..64 minor word k - 1; each with the count of the values that
// follow it.
#pragma once

#include <cstdint>

// Refuses the current post command: message 2 with field 0.
void refuse_command();

// Matches the word at position k against list(1..n): option the 1-based index of the
// match, or n + 1. position 0 on entry resets the running value number to 1; on a match
// position receives the running value number, which then moves past the values of
// position k. The running value number is the area wrdfnd.
void find(const int32_t* list, int32_t n, int32_t k, int32_t& option, int32_t& position);

// The running value number of find.
struct wrdfnd_area {
  int32_t running_value;  // 1-based number of the next value; 1 at the start
};
extern wrdfnd_area wrdfnd;

// The code of the word at position k (0 outside the record's positions) and the count of
// its values.
int32_t word_at(int32_t k);
int32_t value_count_at(int32_t k);

// The values of the record, every position's, are numbers a handler can take
// (cl_value_in_reach: not NaN, not infinite, not beyond kMaxClValue). Otherwise message 9
// names the position of the first one that is not, and the result is false.
bool values_in_reach();

// v is 0 or a magnitude from 1 / kMaxClValue to kMaxClValue: a number the arithmetic of
// times, lengths and factors can go on with, neither overflowing nor becoming too small
// to compute with.
bool magnitude_in_reach(double v);

// q = a / b when the quotient is a number in reach: b not 0 and |a / b| from 1 / kMaxClValue
// to kMaxClValue, or a = 0. Otherwise q is left alone and the result is false. The test is
// made before the division, which then neither overflows nor gives a value too small to
// compute with.
bool quotient_in_reach(double a, double b, double& q);

// A minor word at position k checked against its validity item: 1 (and other values) take
// it, 2 refuses it with message 3 (field k), 3 skips it silently. True when taken.
bool minor_word_valid(int32_t validity, int32_t k);

// The code block of registers first..last with event name C(event): the caller has
// switched the codes on; with L(687) the event is named, then the block is written.
void code_block(int32_t first, int32_t last, int32_t event);
// The same after switching one function code on with the repeat flag.
void code_block(int32_t code, int32_t repeat, int32_t first, int32_t last, int32_t event);

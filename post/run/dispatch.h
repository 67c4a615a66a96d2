// Post-command dispatcher, minor-word matching and the code block of the post words.
//
// Command number r of a post command: codes 1 to 25 stand for themselves, major words 1001
// and up become 26 and up (178 and 8 both give 8 POWER, 1127 and 9 both 9 FLUSH, 1076 and
// 1124 both 101 STAN). Its handling item I(751 + r) says: 1 handle, 3 ignore silently,
// anything else refuse with message 2.
//
// Word positions of the current record: 0 the major word, 1 the values right after it
// (no word, code 0), k = 2..64 minor word k - 1; each with the count of the values that
// follow it.
#pragma once

#include <cstdint>

constexpr int32_t kMaxCommandNumber = 126;

// The command number of a major-word code (may lie outside 1..126).
int32_t command_number(int32_t code);

// Dispatches the post command in the current CL record: writes the command number over
// the record's major-word code and calls its handler as the handling item allows. status
// is set to 0 and handed to the handlers that can stop the run.
void ppcom(int32_t& status);

// Refuses the current post command: message 2 with field 0.
void refuse_command();

// Matches the word at position k against list(1..n): option the 1-based index of the
// match, or n + 1. position 0 on entry resets the running value number to 1; on a match
// position receives the running value number, which then moves past the values of
// position k.
void find(const int32_t* list, int32_t n, int32_t k, int32_t& option, int32_t& position);

// The code of the word at position k (0 outside the record's positions) and the count of
// its values.
int32_t word_at(int32_t k);
int32_t value_count_at(int32_t k);

// A minor word at position k checked against its validity item: 1 (and other values) take
// it, 2 refuses it with message 3 (field k), 3 skips it silently. True when taken.
bool minor_word_valid(int32_t validity, int32_t k);

// The code block of registers first..last with event name C(event): the caller has
// switched the codes on; with L(687) the event is named, then the block is written.
void code_block(int32_t first, int32_t last, int32_t event);
// The same after switching one function code on with the repeat flag.
void code_block(int32_t code, int32_t repeat, int32_t first, int32_t last, int32_t event);

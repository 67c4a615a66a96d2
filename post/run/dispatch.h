// The post-command dispatcher. The handlers and the word matching they share are the
// commands library's (post/commands/handlers.h, words.h).
//
// Command number r of a post command: codes 1 to 25 stand for themselves, major words 1001
// and up become 26 and up (178 and 8 both give 8 POWER, 1127 and 9 both 9 FLUSH, 1076 and
// 1124 both 101 STAN). Its handling item I(751 + r) says: 1 handle, 3 ignore silently,
// anything else refuse with message 2.
#pragma once

#include <cstdint>

constexpr int32_t kMaxCommandNumber = 126;

// The command number of a major-word code (may lie outside 1..126).
int32_t command_number(int32_t code);

// Dispatches the post command in the current CL record: writes the command number over
// the record's major-word code and calls its handler as the handling item allows. status
// is set to 0 and handed to the handlers that can stop the run.
void ppcom(int32_t& status);

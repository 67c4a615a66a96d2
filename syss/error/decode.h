// Error-number decoders: every module with error numbers of its own registers a range and
// a decoder; ERROR_decode turns any registered number into its text.
#pragma once

#include <cstdint>

struct ErrorTextPair {
  int32_t number;
  const char* text;
};

// A decoder takes the error number and the table given at registration; returns a text or
// nullptr.
using ErrorDecoderFn = const char* (*)(int32_t number, const ErrorTextPair* table);

void ERROR_register_decoder_fn(int32_t base, int32_t count, ErrorDecoderFn decoder,
                               const ErrorTextPair* table);
const char* ERROR_decode(int32_t number);
const char* ERROR_decode_in_table(int32_t number, const ErrorTextPair* table);
const char* SYS_decode_error(int32_t number, const ErrorTextPair* table);
int32_t ERROR_ask_base(int32_t number);

// Base of the system error numbers: 1040000 + errno.
constexpr int32_t SYS_ERRNO_BASE = 1040000;

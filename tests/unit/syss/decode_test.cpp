#include <gtest/gtest.h>

#include <cstring>

#include "syss/error/decode.h"

namespace {
const ErrorTextPair kTable[] = {{900001, "first"}, {900002, "second"}, {900001, "shadowed"}, {0, nullptr}};
const char* never(int32_t, const ErrorTextPair*) { return nullptr; }
}  // namespace

TEST(Decode, BuiltInNumbersAreNotLookedUpInRanges) {
  // A range that covers 1..66 is never asked for them.
  ERROR_register_decoder_fn(0, 100, ERROR_decode_in_table, kTable);
  EXPECT_STREQ(ERROR_decode(8), "Floating point error");
  EXPECT_EQ(ERROR_decode(3), nullptr);
  EXPECT_EQ(ERROR_ask_base(8), 0);
}

TEST(Decode, RangesInRegistrationOrderFirstTextWins) {
  ERROR_register_decoder_fn(900000, 10, never, nullptr);
  ERROR_register_decoder_fn(900000, 10, ERROR_decode_in_table, kTable);
  EXPECT_STREQ(ERROR_decode(900001), "first");  // the first pair with the number
  EXPECT_STREQ(ERROR_decode(900002), "second");
  EXPECT_EQ(ERROR_decode(900003), nullptr);
  EXPECT_EQ(ERROR_decode(900010), nullptr);  // just past the range
  EXPECT_EQ(ERROR_ask_base(900005), 900000);
}

TEST(Decode, SystemErrorNumbersAndGrowth) {
  ERROR_register_decoder_fn(SYS_ERRNO_BASE, 5000, SYS_decode_error, nullptr);
  EXPECT_STREQ(ERROR_decode(SYS_ERRNO_BASE + 2), std::strerror(2));
  // More registrations than the first room of 20 entries: the registry grows.
  static const ErrorTextPair many[] = {{700000, "late"}, {0, nullptr}};
  for (int i = 0; i < 30; ++i) ERROR_register_decoder_fn(600000 + i * 10, 5, never, nullptr);
  ERROR_register_decoder_fn(700000, 6000, ERROR_decode_in_table, many);  // over 5000: a note only
  EXPECT_STREQ(ERROR_decode(700000), "late");
  EXPECT_EQ(ERROR_decode(-5), nullptr);
  EXPECT_EQ(ERROR_decode(0), nullptr);
}

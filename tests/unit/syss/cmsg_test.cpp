/*
 * Checks the conversions between blank-padded text, cmsg records and zero-terminated strings. Text
 * enters a record through one call, which sets its length and characters, and leaves through
 * another that pads or cuts to the caller's size. The zero-terminated pair reports 0 or a status
 * code, and damaged records are made by setting the length by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "syss/shar/cmsg.h"

TEST(Cmsg, CharToCmsgDropsTrailingBlanksOnly) {
  struct Case {
    std::string text;
    int32_t maximum;
    int32_t want_len;
    std::string want;
  } cases[] = {
      {std::string(132, ' '), 132, 0, ""},
      {"abc" + std::string(129, ' '), 132, 3, "abc"},
      {"  a b  ", 132, 5, "  a b"},
      // Only the first 132 of 200 characters count; a blank in position 132 is trailing.
      {std::string(131, 'x') + " " + std::string(68, 'y'), 132, 131, std::string(131, 'x')},
      {"abcdef", 3, 3, "abc"},
  };
  for (const auto& c : cases) {
    cmsg out;
    // The filler exposes stale bytes: without it, blanks already in the record could pass for
    // padding that the conversion had not written.
    std::memset(out.chars, '#', sizeof out.chars);
    EXPECT_EQ(cmsg_ftn_convert_char_to_cmsg(c.text, c.maximum, out), 0);
    EXPECT_EQ(out.length, c.want_len) << c.text;
    EXPECT_EQ(out.str(), c.want);
    // The room up to the maximum is blank after the text.
    for (int i = out.length; i < c.maximum; ++i) ASSERT_EQ(out.chars[i], ' ');
  }
}

TEST(Cmsg, CmsgToCharPadsOrCuts) {
  cmsg in;
  cmsg_ftn_convert_char_to_cmsg("0123456789", 132, in);
  char six[6];
  cmsg_ftn_convert_cmsg_to_char(in, six, 6);
  EXPECT_EQ(std::string(six, 6), "012345");
  char twenty[20];
  cmsg_ftn_convert_cmsg_to_char(in, twenty, 20);
  EXPECT_EQ(std::string(twenty, 20), "0123456789          ");
  // A negative length counts as empty text here, giving six blanks, while the zero-terminated form
  // rejects it as corrupt.
  in.length = -3;
  cmsg_ftn_convert_cmsg_to_char(in, six, 6);
  EXPECT_EQ(std::string(six, 6), "      ");
}

TEST(Cmsg, ZeroTerminatedForms) {
  cmsg c;
  char buf[200];
  EXPECT_EQ(CMSG_convert_c_to_cmsg(nullptr, &c), CMSG_SOURCE_NULL);
  EXPECT_EQ(CMSG_convert_c_to_cmsg("x", nullptr), CMSG_DESTINATION_NULL);
  EXPECT_EQ(CMSG_convert_c_to_cmsg(std::string(133, 'a').c_str(), &c), CMSG_INPUT_TOO_LONG);
  EXPECT_EQ(CMSG_convert_c_to_cmsg("hello", &c), 0);
  EXPECT_EQ(c.length, 5);
  EXPECT_EQ(CMSG_convert_cmsg_to_c(&c, buf), 0);
  EXPECT_STREQ(buf, "hello");
  EXPECT_EQ(CMSG_convert_cmsg_to_c(nullptr, buf), CMSG_SOURCE_NULL);
  EXPECT_EQ(CMSG_convert_cmsg_to_c(&c, nullptr), CMSG_DESTINATION_NULL);
  // 133 and -1 lie just outside the accepted lengths 0 to 132.
  c.length = 133;
  EXPECT_EQ(CMSG_convert_cmsg_to_c(&c, buf), CMSG_SOURCE_CORRUPT);
  c.length = -1;
  EXPECT_EQ(CMSG_convert_cmsg_to_c(&c, buf), CMSG_SOURCE_CORRUPT);
}

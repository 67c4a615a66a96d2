/*
 * Checks the helpers that work on blank-padded texts, raw bytes, bits and whole numbers, and the
 * routines that build a status text and a default file name, against results worked out by hand.
 * Most tests run a table of cases through one routine and compare both its result and the
 * arguments it changes. Texts are handed over as fixed-width fields, so a result is padded with
 * blanks or cut and the string never grows. Positions count from one in some routines and from
 * zero in others, which the cases make visible. The status texts need their decoder table
 * registered first, which the fixture does once.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "include/machine_data.h"
#include "syss/cfix/fm.h"
#include "syss/error/decode.h"
#include "syss/shar/byte_helpers.h"
#include "syss/shar/text_helpers.h"

namespace {

// The field is a view of the string's own characters: a routine can overwrite them but not change
// the length, and the string must outlive the call.
std::span<char> field(std::string& s) { return std::span<char>(s.data(), s.size()); }

// The count goes in as the number of characters to look at and comes back as the number kept. In
// "A B  CDEF" with 6, only "A B  C" is read, which leaves ABC and a count of 3.
TEST(Strip, PacksTheFirstCountCharacters) {
  struct Case { std::string text; int32_t count; std::string want; int32_t want_count; } cases[] = {
      {"A B  C", 6, "ABC   ", 3},
      // Characters after position count are lost.
      {"A B  CDEF", 6, "ABC      ", 3},
      {"   ", 3, "   ", 0},
      {"XYZ", 0, "   ", 0},
      // A count past the text stops at its end.
      {" Q ", 40, "Q  ", 1},
      // More than 132 characters are all kept.
      {std::string(150, 'x') + " y", 152, std::string(150, 'x') + "y", 151},
  };
  for (auto c : cases) {
    std::string t = c.text;
    int32_t n = c.count;
    strip(field(t), n);
    // A wanted text shorter than the field is filled up with blanks first, because strip blanks
    // everything after the kept characters.
    EXPECT_EQ(t, c.want.size() == t.size() ? c.want : c.want + std::string(t.size() - c.want.size(), ' '));
    EXPECT_EQ(n, c.want_count);
  }
}

TEST(Cmpstr, KeywordTestAtAPosition) {
  std::string line(80, ' ');
  line.replace(0, 6, "GOTO/X");
  // Index 76 is column 77, as positions in cmpstr count from one.
  line.replace(76, 3, "END");
  // Only the first length characters of the word are compared, so GOTOXX with 4 matches GOTO. A
  // match moves the position just past the word, from 1 to 5; a failed test leaves it alone.
  struct Case { std::string word; int32_t length, position, want, want_position; } cases[] = {
      {"GOTO", 4, 1, 1, 5},
      {"GOTOXX", 4, 1, 1, 5},
      {"GOTX", 4, 1, 0, 1},
      {"/X", 2, 5, 1, 7},
      // A word ending in column 79 or 80 is never matched.
      {"END", 3, 77, 0, 77},
      {"EN", 2, 77, 1, 79},
      {"GOTO", 4, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t pos = c.position;
    EXPECT_EQ(cmpstr(line, c.word, c.length, pos), c.want) << c.word << " at " << c.position;
    EXPECT_EQ(pos, c.want_position) << c.word;
  }
}

TEST(ByteHelpers, MovesFirstToLast) {
  int32_t w[6] = {1, 2, 3, 4, 5, 6};
  // Source and target overlap by one word, and each copied word is read again as the next source.
  // A copy that allowed for overlap would give 1, 1, 2, 3 instead.
  movi(3, w, w + 1);  // a word-by-word loop repeats the first word
  EXPECT_EQ(std::vector<int32_t>(w, w + 6), (std::vector<int32_t>{1, 1, 1, 1, 5, 6}));
  int32_t v[4] = {1, 2, 3, 4};
  movl(3, v + 1, v);
  EXPECT_EQ(std::vector<int32_t>(v, v + 4), (std::vector<int32_t>{2, 3, 4, 4}));
  double d[3] = {1.5, 2.5, 3.5}, e[3] = {};
  movf(3, d, e);
  movf(3, e, e);
  EXPECT_EQ(e[2], 3.5);
  movi(0, w, v);
  movf(-1, d, e);

  std::string src = "ABCDEFGH", dst = "........";
  // Both offsets count from zero: three characters from offset 2, CDE, go to offset 4.
  movch(3, src, 2, field(dst), 4);
  EXPECT_EQ(dst, "....CDE.");
  movch(10, src, 6, field(dst), 0);  // only what lies inside both texts
  EXPECT_EQ(dst, "GH..CDE.");
  // A negative source offset drops the whole move. Had it only been clipped, the A would now stand
  // at offset 1.
  movch(2, src, -1, field(dst), 0);
  movch(2, src, 0, field(dst), 8);
  EXPECT_EQ(dst, "GH..CDE.");
  movbl(2, field(dst));
  movblx(3, field(dst), 6);
  EXPECT_EQ(dst, "  ..CD  ");
}

TEST(ByteHelpers, BytesAndCodes) {
  std::string t = "abc";
  int32_t code = -1;
  // Only the low byte of the code is stored: 0x158 becomes 0x58, the letter X.
  xlas(field(t), 1, 0x158);
  EXPECT_EQ(t, "aXc");
  // Offset 3 is just past a text of three characters, so nothing is stored.
  xlas(field(t), 3, 'Z');
  EXPECT_EQ(t, "aXc");
  xlsa(t, 0, code);
  EXPECT_EQ(code, 'a');
  xlsau(t, 0, code);
  EXPECT_EQ(code, 'A');
  xlsau(t, 1, code);
  EXPECT_EQ(code, 'X');
  std::string high = "\xe9";
  // Bytes are read as unsigned, so 0xe9 gives 233 and not a negative number.
  xlsa(high, 0, code);
  EXPECT_EQ(code, 0xe9);

  int32_t words[2] = {0, 0};
  bytst(words, 5, 0x1ff);
  bytld(words, 5, code);
  EXPECT_EQ(code, 0xff);
  EXPECT_EQ(reinterpret_cast<unsigned char*>(words)[5], 0xff);  // memory order
  // The two words hold bytes 0 to 7. A store to byte 8 is dropped and a load from it gives 0.
  bytst(words, 8, 1);
  bytld(words, 8, code);
  EXPECT_EQ(code, 0);

  int32_t area[2];
  // The filler shows which bytes xlcs leaves alone: it writes four, the text and then zeros, and
  // the other four stay.
  std::memset(area, '#', sizeof area);
  xlcs("AB", 4, area);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(area), 8), std::string("AB\0\0####", 8));
  std::string out = "xxxxxx";
  xlsc(3, area, field(out));
  EXPECT_EQ(out, std::string("AB\0   ", 6));
  std::string two = "zz";
  xlsc(4, area, field(two));
  EXPECT_EQ(two, "AB");

  xlichr("Q rest", code);
  EXPECT_EQ(code, 'Q');
  std::string ch = "abc";
  xlchr(12, field(ch));
  EXPECT_EQ(ch, "\f  ");
  xlchr(0, field(ch));
  EXPECT_EQ(ch, std::string("\0  ", 3));
  // Codes outside 0 to 255 give a field of blanks, not the low byte as in xlas.
  xlchr(256, field(ch));
  EXPECT_EQ(ch, "   ");
  xlchr(-1, field(ch));
  EXPECT_EQ(ch, "   ");
}

// cmbytu returns 0 for equal texts and otherwise the difference of the upper-case codes, with
// positions from one. xlcmpu returns 1 for equal, counts offsets from zero and takes two lengths,
// which must agree.
TEST(ByteHelpers, CompareIgnoringCase) {
  EXPECT_EQ(cmbytu(4, "xGoTo", 2, "goto", 1), 0);
  EXPECT_EQ(cmbytu(3, "ABD", 1, "abc", 1), 'D' - 'C');
  EXPECT_EQ(cmbytu(3, "AB", 1, "ab!", 1), ' ' - '!');  // past the text: a blank
  EXPECT_EQ(cmbytu(0, "A", 1, "B", 1), 0);
  EXPECT_EQ(cmbytu(-2, "A", 1, "B", 1), 0);
  EXPECT_EQ(xlcmpu(3, "xabc", 1, 3, "ABC", 0), 1);
  EXPECT_EQ(xlcmpu(3, "abc", 0, 2, "ab", 0), 0);
  EXPECT_EQ(xlcmpu(2, "ab", 0, 2, "ac", 0), 0);
}

TEST(ByteHelpers, Bits) {
  int32_t bits[2] = {0, 0};
  mbtst(bits, 0);
  mbtst(bits, 33);
  mbtst(bits, 31);
  // Bits 0 and 31 are the two ends of the first word, and bit 33 is bit 1 of the second, hence the
  // value 2.
  EXPECT_EQ(bits[0], static_cast<int32_t>(0x80000001u));
  EXPECT_EQ(bits[1], 2);
  EXPECT_EQ(mbtts(bits, 33), 1);
  EXPECT_EQ(mbtts(bits, 32), 0);
  mbtcl(bits, 33);
  EXPECT_EQ(mbtts(bits, 33), 0);
  mbtst(bits, 64);  // outside the array
  mbtst(bits, -1);
  EXPECT_EQ(mbtts(bits, 64), 0);

  EXPECT_EQ(ibin(0, 4, 4, 0xff), 0xf0);
  EXPECT_EQ(ibin(-1, 0, 8, 0), static_cast<int32_t>(0xffffff00u));
  EXPECT_EQ(ibin(0, 28, 8, 0xff), static_cast<int32_t>(0xf0000000u));  // cut at bit 32
  // The full width is a case of its own, since a mask made by shifting a 32-bit one by 32 is
  // undefined in C++.
  EXPECT_EQ(ibin(0, 0, 32, 0x12345678), 0x12345678);
  // Eight bits from bit 4 up: 0x1234 shifted right by 4 is 0x123, and its low byte is 0x23.
  EXPECT_EQ(ibex(0x1234, 4, 8), 0x23);
  // Only four bits are left above bit 28. The missing ones read as zero, and the sign bit is not
  // spread.
  EXPECT_EQ(ibex(static_cast<int32_t>(0xf0000000u), 28, 8), 0xf);
  EXPECT_EQ(ibex42(0x1234, 0, 4), 4);
  EXPECT_EQ(lor(0x0f, 0xf0), 0xff);
  EXPECT_EQ(land(0x0f, 0x3c), 0x0c);
}

// The quotient is cut towards zero and the remainder takes the sign of the dividend: -7 by 2 gives
// -3 and -1. Division by zero returns 1 with quotient 0 and the dividend as remainder. INT_MIN by
// -1, which overflows in C++, gives INT_MIN and 0.
TEST(ByteHelpers, IntegerDivision) {
  struct Case { int32_t a, b, q, r, ret; } cases[] = {
      {-7, 2, -3, -1, 0}, {7, 2, 3, 1, 0},   {7, -2, -3, 1, 0},
      {-8, 2, -4, 0, 0},  {5, 0, 0, 5, 1},   {INT_MIN, -1, INT_MIN, 0, 0},
  };
  for (const auto& c : cases) {
    // Both start at 99, a value no case expects, so an output left unset is noticed.
    int32_t q = 99, r = 99;
    EXPECT_EQ(idiv1(c.a, c.b, q, r), c.ret);
    EXPECT_EQ(q, c.q) << c.a << "/" << c.b;
    EXPECT_EQ(r, c.r) << c.a << "/" << c.b;
  }
  // The quotient may be the dividend itself.
  int32_t a = -7, r = 0;
  idiv1(a, 2, a, r);
  EXPECT_EQ(a, -3);
  EXPECT_EQ(r, -1);
}

// Each code is 1020000 plus the size of the negative status: -23 is looked up as 1020023. The last
// text is longer than 132 characters on purpose, to be cut.
const ErrorTextPair kLayerTexts[] = {
    {1020023, "End of file on read"},
    {1020008, "CFI error: -8"},
    {1020100, "A text of more than 132 characters, 0123456789012345678901234567890123456789"
              "01234567890123456789012345678901234567890123456789012345678901234567890123456789"},
    {0, nullptr},
};

class StatusTexts : public ::testing::Test {
 protected:
  // Registration is for the whole process, so it is done once for the suite and not before each
  // test.
  static void SetUpTestSuite() {
    ERROR_register_decoder_fn(1020000, 5000, ERROR_decode_in_table, kLayerTexts);
  }
};

TEST_F(StatusTexts, Kx4599) {
  std::string t(132, '#');
  kx4599(-23, field(t));
  EXPECT_EQ(t, "End of file on read" + std::string(113, ' '));
  kx4599(-8, field(t));
  EXPECT_EQ(t.substr(0, 14), "CFI error: -8 ");
  // No entry has the code 1020200, so the text names the number itself.
  kx4599(-200, field(t));
  EXPECT_EQ(t.substr(0, 32), "CFI: unknown error code 1020200 ");
  // Status 0 is no error and clears the field to blanks.
  kx4599(0, field(t));
  EXPECT_EQ(t, std::string(132, ' '));
  kx4599(-100, field(t));
  EXPECT_EQ(t.substr(0, 10), "A text of ");
  EXPECT_NE(t[131], ' ');  // cut to 132
  std::string small(5, '#');
  kx4599(-23, field(small));
  EXPECT_EQ(small, "End o");
  std::string big(140, '#');
  // The size of INT_MIN does not fit in 32 signed bits; the printed code, 1020000 + 2147483648,
  // shows that the sum is made without overflow.
  kx4599(INT_MIN, field(big));
  EXPECT_EQ(big.substr(0, 35), "CFI: unknown error code 2148503648 ");
}

TEST(Kx4569, DefaultExtensionOfTheFileType) {
  int32_t st = 0;
  fm1900(st);
  // Type 21 adds .clf unless the name already ends in it. Another extension is kept and not
  // replaced, so part.iso becomes part.iso.clf, and type 0 adds nothing.
  struct { const char* name; int32_t type; const char* want; } cases[] = {
      {"part", 21, "part.clf"}, {"part.clf", 21, "part.clf"}, {"part.iso", 21, "part.iso.clf"}, {"plain", 0, "plain"}};
  for (const auto& c : cases) {
    std::string out(40, '#');
    int32_t status = 99;
    kx4569(c.name, c.type, field(out), status);
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_EQ(out, std::string(c.want) + std::string(40 - std::strlen(c.want), ' ')) << c.name;
  }
}

}  // namespace

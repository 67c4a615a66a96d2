// The code tables and the translation of one MCD text line into frames, worked out by hand
// from the punch code table: EIA frames have odd parity on the fifth track, ISO frames are
// the character code with bit 7 added to make the parity even, seven-bit frames are the code
// itself with an LF after each line that is not empty.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "tape/tape_codes.h"
#include "tests/unit/tape/tape_fixture.h"

namespace {

using tape_test::TapeTest;

struct Translated {
  std::vector<int> frames;
  int32_t code_set;
};

Translated translate(std::string_view text, int32_t code_set) {
  std::string line(text);
  line.resize(kMcdLineLength, ' ');
  std::array<uint8_t, kFrameRoom> frames{};
  int32_t count = 0;
  xlanc(line, frames, count, code_set, static_cast<int32_t>(text.size()));
  return {std::vector<int>(frames.begin(), frames.begin() + count), code_set};
}

TEST(PunchCodeTable, EiaRowsHaveOddParityAndReadBack) {
  // NUL, TAB and blank, the digits, the upper-case letters and # $ % & ( ) * + , - . / = ? @ [ ]
  // are the characters EIA carries; every other one punches the delete row 127.
  const std::string carried =
      std::string("\t 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ#$%&()*+,-./=?@[]");
  std::set<int> seen;
  for (char c : carried) {
    const int f = tape_codes::eia_frame(static_cast<unsigned char>(c));
    EXPECT_NE(f, 127) << c;
    EXPECT_EQ(tape_codes::ones(f) % 2, 1) << c << " frame " << f;
    EXPECT_TRUE(seen.insert(f).second) << c << " shares frame " << f;
    // Each frame reads back as its character, but the EIA "&", which reads as its octal token.
    EXPECT_EQ(tape_codes::eia_char(f), c == '&' ? -1 : static_cast<unsigned char>(c)) << c;
  }
  EXPECT_EQ(seen.size(), 55u);
  EXPECT_EQ(tape_codes::eia_frame(0), 0);
  EXPECT_EQ(tape_codes::eia_frame(128), 128);
  int deleted = 0;
  for (int c = 1; c < 128; ++c)
    if (tape_codes::eia_frame(c) == 127) ++deleted;
  EXPECT_EQ(deleted, 127 - 55);
  for (char c : std::string("abz<>!;:_")) EXPECT_EQ(tape_codes::eia_frame(static_cast<unsigned char>(c)), 127) << c;
}

TEST(PunchCodeTable, IsoRowsHaveEvenParityAndReadBack) {
  // Every row but CAN's (152, three one bits) has even parity.
  for (int c = 0; c < 128; ++c) {
    const int f = tape_codes::iso_frame(c);
    if (c != 24) {
      EXPECT_EQ(tape_codes::ones(f) % 2, 0) << c;
    }
    if (c != 12) {
      EXPECT_EQ(tape_codes::iso_char(f), c) << c;
    }
  }
  // FF punches 255 and so reads back as DEL; CAN punches 152; row 128 is 0.
  EXPECT_EQ(tape_codes::iso_frame(12), 255);
  EXPECT_EQ(tape_codes::iso_char(255), 127);
  EXPECT_EQ(tape_codes::iso_frame(24), 152);
  EXPECT_EQ(tape_codes::iso_char(24), -1);
  EXPECT_EQ(tape_codes::iso_frame(127), 255);
  EXPECT_EQ(tape_codes::iso_frame(128), 0);
  EXPECT_EQ(tape_codes::iso_frame(13), 141);
  EXPECT_EQ(tape_codes::iso_char(141), 13);
}

class TranslateLine : public TapeTest {};

TEST_F(TranslateLine, PlainCharactersAndTokens) {
  struct Row {
    const char* line;
    int32_t code_set;
    std::vector<int> frames;
  };
  const Row rows[] = {
      // N 69, 1 1, 0 32, blank 16, G 103, X 55, . 107, <EOB> 128.
      {"N10 G01 X1.0<EOB>", kCodeEia, {69, 1, 32, 16, 103, 32, 1, 16, 55, 1, 107, 32, 128}},
      // N 78 (even), 1 49 + 128, CR 13 + 128, LF 10 (even).
      {"N1<CR><LF>", kCodeIso, {78, 177, 141, 10}},
      // An octal token is the frame itself in every code set.
      {"<033>", kCodeEia, {27}},
      {"<033>", kCodeIso, {27}},
      {"<033>", kCodeSevenBit, {27, 10}},
      {"<777>", kCodeEia, {255}},
      {"<0123>", kCodeEia, {10}},
      // "<EOB" at the line's end is four plain characters: < 127, E 117, O 70, B 98.
      {"N1<EOB", kCodeEia, {69, 1, 127, 117, 70, 98}},
      // A second "<" before the ">" makes the first a plain character.
      {"<<EOB>", kCodeEia, {127, 128}},
      // A ">" directly after the "<" is passed over.
      {"<>EOB>", kCodeEia, {128}},
      // A ninth token character: no token, all plain (< A B ... I >).
      {"<ABCDEFGHI>", kCodeEia, {127, 97, 98, 115, 100, 117, 118, 103, 104, 121, 127}},
      // Lower-case letters have no EIA row; FF and CAN have their own ISO frames.
      {"xy", kCodeEia, {127, 127}},
      {"\f\x18", kCodeIso, {255, 152}},
      // The ISO names serve seven-bit code as the codes themselves.
      {"N1<ESC><TAB>", kCodeSevenBit, {78, 49, 27, 9, 10}},
      {"<FFEED><^X><DEL>", kCodeIso, {255, 152, 255}},
      {"<NUL><DEL>", kCodeEia, {0, 127}},
      // Characters beyond the table punch the delete row in EIA and ISO, themselves in 7-bit.
      {"\xC9", kCodeEia, {127}},
      {"\xC9", kCodeIso, {255}},
      {"\xC9", kCodeSevenBit, {201, 10}},
      // An empty line gives the frame of one blank, and no LF in seven-bit code.
      {"", kCodeEia, {16}},
      {"", kCodeIso, {160}},
      {"", kCodeSevenBit, {32}},
  };
  for (const Row& r : rows) {
    const Translated t = translate(r.line, r.code_set);
    EXPECT_EQ(t.frames, r.frames) << '"' << r.line << "\" in code set " << r.code_set;
    EXPECT_EQ(t.code_set, r.code_set);
  }
}

TEST_F(TranslateLine, UnknownNamesAreToldAndLeftOut) {
  capture();
  const Translated eia = translate("N<CR>1", kCodeEia);
  const Translated iso = translate("N<EOB>1", kCodeIso);
  const Translated name = translate("<ABCDEFGH>2", kCodeSevenBit);
  EXPECT_EQ(console(),
            "TRANSLATOR ERROR-INVALID PUNCH CODE: CR\n"
            "TRANSLATOR ERROR-INVALID PUNCH CODE: EOB\n"
            "TRANSLATOR ERROR-INVALID PUNCH CODE: ABCDEFGH\n");
  EXPECT_EQ(eia.frames, (std::vector<int>{69, 1}));
  EXPECT_EQ(iso.frames, (std::vector<int>{78, 177}));
  EXPECT_EQ(name.frames, (std::vector<int>{50, 10}));
}

TEST_F(TranslateLine, UnattendedRunTellsNothing) {
  L(694) = 1;
  capture();
  EXPECT_EQ(translate("N<CR>1", kCodeEia).frames, (std::vector<int>{69, 1}));
  EXPECT_EQ(console(), "");
}

TEST_F(TranslateLine, DetectionByTheLastClosingBracket) {
  struct Row {
    const char* line;
    int32_t found;
  };
  const Row rows[] = {
      {"N1<EOB>", kCodeEia},          {"N1<CR><LF>", kCodeIso},   {"N1<LF><CR>", kCodeIso},
      {"N1<CR>X1", kCodeIso},         {"N1<EOB>(A>B)", kCodeDetect}, {"N1 G1", kCodeDetect},
      {"EOB>", kCodeEia},             {"AB>", kCodeDetect},       {"N1<CR><EOB>", kCodeEia},
  };
  for (const Row& r : rows) EXPECT_EQ(translate(r.line, kCodeDetect).code_set, r.found) << r.line;
  // A line that decides is translated in the code it found; one that does not makes no frame.
  EXPECT_EQ(translate("N1<EOB>", kCodeDetect).frames, (std::vector<int>{69, 1, 128}));
  EXPECT_TRUE(translate("N1 G1", kCodeDetect).frames.empty());
}

}  // namespace

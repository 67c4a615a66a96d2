// Tape images turned back into text: the frames of an image file converted by xlnca, and the
// text file compared with lines worked out by hand from the tape code table and the line
// rules of each code. Every text ends with the pending line and one more empty line.
#include <string>

#include "tests/unit/tape/tape_fixture.h"

namespace {

using tape_test::bytes;
using tape_test::slurp;
using tape_test::spit;

class ImageToText : public tape_test::TapeTest {
 protected:
  // Converts the frames as the code set and gives the text file.
  std::string convert(const std::string& frames, int32_t& code_set, int32_t source = kFromImage) {
    spit(dir_ / "in.bin", frames);
    xlnca("out.txt", tape_io_field("in.bin"), code_set, source);
    return slurp(dir_ / "out.txt");
  }
  // The same, for a code set the test does not look at afterwards.
  std::string converted(const std::string& frames, int32_t code_set) { return convert(frames, code_set); }
  static std::string tape_io_field(const char* name) {
    std::string s(name);
    s.resize(80, ' ');
    return s;
  }
};

TEST_F(ImageToText, EiaEndsOfBlock) {
  eia_eob();
  // N 69, 1 1, 0 32, <EOB> 128: with L(749) the end of block ends the line.
  EXPECT_EQ(converted(bytes({69, 1, 32, 128}), kCodeEia), "N10<EOB>\n\n\n");
  // With "$" as the end of block instead, <EOB> ends no line and "$" (148) does.
  L(749) = 0;
  L(750) = 1;
  C_set(424, "$");
  I(1752) = 1;
  EXPECT_EQ(converted(bytes({69, 1, 128, 148, 69, 2, 127, 127}), kCodeEia), "N1<EOB>$\nN2<DEL><DEL>\n\n");
}

TEST_F(ImageToText, EiaFramesWithoutCharacters) {
  eia_eob();
  // & (14) reads as its octal token, TAB (62) as a tab, 0 and 127 as <NUL> and <DEL>; 27 and
  // 10 are no EIA frames.
  EXPECT_EQ(converted(bytes({14, 62, 0, 127, 27, 69, 1, 128}), kCodeEia), "<016>\t<NUL><DEL><033>N1<EOB>\n\n\n");
  // "#" (11) starts a new line unless it is the line's first character.
  EXPECT_EQ(converted(bytes({11, 1, 11, 2}), kCodeEia), "#1\n#2\n\n");
}

TEST_F(ImageToText, IsoFrames) {
  iso_cr_lf();
  // N1<CR><LF>: the line ends where its last 8 characters are C(424).
  EXPECT_EQ(converted(bytes({78, 177, 141, 10}), kCodeIso), "N1<CR><LF>\n\n\n");
  // 255 (FF on the tape) reads as <DEL>, 24 has no character, 152 is CAN, 12 is FF.
  EXPECT_EQ(converted(bytes({255, 24, 152, 12}), kCodeIso), "<DEL><030><^X><FFEED>\n\n");
  // An ISO "%" (165) first in its line starts none; later in a line it starts the next.
  EXPECT_EQ(converted(bytes({165, 78, 165, 177}), kCodeIso), "%N\n%1\n\n");
}

TEST_F(ImageToText, SevenBitLines) {
  // N1 LF N2 CR N3 LF: an LF ends a line, a CR not followed by an LF ends it after "<CR>".
  EXPECT_EQ(converted(bytes({78, 49, 10, 78, 50, 13, 78, 51, 10, 127, 127, 127}), kCodeSevenBit),
            "N1\nN2<CR>\nN3\n<DEL><DEL><DEL>\n\n");
  // A CR followed by an LF ends the line once, also across words.
  EXPECT_EQ(converted(bytes({78, 49, 50, 13, 10, 78, 50, 10}), kCodeSevenBit), "N12<CR>\nN2\n\n\n");
  EXPECT_EQ(converted(bytes({37, 78, 37, 10}), kCodeSevenBit), "%N\n%\n\n\n");
}

TEST_F(ImageToText, LongLinesAreSplit) {
  // EIA without an end of block that ends lines: a line ends at 127 characters, and at
  // 132 - I(1752) when that comes first.
  eia_eob();
  L(749) = 0;
  std::string frames(128, static_cast<char>(1));
  const std::string got = converted(frames, kCodeEia);
  EXPECT_EQ(got, std::string(127, '1') + "\n1\n\n");
  I(1752) = 12;
  EXPECT_EQ(converted(std::string(124, static_cast<char>(1)), kCodeEia), std::string(120, '1') + "\n1111\n\n");
  // Seven-bit lines end at 128 characters.
  EXPECT_EQ(converted(std::string(132, 'A'), kCodeSevenBit), std::string(128, 'A') + "\nAAAA\n\n");
}

TEST_F(ImageToText, CodeOfAnotherSetFound) {
  iso_cr_lf();
  capture();
  // Frame 128 in the first word while ISO is selected: the image is converted again in EIA,
  // where without L(749) the ends of block end no line.
  int32_t code_set = kCodeIso;
  EXPECT_EQ(convert(bytes({69, 1, 32, 128, 69, 2, 32, 128}), code_set), "N10<EOB>N20<EOB>\n\n");
  EXPECT_EQ(code_set, kCodeEia);
  // The ISO CR frame while EIA is selected, and frames of the other sets in seven-bit code.
  code_set = kCodeEia;
  convert(bytes({78, 177, 141, 10}), code_set);
  EXPECT_EQ(code_set, kCodeIso);
  code_set = kCodeSevenBit;
  EXPECT_EQ(convert(bytes({78, 49, 10, 0, 78, 177, 0, 0}), code_set), "N1\n<NUL>\n\n");
  EXPECT_EQ(code_set, kCodeSevenBit);
  code_set = kCodeSevenBit;
  convert(bytes({78, 49, 128, 0}), code_set);
  EXPECT_EQ(code_set, kCodeEia);
  EXPECT_EQ(console(),
            " EIA EOB CODE FOUND WHILE ISO IS SELECTED\n ENTER RETURN TO CONTINUE\n"
            " ISO EOB CODE FOUND WHILE EIA IS SELECTED\n ENTER RETURN TO CONTINUE\n"
            " PARITY CODE FOUND WHILE PROCESSING 7-BIT ASCII\n ENTER RETURN TO CONTINUE\n"
            " EIA EOB FOUND WHILE PROCESSING 7-BIT ASCII\n ENTER RETURN TO CONTINUE\n");
}

TEST_F(ImageToText, ImageBeingVerifiedStopsAtTheOtherCode) {
  iso_cr_lf();
  capture();
  int32_t code_set = kCodeIso;
  // Source 3 stops at the word that shows EIA code: the text holds what came before it.
  EXPECT_EQ(convert(bytes({78, 177, 141, 10, 69, 1, 32, 128}), code_set, kFromImageVerified),
            "N1<CR><LF>\n\n\n");
  EXPECT_EQ(code_set, kCodeEia);
  console();
}

TEST_F(ImageToText, ImageOfBothCodesIsNotConverted) {
  iso_cr_lf();
  spit(dir_ / "out.txt", "OLD\n");
  capture();
  int32_t code_set = kCodeIso;
  EXPECT_EQ(convert(bytes({69, 1, 32, 128, 78, 177, 141, 10}), code_set), "OLD\n");
  EXPECT_EQ(code_set, kCodeIso);
  EXPECT_EQ(console(),
            " EIA EOB CODE FOUND WHILE ISO IS SELECTED\n ENTER RETURN TO CONTINUE\n"
            " ISO EOB CODE FOUND WHILE EIA IS SELECTED\n ENTER RETURN TO CONTINUE\n");
}

TEST_F(ImageToText, OctalTokens) {
  char token[5];
  const struct {
    int32_t value;
    const char* want;
  } rows[] = {{0, "<000>"}, {8, "<010>"}, {255, "<377>"}, {141, "<215>"}, {256, "<NUL>"}, {-1, "<NUL>"}};
  for (const auto& r : rows) {
    xloct(r.value, token);
    EXPECT_EQ(std::string(token, 5), r.want) << r.value;
  }
}

TEST_F(ImageToText, OpenFailures) {
  capture();
  int32_t code_set = kCodeEia;
  xlnca("out.txt", tape_io_field("missing.bin"), code_set, kFromImage);
  spit(dir_ / "in.bin", bytes({69, 1, 32, 128}));
  xlnca("nodir/out.txt", tape_io_field("in.bin"), code_set, kFromImage);
  xlnca("out.txt", std::string(kDeviceNameLength, ' '), code_set, kFromReader);
  const std::string status = "  " + std::string("File not found") + std::string(132 - 14, ' ') + "\n";
  EXPECT_EQ(console(), " ERROR OPENING INPUT FILE - " + tape_io_field("missing.bin") + "\n" + status +
                           " ENTER RETURN TO CONTINUE\n"
                           " ERROR OPENING OUTPUT FILE\n \n" + status + " ENTER RETURN TO CONTINUE\n"
                           " ERROR OPENING PUNCH/READER\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.txt"));
}

}  // namespace

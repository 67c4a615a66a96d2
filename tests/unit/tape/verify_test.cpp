// Tape verification: a compared MCD text file against a tape text (the text the reader would
// have given), with the console worked out by hand from the rules of the comparison. The
// compared file is punched and read back into the FILE side; the tape text is the TAPE side.
#include <string>

#include "tests/unit/tape/tape_fixture.h"

namespace {

using tape_test::spit;

std::string padded(std::string_view line) {
  std::string s(line);
  s.resize(132, ' ');
  return s;
}

std::string mismatch(int blocks, std::string_view tape, std::string_view file) {
  return " After " + std::to_string(blocks) + " machine control data blocks\n Code from TAPE :  " + padded(tape) +
         "\n Code from FILE :  " + padded(file) + "\n";
}

class Verify : public tape_test::TapeTest {
 protected:
  // Verifies compared.ptp against tape.txt and gives the console.
  std::string verify(const std::string& compared, const std::string& tape, int32_t code_set) {
    spit(dir_ / "compared.ptp", compared);
    spit(dir_ / "tape.txt", tape);
    capture();
    vftape("compared.ptp", "tape.txt", code_set);
    return console();
  }
  // Only the compared file is left: the scratch files and the tape text are deleted.
  void only_compared_left() { EXPECT_EQ(files(), std::vector<std::string>{"compared.ptp"}); }
};

TEST_F(Verify, LeaderPassedOverAndBlocksCounted) {
  eia_eob();
  // 15 frames and one fill row: the FILE side reads N10 G01<EOB>, N20 M3<EOB>, <DEL>, and the
  // empty line that ends the text. The tape starts with a leader line of <NUL> tokens.
  const std::string out = verify("N10 G01<EOB>\nN20 M3<EOB>\n",
                                 "<NUL><NUL><NUL>\nN10 G01<EOB>\nN20 M3<EOB>\n<DEL>\n\n", kCodeEia);
  EXPECT_EQ(out,
            " FIRST END OF BLOCK CODES IDENTIFIED\n"
            " Tape verifies \n"
            " 2 Machine Control Data Blocks match\n"
            " ENTER RETURN TO CONTINUE\n");
  only_compared_left();
}

TEST_F(Verify, LeadingNulTokensOfTheFirstBlockAreDropped) {
  eia_eob();
  const std::string out =
      verify("N10 G01<EOB>\nN20 M3<EOB>\n", "<NUL><NUL>N10 G01<EOB>\nN20 M3<EOB>\n<DEL>\n\n", kCodeEia);
  EXPECT_EQ(out, " FIRST END OF BLOCK CODES IDENTIFIED\n Tape verifies \n 2 Machine Control Data Blocks match\n"
                 " ENTER RETURN TO CONTINUE\n");
}

TEST_F(Verify, SevenBitFirstPairIsNotABlock) {
  L(579) = 1;
  // Seven-bit frames N1 LF N2 LF and two fill rows: N1, N2, <DEL><DEL>, and the empty line.
  // The first pair is aligned at once and not counted; N2 and the DEL line are.
  const std::string out = verify("N1\nN2\n", "N1\nN2\n<DEL><DEL>\n\n", kCodeSevenBit);
  EXPECT_EQ(out, " FIRST END OF BLOCK CODES IDENTIFIED\n Tape verifies \n 2 Machine Control Data Blocks match\n"
                 " ENTER RETURN TO CONTINUE\n");
}

TEST_F(Verify, FiveMismatchesEndWithoutVerdict) {
  eia_eob();
  // Seven blocks of 4 frames: no fill. The tape differs in the last character before <EOB>
  // from the second block on; the sixth differing pair is not reached.
  std::string compared, tape;
  for (int k = 1; k <= 7; ++k) {
    compared += "N" + std::to_string(k) + "0<EOB>\n";
    tape += "N" + std::to_string(k) + (k == 1 ? "0" : "1") + "<EOB>\n";
  }
  const std::string out = verify(compared, tape + "\n\n", kCodeEia);
  std::string want = " FIRST END OF BLOCK CODES IDENTIFIED\n";
  for (int k = 2; k <= 6; ++k)
    want += mismatch(k, "N" + std::to_string(k) + "1<EOB>", "N" + std::to_string(k) + "0<EOB>");
  EXPECT_EQ(out, want + " ENTER RETURN TO CONTINUE\n");
}

TEST_F(Verify, LengthsDifferUnlessBothAreFiller) {
  eia_eob();
  // FILE: N10<EOB>, N20<EOB>, N30<EOB>, and two empty lines (12 frames, no fill).
  const std::string out =
      verify("N10<EOB>\nN20<EOB>\nN30<EOB>\n", "N10<EOB>\n<NUL><NUL>\nN30<EOB>\n<NUL>\n\n\n", kCodeEia);
  // A <NUL> line against a block is a mismatch; against an empty line it is not.
  EXPECT_EQ(out, " FIRST END OF BLOCK CODES IDENTIFIED\n RECORD LENGTHS ENEQUAL\n" +
                     mismatch(1, "<NUL><NUL>", "N20<EOB>") + " ENTER RETURN TO CONTINUE\n");
}

TEST_F(Verify, DeleteCodeBeforeTheEndOfTheTape) {
  eia_eob();
  // The tape text ends at its <DEL> line, without the empty line a conversion ends with: the
  // verification fails.
  const std::string out = verify("N10 G01<EOB>\nN20 M3<EOB>\n", "N10 G01<EOB>\nN20 M3<EOB>\n<DEL>\n", kCodeEia);
  EXPECT_EQ(out, " FIRST END OF BLOCK CODES IDENTIFIED\n"
                 " Delete code <DEL> found before end of tape" + padded("<DEL>") + "\n"
                 " ENTER RETURN TO CONTINUE\n");
}

TEST_F(Verify, NoEndOfBlockOnTheTape) {
  eia_eob();
  const std::string out = verify("N10<EOB>\n", "N10\nN20\n", kCodeEia);
  EXPECT_EQ(out, " \n No END OF BLOCK code before END OF TAPE\n ENTER RETURN TO CONTINUE\n");
  only_compared_left();
}

TEST_F(Verify, ParityOfTheFileDiffersFromTheTape) {
  eia_eob();
  // <215> is the ISO CR frame: read back as EIA it shows ISO code.
  const std::string out = verify("N1<215><EOB>\n", "N1<EOB>\n", kCodeEia);
  EXPECT_EQ(out,
            " ISO EOB CODE FOUND WHILE EIA IS SELECTED\n ENTER RETURN TO CONTINUE\n"
            " TERMINATE VERIFICATION\n PARITY OF THE TAPE IS NOT THE PARITY OF THE FILE\n"
            " ENTER RETURN TO CONTINUE\n");
  only_compared_left();
}

TEST_F(Verify, FilesThatCannotBeOpened) {
  eia_eob();
  spit(dir_ / "tape.txt", "N10<EOB>\n");
  capture();
  vftape("missing.ptp", "tape.txt", kCodeEia);
  const std::string status = "  " + padded("File not found") + "\n";
  EXPECT_EQ(console(), " ERROR OPENING FILE - " + std::string("missing.ptp") + std::string(80 - 11, ' ') + "\n" +
                           status + " ENTER RETURN TO CONTINUE\n");
  EXPECT_TRUE(files().empty());
  spit(dir_ / "compared.ptp", "N10<EOB>\n");
  capture();
  vftape("compared.ptp", "tape.txt", kCodeEia);
  // The tape text that is not there cannot be deleted either.
  EXPECT_EQ(console(), " ERROR OPENING FILE FROM TAPE READER\n" + status + " ENTER RETURN TO CONTINUE\n" +
                           " ERROR DELETING VN FILE " + padded("tape.txt") + "\n" + status);
  only_compared_left();
}

TEST_F(Verify, PassesEndAt9999) {
  eia_eob();
  std::string compared;
  for (int k = 0; k < 10000; ++k) compared += "N1<EOB>\n";
  // 30000 frames: no fill. Both sides hold the same 10000 blocks and two empty lines.
  const std::string out = verify(compared, compared + "\n\n", kCodeEia);
  EXPECT_EQ(out, " FIRST END OF BLOCK CODES IDENTIFIED\n 9999 lines processed before end of file\n"
                 " Tape verifies \n 9999 Machine Control Data Blocks match\n ENTER RETURN TO CONTINUE\n");
}

}  // namespace

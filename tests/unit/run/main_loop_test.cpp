// Record loop, start-up codes, end of program and the look-ahead.
#include "include/output_state.h"
#include "post/motion/run_flags.h"
#include "post/run/main_loop.h"
#include "tests/unit/run/run_fixture.h"

namespace {

using Calls = std::vector<std::string>;
ClItem V(double v) { return ClItem::value(v); }

// Function code n is switched on for the next block.
bool code_on(int n) { return I(5273 + n) == 1; }
void codes_off() {
  for (int n : {116, 117, 120, 121, 430}) I(5273 + n) = 0;
}

class ContrlTest : public RunTest {
 protected:
  void run() {
    int32_t status = -1;
    contrl(status);
    EXPECT_EQ(status, 0);
  }
};

TEST_F(ContrlTest, StartupCodesBeforeEveryRecordButPartno) {
  I(821) = 3;  // PARTNO ignored silently
  ClFile f;
  f.post(1045).post(11).post(1045).fini();  // code 11 is ignored silently by default
  f.open("startup.clf");
  ASSERT_EQ(lclrdt.startup_pending, 1);
  codes_off();
  int32_t status = 0;
  EXPECT_TRUE(contrl_record(status));  // PARTNO: no start-up codes
  EXPECT_FALSE(code_on(120));
  EXPECT_FALSE(code_on(116));
  EXPECT_EQ(iclrdt.major_word, 70);
  EXPECT_TRUE(contrl_record(status));  // the record after it: the codes
  EXPECT_TRUE(code_on(120));
  EXPECT_TRUE(code_on(116));
  EXPECT_EQ(code_on(430), I(3473 + 430) == 1);  // when valid
  codes_off();
  EXPECT_TRUE(contrl_record(status));  // the second PARTNO: none again
  EXPECT_FALSE(code_on(120));
  // FINI (I(8008) = 0: no end of program) gets them and ends the loop.
  EXPECT_FALSE(contrl_record(status));
  EXPECT_TRUE(code_on(120));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(nc().empty());
}

TEST_F(ContrlTest, StartupCodesAgainWhenTheStartIsPendingAgain) {
  // An END or REWIND that loads other machine data sets the flag again: the codes go on
  // again before the next record.
  I(851) = 3;  // LOAD ignored silently
  ClFile f;
  f.post(1075).post(1075).fini();
  f.open("again.clf");
  lclrdt.startup_pending = 0;
  codes_off();
  int32_t status = 0;
  EXPECT_TRUE(contrl_record(status));
  EXPECT_FALSE(code_on(120));
  lclrdt.startup_pending = 1;
  EXPECT_TRUE(contrl_record(status));
  EXPECT_TRUE(code_on(120));
  EXPECT_TRUE(code_on(116));
}

TEST_F(ContrlTest, StartupCodesFollowTheOutputModes) {
  L(416) = 1;
  L(438) = 1;
  codes_off();
  strtup();
  EXPECT_TRUE(code_on(121));
  EXPECT_TRUE(code_on(117));
  EXPECT_FALSE(code_on(120));
  EXPECT_FALSE(code_on(116));
}

TEST_F(ContrlTest, NoStartupCodesOnceTheStartLinesAreWritten) {
  lclrdt.startup_pending = 0;
  codes_off();
  I(771) = 1;  // command 20 handled, but it has no handler
  ClFile f;
  f.post(20, {V(200)}).fini();
  f.open("nostartup.clf");
  run();
  EXPECT_EQ(messages(), (Calls{"2 record 0"}));
  EXPECT_FALSE(code_on(120));
}

TEST_F(ContrlTest, FirstBlockCarriesTheStartupCodes) {
  // PARTNO ignored, a word ignored silently, FINI with the end code: the first block
  // written is the end block, after the start-of-program line, with G70 and G90 switched
  // on before the records (one G code a block by default: G70 alone, then G90 with M02).
  I(821) = 3;
  I(8008) = 1;
  I(1634) = 1;
  I(749) = 0;
  I(750) = 1;
  M(24) = 0.0;
  ClFile f;
  f.post(1045).post(11).fini();
  f.open("first.clf");
  run();
  EXPECT_EQ(nc(), (Calls{"%<CR><LF>", "G70<CR><LF>", "G90M02<CR><LF>"}));
  EXPECT_EQ(lclrdt.startup_pending, 0);
}

TEST_F(ContrlTest, RefusedWordShowsItsSourceRecordNumber) {
  lclrdt.startup_pending = 0;
  ClFile f;
  I(771) = 1;  // command 20 handled, but it has no handler
  f.record(1000, 41).post(1060).record(1000, 42).post(20).fini();  // r 85 refused, r 20 no handler
  f.open("number.clf");
  run();
  EXPECT_EQ(messages(), (Calls{"2 record 41", "2 record 42"}));
  EXPECT_EQ(rppmsc.at(kRppmscMessageCount), 2.0);
}

TEST_F(ContrlTest, WireEdmCompensationStartGoesWithTheNextMotion) {
  lclrdt.startup_pending = 0;
  lppmsc.at(runflag::kCompensationOn) = 1;
  lppmsc.at(runflag::kCompensationStartPending) = 1;
  I(958) = 4;
  I(3373 + 6) = 1;  // the compensation codes' group in use
  ClFile f;
  f.record(5000, 5, {V(0), V(0), V(1), V(2), V(3)}).record(5000, 5, {V(0), V(0), V(4), V(5), V(3)}).fini();
  f.open("agicut.clf");
  // The first motion goes to the compensation start, which reads the second as its next
  // point: the compensation code (111, G43) alone, the move to the next point with the
  // compensated-move code (113, G44; one G code a block), then the held move to the first
  // point without compensation (112, G40). The word columns are not laid out here: the
  // blocks show the codes, the feed and Z (the held move's only Z).
  run();
  EXPECT_EQ(lppmsc.at(runflag::kCompensationStartPending), 0);
  EXPECT_EQ(nc(), (Calls{"G43<CR><LF>", "G44<CR><LF>", "F10.G01<CR><LF>", "Z3.G40<CR><LF>"}));
}

TEST_F(ContrlTest, OtherCompensationKindsTakeTheMotionPath) {
  lclrdt.startup_pending = 0;
  lppmsc.at(runflag::kCompensationOn) = 1;
  lppmsc.at(runflag::kCompensationStartPending) = 1;
  I(958) = 3;
  ClFile f;
  f.record(5000, 5, {V(0), V(0), V(1), V(2), V(3)}).fini();
  f.open("noagicut.clf");
  run();
  EXPECT_FALSE(nc().empty());  // the motion processor's block
}

TEST_F(ContrlTest, FiniEndsTheLoopAndTheRecordsAfterItAreNotRead) {
  lclrdt.startup_pending = 0;
  ClFile f;
  f.fini().post(1031);
  f.open("early.clf");
  run();
  EXPECT_EQ(iclrdt.record_class, kClassFini);
}

std::string tokens(const char* token, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += token;
  return s;
}

class FiniTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    lclrdt.startup_pending = 0;  // no start-of-program lines in these cases
  }
};

TEST_F(FiniTest, NothingWithoutAnEndCode) {
  I(8008) = 0;
  I(1634) = 1;
  I(1045) = 2;
  I(749) = 1;
  I(750) = 1;
  M(24) = 5.0;
  xcomon.cur(5) = 3.0;
  fini();
  EXPECT_TRUE(nc().empty());
  EXPECT_NE(xcomon.out(5), 3.0);
}

// The listing lines that follow the page header: blocks (cut before their value
// columns), the rewind-stop and leader lines; the report and tool list are named by their
// first line.
Calls listing_summary(const Calls& lines) {
  Calls out;
  for (const std::string& l : lines) {
    if (l.rfind("M0", 0) == 0 || l.rfind("M3", 0) == 0) out.push_back(l.substr(0, 3));
    else if (l.find("REWIND STOP CODE") != std::string::npos || l.find("OF LEADER") != std::string::npos)
      out.push_back(l.substr(0, l.find_last_not_of(' ') + 1));
  }
  return out;
}

TEST_F(FiniTest, EndCodeRewindStopTrailerReportAndToolList) {
  struct Case { const char* name; int32_t i8008, i1634, l687, i1045, i749, i809, i851; double m24; Calls nc, listing; };
  const Case cases[] = {
      {"M02 with its event, rewind stop with end of block, trailer", 1, 1, 1, 2, 1, 0, 1, 1.0,
       Calls{"M02$<CR><LF>", "%$<CR><LF>", tokens("<NUL>", 10)},
       Calls{"M02", "REWIND STOP CODE", "1     INCHES OF LEADER"}},
      {"M30, rewind stop without end of block", 2, 1, 0, 3, 1, 0, 0, 0.0, Calls{"M30<CR><LF>", "%"},
       Calls{"M30", "REWIND STOP CODE"}},
      {"no end code, no end-of-tape characters, no listing", 1, 0, 1, 1, 0, 1, 1, 0.0, Calls{}, Calls{}},
      {"an unknown end-of-tape form writes none", 1, 0, 0, 7, 1, 1, 0, 0.0, Calls{}, Calls{}},
  };
  for (const Case& c : cases) {
    defaults_again();
    lclrdt.startup_pending = 0;
    I(8008) = c.i8008;
    I(1634) = c.i1634;
    L(687) = c.l687;
    I(1045) = c.i1045;
    I(749) = c.i749;
    I(750) = 1;
    I(809) = c.i809;
    I(851) = c.i851;
    M(24) = c.m24;
    C_set(408, "END");
    fini();
    EXPECT_EQ(nc(), c.nc) << c.name;
    EXPECT_EQ(listing_summary(listing()), c.listing) << c.name;
  }
}

TEST_F(FiniTest, EndReportAndToolListWithAListing) {
  I(8008) = 1;
  I(1634) = 0;
  I(749) = 1;
  I(851) = 0;
  I(809) = 0;
  fini();
  const Calls without = listing();
  defaults_again();
  lclrdt.startup_pending = 0;
  I(8008) = 1;
  I(1634) = 0;
  I(749) = 1;
  I(851) = 1;  // LOAD handled: the tool list follows the end report
  fini();
  const Calls with = listing();
  auto has = [](const Calls& lines, std::string_view start) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(has(without, "  MACHINE TIME ="));  // the end report
  EXPECT_FALSE(has(without, "*********         TOOL LIST"));
  EXPECT_TRUE(has(with, "  MACHINE TIME ="));
  EXPECT_TRUE(has(with, "*********         TOOL LIST"));  // and the tool list
}

TEST_F(FiniTest, RegistersBecomeOutputAndUnflagged) {
  I(8008) = 1;
  I(1634) = 0;
  for (int r = 1; r <= kNumRegisters; ++r) {
    xcomon.cur(r) = r * 1.5;
    L(892 + r) = 1;
  }
  fini();
  for (int r = 1; r <= kNumRegisters; ++r) {
    EXPECT_EQ(xcomon.out(r), r * 1.5) << r;
    EXPECT_EQ(L(892 + r), 0) << r;
  }
}

TEST_F(FiniTest, EndOfTapeTextBlock) {
  I(8008) = 1;
  I(1634) = 0;
  I(1045) = 4;
  I(749) = 1;
  I(750) = 1;
  L(464) = 1;
  L(463) = 1;
  M(24) = 0.0;
  fini();
  // No sequence number is due: the text starts in column 1; the listing line has no end
  // of block, the NC record has it.
  EXPECT_EQ(nc(), (Calls{"%<CR><LF>"}));
  const Calls lines = listing();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "%"), lines.end());
  EXPECT_EQ(block_image()[0], ' ');  // blanked again

  // EIA: C(104) with I(1047) characters; a length past the item's is cut to it.
  defaults_again();
  lclrdt.startup_pending = 0;
  I(8008) = 1;
  I(1634) = 0;
  I(1045) = 4;
  I(749) = 0;
  I(750) = 1;
  L(414) = 1;
  L(463) = 0;
  M(24) = 0.0;
  C_set(104, "#E");
  I(1047) = 500;
  const double tape = rppmsc.at(kRppmscTapeLength);
  fini();
  EXPECT_EQ(nc(), (Calls{std::string(C_view(104))}));
  // (no listing here: the end report would reset the tape length)
  EXPECT_DOUBLE_EQ(rppmsc.at(kRppmscTapeLength), tape + C_length(104) / 120.0);
}

class LookAheadTest : public RunTest {};

TEST_F(LookAheadTest, ReadsRawRecordsAndLeavesTheCurrentRecord) {
  rclrdt.length_factor = 2.0;
  ClFile f;
  f.post(1031, {V(200), ClItem::word(60)})
      .post(1080)
      .record(5000, 5, {V(0), V(0), V(1), V(2), V(3)})
      .post(1081)
      .record(1000, 9)
      .post(1009, {ClItem::word(73), V(4)})
      .fini();
  f.open("ahead.clf");
  clread();
  const iclrdt_area icopy = iclrdt;
  const rclrdt_area rcopy = rclrdt;
  int32_t position = -1;
  getpos(iclrdt.cl_channel, position);
  EXPECT_EQ(position, 32);

  ClAheadRecord a;
  std::vector<int32_t> classes;
  do {
    rdahed(a);
    classes.push_back(a.record[2]);
    if (a.record[2] == 5000) {
      EXPECT_EQ(a.values[2], 1.0);  // not scaled
    }
    if (a.record[2] == 2000 && a.record[3] == 1009) {
      EXPECT_EQ(a.minor_word_count, 1);
      EXPECT_EQ(a.words[1], 73);
      EXPECT_EQ(a.counts[1], 1);
      EXPECT_EQ(a.values[0], 4.0);
    }
  } while (a.record[2] != 14000);
  EXPECT_EQ(classes, (std::vector<int32_t>{2000, 5000, 2000, 1000, 2000, 14000}));
  setpos(iclrdt.cl_channel, position);
  EXPECT_EQ(std::memcmp(&icopy, &iclrdt, sizeof icopy), 0);
  EXPECT_EQ(std::memcmp(&rcopy, &rclrdt, sizeof rcopy), 0);

  // Reading goes on from the noted position, with IGNORE/RESTOR and the factor.
  clread();
  EXPECT_EQ(iclrdt.major_word, 1009);
  EXPECT_EQ(iclrdt.record_number, 9);  // the source reference after RESTOR
  EXPECT_EQ(iclrdt.record_position, position + 16 + 56 + 16 + 16);  // IGNORE, motion, RESTOR, source
}

TEST_F(LookAheadTest, SplitsTheLongestRecordUpToItsLastSplitItem) {
  std::vector<ClItem> items;
  for (int k = 1; k <= 126; ++k) items.push_back(V(k));
  ClFile f;
  f.post(1031, items).fini();
  f.open("ahead_long.clf");
  ClAheadRecord a;
  rdahed(a);
  EXPECT_EQ(a.item_count, 126);
  EXPECT_EQ(a.counts[0], 63);
  EXPECT_EQ(a.values[62], 63.0);
}

TEST_F(LookAheadTest, ReadsPastTheEndGiveFini) {
  ClFile f;
  f.post(1031, {V(1)});
  f.open("ahead_end.clf");
  clread();
  int32_t position = 0;
  getpos(iclrdt.cl_channel, position);
  ClAheadRecord a;
  rdahed(a);
  EXPECT_EQ(a.record[2], 14000);
  EXPECT_EQ(a.item_count, 0);
  rdahed(a);
  EXPECT_EQ(a.record[2], 14000);
  setpos(iclrdt.cl_channel, position);  // clears the end of file
  EXPECT_EQ(iclrdt.major_word, 1031);
  clread();
  EXPECT_EQ(iclrdt.record_class, kClassFini);
}

}  // namespace

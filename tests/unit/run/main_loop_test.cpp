// Record loop, start-up codes, end of program and the look-ahead.
#include "include/output_state.h"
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
  Calls run() {
    int32_t status = -1;
    contrl(status);
    EXPECT_EQ(status, 0);
    return calls();
  }
};

TEST_F(ContrlTest, StartupCodesBeforeEveryRecordButPartno) {
  I(821) = 3;  // PARTNO ignored silently
  ClFile f;
  f.post(1045).record(5000, 5, {V(0), V(0), V(1), V(2), V(3)}).post(1045).fini();
  f.open("startup.clf");
  ASSERT_EQ(lclrdt.startup_pending, 1);
  codes_off();
  int32_t status = 0;
  EXPECT_TRUE(contrl_record(status));  // PARTNO: no start-up codes
  EXPECT_FALSE(code_on(120));
  EXPECT_FALSE(code_on(116));
  EXPECT_EQ(iclrdt.major_word, 70);
  EXPECT_TRUE(contrl_record(status));  // the motion after it: the codes
  EXPECT_TRUE(code_on(120));
  EXPECT_TRUE(code_on(116));
  EXPECT_EQ(code_on(430), I(3473 + 430) == 1);  // when valid
  codes_off();
  EXPECT_TRUE(contrl_record(status));  // the second PARTNO: none again
  EXPECT_FALSE(code_on(120));
  EXPECT_EQ(calls(), Calls{"pp_motion subtype 5 points/3"});
  // FINI (I(8008) = 0: no end of program) gets them and ends the loop.
  EXPECT_FALSE(contrl_record(status));
  EXPECT_TRUE(code_on(120));
  EXPECT_EQ(status, 0);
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
  ClFile f;
  f.post(1031, {V(200)}).fini();
  f.open("nostartup.clf");
  EXPECT_EQ(run(), (Calls{"unbuilt handler spindl", "pp_error(2,0) record 0"}));
  EXPECT_FALSE(code_on(120));
}

TEST_F(ContrlTest, FirstBlockCarriesTheStartupCodes) {
  // PARTNO ignored, a motion (stand-in: no block), FINI with the end code: the first block
  // written is the end block, after the start-of-program line, with G70 and G90 switched
  // on before the records (one G code a block by default: G70 alone, then G90 with M02).
  I(821) = 3;
  I(8008) = 1;
  I(1634) = 1;
  I(749) = 0;
  I(750) = 1;
  M(24) = 0.0;
  ClFile f;
  f.post(1045).record(5000, 5, {V(0), V(0), V(1), V(2), V(3)}).fini();
  f.open("first.clf");
  EXPECT_EQ(run(), (Calls{"pp_motion subtype 5 points/3", "gpwrit(-1,\"%<CR><LF>\",9,1)",
                          "gpwrit(-1,\"G70<CR><LF>\",11,1)", "gpwrit(-1,\"G90M02<CR><LF>\",14,1)"}));
  EXPECT_EQ(lclrdt.startup_pending, 0);
}

TEST_F(ContrlTest, RefusedWordShowsItsSourceRecordNumber) {
  lclrdt.startup_pending = 0;
  ClFile f;
  I(809) = 1;  // TURRET handled
  f.record(1000, 41).post(1060).record(1000, 42).post(1033).fini();  // r 85 refused, r 58 not built
  f.open("number.clf");
  EXPECT_EQ(run(), (Calls{"pp_error(2,0) record 41", "unbuilt handler turret", "pp_error(2,0) record 42"}));
  EXPECT_EQ(rppmsc.at(kRppmscMessageCount), 2.0);
}

TEST_F(ContrlTest, WireEdmCompensationStartGoesWithTheNextMotion) {
  lclrdt.startup_pending = 0;
  lppmsc.at(kLppmscCompensationOn) = 1;
  lppmsc.at(kLppmscCompensationStartPending) = 1;
  I(958) = 4;
  ClFile f;
  f.record(5000, 5, {V(0), V(0), V(1), V(2), V(3)}).record(5000, 5, {V(0), V(0), V(4), V(5), V(6)}).fini();
  f.open("agicut.clf");
  EXPECT_EQ(run(), (Calls{"agicut(1)", "pp_motion subtype 5 points/3"}));
  EXPECT_EQ(lppmsc.at(kLppmscCompensationStartPending), 0);
}

TEST_F(ContrlTest, OtherCompensationKindsTakeTheMotionPath) {
  lclrdt.startup_pending = 0;
  lppmsc.at(kLppmscCompensationOn) = 1;
  lppmsc.at(kLppmscCompensationStartPending) = 1;
  I(958) = 3;
  ClFile f;
  f.record(5000, 5, {V(0), V(0), V(1), V(2), V(3)}).fini();
  f.open("noagicut.clf");
  EXPECT_EQ(run(), Calls{"pp_motion subtype 5 points/3"});
}

TEST_F(ContrlTest, FiniEndsTheLoopAndTheRecordsAfterItAreNotRead) {
  lclrdt.startup_pending = 0;
  ClFile f;
  f.fini().post(1031);
  f.open("early.clf");
  EXPECT_EQ(run(), Calls{});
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
  EXPECT_TRUE(calls().empty());
  EXPECT_NE(xcomon.out(5), 3.0);
}

TEST_F(FiniTest, EndCodeRewindStopTrailerReportAndToolList) {
  struct Case { const char* name; int32_t i8008, i1634, l687, i1045, i749, i809, i851; double m24; Calls want; };
  const Case cases[] = {
      {"M02 with its event, rewind stop with end of block, trailer, report, tool list", 1, 1, 1, 2, 1, 0, 1, 1.0,
       Calls{"gpwrit(-1,\"M02$<CR><LF>\",12,1)", "prnter(\"M02\")", "gpwrit(-1,\"%$<CR><LF>\",10,1)",
             "prnter(\"REWIND STOP CODE\")", "gpwrit(-1,\"" + tokens("<NUL>", 10) + "\",50,1)",
             "prnter(\"1     INCHES OF LEADER\")", "endmsg", "toolst"}},
      {"M30, rewind stop without end of block, no tool list", 2, 1, 0, 3, 1, 0, 0, 0.0,
       Calls{"gpwrit(-1,\"M30<CR><LF>\",11,1)", "prnter(\"M30\")", "gpwrit(-1,\"%\",1,1)",
             "prnter(\"REWIND STOP CODE\")", "endmsg"}},
      {"no end code, no end-of-tape characters, no listing", 1, 0, 1, 1, 0, 1, 1, 0.0, Calls{}},
      {"an unknown end-of-tape form writes none; TURRET handled gives the tool list", 1, 0, 0, 7, 2, 1, 0, 0.0,
       Calls{"endmsg", "toolst"}},
  };
  for (const Case& c : cases) {
    intdat(0);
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
    Calls got = calls();
    // The listing lines of blocks carry the value columns: compare their start only.
    for (std::string& g : got)
      if (g.rfind("prnter(\"M", 0) == 0) g = g.substr(0, 11) + "\")";
    EXPECT_EQ(got, c.want) << c.name;
  }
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
  iclrdt.nc_channel = 3;
  L(464) = 1;
  L(463) = 1;
  M(24) = 0.0;
  const double tape = rppmsc.at(kRppmscTapeLength);
  fini();
  // No sequence number is due: the text starts in column 1; the listing line has no end
  // of block, the NC record has it.
  EXPECT_EQ(calls(), (Calls{"prnter(\"%\")", "gpwrit(3,\"%<CR><LF>\",9,1)", "endmsg"}));
  EXPECT_DOUBLE_EQ(rppmsc.at(kRppmscTapeLength), tape + 9 / 120.0);
  EXPECT_EQ(block_image()[0], ' ');  // blanked again

  // EIA: C(104) with I(1047) characters; a length past the item's is cut to it.
  intdat(0);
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
  fini();
  const std::string item(C_view(104));
  EXPECT_EQ(calls(), (Calls{"gpwrit(-1,\"" + item + "\"," + std::to_string(item.size()) + ",1)"}));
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

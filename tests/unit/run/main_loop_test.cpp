// Record loop, start-up codes, end of program and the look-ahead.
#include "include/output_state.h"
#include "post/run/main_loop.h"
#include "tests/unit/run/run_fixture.h"

namespace {

using Calls = std::vector<std::string>;
ClItem V(double v) { return ClItem::value(v); }
const Calls kStartup = {"flgset(120,1)", "flgset(116,1)", "flgset(430,1)"};

Calls operator+(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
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
  I(821) = 3;  // PARTNO ignored silently, so only the start-up codes show
  ClFile f;
  f.post(1045).record(5000, 5, {V(0), V(0), V(1), V(2), V(3)}).post(1045).fini();
  f.open("startup.clf");
  // PARTNO: none; the motion after it: the codes (the major word is 70 now); the second
  // PARTNO: none; FINI: the codes again (I(8008) = 0: nothing else).
  EXPECT_EQ(run(), Calls{} + kStartup + Calls{"pp_motion subtype 5 points/3"} + kStartup);
  EXPECT_EQ(iclrdt.major_word, 70);
}

TEST_F(ContrlTest, StartupCodesFollowTheOutputModes) {
  L(416) = 1;
  L(438) = 1;
  lclrdt.startup_pending = 1;
  strtup();
  EXPECT_EQ(calls(), (Calls{"flgset(121,1)", "flgset(117,1)", "flgset(430,1)"}));
}

TEST_F(ContrlTest, NoStartupCodesOnceTheStartLinesAreWritten) {
  lclrdt.startup_pending = 0;
  ClFile f;
  f.post(1031, {V(200)}).fini();
  f.open("nostartup.clf");
  EXPECT_EQ(run(), (Calls{"unbuilt handler spindl", "pp_error(2,0) record 0"}));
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
  EXPECT_EQ(run(), (Calls{"udtout(7,0)", "udtout(7,1)", "agicut(1)", "pp_motion subtype 5 points/3"}));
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

class FiniTest : public RunTest {};

TEST_F(FiniTest, NothingWithoutAnEndCode) {
  I(8008) = 0;
  I(1634) = 1;
  I(1045) = 2;
  I(749) = 1;
  xcomon.cur(5) = 3.0;
  fini();
  EXPECT_TRUE(calls().empty());
  EXPECT_NE(xcomon.out(5), 3.0);
}

TEST_F(FiniTest, EndCodeRewindStopTrailerReportAndToolList) {
  struct Case { int32_t i8008, i1634, l687, i1045, i749, i809, i851; Calls want; };
  const Calls texts_before = {"udtout(2,0)", "udtout(2,1)"};
  const Case cases[] = {
      {1, 1, 1, 2, 1, 0, 1,
       texts_before + Calls{"flgset(242,0)", "stevnt(8,0,\"END\")", "setup(31,31,1)", "udtout(2,2)", "rwstop(1)",
                            "leader(12)", "endmsg", "toolst"}},
      {2, 1, 0, 3, 1, 0, 0,
       texts_before + Calls{"flgset(243,0)", "setup(31,31,1)", "udtout(2,2)", "rwstop(0)", "leader(12)", "endmsg"}},
      {1, 0, 1, 1, 0, 1, 1, texts_before + Calls{"udtout(2,2)", "leader(12)"}},
      {1, 0, 0, 7, 2, 1, 0, texts_before + Calls{"udtout(2,2)", "leader(12)", "endmsg", "toolst"}},
  };
  for (const Case& c : cases) {
    intdat(0);
    I(8008) = c.i8008;
    I(1634) = c.i1634;
    L(687) = c.l687;
    I(1045) = c.i1045;
    I(749) = c.i749;
    I(809) = c.i809;
    I(851) = c.i851;
    M(24) = 12.0;
    C_set(408, "END");
    fini();
    EXPECT_EQ(calls(), c.want) << c.i8008 << " " << c.i1045;
  }
}

TEST_F(FiniTest, RegistersBecomeOutputAndUnflagged) {
  I(8008) = 1;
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
  // The sequence-number stand-in puts nothing into the image: the text starts in column 1.
  EXPECT_EQ(calls(), (Calls{"udtout(2,0)", "udtout(2,1)", "udtout(2,2)", "nsub", "prnter(\"%\")", "addeob(1,3960)",
                            "prepun(1)", "gpwrit(3,\"%\",1,1)", "leader(0)", "endmsg"}));
  EXPECT_DOUBLE_EQ(rppmsc.at(kRppmscTapeLength), tape + 1 / 120.0);
  EXPECT_EQ(block_image()[0], ' ');  // blanked again

  // EIA: C(104) with I(1047) characters; a length past the item's is cut to it.
  intdat(0);
  I(8008) = 1;
  I(1045) = 4;
  I(750) = 1;
  L(414) = 1;
  C_set(104, "#E");
  I(1047) = 500;
  fini();
  const Calls got = calls();
  const std::string want = "gpwrit(-1,\"" + std::string(C_view(104)) + "\"," + std::to_string(C_length(104)) + ",1)";
  EXPECT_NE(std::find(got.begin(), got.end(), want), got.end());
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

  ClLookAhead a;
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
  ClLookAhead a;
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
  ClLookAhead a;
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

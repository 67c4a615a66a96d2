// ROTATE, SET, MODE and the machine-data switch: the state they leave for the motions that
// follow (the NC blocks and messages are checked end to end).
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "include/output_state.h"
#include "post/commands/words.h"
#include "post/run/dispatch.h"
#include "post/commands/handlers.h"
#include "post/commands/mode_words.h"
#include "tests/unit/run/run_fixture.h"

namespace {

// One item of the current record: a minor word or a value.
struct It {
  bool word;
  double v;
};
It w(int32_t code) { return {true, static_cast<double>(code)}; }
It v(double x) { return {false, x}; }

class HandlerTest : public RunTest {
 protected:
  // Makes the current record a post command with these items after the major word.
  void record(int32_t major, std::initializer_list<It> items) {
    iclrdt.record_class = kClassPost;
    iclrdt.record[2] = 2000;
    iclrdt.record[3] = major;
    iclrdt.major_word = command_number(major);
    std::memset(iclrdt.words, 0, sizeof iclrdt.words);
    std::memset(iclrdt.value_counts, 0, sizeof iclrdt.value_counts);
    int32_t slot = 1, values = 0, minors = 0;
    for (const It& it : items) {
      if (it.word) {
        ++slot;
        ++minors;
        iclrdt.words[slot - 1] = static_cast<int32_t>(it.v);
      } else {
        rclrdt.values[values++] = it.v;
        ++iclrdt.value_counts[slot - 1];
      }
    }
    iclrdt.minor_word_count = minors;
    iclrdt.item_count = minors + values;
  }
  void rotary_machine() {
    imtdat.rotate_words[0] = 140;  // AAXIS the fourth axis
    imtdat.rotate_words[1] = 141;  // BAXIS the fifth
    I(983) = 0;                    // no output: the state alone
  }
};

TEST_F(HandlerTest, RotateTargetSenseAndReference) {
  rotary_machine();
  struct Case {
    const char* name;
    std::vector<It> items;
    int axis;
    double target, sense, reference;
    std::vector<std::string> msgs;
  };
  const Case cases[] = {
      {"incremental negative", {w(141), w(66), v(-30)}, 2, -30, -1.0, 0, {}},
      {"incremental again adds", {w(141), w(66), v(10)}, 2, -20, 1.0, 0, {}},
      {"CCLW then CLW keeps CCLW", {w(140), w(1), v(90), w(59), w(60)}, 1, 90, -1.0, 0, {}},
      {"CLW", {w(140), w(1), v(80), w(60)}, 1, 80, 1.0, 0, {}},
      {"absolute", {w(140), w(218), v(15)}, 1, 15, 2.0, 0, {}},
      {"value after the table word, ROTREF", {w(177), v(45), w(68)}, 1, 45, 0.0, 45, {}},
      {"word with values later: message 10, still used", {w(140), w(1), v(5), w(68), v(1)}, 1, 5, 0.0, 5,
       {"10 record 0 field 3"}},
      {"second word without a value", {w(140), w(1)}, 1, 5, 0.0, 5, {"10 record 0 field 2"}},
  };
  for (const Case& c : cases) {
    record(1066, {});
    iclrdt.minor_word_count = 0;
    // Rebuild from the vector.
    std::memset(iclrdt.words, 0, sizeof iclrdt.words);
    std::memset(iclrdt.value_counts, 0, sizeof iclrdt.value_counts);
    int32_t slot = 1, values = 0;
    for (const It& it : c.items) {
      if (it.word) iclrdt.words[slot++] = static_cast<int32_t>(it.v);
      else { rclrdt.values[values++] = it.v; ++iclrdt.value_counts[slot - 1]; }
    }
    iclrdt.minor_word_count = slot - 1;
    rotate();
    EXPECT_EQ(rmtdat.rotate_angle[c.axis - 1], c.target) << c.name;
    EXPECT_EQ(rmtdat.rotate_direction[c.axis - 1], c.sense) << c.name;
    EXPECT_EQ(rmtdat.rotary_offset[c.axis - 1], c.reference) << c.name;
    EXPECT_EQ(lmtdat.rotate_flags[0] + lmtdat.rotate_flags[1], 0) << c.name;
    EXPECT_EQ(messages(), c.msgs) << c.name;
  }
}

TEST_F(HandlerTest, RotateCombineAndWordsOutsideTheList) {
  rotary_machine();
  record(1066, {w(140), v(30), w(208)});
  rotate();
  EXPECT_EQ(lmtdat.lock[0], 1);  // goes out with the next motion
  record(1066, {w(142), v(10)});
  const double before = rmtdat.rotate_angle[0];
  rotate();
  EXPECT_EQ(rmtdat.rotate_angle[0], before);
  EXPECT_EQ(messages(), std::vector<std::string>{"3 record 0 field 1"});
  record(1066, {w(140), v(10), w(88)});
  rotate();
  EXPECT_EQ(lmtdat.rotate_flags[2], 1);
  EXPECT_TRUE(messages().empty());
}

TEST_F(HandlerTest, SetWrappingLockAndAxes) {
  rmtdat.machine_point[2] = 7.5;
  rmtdat.machine_point[4] = 33.0;
  M(9) = 2.5;
  imtdat.rotate_words[0] = 140;
  imtdat.rotate_words[1] = 141;
  rclrdt.length_factor = 2.0;
  int32_t status = 0;

  // SET/BAXIS,SCALE,400: only the chosen rotary axis changes.
  record(1087, {w(141), w(25), v(400)});
  set(status);
  EXPECT_EQ(imtdat.wrap_rotary_axis, 2);
  EXPECT_EQ(lmtdat.wrap, 0);
  EXPECT_EQ(rmtdat.wrap_diameter, 10.0);
  EXPECT_EQ(messages(), std::vector<std::string>{"3 record 0"});

  record(1087, {w(141), v(20), w(86), w(25), v(90)});
  set(status);
  EXPECT_EQ(lmtdat.wrap, 1);
  EXPECT_EQ(rmtdat.wrap_diameter, 40.0);
  EXPECT_EQ(imtdat.wrap_linear_axis, 3);
  EXPECT_EQ(rmtdat.wrap_step, 90.0);
  EXPECT_EQ(rmtdat.wrap_start_angle, 33.0);

  // SET/LOCK,ZAXIS without a value: the machine Z less M(9); plane from the rotary axes.
  I(2) = 2;
  I(3) = 1;
  record(1087, {w(114), w(86)});
  set(status);
  EXPECT_EQ(L(816), 1);
  EXPECT_EQ(I(2172), 3);
  EXPECT_EQ(R(1240), 5.0);
  EXPECT_EQ(I(2171), 2);
  record(1087, {w(114), w(84), w(37)});
  set(status);
  EXPECT_EQ(messages(), std::vector<std::string>{"3 record 0 field 3"});
  record(1087, {w(114), w(85), v(4)});
  set(status);
  EXPECT_EQ(R(1240), 4.0);
  // A plane word after the value is the last matched word and has no value: the lock
  // position is the current machine coordinate less the centre (Y: 0 - 0).
  record(1087, {w(114), w(85), v(4), w(37)});
  set(status);
  EXPECT_EQ(R(1240), 0.0);
  EXPECT_EQ(I(2171), 1);
  record(1087, {w(114), w(72)});
  set(status);
  EXPECT_EQ(L(816), 0);

  // SET/XAXIS,x,YAXIS,y,ZAXIS,z: the rotary centre, scaled.
  record(1087, {w(84), v(1), w(85), v(2), w(86), v(3)});
  set(status);
  EXPECT_EQ(M(7), 2.0);
  EXPECT_EQ(M(8), 4.0);
  EXPECT_EQ(M(9), 6.0);

  // SET/MAXFED rules.
  record(1087, {w(179), v(300)});
  set(status);
  EXPECT_EQ(L(596), 1);
  EXPECT_EQ(M(48), 600.0);
  record(1087, {w(179), w(1054), v(50)});
  set(status);
  EXPECT_EQ(M(46), 100.0);
  EXPECT_EQ(L(595), 1);
  record(1087, {w(179), w(1054), w(72)});
  set(status);
  EXPECT_EQ(L(595), 0);
  EXPECT_TRUE(messages().empty());
}

TEST_F(HandlerTest, SetSwitchPendingAndToolAxis) {
  int32_t status = 0;
  I(1034) = 1;
  L(467) = 1;
  record(1087, {w(108), v(7), w(71)});
  set(status);
  EXPECT_EQ(lppmsc.at(133), 1);
  EXPECT_EQ(xcomon.cur(28), 7.0);
  EXPECT_TRUE(nc().empty());

  // SET/TOOL,ZAXIS,MINUS with Z allowed: the cycle letters of Z.
  I(1136) = 1;
  C_set(310, "K");
  C_set(313, "Z");
  record(1087, {w(226), w(86), w(10)});
  set(status);
  EXPECT_EQ(I(1079), 3);
  EXPECT_EQ(I(2157), 1);
  EXPECT_EQ(C_view(19).substr(0, 1), "K");
  EXPECT_EQ(C_view(18).substr(0, 1), "Z");
  EXPECT_EQ(I(449), I(441));
}

TEST_F(HandlerTest, ModeTurnOnAProductionCentreAndRepositionWords) {
  // The start columns that the turning data of the production centre gives.
  I(1300) = 1;
  I(1) = 1;
  pcdata(1);
  const int32_t c1 = I(439), c2 = I(440), c4 = I(442), c5 = I(443);
  ASSERT_NE(c1, c2);
  ASSERT_NE(c4, c5);
  defaults_again();
  I(1300) = 1;
  I(1) = 1;
  int32_t status = 0;
  record(1003, {w(80)});
  stmode(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(I(1), 0);
  EXPECT_EQ(I(1685), 2);
  EXPECT_EQ(I(439), c2);  // X and Y, I and J exchanged
  EXPECT_EQ(I(440), c1);
  EXPECT_EQ(I(442), c5);
  EXPECT_EQ(I(443), c4);

  // The repositioning words take the word after them.
  record(1003, {w(208), w(71), v(5), w(1039), w(71), w(7), v(1), v(2)});
  I(1032) = 13;
  stmode(status);
  EXPECT_EQ(L(814), 1);
  EXPECT_EQ(R(1236), 5.0);
  EXPECT_EQ(I(1032), 12);
  EXPECT_EQ(L(815), 1);
  EXPECT_EQ(R(1237), 1.0);
  EXPECT_EQ(R(1238), 2.0);
  record(1003, {w(7), v(1), v(2), w(74), v(0.5)});
  rclrdt.inch_factor = 1.0;
  stmode(status);
  EXPECT_EQ(R(1239), 0.5);
  EXPECT_EQ(L(817), 1);
  EXPECT_TRUE(messages().empty());
  record(1087, {w(1003), w(1039), w(72)});
  I(2170) = 7;
  set(status);
  EXPECT_EQ(I(1032), 7);
}

TEST_F(HandlerTest, ModeSwitchToAMissingPairedFileEndsTheRun) {
  // The file locator looks in the run's root directory too.
  setenv("VNRX_ROOT_DIR", "/nonexistent-root", 0);
  L(693) = 1;
  C_set(418, "no_such_paired_file.mdf");
  I(1685) = 0;
  int32_t status = 0;
  record(1003, {w(151)});
  stmode(status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(I(1685), 0);  // the mode is recorded only after a good switch
}

TEST_F(HandlerTest, PairedFileSwitchKeepsTheRunCounters) {
  const std::string name = testing::TempDir() + "paired_turning.mdfa";
  {
    std::ofstream f(name);
    f << "C0,$$KELG REL = 13.0, DATA UNITS = inches\nI8005,1300\nC111,MIL\nL693,1\n";
  }
  rppmsc.at(kRppmscMessageCount) = 4;
  rppmsc.at(kRppmscToolNumbers) = 12;
  rppmsc.at(kRppmscToolMinutes) = 3.5;
  ippmsc.at(kIppmscToolCount) = 1;
  rmtdat.machining_time = 9.25;
  L(693) = 1;
  C_set(418, name);
  I(3473 + 210) = 0;  // no mill codes: the switch alone
  I(3473 + 400) = 0;
  int32_t status = 0;
  record(1003, {w(151)});
  stmode(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(I(1685), 1);
  EXPECT_EQ(rppmsc.at(kRppmscMessageCount), 4);
  EXPECT_EQ(rppmsc.at(kRppmscToolNumbers), 12);
  EXPECT_EQ(rppmsc.at(kRppmscToolMinutes), 3.5);
  EXPECT_EQ(ippmsc.at(kIppmscToolCount), 1);
  EXPECT_EQ(rmtdat.machining_time, 9.25);
  // The second MILL writes the codes again without a switch.
  record(1003, {w(151)});
  stmode(status);
  EXPECT_EQ(status, 0);
  std::remove(name.c_str());
}

}  // namespace

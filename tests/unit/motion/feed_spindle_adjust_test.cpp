// Feed, dwell, spindle, tool-length adjust and surface-speed time routines on small
// set-ups, for the cases the end-to-end cases of motiontool do not reach: degrees per
// minute, inverse time in a circle and with a zero factor, the modal rapid letter, the
// ADJUST clause, the surface-speed zones across the centre, the range change and the
// read-ahead of the first cutting radius.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "tests/tools/kit/driver_kit.h"
#include "tests/unit/block_output_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

class MotionWords : public BlockOutputTest {
 protected:
  void SetUp() override {
    BlockOutputTest::SetUp();
    spindle_speed() = 0.0;
    time_feed() = 0.0;
    adjust_last_selection() = -1.0;
  }
  // The spindle is off again (the tests switch constant surface speed on), so that the tests
  // of the same program after these take the feed as given.
  void TearDown() override {
    lspndt = {};
    BlockOutputTest::TearDown();
  }
  std::vector<int32_t> messages() const {
    std::vector<int32_t> n;
    for (const auto& m : sink.messages) n.push_back(m.n);
    return n;
  }
};

TEST_F(MotionWords, DegreesPerMinute) {
  lmtdat.rotary_in_block = 1;
  I(954) = 3;
  R(1) = 1000.0;
  R(856) = 0.1;
  M(1) = 100.0;
  rmtdat.move_length = 10.0;
  rmtdat.rotary_travel[0] = 30.0;
  rmtdat.rotary_travel[1] = 40.0;
  fedset();
  EXPECT_EQ(I(1028), 4);
  EXPECT_DOUBLE_EQ(xcomon.cur(24), 500.0);  // 100 x 50 / 10
  EXPECT_DOUBLE_EQ(time_feed(), 100.0);     // 10 x 500 / 50
  // No rotary travel: the value falls to the minimum (message 88) and the time feed is 0.
  rmtdat.rotary_travel[0] = rmtdat.rotary_travel[1] = 0.0;
  fedset();
  EXPECT_EQ(messages(), std::vector<int32_t>({88}));
  EXPECT_DOUBLE_EQ(xcomon.cur(24), 0.1);
  EXPECT_EQ(time_feed(), 0.0);
}

TEST_F(MotionWords, RapidFeedWordInDegreesPerMinuteTakesThePerMinuteFormat) {
  // A rapid that turns a rotary axis, in degrees per minute (I(1755) = 3), with a rapid
  // feed value outside the feed limits: the value goes out unclamped in the format and
  // name of the per-minute feed word, not in the degrees-per-minute format.
  lmtdat.rotary_in_block = 1;
  lmtdat.rapid = 1;
  I(1755) = 3;
  L(10) = 1;
  M(47) = 2.0 * M(2);
  I(10) = 4; I(11) = 1;
  I(16) = 3; I(17) = 2;
  C_set(105, "F");
  C_set(32, "Q");
  fedset();
  EXPECT_EQ(I(1028), 4);
  EXPECT_EQ(I(162), 4);
  EXPECT_EQ(I(237), 1);
  EXPECT_EQ(C_view(32).substr(0, 1), "F");
  EXPECT_DOUBLE_EQ(xcomon.cur(24), 2.0 * M(2));
  EXPECT_DOUBLE_EQ(time_feed(), M(6));
  EXPECT_TRUE(messages().empty());
}

TEST_F(MotionWords, InverseTimeInACircleAndWithAZeroFactor) {
  I(3578) = 1;
  ippmsc.at(runflag::kFeedOutputMode) = 3;
  M(1) = 100.0;
  lmtdat.circle = 1;
  rcircl.radius_used = 2.0;
  rmtdat.move_length = 7.5;
  fedset();
  EXPECT_EQ(I(1028), 3);
  EXPECT_DOUBLE_EQ(xcomon.cur(24), 50.0);
  EXPECT_DOUBLE_EQ(rmtdat.move_length, 2.0);
  EXPECT_DOUBLE_EQ(time_feed(), 100.0);
  // A zero factor K gives a zero value, and the move is timed at its feed per minute.
  R(1159) = 0.0;
  lmtdat.circle = 0;
  fedset();
  EXPECT_EQ(messages(), std::vector<int32_t>({66}));  // 0 is below R(924)
  EXPECT_DOUBLE_EQ(time_feed(), 100.0);
}

TEST_F(MotionWords, ModalRapidLetterAndTheFeedRestatedAfterIt) {
  L(569) = 1;
  L(799) = 1;
  C_set(348, "RP");
  I(1643) = 2;
  lmtdat.rapid = 1;
  fedset();
  EXPECT_EQ(C_view(8 + 57).substr(0, 2), "RP");
  EXPECT_EQ(I(513 + 57), 2);
  EXPECT_TRUE(L(161 + 57) && L(892 + 57));
  EXPECT_TRUE(lmtdat.rapid_letter_in_force && lmtdat.feed_restate);
  EXPECT_DOUBLE_EQ(time_feed(), M(6));
  L(892 + 57) = 0;  // written
  fedset();         // the next rapid: the letter is in force
  EXPECT_FALSE(L(892 + 57));
  lmtdat.rapid = 0;
  L(916) = 0;
  fedset();
  EXPECT_TRUE(L(916));
  EXPECT_FALSE(lmtdat.feed_restate || lmtdat.rapid_letter_in_force);
}

TEST_F(MotionWords, FeedAtTheMaximumIsMadeAtRapid) {
  I(1645) = 1;
  M(1) = M(2);
  fedset();
  EXPECT_TRUE(lmtdat.rapid);
  EXPECT_DOUBLE_EQ(time_feed(), M(6));
  EXPECT_TRUE(messages().empty());
}

TEST_F(MotionWords, FeedModeFollowsTheMachinesModes) {
  struct Case { int32_t per_min, per_rev, inverse, fpr, mode; };
  for (const Case c : {Case{1, 0, 0, 1, 1}, Case{0, 1, 0, 0, 2}, Case{0, 0, 1, 0, 3}, Case{1, 1, 0, 1, 2},
                       Case{0, 0, 0, 1, 2}}) {
    I(3576) = c.per_min;
    I(3577) = c.per_rev;
    I(3578) = c.inverse;
    lppmsc.at(runflag::kFeedPerRevolution) = c.fpr;
    gfdset();
    EXPECT_EQ(I(1028), c.mode) << c.per_min << c.per_rev << c.inverse << c.fpr;
  }
}

// The ADJUST clause: slot 2 holds ADJUST (code 159), the slots after it the words that follow.
class Adjust : public MotionWords {
 protected:
  void clause(std::vector<int32_t> words, bool number, double value = 0.0) {
    iclrdt.words[0] = 0;
    iclrdt.words[1] = 159;
    iclrdt.value_counts[1] = number ? 1 : 0;
    for (size_t j = 0; j < words.size(); ++j) {
      iclrdt.words[2 + j] = words[j];
      iclrdt.value_counts[2 + j] = 0;
    }
    iclrdt.minor_word_count = static_cast<int32_t>(words.size()) + 1;
    rclrdt.values[0] = value;
    k = 2;
    v = 1;
    done = -1;
    adjcd(k, v, done);
  }
  int32_t k = 0, v = 0, done = 0;
};

TEST_F(Adjust, NumberClampedToTheRegisterRange) {
  R(34) = 3.0;
  R(35) = 1.0;
  lppmsc.at(runflag::kAdjustOff) = 1;
  clause({}, true, 5.0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(R(49), 3.0);
  EXPECT_EQ(lppmsc.at(runflag::kAdjustOff), 0);
  clause({}, true, 0.0);
  EXPECT_EQ(R(49), 1.0);
  EXPECT_EQ(messages(), std::vector<int32_t>({75, 76}));
}

TEST_F(Adjust, OffOnAndTheSignWords) {
  struct Case { int32_t off_item; int32_t done; int32_t off; int32_t k; std::vector<int32_t> msgs; };
  for (const Case& c : {Case{1, 1, 1, 3, {}}, Case{2, 0, 0, 2, {3}}, Case{3, 0, 0, 2, {}}}) {
    sink.messages.clear();
    lppmsc.at(runflag::kAdjustOff) = 0;
    I(1121) = c.off_item;
    clause({72}, false);
    EXPECT_EQ(done, c.done) << c.off_item;
    EXPECT_EQ(lppmsc.at(runflag::kAdjustOff), c.off) << c.off_item;
    EXPECT_EQ(k, c.k) << c.off_item;
    EXPECT_EQ(messages(), c.msgs) << c.off_item;
  }
  // ADJUST,ON,MINUS with MINUS valid: code 208 becomes a copy of code 207.
  C_set(493 + 207, "G44");
  C_set(493 + 208, "G43");
  I(1123) = 1;
  clause({71, 10}, false);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(k, 4);
  EXPECT_EQ(C_view(493 + 208).substr(0, 3), "G44");
  // A word other than ON or OFF: message 3 at its position, nothing taken.
  sink.messages.clear();
  clause({19}, false);
  EXPECT_EQ(done, 0);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].n, 3);
  EXPECT_EQ(sink.messages[0].field, 3);
}

TEST_F(MotionWords, AdjustGCodeOnlyLeavesTheRegister) {
  I(1079) = 3;
  L(443) = 1;
  L(447) = L(813) = 1;
  I(1469) = 3;
  R(49) = 5.0;
  xcomon.cur(27) = xcomon.out(27) = 0.0;
  rmtdat.prev_output_point[2] = 10.0;
  rmtdat.output_point[2] = 2.0;
  adjsub(1, 1, 1);
  EXPECT_EQ(xcomon.cur(27), 0.0);
  EXPECT_FALSE(L(919));
  EXPECT_FALSE(L(447));  // the adjust went with this spindle-axis move
  // I(1469) = 1: the register takes the adjust number and is forced.
  L(447) = L(813) = 1;
  I(1469) = 1;
  adjsub(1, 1, 1);
  EXPECT_EQ(xcomon.cur(27), 5.0);
  EXPECT_TRUE(L(919) && L(796));
  // A plane move leaves a pending adjust pending.
  L(447) = 1;
  L(919) = 0;
  rmtdat.output_point[2] = 10.0;
  adjsub(1, 1, 0);
  EXPECT_TRUE(L(447));
  EXPECT_FALSE(L(919));
}

// Surface-speed time set-ups: .01 per revolution, 100 feet per minute, range minimum 100.
class SurfaceTime : public MotionWords {
 protected:
  void SetUp() override {
    MotionWords::SetUp();
    lspndt.css = lspndt.on = 1;
    rspndt.surface_speed = 100.0;
    L(416) = 0;
    R(941) = 1000.0;
    R(1149) = 100.0;
    ispndt.range = 1;
    time_feed() = 1.0;
    xcomon.cur(24) = 0.01;
  }
  double time(double from, double to) {
    rmtdat.prev_output_point[1] = from;
    rmtdat.output_point[1] = to;
    rmtdat.move_length = std::fabs(to - from);
    double t = -1.0;
    sfmtim(t);
    return t;
  }
};

TEST_F(SurfaceTime, ZonesOnOneSideAndAcrossTheCentre) {
  const double r_min = 600.0 / (kPi * 100.0), r_max = 600.0 / (kPi * 1000.0);
  // Facing inside r_max: the whole travel at R(941).
  EXPECT_NEAR(time(0.15, 0.0), 0.15 / (1000.0 * 0.01), 1e-12);
  // Beyond r_min: the whole travel at the range minimum.
  EXPECT_NEAR(time(5.0, 3.0), 2.0 / (0.01 * 100.0), 1e-12);
  // Across the centre from 2 to -1: the sides' surface-speed lengths and radius sums
  // are summed before they are multiplied.
  const double zo = 2.0 - r_min, zc = (r_min - r_max) + (1.0 - r_max), s = (r_min + r_max) + (1.0 + r_max);
  const double zi = 2.0 * r_max;
  const double want = zo / (0.01 * 100.0) + zi / (1000.0 * 0.01) + zc * s * kPi / (100.0 * 0.01 * 12.0);
  EXPECT_NEAR(time(2.0, -1.0), want, 1e-12);
  // A zero surface-speed maximum gives the plain feed time, a zero time feed no time.
  R(941) = 0.0;
  EXPECT_DOUBLE_EQ(time(2.0, 1.0), 1.0);
  time_feed() = 0.0;
  EXPECT_EQ(time(2.0, 1.0), -1.0);
}

TEST_F(MotionWords, SurfaceSpeedAtTheCentreIsClamped) {
  lspndt.css = lspndt.on = 1;
  L(416) = 1;
  rspndt.surface_speed = 100.0;
  rmtdat.machine_point[1] = 0.0;
  R(941) = 3000.0;
  R(1139) = 9999.0;
  spnchk();
  EXPECT_EQ(spindle_speed(), 3000.0);  // 500 x 100 / (pi x .1) = 159155 before the clamp
  R(941) = 1e9;
  R(1139) = 1e9;
  spnchk();
  EXPECT_DOUBLE_EQ(spindle_speed(), 500.0 * 100.0 / (kPi * 0.1));
}

TEST_F(MotionWords, RangeChangeDwellsOnce) {
  L(477) = 1;
  I(3638 + 2) = 1;
  L(409) = 1;
  R(107) = 3.0;
  I(2173 + 167) = 40;  // the range-2 code in a valid group of its own
  I(3373 + 40) = 1;
  ispndt.range = 2;
  int32_t force = 0, write = 0, counter = 1;
  ranges(force, write, counter);
  EXPECT_EQ(rspndt.last_range, 2.0);
  EXPECT_EQ(I(5273 + 167), 1);  // code 167 switched on for the next block
  EXPECT_DOUBLE_EQ(rmtdat.machining_time, 0.05);
  I(5273 + 167) = 0;
  ranges(force, write, counter);
  EXPECT_DOUBLE_EQ(rmtdat.machining_time, 0.05);
  EXPECT_EQ(I(5273 + 167), 0);  // the same range: no code
  force = 1;
  ranges(force, write, counter);  // forced: the code again, no dwell
  EXPECT_EQ(I(5273 + 167), 1);
  EXPECT_DOUBLE_EQ(rmtdat.machining_time, 0.05);
  // An invalid range is recorded without a code.
  ispndt.range = 3;
  ranges(force, write, counter);
  EXPECT_EQ(rspndt.last_range, 3.0);
}

class Records : public kit::RecordList {
 public:
  void add(int32_t cls, int32_t major, double y = 0.0) {
    ClAheadRecord r{};
    r.record[2] = cls * 1000;
    r.record[3] = major;
    r.values[3] = y;
    r.item_count = 5;  // a point after the two header items, split as the reader splits it
    r.counts[0] = 5;
    records.push_back(r);
  }
};

TEST_F(MotionWords, ReadAheadOfTheFirstCuttingRadius) {
  Records cl;
  set_cl_look_ahead(&cl);
  rclrdt.length_factor = 1.0;
  rspndt.surface_speed = 100.0;
  L(416) = 0;
  I(703) = 0;
  R(941) = 99999.0;
  R(1139) = 9999.0;
  R(1149) = 0.0;
  cl.add(2, 5);        // RAPID
  cl.add(5, 5, 2.0);   // the rapid to radius 2
  cl.add(5, 5, 1.0);   // the first cut
  double speed = 7.0;
  int32_t end = -1;
  spahed(speed, end);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(speed, std::round(600.0 / (kPi * 2.0)));  // 95.49 to no decimals
  EXPECT_EQ(cl.at, 0);
  // Odd or even speeds (L(590), even rule): a speed within the range keeps its value (95,
  // odd); one clamped to the maximum 60 is lowered to 59 and made even: 60.
  L(590) = 1;
  I(1471) = 2;
  spahed(speed, end);
  EXPECT_EQ(speed, 95.0);
  R(1139) = 60.0;
  spahed(speed, end);
  EXPECT_EQ(speed, 60.0);
  R(1139) = 9999.0;
  L(590) = 0;
  // One motion record before the end: the end flag, the speed unchanged.
  cl.records.pop_back();
  speed = 7.0;
  spahed(speed, end);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(speed, 7.0);
  set_cl_look_ahead(nullptr);
}

}  // namespace

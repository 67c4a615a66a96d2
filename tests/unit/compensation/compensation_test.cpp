// Cutter compensation: the corner vector and the direction code on their worked values, and
// the rotary axis along the cutting direction (type 6) on the machine angle it sets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/motion.h"
#include "post/motion/motion_areas.h"
#include "post/motion/run_flags.h"
#include "post/output/output.h"
#include "tests/unit/motion_fixture.h"

namespace {

constexpr double kDegrees = 0.01745329251994328;

class Compensation : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    pqflags = {};  // as at the start of a run
    lppmsc.at(runflag::kCompensationOn) = 1;
  }
  // The side of the ON code: code 107 takes the text of 109 (LEFT) or 110 (RIGHT).
  static void side(bool right) { ut520(right ? 110 : 109, 107); }
};

TEST_F(Compensation, CornerVectors) {
  struct Case {
    double in[2], next[2];
    double p, q;
    int32_t clamped;
  } cases[] = {
      // +X then +Y: the inside corner on the left, length sqrt 2.
      {{1, 0}, {0, 1}, -1.0, 1.0, 0},
      // Straight on along +X: the unit normal to the left.
      {{2, 0}, {5, 0}, 0.0, 1.0, 0},
      // Straight on at 45 degrees.
      {{1, 1}, {2, 2}, -std::sqrt(0.5), std::sqrt(0.5), 0},
      // Back along itself (+X then -X): no corner point; the bisector is the next direction
      // at pi, whose cosine is -1 and whose sine is 0 (not the 1.2e-16 of sin(pi)).
      {{1, 0}, {-1, 0}, -3.2767, 0.0, 1},
      // Back along +Y then -Y: the bisector at 3 pi/2.
      {{0, 1}, {0, -1}, 0.0, -3.2767, 1},
      // A sharp turn back: P is clamped, Q is sin(theta) / sin(d/2) = 1.
      {{1, 0}, {-1, 0.1}, -3.2767, 1.0, 1},
  };
  for (const Case& c : cases) {
    double in[2] = {c.in[0], c.in[1]}, v[2] = {9.0, 9.0};
    int32_t clamped = -1;
    cutvec(in, c.next, v, clamped);
    EXPECT_NEAR(v[0], c.p, 1e-12) << c.in[0] << "," << c.in[1] << " -> " << c.next[0] << "," << c.next[1];
    EXPECT_NEAR(v[1], c.q, 1e-12) << c.in[0] << "," << c.in[1] << " -> " << c.next[0] << "," << c.next[1];
    EXPECT_EQ(clamped, c.clamped);
    EXPECT_EQ(in[0], -c.in[0]);  // the incoming direction is negated in place
    EXPECT_EQ(in[1], -c.in[1]);
  }
}

TEST_F(Compensation, DirectionCodes) {
  const double c30 = std::cos(30.0 * kDegrees), s30 = std::sin(30.0 * kDegrees);
  struct Case {
    double in[2], next[2];
    bool right, start, end;
    int32_t code;
  } cases[] = {
      {{1, 0}, {0, 1}, false, false, false, 48},  // +X then +Y: 135 degrees
      {{1, 0}, {0, 1}, true, false, false, 46},   // turned to 315
      {{1, 0}, {1, 0}, false, false, false, 49},  // straight on: 90
      {{1, 0}, {1, 0}, true, false, false, 50},   // 270
      {{0, 1}, {0, 1}, false, false, false, 52},  // straight on along +Y: 180
      {{1, 0}, {0, -1}, false, false, false, 45}, // +X then -Y: 45
      {{0, -1}, {0, -1}, false, false, false, 51},  // along -Y: 0
      {{1, 0}, {-1, 0}, false, false, false, 50},   // back along itself: d taken as pi, 270
      // A start along 30 degrees snaps to the diagonal at 225 (the reversed 210), the next
      // along +X: d = 225 doubled, 450 less 360 = 90, the bisector 0 + 45 = 45.
      {{c30, s30}, {1, 0}, false, true, false, 45},
      // The last move up +Y, a departure along (1, 1) after CUTCOM/OFF: beta snaps to 45
      // (diagonal), d = 270 - 45 doubled less 360 = 90, beta moves to 0: 45, turned to 225.
      {{0, 1}, {1, 1}, true, false, true, 47},
  };
  for (const Case& c : cases) {
    side(c.right);
    lppmsc.at(runflag::kCompensationStartPending) = c.start ? 1 : 0;
    lppmsc.at(runflag::kCutcomEndPending) = c.end ? 1 : 0;
    double in[2] = {c.in[0], c.in[1]};
    int32_t code = 0;
    cutpv(in, c.next, code);
    EXPECT_EQ(code, c.code) << c.in[0] << "," << c.in[1] << " -> " << c.next[0] << "," << c.next[1];
  }
  EXPECT_TRUE(sink.messages.empty());
  // 30 degrees straight on: the bisector at 120 (300 on the right) has no code: message 103,
  // code 40 and a zero register word.
  for (bool right : {false, true}) {
    side(right);
    lppmsc.at(runflag::kCompensationStartPending) = 0;
    lppmsc.at(runflag::kCutcomEndPending) = 0;
    sink.messages.clear();
    xcomon.cur(29) = 7.0;
    L(kRegisterFlag + 29) = 0;
    double in[2] = {c30, s30};
    const double next[2] = {2 * c30, 2 * s30};
    int32_t code = 0;
    cutpv(in, next, code);
    EXPECT_EQ(code, 40);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].n, 103);
    EXPECT_EQ(xcomon.cur(29), 0.0);
    EXPECT_EQ(L(kRegisterFlag + 29), 1);
  }
}

TEST_F(Compensation, ABlockWithoutTravelInThePlaneKeepsItsVectors) {
  I(958) = 3;
  I(899) = I(900) = 1;  // P and Q valid, after the feed in the block
  C_set(kRegisterName + 21, "P");
  C_set(kRegisterName + 22, "Q");
  I(kRegisterColumn + 21) = 60;
  I(kRegisterColumn + 22) = 72;
  I(2135) = 1;          // X in every linear block
  side(false);
  record(3, {0, 0, 0});
  // Along +X with nothing ahead: straight on, the normal to the left.
  record(5, {2, 0, 0});
  EXPECT_NEAR(xcomon.cur(21), 0.0, 1e-12);
  EXPECT_EQ(xcomon.cur(22), 1.0);
  // Z alone, with X forced out: the block has no direction in the plane of its own and
  // keeps the vector (no corner of a zero direction, no message 37).
  record(5, {2, 0, -1});
  EXPECT_NEAR(xcomon.cur(21), 0.0, 1e-12);
  EXPECT_EQ(xcomon.cur(22), 1.0);
  EXPECT_EQ(L(kRegisterFlag + 21), 0);  // written with the block
  EXPECT_TRUE(sink.messages.empty());
  // The vectors repeated with the coordinates (P 0 in the default format of register 21:
  // seven digits, no point).
  EXPECT_EQ(blocks().back(), "N0020X2.Y.Z-1.P0000000Q1.");
}

// The fifth-axis angle of the machine point as each block is written.
class AngleSink : public MemoryBlockSink {
 public:
  std::vector<double> fifth;
  void nc_record(std::string_view text) override {
    MemoryBlockSink::nc_record(text);
    fifth.push_back(rmtdat.machine_point[4]);
  }
};

class RotaryAlongCut : public Compensation {
 protected:
  AngleSink angles;
  void SetUp() override {
    Compensation::SetUp();
    I(958) = 6;
    I(896) = 1;        // the fifth-axis word is valid,
    I(kRegisterColumn + 18) = 60;  // with its column in the block after the feed
    R(1093) = 10.0;
    set_block_sink(&angles);
    record(3, {0, 0, 0});
  }
  std::vector<std::string> written() const {
    std::vector<std::string> out;
    for (const std::string& s : angles.nc) out.push_back(s.substr(0, s.find('<')));
    return out;
  }
};

TEST_F(RotaryAlongCut, TheToolTurnsFirstAtTheStart) {
  side(false);
  lppmsc.at(runflag::kCompensationStartPending) = 1;
  // The first move along +Y: the tool turns to 90 + R(1093) in a block of its own, the word
  // forced by the pending start; the move's block ends on the same angle. Nothing of the move
  // goes out in the first block: not its coordinate, not its motion code.
  record(5, {0, 1, 0});
  ASSERT_EQ(angles.fifth.size(), 2u);
  EXPECT_EQ(angles.fifth[0], 100.0);
  EXPECT_EQ(angles.fifth[1], 100.0);
  const std::vector<std::string> b = written();
  EXPECT_EQ(b[0].find('Y'), std::string::npos) << b[0];
  EXPECT_EQ(b[0].find("G01"), std::string::npos) << b[0];
  EXPECT_NE(b[0].find(C_view(kRegisterName + 18).substr(0, 1)), std::string::npos) << b[0];
  EXPECT_EQ(b[1].substr(b[1].find('G')), "G01Y1.F10.");
  EXPECT_EQ(lppmsc.at(runflag::kCompensationStartPending), 0);
  // The next move along +X: the end angle 0 + R(1093); on the right the directions are
  // reversed: 180 + 10.
  record(5, {1, 1, 0});
  EXPECT_EQ(rmtdat.machine_point[4], 10.0);
  side(true);
  record(5, {2, 1, 0});
  EXPECT_EQ(rmtdat.machine_point[4], 190.0);
}

TEST_F(RotaryAlongCut, ArcsTurnFromTheStartTangentToTheEndTangent) {
  side(false);
  record(5, {1, 0, 0});
  // A quarter circle about (0, 0), axis +Z (clockwise), from (1, 0) to (0, -1): the tangent
  // at the start points along -Y (270), at the end along -X (180).
  rcircl.centre[0] = rcircl.centre[1] = rcircl.centre[2] = 0.0;
  rcircl.axis[0] = rcircl.axis[1] = 0.0;
  rcircl.axis[2] = 1.0;
  rcircl.radius = 1.0;
  lmtdat.circle = 1;
  lppmsc.at(runflag::kCompensationStartPending) = 1;
  const size_t before = angles.fifth.size();
  record(5, {0, -1, 0});
  ASSERT_GE(angles.fifth.size(), before + 2);
  EXPECT_EQ(angles.fifth[before], 280.0);      // the turn to the start tangent
  EXPECT_EQ(angles.fifth.back(), 190.0);       // the arc ends on the end tangent
  EXPECT_NE(angles.nc.back().find("G02"), std::string::npos) << angles.nc.back();
}

}  // namespace

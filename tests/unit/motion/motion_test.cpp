// The motion processor's routines on small set-ups: the numeric helpers with their worked
// values, the conversion and its inverse, the machining time, and the dispatcher's record
// handling (points, FROM, partial points, travel limits), with the blocks collected in
// memory.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/motion.h"
#include "post/motion/rotary_internal.h"
#include "post/motion/rotation.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "tests/unit/motion_fixture.h"

namespace {

class Motion : public MotionTest {};

TEST(MotionNumbers, Ang360) {
  EXPECT_EQ(ang360(360.0), 0.0);
  EXPECT_EQ(ang360(-90.0), 270.0);
  EXPECT_NEAR(ang360(720.000000001), 0.0, 1e-8);
  EXPECT_EQ(ang360(-1e-9), -1e-9);
  EXPECT_EQ(ang360(725.0), 5.0);
  // A huge angle ends (reduced first) and lands in the range.
  const double a = ang360(1e20);
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, 360.0);
  EXPECT_GE(ang360(-1e20), 0.0);
}

// No angle comes out as a whole turn, however near one it goes in: the rotary words show the
// angle as it comes out.
TEST(MotionNumbers, Ang360StaysBelowATurn) {
  const double turn = 360.0;
  const double values[] = {turn,
                           std::nextafter(turn, 0.0),
                           std::nextafter(turn, 1e9),
                           turn - 1e-8,
                           std::nextafter(turn - 1e-8, 0.0),
                           std::nextafter(turn - 1e-8, 1e9),
                           turn + 1e-8,
                           359.9,
                           std::nextafter(359.9, 1e9),
                           -1e-8,
                           std::nextafter(-1e-8, -1e9),
                           -std::numeric_limits<double>::denorm_min(),
                           -360.0,
                           std::nextafter(-360.0, -1e9),
                           -turn + 1e-8,
                           720.0,
                           std::nextafter(720.0, 0.0),
                           720.0 + 1e-8,
                           -720.0,
                           1080.0 - 1e-9,
                           1e17,
                           -1e17,
                           1e300};
  for (double v : values) EXPECT_LT(ang360(v), turn) << v;
  for (int k = -2000; k <= 2000; ++k) {
    const double v = k * 0.36 + 1e-12 * k;
    EXPECT_LT(ang360(v), turn) << v;
  }
}

TEST(MotionNumbers, MinmxfPeqztlRndf) {
  double v = 10.0 + 5e-10;
  int32_t r = -1;
  minmxf(10.0, 0.0, v, r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(v, 10.0 + 5e-10);  // within 1e-9 of the maximum: left as it was
  v = 10.1;
  minmxf(10.0, 0.0, v, r);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(v, 10.0);
  v = -0.5;
  minmxf(10.0, 0.0, v, r);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(peqztl(1.0, 1.0005, 0.001));
  EXPECT_FALSE(peqztl(1.0, 1.002, 0.001));
  EXPECT_NEAR(rndf(1.23456, 0.001, 0), 1.235, 1e-12);
  EXPECT_NEAR(rndf(1.23456, 1.0, 3), 1.235, 1e-12);
  EXPECT_NEAR(rndf(-1.23449, 0.001, 0), -1.234, 1e-12);
  EXPECT_EQ(rndf(5.0, 1e-11, 0), 0.0);
}

// The bits of a double, so that -0 and +0 (and the results of two roundings) compare as
// themselves.
uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// round_angle keeps its resolution's factor and the angles it gave: every angle, rounded once
// or again, and after a change of resolution, comes out as rndf gives it; so do the angles
// of round_ready after the rounding is made ready.
TEST_F(Motion, RoundAngleIsRndf) {
  struct Resolution {
    double res;
    int32_t n;
  };
  const Resolution resolutions[] = {{1.0, 3}, {0.001, 0}, {5.0, 0}, {2.5, 2}, {1e-11, 0}, {-0.01, 0}, {1e-7, 3}};
  const double angles[] = {0.0, -0.0, 1e-9, -1e-9, -0.0004, 0.0005, -0.0005, 12.3455, -12.3455,
                           359.9995, 360.0, -179.9996, 0.0015, 1234567.891, 2.0e9, -3.7e12, 1e300};
  for (const Resolution& r : resolutions) {
    for (int32_t s = 1; s <= 2; ++s) {
      R(15 + s) = r.res;
      I(7 + s) = r.n;
      for (double a : angles) {
        SCOPED_TRACE(testing::Message() << "res " << r.res << " n " << r.n << " axis " << s << " angle " << a);
        const double once = rotary::round_angle(a, s);
        ASSERT_EQ(bits(once), bits(rndf(a, r.res, r.n)));
        // The angle given, rounded again (found among the angles kept).
        ASSERT_EQ(bits(rotary::round_angle(once, s)), bits(rndf(once, r.res, r.n)));
        ASSERT_EQ(bits(rotary::round_angle(a, s)), bits(once));
        // Made ready once for the axis, the angles rounded one after another are rndf's too.
        rotary::rounding_ready(s);
        ASSERT_EQ(bits(rotary::round_ready(-a, s)), bits(rndf(-a, r.res, r.n)));
        ASSERT_EQ(bits(rotary::round_ready(once, s)), bits(rndf(once, r.res, r.n)));
        ASSERT_EQ(bits(rotary::round_ready(a + 0.25, s)), bits(rndf(a + 0.25, r.res, r.n)));
      }
    }
  }
  // An angle kept at one resolution is rounded afresh at the next.
  R(16) = 1.0;
  I(8) = 3;
  const double kept = rotary::round_angle(12.3456, 1);
  I(8) = 1;
  EXPECT_EQ(bits(rotary::round_angle(kept, 1)), bits(rndf(kept, 1.0, 1)));
  R(16) = 0.5;
  EXPECT_EQ(bits(rotary::round_angle(kept, 1)), bits(rndf(kept, 0.5, 1)));
  // Not a number stays one.
  EXPECT_TRUE(std::isnan(rotary::round_angle(std::nan(""), 1)));
}

// One arc tangent for a vector and its opposite gives the angles of two.
TEST(MotionNumbers, OppositeAnglesAreTwoAngles) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0, -0.0, 1e-10, -1e-10, 2e-10, 0.3, -0.3, 1.0, -1.0, 1e300, -1e-300, inf, -inf};
  for (double y : values) {
    for (double x : values) {
      SCOPED_TRACE(testing::Message() << "y " << y << " x " << x);
      double angle = 0.0, opposite = 0.0;
      plane_angle::of_opposites(y, x, angle, opposite);
      EXPECT_EQ(bits(angle), bits(plane_angle::of(y, x)));
      EXPECT_EQ(bits(opposite), bits(plane_angle::of(-y, -x)));
      double mirrored = 0.0;
      plane_angle::of_mirrors(y, x, true, angle, mirrored);
      EXPECT_EQ(bits(angle), bits(plane_angle::of(y, x)));
      EXPECT_EQ(bits(mirrored), bits(plane_angle::of(-y, x)));
      plane_angle::of_mirrors(y, x, false, angle, mirrored);
      EXPECT_EQ(bits(angle), bits(plane_angle::of(y, x)));
      EXPECT_EQ(bits(mirrored), bits(plane_angle::of(y, -x)));
    }
  }
  double angle = 0.0, opposite = 0.0;
  plane_angle::of_opposites(std::nan(""), 1.0, angle, opposite);
  EXPECT_TRUE(std::isnan(angle) && std::isnan(opposite));
  plane_angle::of_mirrors(1.0, std::nan(""), true, angle, opposite);
  EXPECT_TRUE(std::isnan(angle) && std::isnan(opposite));
}

// A vector off both axes is placed by its quadrant alone, as the general rule places it: the
// angle of a vector is the general rule applied to its arc tangent, on the axes or off them.
TEST(MotionNumbers, QuadrantOffTheAxesIsTheGeneralRule) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0, -0.0, 1e-10, -1e-10, 1.0000000000000002e-10, 2e-10, -2e-10,
                           0.3, -0.3, 1.0, -1.0, 1e300, -1e-300, inf, -inf, std::nan("")};
  for (double y : values) {
    for (double x : values) {
      SCOPED_TRACE(testing::Message() << "y " << y << " x " << x);
      const bool off = plane_angle::off_axes(y, x);
      EXPECT_EQ(off, !(std::fabs(y) <= 1e-10) && !(std::fabs(x) <= 1e-10));
      const double t = off ? std::atan(y / x) : 0.0;
      EXPECT_EQ(bits(plane_angle::of(y, x)), bits(plane_angle::placed(y, x, t)));
      if (!off) continue;
      for (double u : {t, -0.5, 0.0, 1.25})
        EXPECT_EQ(bits(plane_angle::placed_off_axes(y, x, u)), bits(plane_angle::placed(y, x, u)));
    }
  }
}

// The arc tangent of a mirror image is the arc tangent negated over the whole range of the
// quotient: the tool axes of a sweep of the sphere.
TEST(MotionNumbers, MirroredAnglesOverTheSphere) {
  for (int a = 0; a < 4000; ++a) {
    const double y = std::sin(a * 0.0017 + 0.1) * 3.7, x = std::cos(a * 0.0023) * 0.9;
    double angle = 0.0, mirrored = 0.0;
    plane_angle::of_mirrors(y, x, a % 2 == 0, angle, mirrored);
    ASSERT_EQ(bits(mirrored), bits(a % 2 == 0 ? plane_angle::of(-y, x) : plane_angle::of(y, -x))) << y << " " << x;
  }
}

TEST(MotionNumbers, ArctanAndUnitVectors) {
  double a;
  arctan(-1.0, 0.0, a);
  EXPECT_DOUBLE_EQ(a, 4.71238898038469);
  arctan(0.0, -5.0, a);
  EXPECT_DOUBLE_EQ(a, 3.141592653589793);
  arctan(-1.0, 1.0, a);
  EXPECT_DOUBLE_EQ(a, 7.0 * 3.141592653589793 / 4.0);
  arctan(0.0, 0.0, a);
  EXPECT_EQ(a, 0.0);
  double v[3] = {0.0, 0.0, 1e-11}, u[3] = {9, 9, 9};
  int32_t ok = 1;
  untv3(v, ok, u);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(u[0] + u[1] + u[2], 0.0);
  double w[3] = {3.0, 0.0, 4.0};
  untv3(w, ok, w);  // in place
  EXPECT_EQ(ok, 1);
  EXPECT_DOUBLE_EQ(w[0], 0.6);
  EXPECT_DOUBLE_EQ(w[2], 0.8);
  double p[2] = {0.0, -2.0};
  untv2(p, ok, p);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(p[1], -1.0);
}

TEST_F(Motion, LimrotCodes) {
  R(9) = 180.0;   // 4th axis maximum
  R(10) = -180.0;  // minimum
  R(16) = 0.001;
  I(8) = 0;
  L(8) = 0;
  int32_t code = -1;
  limrot(90.0, 1, code);
  EXPECT_EQ(code, 0);
  limrot(-200.0, 1, code);
  EXPECT_EQ(code, 2);
  limrot(1e20, 1, code);  // a huge angle is brought down and ends
  EXPECT_EQ(code, 0);
  R(9) = 100.0;
  R(10) = 0.0;
  L(8) = 1;  // both limits in 0..360: above the maximum the range is raised by 360
  limrot(150.0, 1, code);
  EXPECT_EQ(code, 2);
}

TEST_F(Motion, ConversionTransOriginAndRounding) {
  M(41) = 0.001;
  const double t[3] = {1, 2, 3}, o[3] = {1, 1, 1};
  std::copy(t, t + 3, rmtdat.trans);
  std::copy(o, o + 3, rmtdat.origin);
  rmtdat.machine_point[3] = 12.5;
  rmtdat.machine_point[4] = -7.0;
  double p[6] = {10.00049, 0, 0, 0, 0, 1}, q[5];
  convpt(p, q);
  EXPECT_NEAR(q[0], 10.0, 1e-12);
  EXPECT_NEAR(q[1], 1.0, 1e-12);
  EXPECT_NEAR(q[2], 2.0, 1e-12);
  EXPECT_EQ(q[3], 12.5);
  EXPECT_EQ(q[4], -7.0);
  EXPECT_DOUBLE_EQ(rmtdat.unrounded_machine_point[0], 10.0);
  // During a circle the point is not rounded.
  lmtdat.circle = 1;
  convpt(p, q);
  EXPECT_NEAR(q[0], 10.00049, 1e-12);
}

TEST_F(Motion, LatheDiameterRounding) {
  I(1) = 0;
  L(432) = 1;
  M(41) = 0.01;
  double p[6] = {5.0, 1.003, 0, 0, 0, 1}, q[5];
  convpt(p, q);
  EXPECT_NEAR(q[1], 1.005, 1e-12);  // 2.006 rounded to 2.01 on the diameter
  EXPECT_NEAR(q[0], 5.0, 1e-12);
}

// cnvbck undoes cnvpt: TRANS, ORIGIN, the tool offset, the pivot distance, the rotary
// centre distances and each part coordinate rotation.
TEST_F(Motion, ConversionRoundTrip) {
  const double cl[6] = {12.25, -3.5, 7.75, 0, 0, 1};
  for (int code = 1; code <= 6; ++code) {
    for (int machine : {1, 0}) {
      SCOPED_TRACE("rotation " + std::to_string(code) + " machine " + std::to_string(machine));
      I(1) = machine;
      I(1076) = code;
      I(8012) = code;
      rmtdat.trans[0] = 1.5; rmtdat.trans[1] = -2.0; rmtdat.trans[2] = 0.25;
      rmtdat.origin[0] = 0.5; rmtdat.origin[1] = 4.0; rmtdat.origin[2] = -1.0;
      rmtdat.tool_offset[0] = 0.1; rmtdat.tool_offset[1] = 0.2; rmtdat.tool_offset[2] = 6.0;
      M(44) = 2.0;
      M(7) = 100.0; M(8) = -50.0; M(9) = 25.0;
      M(25) = 1.0; M(26) = 2.0; M(27) = 3.0;
      double q[5], back[6];
      int32_t flag = 0;
      cnvpt(cl, q, flag);
      EXPECT_EQ(flag, 0);
      cnvbck(q, back);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], cl[k], 1e-12);
    }
  }
  // A machine point converts back and forth unchanged as well.
  I(1) = 1;
  I(1076) = 1;
  const double q0[5] = {3, 4, 5, 0, 0};
  double p[6], q[5];
  int32_t flag = 0;
  cnvbck(q0, p);
  cnvpt(p, q, flag);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], q0[k], 1e-12);
  EXPECT_EQ(p[5], 1.0);
}

TEST_F(Motion, PartRotationCodes) {
  struct Case { int code; double x, y, z; } cases[] = {
      {2, -3, 2, 1}, {3, 3, 2, -1}, {4, 1, -3, 2}, {5, 1, 3, -2}, {6, 2, -1, 3}, {1, 1, 2, 3}};
  for (const Case& c : cases) {
    double v[6] = {1, 2, 3, 0, 0, 1};
    invaxs(v, c.code, 1.0);
    EXPECT_NEAR(v[0], c.x, 1e-12) << c.code;
    EXPECT_NEAR(v[1], c.y, 1e-12) << c.code;
    EXPECT_NEAR(v[2], c.z, 1e-12) << c.code;
  }
}

TEST_F(Motion, TimeOfRapidAndFeedAndTotals) {
  // A rapid move of length 10 at M(6) = 200 adds 0.05 minutes, to the tool in use too.
  ippmsc.at(runflag::kToolNumber) = 3;
  M(6) = 200.0;
  lmtdat.rapid = 1;
  rmtdat.move_length = 10.0;
  setime();
  EXPECT_DOUBLE_EQ(rmtdat.machining_time, 0.05);
  EXPECT_DOUBLE_EQ(rppmsc.at(runflag::kToolTimes + 2), 0.05);
  // A feed move with no time feed and no rapid rate adds nothing.
  lmtdat.rapid = 0;
  time_feed() = 0.0;
  M(6) = 0.0;
  setime();
  EXPECT_DOUBLE_EQ(rmtdat.machining_time, 0.05);
  // Tools outside 1..200 are not counted per tool.
  ippmsc.at(runflag::kToolNumber) = 201;
  timadd(1.0);
  EXPECT_DOUBLE_EQ(rmtdat.machining_time, 1.05);
}

TEST_F(Motion, MergingHeadTimes) {
  I(1166) = 2;
  rmrgdt.base_time = 2.0;
  rmrgdt.head_time[0] = 3.0;
  rmrgdt.head_time[1] = 1.0;
  lppmsc.at(runflag::kSecondHead) = 1;
  timadd(1.5);
  EXPECT_DOUBLE_EQ(rmtdat.machining_time, 5.0);
  timadd(1.0);
  EXPECT_DOUBLE_EQ(rmtdat.machining_time, 5.5);
}

TEST_F(Motion, DiscalModes) {
  rmtdat.last_axis[2] = 4.0;  // the spindle axis Z starts from its last position
  const double a[3] = {3, 4, 10}, b[3] = {0, 0, 99};
  double d;
  discal(4, a, b, d);
  EXPECT_DOUBLE_EQ(d, 5.0);
  discal(5, a, b, d);
  EXPECT_DOUBLE_EQ(d, std::sqrt(9.0 + 16.0 + 36.0));
  discal(3, a, b, d);
  EXPECT_DOUBLE_EQ(d, 6.0);
  EXPECT_DOUBLE_EQ(rmtdat.move_length, 6.0);
  I(1032) = 2;  // no third axis in linear moves
  discal(0, a, b, d);
  EXPECT_DOUBLE_EQ(d, 5.0);
}

// The length of a move without rotary travel is the same under every kind of length and
// on both sides of the magnitudes where it is taken as the linear length straight away
// (3-4-5 moves: every square and sum is exact, and 5 * 2^k comes out); with rotary travel
// at a given feed radius per axis, the kinds differ.
TEST_F(Motion, DiscalLengthKinds) {
  const double z = 7.0;
  rmtdat.last_axis[2] = z;
  for (int32_t kind : {1, 2, 3}) {
    I(2133) = kind;
    for (int k : {-520, -501, -500, -499, 0, 499, 500, 501, 509}) {
      const double a[3] = {std::ldexp(3.0, k), std::ldexp(4.0, k), z}, b[3] = {0, 0, 0};
      double d = 0.0;
      discal(0, a, b, d);
      EXPECT_EQ(d, std::ldexp(5.0, k)) << kind << " " << k;
      EXPECT_EQ(rmtdat.move_length, std::ldexp(5.0, k)) << kind << " " << k;
    }
  }
  // Rotary lengths as travel over the axis's rate: 30 / 10 = 3 for the fourth axis and
  // 20 / 5 = 4 for the fifth, beside a linear move of 4.
  I(2132) = 1;
  I(4) = I(5) = 0;
  R(1212) = 10.0;
  R(1213) = 5.0;
  struct Case { double fourth, fifth; int32_t kind; double length; } cases[] = {
      {30, 0, 1, 4.0}, {30, 0, 2, 5.0}, {30, 0, 3, 5.0},
      {30, 20, 1, 4.0}, {30, 20, 2, std::sqrt(32.0)}, {30, 20, 3, std::sqrt(41.0)},
  };
  for (const Case& c : cases) {
    rmtdat.rotary_travel[0] = c.fourth;
    rmtdat.rotary_travel[1] = c.fifth;
    I(2133) = c.kind;
    const double a[3] = {0, 4, z}, b[3] = {0, 0, 0};
    double d = 0.0;
    discal(0, a, b, d);
    EXPECT_EQ(d, c.length) << c.fourth << " " << c.fifth << " " << c.kind;
  }
}

// The radius a table's rotation is measured at: the mean of the distances of the point and
// the previous point from the table's axis, for a table about X, Y and Z (the coordinate
// along the axis left out) and about none of them (the distance from the origin).
TEST_F(Motion, DiscalTableRadius) {
  rmtdat.cl_point[0] = 3.0, rmtdat.cl_point[1] = 4.0, rmtdat.cl_point[2] = 12.0;
  rmtdat.prev_cl_point[0] = 6.0, rmtdat.prev_cl_point[1] = 8.0, rmtdat.prev_cl_point[2] = 1.0;
  rmtdat.rotary_travel[0] = 10.0;
  rmtdat.rotary_travel[1] = 0.0;
  I(4) = 1;  // a table
  struct Case { int32_t axis; double radius; } cases[] = {
      {1, (std::sqrt(160.0) + std::sqrt(65.0)) / 2.0},  // (4, 12) and (8, 1)
      {2, (std::sqrt(153.0) + std::sqrt(37.0)) / 2.0},  // (3, 12) and (6, 1)
      {3, 7.5},                                        // (3, 4) and (6, 8): 5 and 10
      {0, (13.0 + std::sqrt(101.0)) / 2.0},           // from the origin
  };
  const double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  for (const Case& c : cases) {
    I(2) = c.axis;
    double d = 0.0;
    discal(0, a, b, d);
    EXPECT_EQ(rmtdat.rotary_feed_radius, c.radius) << c.axis;
  }
}

TEST_F(Motion, CycleTimeByKind) {
  // The tool at (0, 0, 10), the hole at (3, 4) with R 2 and F -5 (7 below R); rapid 100, the
  // cycle feed 7 a minute. A drill returns at rapid: rapid 8 + 7, feed 7. A bore (p 14) feeds
  // in and out and returns nothing at rapid; a drag bore (p 16) returns at rapid. Without L(1)
  // the rapid is the plane distance 5 plus the spindle-axis distance 8, not the distance in
  // space.
  struct Case { int32_t type, code; bool two_blocks; double minutes; } cases[] = {
      {1, 2, true, (std::sqrt(25.0 + 64.0) + 7.0) / 100.0 + 1.0},
      {2, 14, true, std::sqrt(25.0 + 64.0) / 100.0 + 2.0},
      {2, 16, true, (std::sqrt(25.0 + 64.0) + 7.0) / 100.0 + 1.0},
      {3, 28, false, (5.0 + 8.0) / 100.0 + 2.0},
  };
  for (const Case& c : cases) {
    M(6) = 100.0;
    L(1) = c.two_blocks ? 1 : 0;
    icycdt.cycle_type = c.type;
    icycdt.position_code = c.code;
    rcycdt.hole[0] = 3.0;
    rcycdt.hole[1] = 4.0;
    rcycdt.hole[2] = 0.0;
    rcycdt.clearance_level = 2.0;
    rcycdt.bottom_level = -5.0;
    rmtdat.last_axis[0] = rmtdat.last_axis[1] = 0.0;
    rmtdat.last_axis[2] = 10.0;
    time_feed() = 7.0;
    double t = -1.0;
    cytime(t);
    EXPECT_NEAR(t, c.minutes, 1e-12) << c.code;
  }
  // No rapid rate and no time feed: no time.
  M(6) = 0.0;
  time_feed() = 0.0;
  double t = -1.0;
  cytime(t);
  EXPECT_EQ(t, 0.0);
}

TEST_F(Motion, PointsTakeThePreviousToolAxisAndPartialPointIsDropped) {
  record(3, {0, 0, 0});
  EXPECT_TRUE(sink.nc.empty());  // a FROM writes no block
  EXPECT_EQ(M(50), 0.0);
  record(5, {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0, 0});
  EXPECT_EQ(blocks().size(), 6u);
  EXPECT_EQ(imtdat.point_index, 0);
  EXPECT_EQ(rmtdat.prev_cl_point[5], 1.0);
  sink.nc.clear();
  record(5, {7, 0, 0, 8, 0});
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].n, 7);
  EXPECT_EQ(blocks(), std::vector<std::string>({"N0070X7."}));
  // No reals: nothing is written, the record flags are still cleared.
  lmtdat.rapid = 1;
  record(5, {});
  EXPECT_EQ(lmtdat.rapid, 0);
}

TEST_F(Motion, FromSetsHomeAndLatheTakesOnlyTheFirst) {
  record(3, {1, 2, 3});
  EXPECT_EQ(M(50), 1.0);
  EXPECT_EQ(M(52), 3.0);
  EXPECT_EQ(rppmsc.at(runflag::kHomePoint + 1), 2.0);
  record(5, {1, 2, 4});  // only Z changes from the FROM point
  EXPECT_EQ(blocks(), std::vector<std::string>({"N0010G01Z4.F10."}));
  // On a lathe a second FROM changes nothing.
  intdat(0);
  I(1) = 0;
  I(6) = 0;
  lmtdat.from_seen = 0;
  record(3, {1, 1, 0});
  record(3, {5, 5, 0});
  EXPECT_EQ(M(50), 1.0);
  EXPECT_EQ(rmtdat.from_point[0], 1.0);
}

TEST_F(Motion, RapidSubstitutionAndThreadsNeverRapid) {
  I(1645) = 1;
  M(1) = M(2) = 400.0;
  record(3, {0, 0, 0});
  L(1) = 0;
  record(5, {1, 0, 0});
  EXPECT_EQ(blocks(), std::vector<std::string>({"N0010G00X1."}));
  lppmsc.at(runflag::kFeedPerRevolution) = 1;  // not with feed per revolution
  M(1) = 2.0;  // 2 per revolution at 1 rpm: 2 per minute, below the maximum
  spindle_speed() = 1.0;
  record(5, {2, 0, 0});
  EXPECT_EQ(blocks().back(), "N0020G01X2.F2.");
}

TEST_F(Motion, LimitMessagesLeaveTheValue) {
  M(28) = 5.0;   // X maximum
  M(33) = -3.0;  // Z minimum
  record(3, {0, 0, 0});
  record(5, {6, 0, -4});
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[0].n, 43);
  EXPECT_EQ(sink.messages[1].n, 48);
  EXPECT_EQ(blocks(), std::vector<std::string>({"N0010G01X6.Z-4.F10."}));
  EXPECT_EQ(xcomon.cur(1), 6.0);
}

TEST_F(Motion, BadAxisOrderStillWritesTheMove) {
  I(1032) = 0;
  record(3, {0, 0, 0});
  record(5, {1, 2, 3});
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].n, 8);
  EXPECT_EQ(blocks(), std::vector<std::string>({"N0010G01X1.Y2.Z3.F10."}));
}

// The first motion after a tool change or TMARK (full position), with the default alignment
// items of a mill.
TEST_F(Motion, AlignmentSwitchToAbsoluteAndBack) {
  lmtdat.full_position = 1;
  // Incremental in force and a switch to absolute already pending: absout makes it, and no
  // switch back to incremental is left pending.
  L(438) = 1;
  lppmsc.at(runflag::kAbsolutePending) = 1;
  align();
  EXPECT_EQ(L(438), 0);
  EXPECT_EQ(lppmsc.at(runflag::kAbsolutePending), 0);
  EXPECT_EQ(lppmsc.at(runflag::kIncrementalPending), 0);
  // Without one, the next motion goes back to incremental.
  L(438) = 1;
  align();
  EXPECT_EQ(L(438), 0);
  EXPECT_EQ(lppmsc.at(runflag::kIncrementalPending), 1);
}

TEST_F(Motion, AlignmentMotionCodeComparedByItsText) {
  lmtdat.full_position = 1;
  const int32_t g = I(2175);  // the group of the linear motion code
  // Code 55 reads "G33" like code 58: the group forgets its code, nothing is switched on.
  I(7904 + g) = 55;
  align();
  EXPECT_EQ(I(7904 + g), 0);
  EXPECT_EQ(I(5273 + 55), 0);
  // G01 in force is switched on again.
  I(7904 + g) = 2;
  align();
  EXPECT_EQ(I(7904 + g), 2);
  EXPECT_EQ(I(5273 + 2), 1);
}

TEST_F(Motion, AlignmentUserCommandsOfTheKind) {
  lmtdat.full_position = 1;
  I(1362) = 29;  // user command 1 on register 29, named P, value 7: with the motion after LOAD
  C_set(283, "P");
  R(977) = 7.0;
  I(2056) = 2;
  I(1363) = 28;  // user command 2 on register 28, named Q, value 3: with the motion after TMARK
  C_set(284, "Q");
  R(978) = 3.0;
  I(2107) = 2;
  L(703) = 1;  // TMARK
  align();
  EXPECT_EQ(xcomon.cur(28), 3.0);
  EXPECT_EQ(L(892 + 28), 1);
  EXPECT_EQ(C_view(8 + 28).substr(0, 2), "Q ");
  EXPECT_EQ(L(892 + 29), 0);
  // A tool change: user command 1; the word still pending on register 29 goes out first
  // (alone here: the position words that L(710) would force for it are left out).
  L(703) = 0;
  L(710) = 0;
  L(893) = L(894) = L(895) = L(892 + 28) = 0;
  I(907) = 1;          // register 29 is a word of this machine
  I(438 + 29) = 60;    // and has a column
  xcomon.cur(29) = 4.0;
  L(892 + 29) = 1;
  align();
  EXPECT_EQ(blocks(), std::vector<std::string>({"N0010H04"}));
  EXPECT_EQ(xcomon.cur(29), 7.0);
  EXPECT_EQ(L(892 + 29), 1);
  EXPECT_EQ(C_view(8 + 29).substr(0, 2), "P ");
  EXPECT_EQ(L(892 + 28), 0);
}

// The spindle directions of a head attachment (code, factor s) on the vector (1, 2, 3).
TEST_F(Motion, InvtaxSpindleDirections) {
  struct Case { int32_t plane4, plane5, code; double s; double want[3]; int32_t want4, want5; };
  const Case cases[] = {
      {0, 0, 3, 1.0, {1, 2, 3}, 0, 0},    // along +Z: unchanged
      {0, 0, 6, 1.0, {1, 2, -3}, 0, 0},   // along -Z
      {0, 0, 1, 1.0, {3, 2, -1}, 0, 0},   // no 5th axis, 4th not about Z
      {0, 0, 4, 1.0, {-3, 2, 1}, 0, 0},
      {0, 0, 2, 1.0, {1, -3, 2}, 0, 0},
      {0, 0, 5, -1.0, {1, -3, 2}, 0, 0},
      {3, 0, 1, 1.0, {2, -1, 3}, 3, 0},   // 4th about Z
      {3, 0, 5, 1.0, {1, 2, 3}, 3, 0},
      {1, 2, 1, 1.0, {3, -2, 1}, 3, 2},   // with a 5th axis the plane codes follow
      {1, 2, 2, -1.0, {1, 3, -2}, 3, 1},
  };
  for (const Case& c : cases) {
    I(2) = c.plane4;
    I(3) = c.plane5;
    double v[3] = {1, 2, 3};
    invtax(v, c.code, c.s);
    EXPECT_EQ(v[0], c.want[0]) << c.code;
    EXPECT_EQ(v[1], c.want[1]) << c.code;
    EXPECT_EQ(v[2], c.want[2]) << c.code;
    EXPECT_EQ(I(2), c.want4) << c.code;
    EXPECT_EQ(I(3), c.want5) << c.code;
    // The next call starts from the machine's own plane codes again.
    double w[3] = {0, 0, 1};
    invtax(w, 3, 1.0);
    EXPECT_EQ(I(2), c.plane4);
    EXPECT_EQ(I(3), c.plane5);
  }
}

}  // namespace

// Circles of the motion processor on small set-ups: the in-plane axes, the span measure
// with its helix test, the fields of a prepared circle, the centre-word variants of the arc
// block, and the per-head save of the circle areas on a merging lathe.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/merge_areas.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/circles.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "post/commands/head_state.h"
#include "tests/unit/motion_fixture.h"

namespace {

constexpr double kDeg = 0.01745329251994328;

class Circles : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    I(438 + 4) = 60;  // the I and J words have columns of their own
    I(438 + 5) = 72;
  }
  // The circle record as the CL reader stores it.
  void circle(double cx, double cy, double cz, double ax, double ay, double az, double r) {
    const double c[3] = {cx, cy, cz}, a[3] = {ax, ay, az};
    for (int k = 0; k < 3; ++k) {
      rcircl.centre[k] = c[k];
      rcircl.axis[k] = a[k];
    }
    rcircl.radius = r;
    lmtdat.circle = 1;
  }
  // The set-up alone of a circle from the previous point to the points given, the first
  // of them the current point.
  void set_up(const std::vector<double>& from, const std::vector<double>& points) {
    for (int k = 0; k < 3; ++k) {
      rmtdat.prev_cl_point[k] = rmtdat.prev_machine_point[k] = rmtdat.prev_output_point[k] = from[k];
      rmtdat.cl_point[k] = points[k];
    }
    rmtdat.prev_cl_point[5] = rmtdat.cl_point[5] = 1.0;
    iclrdt.item_count = static_cast<int32_t>(points.size()) + 2;
    for (size_t j = 0; j < points.size(); ++j) rclrdt.values[2 + j] = points[j];
    imtdat.point_index = 0;
    cintp();
  }
};

TEST(CirclePlanes, IndsetGivesTheInPlaneAxes) {
  struct Case { int32_t plane, first, second; } cases[] = {
      {1, 3, 2}, {2, 1, 3}, {3, 2, 1}, {0, -1, -1}, {4, -1, -1}};
  for (const Case& c : cases) {
    int32_t first = 0, second = 0;
    indset(c.plane, first, second);
    EXPECT_EQ(first, c.first) << c.plane;
    EXPECT_EQ(second, c.second) << c.plane;
  }
}

// The span from (10,0,0) to a point a quarter turn on, about the origin in the XY plane:
// its angle, and whether its rise makes the circle a helix.
TEST_F(Circles, SpanAngleAndHelixTest) {
  struct Case {
    const char* what;
    double end[3];
    double tilt;  // degrees of the end tool axis from Z (six values a point)
    double swept_before;
    double span, helix;
  } cases[] = {
      {"falls 2", {0, 10, -2}, -1, 0, 90, 90},
      {"flat", {0, 10, 0}, -1, 0, 90, 0},
      {"falls the resolution", {0, 10, -0.0001}, -1, 0, 90, 90},
      {"falls less", {0, 10, -0.00009}, -1, 0, 90, 0},
      {"after 90 degrees of spans", {0, 10, -2}, -1, 90, 90, 180},
      {"span of .00005 radian", {10 * std::cos(0.00005), 10 * std::sin(0.00005), -2}, -1, 0,
       0.00005 / kDeg, 0},
      {"tool axis tilted 1 degree", {0, 10, -2}, 1.0, 0, 90, 0},
      {"tool axis tilted .5 degree", {0, 10, -2}, 0.5, 0, 90, 90},
      {"end at the centre", {0, 0, -2}, -1, 0, 0, 0},
  };
  lmtdat.circle = 1;  // the points of a circle are not rounded
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    icircl.plane = 3;
    rcircl.direction = 1.0;
    rcircl.swept = c.swept_before;
    for (int k = 0; k < 3; ++k) rcircl.centre_m[k] = rmtdat.prev_machine_point[k] = 0.0;
    rmtdat.prev_machine_point[0] = 10.0;
    const double start[6] = {10, 0, 0, 0, 0, 1};
    for (int k = 0; k < 6; ++k) rcircl.start_point[k] = start[k];
    for (int k = 0; k < 3; ++k) rcircl.end_point[k] = c.end[k];
    imtdat.reals_per_point = c.tilt >= 0 ? 6 : 3;
    rcircl.end_point[3] = c.tilt >= 0 ? std::sin(c.tilt * kDeg) : 0.0;
    rcircl.end_point[4] = 0.0;
    rcircl.end_point[5] = c.tilt >= 0 ? std::cos(c.tilt * kDeg) : 1.0;
    hlxsb();
    EXPECT_NEAR(rcircl.span_angle, c.span, 1e-9);
    EXPECT_NEAR(R(1089), c.helix, 1e-9);
  }
  // A HELIX waiting keeps its angle.
  L(680) = 1;
  R(1089) = -1.0;
  hlxsb();
  EXPECT_EQ(R(1089), -1.0);
}

// The prepared circle: plane, direction, the first boundary, the spans and the counts.
TEST_F(Circles, SetUpFields) {
  // A quarter clockwise about +Z from (10,0) to (0,-10): the start on an axis puts the first
  // boundary a quarter turn ahead, on the end, which then is no boundary of its own.
  circle(0, 0, 0, 0, 0, 1, 10);
  set_up({10, 0, 0}, {0, -10, 0});
  EXPECT_EQ(icircl.state, 0);
  EXPECT_EQ(icircl.plane, 3);
  EXPECT_EQ(rcircl.direction, 1.0);
  EXPECT_EQ(R(1186), 90.0);
  EXPECT_NEAR(rcircl.swept, 90.0, 1e-9);
  EXPECT_EQ(icircl.extra_spans, 0);
  EXPECT_EQ(icircl.boundaries, 0);
  EXPECT_EQ(rcircl.radius_used, 10.0);
  EXPECT_NEAR(rcircl.quad_points[4][1], -10.0, 1e-12);
  // About -Z the same points are counter-clockwise: three quarters through (-10,0), (0,10)
  // as three spans of one record.
  circle(0, 0, 0, 0, 0, -1, 10);
  set_up({10, 0, 0}, {0, 10, 0, -10, 0, 0, 0, -10, 0});
  EXPECT_EQ(icircl.state, 0);
  EXPECT_EQ(rcircl.direction, -1.0);
  EXPECT_EQ(icircl.extra_spans, 2);
  EXPECT_NEAR(rcircl.swept, -270.0, 1e-9);
  EXPECT_EQ(icircl.boundaries, 2);  // (0,10) and (-10,0); the end (0,-10) is the third
  EXPECT_NEAR(rcircl.quad_points[0][1], 10.0, 1e-12);
  EXPECT_NEAR(rcircl.quad_points[1][0], -10.0, 1e-12);
  EXPECT_EQ(imtdat.point_index, 0);
  // A start 53.13 degrees past the X axis, clockwise, to -36.87 degrees: the first
  // crossing 53.13 degrees on, (10,0).
  circle(0, 0, 0, 0, 0, 1, 10);
  set_up({6, 8, 0}, {8, -6, 0});
  EXPECT_NEAR(R(1186), std::atan2(8.0, 6.0) / kDeg, 1e-9);
  EXPECT_EQ(icircl.boundaries, 1);
  EXPECT_NEAR(rcircl.quad_points[0][0], 10.0, 1e-12);
  EXPECT_EQ(rcircl.quad_points[0][1], 0.0);
}

TEST_F(Circles, SetUpStates) {
  struct Case {
    const char* what;
    double axis[3];
    double radius;
    int32_t planes;  // I(7)
    int32_t state;
  } cases[] = {
      {"axis along no principal axis", {0, 0.6, 0.8}, 10, 0, 2},
      {"ZX plane where only XY is allowed", {0, 1, 0}, 10, 3, 2},
      {"ZX plane allowed", {0, 1, 0}, 10, 0, 0},
      {"record radius 0", {0, 0, 1}, 0, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    I(7) = c.planes;
    circle(0, 0, 0, c.axis[0], c.axis[1], c.axis[2], c.radius);
    set_up({10, 0, 0}, {0, 0, -10});
    EXPECT_EQ(icircl.state, c.state);
  }
  // Points on a radius of 1000, above M(11) = 999.9999.
  I(7) = 0;
  circle(-990, 0, 0, 0, 0, 1, 1000);
  set_up({10, 0, 0}, {-990, -1000, 0});
  EXPECT_EQ(icircl.state, 4);
}

// The centre words: the centre less the start by default, the start less the centre with
// R(20) = -1, without signs with L(3); arcs in incremental mode where the plane asks for it,
// and back to absolute at the next straight move.
TEST_F(Circles, CentreWordForms) {
  struct Case {
    const char* what;
    double factor;
    bool unsigned_words;
    bool incremental_arcs;
    std::vector<std::string> want;
  } cases[] = {
      {"centre less start", 1.0, false, false, {"N0010G01X10.F10.", "N0020G02X.Y-10.I-10.J.", "N0030G01Y."}},
      {"start less centre", -1.0, false, false, {"N0010G01X10.F10.", "N0020G02X.Y-10.I10.J.", "N0030G01Y."}},
      {"no signs", 1.0, true, false, {"N0010G01X10.F10.", "N0020G02X.Y-10.I10.J.", "N0030G01Y."}},
      {"incremental arcs", 1.0, false, true,
       {"N0010G01X10.F10.", "N0020G91", "N0030G02X-10.Y-10.I-10.J.", "N0040G90", "N0050G01Y."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    intdat(0);
    SetUp();
    sink.nc.clear();
    R(20) = c.factor;
    L(3) = c.unsigned_words;
    L(741) = c.incremental_arcs;
    I(1048) = 1;
    record(3, {0, 0, 0});
    record(5, {10, 0, 0});
    circle(0, 0, 0, 0, 0, 1, 10);
    record(5, {0, -10, 0});
    record(5, {0, 0, 0});
    EXPECT_EQ(blocks(), c.want);
  }
}

// A merging lathe keeps the circle areas of each head apart.
TEST_F(Circles, CircleAreasPerHead) {
  I(1166) = 2;
  icircl.plane = 2;
  lcircl.helix_shift = 1;
  rcircl.centre[0] = 5.0;
  rcircl.radius_used = 2.5;
  savmrg(1);
  icircl.plane = 3;
  lcircl.helix_shift = 0;
  rcircl.centre[0] = -1.0;
  rcircl.radius_used = 7.0;
  savmrg(2);
  resmrg(1);
  EXPECT_EQ(icircl.plane, 2);
  EXPECT_EQ(lcircl.helix_shift, 1);
  EXPECT_EQ(rcircl.centre[0], 5.0);
  EXPECT_EQ(rcircl.radius_used, 2.5);
  resmrg(2);
  EXPECT_EQ(icircl.plane, 3);
  EXPECT_EQ(lcircl.helix_shift, 0);
  EXPECT_EQ(rcircl.centre[0], -1.0);
}

}  // namespace

// Punch press: the distance between punch centres of a nibbling move (step, scallop height
// on a line, outside and inside a circle, the clamps to M(42) and M(43), a scallop height
// that leaves no distance) and the time of a punch-press block.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "post/motion/motion.h"
#include "syss/shar/byte_helpers.h"
#include "tests/unit/motion_fixture.h"

namespace {

// A scallop cycle of a punch press whose control interpolates the hits, nibbling on: every
// point is a nibbling move whose distance between punch centres goes into word 61.
class PunchDistance : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    I(1) = 2;
    I(1424) = 2;
    lmtdat.cycle = 1;
    icycdt.cycle_type = 7;
    icycdt.nibble_state = 1;
    lcycdt.restart = 0;
  }
  // From (x0, y0) (the previous point) to the points given, after a circle record when r is
  // above 0 (centre (0, 0), counter-clockwise).
  void nibble(double x0, double y0, double r, const std::vector<double>& points) {
    const double from[3] = {x0, y0, 0.0};
    movf(3, from, rmtdat.prev_cl_point);
    movf(3, from, rmtdat.prev_machine_point);
    movf(3, from, rmtdat.prev_output_point);
    movf(3, from, rmtdat.last_axis);
    xcomon.cur(1) = xcomon.out(1) = x0;
    xcomon.cur(2) = xcomon.out(2) = y0;
    rmtdat.prev_cl_point[5] = 1.0;
    if (r > 0.0) {
      for (int k = 0; k < 3; ++k) rcircl.centre[k] = 0.0;
      rcircl.axis[0] = rcircl.axis[1] = 0.0;
      rcircl.axis[2] = -1.0;
      rcircl.radius = r;
      lmtdat.circle = 1;
    }
    record(5, points);
  }
  // The messages of the distance (97, 98); the arc blocks of the fixture's word layout
  // give others.
  std::vector<int32_t> messages() const {
    std::vector<int32_t> out;
    for (const auto& m : sink.messages)
      if (m.n == 97 || m.n == 98) out.push_back(m.n);
    return out;
  }
};

TEST_F(PunchDistance, ByStepAndScallopHeightWithTheirClamps) {
  struct Case {
    const char* what;
    int32_t type;
    double step, diameter, m43, r, x0;  // x0: the start (x0, 0)
    std::vector<double> points;
    double s;
    std::vector<int32_t> messages;
  };
  const double q = 8.48528137423857;  // 12 / sqrt 2
  const double i = 5.65685424949238;  // 8 / sqrt 2
  const Case cases[] = {
      {"scallop .1 of a punch of 4 on a line: 2 sqrt(.39)", 7, 0.1, 4.0, 0.001, 0.0, 0.0, {10, 0, 0}, 1.2489996, {}},
      {"outside a circle of radius 10: a 12, b 10.1", 7, 0.1, 4.0, 0.001, 10.0, 12.0, {q, q, 0, 0, 12, 0}, 1.3608726, {}},
      {"inside it: a 8, b 9.9", 7, 0.1, 4.0, 0.001, 10.0, 8.0, {i, i, 0, 0, 8, 0}, 1.1220758, {}},
      {"a step below the minimum: the minimum, message 98", 6, 0.005, 4.0, 0.01, 0.0, 0.0, {10, 0, 0}, 0.01, {98}},
      {"a step above the maximum 99.999: message 97", 6, 150.0, 4.0, 0.001, 0.0, 0.0, {200, 0, 0}, 99.999, {97}},
      {"a zero step: the minimum, message 98", 6, 0.0, 4.0, 0.001, 0.0, 0.0, {10, 0, 0}, 0.001, {98}},
      {"a punch of 30 on a circle of radius 5: the cosine 1.03 leaves no distance", 7, 0.1, 30.0, 0.001, 5.0, 5.0,
       {3.53553390593274, 3.53553390593274, 0, 0, 5, 0}, 0.001, {98}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sink.messages.clear();
    icycdt.cycle_type = c.type;
    rcycdt.nibble_step = c.step;
    rcycdt.diamtr = c.diameter;
    M(43) = c.m43;
    nibble(c.x0, 0.0, c.r, c.points);
    EXPECT_NEAR(xcomon.cur(61), c.s, 5e-5);  // the word as written, to 4 decimals
    EXPECT_EQ(messages(), c.messages);
  }
}

// The first point of a cycle on a circle record: the initial hit there, and the record's
// further points nibbled one by one (one block a hit), none of them dropped.
TEST_F(PunchDistance, InitialHitOnACircleKeepsTheRecordsPoints) {
  I(1424) = 1;
  icycdt.cycle_type = 6;
  rcycdt.nibble_step = 10.0;
  lcycdt.restart = 1;
  // From (20,0): the hit at (10,0); then 14.14 to (0,10) and to (-10,0) at a step of 10, two
  // hits each (whole part of 1.414 + .9999), half way and at the point.
  nibble(20.0, 0.0, 10.0, {10, 0, 0, 0, 10, 0, -10, 0, 0});
  EXPECT_EQ(blocks(), (std::vector<std::string>{"N0010X10.", "N0020X5.Y5.", "N0030X.Y10.", "N0040X-5.Y5.",
                                                "N0050X-10.Y."}));
}

// Positioning moves (no cycle on) along a circle record: every point of the record is a
// move of its own.
TEST_F(PunchDistance, PositioningAlongACircleRecordTakesEveryPoint) {
  lmtdat.cycle = 0;
  nibble(10.0, 0.0, 10.0, {0, 10, 0, -10, 0, 0});
  EXPECT_EQ(blocks(), (std::vector<std::string>{"N0010X.Y10.", "N0020X-10.Y."}));
}

TEST(PunchTime, MoveAtTheRapidRateAndHits) {
  I(1707) = 1;
  I(1708) = 180;
  M(6) = 400.0;
  rmtdat.move_length = 20.0;
  R(1206) = 1.0;
  double t = 0.0;
  puntim(t);
  EXPECT_NEAR(t, 0.05 + 1.0 / 180.0, 1e-12);
  // Machine data that would leave the time undefined is replaced in memory: no hit rate
  // drops the block's hits, no rapid rate becomes 400.
  I(1708) = 0;
  M(6) = 0.0;
  puntim(t);
  EXPECT_EQ(I(1708), 1);
  EXPECT_EQ(R(1206), 0.0);
  EXPECT_EQ(M(6), 400.0);
  EXPECT_NEAR(t, 0.05, 1e-12);
}

}  // namespace

// Wire EDM: the inclination angles of edmmsb (given and worked out) and the inclination
// lead-in whose read-ahead meets FINI at once.
#include <gtest/gtest.h>

#include <cmath>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"
#include "tests/unit/motion_fixture.h"

namespace {

constexpr double kDeg = 0.01745329251994328;

class WireEdm : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    ledmdt = ledmdt_area{};
    redmdt = redmdt_area{};
  }
};

// Modes 3 and 4 take the angle, modes 1 and 2 work it out; 180 or more becomes negative;
// the first angle of each word forces it and its axis word.
TEST_F(WireEdm, AnglesIntoTheGuideWords) {
  struct Case {
    const char* what;
    int32_t mode;
    double t[3], e[3], given;
    int reg;
    double angle;
  } cases[] = {
      {"given slope", 3, {0, 0, 1}, {0, 0, 0}, 190.0, 22, -170.0},
      {"given second value", 4, {0, 0, 1}, {0, 0, 0}, 179.0, 21, 179.0},
      {"along the motion, tilted 10 degrees", 2, {std::sin(10 * kDeg), 0, std::cos(10 * kDeg)}, {1, 0, 0}, 0.0, 22, 10.0},
      {"across, the direction given in the work vector", 1, {0, std::sin(10 * kDeg), std::cos(10 * kDeg)}, {0, -1, 0}, 0.0, 21, -10.0},
      {"a wire pointing down along the motion", 2, {0, 0, -1}, {1, 0, 0}, 0.0, 22, -180.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ledmdt = ledmdt_area{};
    L(892 + 1) = L(892 + 2) = L(892 + 21) = L(892 + 22) = 0;
    for (int k = 0; k < 3; ++k) {
      redmdt.wire_direction[k] = c.t[k];
      redmdt.unit_move[k] = redmdt.angle_work[k] = c.e[k];
    }
    double value = c.given;
    edmmsb(c.mode, value);
    EXPECT_NEAR(xcomon.cur(c.reg), c.angle, 1e-9);
    EXPECT_NEAR(value, c.angle, 1e-9);
    EXPECT_EQ(L(892 + c.reg), 1);
    EXPECT_EQ(L(892 + (c.reg == 21 ? 1 : 2)), 1);
    // The second angle of the word is no first one: nothing forced.
    L(892 + c.reg) = 0;
    edmmsb(c.mode, value);
    EXPECT_EQ(L(892 + c.reg), 0);
  }
}

// The inclination lead-in with nothing ahead (the read-ahead ends at FINI): the wire keeps the
// inclination in force, the move is written, and the lead-in is not built again.
TEST_F(WireEdm, InclinationLeadInAtFiniKeepsTheAngles) {
  I(1) = 3;
  I(1709) = 2;
  I(1710) = 3;
  I(958) = 1;
  I(899) = I(900) = 1;
  ledmdt.first_block_written = 1;
  ledmdt.wire_height_stated = 1;
  lppmsc.at(runflag::kCompensationOn) = 1;
  xcomon.cur(21) = xcomon.out(21) = 5.0;
  xcomon.cur(22) = xcomon.out(22) = 7.0;
  record(5, {2, 0, 0});
  EXPECT_EQ(ledmdt.inclination_set_up, 1);
  EXPECT_EQ(ledmdt.inclination_written, 1);
  EXPECT_EQ(xcomon.cur(21), 5.0);
  EXPECT_EQ(xcomon.cur(22), 7.0);
  ASSERT_FALSE(blocks().empty());
  // The next move takes the inclination of its own direction (+X with a vertical wire).
  record(5, {4, 0, 0});
  EXPECT_NEAR(xcomon.cur(21), 0.0, 1e-12);
  EXPECT_NEAR(xcomon.cur(22), 0.0, 1e-12);
}

}  // namespace

// The four- and five-axis kinematics and the rotary words on small set-ups: tool axes to
// angles and back for every pair of rotary planes, the choice between the two solutions,
// machine points of tables and heads, the locked axis, the polar point, the sphere, the
// rotary word of each direction mode with its travel check, the moves cut at a rotary limit,
// the repositioning for a change of solution and the linearised multi-axis move, with the
// blocks and messages collected in memory. Expected values are worked out by hand; the comments give the steps.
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
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/shar/byte_helpers.h"
#include "tests/tools/kit/driver_kit.h"
#include "tests/unit/block_output_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
double rad(double degrees) { return degrees * kPi / 180.0; }

// The difference of two angles folded into (-180, 180].
double turn(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

class Kinematics : public BlockOutputTest {
 protected:
  void SetUp() override {
    BlockOutputTest::SetUp();
    I(749) = 0;
    kit::column_layout();
  }
  std::vector<int32_t> messages() const {
    std::vector<int32_t> out;
    for (const auto& m : sink.messages) out.push_back(m.n);
    return out;
  }
  // The NC records without their sequence number and end of block.
  std::vector<std::string> blocks() const {
    std::vector<std::string> out;
    for (const std::string& s : sink.nc) {
      std::string b = s.substr(0, s.find('<'));
      if (!b.empty() && b[0] == 'N') b.erase(0, b.find_first_not_of("0123456789", 1));
      out.push_back(b);
    }
    return out;
  }
  // Two rotary axes of the given planes and types, the multi-axis conversion in force.
  void machine(int32_t p4, int32_t p5, int32_t t4 = 1, int32_t t5 = 1) {
    I(2) = p4;
    I(3) = p5;
    I(4) = t4;
    I(5) = t5;
    I(895) = 1;
    I(896) = p5 != 0 ? 1 : 2;
    I(1032) = 15;
    L(587) = 1;
    kit::column_layout();
    I(438 + 17) = 60;  // the columns of the rotary words
    I(438 + 18) = 72;
  }
  // The tool axis of the angles (degrees), as the machine-to-part conversion gives it.
  std::vector<double> tool_axis(double a4, double a5) {
    const double t[5] = {0, 0, 0, a4, a5};
    const double off[3] = {0, 0, 0}, cc[3] = {0, 0, 0};
    const int32_t rev[2] = {L(570), L(571)};
    double p[6];
    cnvbk5(t, off, &I(2), cc, p, rev);
    return {p[3], p[4], p[5]};
  }
  struct Solutions {
    double ang[2][2];
    int32_t nviol[2];
    int32_t viol[2][2];
  };
  Solutions solve(double i, double j, double k) {
    const double p[6] = {0, 0, 0, i, j, k};
    Solutions s{};
    cvpt5(p, s.ang, s.nviol, s.viol);
    return s;
  }
};

// Tool axes to angles and back: for every pair of rotary planes (and each single axis), the
// tool axis that the machine-to-part conversion gives for a pair of angles has these angles
// as one of the two solutions of the angle solution.
TEST_F(Kinematics, ToolAxesToAnglesAndBack) {
  struct Pair { int32_t p4, p5; };
  const Pair pairs[] = {{1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}};
  const double angles[][2] = {{30, 45}, {60, 200}, {120, 300}, {-75, 10}, {170, 95}, {15, 330}};
  for (const Pair& c : pairs) {
    machine(c.p4, c.p5);
    for (const auto& a : angles) {
      SCOPED_TRACE("planes " + std::to_string(c.p4) + "/" + std::to_string(c.p5) + " angles " +
                   std::to_string(a[0]) + "/" + std::to_string(a[1]));
      const std::vector<double> u = tool_axis(a[0], a[1]);
      EXPECT_NEAR(u[0] * u[0] + u[1] * u[1] + u[2] * u[2], 1.0, 1e-12);
      const Solutions s = solve(u[0], u[1], u[2]);
      bool found = false;
      for (int j = 0; j < 2; ++j)
        found = found || (std::fabs(turn(s.ang[0][j], a[0])) < 1e-9 && std::fabs(turn(s.ang[1][j], a[1])) < 1e-9);
      EXPECT_TRUE(found) << u[0] << " " << u[1] << " " << u[2] << ": " << s.ang[0][0] << "/" << s.ang[1][0] << " or " << s.ang[0][1] << "/" << s.ang[1][1];
    }
  }
  // One rotary axis: the angle itself, the second solution 0.
  for (int32_t p4 : {1, 2, 3}) {
    machine(p4, 0);
    for (double a : {0.0, 30.0, 135.0, 250.0}) {
      const std::vector<double> u = tool_axis(a, 0.0);
      const Solutions s = solve(u[0], u[1], u[2]);
      EXPECT_NEAR(turn(s.ang[0][0], a), 0.0, 1e-9) << p4 << " " << a;
      EXPECT_EQ(s.ang[0][1], 0.0);
    }
  }
}

// Worked angle solutions (s30 = .5, c30 = .866025): the first and second solution of each.
TEST_F(Kinematics, AngleSolutionsWorkedByHand) {
  rmtdat.prev_machine_point[4] = 25.0;  // the 5th angle where the tool axis leaves it open
  struct Case {
    int32_t p4, p5;
    double i, j, k;
    double first4, first5, second4, second5;
  };
  const double c30 = std::sqrt(0.75);
  const Case cases[] = {
      // AB along Z: (0, 0) and (180, 180)... the 5th from the previous 25 when the tool
      // axis does not fix it (cos a = 0 for (0, -1, 0)).
      {1, 2, 0, 0, 1, 0, 0, 180, 180},
      {1, 2, 0, -1, 0, 90, 25, 90, 205},
      // AC along Z: T = 0, both 4th angles 0 (-0 and +0), the 5th falls back.
      {1, 3, 0, 0, 1, 0, 25, 0, 205},
      // AC (0, -.5, .866025): sin a = -T = -.5: 330 with (sin c, cos c) = (0, -1): 180.
      {1, 3, 0, -0.5, c30, 330, 180, 30, 0},
      // B head, C table, (.5, 0, .866025): sin b = .5, (sin c, cos c) = (0, 1).
      {2, 3, 0.5, 0, c30, 30, 0, 330, 180},
      // C about Z, A about X: cos c = i = 0 for (0, .5, .866025): c = 90, (sin a, cos a) =
      // (j, k) / sin c; the other solution turns C the other way: -90 (sin c negated) with
      // A half a turn on.
      {3, 1, 0, 0.5, c30, 90, 30, 270, 210},
      // One A axis: sin a = -j, cos a = k.
      {1, 0, 0, -0.5, c30, 30, 25, 0, 0},
      // One C axis: sin c = i, cos c = -j.
      {3, 0, 1, 0, 0, 90, 25, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("planes " + std::to_string(c.p4) + "/" + std::to_string(c.p5));
    machine(c.p4, c.p5);
    const Solutions s = solve(c.i, c.j, c.k);
    EXPECT_NEAR(s.ang[0][0], c.first4, 1e-9);
    EXPECT_NEAR(s.ang[1][0], c.first5, 1e-9);
    EXPECT_NEAR(s.ang[0][1], c.second4, 1e-9);
    EXPECT_NEAR(s.ang[1][1], c.second5, 1e-9);
  }
}

// The solution in use: the nearer one; a tie goes to the one that keeps the 5th angle; one
// solution outside the travel leaves the other, with the rejected point kept; both outside:
// message 39 and the previous angles; the ROTATE request takes the other.
TEST_F(Kinematics, SolutionChoice) {
  machine(1, 2);
  const double c30 = std::sqrt(0.75);
  const double p[6] = {1, 2, 3, 0.5, 0, c30};  // (0, 30) or (180, 210)
  double q[5];
  int32_t flag = 0;
  // Previous (170, 200): 170 + 170 against 10 + 10: the second.
  rmtdat.prev_machine_point[3] = 170.0;
  rmtdat.prev_machine_point[4] = 200.0;
  cnvpt5(p, q, flag);
  EXPECT_EQ(I(1636), 2);
  EXPECT_EQ(imtdat.solution_chosen, 2);
  EXPECT_NEAR(q[3], 180.0, 1e-9);
  EXPECT_NEAR(q[4], 210.0, 1e-9);
  // Previous (0, 210): 0 + 180 against 180 + 0, a tie; the second keeps the 5th angle.
  rmtdat.prev_machine_point[3] = 0.0;
  rmtdat.prev_machine_point[4] = 210.0;
  imtdat.solution_chosen = 0;
  cnvpt5(p, q, flag);
  EXPECT_EQ(I(1636), 2);
  EXPECT_EQ(imtdat.solution_chosen, 2);
  // ROTATE asks for the other solution.
  lmtdat.rotate_flags[2] = 1;
  cnvpt5(p, q, flag);
  EXPECT_EQ(I(1636), 1);
  lmtdat.rotate_flags[2] = 0;
  // The 4th axis limited to -90..90: only the first is within; the second's machine point is
  // kept in R(1241..1245).
  R(9) = 90.0;
  R(10) = -90.0;
  cnvpt5(p, q, flag);
  EXPECT_EQ(I(1636), 1);
  EXPECT_EQ(L(819), 1);
  EXPECT_EQ(L(820), 1);
  EXPECT_NEAR(R(1244), 180.0, 1e-9);
  EXPECT_NEAR(R(1245), 210.0, 1e-9);
  EXPECT_NEAR(q[3], 0.0, 1e-9);
  // Both outside (the 5th limited to 0..10): message 39, the previous angles and tool axis.
  R(11) = 10.0;
  R(12) = 0.0;
  rmtdat.prev_cl_point[3] = 0.0;
  rmtdat.prev_cl_point[4] = 0.0;
  rmtdat.prev_cl_point[5] = 1.0;
  rmtdat.prev_machine_point[3] = 5.0;
  rmtdat.prev_machine_point[4] = 7.0;
  cnvpt5(p, q, flag);
  EXPECT_EQ(messages(), std::vector<int32_t>({39}));
  EXPECT_EQ(I(1636), 1);
  EXPECT_EQ(q[3], 5.0);
  EXPECT_EQ(q[4], 7.0);
  EXPECT_EQ(rmtdat.cl_point[5], 1.0);
  EXPECT_EQ(rmtdat.rotate_angle[1], 7.0);
  // On a production centre the 5th axis is constrained at the middle of its travel.
  I(1300) = 1;
  sink.messages.clear();
  cnvpt5(p, q, flag);
  EXPECT_EQ(messages(), std::vector<int32_t>({117}));
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(I(2171), 2);
  EXPECT_EQ(I(2172), 5);
  EXPECT_EQ(R(1240), 5.0);
}

// The choice is made with the angles rounded to the resolution (0.001 here), also where the
// angles as the tool axis gives them would choose otherwise: a tool axis of (20.0004,
// 30.0004), whose solutions round to (20, 30) and (160, 210).
TEST_F(Kinematics, SolutionChoiceByTheRoundedAngles) {
  machine(1, 2);
  R(16) = R(17) = 1.0;
  I(8) = I(9) = 3;
  R(9) = 170.0;
  R(10) = -170.0;
  R(11) = 360.0;
  R(12) = 0.0;
  const std::vector<double> u = tool_axis(20.0004, 30.0004);
  const double p[6] = {1, 2, 3, u[0], u[1], u[2]};
  double q[5];
  int32_t flag = 0;
  // Previous (90, 120): 69.9996 + 89.9996 against 69.9996 + 90.0004 as given, but 70 + 90
  // against 70 + 90 rounded, a tie, which the solution chosen last (the second) keeps.
  rmtdat.prev_machine_point[3] = 90.0;
  rmtdat.prev_machine_point[4] = 120.0;
  imtdat.solution_chosen = 2;
  cnvpt5(p, q, flag);
  EXPECT_EQ(I(1636), 2);
  EXPECT_EQ(q[3], 160.0);
  EXPECT_EQ(q[4], 210.0);
  // The 4th axis from 20.0002: 20.0004 as given lies within, 20 rounded does not, so the
  // second is the only one within, though the first is the nearer to (20, 30).
  R(10) = 20.0002;
  rmtdat.prev_machine_point[3] = 20.0;
  rmtdat.prev_machine_point[4] = 30.0;
  imtdat.solution_chosen = 1;
  cnvpt5(p, q, flag);
  EXPECT_EQ(I(1636), 2);
  EXPECT_EQ(L(820), 1);
  EXPECT_EQ(R(1244), 20.0);
  EXPECT_EQ(q[3], 160.0);
  // From 19.9998 the first is within and the nearer.
  R(10) = 19.9998;
  cnvpt5(p, q, flag);
  EXPECT_EQ(I(1636), 1);
  EXPECT_EQ(q[3], 20.0);
  EXPECT_EQ(q[4], 30.0);
}

// A single rotary axis takes only tool axes in its plane.
TEST_F(Kinematics, SingleAxisPlane) {
  machine(1, 0);
  rmtdat.prev_machine_point[3] = 12.0;
  rmtdat.prev_cl_point[4] = -0.2;
  const double bad[6] = {0, 0, 0, 0.5, 0, std::sqrt(0.75)};
  double q[5];
  int32_t flag = 0;
  cnvpt5(bad, q, flag);
  EXPECT_EQ(messages(), std::vector<int32_t>({121}));
  EXPECT_EQ(q[3], 12.0);
  EXPECT_EQ(rmtdat.cl_point[4], -0.2);
  EXPECT_EQ(rmtdat.machine_point[3], 12.0);
  sink.messages.clear();
  const double along_x[6] = {0, 0, 0, 1, 0, 0};  // j and k both 0: accepted
  cnvpt5(along_x, q, flag);
  EXPECT_TRUE(messages().empty());
}

// Machine points of the arrangements (P = (1, 2, 3), pivot M(44) = 5).
TEST_F(Kinematics, MachinePointsOfTablesAndHeads) {
  const double p[6] = {1, 2, 3, 0, 0, 1};
  double ang[2][2] = {{30, 0}, {45, 0}};
  double q[5];
  // AB tables, 5th centre (0, 0, 2): R_A(-30) (R_B(-45) P + (0, 0, 2)) + (0, 0, 5) pivot:
  // R_B(-45) P = (-1.414214, 2, 2.828427); + 2 = 4.828427; R_A(-30): y = 2 c30 + 4.828427 s30
  // = 4.146264, z = 4.828427 c30 - 2 s30 = 3.181541; the pivot adds 5 to z.
  machine(1, 2);
  M(27) = 2.0;
  M(44) = 5.0;
  cnvert(p, ang, 1, q);
  EXPECT_NEAR(q[0], -1.414214, 1e-6);
  EXPECT_NEAR(q[1], 4.146264, 1e-6);
  EXPECT_NEAR(q[2], 8.181541, 1e-6);
  EXPECT_EQ(q[3], 30.0);
  EXPECT_EQ(q[4], 45.0);
  // B head, C table: R_C(-45) P + R_B(30) (0, 0, 5) + (0, 0, 2): R_C(-45) P =
  // ((1 + 2) c45, (2 - 1) c45, 3) = (2.121320, .707107, 3); the head vector (2.5, 0, 4.330127).
  machine(2, 3, 2, 1);
  cnvert(p, ang, 1, q);
  EXPECT_NEAR(q[0], 4.621320, 1e-6);
  EXPECT_NEAR(q[1], 0.707107, 1e-6);
  EXPECT_NEAR(q[2], 9.330127, 1e-6);
  // Two heads A, B: P + R_B(45) (R_A(30) (0, 0, 5) + (0, 0, 2)): R_A(30) (0, 0, 5) =
  // (0, -2.5, 4.330127), + 2: 6.330127; R_B(45): (6.330127 s45, -2.5, 6.330127 c45) =
  // (4.476076, -2.5, 4.476076).
  machine(1, 2, 2, 2);
  cnvert(p, ang, 1, q);
  EXPECT_NEAR(q[0], 1 + 4.476076, 1e-6);
  EXPECT_NEAR(q[1], 2 - 2.5, 1e-6);
  EXPECT_NEAR(q[2], 3 + 4.476076, 1e-6);
  // PIVOTZ on the vertical and horizontal only (I(2158) = 1): with the head inclined the
  // pivot is taken along Z: d(3) = (the tool offset turned, here 0) + 5.
  I(2158) = 1;
  cnvert(p, ang, 1, q);
  EXPECT_NEAR(q[2], 3 + 5.0, 1e-9);
  EXPECT_NEAR(q[0], 1 + 4.476076, 1e-6);
  // The angular offsets of the axes are added to the angles.
  I(2158) = 0;
  R(1092) = 1.5;
  cnvert(p, ang, 1, q);
  EXPECT_EQ(q[3], 31.5);
}

// The part point comes back from the machine point: tables of every plane pair, and a head
// with a table, with TRANS, ORIGIN, the rotary centre, the 5th axis centre and a tool
// length along the spindle.
TEST_F(Kinematics, PartPointBackFromTheMachinePoint) {
  struct Arrangement { int32_t p4, p5, t4, t5; };
  const Arrangement arrangements[] = {{1, 2, 1, 1}, {1, 3, 1, 1}, {2, 1, 1, 1}, {2, 3, 1, 1},
                                      {3, 1, 0, 1}, {2, 3, 2, 1}, {1, 3, 2, 1}};
  const double c = std::sqrt(0.5);
  // The tool axis of A 30, B 45: (cos 30 sin 45, -sin 30, cos 30 cos 45).
  const double cl[6] = {3.25, -1.5, 4.75, std::sqrt(0.75) * c, -0.5, std::sqrt(0.75) * c};
  for (const Arrangement& a : arrangements) {
    SCOPED_TRACE("planes " + std::to_string(a.p4) + "/" + std::to_string(a.p5) + " types " +
                 std::to_string(a.t4) + "/" + std::to_string(a.t5));
    intdat(0);
    machine(a.p4, a.p5, a.t4, a.t5);
    // Angles to 1e-10 degrees, so that their rounding does not show in the point.
    R(16) = R(17) = 1e-7;
    rmtdat.trans[0] = 0.5;
    rmtdat.origin[2] = 1.0;
    rmtdat.tool_offset[2] = 6.0;
    M(44) = 2.0;
    M(7) = 10.0; M(8) = -4.0; M(9) = 20.0;
    // A centre offset between the axes only where the way back takes it off exactly.
    if (a.p4 != 3) { M(25) = 0.5; M(26) = 1.0; M(27) = 1.5; }
    double q[5], back[6];
    int32_t flag = 0;
    cnvpt(cl, q, flag);
    cnvbck(q, back);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], cl[k], 1e-9) << k;
    for (int k = 3; k < 6; ++k) EXPECT_NEAR(back[k], cl[k], 1e-9) << k;
  }
}

// The tool axis of the machine-to-part conversion, worked values.
TEST_F(Kinematics, ToolAxisOfTheAngles) {
  machine(1, 3);
  std::vector<double> u = tool_axis(0, 0);
  EXPECT_NEAR(u[2], 1.0, 1e-12);
  u = tool_axis(90, 0);  // (sin c sin a, -cos c sin a, cos a)
  EXPECT_NEAR(u[0], 0.0, 1e-12);
  EXPECT_NEAR(u[1], -1.0, 1e-12);
  EXPECT_NEAR(u[2], 0.0, 1e-12);
  machine(3, 1);
  u = tool_axis(90, 30);  // (cos c, sin a sin c, cos a sin c) with c the 4th
  EXPECT_NEAR(u[0], 0.0, 1e-12);
  EXPECT_NEAR(u[1], 0.5, 1e-12);
  EXPECT_NEAR(u[2], std::sqrt(0.75), 1e-12);
  u = tool_axis(0, 30);
  EXPECT_NEAR(u[0], 1.0, 1e-12);
  // A reversed 4th axis gives the tool axis of the negated angle.
  L(570) = 1;
  const std::vector<double> reversed = tool_axis(0.0 + 90, 30);
  L(570) = 0;
  const std::vector<double> negated = tool_axis(-90, 30);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(reversed[k], negated[k], 1e-12);
  // The angular offset R(1092) is taken off first: 4th angle 12 = R(1092) gives r1 = 0.
  R(1092) = 12.0;
  u = tool_axis(12.0, 30);
  EXPECT_NEAR(u[0], 1.0, 1e-12);
  R(1092) = 0.0;
  // The inclined B head with a B angle of 0: (0, 0, 1) whatever the C angle.
  machine(2, 3, 2, 2);
  L(698) = 1;
  u = tool_axis(0, 77);
  EXPECT_NEAR(u[2], 1.0, 1e-12);
  EXPECT_NEAR(u[0], 0.0, 1e-12);
}

// An inclined head whose inclination has no sine is not inclined (message 8); the angles
// stay numbers.
TEST_F(Kinematics, InclinationWithoutSine) {
  machine(2, 3, 2, 2);
  L(698) = 1;
  for (double phi : {0.0, 180.0}) {
    R(1193) = phi;
    sink.messages.clear();
    const Solutions s = solve(0.5, 0, std::sqrt(0.75));
    EXPECT_EQ(messages(), std::vector<int32_t>({8}));
    EXPECT_NEAR(s.ang[0][0], 30.0, 1e-9);  // the plain B head about Y
    EXPECT_TRUE(std::isfinite(s.ang[1][0]));
  }
}

// The locked axis: Y locked at 0 with the C axis about Z, point (0, 10, 5): r = 10, theta 90;
// candidates (10, 0) with the angle 90 and (-10, 0) with -90.
TEST_F(Kinematics, LockedLinearAxis) {
  machine(3, 0);
  I(2171) = 3;
  I(2172) = 2;
  R(1240) = 0.0;
  M(41) = 0.0001;
  auto lock = [&](double previous_x, double angle_before) {
    rmtdat.prev_machine_point[0] = previous_x;
    double q[5] = {0, 10, 5, angle_before, 0};
    int32_t code = -1;
    lokpos(q, code);
    EXPECT_EQ(code, 0);
    return std::vector<double>(q, q + 5);
  };
  std::vector<double> q = lock(10.0, 0.0);  // the free coordinate where X stood
  EXPECT_NEAR(q[0], 10.0, 1e-9);
  EXPECT_NEAR(q[1], 0.0, 1e-9);
  EXPECT_NEAR(q[3], 90.0, 1e-9);
  EXPECT_EQ(q[2], 5.0);
  q = lock(-10.0, 0.0);
  EXPECT_NEAR(q[0], -10.0, 1e-9);
  EXPECT_NEAR(q[3], -90.0, 1e-9);
  q = lock(3.0, -80.0);  // neither: the angle nearer the one before locking
  EXPECT_NEAR(q[3], -90.0, 1e-9);
  q = lock(3.0, 0.0);
  EXPECT_NEAR(q[3], 90.0, 1e-9);
  // A lock in a plane in which no rotary axis turns is ignored with message 125.
  I(2171) = 1;
  double p[5] = {0, 10, 5, 7, 0};
  int32_t code = -1;
  lokpos(p, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(messages(), std::vector<int32_t>({125}));
  EXPECT_EQ(p[1], 10.0);
  EXPECT_EQ(p[3], 7.0);
}

// A rotary axis locked beyond its travel: message 125, the point converted without the lock.
TEST_F(Kinematics, LockBeyondTheTravelIsIgnored) {
  machine(1, 0);
  L(816) = 1;
  I(2171) = 1;
  I(2172) = 4;  // the axis about X
  R(1240) = 200.0;
  R(9) = 90.0;
  R(10) = -90.0;
  double p[6] = {0, 0, 4, 0, -0.5, std::sqrt(0.75)}, q[5];
  convpt(p, q);
  EXPECT_EQ(messages(), std::vector<int32_t>({125}));
  EXPECT_NEAR(q[3], 30.0, 1e-9);
  // R_A(-30) (0, 0, 4) = (0, 4 s30, 4 c30) = (0, 2, 3.4641)
  EXPECT_NEAR(q[1], 2.0, 1e-9);
  EXPECT_NEAR(q[2], 3.4641, 1e-9);
  EXPECT_NEAR(p[4], -0.5, 1e-4);  // the CL point follows that position
  // Within the travel the lock holds: A at 50, the point turned with the table:
  // R_A(-50) (0, 0, 4) = (0, 4 s50, 4 c50) = (0, 3.064178, 2.571151).
  sink.messages.clear();
  R(1240) = 50.0;
  double r[6] = {0, 0, 4, 0, -0.5, std::sqrt(0.75)};
  convpt(r, q);
  EXPECT_TRUE(messages().empty());
  EXPECT_NEAR(q[3], 50.0, 1e-9);
  EXPECT_NEAR(q[1], 3.0642, 1e-9);
  EXPECT_NEAR(q[2], 2.5712, 1e-9);
}

TEST_F(Kinematics, PolarPointsAndBack) {
  I(1300) = 1;
  I(1387) = 2;  // the radius always positive
  const double p[6] = {0, 10, 5, 0, 0, 1};
  double q[5];
  cnvpol(p, q);
  EXPECT_NEAR(q[0], 10.0, 1e-12);
  EXPECT_EQ(q[1], 0.0);
  EXPECT_EQ(q[2], 5.0);
  EXPECT_NEAR(q[3], 90.0, 1e-12);
  I(1387) = 3;  // always negative: the angle half a turn on
  cnvpol(p, q);
  EXPECT_NEAR(q[0], -10.0, 1e-12);
  EXPECT_NEAR(q[3], 270.0, 1e-12);
  // The closer side (I(1387) = 1): the tool stands at X -10 with the axis at 270. At +10 the
  // point costs |(-10) - 10| = 20 plus (20 - 10) x 180 x pi / 360; at -10 nothing: it flips.
  I(1387) = 1;
  rmtdat.prev_machine_point[0] = -10.0;
  rmtdat.prev_machine_point[3] = 270.0;
  cnvpol(p, q);
  EXPECT_NEAR(q[0], -10.0, 1e-12);
  EXPECT_NEAR(q[3], 270.0, 1e-12);
  // SET/TOOL,THRU: a point opposite the angle in force keeps it, the radius negative.
  I(1387) = 2;
  lmtdat.rotary_conversion[2] = 1;
  rmtdat.prev_machine_point[3] = 90.0;
  const double opposite[6] = {0, -10, 5, 0, 0, 1};
  cnvpol(opposite, q);
  EXPECT_NEAR(q[0], -10.0, 1e-12);
  EXPECT_EQ(q[3], 90.0);
  lmtdat.rotary_conversion[2] = 0;
  // Back: (10, 0, 5) at 90 degrees is (0, 10, 5) with the tool axis along Z.
  lmtdat.polar_mode = 1;
  const double m[5] = {10, 0, 5, 90, 0};
  double back[6];
  cnvbck(m, back);
  EXPECT_NEAR(back[0], 0.0, 1e-12);
  EXPECT_NEAR(back[1], 10.0, 1e-12);
  EXPECT_EQ(back[2], 5.0);
  EXPECT_EQ(back[5], 1.0);
}

TEST_F(Kinematics, PointOntoTheSphere) {
  const double u[3] = {1, 0, 0}, c[3] = {1, 1, 1};
  double p[3] = {1, 1, 1};
  ph020(p, u, 5.0, c);  // from the centre along X: 5 from the centre
  EXPECT_DOUBLE_EQ(p[0], 6.0);
  EXPECT_DOUBLE_EQ(p[1], 1.0);
  double inside[3] = {2, 1, 1};
  ph020(inside, u, 5.0, c);  // the far intersection
  EXPECT_DOUBLE_EQ(inside[0], 6.0);
  // A line that misses the sphere: the nearest point of the line, never a NaN.
  double outside[3] = {-3, 11, 1};
  ph020(outside, u, 5.0, c);
  EXPECT_DOUBLE_EQ(outside[0], 1.0);
  EXPECT_DOUBLE_EQ(outside[1], 11.0);
}

// The rotary word of the 4th axis for a machine angle, from a register.
class RotaryWords : public Kinematics {
 protected:
  void SetUp() override {
    Kinematics::SetUp();
    machine(1, 0);
  }
  // rotset for the 4th axis from the register `from` to the machine angle `to` (the word
  // forced or not): the word (or NaN when none is due), the rotation.
  std::pair<double, double> word(double from, double to, bool forced = false) {
    rmtdat.prev_output_point[3] = from;
    rmtdat.machine_point[3] = to;
    L(909) = forced;
    xcomon.cur(17) = std::nan("");
    rotset(1);
    return {L(909) ? xcomon.cur(17) : std::nan(""), rmtdat.rotary_travel[0]};
  }
};

TEST_F(RotaryWords, DirectionModes) {
  struct Case {
    int32_t mode;
    bool within_turn;  // L(8): the limits lie within 0..360
    double from, to, direction;
    double word, rotation;
    bool minus_zero;
  };
  const Case cases[] = {
      // Shortest way, the word the angle in the turn: from 350 to 10, +20.
      {6, true, 350, 10, 0, 10, 20, false},
      // Sign of angle: from 10 to 350 is 340 the positive way, so the negative way: -350, 20.
      {1, false, 10, 350, 0, -350, 20, false},
      // Sign of angle to 0 turning the negative way (ROTATE CCLW): a minus zero.
      {1, false, 90, 0, -1, 0, 90, true},
      // ... and turning the positive way to 90 from 350: +100.
      {1, false, 350, 90, 1, 90, 100, false},
      // The other sign: the words negated, the minus zero a plain zero.
      {7, false, 10, 350, 0, 350, 20, false},
      {7, false, 90, 0, -1, 0, 90, false},
      // Magnitude, the register going on: 350 + 20 = 370; with CCLW the long way: 350 - 340.
      {2, false, 350, 10, 0, 370, 20, false},
      {2, false, 350, 10, -1, 10, -340, false},
      {2, false, 10, 400, 2, 400, 390, false},  // absolute: the difference of the registers
      {8, false, 350, 10, 0, -370, 20, false},
      // Always one way: the word the angle in the turn, the rotation brought to the direction.
      {4, true, 350, 10, 0, 10, -340, false},
      {5, true, 10, 350, 0, 350, 340, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " from " + std::to_string(c.from) + " to " +
                 std::to_string(c.to));
    I(1292) = c.mode;
    L(8) = c.within_turn;
    rmtdat.rotate_direction[0] = c.direction;
    const auto [w, d] = word(c.from, c.to);
    EXPECT_NEAR(w, c.word, 1e-9);
    EXPECT_NEAR(d, c.rotation, 1e-9);
    EXPECT_EQ(L(253) != 0, c.minus_zero);
    EXPECT_EQ(rmtdat.rotate_direction[0], 0.0);  // the direction lasts for one word
    EXPECT_EQ(lmtdat.rotary_in_block, 1);
    EXPECT_TRUE(messages().empty());
  }
  // No rotation and no force: no word.
  I(1292) = 2;
  const auto [w, d] = word(45, 45);
  EXPECT_TRUE(std::isnan(w));
  EXPECT_EQ(d, 0.0);
}

// The rotation at the resolution (0.001) also where the mode turns it after its first
// rounding: from 10 to 350.3 the rotation 340.3 becomes 340.3 - 360, which is not -19.7
// until it is rounded again, the shortest way (the limits within the turn) and in the
// magnitude mode, whose register goes on to 10 - 19.7.
TEST_F(RotaryWords, RotationRoundedAfterTheModeTurnsIt) {
  R(16) = 1.0;
  I(8) = 3;
  ASSERT_NE(340.3 - 360.0, -19.7);
  for (int32_t mode : {6, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    I(1292) = mode;
    L(8) = mode == 6;
    rmtdat.rotate_direction[0] = 0.0;
    const auto [w, d] = word(10.0, 350.3);
    EXPECT_EQ(d, -19.7);
    EXPECT_EQ(w, mode == 6 ? 350.3 : 10.0 + -19.7);
  }
}

// Incremental rotary words (I(1050) = 1, L(103)): the word is written as the turn from a
// last-output value that the sign mode sets.
TEST_F(RotaryWords, IncrementalSignOfAngle) {
  I(1050) = 1;
  L(103) = 1;
  I(1292) = 1;
  const auto [w, d] = word(350, 10);  // +20 the shorter way
  EXPECT_EQ(w, 10.0);
  EXPECT_EQ(d, 20.0);
  EXPECT_EQ(xcomon.out(17), -10.0);  // (A - D) F: the word's increment is 20
}

// Mode 3: the direction code with each turn; a modal code already in force is not written
// again, a code written every time is.
TEST_F(RotaryWords, DirectionCodes) {
  I(1292) = 3;
  I(3386) = 1;           // functional group 13 valid
  I(2773 + 162) = 0;     // 162 modal
  word(0, 10);
  EXPECT_EQ(I(5273 + 162), 1);
  EXPECT_EQ(I(1297), 162);
  I(5273 + 162) = 0;     // the block is written
  word(10, 20);
  EXPECT_EQ(I(5273 + 162), 0);  // modal and in force: not switched on again
  I(2773 + 162) = 1;     // written every time it is switched on
  word(20, 30);
  EXPECT_EQ(I(5273 + 162), 1);
  word(30, 20);
  EXPECT_EQ(I(5273 + 163), 1);
  EXPECT_EQ(I(1297), 163);
}

// The travel: a target beyond the maximum renumbered by 360 keeps its rotation; one that no
// renumbering brings within the travel keeps the previous position with message 39.
TEST_F(RotaryWords, TravelCheck) {
  I(1292) = 6;
  R(9) = 180.0;
  R(10) = -180.0;
  auto [w, d] = word(170, 190);  // 170 + 20 = 190 is -170 on the table
  EXPECT_NEAR(w, -170.0, 1e-9);
  EXPECT_NEAR(d, 20.0, 1e-9);
  EXPECT_TRUE(messages().empty());
  // Mode 2 turning the negative way from 0 to 90 (-270): 90 is within the limits, but not the
  // position 360 the table would be reset from.
  I(1292) = 2;
  rmtdat.prev_machine_point[3] = 0.0;
  rmtdat.rotate_direction[0] = -1.0;
  std::tie(w, d) = word(0, 90, true);  // forced, as ROTATE forces it
  EXPECT_EQ(messages(), std::vector<int32_t>({39}));
  EXPECT_EQ(w, 0.0);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(rmtdat.machine_point[3], 0.0);
  // The travel extremes of the listing follow the register.
  EXPECT_EQ(rmtdat.min_travel[3], -170.0);
}

// The reset of the table with the unwind code: the code's text block, then the reset block
// at the previous position in the new numbering, then the word of the move.
TEST_F(RotaryWords, ResetWithUnwindCode) {
  I(1292) = 2;
  R(9) = 400.0;
  R(10) = -40.0;
  I(2169) = 2;
  C_set(493, "M99");
  const auto [w, d] = word(395, 45);  // 405 beyond 400; 45, reset from 35
  EXPECT_EQ(messages(), std::vector<int32_t>({118}));
  EXPECT_EQ(blocks(), std::vector<std::string>({"M99", "G92A35."}));
  EXPECT_EQ(w, 45.0);
  EXPECT_EQ(d, 10.0);
}

// The rounding check of a rotary word: whole degrees, 10.4 written as 10.
TEST_F(RotaryWords, RoundingCheck) {
  I(1292) = 2;
  R(16) = 1.0;
  I(8) = 0;
  L(840) = 1;
  R(1262) = 0.3;
  word(0, 10.4);
  EXPECT_EQ(messages(), std::vector<int32_t>({128}));
  sink.messages.clear();
  R(1262) = 0.5;
  word(0, 10.4);
  EXPECT_TRUE(messages().empty());
}

// limchk: renumbering by whole turns brings any target within a travel of a turn or more,
// so only a magnitude mode (2, 8), which gets there by resetting the table from its previous
// position in the new numbering, can find a move beyond the travel; a travel narrower than a
// turn is never reported.
TEST_F(RotaryWords, LimchkReportsWhatNoRenumberingMends) {
  struct Case {
    int32_t mode;
    double max, min, from, to, direction;
    int32_t code;
  };
  const Case cases[] = {
      // 350 + 20 = 370, renumbered 10; reset from 10 - 20 = -10, below -5.
      {2, 355, -5, 350, 10, 0, 2},
      {8, 355, -5, 350, 10, 0, 2},
      {2, 355, -5, 350, 10, 1, 2},
      // 10 - 20 = -10, renumbered 350; reset from 350 + 20 = 370, above 355.
      {2, 355, -5, 10, 350, 0, 1},
      // ROTATE absolute: 10 - 350 = -340, to 10 itself, within.
      {2, 355, -5, 350, 10, 2, 0},
      // The shortest way needs no reset; nor does a travel that takes the reset position.
      {6, 355, -5, 350, 10, 0, 0},
      {2, 360, -360, 350, 10, 0, 0},
      // A travel narrower than a turn: 190 lies beyond 180, but it is not reported.
      {2, 180, 0, 170, 190, 0, 0},
      {2, 355, -5, 10, 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.from << " to " << c.to);
    I(1292) = c.mode;
    R(9) = c.max;
    R(10) = c.min;
    rmtdat.prev_output_point[3] = c.from;
    rmtdat.machine_point[3] = c.to;
    rmtdat.rotate_direction[0] = c.direction;
    int32_t code = -1;
    limchk(1, code);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(rmtdat.output_point[3], c.to);  // the register, as rotset sets it
  }
  // As rotset: L(455) makes the mode the sign of angle; the shortest way drops the ROTATE
  // direction.
  I(1292) = 6;
  rmtdat.rotate_direction[0] = 1.0;
  int32_t code = -1;
  limchk(1, code);
  EXPECT_EQ(rmtdat.rotate_direction[0], 0.0);
  L(455) = 1;
  limchk(1, code);
  EXPECT_EQ(I(1292), 1);
}

// limpos: from 350 to 10 (-20 the shorter way) the maximum 355 is met a quarter of the way;
// every coordinate goes a quarter of the way. A rotation of 0, or a limit past the target,
// cuts nothing and leaves the machine point.
TEST_F(RotaryWords, LimposCutsWhereTheLimitIsMet) {
  R(9) = 355.0;
  R(10) = -5.0;
  const double previous[5] = {0, 0, 0, 350, 20};
  const double target[5] = {4, 8, -4, 10, 30};
  movf(5, previous, rmtdat.prev_machine_point);
  movf(5, target, &R(1241));
  ASSERT_TRUE(limpos(1));
  const double* m = rmtdat.machine_point;
  EXPECT_EQ(std::vector<double>(m, m + 5), std::vector<double>({1, 2, -1, 355, 22.5}));
  for (const double to : {350.0, 352.0}) {
    SCOPED_TRACE(to);
    R(1244) = to;
    const double before[5] = {9, 9, 9, 9, 9};
    movf(5, before, rmtdat.machine_point);
    EXPECT_FALSE(limpos(1));
    EXPECT_EQ(std::vector<double>(m, m + 5), std::vector<double>(before, before + 5));
  }
}

// A table A about X (magnitude mode, travel -5..355) turned by the tool axis from 350 to 10:
// the table could not be reset to 10 from -10, so the move is cut where it meets 355 (message
// 120), a quarter of the way in X; from there the table is reset (message 118: the reset
// block at -5, the previous position in the new numbering) and the move goes on to 10.
TEST_F(Kinematics, MoveBeyondTheTravelIsCutAtTheLimit) {
  machine(1, 0);
  I(1032) = 11;
  R(9) = 355.0;
  R(10) = -5.0;
  iclrdt.record_class = 5;
  iclrdt.record[2] = 5000;
  imtdat.reals_per_point = 6;
  auto goto_ = [&](double x, double a) {
    const double v[6] = {x, 0, 0, 0, -std::sin(rad(a)), std::cos(rad(a))};
    iclrdt.record[3] = 5;
    iclrdt.item_count = 8;
    for (int j = 0; j < 6; ++j) rclrdt.values[2 + j] = v[j];
    pp_motion();
  };
  for (const double a : {170.0, 340.0, 350.0}) goto_(0, a);
  sink.nc.clear();
  goto_(4, 10);
  EXPECT_EQ(messages(), std::vector<int32_t>({120, 118}));
  EXPECT_EQ(blocks(), std::vector<std::string>({"X1.A355.", "G92A-5.", "X4.A10."}));
}

// The CL file ahead of the current record for the joined rotary moves, and the reader that
// makes the record at its position the current CL record, as the run's CL reader does.
kit::RecordList* records_ahead = nullptr;
void read_record_ahead() {
  ClAheadRecord r;
  records_ahead->rdahed(r);
  iclrdt.record_class = r.record_class();
  iclrdt.record[2] = r.record[2];
  iclrdt.record[3] = r.record[3];
  iclrdt.item_count = r.item_count;
  for (int32_t k = 0; k < r.item_count; ++k) rclrdt.values[k] = r.values[k];
}

// Joined rotary moves (L(814)) on a table A about X: the record in hand turns A from 0 to 10
// and 20 at the origin, the record ahead to 30. Without a CL reader the read-ahead stops at
// the end of the record in hand: one block to A20, and the file stays where it was. With the
// reader connected it takes the record ahead too: one block to A30, that record the current
// one.
TEST_F(Kinematics, JoinedRotaryMovesReadOnThroughTheReader) {
  auto point = [](double a) { return std::vector<double>{0, 0, 0, 0, -std::sin(rad(a)), std::cos(rad(a))}; };
  for (bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "reader connected" : "no reader");
    SetUp();
    machine(1, 0);
    I(1032) = 11;
    L(814) = 1;
    R(1236) = 0.001;
    rclrdt.length_factor = 1.0;
    imtdat.reals_per_point = 6;
    imtdat.point_index = 0;
    kit::RecordList ahead;
    ClAheadRecord next{};
    next.record[2] = kRecordMotion;
    next.record[3] = 5;
    const std::vector<double> a30 = point(30);
    next.item_count = 8;
    next.counts[0] = 8;  // the values after the major word, as the split makes them
    for (int k = 0; k < 6; ++k) next.values[2 + k] = a30[k];
    ahead.records.push_back(next);
    records_ahead = &ahead;
    set_cl_look_ahead(&ahead);
    set_cl_reader(connected ? read_record_ahead : nullptr);
    iclrdt.record_class = kClassMotion;
    iclrdt.record[2] = kRecordMotion;
    iclrdt.record[3] = 5;
    iclrdt.item_count = 20;
    int32_t n = 2;
    for (double a : {0.0, 10.0, 20.0})
      for (double v : point(a)) rclrdt.values[n++] = v;
    pp_motion();
    set_cl_reader(nullptr);
    set_cl_look_ahead(nullptr);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(blocks(), std::vector<std::string>({connected ? "G01F10.A30." : "G01F10.A20."}));
    EXPECT_EQ(ahead.at, connected ? 1 : 0);
    EXPECT_EQ(iclrdt.item_count, connected ? 8 : 20);
    sink.nc.clear();
  }
}

}  // namespace

// The moves of a five-axis machine with two tables (A about X, B about Y), all at the CL
// point P = (0, 0, 1), the tool axis tilted by b in the XZ plane: its first solution is
// (0, b), its second (180, b + 180). The machine point of P at (a, b) is R_X(-a) R_Y(-b) P.
class TableSolutions : public Kinematics {
 protected:
  void SetUp() override {
    Kinematics::SetUp();
    machine(1, 2);
    lmtdat.multi_axis = 1;
    iclrdt.record_class = 5;
    iclrdt.record[2] = 5000;
    imtdat.reals_per_point = 6;
  }
  void goto_b(double b) {
    const double v[6] = {0, 0, 1, std::sin(rad(b)), 0, std::cos(rad(b))};
    iclrdt.record[3] = 5;
    iclrdt.item_count = 8;
    for (int j = 0; j < 6; ++j) rclrdt.values[2 + j] = v[j];
    pp_motion();
  }
  void clear_output() {
    sink.nc.clear();
    sink.messages.clear();
  }
};

// B travels from -80 to 90. At b = 80 only the first solution is within it (B 260 is -100),
// at b = 100 only the second (B 280 is -80): the move is cut where B meets 90 (message 120),
// at Z 0 half way; there the second solution, B 270 (-90), lies beyond: message 115, then
// 119, and the move goes on to the target in the second solution without repositioning.
TEST_F(TableSolutions, RepositioningRefusedWhereTheNewSolutionIsBeyond) {
  R(11) = 90.0;
  R(12) = -80.0;
  L(815) = 1;
  goto_b(80);
  clear_output();
  goto_b(100);
  EXPECT_EQ(messages(), std::vector<int32_t>({120, 115, 119}));
  // From (-.984808, 0, 0) at A0 B90 to R_X(-180) R_Y(-280) P = (.984808, 0, -.173648): A
  // turns the negative way from 0 (a half turn), B 190 the shorter way, -170, to -80.
  EXPECT_EQ(blocks(), std::vector<std::string>({"Z.B90.", "X.9848Z-.1736A-180.B-80."}));
}

// The clearance sphere goes through the previous point when that lies farther from the
// centre of rotation than R(1237): the centre is M(7..9) - M(25..27) = (0, 0, -4), the
// previous point (0, 0, 5) at A0 B0 lies 9 from it (5 from M(7..9)). The retract along the
// tool axis (0, 0, 1) then starts on the sphere and does not move; the turn to the second
// solution (180, 180) of P, q = (0, 0, -3), moved along its tool axis (0, 0, 1) onto the
// sphere, is (0, 0, 5) again: the tables turn there; then the approach to 1 above q at the
// maximum feed M(2) = 400 and the feed in at R(1239) = 10.
TEST_F(TableSolutions, ClearanceSphereThroughThePreviousPoint) {
  M(27) = 4.0;
  R(1237) = 2.0;
  R(1238) = 1.0;
  C_set(491, "RETRACT");
  I(2167) = 7;
  goto_b(0);
  EXPECT_EQ(blocks(), std::vector<std::string>({"G01Z5.F10."}));
  clear_output();
  I(1636) = 2;
  int32_t res = -1;
  rotopp(res);
  EXPECT_EQ(res, 0);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(blocks(), std::vector<std::string>({"RETRACT", "G00A-180.B-180.", "G01Z-2.F400.", "Z-3.F10."}));
}

// The linearisation of a move that changes the solution. B travels from -90 to 90, A as it
// likes; from b = 80 (first solution, A0 B80) to b = 100 (second, A180 B280), with
// linearisation to .01: the first piece ends where A has turned part of the way in the
// first solution, B staying at 80; for the rest, the first shortened point has the tool
// axis of the angles half way (A near 110, B 360), whose first solution has B 180, beyond,
// so it is taken in the second; the next shortening, nearer the start, is in the first
// solution again: message 40, and the rest of the move goes out whole.
TEST_F(TableSolutions, LinearisationAcrossASolutionChangeGoesOnWhole) {
  R(11) = 90.0;
  R(12) = -90.0;
  M(40) = 0.01;
  goto_b(80);
  clear_output();
  lmtdat.linearisation = 1;
  goto_b(100);
  EXPECT_EQ(messages(), std::vector<int32_t>({115, 40}));
  const std::vector<std::string> b = blocks();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].find('B'), std::string::npos);
  EXPECT_NE(b[0].find('A'), std::string::npos);
  EXPECT_EQ(b[1], "X.9848Y.Z-.1736A180.B-80.");
}

// A tolerance of 0 (or one that is not a number) cannot be met: message 42 and the move in
// one block, X, Y, Z and the angles of b = 40 at once.
TEST_F(TableSolutions, LinearisationWithoutATolerance) {
  goto_b(0);
  lmtdat.linearisation = 1;
  for (const double tolerance : {0.0, std::nan("")}) {
    SCOPED_TRACE(tolerance);
    clear_output();
    M(40) = tolerance;
    goto_b(40);
    EXPECT_EQ(messages(), std::vector<int32_t>({42}));
    // R_Y(-40) P = (-sin 40, 0, cos 40).
    EXPECT_EQ(blocks(), std::vector<std::string>({"X-.6428Z.766B40."}));
    goto_b(0);
  }
}

// Punch press: every motion point of a punch press is a positioning move, a single punch or
// a nibbling move (a fixed distance between punch centres, or the distance a permitted
// scallop height gives) along a line or an arc. The nibbling reaches the NC program as one
// block per hit (I(1424) = 1), as a move the control interpolates (2) or as a radius and an
// angle (3). Every block moves X and Y only. Also the punch and nibble mode codes and the
// time of a punch-press block.
//
// State: the cycle areas (icycdt cycle type, punch state A and nibble state B, the twenty
// code entries and the saved A and B; lcycdt restart, punch angle given, AVOID; rcycdt step
// or scallop height, DIAMTR, ATANGL), R(1206) the hits of the block being written.
#include <algorithm>
#include <climits>
#include <cmath>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "post/motion/circle_internal.h"
#include "post/motion/circles.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/shar/byte_helpers.h"
#include "syss/vn02/vectors.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRadiansToDegrees = 57.29577951308235;
constexpr double kDegreesToRadians = 0.01745329251994328;

// Cycle types of the punch press.
constexpr int32_t kStep = 6, kScallop = 7, kPunch = 8;
// punout kinds.
constexpr int32_t kPositioning = 1, kSinglePunch = 2, kInitialHit = 3;
// punset pairs.
constexpr int32_t kNibbleOn = 1, kNibbleOff = 2, kNibbleStart = 3, kPunchOn = 4, kPunchOff = 5;

// Registers: 4 radius or length, 5 start angle, 6 swept angle, 16 punch diameter, 22 punch
// angle, 61 distance between punch centres.
constexpr int kRadius = 4, kAngle = 5, kSwept = 6, kDiameter = 16, kPunchAngle = 22, kPitch = 61;

int32_t& punch_state() { return icycdt.punch_state; }    // A
int32_t& nibble_state() { return icycdt.nibble_state; }  // B
int32_t& force(int r) { return L(kRegisterFlag + r); }

// The block built so far, written at once: setup over the code registers only, which it
// does not mark.
void write_pending_block() { setup(31, 45, 1); }

// The code in force of the functional group of code c is due in the pending block.
bool group_code_due(int32_t c) {
  const int32_t in_force = group_code_in_force(c);
  return in_force >= 1 && in_force <= 600 && I(kCodeActive + in_force) == 1;
}

// Hits along a distance at a step: the whole part of distance / step + 0.9999 (the 0.9999
// adds no hit for an excess below a ten-thousandth of a step). The step is never zero here
// (punnib keeps it above zero); the count stays within what a block count can hold.
double hits(double distance, double step) {
  const double n = std::trunc(distance / step + 0.9999);
  return std::min(n, static_cast<double>(INT32_MAX));
}

// The output point written as a move of X and Y.
void move_xy() { linmot(1, 1, 0, 0); }

// The punch angle of the cycle into register 22, when ATANGL was given.
void punch_angle_word() {
  if (lcycdt.punch_angle_given) xcomon.cur(kPunchAngle) = rcycdt.punch_angle;
}

// The distance between punch centres of the nibbling: the step, or for a scallop height the
// distance that leaves that height between two hits of the punch radius rp (on a circle of
// the prepared circle's radius). False when the scallop height leaves no distance defined:
// the machine data's minimum is then used with message 98.
bool punch_distance(int32_t m, bool circle, double rp, double& s) {
  if (m == 1) {
    s = rcycdt.nibble_step;
    return true;
  }
  const double h = rcycdt.nibble_step;
  if (circle) {
    const double r = rcircl.radius, ru = rcircl.radius_used;
    double a, b;
    if (std::fabs(r - ru) < M(41)) {
      a = r;
      b = r - rp + h;
    } else if (r < ru) {  // the punch runs outside the circle
      a = r + rp;
      b = r + h;
    } else {  // inside
      a = r - rp;
      b = r - h;
    }
    const double denominator = 2.0 * a * b;
    if (denominator == 0.0) return false;
    const double c = (a * a + b * b - rp * rp) / denominator;
    if (!(c >= -1.0 && c <= 1.0)) return false;
    s = 2.0 * a * std::sqrt(1.0 - c * c);
    force(kPitch) = 1;
    return true;
  }
  const double q = rp * rp - (rp - h) * (rp - h);
  if (q < 0.0) return false;
  s = 2.0 * std::sqrt(q);
  return true;
}

// Mode 1 along the circle: one block a hit, the hits an equal angle apart, the last at the
// circle's end.
void hits_along_arc(double s) {
  const double swept = std::fabs(rcircl.swept);
  rcircl.radius_used = std::max(rcircl.radius_used, M(41));
  const double per_hit = s * 180.0 / (rcircl.radius_used * kPi);
  const double n = hits(swept, per_hit);
  const double* end = rcircl.quad_points[4];
  if (n >= 2.0) {
    const double turn = -rcircl.direction * (swept / n) * kDegreesToRadians;
    for (double k = 1.0; k < n; k += 1.0) {
      double v[3], q[3];
      vsub3(rmtdat.prev_output_point, rcircl.centre_m, v);
      rotpt(v, q, turn, 3);
      vadd3(q, rcircl.centre_m, rmtdat.output_point);
      move_xy();
    }
  }
  movf(3, end, rmtdat.output_point);
  move_xy();
}

// Mode 1 along the line to the output point: one block a hit, n - 1 hits a step of len / n
// apart, then the target.
void hits_along_line(double s, double len, const double* u) {
  s = std::max(s, M(41));
  const double n = hits(len, s);
  double target[3];
  movf(3, rmtdat.output_point, target);
  if (n >= 2.0) {
    double step[2];
    vsml2(len / n, u, step);
    for (double k = 1.0; k < n; k += 1.0) {
      vadd2(rmtdat.prev_output_point, step, rmtdat.output_point);
      rmtdat.output_point[2] = target[2];
      move_xy();
    }
  }
  movf(3, target, rmtdat.output_point);
  move_xy();
}

// Mode 2: the control interpolates the hits to the programmed point.
void interpolated_nibble(bool circle, double s, double len) {
  // A point that arrives with nibbling off (before the first nibble of the cycle, or after a
  // positioning move): the start codes go with its own nibbling move.
  if (nibble_state() == 0 || nibble_state() == 2) {
    punset(kNibbleStart);
    nibble_state() = 1;
  }
  xcomon.cur(kPitch) = s;
  if (nibble_state() == 3) force(kPitch) = 1;
  if (circle) {
    rcircl.radius_used = std::max(rcircl.radius_used, M(41));
    const double per_hit = s * 180.0 / (rcircl.radius_used * kPi);
    R(1206) = hits(std::fabs(rcircl.swept), per_hit);
    cntset();
  } else {
    flgset(2, 0);
    if (nibble_state() == 3) flgset(2, 1);
    R(1206) = hits(len, s);
    move_xy();
  }
  nibble_state() = 1;
}

// Mode 3: the move as a radius (or length) and angles, with the punch diameter and the
// distance between punch centres; X and Y are not written.
void radius_and_angle(bool circle, double s, double len, const double* u) {
  double alpha = 0.0;
  if (circle) {
    const double vx = rmtdat.prev_output_point[0] - rcircl.centre_m[0];
    const double vy = rmtdat.prev_output_point[1] - rcircl.centre_m[1];
    arctan(vy, vx, alpha);
    if (L(726)) {
      // The circle centre reference block.
      flgset(69, 1);
      force(1) = force(2) = 1;
      force(kPitch) = 0;
      movf(3, rcircl.centre, rmtdat.output_point);
      movf(3, rmtdat.output_point, rmtdat.prev_output_point);
      for (int k = 0; k < 3; ++k) xcomon.listing[1 + k] = rmtdat.output_point[k];
      R(1206) = 0.0;
      move_xy();
    }
    xcomon.cur(kRadius) = rcircl.radius_used;
    xcomon.cur(kSwept) = -rcircl.direction * std::fabs(rcircl.swept);
    force(kSwept) = 1;
    movf(3, rcircl.quad_points[4], rmtdat.output_point);
    flgset(7, 0);
    if (lcycdt.punch_angle_given && icycdt.cycle_type == kStep) force(kPunchAngle) = 1;
    rcircl.radius_used = std::max(rcircl.radius_used, M(41));
    const double per_hit = s * 180.0 / (rcircl.radius_used * kPi);
    R(1206) = hits(std::fabs(rcircl.swept), per_hit);
    rmtdat.move_length = R(1206) * s;
  } else {
    rmtdat.move_length = len;
    xcomon.cur(kRadius) = len;
    arctan(u[1], u[0], alpha);
    flgset(2, 0);
    R(1206) = hits(len, s);
  }
  // The time of the move and its hits, taken here: the block below has no travel of its own.
  setime();
  R(1206) = 0.0;
  xcomon.cur(kDiameter) = L(725) ? 0.0 : rcycdt.diamtr;
  force(kDiameter) = 1;
  xcomon.cur(kPitch) = s;
  xcomon.cur(kAngle) = alpha * kRadiansToDegrees;
  for (int k = 0; k < 3; ++k) {
    const double v = rmtdat.output_point[k];
    rmtdat.prev_output_point[k] = rmtdat.last_axis[k] = v;
    xcomon.out(1 + k) = v;
    xcomon.listing[1 + k] = v;
  }
  force(kRadius) = force(kAngle) = force(kPitch) = 1;
  const int32_t g = I(kCodeGroup + 2);
  if (g >= 1 && g <= 100 && I(kCodeInForce + g) > 0) flgset(I(kCodeInForce + g), 1);
  // One block of the words without X and Y: the move itself does not move the axes again,
  // so it is written as a block of the axes that may move, not left to the motion test.
  align();
  linout(1, 1, 0);
  movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
  movf(6, rmtdat.cl_point, rmtdat.prev_cl_point);
}

}  // namespace

void punmot() {
  const int32_t type = icycdt.cycle_type;
  const bool positioning = lmtdat.rapid || !lmtdat.cycle || lcycdt.avoid;
  // Only nibbling follows a circle; a positioning move or a punch takes each point of the
  // record as it comes.
  if (positioning || (type != kStep && type != kScallop)) lmtdat.circle = 0;
  if (positioning) {
    R(1206) = 0.0;
    punout(kPositioning);
    for (int32_t& e : icycdt.punch_codes) e = -1;
    return;
  }
  switch (type) {
    case kPunch:
      R(1206) = 1.0;
      punout(kSinglePunch);
      break;
    case kStep: punnib(1); break;
    case kScallop: punnib(2); break;
    default: break;  // the drilling cycles write nothing on a punch press
  }
}

void punset(int32_t k) {
  if (k < 1 || k > 5) return;
  for (const int32_t base : {58, 272}) {
    for (int32_t j = 2 * k - 1; j <= 2 * k; ++j) {
      const int32_t c = base + j;
      if (I(kCodeValid + c) != 1) continue;
      if (group_code_due(c)) write_pending_block();
      if (!lmtdat.cycle || lcycdt.restart) flgset(c, 1);
      int32_t& entry = icycdt.punch_codes[j - 1];
      if (entry != c) {
        flgset(c, 1);
        entry = c;
      }
    }
  }
}

void punout(int32_t k) {
  switch (k) {
    case kPositioning: {
      const int32_t saved_b = nibble_state(), saved_a = punch_state();
      icycdt.saved_nibble_state = saved_b;
      icycdt.saved_punch_state = saved_a;
      if (nibble_state() == 1) {
        punset(kNibbleOff);
        nibble_state() = 2;
      }
      if (!(punch_state() == 2 && I(1424) == 2)) {
        if (lcycdt.avoid) punset(kPunchOn);
        if (!lmtdat.cycle || lmtdat.rapid) punset(kPunchOff);
        if (icycdt.cycle_type != kPunch) punch_state() = 2;
      }
      move_xy();
      if (lcycdt.avoid) {
        // Nibbling starts again at the end point of the move, in blocks without coordinates.
        lmtdat.cycle = 0;
        if (icycdt.saved_nibble_state == 1) {
          punset(kNibbleStart);
          punset(kNibbleOn);
          write_pending_block();
        }
        lcycdt.avoid = 0;
        lmtdat.cycle = 1;
        nibble_state() = icycdt.saved_nibble_state;
        punch_state() = icycdt.saved_punch_state;
      }
      break;
    }
    case kSinglePunch:
      if (nibble_state() == 1) {
        punset(kNibbleOff);
        nibble_state() = 2;
      }
      if (!(punch_state() == 1 && I(1424) == 2)) {
        punset(kPunchOn);
        punch_state() = 1;
      }
      punch_angle_word();
      move_xy();
      break;
    case kInitialHit:
      punset(kNibbleStart);
      punch_angle_word();
      move_xy();
      punset(kNibbleOn);
      break;
    default: break;
  }
}

void punnib(int32_t m) {
  R(1206) = 1.0;
  const double rp = std::fabs(rcycdt.diamtr) / 2.0;
  // The first point of the cycle is its initial hit: a circle it lies on is not nibbled
  // along, its record's further points follow one by one.
  if (lcycdt.restart) lmtdat.circle = 0;
  // The circle, when the point follows one: a set-up that fails nibbles the straight line.
  bool circle = false;
  if (lmtdat.circle) {
    HeldRecord held;
    circle_setup(held);
    if (icircl.state == 1) circle_give_back(held);
    if (icircl.state > 0) {
      if (icircl.state != 6) block_sink().message(icircl.state + 31, 0);
      lmtdat.circle = 0;
    } else {
      circle = true;
    }
  }
  // The distance between punch centres.
  double s = 0.0;
  if (m == 2 && !circle && rcycdt.nibble_step >= rp) {
    // A scallop height the punch radius cannot leave: the move is a positioning move.
    punout(kPositioning);
    return;
  }
  const bool defined = punch_distance(m, circle, rp, s);
  int32_t r = 0;
  if (defined) {
    minmxf(M(42), M(43), s, r);
    if (r == 1) block_sink().message(97, 0);
    else if (r == 2) block_sink().message(98, 0);
  }
  // No distance (a scallop height no distance leaves) or none to step by: the minimum of the
  // machine data, reported as a clamp to it.
  if (!defined || !(s > 0.0)) {
    if (r != 2) block_sink().message(98, 0);
    s = M(43) > 0.0 ? M(43) : M(41);
    if (!(s > 0.0)) s = 1.0;
  }
  // The line from the last position to the point.
  double d[2] = {rmtdat.output_point[0] - rmtdat.last_axis[0], rmtdat.output_point[1] - rmtdat.last_axis[1]};
  double len = 0.0, u[2];
  vmag2(d, len);
  int32_t ok = 0;
  untv2(d, ok, u);
  if (circle) movf(3, rcircl.quad_points[4], rmtdat.machine_point);
  if (lcycdt.restart) {
    // The first point of the cycle: its initial hit.
    punout(kInitialHit);
    if (I(1424) == 2) nibble_state() = 3;
  } else if (I(1424) == 1) {
    R(1206) = 1.0;
    if (circle) hits_along_arc(s);
    else hits_along_line(s, len, u);
  } else if (I(1424) == 2) {
    interpolated_nibble(circle, s, len);
  } else if (I(1424) == 3) {
    radius_and_angle(circle, s, len, u);
  }
  lcycdt.restart = 0;
}

void puntim(double& t) {
  if (I(1708) <= 0) {
    R(1206) = 0.0;
    I(1708) = 1;
  }
  double f = time_feed();
  if (I(1707) == 1 || !(f > 0.0)) {
    if (M(6) <= 0.0) M(6) = 400.0;
    f = M(6);
  }
  t = rmtdat.move_length / f + R(1206) / I(1708);
}

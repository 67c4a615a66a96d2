// Cutter radius compensation on the motion side. The CUTCOM codes that wait for a move go
// out with the first move of the kind the machine data asks for (ccmchk); compensation type
// 2 starts with blocks that give the control the first direction in I and J (gecut); type 3
// writes the P, Q offset vector of each corner (cincut, cutvec), type 5 a P, V direction code
// (cincut, cutpv), and type 6 turns a rotary axis along the cutting direction (gricut).
//
// The side of the compensation is the text of the ON code 107: the side is RIGHT when it
// reads as the RIGHT code 110, else LEFT.
#include <array>
#include <cmath>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/look_ahead.h"
#include "post/motion/motion.h"
#include "post/motion/motion_areas.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "syss/shar/byte_helpers.h"

pq_flags_area pqflags;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadiansToDegrees = 57.29577951308235;
constexpr double kZeroTolerance = 1.0e-10;
// The largest offset a P or Q word carries (a corner vector for a unit radius).
constexpr double kLargestVector = 3.2767;

// Post words and minor words the look-ahead reads.
constexpr int32_t kCodeCutcom = 1007;
constexpr int32_t kWordOff = 72;
constexpr int32_t kWordLeft = 8;
constexpr int32_t kWordRight = 24;

int32_t& lpp(int k) { return lppmsc.at(k); }

bool side_right() { return C_view(kCodeText + 107) == C_view(kCodeText + 110); }

// The offset register of the last CUTCOM goes into the compensation-register word when it
// is still waiting for a block.
void pending_register_word() {
  int32_t& pending = lpp(runflag::kCutcomRegisterPending);
  if (!pending) return;
  xcomon.cur(29) = R(56);
  L(kRegisterFlag + 29) = 1;
  pending = 0;
}

// Angle of the in-plane part of a direction, 0 to 2 pi.
double plane_angle(const double* v) {
  double a = 0.0;
  arctan(v[1], v[0], a);
  return a;
}

// The two values differ as the word of register n would write them.
bool differs_as_written(double a, double b, int32_t n) {
  const int32_t decimals = I(kRegisterDecimals + n);
  return std::fabs(rnd(a, decimals) - rnd(b, decimals)) >= 0.9 * std::pow(10.0, -(decimals + 2));
}

// ---- The P, Q vectors and P, V codes -------------------------------------------------

// Post words after which the path does not go on from this block: CLAMP, TURRET, REWIND,
// ROTATE, THREAD, RESET, LOAD, END, CYCLE, STOP, OPSTOP.
bool ends_path(int32_t major) {
  switch (major) {
    case 1074: case 1033: case 1006: case 1066: case 1036: case 15: case 1075:
    case 1: case 1054: case 2: case 3:
      return true;
    default:
      return false;
  }
}

// The direction of the tangent at machine position p of a circle of machine centre c and
// axis as read: the unit vector from the centre to p (in the plane, when flat) crossed with
// the axis, turned into machine orientation on a multi-axis mill.
void circle_tangent(const double* p, const double* c, const double* axis_read, bool flat, double* tangent) {
  double radial[3];
  vsub3(p, c, radial);
  if (flat) radial[2] = 0.0;
  int32_t ok = 0;
  untv3(radial, ok, radial);
  double axis[3];
  movf(3, axis_read, axis);
  if (I(1) == 1 && (I(2) != 0 || I(3) != 0) && I(1426) != 1 && imtdat.reals_per_point == 6) {
    // The axis as a point less the origin, both through the multi-axis kinematics with the
    // current tool axis.
    double a[6] = {axis[0], axis[1], axis[2], rmtdat.cl_point[3], rmtdat.cl_point[4], rmtdat.cl_point[5]};
    double o[6] = {0.0, 0.0, 0.0, rmtdat.cl_point[3], rmtdat.cl_point[4], rmtdat.cl_point[5]};
    double qa[5], qo[5];
    int32_t flag = 0;
    cnvpt5(a, qa, flag);
    cnvpt5(o, qo, flag);
    vsub3(qa, qo, axis);
  }
  vcrs3(radial, axis, tangent);
}

// The next direction q from the records ahead of the block (t the direction of the block).
// Sets the side-change and end flags the records ahead call for; the CL file is left where
// it was.
void next_direction(const double* t, double* q) {
  const bool type3 = I(958) == 3;
  AheadGuard ahead;
  ClAheadRecord r;
  int32_t multi_axis = lmtdat.multi_axis;
  bool by_motion = false;
  double decided[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  movf(3, t, q);
  while (ahead.next(r)) {
    const int32_t kind = r.record_class();
    if (kind == ahead::kPost) {
      const int32_t major = r.major_word();
      if (major == kCodeCutcom && r.minor_word_count >= 1) {
        const int32_t word = r.words[1];
        if (word == kWordOff) {
          if (type3) break;
          lpp(runflag::kCutcomEndPending) = 1;
          continue;
        }
        const bool now_left = C_view(kCodeText + 107) == C_view(kCodeText + 109);
        const bool now_right = C_view(kCodeText + 107) == C_view(kCodeText + 110);
        if (type3 && ((word == kWordRight && now_left) || (word == kWordLeft && now_right))) pqflags.pq_side_change = 1;
        continue;
      }
      if (ends_path(major)) break;
      continue;
    }
    if (kind == ahead::kCircle) {
      double centre[3], axis[3];
      if (!ahead_circle(r, centre, axis)) continue;
      vsml3(rclrdt.length_factor, axis, axis);
      circle_tangent(rmtdat.output_point, centre, axis, false, q);
      break;
    }
    if (kind == ahead::kMotion) {
      double m[5];
      if (!ahead_first_point(r, multi_axis, m)) continue;
      const double v[3] = {m[0] - rmtdat.output_point[0], m[1] - rmtdat.output_point[1], 0.0};
      if (std::fabs(v[0]) < M(41) && std::fabs(v[1]) < M(41)) continue;
      movf(3, v, q);
      movf(5, m, decided);
      by_motion = true;
      break;
    }
    if (kind == ahead::kMultiAxis) ahead_multi_axis(r, multi_axis);
  }
  // An end vector along the travel: is the move that decided q the last before CUTCOM/OFF?
  if (!(type3 && I(1702) == 2 && by_motion)) return;
  while (ahead.next(r)) {
    const int32_t kind = r.record_class();
    if (kind == ahead::kCircle) return;
    if (kind == ahead::kPost) {
      if (r.major_word() == kCodeCutcom && r.minor_word_count >= 1 && r.words[1] == kWordOff) {
        pqflags.pq_end_next = 1;
        return;
      }
      continue;
    }
    if (kind == ahead::kMotion) {
      double m[5];
      if (!ahead_first_point(r, multi_axis, m)) continue;
      if (std::fabs(m[0] - decided[0]) >= M(41) || std::fabs(m[1] - decided[1]) >= M(41)) return;
      continue;
    }
    if (kind == ahead::kMultiAxis) ahead_multi_axis(r, multi_axis);
  }
}

// Snaps a direction angle to the nearest multiple of 45 degrees; true when it became a
// diagonal.
bool snap_to_eighth(double& a) {
  for (int k = 0; k <= 4; ++k) {
    if (std::fabs(a - k * (kPi / 2.0)) <= kPi / 8.0) {
      a = k == 4 ? 0.0 : k * (kPi / 2.0);
      return false;
    }
  }
  const int diagonal = static_cast<int>(a / (kPi / 2.0));  // 0..3: the quadrant
  a = diagonal * (kPi / 2.0) + kPi / 4.0;
  return true;
}

}  // namespace

// ---- The codes with a move -------------------------------------------------------------

void ccmchk(int32_t x, int32_t y, int32_t t) {
  // 1. ON codes wait while compensation is on, OFF codes otherwise.
  const bool on = lpp(runflag::kCompensationOn) != 0;
  const int32_t mode = on ? I(990) : I(991);
  // 2. The axes of the block that move, as the linear move tells them.
  const double e = std::pow(10.0, -(I(214) + 2));
  const bool allowed[3] = {x == 1, y == 1, t != 0};
  const bool flagged[3] = {L(893) != 0, L(894) != 0, L(kRegisterFlag + third_axis_register(t)) != 0};
  bool moves[3];
  for (int k = 0; k < 3; ++k) {
    const double ref = (k + 1 == I(1079)) ? rmtdat.last_axis[k] : rmtdat.prev_output_point[k];
    moves[k] = allowed[k] && (std::fabs(rmtdat.output_point[k] - ref) + e >= M(41) || flagged[k]);
  }
  // 3. The kind of move; without motion the codes keep waiting.
  if (!moves[0] && !moves[1] && !moves[2]) return;
  const int32_t kind = moves[2] ? 1 : (moves[0] && moves[1]) ? 5 : 4;
  // 4. A move of the wrong kind is reported; the codes go out with it all the same.
  if ((mode == 5 && kind != 5) || (mode == 4 && kind == 1)) block_sink().message(112, 0);
  // 5. The codes go into the block, with the offset register when it waits.
  I(2145) = 0;
  if (on) {
    udtout(7, 0);
    udtout(7, 1);
    lpp(runflag::kCompensationStartPending) = 1;
    pending_register_word();
    const int32_t g = I(2280);
    if (g >= 1 && g <= 100) flgset(I(kCodeInForce + g), 1);
    lpp(runflag::kTextCutcom) = 1;
  } else {
    udtout(8, 0);
    udtout(8, 1);
    flgset(108, 1);
    lpp(runflag::kTextCutcomOff) = 1;
    pending_register_word();
  }
}

// ---- The start-up of type 2 ------------------------------------------------------------

void gecut() {
  // 1. The first direction from the records ahead. A move with no travel in the plane from
  // where the tool is gives no direction: the next one is looked for.
  double direction[3] = {0.0, 0.0, 0.0};
  bool found = false;
  {
    AheadGuard ahead;
    ClAheadRecord r;
    while (ahead.next(r)) {
      const int32_t kind = r.record_class();
      if (kind == ahead::kPost) {
        // END, STOP, OPSTOP, RAPID, RETRCT and GOHOME come before any cutting motion.
        const int32_t major = r.major_word();
        if (major == 1 || major == 2 || major == 3 || major == 5 || major == 7 || major == 17) break;
        continue;
      }
      if (kind == ahead::kCircle) {
        if (!ahead_circle_tangent(r, rmtdat.prev_output_point, direction)) continue;
      } else if (kind == ahead::kMotion) {
        double m[5];
        if (!ahead_first_point(r, lmtdat.multi_axis != 0, m)) continue;
        vsub3(m, rmtdat.machine_point, direction);
      } else {
        continue;
      }
      if (std::fabs(direction[0]) < M(41) && std::fabs(direction[1]) < M(41)) continue;
      found = true;
      break;
    }
  }
  if (!found) {
    block_sink().message(90, 0);
    return;
  }
  // 2. A unit direction in the plane.
  direction[2] = 0.0;
  double unit[2] = {0.0, 0.0};
  int32_t ok = 0;
  untv2(direction, ok, unit);
  // 3. The start-up goes out incremental.
  const bool absolute = L(438) == 0;
  if (absolute) {
    flgset(117, 1);
    setup(38, 38, 1);
  }
  // 4. The direction in a linear block.
  xcomon.cur(21) = unit[0];
  xcomon.cur(22) = unit[1];
  flgset(2, 1);
  L(kRegisterFlag + 21) = L(kRegisterFlag + 22) = 1;
  setup(21, 22, 1);
  // 5. The ON code with the direction in I and J and the offset register.
  xcomon.cur(4) = unit[0];
  xcomon.cur(5) = unit[1];
  L(kRegisterFlag + 4) = L(kRegisterFlag + 5) = 1;
  pending_register_word();
  flgset(107, 1);
  setup(36, 36, 1);
  // 6. Back to absolute.
  if (absolute) {
    flgset(116, 1);
    setup(38, 38, 1);
  }
}

// ---- P, Q vectors (type 3) and P, V codes (type 5) -------------------------------------

void cincut(int32_t kind) {
  // 1. A FROM sets no vectors. The coordinates rounded, their changed-flags set.
  if (lmtdat.from_in_progress) return;
  setup(1, 3, 0);
  lpp(runflag::kCutcomEndPending) = 0;
  const bool type5 = I(958) == 5;
  const bool start = lpp(runflag::kCompensationStartPending) != 0;
  // 2. Type 5 compensates in the plane only.
  if (type5 && L(895)) {
    block_sink().message(102, 0);
    xcomon.cur(21) = 40.0;
    xcomon.cur(29) = 0.0;
    L(kRegisterFlag + 21) = L(kRegisterFlag + 29) = 1;
    lpp(runflag::kCompensationOn) = 0;
    return;
  }
  // 3. A block without travel in the plane repeats the vectors of the last.
  const bool plane_travel = L(893) || L(894);
  const bool other_travel = L(895) || L(909) || L(910) || differs_as_written(xcomon.cur(17), xcomon.out(17), 17) ||
                            differs_as_written(xcomon.cur(18), xcomon.out(18), 18);
  if (!type5 && !start && !plane_travel && other_travel) {
    L(kRegisterFlag + 21) = L(kRegisterFlag + 22) = 1;
  } else {
    // 4. The direction of the block.
    double t[3], q[3];
    if (kind != 0) circle_tangent(rmtdat.output_point, rcircl.centre_m, rcircl.axis, false, t);
    else vsub3(rmtdat.output_point, rmtdat.prev_machine_point, t);
    t[2] = 0.0;
    // 5. The next direction.
    if (kind == 1) movf(3, t, q);
    else next_direction(t, q);
    if (pqflags.pq_end_next) movf(3, q, t);
    // 6. The start vector refers to the first compensated move.
    if (!type5 && start && !pqflags.pq_side_change) {
      L(kRegisterFlag + 21) = L(kRegisterFlag + 22) = 1;
      if (I(1701) == 2) pqflags.pq_start_vector = 1;
      movf(3, q, t);
    }
    // 7. The words. A block whose direction is none (its words forced out while the tool
    // stands in the plane) keeps those of the last block.
    const bool no_direction = std::fabs(t[0]) < M(41) && std::fabs(t[1]) < M(41);
    double v[2];
    if (pqflags.pq_repeat) {
      L(kRegisterFlag + 21) = L(kRegisterFlag + 22) = 1;
    } else if (pqflags.pq_start_vector || pqflags.pq_end_next) {
      if (std::fabs(t[0]) < 0.0001 && std::fabs(t[1]) < 0.0001) {
        pqflags.pq_start_vector = pqflags.pq_end_next = 0;
        L(kRegisterFlag + 21) = L(kRegisterFlag + 22) = 1;
      }
    } else if (no_direction) {
      L(kRegisterFlag + 21) = 1;
      L(kRegisterFlag + (type5 ? 29 : 22)) = 1;
    } else if (!type5) {
      if (pqflags.pq_side_change && !start) vsml3(-1.0, q, q);
      int32_t clamped = 0;
      cutvec(t, q, v, clamped);
      if (clamped) block_sink().message(37, 0);
      if (side_right()) {
        v[0] = -v[0];
        v[1] = -v[1];
      }
      xcomon.cur(21) = v[0];
      xcomon.cur(22) = v[1];
    } else {
      // The direction code; a direction the codes have not cancels the register word.
      xcomon.cur(29) = R(56);
      int32_t code = 0;
      cutpv(t, q, code);
      xcomon.cur(21) = code;
      L(kRegisterFlag + 21) = L(kRegisterFlag + 29) = 1;
    }
    // 8. A start or end vector goes out once more in the next block.
    if (!type5 && (pqflags.pq_start_vector || pqflags.pq_end_next)) {
      pqflags.pq_repeat = 1;
      v[0] = pqflags.pq_start_vector ? -t[0] : t[0];
      v[1] = pqflags.pq_start_vector ? -t[1] : t[1];
      const double square = v[0] * v[0] + v[1] * v[1];
      if (square >= 1e-8) {
        const double length = std::sqrt(square);
        v[0] /= length;
        v[1] /= length;
      }
      xcomon.cur(21) = v[0];
      xcomon.cur(22) = v[1];
    } else {
      pqflags.pq_repeat = 0;
    }
    setup(21, 22, 0);
  }
  // 9. The P and Q words and the coordinates go out together.
  if (!type5) {
    if (L(893)) L(kRegisterFlag + 21) = 1;
    if (L(894)) L(kRegisterFlag + 22) = 1;
    if (L(kRegisterFlag + 21)) L(893) = 1;
    if (L(kRegisterFlag + 22)) L(894) = 1;
  }
  // 10. What lives for one block is cleared; the start is consumed.
  if (start) pqflags.pq_side_change = 0;
  pqflags.pq_end_next = 0;
  pqflags.pq_start_vector = 0;
  lpp(runflag::kCompensationStartPending) = 0;
}

void cutvec(double* in, const double* next, double* vector, int32_t& flag) {
  in[0] = -in[0];
  in[1] = -in[1];
  const double alpha = plane_angle(in), beta = plane_angle(next);
  double d = alpha - beta;
  if (d < 0.0) d += kTwoPi;
  const double theta = beta + d / 2.0;
  const double h = std::fabs(std::sin(d / 2.0));
  const double c = std::cos(theta), s = std::sin(theta);
  flag = 0;
  if (h < kZeroTolerance) {
    // No corner point: the path turns back on itself. The offset is the largest along the
    // bisector.
    vector[0] = std::fabs(c) > kZeroTolerance ? std::copysign(kLargestVector, c) : 0.0;
    vector[1] = std::fabs(s) > kZeroTolerance ? std::copysign(kLargestVector, s) : 0.0;
    flag = 1;
    return;
  }
  vector[0] = c / h;
  vector[1] = s / h;
  for (int k = 0; k < 2; ++k) {
    if (std::fabs(vector[k]) > kLargestVector) {
      vector[k] = std::copysign(kLargestVector, vector[k]);
      flag = 1;
    }
  }
}

void cutpv(double* in, const double* next, int32_t& code) {
  in[0] = -in[0];
  in[1] = -in[1];
  double alpha = plane_angle(in), beta = plane_angle(next);
  const bool start = lpp(runflag::kCompensationStartPending) != 0;
  const bool end = lpp(runflag::kCutcomEndPending) != 0;
  bool diagonal = false;
  if (start && snap_to_eighth(alpha)) diagonal = true;
  if (end && snap_to_eighth(beta)) diagonal = true;
  double d = alpha - beta;
  if (!diagonal) {
    if (std::fabs(d) < kPi / 8.0) d = kPi;
  } else {
    d *= 2.0;
    if (d >= kTwoPi) d -= kTwoPi;
    if (end) beta -= std::copysign(kPi / 4.0, d);
  }
  if (d < 0.0) d += kTwoPi;
  // The bisector in whole degrees, 0 to 359.
  double degrees = std::fmod((beta + d / 2.0) * kRadiansToDegrees, 360.0);
  if (degrees < 0.0) degrees += 360.0;
  int32_t angle = static_cast<int32_t>(degrees + 0.5) % 360;
  if (side_right()) angle = (angle + 180) % 360;
  static constexpr int32_t kCodes[8] = {51, 45, 49, 48, 52, 47, 50, 46};
  if (angle % 45 == 0) {
    code = kCodes[angle / 45];
    return;
  }
  block_sink().message(103, 0);
  code = 40;
  xcomon.cur(29) = 0.0;
  L(kRegisterFlag + 29) = 1;
}

// ---- The rotary axis along the cutting direction (type 6) ------------------------------

void gricut(int32_t kind) {
  // 1. A FROM turns nothing.
  if (lmtdat.from_in_progress) return;
  // 2. The cutting direction at the start and at the end of the block.
  double s[3], e[3];
  if (kind == 1) {
    circle_tangent(rmtdat.prev_output_point, rcircl.centre_m, rcircl.axis, true, s);
    circle_tangent(rmtdat.output_point, rcircl.centre_m, rcircl.axis, true, e);
  } else {
    vsub3(rmtdat.output_point, rmtdat.prev_machine_point, e);
    e[2] = 0.0;
    movf(3, e, s);
  }
  s[2] = e[2] = 0.0;
  if (std::hypot(e[0], e[1]) <= kZeroTolerance) return;
  // 3. On the right both directions are reversed; the angles are rounded to the axis steps.
  if (side_right()) {
    vsml3(-1.0, s, s);
    vsml3(-1.0, e, e);
  }
  const double start_angle = rndf(plane_angle(s) * kRadiansToDegrees, R(17), I(9));
  const double end_angle = rndf(plane_angle(e) * kRadiansToDegrees, R(17), I(9));
  int32_t& start = lpp(runflag::kCompensationStartPending);
  // 4. The tool turns to the start direction first, in a block of the fifth axis alone.
  if (differs_as_written(start_angle + R(1093), xcomon.out(18), 18)) {
    static std::array<double, kNumRegisters> values;
    static std::array<int32_t, kNumRegisters> flags;
    static std::array<int32_t, 600> codes;
    for (int r = 1; r <= kNumRegisters; ++r) {
      if (r == 18 || r == 46) continue;
      values[r - 1] = xcomon.cur(r);
      flags[r - 1] = L(kRegisterFlag + r);
      L(kRegisterFlag + r) = 0;
      xcomon.cur(r) = xcomon.out(r);
    }
    // The code words (registers 31 to 45) are the function codes switched on.
    for (int c = 1; c <= 600; ++c) {
      codes[c - 1] = I(kCodeActive + c);
      I(kCodeActive + c) = 0;
    }
    rmtdat.machine_point[4] = start_angle + R(1093);
    rotset(2);
    if (start) {
      L(910) = 1;
      start = 0;
    }
    // The machining time of the move, added before its coordinates are set, belongs to the
    // move's own block: the turn block shows none.
    const double time = rmtdat.machining_time;
    rmtdat.machining_time = outrun.last_time_total;
    setup(18, 18, 1);
    rmtdat.machining_time = time;
    for (int r = 1; r <= kNumRegisters; ++r) {
      if (r == 18 || r == 46) continue;
      xcomon.cur(r) = values[r - 1];
      L(kRegisterFlag + r) = flags[r - 1];
    }
    for (int c = 1; c <= 600; ++c) I(kCodeActive + c) = codes[c - 1];
    codes_may_be_on();
  }
  // 5. The block itself ends on the end direction.
  rmtdat.machine_point[4] = end_angle + R(1093);
  if (start) L(910) = 1;
  rotset(2);
  start = 0;
}

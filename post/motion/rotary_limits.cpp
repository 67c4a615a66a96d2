// Rotary travel limits and solution changes: whether the coming move of a rotary axis keeps
// within its travel (limchk), the point of a move where an axis meets its limit (limpos), the
// repositioning for a change of the rotary solution (rotopp: retract, turn, approach), and
// the checks of the motion dispatcher that use them for each feed move.
#include <cmath>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/motion/motion.h"
#include "post/motion/rotary_checks.h"
#include "post/motion/rotary_internal.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/shar/byte_helpers.h"

namespace {

// Direction modes of I(1292), I(1293) that reset a table to reach a target (the magnitude
// modes).
constexpr int32_t kMagnitudeClw = 2, kMagnitudeCclw = 8, kShortest = 6;

// An angle folded into [-180, 180).
double fold(double a) {
  a = ang360(a);
  return a >= 180.0 ? a - 360.0 : a;
}

// After each move of the repositioning the point reached is the previous point.
void keep_as_previous() {
  if (!lmtdat.cycle && I(1079) >= 1 && I(1079) <= 3) rmtdat.spindle_axis_end = rmtdat.last_axis[I(1079) - 1];
  movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
  cnvbck(rmtdat.prev_machine_point, rmtdat.prev_cl_point);
}

// The machine point set for a move of the repositioning: the CL point follows it and the
// output coordinates take it.
void reposition_to(const double* machine) {
  movf(5, machine, rmtdat.machine_point);
  cnvbck(rmtdat.machine_point, rmtdat.cl_point);
  movf(3, rmtdat.machine_point, rmtdat.output_point);
}

}  // namespace

namespace {

// limchk of a magnitude mode over a travel of a turn or more from a previous register near a
// limit, or with a ROTATE direction: the target renumbered and its table reset checked.
void limchk_turns(int32_t s, int32_t& code, double reg, double previous, double max, double min) {
  // The target in the numbering of the previous register, and its rotation.
  double d = rotary::round_angle(ang360(reg - previous), s);
  double a = 0.0;
  rotary::multi_turn(s, reg, previous, a, d);
  code = rotary::range_state(s, a);
  if (code == 0) return;
  // Renumbered towards the limit it passes; the table is reset from its previous position
  // in the new numbering, which must lie within the travel too.
  a = rotary::near_range(a, max, min);
  if (code == 1) {
    while (a > max) a -= 360.0;
  } else {
    while (a < min) a += 360.0;
  }
  code = rotary::limit_state(max, min, a);
  if (code == 0) code = rotary::limit_state(max, min, a - d);
}

// limchk for s 1 or 2, inline where the dispatcher checks each feed move.
[[gnu::always_inline]] inline void check_axis(int32_t s, int32_t& code) {
  code = 0;
  // The register, as rotset sets it.
  double& reg = rmtdat.output_point[2 + s];
  const double previous = rmtdat.prev_output_point[2 + s];
  // An angle that is not a number is not checked (nor compared: that would trap).
  if (!std::isfinite(rmtdat.machine_point[2 + s]) || !std::isfinite(previous)) return;
  reg = rotary::round_angle(rmtdat.machine_point[2 + s], s);
  if (L(454 + s)) I(1291 + s) = 1;
  const int32_t mode = I(1291 + s);
  if (mode == kShortest) rmtdat.rotate_direction[s - 1] = 0.0;
  // Renumbering by whole turns brings any target of a travel of a turn or more within it, so
  // only the magnitude modes, which reach the renumbered target by resetting the table, can
  // find the move beyond; a travel narrower than a turn counts as kept.
  const double max = R(7 + 2 * s), min = R(8 + 2 * s);
  if (!(max - min >= 360.0) || (mode != kMagnitudeClw && mode != kMagnitudeCclw)) return;
  // Without a ROTATE direction the rotation is at most half a turn (a step more with the
  // rounding): from a previous register that far inside the travel the target is within.
  if (rmtdat.rotate_direction[s - 1] == 0.0 && previous - 181.0 >= min && previous + 181.0 <= max) return;
  limchk_turns(s, code, reg, previous, max, min);
}

}  // namespace

void limchk(int32_t s, int32_t& code) {
  code = 0;
  if (s != 1 && s != 2) return;
  check_axis(s, code);
}

bool limpos(int32_t s) {
  if (s != 1 && s != 2) return false;
  const double* previous = rmtdat.prev_machine_point;
  const double* target = &R(1241);
  for (int k = 0; k < 5; ++k)
    if (!std::isfinite(previous[k]) || !std::isfinite(target[k])) return false;
  // The rotation of the axis towards the target, the shorter way, and the limit it meets.
  const double total = fold(rotary::round_angle(previous[2 + s] - target[2 + s], s));
  const double limit = total <= 0.0 ? R(7 + 2 * s) : R(8 + 2 * s);
  const double part = fold(rotary::round_angle(previous[2 + s] - limit, s));
  // A rotation of 0, or a limit that does not lie between the ends of the move, leaves
  // nothing to cut.
  if (total == 0.0 || !std::isfinite(part)) return false;
  const double f = part / total;
  if (!(f > 0.0 && f < 1.0)) return false;
  const double d4 = fold(previous[3] - target[3]), d5 = fold(previous[4] - target[4]);
  for (int k = 0; k < 3; ++k) rmtdat.machine_point[k] = previous[k] - f * (previous[k] - target[k]);
  rmtdat.machine_point[3] = ang360(previous[3] - f * d4);
  rmtdat.machine_point[4] = ang360(previous[4] - f * d5);
  return true;
}

void rotopp(int32_t& res) {
  res = 0;
  // The previous part point in the solution in use: it must lie within the travel there.
  double t[6], ang[2][2];
  int32_t nviol[2], viol[2][2];
  part_frame(rmtdat.prev_cl_point, t);
  cvpt5(t, ang, nviol, viol);
  if (nviol[I(1636) == 2 ? 1 : 0] != 0) {
    block_sink().message(119, 0);
    return;
  }
  const int32_t combine = L(814);
  L(814) = 0;
  double cl[6], machine[5], output[3];
  movf(6, rmtdat.cl_point, cl);
  movf(5, rmtdat.machine_point, machine);
  movf(3, rmtdat.output_point, output);
  int32_t& per_revolution = lppmsc.at(runflag::kFeedPerRevolution);
  const double feed = M(1);
  const int32_t saved_per_revolution = per_revolution, rotary = lmtdat.rotary_in_block;
  // q: the previous part point in the solution in use, and its tool axis u.
  double q[5], u[6];
  cnvert(t, ang, I(1636), q);
  for (int k = 0; k < 3; ++k) q[k] += M(7 + k);
  q[3] += rmtdat.conversion_offset[0];
  q[4] += rmtdat.conversion_offset[1];
  cnvbck(q, u);
  // The clearance sphere about the centre of rotation, through the previous point when that
  // lies farther out than R(1237): the retract then starts inside it.
  double c[3], v[3];
  for (int k = 0; k < 3; ++k) {
    c[k] = M(7 + k) - M(25 + k);
    v[k] = rmtdat.prev_machine_point[k] - c[k];
  }
  const double distance = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  double radius = R(1237);
  if (!(radius >= distance)) radius = distance;
  double p[5], axis[3];
  // Retract from the previous point along its tool axis onto the sphere, at the maximum feed.
  txtout(C_view(491), I(2167));
  movf(3, &rmtdat.prev_cl_point[3], axis);
  movf(5, rmtdat.prev_machine_point, p);
  ph020(p, axis, radius, c);
  reposition_to(p);
  M(1) = M(2);
  lmtdat.rotary_in_block = 0;
  linmot(1, 1, I(6), 3);
  lmtdat.rotary_reposition = 0;
  keep_as_previous();
  // Turn to the new solution on the sphere, as a rapid.
  movf(5, q, p);
  ph020(p, &u[3], radius, c);
  reposition_to(p);
  lmtdat.rotary_in_block = 1;
  rapmot();
  keep_as_previous();
  // Approach to R(1238) above the part point at the maximum feed, then feed in.
  movf(5, q, p);
  for (int k = 0; k < 3; ++k) p[k] += R(1238) * u[3 + k];
  reposition_to(p);
  lmtdat.rotary_in_block = 0;
  M(1) = M(2);
  linmot(1, 1, I(6), 3);
  lmtdat.rotary_reposition = 1;
  keep_as_previous();
  txtout(C_view(492), I(2168));
  reposition_to(q);
  M(1) = R(1239);
  per_revolution = L(817);
  linmot(1, 1, I(6), 3);
  keep_as_previous();
  // The move in hand goes on from the part point.
  movf(6, cl, rmtdat.cl_point);
  movf(5, machine, rmtdat.machine_point);
  movf(3, output, rmtdat.output_point);
  M(1) = feed;
  per_revolution = saved_per_revolution;
  L(814) = combine;
  lmtdat.rotary_in_block = rotary;
  // A rotary-only move from there may be joined with the rotary moves that follow.
  if (!L(814)) return;
  for (int k = 0; k < 3; ++k)
    if (!(std::fabs(rmtdat.machine_point[k] - rmtdat.prev_machine_point[k]) <= R(1236))) return;
  int32_t turning = 0;
  for (int k = 3; k < 5; ++k)
    if (std::fabs(rmtdat.machine_point[k] - rmtdat.prev_machine_point[k]) > 1e-5) ++turning;
  if (turning == 1 && rtrdhd()) res = 1;
}

// ---- The dispatcher's checks -----------------------------------------------------------

namespace {

// The target kept; the piece to the limit is made in the solution chosen.
void keep_target(SplitMove& split) {
  movf(5, rmtdat.machine_point, split.machine);
  movf(6, rmtdat.cl_point, split.cl);
  split.solution = I(1636);
  I(1636) = imtdat.solution_chosen;
}

// The machine point stands at the limit of axis s: that piece is written first.
void at_limit(SplitMove& split, int32_t s) {
  movf(3, rmtdat.machine_point, rmtdat.output_point);
  block_sink().message(120, 0);
  cnvbck(rmtdat.machine_point, rmtdat.cl_point);
  split.pending = true;
  split.axes_cut |= s;
}

bool beyond(int32_t code) { return code == 1 || code == 2; }

// A change of solution after a point that had only one solution within the travel: the move
// is cut where the old solution leaves the travel, towards the target in the old solution
// (the rejected point R(1241..1245) of the conversion). false when it cannot be cut there.
bool cut_in_old_solution(SplitMove& split) {
  if (!L(820)) return false;  // the conversion kept no point of the old solution
  keep_target(split);
  double t[6], ang[2][2];
  int32_t nviol[2], viol[2][2];
  part_frame(rmtdat.cl_point, t);
  cvpt5(t, ang, nviol, viol);
  const int old = I(1636) == 2 ? 1 : 0;
  const int32_t s = beyond(viol[old][0]) ? 1 : beyond(viol[old][1]) ? 2 : 0;
  if (s != 0 && limpos(s)) {
    at_limit(split, s);
    return true;
  }
  I(1636) = split.solution;
  return false;
}

}  // namespace

void SplitMove::resume() {
  movf(5, machine, rmtdat.machine_point);
  movf(6, cl, rmtdat.cl_point);
  movf(3, rmtdat.machine_point, rmtdat.output_point);
  I(1636) = solution;
  pending = false;
  L(821) = 0;
}

bool rotary_checks(SplitMove& split) {
  bool go_on = true;
  if (!lmtdat.rapid && !lmtdat.cycle && imtdat.solution_chosen != 0) {
    if (imtdat.solution_chosen != I(1636)) {
      if (!(L(815) && L(821) && cut_in_old_solution(split))) {
        block_sink().message(115, 0);
        if (L(815)) {
          int32_t res = 0;
          rotopp(res);
          if (res != 0) go_on = false;
        }
      }
    } else {
      int32_t code4 = 0, code5 = 0;
      check_axis(1, code4);
      check_axis(2, code5);
      int32_t s = 0;
      if (code4 != 0 && !(split.axes_cut & 1)) s = 1;
      else if (code5 != 0 && !(split.axes_cut & 2)) s = 2;
      if (s != 0) {
        keep_target(split);
        movf(5, rmtdat.machine_point, &R(1241));
        if (limpos(s)) at_limit(split, s);
        else I(1636) = split.solution;
      }
    }
  }
  L(821) = 0;
  return go_on;
}

// Stand-ins for the routines of the motion processor that this build does not have: the
// rotary clamps, the rotary limit cut and the repositioning for a solution change, the
// linearised multi-axis move and the index tables. Each does the least its callers need: the
// plain path of a machine without the feature, or, where the post words rely on some output,
// the simplest form of it. The comment above each says what the full routine does.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/motion.h"
#include "post/motion/motion_areas.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/messages.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "syss/shar/byte_helpers.h"

// ---- Linear and rapid moves ------------------------------------------------------------

// The full routine writes the clamp and unclamp blocks of the rotary axes; none here.
void aclamp(int32_t) {}

// ---- Rotary axes and index tables ------------------------------------------------------

// The full routine subdivides a multi-axis move until the tool path keeps the tolerance of
// LINTOL. Here the move is written whole, as a straight move of all five axes, with message 42.
void mlxmot() {
  block_sink().message(42, 0);
  movf(3, rmtdat.machine_point, rmtdat.output_point);
  linmot(1, 1, I(6), 3);
}

// The full routine repositions for a change of the rotary solution: it retracts from the
// part, turns to the other solution and re-engages at the same part point. Here the move goes
// on in the new solution, with message 119, and the point is not finished (res 0).
void rotopp(int32_t& res) {
  res = 0;
  block_sink().message(119, 0);
}

// The full routine works out the target angle of rotary axis a within its range and sense of
// rotation. Here the machine angle is checked against the travel limits as it stands.
void limchk(int32_t a, int32_t& beyond) {
  const double angle = rmtdat.machine_point[2 + a];
  beyond = angle > R(7 + 2 * a) || angle < R(8 + 2 * a) ? 1 : 0;
}

// The full routine moves rotary axis a to its travel limit by the rotary rules. Here the
// machine point becomes the point of the move from the previous machine point to the target
// R(1241..1245) where axis a meets the limit it runs into.
void limpos(int32_t a) {
  const double from = rmtdat.prev_machine_point[2 + a], to = R(1243 + a);
  const double limit = to > from ? R(7 + 2 * a) : R(8 + 2 * a);
  double f = to != from ? (limit - from) / (to - from) : 1.0;
  f = f < 0.0 ? 0.0 : f > 1.0 ? 1.0 : f;
  for (int i = 0; i < 5; ++i) {
    const double p = rmtdat.prev_machine_point[i];
    rmtdat.machine_point[i] = p + f * (R(1241 + i) - p);
  }
  rmtdat.machine_point[2 + a] = limit;
}

namespace {
double angle360(double a) {
  double r = std::fmod(a, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}
// The number of table stops I(984), kept within the items that hold their angles and codes.
int32_t stops() { return std::clamp(I(984), 0, 100); }
// The table stop (1..I(984)) of an angle: the first stop at or above it, else the last.
int32_t stop_of(double angle) {
  const int32_t n = stops();
  for (int32_t k = 1; k <= n; ++k)
    if (R(859 + k) >= angle360(angle) - 1e-9) return k;
  return n;
}
void index_block(int32_t first, int32_t event) {
  if (L(687) != 0) stevnt(8, 0, C_view(event));
  setup(first, 75, 1);
}
}  // namespace

// The full routine steps an index table to the stop nearest to the target by the rotary
// rules, with the index characters of the machine data. Here the index table of the fourth
// axis steps from its stop to the stop of the target: one block of code 259 a stop
// (I(983) = 3), one block of the axis word a stop with the angle of the stop reached (5), or
// one block with the M code I(1712 + i) of the target stop i (6).
void rotsel() {
  if (stops() < 1) return;
  const int32_t i = stop_of(rmtdat.rotate_angle[0]);
  const int32_t j = stop_of(xcomon.out(17));
  xcomon.cur(17) = R(859 + i);
  if (I(983) == 6) {
    if (i == j) return;
    xcomon.cur(31) = I(1712 + i);
    L(kRegisterFlag + 31) = 1;
    index_block(31, 411);
    xcomon.out(17) = xcomon.cur(17);
    return;
  }
  int32_t steps = i - j;
  if (steps < 0) steps += stops();
  for (int32_t s = 1; s <= steps; ++s) {
    if (I(983) == 3) {
      flgset(259, 1);
      index_block(31, 411);
    } else {
      xcomon.cur(17) = R(859 + (j - 1 + s) % stops() + 1);  // the stop reached
      L(kRegisterFlag + 17) = 1;
      index_block(17, 411);
    }
  }
  xcomon.cur(17) = R(859 + i);
  xcomon.out(17) = xcomon.cur(17);
}

// The full routine also sets the fourth axis up for the three-digit index table and takes
// the signed angle from its rotary word. Here the whole degrees of the target go out as three
// blocks of word 31, the hundreds, tens and units digit each added to the clockwise base
// I(1704) (the counter-clockwise base I(1705) for a negative angle), with code 18.
void hypdex() {
  const double angle = rmtdat.rotate_angle[0];
  const int32_t base = angle < 0.0 ? I(1705) : I(1704);
  const int32_t n = static_cast<int32_t>(std::min(std::fabs(angle), 999.0));
  const int32_t digits[3] = {n / 100, (n / 10) % 10, n % 10};
  flgset(18, 1);
  for (int32_t d : digits) {
    xcomon.cur(31) = base + d;
    L(kRegisterFlag + 31) = 1;
    index_block(31, 408);
  }
}

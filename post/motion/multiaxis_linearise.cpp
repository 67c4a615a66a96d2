// The linearised multi-axis move: a machine moving its linear and rotary axes together in a
// straight line of the machine coordinates leaves the straight line of the part; the move is
// cut into pieces, each shortened until the midpoint of the machine move, converted back,
// lies within the tolerance M(40) of the midpoint of the part move.
#include <algorithm>
#include <cmath>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "syss/shar/byte_helpers.h"

namespace {

// Shortenings of one piece before the linearisation gives up.
constexpr int32_t kShortenings = 20;
// Pieces of one move: a tolerance far below the size of the move would cut it into more
// blocks than any control can take; the rest then goes out whole.
constexpr int32_t kPieces = 1000;

// The piece from the previous point to the machine point.
void piece() {
  movf(3, rmtdat.machine_point, rmtdat.output_point);
  linmot(1, 1, I(6), 3);
}

// The distance of the midpoint of the machine move, converted back, from the midpoint of
// the CL move.
double deviation() {
  double cl[6], machine[5], back[6];
  for (int k = 0; k < 6; ++k) cl[k] = (rmtdat.prev_cl_point[k] + rmtdat.cl_point[k]) / 2.0;
  for (int k = 0; k < 5; ++k) machine[k] = (rmtdat.prev_machine_point[k] + rmtdat.machine_point[k]) / 2.0;
  cnvbck(machine, back);
  const double dx = back[0] - cl[0], dy = back[1] - cl[1], dz = back[2] - cl[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void mlxmot() {
  double target_cl[6], target_machine[5];
  movf(6, rmtdat.cl_point, target_cl);
  movf(5, rmtdat.machine_point, target_machine);
  // The solution state of the target's conversion: the shortened points are converted too.
  const int32_t solution = I(1636), l819 = L(819), l820 = L(820);
  double rejected[5];
  movf(5, &R(1241), rejected);
  auto restore_target = [&] {
    movf(6, target_cl, rmtdat.cl_point);
    movf(5, target_machine, rmtdat.machine_point);
    I(1636) = solution;
    L(819) = l819;
    L(820) = l820;
    movf(5, rejected, &R(1241));
  };
  // The whole (rest of the) move without linearisation, after message n.
  auto give_up = [&](int32_t n) {
    block_sink().message(n, 0);
    restore_target();
    piece();
  };
  cnvbck(rmtdat.prev_machine_point, rmtdat.prev_cl_point);
  const double tolerance = M(40);
  if (!std::isfinite(tolerance) || !(tolerance > 0.0)) {
    give_up(42);
    return;
  }
  int32_t shortenings = 0, pieces = 0, noted = 0;
  bool first = true;
  for (;;) {
    // The rotary axes the shorter way from the previous point.
    for (int k = 3; k < 5; ++k) {
      if (rmtdat.machine_point[k] - rmtdat.prev_machine_point[k] > 180.0) rmtdat.prev_machine_point[k] += 360.0;
      else if (rmtdat.machine_point[k] - rmtdat.prev_machine_point[k] < -180.0) rmtdat.prev_machine_point[k] -= 360.0;
    }
    double d = deviation();
    if (shortenings > kShortenings || pieces >= kPieces || !std::isfinite(d)) {
      give_up(42);
      break;
    }
    if (d < tolerance) {
      piece();
      ++pieces;
      if (first) {
        noted = I(1636);
        first = false;
      }
      movf(6, rmtdat.cl_point, rmtdat.prev_cl_point);
      movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
      if (shortenings == 0) break;
      // The rest of the move from the end of this piece.
      restore_target();
      first = true;
      shortenings = 0;
      continue;
    }
    // The piece shortened: the part point along the CL move, the tool axis from the rotary
    // angles along the machine move.
    d = std::max(d, M(41));
    double f = 0.98 * std::sqrt(tolerance / d);
    if (f < 0.5 && shortenings == 0) f = 0.5;
    for (int k = 0; k < 6; ++k)
      rmtdat.cl_point[k] = rmtdat.prev_cl_point[k] + (rmtdat.cl_point[k] - rmtdat.prev_cl_point[k]) * f;
    for (int k = 0; k < 5; ++k)
      rmtdat.machine_point[k] =
          rmtdat.prev_machine_point[k] + (rmtdat.machine_point[k] - rmtdat.prev_machine_point[k]) * f;
    if (!lmtdat.polar_mode) {
      double back[6];
      cnvbck(rmtdat.machine_point, back);
      movf(3, &back[3], &rmtdat.cl_point[3]);
    }
    convpt(rmtdat.cl_point, rmtdat.machine_point);
    if (first) {
      noted = I(1636);
      first = false;
    }
    ++shortenings;
    if (I(1636) != noted) {
      give_up(40);
      break;
    }
  }
  movf(6, rmtdat.cl_point, rmtdat.prev_cl_point);
  movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
}

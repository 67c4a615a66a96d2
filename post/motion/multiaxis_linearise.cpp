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

// The target of the move and the solution state of its conversion, kept while the
// shortened points are converted.
struct Target {
  double cl[6], machine[5], rejected[5];
  int32_t solution, l819, l820;

  void keep() {
    movf(6, rmtdat.cl_point, cl);
    movf(5, rmtdat.machine_point, machine);
    movf(5, &R(1241), rejected);
    solution = I(1636);
    l819 = L(819);
    l820 = L(820);
  }
  void restore() const {
    movf(6, cl, rmtdat.cl_point);
    movf(5, machine, rmtdat.machine_point);
    movf(5, rejected, &R(1241));
    I(1636) = solution;
    L(819) = l819;
    L(820) = l820;
  }
  // The whole (rest of the) move without linearisation, after message n.
  void give_up(int32_t n) const {
    block_sink().message(n, 0);
    restore();
    piece();
  }
};

// The pieces of the move to the target, from the previous point.
void pieces_to(const Target& target, double tolerance) {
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
      target.give_up(42);
      return;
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
      if (shortenings == 0) return;
      // The rest of the move from the end of this piece.
      target.restore();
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
      target.give_up(40);
      return;
    }
  }
}

}  // namespace

void mlxmot() {
  Target target;
  target.keep();
  cnvbck(rmtdat.prev_machine_point, rmtdat.prev_cl_point);
  // The rotary moves that follow are joined to the whole move, after its last piece: joined
  // to a piece they would be passed over while the pieces go on to the target.
  const int32_t combine = L(814);
  L(814) = 0;
  const double tolerance = M(40);
  if (!std::isfinite(tolerance) || !(tolerance > 0.0)) target.give_up(42);
  else pieces_to(target, tolerance);
  movf(6, rmtdat.cl_point, rmtdat.prev_cl_point);
  movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
  L(814) = combine;
  if (combine) rtrdhd();
}

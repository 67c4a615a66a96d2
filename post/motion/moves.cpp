// Linear and rapid moves: which axes move, and the blocks of a move in the order the
// machine allows (the axis-motion order I(1032)); a rapid in one block or in two (the
// spindle axis apart from the plane axes).
#include <cmath>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "post/motion/linear_move.h"
#include "post/motion/motion.h"
#include "post/output/output.h"
#include "syss/shar/byte_helpers.h"

using linear_moves::third_flag;

// Turns the current output point into motion blocks through linmot, which hands on to linear_move.
// rapmot chooses between one block for all axes and two blocks made by zout and xyout, whose order
// follows the sign of the spindle travel. The three share rmtdat.output_point, the travel and
// plane distance in rmtdat and the flags in lmtdat, so rapmot must set the distances before it
// calls either.
void linmot(int32_t x, int32_t y, int32_t t, int32_t r) { linear_moves::linear_move(x, y, t, r); }

void rapmot() {
  imtdat.rapid_moves = 0;
  lmtdat.rapid = 1;
  // xyout and zout set rapid to 1 again before their linmot, so the 0 set here lasts only on the
  // one-block path.
  if (L(687)) {
    lmtdat.event_rapid = 1;
    lmtdat.rapid = 0;
  }
  const int32_t k = I(1079) >= 1 && I(1079) <= 3 ? I(1079) : 3;
  double* out = rmtdat.output_point;
  if (L(1) && I(1) != 0) {
    // I(2157) = 0 gives the factor 1 and I(2157) = 1 gives -1. A spindle axis going from 10 to 50
    // then travels +40 (retract) or -40 (plunge); zero travel takes the plunge branch.
    const double s = 1.0 - 2.0 * I(2157);
    rmtdat.rapid_spindle_travel = (out[k - 1] - rmtdat.last_axis[k - 1]) * s;
    const double rounded[3] = {rnd(out[0], I(214)), rnd(out[1], I(215)), rnd(out[2], I(216))};
    discal(4, rounded, rmtdat.prev_output_point, rmtdat.rapid_plane_distance);
    if (rmtdat.rapid_spindle_travel > 0.0) {
      // Retract: the spindle axis first.
      double kept = 0.0;
      const bool aside = I(2159) == 1 || I(2160) == 1;
      // zout reads this distance to pass linmot 3 or 0; the zero makes it see no plane move. The
      // true value is put back before xyout.
      if (aside) {
        kept = rmtdat.rapid_plane_distance;
        rmtdat.rapid_plane_distance = 0.0;
      }
      if (L(689)) rmtdat.corner_cosine = 0.0;
      if (lmtdat.full_position) lmtdat.spindle_block = 1;
      synout(I(8010));
      zout(out[k - 1]);
      lmtdat.spindle_block = 0;
      if (L(689)) lmtdat.corner_again = 1;
      if (lmtdat.full_position) {
        lmtdat.full_position = 0;
        lmtdat.full_position_in_rapid = 1;
      }
      if (lmtdat.full_position_in_rapid) {
        // The axes flagged here are the two of the plane block still to come; the plunge branch
        // flags the spindle axis instead.
        if (k != 1) L(893) = 1;
        if (k != 2) L(894) = 1;
        if (k != 3) third_flag(I(6)) = 1;
        if (L(724)) {
          if (I(895) == 1) L(909) = 1;
          if (I(896) == 1) L(910) = 1;
        }
      }
      if (aside) rmtdat.rapid_plane_distance = kept;
      synout(I(8010));
      xyout(out);
    } else {
      // Plunge: the plane first.
      if (L(689)) rmtdat.corner_cosine = 0.0;
      lmtdat.spindle_block = 0;
      synout(I(8010));
      xyout(out);
      if (L(689)) lmtdat.spindle_block = 1;
      if (lmtdat.full_position) {
        lmtdat.full_position = 0;
        lmtdat.full_position_in_rapid = 1;
      }
      if (lmtdat.full_position_in_rapid) {
        if (k == 1) L(893) = 1;
        else if (k == 2) L(894) = 1;
        else third_flag(I(6)) = 1;
      }
      // The plane move is already out, so zout must not count it as pending.
      rmtdat.rapid_plane_distance = 0.0;
      synout(I(8010));
      zout(out[k - 1]);
      lmtdat.spindle_block = 0;
    }
    lmtdat.full_position_in_rapid = 0;
  } else {
    if (L(689)) slomot();
    synout(I(8010));
    linmot(1, 1, I(6), 3);
  }
  // Set here too because zout can return without writing, as when I(6) is 0.
  rmtdat.last_axis[k - 1] = out[k - 1];
  rmtdat.machine_point[k - 1] = out[k - 1];
  // The previous points move up only after the blocks, since the travel and distance above are
  // measured from the old ones.
  movf(6, rmtdat.cl_point, rmtdat.prev_cl_point);
  movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
  movf(3, out, rmtdat.prev_output_point);
  clrflg();
}

void xyout(const double* p) {
  if (lmtdat.full_position && lmtdat.full_position_in_rapid && std::fabs(rmtdat.rapid_plane_distance) < M(41))
    return;
  lmtdat.rapid = 1;
  int32_t f[3] = {0, 0, 0};
  for (int k = 1; k <= 3; ++k) {
    // The spindle axis keeps its value in output_point and its flag stays 0.
    if (k == I(1079)) continue;
    rmtdat.output_point[k - 1] = p[k - 1];
    f[k - 1] = 1;
  }
  linmot(f[0], f[1], f[2], 3);
  ++imtdat.rapid_moves;
}

void zout(double v) {
  const bool both = lmtdat.full_position && lmtdat.full_position_in_rapid;
  if ((both && std::fabs(rmtdat.rapid_spindle_travel) < M(41)) || I(6) == 0) return;
  lmtdat.rapid = 1;
  const int32_t r = (!both && rmtdat.rapid_plane_distance < M(41)) ? 3 : 0;
  const int32_t k = I(1079) >= 1 && I(1079) <= 3 ? I(1079) : 3;
  rmtdat.output_point[k - 1] = v;
  linmot(k == 1 ? 1 : 0, k == 2 ? 1 : 0, k == 3 ? I(6) : 0, r);
  ++imtdat.rapid_moves;
}

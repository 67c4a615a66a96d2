// What the rotary axis words and the rotary travel limits share inside the motion
// processor: the rounding of an angle to the axis resolution, the renumbering of an angle by
// whole turns, the limit state of a target angle, and the rotation of a move in the
// numbering of the previous register. s is the axis, 1 the 4th, 2 the 5th.
#pragma once

#include <cstdint>

#include "include/machine_data.h"
#include "post/motion/motion.h"

namespace rotary {

// a rounded to the resolution R(15 + s), I(7 + s) of axis s.
inline double round_angle(double a, int32_t s) { return rndf(a, R(15 + s), I(7 + s)); }
// a brought near the range max..min by whole turns at once, so that the turn-by-turn loops
// that renumber it stay short for any finite value; a value that is not finite is returned
// as it is.
double near_range(double a, double max, double min);
// 0 when a lies within max..min (tolerance 1e-9), 1 above, 2 below.
int32_t limit_state(double max, double min, double a);
// The limit state of the target a of axis s: a range through 0 (both limits within 0 to 360,
// the maximum below the minimum; a is reduced into [0, 360)), else above or below the
// limits, a target at a limit within 0.9 of a unit of the word's last digit counting as
// within.
int32_t range_state(int32_t s, double& a);
// The rotation d of axis s from the previous register to the register r (d on entry the
// rotation reduced into [0, 360) and rounded) for the modes that count their angles beyond
// a turn: ROTATE absolute (direction 2) the plain difference, else the shorter way (a half
// turn from a register at or above 0 the negative way), brought to the ROTATE direction,
// rounded; a the target, r itself when both limits lie within 0 to 360 (L(7 + s)), else the
// previous register plus d. r: rmtdat.rotate_direction.
void multi_turn(int32_t s, double r, double previous, double& a, double& d);

}  // namespace rotary

// Terms the canned cycles and their simulation share: the spindle axis and its sign, the
// word addresses of the axes, the cycle's function code and the dwell of the cycle in
// seconds.
#pragma once

#include <cstdint>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "post/motion/motion.h"

namespace cycle {

// The spindle axis a (1 X, 2 Y, 3 Z); a value outside 1..3 counts as Z for the levels.
inline int32_t axis() { return I(1079) >= 1 && I(1079) <= 3 ? I(1079) : 3; }

// +1 when the tool points along the negative spindle axis (I(2157) = 0), else -1: levels
// along the spindle axis are measured with this sign.
inline double sign() { return I(2157) == 1 ? -1.0 : 1.0; }

// The word address of linear axis k (1..3): X 1, Y 2, the third axis 3, 9 or 8 by I(6).
inline int32_t address_of(int32_t k) {
  if (k != 3) return k;
  return I(6) == 2 ? 9 : I(6) == 3 ? 8 : 3;
}

// The function code of position code p: p + 17, or p + 9 for the countersinks 10 to 13
// (they share the codes of the first four drill forms).
inline int32_t function_code(int32_t p) { return p >= 10 && p <= 13 ? p + 9 : p + 17; }

// Seconds of a dwell given in revolutions, at the spindle speed in force; a speed below 0.5
// (a stopped spindle) is taken as 1.0 so that nothing is divided by zero.
inline double seconds_of_revolutions(double revolutions) {
  const double rpm = spindle_speed();
  return revolutions * 60.0 / (rpm >= 0.5 ? rpm : 1.0);
}

}  // namespace cycle

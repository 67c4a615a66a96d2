// Angle reduction into [0, 360) and the travel-limit code of a rotary angle.
#include <cmath>

#include "include/machine_data.h"
#include "post/motion/motion.h"

double ang360(double a) {
  if (!std::isfinite(a)) return a;
  // A huge angle is brought near the range first, so that the loops below end quickly.
  if (std::fabs(a) > 720.0) a = std::fmod(a, 360.0);
  while (a > 360.0 || std::fabs(a - 360.0) <= 1e-8) a -= 360.0;
  while (a < 0.0 && std::fabs(a) > 1e-8) a += 360.0;
  return a;
}

void limrot(double a, int32_t s, int32_t& code) {
  double max = R(7 + 2 * s), min = R(8 + 2 * s);
  if (max <= min) min -= 360.0;
  if (L(7 + s)) {
    if (a > max) {
      max += 360.0;
      min += 360.0;
    }
  } else if (std::isfinite(a) && std::isfinite(max)) {
    if (a - max > 720.0) a = max + std::fmod(a - max, 360.0);  // a huge angle first
    while (a > max) a -= 360.0;
  }
  a = rndf(a, R(15 + s), I(7 + s));
  minmxf(max, min, a, code);
}

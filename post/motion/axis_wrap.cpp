// Wrapping a linear axis onto a rotary axis: the linear coordinate becomes an angle on a
// cylinder of the wrap diameter, and a large rotation is made in steps of at most the wrap
// step, the other linear axes following in proportion.
#include <cmath>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "syss/shar/byte_helpers.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

void subrot(int32_t m) {
  const int32_t r = imtdat.wrap_rotary_axis == 2 ? 4 : 3;  // the angle in the machine point
  const int32_t l = imtdat.wrap_linear_axis >= 1 && imtdat.wrap_linear_axis <= 3 ? imtdat.wrap_linear_axis - 1 : 1;
  double& diameter = rmtdat.wrap_diameter;
  if (diameter < M(41)) diameter = M(41);
  double* q = rmtdat.machine_point;
  double* prev = rmtdat.prev_machine_point;
  double* out = rmtdat.output_point;
  // 2. The linear axis does not move; its travel turns the rotary axis.
  q[r] = q[l] * 360.0 / (kPi * diameter);
  q[l] = prev[l];
  movf(3, q, out);
  // 3. The rotation from the angle the last wrapped move reached, and its sense.
  const double delta = q[r] - rmtdat.wrap_start_angle;
  const double sign = delta < 0.0 ? -1.0 : 1.0;
  double& sense = rmtdat.rotate_direction[r - 3];
  double target[5];
  movf(5, q, target);
  // 4. The steps; the caller writes the last piece.
  const double step = rmtdat.wrap_step;
  double remaining = std::fabs(delta);
  if (m != 3 && step <= 0.0) {
    // A step of no length would never get there: the rotation is made in one piece.
    if (step < remaining) block_sink().message(9, 0);
  } else if (m != 3) {
    const int32_t s = I(1079) >= 1 && I(1079) <= 3 ? I(1079) - 1 : 2;
    while (step < remaining) {
      for (int k = 0; k < 3; ++k) q[k] = prev[k] + (target[k] - prev[k]) * step / remaining;
      movf(3, q, out);
      sense = sign;
      q[r] = prev[r] + sign * step;
      if (m == 1) {
        if (L(1)) {
          // A two-block rapid: a spindle axis that goes up gets there first, at the
          // angle it starts from; the steps then move the other axes.
          if (out[s] - rmtdat.last_axis[s] > 0.0) {
            q[r] = prev[r];
            zout(target[s]);
            q[r] = prev[r] + sign * step;
          }
          out[s] = rmtdat.last_axis[s];
          xyout(out);
        } else {
          rapmot();
        }
      } else if (m == 2) {
        linmot(1, 1, I(6), 3);
      }
      const double left = remaining - step;
      // A remainder too large for the step to change it has no end.
      if (!(left < remaining)) break;
      remaining = left;
      prev[r] = q[r];
      movf(3, q, prev);
    }
  }
  // 5. The last piece reaches the target; its angle starts the next wrapped move.
  movf(5, target, q);
  movf(5, q, out);
  sense = sign;
  rmtdat.wrap_start_angle = q[r];
}

// The span measure of a circle: the angle between the radii of one span, and whether the
// span rises or falls along the plane normal enough to make the circle a helix.
#include <algorithm>
#include <cmath>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "post/motion/circles.h"
#include "post/motion/motion.h"
#include "syss/shar/byte_helpers.h"
#include "syss/vn02/vectors.h"

namespace {
constexpr double kRadiansToDegrees = 57.29577951308235;
constexpr double kZeroTolerance = 1.0e-10;
}  // namespace

void hlxsb() {
  const int32_t n = icircl.plane - 1;
  if (n < 0 || n > 2) {
    rcircl.span_angle = 0.0;
    rcircl.end_radius = 0.0;
    if (!L(680)) R(1089) = 0.0;
    return;
  }
  const bool polar = lmtdat.polar_mode != 0;
  // Tilt of the end point's tool axis from the plane normal. The axis is a direction: its
  // machine image is taken against the image of the origin, so that TRANS, ORIGIN and the
  // tool offsets (which move points, not directions) leave it as it is.
  double t = 0.0;
  if (imtdat.reals_per_point == 6) {
    const double origin[3] = {0.0, 0.0, 0.0};
    double a[3], o[3];
    cnvxyz(&rcircl.end_point[3], a);
    cnvxyz(origin, o);
    t = 1.0 - std::fabs(a[n] - o[n]);
  }
  double s[3], e[3];
  if (polar) {
    movf(3, rcircl.start_point, s);
    movf(3, rcircl.end_point, e);
  } else {
    cnvxyz(rcircl.start_point, s);
    cnvxyz(rcircl.end_point, e);
  }
  const double dz = polar ? rcircl.end_point[n] - rcircl.start_point[n] : e[n] - rmtdat.prev_machine_point[n];
  const double* centre = polar ? rcircl.centre : rcircl.centre_m;
  for (int k = 0; k < 3; ++k) {
    rcircl.start_vec[k] = s[k] - centre[k];
    rcircl.end_vec[k] = e[k] - centre[k];
  }
  rcircl.start_vec[n] = 0.0;
  rcircl.end_vec[n] = 0.0;
  vmag3(rcircl.end_vec, rcircl.end_radius);
  double start_radius = 0.0;
  vmag3(rcircl.start_vec, start_radius);
  // A radius of no length has no direction: the span has no angle (the set-up refuses a
  // point at the centre).
  double angle = 0.0;
  if (start_radius > kZeroTolerance && rcircl.end_radius > kZeroTolerance) {
    double us[3], ue[3], c = 0.0;
    int32_t ok = 0;
    untv3(rcircl.start_vec, ok, us);
    untv3(rcircl.end_vec, ok, ue);
    vdot3(us, ue, c);
    c = std::clamp(c, -1.0, 1.0);
    arctan(std::sqrt(1.0 - c * c), c, angle);
  }
  rcircl.span_angle = angle * kRadiansToDegrees;
  if (L(680)) return;
  R(1089) = 0.0;
  const double rise = std::fabs(dz);
  if (angle >= M(41) && t < 0.0001 && (rise > M(41) || peqztl(rise, M(41), 1e-9)))
    R(1089) = std::fabs(rcircl.direction * rcircl.span_angle + rcircl.swept);
}

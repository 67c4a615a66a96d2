// Chord linearisation of MOVARC circles and the TOL post word.
#include "post/run/arctl.h"

#include <cmath>
#include <numbers>

#include "include/cl_record.h"
#include "include/run_state.h"
#include "post/run/iso_reader.h"
#include "syss/vn02/vectors.h"

namespace {
// Turns a circular move into chord points whose straight joins stay near the arc. arctl stores the
// tolerance in isorel, the one piece of shared state written here; the other routines work purely
// on their arguments. h099p builds the frame of the circle axis, numchd divides the arc in that
// plane into angular steps, and nxtchd turns an angle counted from the start into a point. Angles
// run counter-clockwise throughout, so the direction of the axis decides which way round the arc
// goes.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Bound of the chord count: a tolerance that would need more chords than this is too fine
// for any machine, and the count must fit its 32-bit field.
constexpr double kMaxChords = 1.0e6;
}  // namespace

void arctl() {
  if (iclrdt.value_counts[0] < 1) {
    iso_pp_error(6, 0);
    return;
  }
  const double t = rclrdt.values[0] * rclrdt.length_factor;
  // Written as a negated comparison so that a NaN is refused as well.
  if (!(t > 0.0)) {
    iso_pp_error(9, 0);
    return;
  }
  isorel.chord_tolerance = t;
}

namespace chord {

void untv3(const double* v, int32_t& ok, double* unit) {
  const double m = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(m > kZero)) {
    ok = 0;
    unit[0] = unit[1] = unit[2] = 0.0;
    return;
  }
  ok = 1;
  const double a = v[0] / m, b = v[1] / m, c = v[2] / m;
  unit[0] = a;
  unit[1] = b;
  unit[2] = c;
}

void untv2(const double* v, int32_t& ok, double* unit) {
  const double m = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  if (!(m > kZero)) {
    ok = 0;
    unit[0] = unit[1] = 0.0;
    return;
  }
  ok = 1;
  const double a = v[0] / m, b = v[1] / m;
  unit[0] = a;
  unit[1] = b;
}

void arctan(double y, double x, double& angle) {
  // A tiny negative y counts as 0, so a point on the positive x axis gives 0 and not nearly 2 pi.
  if (std::fabs(y) <= kZero) {
    angle = x >= 0.0 ? 0.0 : std::numbers::pi;
  } else if (std::fabs(x) <= kZero) {
    angle = y >= 0.0 ? std::numbers::pi / 2.0 : 1.5 * std::numbers::pi;
  } else {
    angle = std::atan(y / x);
    if (x > 0.0 && y < 0.0) angle += kTwoPi;
    if (x < 0.0) angle += std::numbers::pi;
  }
}

}  // namespace chord

void h099p(const double* a, double* frame) {
  double u[3];
  // Both choices are perpendicular to a; the switch keeps u from shrinking to nothing when the
  // axis is close to (0, 1, 0).
  if (std::fabs(a[1]) > 0.9) {
    u[0] = 0.0;
    u[1] = a[2];
    u[2] = -a[1];
  } else {
    u[0] = a[2];
    u[1] = 0.0;
    u[2] = -a[0];
  }
  int32_t ok = 0;
  chord::untv3(u, ok, frame);
  vcrs3(a, frame, frame + 3);
  vmov3(a, frame + 6);
}

double h200(const double* a, const double* b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1];
  return dx * dx + dy * dy;
}

void numchd(double r, const double* s, const double* c, const double* e, double t, int32_t& count,
            double& first, double& later, double& total) {
  first = later = total = 0.0;
  if (r <= chord::kZero || std::sqrt(h200(s, e)) <= chord::kZero) {
    count = -1;
    return;
  }
  // Keeps r - t above 0 for the division and the root below.
  if (r - chord::kZero <= t || !(t > 0.0)) {
    count = 0;
    return;
  }
  double as = 0.0, ae = 0.0;
  chord::arctan(e[1] - c[1], e[0] - c[0], ae);
  chord::arctan(s[1] - c[1], s[0] - c[0], as);
  double b = ae - as;
  // From 350 to 10 degrees the difference is -340, which becomes 20.
  if (b < 0.0) b += kTwoPi;
  if (b <= chord::kZero) {
    // The end lies on the ray from the centre through the start: no arc to cut.
    count = 0;
    return;
  }
  // theta is half the angle of a chord with arc height t: r = 10 and t = 1 give theta 0.451 and f
  // 0.902.
  const double theta = std::atan(std::sqrt(2.0 * r * t - t * t) / (r - t));
  const double f = 2.0 * theta;
  if (std::fabs(b) <= 2.0 * f) {
    count = 1;
    first = later = b / 2.0;
  } else if (std::fabs(b) < 3.0 * f) {
    count = 2;
    first = later = b / 3.0;
  } else {
    // The first and last steps are f; the rest is shared evenly by n - 1 steps no wider than f,
    // unless the cap applies. With f = 0.902 and a half circle, 1.337 / 0.902 truncates to 1, so n
    // = 3 and later = 0.669.
    double n = std::trunc(std::fabs((b - 2.0 * f) / f)) + 2.0;
    if (n > kMaxChords) n = kMaxChords;
    count = static_cast<int32_t>(n);
    first = f;
    later = (b - 2.0 * f) / (n - 1.0);
  }
  total = 2.0 * first + later * (count - 1);
}

void nxtchd(const double* c, const double* s, double r, double angle, double* point) {
  double v[2] = {s[0] - c[0], s[1] - c[1]};
  int32_t ok = 0;
  chord::untv2(v, ok, v);
  const double ca = std::cos(angle), sa = std::sin(angle);
  point[0] = c[0] + r * (v[0] * ca - v[1] * sa);
  point[1] = c[1] + r * (v[0] * sa + v[1] * ca);
}

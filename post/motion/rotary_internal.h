// What the rotary axis words and the rotary travel limits share inside the motion
// processor: the rounding of an angle to the axis resolution, the renumbering of an angle by
// whole turns, the limit state of a target angle, and the rotation of a move in the
// numbering of the previous register. s is the axis, 1 the 4th, 2 the 5th.
#pragma once

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "post/motion/motion.h"

// The rounding of the angles of each rotary axis (round_angle), kept between calls: the
// resolution last used with its factor 1 / (10^-n x res) (rndf's factor, worked out again
// when R(15 + s) or I(7 + s) changes), and the last two angles round_ready gave. An angle
// that rounding gave comes back unchanged when rounded again: it is q = k / f for a whole k,
// and for 1 <= |k| <= 2^31 with 10^-6 < |f| < 10^12, q f lies within 2^-20 of k, so the
// millionth added and the rounding to a whole number give k back, and k / f is q again. The
// angles kept are those of that range (bound: 2^30 / |f|, 0 where f is outside its range);
// a zero is not kept, since rounding -0 gives +0. Entry i of each table is axis i + 1.
struct angrnd_area {
  double res[2] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  int32_t n[2] = {0, 0};
  bool zero[2] = {false, false};  // a resolution below 1e-10: every angle rounds to 0
  double factor[2] = {0.0, 0.0};
  double bound[2] = {0.0, 0.0};
  // A bound on how far the rounding and a few additions after it move an angle up to 720: a
  // unit of the resolution (1 / |f|) and 1e-9, where the rounding moves it by half a unit and
  // a millionth of one and the additions by far less than 1e-9; 0 where the rounding does
  // not keep angles near (f outside its range, or every angle rounded to 0).
  double reach[2] = {0.0, 0.0};
  // The angles kept: the last one that round_ready gave and the one before it.
  double newer[2] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  double older[2] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
};
extern angrnd_area angrnd;

namespace rotary {

// The rounding of axis i + 1 set to the resolution res, n: the factor worked out, no angle
// kept. w: angrnd.
void set_angle_resolution(int i, double res, int32_t n);
#ifdef VNRX_CHECK_TRACKING
// The check build: an angle kept as rounded must be what rounding it again gives.
void check_kept_angle(double a, int32_t s);
#endif

// The rounding of axis s (1 or 2) made ready for its resolution R(15 + s), I(7 + s): set
// again when either changed since the last rounding. w: angrnd.
inline void rounding_ready(int32_t s) {
  assert(s == 1 || s == 2);
  angrnd_area& g = angrnd;
  const int i = s - 1;
  const double res = R(15 + s);
  const int32_t n = I(7 + s);
  if (res != g.res[i] || n != g.n[i]) [[unlikely]]
    set_angle_resolution(i, res, n);
}
#ifdef VNRX_CHECK_TRACKING
// The check build: the rounding of axis s must be ready for the resolution the axis has now.
void check_rounding_ready(int32_t s);
#endif

// a rounded to the resolution of axis s (1 or 2) as rndf rounds it, the rounding made ready
// (rounding_ready) with nothing between that could change R(15 + s) or I(7 + s): the
// angles of one point, one after another. r, w: angrnd.
[[gnu::always_inline]] inline double round_ready(double a, int32_t s) {
  assert(s == 1 || s == 2);
#ifdef VNRX_CHECK_TRACKING
  check_rounding_ready(s);
#endif
  angrnd_area& g = angrnd;
  const int i = s - 1;
  if (a == g.newer[i] || a == g.older[i]) {
#ifdef VNRX_CHECK_TRACKING
    check_kept_angle(a, s);
#endif
    return a;
  }
  if (g.zero[i]) [[unlikely]]
    return 0.0;
  const double f = g.factor[i];
  const double r = rnd_units(a * f) / f;
  if (r != 0.0 && std::fabs(r) <= g.bound[i]) {
    g.older[i] = g.newer[i];
    g.newer[i] = r;
  }
  return r;
}

// a rounded as round_ready rounds it (the rounding ready), without looking among the angles
// kept nor keeping the result: for a rotation, which only round_unless_rounded asks for
// again. r: angrnd.
[[gnu::always_inline]] inline double round_fresh(double a, int32_t s) {
  assert(s == 1 || s == 2);
#ifdef VNRX_CHECK_TRACKING
  check_rounding_ready(s);
#endif
  const angrnd_area& g = angrnd;
  if (g.zero[s - 1]) [[unlikely]]
    return 0.0;
  const double f = g.factor[s - 1];
  return rnd_units(a * f) / f;
}
// d rounded as round_ready rounds it (the rounding ready), where rounded is an angle the
// rounding gave with the resolution it has now: d itself where it is that angle, bit for bit,
// and one that rounding gives back unchanged (not 0, within the bound: see angrnd_area),
// else d rounded afresh. r: angrnd.
[[gnu::always_inline]] inline double round_unless_rounded(double d, double rounded, int32_t s) {
  if (std::bit_cast<uint64_t>(d) == std::bit_cast<uint64_t>(rounded) && d != 0.0 &&
      std::fabs(d) <= angrnd.bound[s - 1]) {
#ifdef VNRX_CHECK_TRACKING
    check_rounding_ready(s);
    check_kept_angle(d, s);
#endif
    return d;
  }
  return round_fresh(d, s);
}

// a rounded to the resolution R(15 + s), I(7 + s) of axis s (1 or 2), as rndf rounds it.
// r, w: angrnd.
inline double round_angle(double a, int32_t s) {
  rounding_ready(s);
  return round_ready(a, s);
}
// a brought near the range max..min by whole turns at once, so that the turn-by-turn loops
// that renumber it stay short for any finite value; a value that is not finite is returned
// as it is.
double near_range(double a, double max, double min);
// 0 when a lies within max..min (tolerance 1e-9), 1 above, 2 below.
int32_t limit_state(double max, double min, double a);
// A travel through 0: both limits within 0 to 360, the maximum below the minimum.
inline bool range_through_zero(double max, double min) {
  return max < min && max >= 0.0 && max <= 360.0 && min >= 0.0 && min <= 360.0;
}
// range_state of a target that does not lie plainly within the limits.
int32_t range_state_outside(int32_t s, double& a);
// The limit state of the target a of axis s: a range through 0 (a is reduced into [0, 360)),
// else above or below the limits, a target at a limit within 0.9 of a unit of the word's
// last digit counting as within.
// a lies within the limits max and min of an axis, its range not through 0: there the
// tolerance at a limit changes nothing (most targets).
inline bool plainly_within(double max, double min, double a) {
  return a <= max && a >= min && !range_through_zero(max, min);
}
inline int32_t range_state(int32_t s, double& a) {
  if (plainly_within(R(7 + 2 * s), R(8 + 2 * s), a)) return 0;
  return range_state_outside(s, a);
}
// The rotation d of axis s from the previous register to the register r (d on entry the
// rotation reduced into [0, 360) and rounded) for the modes that count their angles beyond
// a turn: ROTATE absolute (direction 2) the plain difference, else the shorter way (a half
// turn from a register at or above 0 the negative way), brought to the ROTATE direction,
// rounded; a the target, r itself when both limits lie within 0 to 360 (L(7 + s)), else the
// previous register plus d. The rounding of the axis is ready (rounding_ready): both callers
// have just rounded the rotation, which is rounded again only where the mode changed it.
// r: rmtdat.rotate_direction.
[[gnu::always_inline]] inline void multi_turn(int32_t s, double r, double previous, double& a, double& d) {
  const double dir = rmtdat.rotate_direction[s - 1];
  const double rounded = d;
  if (dir == 2.0) {
    d = r - previous;
  } else {
    if (d > 180.0) d -= 360.0;
    if (std::fabs(d - 180.0) <= 1e-7 && previous >= 0.0) d = -180.0;
    if (dir == 1.0 && d < 0.0) d += 360.0;
    if (dir == -1.0 && d > 0.0) d -= 360.0;
  }
  d = round_unless_rounded(d, rounded, s);
  a = L(7 + s) ? r : previous + d;
}

}  // namespace rotary

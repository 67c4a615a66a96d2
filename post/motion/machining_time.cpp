// Machining time: the length of a move, the time of a block by its kind, and the totals
// of the run, of the tool in use and, on a merging lathe, of the head that moves.
#include <algorithm>
#include <cmath>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"

namespace {
constexpr double kDegreesToRadians = 0.01745329251994328;

// The time of a block added to the totals (timadd), inline in setime.
[[gnu::always_inline]] inline void add_time(double t) {
  int32_t tool;
  if (I(1166) == 2 || I(1166) == 3) {
    const int head = lppmsc.at(runflag::kSecondHead) ? 1 : 0;
    rmrgdt.head_time[head] += t;
    rmtdat.machining_time = rmrgdt.base_time + std::max(rmrgdt.head_time[0], rmrgdt.head_time[1]);
    tool = ippmsc.at(runflag::kToolNumber);
  } else {
    rmtdat.machining_time += t;
    tool = ippmsc.at(runflag::kToolNumber);
  }
  if (tool >= 1 && tool <= 200) rppmsc.at(runflag::kToolTimes + tool - 1) += t;
}
}

namespace {
// The distance of the point v from the axis 1 (X), 2 (Y) or 3 (Z) through the origin, from
// the origin for any other axis: the coordinate along the axis taken as 0, whose square adds
// nothing (+0 to a sum of squares), so it is left out.
[[gnu::always_inline]] inline double radius_about(const double* v, int32_t axis) {
  switch (axis) {
    case 1: return std::sqrt(v[1] * v[1] + v[2] * v[2]);
    case 2: return std::sqrt(v[0] * v[0] + v[2] * v[2]);
    case 3: return std::sqrt(v[0] * v[0] + v[1] * v[1]);
    default: return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  }
}

// The lengths along the rotary moves of the block (part, 0 for an axis that does not turn)
// for the spindle axis k.
inline void rotary_parts(int32_t k, double* part) {
#pragma GCC unroll 2
  for (int j = 0; j < 2; ++j) {
    const double delta = rmtdat.rotary_travel[j];
    if (delta == 0.0) continue;
    const int32_t kind = I(4 + j);
    const int32_t axis = I(2 + j);
    if (kind == 0 || kind == 1) {
      if (I(2132) == 0) {
        double rho;
        if (lmtdat.wrap) {
          rho = rmtdat.wrap_diameter;
        } else {
          rho = (radius_about(rmtdat.cl_point, axis) + radius_about(rmtdat.prev_cl_point, axis)) / 2.0;
        }
        rmtdat.rotary_feed_radius = rho;
        part[j] = std::fabs(delta * rho * kDegreesToRadians);
      } else if (R(1211 + j + 1) != 0.0) {
        part[j] = std::fabs(delta) / R(1211 + j + 1);
      }
    } else if (kind == 2 || kind == 3) {
      if (I(2132) == 0) {
        const double along = k >= 1 && k <= 3 ? rmtdat.tool_offset[k - 1] : 0.0;
        const double rho = I(2134) == 0 ? along + M(44) : M(44);
        part[j] = std::fabs(delta * rho * kDegreesToRadians);
      } else if (R(1211 + j + 1) != 0.0) {
        part[j] = std::fabs(delta) / R(1211 + j + 1);
      }
    }
  }
}

// The travel from D (the start) to a in part coordinates: both ends converted back with
// their rotary angles. Kept out of discal, whose common case needs none of its room.
[[gnu::noinline]] void part_travel(const double* a, double* D) {
  const double qb[5] = {D[0], D[1], D[2], rmtdat.prev_machine_point[3], rmtdat.prev_machine_point[4]};
  const double qa[5] = {a[0], a[1], a[2], rmtdat.output_point[3], rmtdat.output_point[4]};
  double pb[6], pa[6];
  cnvbck(qb, pb);
  cnvbck(qa, pa);
  for (int j = 0; j < 3; ++j) D[j] = pa[j] - pb[j];
}
}  // namespace

void discal(int32_t mode, const double* a, const double* b, double& d) {
  double D[3] = {b[0], b[1], b[2]};
  const int32_t k = I(1079);
  if (k >= 1 && k <= 3) D[k - 1] = rmtdat.last_axis[k - 1];
  if (I(2131) == 0 || mode != 0) {
    for (int j = 0; j < 3; ++j) D[j] = a[j] - D[j];
  } else {
    part_travel(a, D);
  }
  if (mode != 0) {
    if (mode == 1) D[1] = D[2] = 0.0;
    else if (mode == 2) D[0] = D[2] = 0.0;
    else if (mode == 3) D[0] = D[1] = 0.0;
    else if (mode == 4 && k >= 1 && k <= 3) D[k - 1] = 0.0;
  }
  if (I(1032) == 2) D[2] = 0.0;
  const double ll = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
  rmtdat.move_length = ll;
  d = ll;
  if (mode != 0) return;
  double part[2] = {0.0, 0.0};
  // Without rotary travel in the block both parts stay 0.
  if (rmtdat.rotary_travel[0] != 0.0 || rmtdat.rotary_travel[1] != 0.0) rotary_parts(k, part);
  switch (I(2133)) {
    case 1: d = ll; break;
    case 2: {
      const double big = std::max(part[0], part[1]);
      d = std::sqrt(big * big + ll * ll);
      break;
    }
    default: d = std::sqrt(part[0] * part[0] + part[1] * part[1] + ll * ll); break;
  }
  rmtdat.move_length = d;
}

void setime() {
  double t = 0.0;
  const int32_t type = icycdt.cycle_type;
  if (type >= 6 && type <= 9) {
    puntim(t);
  } else if (lppmsc.at(runflag::kTimeMode)) {
    cytime(t);
  } else if (lmtdat.rapid) {
    if (M(6) > 0.0) t = rmtdat.move_length / M(6);
  } else if (lspndt.css && I(1028) == 2) {
    sfmtim(t);
  } else if (time_feed() > 0.0) {
    t = rmtdat.move_length / time_feed();
  } else if (M(6) > 0.0) {
    t = rmtdat.move_length / M(6);
  }
  add_time(t);
}

// The time of a canned-cycle block: the rapid to the clearance level over the hole (in
// space with L(1), else the plane distance plus the spindle-axis distance), the feed to the
// bottom level, the feed out again of the cycles that feed out (bores and taps), and the
// rapid return of those that return at rapid (drills and the drag bores).
void cytime(double& t) {
  const int32_t a = I(1079) >= 1 && I(1079) <= 3 ? I(1079) : 3;
  const double clearance = rcycdt.clearance_level;
  double p[3] = {rcycdt.hole[0], rcycdt.hole[1], rcycdt.hole[2]};
  p[a - 1] = clearance;
  double rapid = 0.0;
  if (L(1)) {
    discal(5, p, rmtdat.last_axis, rapid);
  } else {
    discal(4, p, rmtdat.last_axis, rapid);
    rapid += std::fabs(clearance - rmtdat.last_axis[a - 1]);
  }
  const double depth = std::fabs(rcycdt.bottom_level - clearance);
  const int32_t code = icycdt.position_code;
  if (icycdt.cycle_type == 1 || (code >= 16 && code <= 19)) rapid += depth;
  const bool feeds_out = code == 14 || code == 15 || (code >= 24 && code <= 33);
  const double feed = feeds_out ? 2.0 * depth : depth;
  t = 0.0;
  if (M(6) > 0.0) t += rapid / M(6);
  if (time_feed() > 0.0) t += feed / time_feed();
}

void timadd(double t) { add_time(t); }

// Time of a feed-per-revolution move under constant surface speed. The radial travel is
// split into the zone beyond r_min (the spindle at the range minimum n), the zone inside
// r_max (the spindle at the surface-speed maximum R(941)) and the surface-speed zone
// between them, whose time is the integral of pi r dr / (q f H).
void sfmtim(double& t) {
  if (time_feed() == 0.0) return;
  t = 0.0;
  const double f = std::max(xcomon.cur_value(24), M(41));
  const double len = rmtdat.move_length;
  if (len < M(41)) return;
  double q = std::fabs((rmtdat.output_point[1] - rmtdat.prev_output_point[1]) / len);
  if (q <= 0.05) q = 0.0;
  const int32_t range = std::clamp(ispndt.range, 1, 10);
  double n = R(1148 + range);
  if (n == 0.0) n = 1.0;
  const double turret = rppmsc.at(runflag::kTurretOffset + 1);
  const double r_end = rmtdat.output_point[1] - rmtdat.tool_offset[1] - rmtdat.trans[1] + turret;
  const double r_start = rmtdat.prev_output_point[1] - rmtdat.tool_offset[1] - rmtdat.trans[1] + turret;
  const double v = rspndt.surface_speed;
  if (v == 0.0) return;
  const double top = R(941);
  // Without a surface-speed maximum there is no inner zone to time: the plain feed time.
  if (q == 0.0 || !(top > 0.0)) {
    t = len / time_feed();
    return;
  }
  constexpr double kPi = 3.141592653589793;
  const double h = L(416) ? v * 500.0 : v * 6.0;
  const double big_k = L(416) ? 1000.0 : 12.0;
  const double r_min = h / (kPi * n);
  // A maximum below the range minimum: the surface-speed zone is empty.
  const double r_max = std::min(h / (kPi * top), r_min);
  double zo = 0.0, zc = 0.0, s = 0.0, zi = 0.0;
  if (r_start * r_end >= 0.0) {
    const double hi = std::max(std::fabs(r_start), std::fabs(r_end));
    const double lo = std::min(std::fabs(r_start), std::fabs(r_end));
    if (hi <= r_max) {
      zi = hi - lo;
    } else if (hi <= r_min && lo < r_max) {
      zc = hi - r_max; s = hi + r_max; zi = r_max - lo;
    } else if (hi <= r_min) {
      zc = hi - lo; s = hi + lo;
    } else if (lo < r_max) {
      zo = hi - r_min; zc = r_min - r_max; s = r_min + r_max; zi = r_max - lo;
    } else if (lo >= r_min) {
      zo = hi - lo;
    } else {
      zo = hi - r_min; zc = r_min - lo; s = r_min + lo;
    }
  } else {
    // Across the centre each side runs from its radius down to 0; the sums of the two
    // sides' zone lengths and radius sums are multiplied as they are.
    for (const double r : {std::fabs(r_start), std::fabs(r_end)}) {
      if (r > r_min) {
        zo += r - r_min; zc += r_min - r_max; s += r_min + r_max; zi += r_max;
      } else if (r > r_max) {
        zc += r - r_max; s += r + r_max; zi += r_max;
      } else {
        zi += r;
      }
    }
  }
  t = zo / (q * f * n) + zi / (top * q * f) + zc * s * kPi / (v * q * f * big_k);
}

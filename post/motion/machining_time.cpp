// Machining time: the length of a move, the time of a block by its kind, and the totals
// of the run, of the tool in use and, on a merging lathe, of the head that moves.
#include <algorithm>
#include <cmath>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/machining_time.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"

// The travel from D (the start) to a in part coordinates.
[[gnu::noinline]] void machining_time::part_travel(const double* a, double* D) {
  const double qb[5] = {D[0], D[1], D[2], rmtdat.prev_machine_point[3], rmtdat.prev_machine_point[4]};
  const double qa[5] = {a[0], a[1], a[2], rmtdat.output_point[3], rmtdat.output_point[4]};
  double pb[6], pa[6];
  cnvbck(qb, pb);
  cnvbck(qa, pa);
  for (int j = 0; j < 3; ++j) D[j] = pa[j] - pb[j];
}

void discal(int32_t mode, const double* a, const double* b, double& d) { machining_time::move_length(mode, a, b, d); }

void setime() { machining_time::block_time(); }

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

void timadd(double t) { machining_time::add_time(t); }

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

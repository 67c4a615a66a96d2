// Rotary axis words: the angle of the 4th or 5th axis of the coming block written in the
// form its control expects (an absolute position, a signed position whose sign gives the
// direction, or a position with a direction M code), the direction chosen by the axis'
// direction mode, the travel range with the reset of a rotary table (and the retract out
// of the part around it), the axis travel of the listing, and the read-ahead that joins
// consecutive rotary-only moves into one.
//
// The rotary register of axis s is the angle of the coming block, entry 3 + s of the output
// point; its previous value is the same entry of the previous output point. The word of
// axis s is NC address 16 + s.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/look_ahead.h"
#include "post/motion/motion.h"
#include "post/motion/rotary_internal.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/shar/byte_helpers.h"

angrnd_area angrnd;

namespace rotary {

void set_angle_resolution(int i, double res, int32_t n) {
  angrnd_area& g = angrnd;
  g.res[i] = res;
  g.n[i] = n;
  g.zero[i] = std::fabs(res) < 1e-10;
  g.factor[i] = rndf_factor(res, n);
  const double f = std::fabs(g.factor[i]);
  g.bound[i] = f > 1e-6 && f < 1e12 ? 1073741824.0 / f : 0.0;
  g.reach[i] = g.bound[i] > 0.0 && !g.zero[i] ? 1.0 / f + 1e-9 : 0.0;
  g.newer[i] = g.older[i] = std::numeric_limits<double>::quiet_NaN();
}

#ifdef VNRX_CHECK_TRACKING
void check_rounding_ready(int32_t s) {
  const angrnd_area& g = angrnd;
  const double res = R(15 + s);
  const bool same_res = res == g.res[s - 1] || (std::isnan(res) && std::isnan(g.res[s - 1]));
  if (!same_res || I(7 + s) != g.n[s - 1]) {
    std::fprintf(stderr, "round_ready: axis %d rounding set for %.17g, %d but the axis has %.17g, %d\n", s,
                 g.res[s - 1], g.n[s - 1], res, I(7 + s));
    std::abort();
  }
}

void check_kept_angle(double a, int32_t s) {
  const double r = rndf(a, R(15 + s), I(7 + s));
  if (std::memcmp(&r, &a, sizeof r) != 0) {
    std::fprintf(stderr, "round_angle: axis %d angle %.17g kept as rounded rounds to %.17g\n", s, a, r);
    std::abort();
  }
}
#endif

double near_range(double a, double max, double min) {
  if (!std::isfinite(a) || !std::isfinite(max) || !std::isfinite(min)) return a;
  if (a - max > 720.0) a = max + std::fmod(a - max, 360.0);
  if (min - a > 720.0) a = min - std::fmod(min - a, 360.0);
  return a;
}

int32_t limit_state(double max, double min, double a) {
  int32_t state = 0;
  minmxf(max, min, a, state);
  return state;
}

int32_t range_state_outside(int32_t s, double& a) {
  const double max = R(7 + 2 * s), min = R(8 + 2 * s);
  const bool through_zero = range_through_zero(max, min);
  const double e = power_of_ten(-I(kRegisterDecimals + 16 + s));
  if (through_zero) {
    a = ang360(a);
    return a > max && a < min ? 1 : 0;
  }
  if (std::fabs(a - max) + e / 10.0 <= e || std::fabs(a - min) + e / 10.0 <= e) return 0;
  return limit_state(max, min, a);
}

}  // namespace rotary

namespace {

using rotary::limit_state;
using rotary::near_range;
using rotary::range_state;
using rotary::round_angle;

// The CL reader's clread, connected by the run (set_cl_reader).
void (*cl_reader)() = nullptr;

// Direction modes of I(1292), I(1293).
constexpr int32_t kSignClw = 1, kMagnitudeClw = 2, kMCodes = 3, kAlwaysClw = 4, kAlwaysCclw = 5,
                  kShortest = 6, kSignCclw = 7, kMagnitudeCclw = 8;

double& reg(int32_t s) { return rmtdat.output_point[2 + s]; }
double& previous_reg(int32_t s) { return rmtdat.prev_output_point[2 + s]; }

// The axis travel of the listing: a first position sets both extremes.
inline void travel(int32_t s, double a) {
  double& low = rmtdat.min_travel[2 + s];
  double& high = rmtdat.max_travel[2 + s];
  if (lmtdat.rotary_travel_pending[s - 1]) {
    low = high = a;
    lmtdat.rotary_travel_pending[s - 1] = 0;
  } else if (a < low) {
    low = a;
  } else if (a > high) {
    high = a;
  }
}

void linear_travel() {
  for (int k = 0; k < 3; ++k) {
    const double v = rmtdat.output_point[k];
    if (v < rmtdat.min_travel[k]) rmtdat.min_travel[k] = v;
    else if (v > rmtdat.max_travel[k]) rmtdat.max_travel[k] = v;
  }
}

// The centre of rotation, about which the tool retracts before a table reset.
void rotary_centre(double* c) {
  for (int k = 0; k < 3; ++k) c[k] = M(7 + k) - M(25 + k);
}

// A move of the retract, reset and re-engage sequence: the machine point converted back,
// the output coordinates set and the block written.
void sequence_move() {
  cnvbck(rmtdat.machine_point, rmtdat.cl_point);
  movf(3, rmtdat.machine_point, rmtdat.output_point);
  linear_travel();
  linout(1, 1, I(6));
  if (!lmtdat.cycle && I(1079) >= 1 && I(1079) <= 3) rmtdat.spindle_axis_end = rmtdat.last_axis[I(1079) - 1];
}

// Reset of the rotary table: A is the target in the new numbering, d0 the rotation.
void reset_table(int32_t s, double& a_new, double d0) {
  const int32_t w = 16 + s;
  const int32_t other = s == 1 ? 18 : 17;
  const double max = R(7 + 2 * s), min = R(8 + 2 * s);
  block_sink().message(118, 0);
  // a. Retract out of the part along the tool axis onto the clearance sphere.
  double c[3];
  rotary_centre(c);
  double distance = 0.0;
  {
    double v[3];
    for (int k = 0; k < 3; ++k) v[k] = rmtdat.prev_machine_point[k] - c[k];
    distance = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  }
  const bool retract = L(818) && lmtdat.rotary_reposition && distance < R(1237);
  double cl[6], machine[5], previous[5], output[3], other_current = 0.0, other_listing = 0.0;
  int32_t rotary = 0, rapid = 0, per_revolution = 0;
  double feed = 0.0;
  if (retract) {
    movf(6, rmtdat.cl_point, cl);
    movf(5, rmtdat.machine_point, machine);
    movf(5, rmtdat.prev_machine_point, previous);
    movf(3, rmtdat.output_point, output);
    txtout(C_view(491), I(2167));
    movf(5, rmtdat.prev_machine_point, rmtdat.machine_point);
    ph020(rmtdat.machine_point, &rmtdat.prev_cl_point[3], R(1237), c);
    rotary = lmtdat.rotary_in_block;
    rapid = lmtdat.rapid;
    feed = M(1);
    per_revolution = lppmsc.at(runflag::kFeedPerRevolution);
    M(1) = M(2);
    lmtdat.rapid = 0;
    // The other rotary word stays as it was last written.
    other_current = xcomon.cur(other);
    other_listing = xcomon.listing[other - 13];
    xcomon.cur(other) = xcomon.out(other);
    sequence_move();
    movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
  }
  // b. The unwind code, and the target within one turn of the travel.
  if (I(2169) == 1 || I(2169) == 2) {
    txtout(C_view(493), 25);
    double mx = max, mn = min;
    if (std::isfinite(mx)) mx = mx >= 360.0 ? std::fmod(mx, 360.0) : mx;
    if (std::isfinite(mn)) mn = mn <= -360.0 ? -std::fmod(-mn, 360.0) : mn;
    a_new = near_range(a_new, mx, mn);
    while (a_new >= mx) a_new -= 360.0;
    while (a_new <= mn) a_new += 360.0;
  }
  // c. The reset block: the word of the axis alone, at its previous position in the new
  // numbering, with the reset code.
  if ((I(2169) == 0 || I(2169) == 2) && I(1632) == 1 && I(kCodeValid + 432) == 1) {
    const double t = a_new - d0;
    if (limit_state(max, min, t) == 0) {
      // The force flags are kept aside and only the word of the axis is forced.
      int32_t only[kNumRegisters] = {};
      only[w - 1] = 1;
      savaw(only);
      xcomon.cur(w) = R(13 + s) * t;
      reg(s) = previous_reg(s) = t;
      flgset(432, 1);
      setup(w, w, 1);
      restaw();
      travel(s, t);
    }
  }
  // d. Re-engage: above the part along the tool axis at the maximum feed, then into the
  // part at the re-engage feed.
  if (retract) {
    for (int k = 0; k < 3; ++k) rmtdat.machine_point[k] = previous[k] + R(1238) * rmtdat.prev_cl_point[3 + k];
    rmtdat.machine_point[3] = previous[3];
    rmtdat.machine_point[4] = previous[4];
    sequence_move();
    txtout(C_view(492), I(2168));
    movf(5, previous, rmtdat.machine_point);
    M(1) = R(1239);
    lppmsc.at(runflag::kFeedPerRevolution) = L(817);
    sequence_move();
    movf(5, previous, rmtdat.prev_machine_point);
    movf(6, cl, rmtdat.cl_point);
    movf(5, machine, rmtdat.machine_point);
    movf(3, output, rmtdat.output_point);
    lmtdat.rotary_in_block = rotary;
    lmtdat.rapid = rapid;
    M(1) = feed;
    lppmsc.at(runflag::kFeedPerRevolution) = per_revolution;
    xcomon.cur(other) = other_current;
    xcomon.listing[other - 13] = other_listing;
  }
}

// Modality of a function code: I(2773 + code) = 1 marks a code written every time it is
// switched on; 0 a modal code.
bool modal(int32_t code) { return I(kCodeModality + code) == 0; }

}  // namespace

namespace {
// The axis travel of a target, for the modes that do not count it themselves.
inline void count_travel(int32_t s, double a) {
  const int32_t mode = I(1291 + s);
  if (mode != kSignClw && mode != kSignCclw) travel(s, a);
}
}  // namespace

void rotchk(int32_t s, double& a, double& d) {
  if (s != 1 && s != 2) return;
  const double max = R(7 + 2 * s), min = R(8 + 2 * s);
  const double d0 = d;
  double target = a;
  // 1. The limit state of the target.
  int32_t state = range_state(s, target);
  bool out_of_range = false;
  if (state != 0) {
    // 3. Renumbered by whole turns towards the travel.
    target = near_range(target, max, min);
    if (state == 1) {
      while (target > max) target -= 360.0;
    } else {
      while (target < min) target += 360.0;
    }
    if (limit_state(max, min, target) != 0) {
      out_of_range = true;
    } else if (I(1291 + s) == kMagnitudeClw || I(1291 + s) == kMagnitudeCclw) {
      // 4. A table that is reset: its previous position in the new numbering must lie
      // within the travel too.
      if (limit_state(max, min, target - d0) != 0) out_of_range = true;
      else reset_table(s, target, d0);
    }
    if (!out_of_range) {
      // 5. The target is renumbered; the rotation keeps its value.
      a = target;
      d = d0;
    }
  }
  if (out_of_range) {
    // 6. The axis keeps its previous position.
    block_sink().message(39, 0);
    rmtdat.machine_point[2 + s] = rmtdat.prev_machine_point[2 + s];
    reg(s) = previous_reg(s);
    a = reg(s);
    d = 0.0;
  }
  // 7. The axis travel of the modes that do not count it themselves.
  count_travel(s, a);
}

namespace {

// rotchk for s 1 or 2: a target plainly within the travel is left as it is and only counted
// in the axis travel, inline in rotset; any other goes through rotchk (false returned: it
// may reset the table and write blocks).
inline bool check_target(int32_t s, double& a, double& d) {
  if (rotary::plainly_within(R(7 + 2 * s), R(8 + 2 * s), a)) {
    count_travel(s, a);
    return true;
  }
  rotchk(s, a, d);
  return false;
}

}  // namespace

namespace {

// rotset of axis S, the axis known at compile time: the items of the axis are addressed
// directly.
template <int32_t S>
void rotset_axis() {
  constexpr int32_t s = S;
  const int32_t w = 16 + s;
  const double f = R(13 + s);
  const double angle = rmtdat.machine_point[2 + s];
  // 1. The register: the machine angle at the axis resolution.
  rmtdat.rotary_travel[s - 1] = 0.0;
  reg(s) = round_angle(angle, s);
  const double r = reg(s), previous = previous_reg(s);
  // 2. Rounding check.
  if (L(839 + s)) {
    const double v = rnd(f * r, I(229 + s));
    if (std::fabs(f * angle - v) - R(1261 + s) * f > 0.0) {
      block_sink().message(127 + s, 0);
      rotary::rounding_ready(s);
    }
  }
  // 3. The target and the rotation from the previous register, each within one turn at the
  // resolution (the target where the mode uses it: multi_turn sets its own).
  // (the rounding stays ready while nothing but plain arithmetic and the inline travel
  // check comes between)
  bool ready = true;
  auto target = [&]() __attribute__((always_inline)) { return rotary::round_ready(ang360(r), s); };
  double a = 0.0;
  double d = rotary::round_fresh(ang360(r - previous), s);
  double rounded = d;  // the rotation as the rounding last gave it
  int32_t& minus_zero = L(236 + w);
  minus_zero = 0;
  if (L(454 + s)) I(1291 + s) = kSignClw;
  const int32_t mode = I(1291 + s);
  double& dir = rmtdat.rotate_direction[s - 1];
  if (mode == kShortest) dir = 0.0;
  double value = 0.0;
  if (mode == kSignClw || mode == kSignCclw) {
    // 4. Sign of angle: the sign of the word gives the direction.
    const bool incremental = L(86 + w) && I(1050) == 1;
    a = target();
    ready = check_target(s, a, d);
    a = ang360(a);
    double turning;
    if (dir == 1.0 || dir == -1.0) {
      turning = dir;
      if (incremental) {
        if (dir > 0.0) {
          while (d < 0.0) d += 360.0;
        } else {
          while (d > 0.0) d -= 360.0;
        }
        xcomon.out(w) = (a - d) * f;
        value = a;
      } else {
        if (dir < 0.0) d = ang360(-d);
        value = dir * a;
        if (value == 0.0 && dir < 0.0) minus_zero = 1;
      }
    } else {
      value = a;
      if (incremental && d != 0.0) {
        while (d > 180.0) d -= 360.0;
        while (d < -180.0) d += 360.0;
        xcomon.out(w) = (a - d) * f;
        turning = d < 0.0 ? -1.0 : 1.0;
      } else if (d > 180.0 || std::fabs(d - 180.0) <= 1e-7) {
        turning = -1.0;
        d = ang360(-d);
        value = -a;
        if (a == 0.0) minus_zero = 1;
      } else {
        turning = 1.0;
      }
    }
    if (mode == kSignCclw) {
      value = -value;
      minus_zero = a == 0.0 ? !minus_zero : 0;
    }
    // The travel of the sign modes: the accumulated angle turned.
    double& accumulated = rmtdat.rotary_travel_reference[s - 1];
    if (turning > 0.0) {
      accumulated += d;
      if (accumulated > rmtdat.max_travel[2 + s]) rmtdat.max_travel[2 + s] = accumulated;
    } else {
      accumulated -= d;
      if (accumulated < rmtdat.min_travel[2 + s]) rmtdat.min_travel[2 + s] = accumulated;
    }
  } else {
    // 5. The other modes.
    if (L(7 + s) && mode != kMCodes) {
      a = target();
      ready = check_target(s, a, d);
      value = a;
      if (d > 180.0) d -= 360.0;
    } else {
      rotary::multi_turn(s, r, previous, a, d);
      rounded = d;
      ready = check_target(s, a, d);
      value = mode == kMagnitudeCclw ? -a : a;
    }
    if (mode == kMCodes && d != 0.0) {
      const int32_t code = (d > 0.0 ? 162 : 163) + 2 * (s - 1);
      const int32_t group = I(kCodeGroup + code);
      const bool in_force = group >= 1 && group <= 100 && I(kCodeInForce + group) == code;
      if (!(I(1296 + s) != 0 && in_force && modal(code))) {
        flgset(code, 1);
        ready = false;
      }
      I(1296 + s) = code;
    }
    if (mode == kAlwaysClw) {
      while (d > 0.0) d -= 360.0;
    } else if (mode == kAlwaysCclw) {
      while (d < 0.0) d += 360.0;
    } else if (mode == kShortest && std::fabs(d) > 180.0) {
      while (d > 180.0) d -= 360.0;
      while (d < -180.0) d += 360.0;
    }
  }
  // 6. The rotation at the resolution; the ROTATE direction is used up.
  d = ready ? rotary::round_unless_rounded(d, rounded, s) : round_angle(d, s);
  dir = 0.0;
  // 7. The word of the coming block.
  if (L(kRegisterFlag + w) || d != 0.0) {
    xcomon.cur(w) = f * value;
    reg(s) = previous_reg(s) = a;
    // (ang360 gives an angle below a whole turn, or one that is not finite)
    xcomon.listing[3 + s] = ang360(a);
    L(kRegisterFlag + w) = 1;
    rmtdat.rotary_travel[s - 1] = d;
    if (d != 0.0) lmtdat.rotary_in_block = 1;
  }
}

}  // namespace

void rotset(int32_t s) {
  if (s == 1) rotset_axis<1>();
  else if (s == 2) rotset_axis<2>();
}

void set_cl_reader(void (*read)()) { cl_reader = read; }

bool read_cl_record() {
  if (cl_reader == nullptr) return false;
  cl_reader();
  return true;
}

bool rtrdhd() {
  if (lmtdat.rapid) return false;
  ClLookAhead& cl = cl_look_ahead();
  const int32_t per_point = reals_of_a_point();
  const int32_t start_position = cl.getpos();
  const int32_t start_index = imtdat.point_index;
  const double start[2] = {rmtdat.machine_point[3], rmtdat.machine_point[4]};
  double shifted_start[2] = {start[0], start[1]};
  double last[2] = {start[0], start[1]};
  // The record being read: the current one first, then the records read ahead.
  ClAheadRecord ahead;
  bool in_current = true;
  int32_t index = start_index + per_point;
  int32_t reals = iclrdt.item_count - 2;
  if (reals > kClValues - 2) reals = kClValues - 2;
  int32_t record_position = start_position;
  // The last accepted point: its record (-1 the current one) and index.
  bool accepted = false, accepted_in_current = true;
  int32_t accepted_position = 0, accepted_index = 0;
  int32_t moving = 0;  // the axis that turns (1 or 2)
  bool first = true;
  const double factor = rclrdt.length_factor;
  // A motion record is read again from the first of the records passed over before it (its
  // source reference among them), so that the record number of its block is its own.
  int32_t passed_from = -1;
  for (;;) {
    if (index + per_point > reals) {
      // Without a CL reader a record ahead could not become the current record.
      if (cl_reader == nullptr) break;
      const int32_t position = cl.getpos();
      cl.rdahed(ahead);
      const int32_t kind = ahead.record_class();
      if (kind == kClassFini || kind == kClassPost || (kind == kClassCircle && ahead.major_word() == 2)) break;
      if (kind != kClassMotion) {
        if (passed_from < 0) passed_from = position;
        continue;
      }
      record_position = passed_from >= 0 ? passed_from : position;
      passed_from = -1;
      in_current = false;
      index = 0;
      reals = ahead.item_count - 2;
      if (reals > kClValues - 2) reals = kClValues - 2;
      continue;
    }
    // A point ahead is taken as the CL reader will take it; a record that the reader will
    // refuse (a value no machine can reach, an item that is no value, too few values) ends
    // the look-ahead before any arithmetic is done on it.
    double ahead_point[6];
    const double* v = &rclrdt.values[2 + index];
    if (!in_current) {
      if (ahead.minor_word_count != 0 || !ahead_values(ahead, 2 + index, per_point, ahead_point)) break;
      v = ahead_point;
    }
    double p[6] = {v[0] * factor, v[1] * factor, v[2] * factor, rmtdat.prev_cl_point[3],
                   rmtdat.prev_cl_point[4], rmtdat.prev_cl_point[5]};
    if (per_point == 6) {
      int32_t ok = 0;
      untv3(v + 3, ok, &p[3]);
      if (ok == 0) break;
    }
    // The conversion of a point ahead leaves the motion state and the solution state as
    // they were.
    const rmtdat_area motion = rmtdat;
    const int32_t solution = I(1636), chosen = imtdat.solution_chosen, l820 = L(820), l821 = L(821);
    const int32_t lock_plane = I(2171), lock_axis = I(2172);
    const double lock_value = R(1240);
    double rejected[5];
    movf(5, &R(1241), rejected);
    double q[5];
    convpt(p, q);
    rmtdat = motion;
    I(1636) = solution;
    imtdat.solution_chosen = chosen;
    L(820) = l820;
    L(821) = l821;
    I(2171) = lock_plane;
    I(2172) = lock_axis;
    R(1240) = lock_value;
    movf(5, rejected, &R(1241));
    for (int s = 0; s < 2; ++s) {
      if (q[3 + s] - last[s] > 180.0) {
        shifted_start[s] += 360.0;
        last[s] += 360.0;
      } else if (q[3 + s] - last[s] < -180.0) {
        shifted_start[s] -= 360.0;
        last[s] -= 360.0;
      }
    }
    bool linear_ok = true;
    for (int k = 0; k < 3; ++k)
      if (std::fabs(q[k] - rmtdat.machine_point[k]) > R(1236)) linear_ok = false;
    if (!linear_ok) break;
    double change[2], step[2];
    for (int s = 0; s < 2; ++s) {
      change[s] = q[3 + s] - shifted_start[s];
      step[s] = q[3 + s] - last[s];
    }
    if (first) {
      bool turns[2];
      for (int s = 0; s < 2; ++s) {
        turns[s] = std::fabs(change[s]) > 1e-5;
        if (!turns[s]) {
          rmtdat.rotate_direction[s] = 0.0;
          continue;
        }
        const int32_t mode = I(1292 + s);
        if (mode == kSignClw || mode == kMagnitudeClw || mode == kSignCclw || mode == kMagnitudeCclw) {
          double c = round_angle(change[s], s + 1);
          if (c > 180.0) c -= 360.0;
          else if (c < -180.0) c += 360.0;
          double sense = (c > 0.0 || std::fabs(c) <= 1e-7) ? 1.0 : -1.0;
          if (mode == kSignCclw) sense = -sense;
          rmtdat.rotate_direction[s] = sense;
        }
      }
      if (turns[0] == turns[1]) break;
      moving = turns[0] ? 1 : 2;
      first = false;
    } else {
      const int m = moving - 1, o = 2 - moving;
      const double total = std::fabs(round_angle(change[m], moving));
      const double most = I(1291 + moving) == kShortest ? 180.0 : 360.0;
      if (!(std::fabs(step[m]) > 1e-5 && std::fabs(change[o]) <= 1e-5 && total < most)) break;
    }
    for (int s = 0; s < 2; ++s) last[s] = q[3 + s];
    accepted = true;
    accepted_in_current = in_current;
    accepted_position = record_position;
    accepted_index = index;
    index += per_point;
  }
  if (!accepted) {
    cl.setpos(start_position);
    imtdat.point_index = start_index;
    return false;
  }
  if (accepted_in_current) {
    cl.setpos(start_position);
  } else {
    cl.setpos(accepted_position);
    cl_reader();
  }
  imtdat.point_index = accepted_index - per_point;
  return true;
}

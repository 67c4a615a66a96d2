// Spindle speed: the speed in force under constant surface speed, the speed table, the
// range codes, the merging synchronisation code, the combined range-and-speed word, the
// read-ahead of the first cutting radius and the odd/even rule of the speed.
#include <algorithm>
#include <cmath>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/merge_areas.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/look_ahead.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"

namespace {
constexpr double kPi = 3.141592653589793;

// The spindle range as an index of the range items 1..10.
int32_t range_index() { return std::clamp(ispndt.range, 1, 10); }

// Pairing mark of the current merge operation (0 when there is none).
int32_t pairing_mark() {
  const int32_t e = imrgdt.current_entry;
  return e >= 1 && e <= kMaxOperations ? imrgdt.role[e - 1] : 0;
}

// The head of the operation paired with the current one (0 when there is none).
int32_t partner_head() {
  const int32_t e = imrgdt.current_entry;
  const int32_t p = e == imrgdt.first_entry ? imrgdt.second_entry : imrgdt.first_entry;
  if (p == e || p < 1 || p > kMaxOperations) return 0;
  const int32_t h = imrgdt.head[p - 1];
  return h == 1 || h == 2 ? h : 0;
}

// A surface speed outside the limits of the secondary head, within a small tolerance.
bool outside_secondary_sfm(double v) { return v > R(944) + 1e-9 || v < R(945) - 1e-9; }

// Surface speed to rpm at radius r: metres per minute and millimetres with metric output,
// else feet per minute and inches.
double css_rpm(double v, double r) { return L(416) ? v * 500.0 / (kPi * r) : v * 6.0 / (kPi * r); }
}  // namespace

void spnchk() {
  if (lspndt.css && lspndt.on && (imrgdt.pair == 0 || (imrgdt.pair == 1 && pairing_mark() == 2))) {
    const int32_t r = range_index();
    double radius = std::fabs(rmtdat.machine_point[1] - rmtdat.tool_offset[1]);
    radius = std::max(radius, 0.1);
    double rpm = css_rpm(rspndt.surface_speed, radius);
    rpm = std::min(rpm, std::min(R(1138 + r), R(941)));
    rpm = std::max(rpm, R(1148 + r));
    spindle_speed() = rpm;
  }
  if (lspndt.css && L(471)) {
    if (lmtdat.rapid) {
      flgset(263, 0);
      L(472) = 1;
    } else {
      flgset(264, 0);
      L(472) = 0;
    }
  }
  const bool merging = I(1166) == 2 || (I(1166) == 3 && lspndt.on);
  if (merging && !lmtdat.rapid && imrgdt.pair == 1 && pairing_mark() == 1) {
    // The partner head sets the spindle speed by its own radius: at radius y this head
    // cuts at y x V / R. R is the partner's radial position as its save area holds it,
    // current and last output; y this head's, current and last output.
    const int32_t partner = partner_head();
    if (lspndt.css && lmrgdt.surface_given && partner != 0) {
      const rmrsav_head& saved = rmrsav.head[partner - 1];
      const double radii[2] = {std::max(saved.machine_point[1], M(41)), std::max(saved.prev_output_point[1], M(41))};
      const double ys[2] = {rmtdat.machine_point[1], rmtdat.prev_output_point[1]};
      bool outside = false;
      for (double y : ys)
        for (double radius : radii) outside = outside || outside_secondary_sfm(std::fabs(y * rspndt.surface_speed / radius));
      if (outside) block_sink().message(95, 0);
    }
    if (lspndt.css && lmrgdt.rpm_given) {
      double rpm = spindle_speed();
      int32_t k = 0;
      minmxf(R(946), R(947), rpm, k);
      spindle_speed() = rpm;
      if (k != 0) block_sink().message(96, 0);
    }
    if (!lspndt.css && lmrgdt.surface_given) {
      const double y = rmtdat.machine_point[1];
      const double v = std::fabs(L(416) ? y * rspndt.rpm * kPi / 500.0 : y * rspndt.rpm * kPi / 6.0);
      if (outside_secondary_sfm(v)) block_sink().message(95, 0);
    }
  }
  // The listing's RPM column: the speed in force while the spindle turns.
  xcomon.listing[8] = lspndt.on ? spindle_speed() : 0.0;
}

void rpmtbl(double& speed, double& code) {
  const double per_range = std::trunc(R(840));
  if (!(per_range >= 1.0 && per_range <= 360.0)) return;  // no table: the speed stays
  const int32_t n = static_cast<int32_t>(per_range);
  const int32_t r = range_index();
  const int32_t first = (r - 1) * n + 1;
  const int32_t last = std::min(r * n, 360);
  if (first > last) return;  // the range lies past the table
  auto table_speed = [](int32_t k) { return R(479 + k); };
  int32_t entry = last;
  for (int32_t k = first; k <= last; ++k) {
    const double s = table_speed(k);
    if (s < speed) continue;
    if (s == speed) {
      entry = k;
    } else if (I(1633) == 1) {
      entry = k - 1;
    } else if (I(1633) == 2) {
      entry = k;
    } else {
      if (speed < R(1148 + r)) speed = R(1148 + r);
      entry = k == first || s - speed <= 0.5 * (s - table_speed(k - 1)) ? k : k - 1;
    }
    break;
  }
  // Below the first entry of the range: the first entry.
  entry = std::max(entry, first);
  rspndt.rpm = table_speed(entry);
  code = R(119 + entry);
}

void spnsyn(int32_t& counter) {
  if (I(1208) == 2) return;
  synout(counter);
  if (I(1208) == 0) ++counter;
}

void ranges(int32_t& force, int32_t& write, int32_t& counter) {
  const int32_t r = range_index();
  auto code_block = [&] {
    if (write == 1) spnsyn(counter);
    if (L(687) && write == 1) stevnt(1, 0, C_view(408));
    setup(31, 31, write);
  };
  if (L(477) && I(3638 + r) == 1) {
    const bool combined = L(553) || L(554);
    if (static_cast<double>(r) != rspndt.last_range) {
      rspndt.last_range = r;
      flgset(165 + r, 0);
      if (L(409)) {
        double t = R(107);
        dwlset(t);
      }
      if (!combined) code_block();
    } else if (force && !combined) {
      flgset(165 + r, write);
      code_block();
    }
  } else {
    rspndt.last_range = r;
  }
}

void sprang(int32_t n, double& x) {
  const int32_t digits = I(kRegisterDigits + n);
  const int32_t decimals = I(kRegisterDecimals + n);
  const double top = std::pow(10.0, digits);
  for (int32_t b = 1; b <= 40; ++b) {
    const double p = x * std::pow(10.0, digits - decimals - b);
    if (p < top) {
      xcomon.cur(n) += p;
      return;
    }
  }
}

void spahed(double& speed, int32_t& atend) {
  atend = 0;
  ClLookAhead& cl = cl_look_ahead();
  const int32_t position = cl.getpos();
  bool take = true;
  double r = 0.0;
  ClAheadRecord rec;
  // The look-ahead ends at FINI or at the end of the file (class 14).
  for (int guard = 0; guard < 1000000; ++guard) {
    cl.rdahed(rec);
    const int32_t cls = rec.record_class();
    if (cls == kClassFini) {
      atend = 1;
      break;
    }
    if (cls == kClassPost && rec.major_word() == 5) {
      take = true;
    } else if (cls == kClassMotion) {
      if (take) {
        // A record that the CL reader will refuse ends the look-ahead.
        double radius = 0.0;
        if (rec.minor_word_count != 0 || !ahead_values(rec, 3, 1, &radius)) break;
        r = std::fabs(rclrdt.length_factor * radius);
        take = false;
      } else {
        r = std::max(r, M(41));
        const int32_t g = range_index();
        double s = rnd(css_rpm(rspndt.surface_speed, r), I(703));
        s = std::min(s, R(941));
        int32_t k = 0;
        minmxf(R(1138 + g), R(1148 + g), s, k);
        // As for a programmed speed: a speed clamped to the maximum is lowered by one
        // and made odd or even, so that the rule never takes it over the maximum.
        if (L(590) && k == 1) {
          s -= 1.0;
          odeven(s, I(1470 + g));
        }
        speed = s;
        break;
      }
    }
  }
  cl.setpos(position);
}

void odeven(double& x, int32_t rule) {
  if (x > 32766.0) x = 32766.0;
  const double a = std::trunc(x);
  const bool even = std::fmod(a, 2.0) == 0.0;
  if ((rule == 1 && even) || (rule == 2 && !even)) x = a + 1.0;
}

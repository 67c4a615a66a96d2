// Spindle speed, direction, range and mode (SPINDL): a speed in revolutions per minute or a
// constant surface speed with its maximum, the direction, the range, stop, lock and
// orientation. The speed is clamped to the range, taken from the speed table, and written
// with its direction, range and mode codes in as many blocks as the machine allows.
#include <cmath>
#include <numbers>
#include <string>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/commands/words.h"
#include "post/commands/handlers.h"
#include "post/commands/handlers_tools.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"


namespace {
// The range routines of the motion processor take every argument by reference.
void spindle_ranges(int32_t& given, int32_t write, int32_t& sync) {
  int32_t w = write;
  ranges(given, w, sync);
}
void spindle_range_value(int32_t reg, double value) {
  double v = value;
  sprang(reg, v);
}
}  // namespace

namespace {

double value_at(int32_t v) { return v >= 1 && v <= kClValues ? rclrdt.values[v - 1] : 0.0; }
void name_event(int32_t e) {
  if (L(687) != 0) stevnt(8, 0, C_view(e));
}

// The spindle register (default 25), within the registers.
int32_t spindle_register() {
  const int32_t r = I(667);
  return r >= 1 && r <= kNumRegisters ? r : 25;
}

// Register r takes a number format: digits, decimals, decimal point, zero suppression.
void set_format(int32_t r, int32_t digits, int32_t decimals, int32_t point, int32_t zeros) {
  I(kRegisterDigits + r) = digits;
  I(kRegisterDecimals + r) = decimals;
  L(kRegisterPoint + r) = point;
  I(kRegisterZeros + r) = zeros;
}
void rpm_format(int32_t r) { set_format(r, I(699), I(703), L(404), I(684)); }
void surface_format(int32_t r, bool metres) {
  if (metres) set_format(r, I(701), I(705), L(406), I(696));
  else set_format(r, I(700), I(704), L(405), I(685));
}
void set_name(int32_t r, int32_t item) { C_set(kRegisterName + r, std::string(C_view(item))); }

// A stop block (code 125) while the speed is shown as 0, the speed kept.
void stop_block() {
  const double kept = rspndt.word_value;
  rspndt.word_value = 0.0;
  code_block(125, 0, 31, 31, 408);
  rspndt.word_value = kept;
}

// The surface-speed radius: the radial position less the Y tool offset, plus the Y nose
// offset of the last TURRET.
double surface_radius() { return rmtdat.machine_point[1] - rmtdat.tool_offset[1] + toolrun.last_nose[1]; }

// Speed for surface speed v at radius r (inch: feet per minute; metric: metres per minute).
double surface_rpm(double v, double r) {
  const double pi = std::numbers::pi;
  double s = L(416) != 0 ? rnd(v * 500.0 / std::max(pi * std::fabs(r), 1.0), 0)
                         : rnd(v * 6.0 / std::max(pi * std::fabs(r), 0.1), 0);
  if (s > R(941)) s = R(941);
  return s;
}

// A stopped spindle turns at 0 rpm: a dwell in revolutions then gets its message.
void stopped() {
  spindle_speed() = 0.0;
  xcomon.listing[8] = 0.0;
}

}  // namespace

namespace {

// What one SPINDL record decides, handed from step to step: the spindle register, what its
// minor words gave, where the direction and range codes go, and the range in use.
struct SpindleRecord {
  int32_t reg = 0;         // the spindle register
  bool taken = false;      // a word of the record was taken
  bool maximum_only = true;  // MAXRPM was the only word taken: no speed block
  bool done = false;       // OFF, LOCK, ORIENT or a refused surface speed ended the record
  int32_t head_code = 0;   // the head code of SPINDL with a head word (437, 438)
  double radius = 0.0;     // RADIUS, output units
  // Placement of the on/direction code: -1 none, 0 in the speed block, 1 a block before, 2
  // a block after, 3 the sign of the speed.
  int32_t c = 0;
  // Range placement: -1 none, 0 before, 1 after the speed, 2 combined with the direction, 3
  // through the speed word, 5 at the end.
  int32_t p = -1;
  int32_t n = 1;           // the range
  bool radius_word = false;  // the radius word of surface speed is written
  int32_t radius_reg = 10;
  bool look_ahead = false;   // the speed of the next cut is looked for
};

// The RANGE word at position k: a range number, or a range word after it (then k moves past
// that word and its values).
void range_word(int32_t& k, int32_t last, double value) {
  int32_t& vp = iclrdt.value_pointer;
  const int32_t count = value_count_at(k);
  if (count == 1) {
    int32_t n = whole_part(std::round(value));
    if (n > I(707)) { pp_error(70, k); n = I(707); }
    else if (n < 1) { pp_error(70, k); n = 1; }
    ispndt.range = n;
    if (L(477) != 0) toolrun.range_given = 1;
  } else if (count == 0) {
    const int32_t word = word_at(k + 1);
    int32_t n = 0;
    if (word == 63) n = 1;
    else if (word == 61 && I(707) >= 2) n = 2;
    else if (word == 62 && I(707) == 2) n = 2;
    else if (word == 62 && I(707) >= 3) n = 3;
    if (n == 0) {
      pp_error(10, k + 1);
    } else {
      ispndt.range = n;
      if (L(477) != 0) toolrun.range_given = 1;
    }
    if (k + 1 <= last) {
      int32_t skipped = 0;
      const int32_t range_words[3] = {63, 61, 62};
      find(range_words, 3, k + 1, skipped, vp);  // the range word's values are passed
      ++k;
    }
  }
}

// The minor words of the record, each as its validity item I(1050 + option) allows. OFF,
// LOCK and ORIENT write their blocks and end the record (s.done), as a refused surface speed
// does.
void spindle_words(SpindleRecord& s) {
  const int32_t reg = s.reg;
  const int32_t last = iclrdt.minor_word_count + 1;
  int32_t k = value_count_at(1) > 0 ? 1 : 2;
  int32_t& vp = iclrdt.value_pointer;
  vp = 0;
  double& speed = rspndt.word_value;  // the speed to output
  double& programmed = rspndt.rpm;
  auto end_record = [&s] { s.done = true; };

  for (; k <= last && k <= kClSlots; ++k) {
    int32_t opt = 0;
    find(ispndt.words, 17, k, opt, vp);
    if (opt == 18) {
      pp_error(3, k);
      if (I(1068) == 1) {
        s.taken = true;
        s.maximum_only = false;
      }
      continue;
    }
    const int32_t v = I(1050 + opt);
    const bool surface = opt == 10 || opt == 13;
    if (v == 2) {
      if (surface) { pp_error(6, k); return end_record(); }
      pp_error(3, k);
      continue;
    }
    if (v == 3) {
      if (surface) return end_record();
      continue;
    }
    s.taken = true;
    if (opt != 8) s.maximum_only = false;
    const bool one_value = value_count_at(k) == 1;
    const double value = one_value ? value_at(vp) : 0.0;
    switch (opt) {
      case 1: case 7:  // a value alone, RPM
        if (one_value) {
          programmed = value;
          speed = programmed;
          set_name(reg, 110);
          rpm_format(reg);
          lspndt.css = 0;
        } else {
          pp_error(10, k);
        }
        if (R(899) == R(896)) ut520(123, 122);
        else if (R(899) == R(897)) ut520(124, 122);
        break;
      case 2:  // RADIUS
        if (one_value) { s.radius = value * rclrdt.length_factor; toolrun.radius_given = 1; }
        else pp_error(10, k);
        break;
      case 3:  // CCLW
        if (R(899) == R(896) && lspndt.on && L(408) != 0) stop_block();
        ut520(124, 122);
        R(899) = R(897);
        break;
      case 4:  // CLW
        if (R(899) == R(897) && lspndt.on && L(408) != 0) stop_block();
        ut520(123, 122);
        R(899) = R(896);
        break;
      case 5:  // ON
        if (lspndt.css) {
          const double pi = std::numbers::pi;
          const double f = L(416) != 0 ? 500.0 : 6.0;
          speed = rnd(rspndt.surface_speed * f / std::max(pi * std::fabs(rmtdat.machine_point[1]), 0.1), 0);
          if (speed > R(941)) speed = R(941);
        } else {
          speed = programmed;
        }
        break;
      case 6:  // OFF: the rest of the record is ignored
        udtout(11, 0);
        udtout(11, 1);
        stopped();
        if (L(475) != 0) {
          flgset(125, 0);
          speed = 0.0;
          xcomon.cur(reg) = xcomon.out(reg) = 0.0;
          spnsyn(toolrun.sync_value);
          code_block(31, 31, 408);
        } else {
          xcomon.cur(reg) = R(898);
          spnsyn(toolrun.sync_value);
          name_event(408);
          setup(reg, reg, 1);
        }
        lspndt.on = 0;
        udtout(11, 2);
        return end_record();
      case 8:  // MAXRPM
        if (one_value) R(941) = value;
        else pp_error(10, k);
        break;
      case 9:  // LOCK: the rest is ignored
        stopped();
        flgset(217, 0);
        speed = 0.0;
        spnsyn(toolrun.sync_value);
        code_block(31, 31, 408);
        lspndt.on = 0;
        return end_record();
      case 10: case 13:  // SFM, SMM
        if (!one_value) { pp_error(10, k); return end_record(); }
        toolrun.surface_in_metres = opt == 13 ? 1 : 0;
        rspndt.surface_speed = value * (opt == 10 ? rclrdt.surface_factor_1 : rclrdt.surface_factor_2);
        rspndt.css_radius = surface_radius();
        speed = surface_rpm(rspndt.surface_speed, rspndt.css_radius);
        lspndt.css = 1;
        toolrun.table_speed = rspndt.surface_speed;
        set_name(reg, 109);
        surface_format(reg, toolrun.surface_in_metres != 0);
        break;
      case 11:  // RANGE
        range_word(k, last, value);
        break;
      case 12:  // ORIENT: the rest is ignored
        flgset(218, 1);
        if (value_count_at(k) >= 1) {
          xcomon.cur(56) = value_at(vp);
          L(kRegisterFlag + 56) = 1;
        }
        spnsyn(toolrun.sync_value);
        code_block(31, 31, 408);
        return end_record();
      case 14: L(471) = 1; break;  // AUTO
      case 15: L(471) = 0; break;  // NOMORE
      case 16: s.head_code = 437; break;
      case 17: s.head_code = 438; break;
    }
  }
}

// Where the direction and the range codes go (s.c and s.p), and with one M code per block
// the codes that must move to a block of their own.
void code_placement(SpindleRecord& s) {
  int32_t& c = s.c;
  int32_t& p = s.p;
  c = 0;
  if (L(476) != 0) c = -1;
  else if (L(475) != 0) c = L(442) != 0 ? 0 : L(441) != 0 ? 1 : L(758) != 0 ? 2 : 0;
  else c = 3;
  p = -1;
  if (I(1061) == 1) {
    if (toolrun.range_given && L(477) != 0 && L(554) == 0) p = I(8013) == 3 ? 1 : I(8013) == 2 ? 5 : 0;
    else if (L(554) != 0) p = 2;
    else if (L(553) != 0) p = 3;
    else if (L(477) != 0) p = 0;
  }
  // One M code per block.
  if (I(7900) == 1) {
    if (I(3744) == 1) {
      if (p == 1 && c == 0) { p = 0; c = 2; }
      else if (p == 1) p = 0;
      else if (c == 0) c = 2;
    } else if (p == 1 && c == 0) {
      p = 0;
    }
  } else if (I(7900) == 2 && I(3744) == 1 && p == 1 && c == 0) {
    p = 0;
  }
}

// The speed within the limits of the range (messages 67 above, 68 below), and the speed of
// the table: the S word carries the code of the table entry, and the entry's speed becomes
// the speed in rpm. The speed to output keeps the speed asked for, so that a later
// SPINDL/CLW, CCLW or ON looks up the same entry again rather than taking the code for a
// speed. The speed in rpm is the speed in force from here on: per-revolution feeds, dwells
// in revolutions and the listing's RPM column use it (under surface speed the motion keeps
// it in step with the radius).
void speed_in_range(SpindleRecord& s) {
  double& speed = rspndt.word_value;
  double& programmed = rspndt.rpm;
  int32_t n = ispndt.range;
  if (n < 1 || n > 10) n = ispndt.range = 1;
  s.n = n;
  int32_t result = 0;
  minmxf(R(1138 + n), R(1148 + n), speed, result);
  if (result == 1 && L(590) != 0) {
    speed -= 1.0;
    odeven(speed, I(1470 + n));
  }
  programmed = speed;
  if (result == 1) pp_error(67, 0);
  if (result == 2) pp_error(68, 0);
  if (!lspndt.css) {
    if (L(411) != 0) {
      double code = programmed;  // a range without table entries writes the speed itself
      rpmtbl(programmed, code);
      toolrun.table_speed = code;
    }
    else toolrun.table_speed = programmed;
    if (L(682) != 0 && I(1636 + n) == 2) toolrun.table_speed = -toolrun.table_speed;
  }
  spindle_speed() = programmed;
  xcomon.listing[8] = programmed;
}

// The range code before the speed, combined with the direction, or noted for later; the
// direction code in a block before the speed.
void range_and_direction_before(const SpindleRecord& s) {
  const int32_t n = s.n;
  if (s.p == 0) spindle_ranges(toolrun.range_given, 1, toolrun.sync_value);
  else if (s.p == 2) ut520(R(899) == R(897) ? 143 + n : 133 + n, 122);
  else rspndt.last_range = R(1159 + n);
  if (s.c == 1) code_block(122, 0, 31, 31, 408);
}

// The radius word of surface speed: RADIUS as given (doubled for a diameter word), else the
// radial position of the tool.
void surface_radius_word(SpindleRecord& s) {
  s.radius_reg = I(683) >= 1 && I(683) <= kNumRegisters ? I(683) : 10;
  s.radius_word = lspndt.css && (L(410) != 0 || L(728) != 0);
  if (!s.radius_word) return;
  double rv = 0.0;
  if (toolrun.radius_given) {
    rv = s.radius * (L(728) != 0 ? 2.0 : 1.0);
  } else {
    rv = rmtdat.machine_point[1] - rmtdat.tool_offset[1] + toolrun.last_nose[1];
    if (L(433) != 0) rv = -rv;
    if (L(728) != 0) rv *= 2.0;
    if (L(585) != 0 && toolrun.spindle_second_head) rv = -rv;
  }
  xcomon.cur(s.radius_reg) = rv;
  if (L(583) != 0) L(kRegisterFlag + s.radius_reg) = 1;
}

// The maximum speed of surface speed: in register 12 with L(685), else a block of its own
// in the spindle register.
void surface_maximum(const SpindleRecord& s) {
  if (!lspndt.css) return;
  const int32_t reg = s.reg, n = s.n;
  double m = R(941);
  if (R(1138 + n) < m) m = R(1138 + n);
  if (L(590) != 0) {
    m -= 1.0;
    odeven(m, I(1470 + n));
  }
  if (L(685) != 0) {
    rpm_format(12);
    set_name(12, 401);
    xcomon.cur(12) = m;
    if (s.p == 3) spindle_range_value(12, R(1159 + n));
    L(kRegisterFlag + 12) = 1;
    flgset(411, 1);
  } else {
    rpm_format(reg);
    set_name(reg, 401);
    xcomon.cur(reg) = m;
    if (s.p == 3) spindle_range_value(reg, R(1159 + n));
    L(kRegisterFlag + reg) = 1;
    flgset(411, 1);
    spnsyn(toolrun.sync_value);
    code_block(37, 37, 408);
    set_name(reg, 109);
    surface_format(reg, toolrun.surface_in_metres != 0);
  }
}

// Under surface speed with L(584): the speed of the next cut, looked for ahead, is written
// first in a block of its own.
void next_cut_speed(SpindleRecord& s) {
  s.look_ahead = lspndt.css && L(584) != 0;
  if (!s.look_ahead) return;
  double next = 0.0;
  int32_t found = 1;
  spahed(next, found);
  if (found != 0) return;
  const int32_t reg = s.reg;
  rspndt.word_value = next;
  xcomon.cur(25) = next;
  set_name(reg, 110);
  rpm_format(reg);
  flgset(114, 1);
  L(917) = 1;
  if (s.p == 1) {
    spindle_ranges(toolrun.range_given, 0, toolrun.sync_value);
    const int32_t g = I(2339);
    if (g >= 1 && g <= 100 && I(kCodeInForce + g) != 0) flgset(I(kCodeInForce + g), 1);
  } else if (s.c == 0) {
    flgset(122, 1);
  }
  setup(37, 37, 1);
  if (s.c == 2) code_block(122, 0, 31, 31, 408);
  lspndt.on = 1;
  set_name(reg, 109);
  surface_format(reg, toolrun.surface_in_metres != 0);
}

// The mode codes of surface speed (with L(588) the feed rewritten as per revolution first),
// or the rpm mode code.
void surface_mode_codes(const SpindleRecord& s) {
  if (lspndt.css) {
    if (L(588) != 0) {
      // The feed is rewritten as under the per-revolution rule; the machine's own item
      // L(824) keeps its value for the moves that follow.
      const int32_t kept = L(824);
      L(824) = 1;
      fedset();
      L(824) = kept;
      const int32_t g = I(2276);
      if (g >= 1 && g <= 100 && I(kCodeInForce + g) != 0) flgset(I(kCodeInForce + g), 1);
      setup(35, 35, 1);
      L(589) = 1;
    }
    flgset(115, 1);
    if (s.radius_word) L(kRegisterFlag + s.radius_reg) = 1;
    if (s.head_code != 0) flgset(s.head_code, 1);
  } else if (I(3587) == 1) {
    flgset(114, 1);
  }
}

// The speed word (signed by the direction with c = 3) and, unless L(444) leaves it to the
// next motion, the speed block with the codes placed after it.
void speed_block(const SpindleRecord& s) {
  const int32_t reg = s.reg, n = s.n, c = s.c, p = s.p;
  xcomon.cur(reg) = c == 3 ? R(899) * toolrun.table_speed : toolrun.table_speed;
  L(kRegisterFlag + reg) = 1;
  if (p == 1) spindle_ranges(toolrun.range_given, 0, toolrun.sync_value);
  else if (p == 3) spindle_range_value(reg, R(1159 + n));
  if (c == 0) flgset(122, s.look_ahead ? 0 : 1);
  flgset(271, 0);
  if (L(444) == 0) {
    spnsyn(toolrun.sync_value);
    name_event(408);
    flgset(271, 1);
    setup(reg, reg, 1);
    if (c == 2) code_block(122, 0, 31, 31, 408);
    if (p == 5) {
      spindle_ranges(toolrun.range_given, 0, toolrun.sync_value);
      setup(31, 31, 1);
    }
  }
}

}  // namespace

void spindl() {
  SpindleRecord s;
  s.reg = spindle_register();
  toolrun.radius_given = 0;
  toolrun.range_given = 0;
  spindle_words(s);
  // A record that only sets the maximum speed of surface speed starts nothing.
  if (s.done || !s.taken || s.maximum_only) return;

  udtout(10, 0);
  udtout(10, 1);
  code_placement(s);
  speed_in_range(s);
  range_and_direction_before(s);
  surface_radius_word(s);
  surface_maximum(s);
  next_cut_speed(s);
  surface_mode_codes(s);
  speed_block(s);
  lspndt.on = 1;
  udtout(10, 2);
}

// Positioning and machine words that switch one machine function: RAPID, HELIX, POWER,
// FLUSH, UNLOAD, TLSTCK and STAN.
#include <algorithm>
#include <cmath>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"
#include "syss/vn02/number_fields.h"
#include "post/commands/words.h"
#include "post/commands/handlers.h"
#include "post/commands/handlers_words.h"
#include "post/commands/mode_words.h"
#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"

namespace {

constexpr int32_t kOn = 71, kOff = 72, kAuto = 88, kIn = 48, kOut = 49;
constexpr int32_t kEventCode = 408;

double value(int j) { return rclrdt.values[j - 1]; }
int32_t minors() { return iclrdt.minor_word_count; }
// The number of the first value of position k.
int32_t first_value(int32_t k) {
  int32_t v = 1;
  for (int32_t j = 1; j < k; ++j) v += value_count_at(j);
  return v;
}

}  // namespace

void rapid() {
  hwords.rapid_next = 1;
  lmtdat.rapid = 1;
  if (L(687)) { hwords.rapid_event = 1; lmtdat.event_rapid = 1; }
}

namespace {

// The largest helix angle in degrees: its quarter turns fit a 32-bit count.
constexpr double kMaxHelixAngle = 90.0 * 2147483647.0;

// A helix whose pitch or angle cannot be swept: message 9, and no helix is pending.
void refuse_helix() {
  pp_error(9, 0);
  R(1088) = 0.0;
  R(1089) = -1.0;
}

}  // namespace

void helix() {
  if (I(1635) < 2) { pp_error(2, 0); return; }
  R(1088) = 0.0;
  R(1089) = -1.0;
  static constexpr int32_t kPitch = 67, kAtangl = 1, kRev = 97, kDepth = 305;
  bool pitch = false, angle = false, depth_given = false;
  double depth = 0.0;
  const double f = rclrdt.length_factor;
  for (int32_t k = 2; k <= minors() + 1; ++k) {
    const int32_t w = word_at(k);
    if (w != kPitch && w != kAtangl && w != kRev && w != kDepth) { pp_error(3, k); continue; }
    if (value_count_at(k) != 1) { pp_error(10, k); continue; }
    const double v = value(first_value(k));
    if (w == kPitch) { R(1088) = v * f; pitch = true; }
    if (w == kAtangl) { R(1089) = v; angle = true; }
    if (w == kRev) { R(1089) = v * 360.0; angle = true; }
    if (w == kDepth) { depth = v * f; depth_given = true; }
  }
  // A zero angle or pitch would divide by zero: the helix is refused as malformed.
  if (depth_given && angle) {
    if (R(1089) == 0.0) { pp_error(6, 0); return; }
    if (!quotient_in_reach(depth * 360.0, R(1089), R(1088))) return refuse_helix();
    pitch = true;
  } else if (pitch && depth_given) {
    if (R(1088) == 0.0) { pp_error(6, 0); return; }
    if (!quotient_in_reach(depth * 360.0, R(1088), R(1089))) return refuse_helix();
  }
  if (!pitch || R(1088) == 0.0) { pp_error(6, 0); return; }
  // The circle output sweeps the angle in quarter turns that it counts in 32 bits.
  if (!(std::fabs(R(1089)) <= kMaxHelixAngle)) return refuse_helix();
  L(680) = 1;
}

void powr() {
  int32_t code = 0;
  const int32_t w = minors() >= 1 ? word_at(2) : 0;
  if (w == kOff) {
    code = 453;
  } else if (w == 134) {
    const int32_t s = minors() >= 2 ? word_at(3) : 0;
    if (s == kOn) code = 454;
    else if (s == kOff) code = 455;
    else { pp_error(80, 1); return; }
  } else {
    if (iclrdt.item_count < 1 || value_count_at(1) + (minors() >= 1 ? value_count_at(2) : 0) < 1) {
      pp_error(6, 0);
      return;
    }
    R(1260) = value(1);
    xcomon.cur(26) = R(1260);
    L(kRegisterFlag + 26) = 1;
    code = R(1260) != 0.0 ? 452 : 453;
  }
  flgset(code, 0);
  if (L(687)) stevnt(8, 0, C_view(kEventCode));
  if (!L(832)) setup(26, 31, 1);
}

void fflush() {
  if (value_count_at(1) > 0) { pp_error(80, 1); return; }
  const int32_t w = minors() >= 1 ? word_at(2) : 0;
  if (w == kIn || w == kOut) {
    flgset(w == kIn ? 298 : 299, 1);
    if (!L(831)) code_block(25, 31, kEventCode);
    return;
  }
  int32_t code = 0;
  if (w == kOn) code = 283;
  else if (w == kOff) code = 284;
  else { pp_error(3, 2); return; }
  int32_t k = 2;
  if (minors() >= 2) {
    const int32_t s = word_at(3);
    const int32_t add = s == 266 ? 2 : s == 231 ? 4 : s == 51 ? 6 : s == 89 ? 10 : 0;
    if (add != 0) { code += add; k = 3; }
  }
  if (k + 1 == minors() + 1) {
    // One more word, the last: the pressure code after the ON or OFF block.
    flgset(code, 1);
    code_block(31, 31, kEventCode);
    const int32_t p = word_at(k + 1);
    code = p == 63 ? 297 : p == 61 ? 296 : p == 62 ? 295 : 0;
    if (code == 0) { pp_error(3, k + 1); return; }
  } else if (k == minors() + 1 && value_count_at(k) == 1) {
    R(1261) = value(first_value(k));
    xcomon.cur(25) = R(1261);
    L(kRegisterFlag + 25) = 1;
  }
  flgset(code, 1);
  if (!L(831)) code_block(25, 31, kEventCode);
}

void unload() {
  if (I(1709) == 0 || minors() < 1 || word_at(2) != 318) { pp_error(6, 0); return; }
  flgset(451, 0);
  code_block(31, 31, kEventCode);
  hwords.wire_loaded = 0;
  if (L(833)) ut520(301, 302);
  ledmdt.first_block_written = 0;  // the next move states the wire height and guides again
}

void tstock() {
  if (value_count_at(1) > 0) { pp_error(80, 0); return; }
  const int32_t w = minors() >= 1 ? word_at(2) : 0;
  const bool automatic = minors() >= 2 && word_at(3) == kAuto;
  int32_t code = 0;
  if (w == kIn) code = automatic ? 246 : 247;
  else if (w == kOut) code = automatic ? 248 : 249;
  else { pp_error(6, 0); return; }
  flgset(code, 0);
  if (L(429)) {
    double seconds = R(112);
    dwlset(seconds);
  }
  code_block(31, 31, kEventCode);
}

void stan() {
  if (I(1) != 3) return;
  if (value_count_at(1) > 0) { pp_error(80, 1); return; }
  if (minors() < 1 || word_at(2) != 154 || value_count_at(2) != 1) { pp_error(6, 1); return; }
  double slope = value(first_value(2));
  if (L(828)) edmmsb(3, slope);
  int32_t k = 3;
  bool second = false;
  if (minors() >= 2 && word_at(3) == 252 && value_count_at(3) == 1) {
    double second_value = value(first_value(3));
    if (L(828)) edmmsb(4, second_value);
    else pp_error(3, 3);
    second = true;
    k = 4;
  }
  const int32_t w = k <= minors() + 1 ? word_at(k) : 0;
  auto taper_flags = [&]() {
    L(kRegisterFlag + 22) = 1;
    if (second) L(kRegisterFlag + 21) = 1;
  };
  if (w == 161) {  // NOW
    if (L(828)) { taper_flags(); linout(1, 1, 0); }
    else { xcomon.cur(27) = slope; L(kRegisterFlag + 27) = 1; code_block(27, 27, kEventCode); }
  } else if (w == 162) {  // NEXT
    if (L(828)) taper_flags();
    else { hwords.pending_taper = 1; lmtdat.stan_pending = 1; xcomon.cur(27) = slope; xcomon.out(27) = slope; }
  } else if (w != 0) {
    pp_error(3, k);
  } else if (L(828)) {
    taper_flags();
    linout(1, 1, 0);
  } else {
    xcomon.cur(27) = slope;
    L(kRegisterFlag + 27) = 1;
    if (!L(835)) code_block(27, 27, kEventCode);
  }
}

namespace {

// The axis word lists of the run state that the load fills for the machine (a lathe has
// Z and X as its first two axes; the fourth and fifth entries are the words of the fourth
// and fifth rotary axis): the six home words from element 29, the five RESET axis words
// from element 35, the eleven ZERO words from element 12. The index of word w in the list
// of n words from element first, or -1.
int32_t run_word_index(int first, int n, int32_t w) {
  for (int i = 0; i < n; ++i)
    if (ippmsc.at(first + i) == w) return i;
  return -1;
}
constexpr int kHomeWords = 29, kResetWords = 35, kZeroWords = 12;
constexpr int32_t kVaxis = 272, kWaxis = 229;

void widen_travel(int axis, double v) {
  if (v < rmtdat.min_travel[axis]) rmtdat.min_travel[axis] = v;
  if (v > rmtdat.max_travel[axis]) rmtdat.max_travel[axis] = v;
}

// The current point becomes the start of the next motion: the previous points, and the last
// axis positions from which the move length takes the spindle axis.
void points_to_previous() {
  for (int i = 0; i < 6; ++i) rmtdat.prev_cl_point[i] = rmtdat.cl_point[i];
  for (int i = 0; i < 5; ++i) {
    rmtdat.prev_machine_point[i] = rmtdat.machine_point[i];
    rmtdat.prev_output_point[i] = rmtdat.output_point[i];
  }
  for (int i = 0; i < 3; ++i) rmtdat.last_axis[i] = rmtdat.output_point[i];
}

// RESET of axis (0..4 X, Y, the third axis, the fourth and fifth) with register r: the machine,
// output and previous output coordinate and the register take the value, the register is
// due and the axis travel range is widened to include it.
void reset_axis(int axis, int32_t r, double value) {
  rmtdat.machine_point[axis] = value;
  rmtdat.output_point[axis] = value;
  rmtdat.prev_output_point[axis] = value;
  xcomon.cur(r) = value;
  L(kRegisterFlag + r) = 1;
  widen_travel(axis, value);
}

// RESET/axis,value...: each axis word takes its value. False after a refused word.
bool reset_axes() {
  bool set = false;
  const double f = rclrdt.length_factor;
  for (int32_t k = 2; k <= minors() + 1; ++k) {
    const int32_t w = word_at(k);
    if (value_count_at(k) != 1) { pp_error(6, k); continue; }
    const double v = value(first_value(k));
    const int32_t slot = run_word_index(kResetWords, 5, w);
    if (slot >= 0 && slot <= 2) {
      const int axis = slot;
      const int32_t r = axis < 2 ? axis + 1 : (I(6) >= 1 && I(6) <= 3 ? spindle_axis_register() : 0);
      if (r == 0 || I(kRegisterValid + r) != 1) { pp_error(3, k); continue; }
      double m = v * f;
      if (I(1) == 0 && axis < 2) m += rmtdat.tool_offset[axis];
      reset_axis(axis, r, m);
      set = true;
    } else if (slot == 3 || slot == 4) {
      const int32_t r = slot == 3 ? 17 : 18;
      if (I(kRegisterValid + r) != 1 || I(983) == 5) { pp_error(3, k); continue; }
      reset_axis(slot, r, v);
      set = true;
    } else if (w == kVaxis || w == kWaxis) {
      const int32_t r = w == kVaxis ? 8 : 9;
      if (I(kRegisterValid + r) != 1) { pp_error(3, k); continue; }
      xcomon.cur(r) = v * f;
      L(kRegisterFlag + r) = 1;
      set = true;
    } else {
      pp_error(3, k);
    }
  }
  if (set) {
    cnvbck(rmtdat.machine_point, rmtdat.cl_point);
    points_to_previous();
  }
  return set;
}

}  // namespace

void reset() {
  const double f = rclrdt.length_factor;
  const int32_t lead = value_count_at(1);
  bool set = false;
  const bool off = minors() >= 1 && word_at(2) == kOff;
  if (off) {
    flgset(421, 0);
    if (value_count_at(2) >= 2) {
      R(1083) = value(first_value(2)) * f;
      R(1084) = value(first_value(2) + 1) * f;
    }
    set = true;
  } else {
    if (minors() == 0 && lead == 0) {
      L(893) = 1;
      L(894) = 1;
      if (I(1) == 1) L(895) = 1;
      if (I(1709) == 2) {
        xcomon.cur(14) = M(49);
        L(kRegisterFlag + 14) = 1;
        L(kRegisterFlag + 21) = 1;
        L(kRegisterFlag + 22) = 1;
      }
      set = true;
    } else if (minors() == 0 && (lead == 2 || lead == 3)) {
      rmtdat.cl_point[0] = value(1) * f;
      rmtdat.cl_point[1] = value(2) * f;
      rmtdat.cl_point[2] = lead == 3 && I(1) != 0 ? value(3) * f : 0.0;
      convpt(rmtdat.cl_point, rmtdat.machine_point);
      for (int i = 0; i < 3; ++i) {
        xcomon.cur(i + 1) = rmtdat.machine_point[i];
        rmtdat.output_point[i] = rmtdat.machine_point[i];
      }
      L(893) = 1;
      L(894) = 1;
      if (I(1) == 1) L(895) = 1;
      points_to_previous();
      set = true;
    } else if (lead > 0) {
      pp_error(6, minors() == 0 ? 0 : 2);
      return;
    } else {
      set = reset_axes();
    }
    if (set) flgset(432, 0);
  }
  if (!set) return;
  const int32_t g = I(kCodeGroup + 432);
  if (g >= 1 && g <= 100) {
    const int32_t in_force = I(kCodeInForce + g);
    if (in_force >= 1 && in_force <= 600) flgset(in_force, 1);
  }
  code_block(32, 32, 402);
  // RESET/OFF on a lathe that writes the tool's output point and cancels the offsets of
  // RESET/OFF: a rapid move to the point without the tool's fixed offsets, less XOFF and
  // YOFF; the CL point stays that of the tool.
  if (off && I(1) == 0 && L(399) && L(601)) {
    rmtdat.cl_point[0] -= rmtdat.tool_offset[0];
    rmtdat.cl_point[1] -= rmtdat.tool_offset[1];
    convpt(rmtdat.cl_point, rmtdat.machine_point);
    rmtdat.output_point[0] = rmtdat.machine_point[0] - R(1083);
    rmtdat.output_point[1] = rmtdat.machine_point[1] - R(1084);
    const int32_t motion_group = I(kCodeGroup + 2);
    if (motion_group >= 1 && motion_group <= 100) {
      const int32_t motion_code = I(kCodeInForce + motion_group);
      if (motion_code >= 1 && motion_code <= 600) flgset(motion_code, 1);
    }
    L(893) = 1;
    L(894) = 1;
    rapmot();
    rmtdat.cl_point[0] += rmtdat.tool_offset[0];
    rmtdat.cl_point[1] += rmtdat.tool_offset[1];
    convpt(rmtdat.cl_point, rmtdat.machine_point);
    points_to_previous();
  }
}

void gohome(int32_t& status) {
  status = 0;
  udtout(9, 0);
  const double f = rclrdt.length_factor;
  const int32_t lead = value_count_at(1);
  // A production centre turns or mills by the form of the home record: a mill going home
  // with no third value, or a zero one, turns; a lathe with a third value mills.
  if (L(829) && I(1300) == 1 && minors() == 0) {
    bool switched = false;
    if (I(1) == 1 && (lead == 0 || lead == 2 || (lead == 3 && value(3) == 0.0))) {
      hwords.home_mode_change = 1;
      stturn(status);
      switched = true;
    } else if (I(1) == 0 && lead == 3 && value(3) != 0.0) {
      stmill(status);
      switched = true;
    }
    if (status != 0) return;
    if (switched) intlst();
  }
  if (minors() == 0 && (lead == 2 || lead == 3 || lead == 6 || (lead == 0 && hwords.home_defined))) {
    if (lead > 0) {
      for (int i = 0; i < 6; ++i) hwords.home_cl_point[i] = rmtdat.cl_point[i];
      hwords.home_cl_point[0] = value(1) * f;
      hwords.home_cl_point[1] = value(2) * f;
      if (lead >= 3) hwords.home_cl_point[2] = value(3) * f;
      if (lead == 6) {
        for (int i = 3; i < 6; ++i) hwords.home_cl_point[i] = value(i + 1);
        L(587) = 1;
      }
    }
    hwords.home_defined = 1;
    convpt(hwords.home_cl_point, rmtdat.machine_point);
  } else if (minors() == 0 && lead == 0) {
    for (int a = 0; a < 6; ++a)
      if (hwords.home_given[a] && a < 5) rmtdat.machine_point[a] = hwords.home_machine[a];
    hwords.home_defined = 0;
  } else {
    // A malformed record moves nothing.
    if (minors() == 0) { pp_error(3, 2); return; }
    for (int a = 0; a < 6; ++a) hwords.home_given[a] = 0;
    for (int32_t k = 2; k <= minors() + 1; ++k) {
      const int32_t a = run_word_index(kHomeWords, 6, word_at(k));
      if (a < 0) { pp_error(3, k); continue; }
      if (value_count_at(k) != 1) { pp_error(6, k); continue; }
      const double v = value(first_value(k)) * (a < 3 ? f : 1.0);
      hwords.home_machine[a] = v;
      hwords.home_given[a] = 1;
      if (a < 5) rmtdat.machine_point[a] = v;
    }
    hwords.home_defined = 0;
  }
  if (I(1) == 0 && hwords.home_defined) {
    for (int i = 0; i < 3; ++i) rmtdat.machine_point[i] -= rmtdat.tool_offset[i];
    rmtdat.machine_point[2] -= M(44);
  }
  cnvbck(rmtdat.machine_point, rmtdat.cl_point);
  for (int i = 0; i < 3; ++i) rmtdat.output_point[i] = rmtdat.machine_point[i];
  udtout(9, 1);
  rapmot();
  cnvbck(rmtdat.machine_point, rmtdat.cl_point);
  points_to_previous();
  udtout(9, 2);
  udtaft();
}

void rtrct() {
  const double f = rclrdt.length_factor;
  const int32_t lead = value_count_at(1);
  const int32_t w = minors() >= 1 ? word_at(2) : 0;
  const bool full = minors() == 1 && (w == 147 || w == 287);
  if (full || (minors() == 0 && lead == 0 && hwords.retract_kind == 3)) {
    hwords.retract_in_progress = 1;
    if (R(18) >= 0.0) flgset(429, 1);
    if (I(3745) == 1) {
      hwords.retract_kind = 3;
      flgset(272, 1);
      const int32_t axis = std::clamp<int32_t>(I(1079), 1, 3);
      rmtdat.machine_point[axis - 1] = M(10);
      rmtdat.output_point[axis - 1] = M(10);
      setcrd(axis == 1 ? 1 : 0, axis == 2 ? 1 : 0, axis == 3 ? I(6) : 0);
      const int32_t r = axis < 3 ? axis : spindle_axis_register();
      xcomon.out(r) = xcomon.cur(r);
    } else {
      pp_error(3, 2);
    }
    if (I(3745) == 1 || I(3902) == 1) code_block(31, 31, kEventCode);
    hwords.retract_in_progress = 0;
    return;
  }
  double z = 0.0;
  if (minors() == 1 && w == 86 && value_count_at(2) == 1 && lead == 0) {  // ZAXIS
    hwords.retract_kind = 2;
    z = value(1) * f;
    hwords.retract_z = z;
  } else if (minors() == 0 && lead == 0 && hwords.retract_kind == 2) {
    z = hwords.retract_z;
  } else {
    double* n = hwords.retract_normal;
    n[0] = 0.0; n[1] = 0.0; n[2] = 1.0;
    if (minors() == 0 && lead == 1) {
      hwords.retract_distance = value(1) * f;
      hwords.retract_kind = 1;
    } else if (minors() == 0 && lead == 0 && hwords.retract_kind == 0) {
      hwords.retract_distance = 0.0;
      hwords.retract_kind = 1;
    } else if (minors() == 0 && lead == 4) {
      const double v[3] = {value(1), value(2), value(3)};
      double u[3];
      int32_t ok = 0;
      untv3(v, ok, u);
      if (ok != 1 || u[2] == 0.0) { pp_error(16, 0); return; }
      for (int i = 0; i < 3; ++i) n[i] = u[i];
      hwords.retract_distance = value(4) * f;
      hwords.retract_kind = 1;
    }
    // The point of the plane above the current machine X and Y; the plane is given in
    // part coordinates through the machine image of the CL origin.
    double origin[6] = {0.0, 0.0, 0.0, rmtdat.cl_point[3], rmtdat.cl_point[4], rmtdat.cl_point[5]};
    double m[5];
    convpt(origin, m);
    const double d = hwords.retract_distance;
    const double rise = d - n[0] * (rmtdat.machine_point[0] - m[0]) - n[1] * (rmtdat.machine_point[1] - m[1]);
    // A plane all but parallel to the Z axis has no point in reach above X and Y.
    if (!(std::fabs(rise) <= kMaxClValue * std::fabs(n[2]))) { pp_error(16, 0); return; }
    z = m[2] + rise / n[2];
  }
  hwords.retract_move_length = std::fabs(z - rmtdat.machine_point[2]);
  rmtdat.machine_point[2] = z;
  cnvbck(rmtdat.machine_point, rmtdat.cl_point);
  if (L(689)) slomot();
  zout(z);
  clrflg();
  points_to_previous();
}

namespace {

// ZERO/n: the text of code 445 becomes the name of word address 32 (I(5118) = 1) or 31
// (I(5118) = 2) followed by n + R(102) with that address's decimals.
void zero_number_text(double n) {
  const int32_t a = I(5118) == 2 ? 31 : 32;
  char text[24];
  std::fill(std::begin(text), std::end(text), ' ');
  const int32_t name_length = std::clamp<int32_t>(I(kRegisterNameLength + a), 0, 12);
  const std::string_view name = C_view(kRegisterName + a);
  int32_t length = 0;
  for (int32_t j = 0; j < name_length && j < static_cast<int32_t>(name.size()); ++j) text[length++] = name[static_cast<size_t>(j)];
  char number[24];
  std::fill(std::begin(number), std::end(number), ' ');
  xrealc(n + R(102), I(kRegisterDecimals + a), number);
  for (char ch : number)
    if (ch != ' ' && length < 24) text[length++] = ch;
  C_set(kCodeText + 445, std::string_view(text, 24));
  I(kCodeTextLength + 445) = length;
}

}  // namespace

void zero() {
  int32_t& pending = lppmsc.at(runflag::kZeroCodeRequested);
  pending = 1;
  int32_t c = minors() > 1 ? 1 : 0;
  const double f = rclrdt.length_factor;
  const int32_t lead = value_count_at(1);
  if (minors() == 0 && lead >= 1) {
    if (I(691) == 2) { pp_error(3, 1); pending = 0; return; }
    if (I(691) == 1) {
      zero_number_text(value(1));
      c = 1;
      pending = 0;
    }
  } else {
    bool flags[3] = {false, false, false};
    const int32_t last = minors() + 1;
    for (int32_t k = lead > 0 ? 1 : 2; k <= last; ++k) {
      const int32_t option = run_word_index(kZeroWords, 11, word_at(k)) + 1;
      if (option == 0) { pp_error(3, k); break; }
      const int32_t n = value_count_at(k);
      const bool same_follows = k < last && word_at(k + 1) == 54 && n == 0;
      if (option <= 3) {
        pending = 0;
        const int axis = option - 1;
        const int32_t r = axis < 2 ? axis + 1 : spindle_axis_register();
        if (n == 1) {
          rmtdat.machine_point[axis] = value(first_value(k)) * f;
          L(kRegisterFlag + r) = 1;
          flags[axis] = true;
        } else if (same_follows) {
          L(kRegisterFlag + r) = 1;
          flags[axis] = true;
          ++k;
        } else {
          pp_error(6, k);
        }
      } else if (option <= 5) {
        pending = 0;
        const int axis = option == 4 ? 3 : 4;
        const int32_t r = option == 4 ? 17 : 18;
        if (n == 1) {
          rmtdat.machine_point[axis] = value(first_value(k));
          L(kRegisterFlag + r) = 1;
          rotset(option == 4 ? 1 : 2);
        } else if (same_follows) {
          L(kRegisterFlag + r) = 1;
          rotset(option == 4 ? 1 : 2);
          ++k;
        } else {
          pp_error(6, k);
        }
      } else if (option == 6) {
        if (n != 1) { pp_error(6, k); continue; }
        if (I(691) == 2) { pp_error(3, k); continue; }
        zero_number_text(value(first_value(k)));
        c = 1;
        pending = 0;
      } else if (option <= 10) {
        const int32_t i = option;  // 7 CHECK, 8 OFF, 9 ON, 10 THRU
        const int32_t validity = I(685 + i);
        if (validity == 2) { pp_error(3, k); break; }
        if (validity == 3) break;
        c = i;
      } else {
        pp_error(6, k);
      }
    }
    cnvbck(rmtdat.machine_point, rmtdat.cl_point);
    for (int i = 0; i < 3; ++i) {
      rmtdat.output_point[i] = rmtdat.machine_point[i];
      xcomon.cur(i + 1) = rmtdat.machine_point[i];
    }
    points_to_previous();
    setup(1, 3, 0);
    setup(17, 18, 0);
    if (L(894)) spnchk();
    // The spindle axis goes to setcrd as the third-axis kind of I(6).
    setcrd(flags[0] ? 1 : 0, flags[1] ? 1 : 0, flags[2] ? I(6) : 0);
    if (flags[2]) adjset();
  }
  static constexpr int32_t kCopied[11] = {0, 445, 0, 0, 0, 0, 0, 417, 419, 418, 420};
  if (c >= 1 && c <= 10 && kCopied[c] != 0) ut520(kCopied[c], 425);
  if (!pending) {
    flgset(425, 1);
    code_block(33, 33, 402);
  }
}

// SET and its sub-words: tool-length adjust, switch codes, rotary centre, rotary wrapping,
// cycle spindle axis, reference angles, maximum feeds, wire height, tool axis of a wire
// EDM, axis lock; SET/MODE goes to the mode words.
//
// State used besides the machine data: lmtdat.wrap and imtdat.wrap_rotary_axis,
// wrap_linear_axis, rmtdat.wrap_diameter, wrap_step, wrap_start_angle (wrapping);
// rmtdat.rotary_offset (reference angles); lmtdat.rotary_conversion[2] (SET/TOOL,THRU);
// lppmsc runflag::kSwitchGiven (a switch code waits for the next linear block),
// runflag::kAdjustOff (adjust is off); ledmdt.wire_height_stated (wire height set);
// rmtdat.tool_offset_code (combined tool and adjust value).
#include <cmath>
#include <cstdio>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"
#include "post/output/messages.h"
#include "post/output/output.h"
#include "post/commands/words.h"
#include "post/commands/handlers.h"
#include "post/commands/handlers_tools.h"

namespace setflag {
// ADJUST,OFF is the motion processor's own flag.
constexpr int kAdjustOff = runflag::kAdjustOff;
}  // namespace setflag

void adjst();
void setax();
void setsub(int32_t n);
void setool();
void setrrf();
void stmxfd();
void sethgt();
void stuplr();
void setlax();
void setlok();

namespace {
// Value numbers count from 1. One outside 1 to kClValues reads as 0.0, so a missing value acts as
// zero instead of reading outside the array.
double value(int32_t j) { return j >= 1 && j <= kClValues ? rclrdt.values[j - 1] : 0.0; }
int32_t last_position() { return iclrdt.minor_word_count + 1; }
// Number of the first value of position k.
int32_t first_value(int32_t k) {
  // Adds up the values carried by the words before k: with counts 0, 1 and 2 at positions 1 to 3,
  // position 3 starts at value 2. If k itself carries no value, the result is the number of the
  // next value in line, so test value_count_at(k) before relying on it.
  int32_t v = 1;
  for (int32_t j = 1; j < k; ++j) v += value_count_at(j);
  return v;
}
}  // namespace

// Hands the record to a handler chosen by its second word. Only stmode is given status; the other
// handlers report through pp_error and status stays 0.
void set(int32_t& status) {
  status = 0;
  if (value_count_at(1) != 0) { pp_error(80, 1); return; }
  const int32_t w = word_at(2);
  if (w == 159) adjst();
  else if (w == 1003) stmode(status);
  else if (w == 108) swtch();
  else if (w == 84 || w == 85 || w == 86) setax();
  else if (w == imtdat.rotate_words[0]) setsub(1);
  else if (w == imtdat.rotate_words[1]) setsub(2);
  else if (w == 226) setool();
  else if (w == 68) setrrf();
  else if (w == 179) stmxfd();
  else if (w == 325 || w == 9) sethgt();
  else if (w == 266 && value_count_at(2) == 1) stuplr();
  else if (w == 225) setlax();
  else if (w == 114) setlok();
  else pp_error(3, 1);
}

void swtch() {
  if (I(1034) == 2) { pp_error(3, 2); return; }
  // Here 2 rejects the word with a message, while anything else but 1 ignores it silently.
  if (I(1034) != 1) return;
  static constexpr int32_t kOnOff[2] = {71, 72};
  int32_t position = 0, j = 0;
  find(kOnOff, 2, 3, j, position);
  if (j == 1 || j == 2) {
    // I(1151) governs ON and I(1152) governs OFF: 2 reports an error, 3 drops the request without
    // a message.
    const int32_t v = I(1150 + j);
    if (v == 2) { pp_error(3, 3); return; }
    if (v == 3) return;
  }
  if (j == 1) xcomon.cur(28) = R(78);
  else if (j == 2) xcomon.cur(28) = R(77);
  // A programmed code replaces the one just chosen. It is held between R(927) and R(926) and kept
  // in R(78), so a later ON without a value sends it again.
  if (value_count_at(2) > 0) {
    R(78) = value(first_value(2));
    if (R(78) > R(926)) { pp_error(73, 2); R(78) = R(926); }
    else if (R(78) < R(927)) { pp_error(74, 2); R(78) = R(927); }
    xcomon.cur(28) = R(78);
  }
  if (L(467) != 0) {
    lppmsc.at(runflag::kSwitchGiven) = 1;
  } else {
    L(kRegisterFlag + 28) = 1;
    code_block(28, 28, 408);
  }
}

void setax() {
  for (int32_t k = 2; k <= last_position(); ++k) {
    const int32_t w = word_at(k);
    // Pairs word k with value k - 1, which relies on each earlier minor word carrying exactly one
    // value: the word at position 2 takes value 1, the word at position 3 takes value 2.
    const double v = value(k - 1) * rclrdt.length_factor;
    if (w == 84) M(7) = v;
    else if (w == 85) M(8) = v;
    else if (w == 86) M(9) = v;
    else pp_error(3, k - 1);
  }
}

// Accepts two forms: ON or OFF at position 3, which keeps the earlier diameter, or a diameter on
// the axis word itself, which also switches wrapping on. k is left at the first word still to be
// read.
void setsub(int32_t n) {
  imtdat.wrap_rotary_axis = n;
  int32_t k = 0;
  if (word_at(3) == 71 || word_at(3) == 72) {
    lmtdat.wrap = word_at(3) == 71 ? 1 : 0;
    k = 4;
  } else if (value_count_at(2) == 1) {
    lmtdat.wrap = 1;
    rmtdat.wrap_diameter = value(first_value(2)) * rclrdt.length_factor;
    k = 3;
  } else {
    pp_error(3, 0);
    return;
  }
  for (; k <= last_position(); ++k) {
    const int32_t w = word_at(k);
    if (w >= 84 && w <= 86) {
      imtdat.wrap_linear_axis = w - 83;
    } else if (w == 25 /* SCALE */ && value_count_at(k) == 1) {
      const double s = value(first_value(k));
      // A step above 360 switches wrapping off again and leaves before the start angle is taken.
      if (s > 360.0) { pp_error(3, 0); lmtdat.wrap = 0; return; }
      rmtdat.wrap_step = s;
    } else {
      pp_error(3, 0);
    }
  }
  // Taken from the machine angle at this moment: n = 1 reads index 3, the fourth axis, and n = 2
  // reads index 4, the fifth.
  rmtdat.wrap_start_angle = rmtdat.machine_point[2 + n];
}

// A later ROTATE of the same axis overwrites the angle stored here, with 0 unless that rotation
// sets a reference itself.
void setrrf() {
  int32_t position = 0;
  for (int32_t k = 3; k <= last_position(); ++k) {
    int32_t j = 0;
    find(imtdat.rotate_words, 2, k, j, position);
    if (j <= 2) rmtdat.rotary_offset[j - 1] = value(position);
    else pp_error(3, k);
  }
}

void setool() {
  if (L(733) != 0) {
    if (word_at(3) == 152) { lmtdat.rotary_conversion[2] = 1; return; }
    if (word_at(3) == 109) { lmtdat.rotary_conversion[2] = 0; return; }
  }
  if (I(1133) != 1) { pp_error(3, 2); return; }
  const int32_t w = word_at(3);
  // Words 84 to 86 become axes 1 to 3; 4 marks a word that names no axis.
  const int32_t a = (w >= 84 && w <= 86) ? w - 83 : 4;
  if (I(1133 + a) == 2) return;
  if (I(1133 + a) == 3 || a == 4) { pp_error(3, 3); return; }
  // An unknown fourth word is reported, but the axis change below still goes ahead.
  if (iclrdt.minor_word_count == 3) {
    if (word_at(4) == 19) I(2157) = 0;
    else if (word_at(4) == 10) I(2157) = 1;
    else pp_error(3, 4);
  }
  I(1079) = a;
  // The five texts and the column must change together with I(1079), since all are picked by the
  // same axis number: axis 2 takes texts 309, 312, 315, 343 and 346.
  C_set(19, C_view(307 + a));
  C_set(18, C_view(310 + a));
  C_set(20, C_view(313 + a));
  C_set(21, C_view(341 + a));
  C_set(22, C_view(344 + a));
  I(449) = I(kRegisterColumn + a);
  I(2173) = 0;
  R(1257) = R(1258) = R(1259) = 0.0;
}

// Storing M(48) or M(46) also switches on its flag, L(596) or L(595), so no separate ON is needed;
// M(45) has no flag here. ON and OFF change a flag and leave the stored feed alone.
void stmxfd() {
  const int32_t w3 = word_at(3);
  if (w3 == 71) { L(596) = 1; return; }
  if (w3 == 72) { L(596) = 0; return; }
  if (value_count_at(2) == 1) {
    L(596) = 1;
    M(48) = value(first_value(2)) * rclrdt.length_factor;
    return;
  }
  if (w3 == 66 && value_count_at(3) == 1) { M(45) = value(first_value(3)) * rclrdt.length_factor; return; }
  if (w3 == 1054 && value_count_at(3) == 1) {
    M(46) = value(first_value(3)) * rclrdt.length_factor;
    L(595) = 1;
    return;
  }
  if (w3 == 1054 && value_count_at(3) == 0) {
    if (word_at(4) == 71) { L(595) = 1; return; }
    if (word_at(4) == 72) { L(595) = 0; return; }
  }
  pp_error(6, 3);
}

namespace {
void wire_height_out() {
  // Without L(730) the height stays in M(49) but is neither output nor marked as stated.
  if (L(730) == 0) return;
  xcomon.cur(14) = M(49);
  L(kRegisterFlag + 14) = 1;
  if (I(3904) == 1) code_block(431, 1, 14, 32, 408);
  else code_block(14, 14, 408);
  ledmdt.wire_height_stated = 1;
}
}  // namespace

void sethgt() {
  if (I(1709) == 1) return;
  if (value_count_at(2) < 1) { pp_error(6, 1); return; }
  M(49) = value(first_value(2)) * rclrdt.length_factor;
  wire_height_out();
}

void stuplr() {
  if (I(1709) == 1) return;
  if (word_at(3) != 231 || value_count_at(3) != 1) { pp_error(6, 1); return; }
  // The height is the difference of the two levels: 50 and 20 give 30 before the length factor is
  // applied.
  M(49) = (value(first_value(2)) - value(first_value(3))) * rclrdt.length_factor;
  wire_height_out();
}

void setlax() {
  if (word_at(3) == 71) L(729) = 1;
  else if (word_at(3) == 72) L(729) = 0;
  else pp_error(6, 1);
}

void setlok() {
  static constexpr int32_t kWords[10] = {84, 85, 86, 140, 141, 142, 72, 33, 37, 41};
  I(2172) = 0;
  // Stays at -939 until a plane word or the default choice below sets it.
  I(2171) = -939;
  int32_t position = 0, last_values = 0, last_at = 0;
  bool plane_named = false;
  for (int32_t k = 3; k <= last_position(); ++k) {
    int32_t j = 0;
    find(kWords, 10, k, j, position);
    if (j > 10) { pp_error(3, k); continue; }
    if (value_count_at(k) == 0) { last_values = 0; } else { last_values = value_count_at(k); last_at = position; }
    const int32_t axis = I(2172);
    if (j <= 6) {
      // The first axis word wins; later ones leave the axis unchanged.
      if (axis == 0) I(2172) = j;
      L(816) = 1;
    } else if (j == 7) {
      L(816) = 0;
      return;
    } else if (j == 8 && (axis == 1 || axis == 2)) {
      I(2171) = 3; plane_named = true;
    } else if (j == 9 && (axis == 2 || axis == 3)) {
      I(2171) = 1; plane_named = true;
    } else if (j == 10 && (axis == 1 || axis == 3)) {
      I(2171) = 2; plane_named = true;
    } else {
      pp_error(3, k);
    }
  }
  const int32_t axis = I(2172);
  if (last_values > 0) R(1240) = value(last_at);
  else if (axis >= 1 && axis <= 3) R(1240) = rmtdat.machine_point[axis - 1] - M(6 + axis);
  else R(1240) = 0.0;
  if (plane_named || axis < 1 || axis > 3) return;
  const int32_t p = I(2), q = I(3);
  int32_t plane = 0;
  auto either = [&](int32_t v) { return p == v || q == v; };
  // When I(2) and I(3) hold the two axes other than the locked one, I(2) decides; otherwise
  // whichever of them is present is taken. For axis 1, the pair 3, 2 gives plane 3 and the pair 1,
  // 2 gives plane 2.
  if (axis == 1) plane = (p == 3 && q == 2) ? 3 : (p == 2 && q == 3) ? 2 : either(3) ? 3 : either(2) ? 2 : 0;
  if (axis == 2) plane = (p == 1 && q == 3) ? 1 : (p == 3 && q == 1) ? 3 : either(1) ? 1 : either(3) ? 3 : 0;
  if (axis == 3) plane = (p == 1 && q == 2) ? 1 : (p == 2 && q == 1) ? 2 : either(1) ? 1 : either(2) ? 2 : 0;
  // With no plane to work in, the lock switched on by the axis word is withdrawn.
  if (plane == 0) L(816) = 0;
  else I(2171) = plane;
}

void adjst() {
  if (I(717) != 1 && I(643) != 1) { pp_error(3, 2); return; }
  int32_t k = 2, vp = first_value(2), recognised = 0;
  adjcd(k, vp, recognised);
  if (recognised == 0) return;
  const bool off = lppmsc.at(setflag::kAdjustOff) != 0;
  double v = 0.0;
  bool with_register = false;
  // I(1469) for on and I(1470) for off select the output: below 3 a register value is used, above
  // 1 flgset is called further down, so 2 does both.
  if (off && I(1470) < 3) { v = R(48); with_register = true; }
  if (!off && I(1469) < 3) { v = R(49); with_register = true; }
  if (v < 0.0) v = 0.0;
  // The tool number the adjust is combined with: the face of the head in use on a lathe,
  // else the tool of the last LOAD.
  const double tool =
      I(1) == 0 ? toolrun.current_face[toolrun.first_head ? 0 : 1] : toolrun.last_load_tool;
  if (L(465) != 0 && with_register) {
    // Packs both numbers into one code. With tool 5, value 7, I(164) = 4 and I(165) = 2, L(466)
    // gives 5 * 100 + 7 = 507; without it the result is 7 * 100 + 5 = 705.
    const double combined = L(466) != 0 ? tool * std::pow(10.0, I(165)) + v
                                        : v * std::pow(10.0, I(164) - I(165)) + tool;
    rmtdat.tool_offset_code = combined;
    xcomon.cur(26) = combined;
    if (L(443) == 0) L(kRegisterFlag + 26) = 1;
  } else if (L(443) == 0) {
    if (with_register) {
      xcomon.cur(27) = v;
      L(kRegisterFlag + 27) = 1;
    }
    L(813) = 0;
  }
  // L(443) holds the output back: no register has been flagged above, and L(447) is left set in
  // place of a block.
  if (L(443) != 0) { L(447) = 1; return; }
  if (!off && I(1469) > 1) flgset(208, 1);
  if (off && I(1470) > 1) flgset(209, 1);
  if (L(687) != 0) stevnt(8, 0, C_view(408));
  // The combined code has priority, then register 32 if the code named by I(7905) is active.
  // Register 27 comes last and needs L(796) or its own flag.
  if (L(465) != 0 && with_register) setup(26, 26, 1);
  else if (I(7905) != 0 && I(kCodeActive + I(7905)) == 1) setup(32, 32, 1);
  else if (L(796) != 0 || L(kRegisterFlag + 27) != 0) setup(27, 27, 1);
}

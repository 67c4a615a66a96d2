// Tool change of a milling machine or machining centre: LOAD (tool word, change codes,
// offsets, holders, tool list, machining time of the change) and SELECT (next tool ahead of
// its LOAD, index-table positions, pallets, secondary axis moves, head switching). Also the
// run state and the tool list that LOAD, SELECT and TURRET share.
#include <cmath>
#include <string>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/run_flags.h"
#include "post/output/output_run.h"
#include "post/commands/words.h"
#include "post/commands/handlers.h"
#include "post/commands/handlers_tools.h"
#include "post/commands/head_state.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"

void toolrun_start() {
  toolrun = toolrun_start_values();
}

bool adjust_off_in_force() { return lppmsc.at(runflag::kAdjustOff) != 0; }

int32_t whole_part(double v) {
  if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

double compose_tool_word(double t, double a) {
  if (L(466) != 0) return t * std::pow(10.0, I(165)) + a;
  return a * std::pow(10.0, I(164) - I(165)) + t;
}

double tool_part(double t) { return L(466) != 0 ? t * std::pow(10.0, I(165)) : t; }

void tool_list_add(double number) {
  int32_t& count = ippmsc.at(kIppmscToolCount);
  ++count;
  // The time of the change and of the cuts goes to this entry (none past the 200th).
  ippmsc.at(runflag::kToolNumber) = count;
  if (count > kToolListSize) {
    pp_error(84, 0);
    return;
  }
  rppmsc.at(kRppmscToolNumbers + count - 1) = number;
  rppmsc.at(kRppmscToolMinutes + count - 1) = 0.0;
}

void tool_change_slot_words(int32_t slots) {
  for (int32_t j = 1; j <= 25; ++j) {
    if (I(slots + j) != 1) continue;
    const int32_t n = I(1361 + j);
    if (n < 1 || n > kNumRegisters) continue;
    if (L(kRegisterFlag + n) != 0) setup(n, n, 1);
    C_set(kRegisterName + n, std::string(C_view(282 + j)));
    xcomon.cur(n) = R(976 + j);
    L(kRegisterFlag + n) = 1;
  }
}

namespace {

double value_at(int32_t v) { return v >= 1 && v <= kClValues ? rclrdt.values[v - 1] : 0.0; }
int32_t last_position() { return iclrdt.minor_word_count + 1; }
void mark_sequence_character() {
  if (L(837) != 0) outrun.tool_change_character = 1;
}
void name_event(int32_t e) {
  if (L(687) != 0) stevnt(8, 0, C_view(e));
}

// The adjust value of the tool word: the OFF value or the register number, when output.
double adjust_value() {
  double a = 0.0;
  if (adjust_off_in_force() && I(1470) < 3) a = R(48);
  else if (!adjust_off_in_force() && I(1469) < 3) a = R(49);
  return a < 0.0 ? 0.0 : a;
}

// Forces the position words after a tool change (registers 1, 2, the spindle axis, 17, 18).
void force_position(bool spindle_axis) {
  L(893) = L(894) = 1;
  if (spindle_axis) L(kRegisterFlag + spindle_axis_register()) = 1;
  if (I(895) == 1 && I(983) != 5) L(909) = 1;
  if (I(896) == 1) L(910) = 1;
}

// LOAD on a wire EDM machine: LOAD/WIRE threads the wire.
void load_wire() {
  if (word_at(2) != 318) { pp_error(6, 0); return; }
  // Code 450 (load wire) is due only when flgset switched it on: valid, its group in use and
  // not a modal code already in force. It is held back while the before-texts go out.
  flgset(450, 0);
  if (I(kCodeActive + 450) == 1) {
    I(kCodeActive + 450) = 0;
    mark_sequence_character();
    udtout(4, 0);
    name_event(408);
    I(kCodeActive + 450) = 1;
    codes_may_be_on();
    udtout(4, 1);
    setup(31, 31, 1);
    udtout(4, 2);
    toolrun.wire_loaded = 1;
    if (L(833) != 0) ut520(300, 302);
  }
  toolrun.change_happened = 1;
}

// SELECT/TOOL with its collet forms.
void select_tool() {
  if (I(994) == 2) { pp_error(3, 0); return; }
  if (I(994) != 1) return;
  int32_t collet = 0;
  if (iclrdt.minor_word_count > 1) {
    const int32_t second = word_at(3);
    int32_t item = 0;
    if (second == 139 && iclrdt.minor_word_count == 2) { item = I(995); collet = 260; }
    else if (second == 139 && iclrdt.minor_word_count == 3 && word_at(4) == 26) { item = I(996); collet = 261; }
    else if (second == 139 && iclrdt.minor_word_count == 3 && word_at(4) == 7) { item = I(997); collet = 262; }
    if (collet == 0 || (item != 1 && item != 2)) { pp_error(9, 0); return; }
    if (item == 2) collet = 0;
  }
  const bool leading = value_count_at(1) > 0;
  if (!leading && value_count_at(2) < 1) { pp_error(9, 0); return; }  // no tool number
  toolrun.prev_selected_tool = R(855);
  R(855) = rclrdt.values[0];
  const double a = R(49) < 0.0 ? 0.0 : R(49);
  const bool composed = L(465) != 0 && L(443) != 0;
  const double w = L(465) != 0 ? compose_tool_word(R(855), a) : R(855);
  R(1216) = w;
  if (!composed) xcomon.cur(26) = w;
  else R(1215) = tool_part(R(855));
  if (collet != 0) flgset(collet, 1);
  if (L(704) != 0) {
    double seconds = R(1202);
    dwlset(seconds);
    setup(30, 30, 1);
  }
  name_event(408);
  if (L(699) != 0) return;
  xcomon.cur(26) = R(1216);
  L(797) = 0;
  if (composed) {
    xcomon.cur(26) = tool_part(R(855));
    L(796) = L(797) = 1;
  }
  L(918) = 1;
  setup(26, 26, 1);
  R(1215) = R(1216);
  toolrun.tool_selected = 1;
}

void select_table() {
  if (I(993) != 1) { pp_error(9, 0); return; }
  const int32_t n = value_count_at(2);
  if (n == 1) {
    const double s = rclrdt.values[0];
    if (s < 10.0) { pp_error(9, 0); return; }
    const int32_t count = whole_part(360.0 / s);
    I(984) = count;
    for (int32_t q = 1; q <= count && q <= 36; ++q) R(859 + q) = (q - 1) * s;
    return;
  }
  if (n > 36) { pp_error(9, 0); return; }
  I(984) = n;
  for (int32_t q = 1; q <= n; ++q) R(859 + q) = rclrdt.values[q - 1];
}

void select_pallet() {
  if (I(992) != 1) { pp_error(9, 0); return; }
  if (R(851) >= 0.0) {
    // Pallet transfer with a number: select pallet 1 takes it over, once.
    std::string name(C_view(746).substr(0, C_view(746).find_last_not_of(' ') + 1));
    name += std::to_string(whole_part(R(851)));
    C_set(39, name);
    I(3726) = 1;
    R(1187) = R(851);
    R(851) = -1.0;
  }
  if (L(451) != 0) {
    if (value_count_at(2) >= 1) {
      const int32_t n = whole_part(rclrdt.values[0]);
      if (n < 1 || n > 6) { pp_error(9, 0); return; }
      flgset(252 + n, 0);
    } else {
      flgset(253, 0);
    }
  }
  if (L(452) != 0) {
    xcomon.cur(1) = M(15);
    xcomon.cur(2) = M(16);
    xcomon.cur(3) = M(17);
    xcomon.cur(17) = R(74);
  }
  code_block(1, 31, 408);
}

void select_axis(int32_t item, int32_t axis_kind, int32_t reg, int32_t message) {
  if (I(item) != 1) { pp_error(message, 0); return; }
  if (value_count_at(2) < 1) { pp_error(10, 2); return; }
  const double v = rclrdt.values[0] * rclrdt.length_factor;
  if (I(6) == axis_kind) {
    // zout marks its block as a rapid move; the next motion record is a move of its own.
    zout(v);
    lmtdat.rapid = 0;
    return;
  }
  lmtdat.rapid = 1;
  fedset();
  gset();
  lmtdat.rapid = 0;
  xcomon.cur(reg) = v;
  code_block(reg, reg, 402);
}

void select_head() {
  const int32_t word = word_at(3);
  const bool first = word == I(1181);
  if (!first && word != I(1182)) { pp_error(9, 3); return; }
  const int32_t g_item = first ? 3908 : 3909, m_item = first ? 3742 : 3743;
  const bool merging_second = imrgdt.current_entry >= 1 && imrgdt.current_entry <= kMaxOperations &&
                              imrgdt.head[imrgdt.current_entry - 1] == 2 && I(1166) == 1;
  if (!(merging_second || I(g_item) == 1 || I(m_item) == 1)) { pp_error(9, 2); return; }
  merge_select_head(first ? 1 : 2);
  if (I(g_item) == 1) code_block(first ? 435 : 436, 0, 32, 32, 408);
  if (I(m_item) == 1) code_block(first ? 269 : 270, 0, 31, 31, 408);
  toolrun.spindle_second_head = first ? 0 : 1;
}

}  // namespace

namespace {

// What one LOAD record gives and decides, handed from step to step.
struct LoadRecord {
  double t = 0.0;             // the tool number
  bool manual = false;        // MANUAL: a manual change
  bool manual_before = false;  // the LOAD before was a manual change
  int32_t holder = 0;         // HOLDER: the tool holder 1..6
  int32_t size_code = 0;      // LARGE, SMALL: the holder-size code
  bool composed = false;      // the tool word is composed with the adjust value (L(443), L(465))
  double w = 0.0;             // the tool word
  int32_t f = 1;              // 1 the blocks go out now, 0 they wait for the next motion (L(445))
};

// The words of LOAD in the order of their options (option 1 is the code 0 of a value with
// no word): TOOL ZOFF MANUAL ADJUST PLUS MINUS OFF ON XOFF YOFF HEAD head1 head2 LARGE SMALL
// HOLDER.
void load_word_list(int32_t* list) {
  const int32_t words[17] = {0, 226, 230, 158, 159, 19, 10, 72, 71, 228, 229, 1002, I(1181), I(1182), 7, 26, 157};
  for (int k = 0; k < 17; ++k) list[k] = words[k];
}

// The tool offsets are cleared, the manual flag of the previous LOAD is taken, a canned
// cycle is ended and the tool holder is cleared.
void load_start(LoadRecord& l) {
  rmtdat.tool_offset[0] = rmtdat.tool_offset[1] = rmtdat.tool_offset[2] = 0.0;
  if (I(1161) >= 2 && I(1469) >= 2 && L(445) != 0) L(797) = 1;
  l.manual_before = toolrun.manual_last != 0;
  toolrun.manual_last = 0;
  if (lmtdat.cycle && I(3491) == 1) {
    flgset(18, 0);
    lmtdat.cycle = 0;
    if (L(688) != 0) setup(33, 33, 1);
  }
  if (I(2173) != 0) I(1079) = 3;
  I(2173) = 0;
  R(1257) = R(1258) = R(1259) = 0.0;
}

// TOOL at position k: the tool number (the previously selected tool with L(600)), within
// the limits of the machine; with L(581) the tool word of the selection when no SELECT/TOOL
// named it.
void load_tool(int32_t k, bool has_value, double value, double& t) {
  toolrun.load_under_way = 1;
  if (!has_value && L(600) == 0) return;  // the tool of the previous LOAD
  t = L(600) != 0 ? toolrun.prev_selected_tool : value;
  if (t > R(848)) { pp_error(71, k); t = R(847); }
  else if (t < R(849)) { pp_error(72, k); t = R(847); }
  lmtdat.full_position = 1;  // the motion state notes a tool change
  if (L(706) != 0) {
    L(700) = 1;
    L(703) = 0;
    mark_sequence_character();
    if (I(1753) == 1) I(1753) = 2;
  }
  if (L(581) == 0) return;
  auto tool_block = [&] {
    xcomon.cur(26) = t;
    if (L(443) != 0 && L(465) != 0) L(797) = 1;
    else L(918) = 1;
    if (L(443) == 0) code_block(26, 26, 408);
  };
  if (!toolrun.tool_selected && xcomon.out(46) > -0.5) {
    R(855) = t;
    tool_block();
  } else if (L(699) != 0) {
    if (t != toolrun.prev_selected_tool) {
      pp_error(15, 0);
      toolrun.prev_selected_tool = t;
      tool_block();
    }
  } else if (t != R(855)) {
    pp_error(15, 0);
    R(855) = t;
    tool_block();
  }
  toolrun.tool_selected = 1;
}

// ADJUST at position k (with the words it takes after it): the adjust value goes with the
// tool word or into register 27, and the adjust codes are switched on.
void load_adjust(int32_t k, int32_t& vp) {
  int32_t position = k, result = 0;
  adjcd(position, vp, result);
  if (result != 1) return;
  const double a = adjust_value();
  L(813) = 1;
  if (L(443) == 0) {
    if (adjust_off_in_force() && I(1470) >= 2) flgset(209, 0);
    else if ((!adjust_off_in_force() && I(1469) >= 2) || L(446) != 0) flgset(208, 0);
  }
  if (L(465) != 0 || L(443) != 0 || L(445) != 0) {
    L(447) = 1;
  } else if ((adjust_off_in_force() && I(1470) < 3) || (!adjust_off_in_force() && I(1469) < 3)) {
    xcomon.cur(27) = a;
    L(919) = 1;
    L(813) = 0;
  }
}

// A head word of LOAD: its head code, and the head toggle.
void load_head(bool first) {
  if (I(first ? 3688 : 3689) == 1) { flgset(first ? 215 : 216, 0); setup(31, 31, 1); }
  if (I(first ? 3878 : 3879) == 1) { flgset(first ? 405 : 406, 0); setup(32, 32, 1); }
  toolrun.head_changed = (toolrun.first_head != 0) == first ? 0 : 1;
  toolrun.first_head = first ? 1 : 0;
}

// The minor words of the record, each as its validity item I(712 + option) allows.
void load_minor_words(LoadRecord& l) {
  int32_t list[17];
  load_word_list(list);
  l.t = toolrun.last_load_tool;
  int32_t& vp = iclrdt.value_pointer;
  vp = 0;
  for (int32_t k = 2; k <= last_position() && k <= kClSlots; ++k) {
    int32_t opt = 0;
    find(list, 17, k, opt, vp);
    if (opt == 18 || opt == 1) { pp_error(3, k); continue; }
    if (!minor_word_valid(I(712 + opt), k)) continue;
    const bool has_value = value_count_at(k) >= 1;
    const double value = has_value ? value_at(vp) : 0.0;
    switch (opt) {
      case 2: load_tool(k, has_value, value, l.t); break;                   // TOOL
      case 3: rmtdat.tool_offset[2] = value * rclrdt.length_factor; break;  // ZOFF
      case 4: l.manual = true; break;                                       // MANUAL
      case 5: load_adjust(k, vp); break;                                    // ADJUST
      case 6: case 7: case 8: case 9: case 12: break;  // taken by ADJUST; HEAD
      case 10: rmtdat.tool_offset[0] = value * rclrdt.length_factor; break;  // XOFF
      case 11: rmtdat.tool_offset[1] = value * rclrdt.length_factor; break;  // YOFF
      case 13: load_head(true); break;                                       // first head word
      case 14: load_head(false); break;                                      // second head word
      case 15: l.size_code = toolrun.first_head ? 407 : 409; break;          // LARGE
      case 16: l.size_code = toolrun.first_head ? 408 : 410; break;          // SMALL
      case 17: {  // HOLDER
        const int32_t h = has_value ? whole_part(value) : 0;
        if (h > 0 && h <= 6 && I(1) != 0 && I(1685) != 2) l.holder = h;
        else { l.holder = 0; pp_error(3, k); }
        break;
      }
    }
  }
  toolrun.last_load_tool = l.t;
}

// The tool holder: its offsets, spindle axis and address names.
void load_holder(int32_t holder) {
  if (holder == 0) return;
  I(2173) = holder;
  for (int i = 0; i < 3; ++i) R(1257 + i) = R(1218 + 3 * (holder - 1) + i);
  int32_t axis = I(2160 + holder) % 3;
  I(1079) = axis == 0 ? 3 : axis;
  cnvbck(rmtdat.machine_point, rmtdat.cl_point);
  cnvbck(rmtdat.prev_machine_point, rmtdat.prev_cl_point);
  const int32_t p = I(1079);
  C_set(19, std::string(C_view(307 + p)));
  C_set(18, std::string(C_view(310 + p)));
  C_set(20, std::string(C_view(313 + p)));
  C_set(21, std::string(C_view(341 + p)));
  C_set(22, std::string(C_view(344 + p)));
  I(449) = I(kRegisterColumn + p);
}

// The tool word (composed with the adjust value by L(465)) into register 26; a manual change
// writes none unless L(830).
void load_tool_word(LoadRecord& l) {
  const double t = l.t;
  l.composed = L(443) != 0 && L(465) != 0;
  const double a = adjust_value();
  l.w = L(465) != 0 ? compose_tool_word(t, a) : t;
  const double w_tool = L(465) != 0 ? tool_part(t) : t;
  R(1215) = l.w;
  if (l.composed) R(1216) = l.w;
  if (L(445) == 0) xcomon.cur(26) = l.composed ? w_tool : t;
  if (L(465) != 0 && L(453) != 0 && L(443) == 0) xcomon.cur(26) = l.w;
  if (l.composed) L(796) = 1;
  if (l.manual && L(830) == 0) {
    xcomon.out(26) = xcomon.cur(26);
    L(918) = 0;
  } else if (!toolrun.tool_selected && xcomon.cur(26) == xcomon.out(26)) {
    xcomon.out(26) = -1.0;
  }
}

// With L(453) the tool word goes out between the before and the with texts.
void load_tool_word_between_texts(const LoadRecord& l) {
  if (L(453) != 0) {
    if (L(580) != 0 && l.composed) L(918) = 1;
    name_event(408);
    if (L(443) == 0) {
      setup(26, 26, 1);
    } else if (L(465) == 0) {
      if (xcomon.cur(26) != xcomon.out(26) || L(580) != 0) {
        L(918) = 1;
        setup(26, 26, 1);
      }
    } else {
      setup(26, 26, 1);
    }
  }
  if (L(580) != 0 && (L(445) != 0 || l.composed)) L(797) = 1;
}

// The code of a change back from manual, the time of the change and its dwell.
void load_time(const LoadRecord& l) {
  if (l.manual_before && !l.manual) {
    flgset(239, 0);
    if (I(1161) == 2) setup(32, 32, 1);
    else setup(31, 31, 1);
  }
  if (!l.manual) timadd(R(846));
  if (L(474) != 0) {
    double seconds = R(932);
    dwlset(seconds);
    setup(30, 30, 1);
  }
}

// The change codes: with L(445) noted for the next motion block, which switches them on;
// else switched on now (the manual code, or the M and G change codes and the holder code).
void load_change_codes(const LoadRecord& l) {
  if (L(445) != 0) {
    if (I(1161) == 1 || I(1161) == 3) {
      L(798) = 1;
      I(2146) = l.manual ? 239 : 204;
    }
    if (I(1161) == 2 || I(1161) == 3) {
      L(811) = 1;
      ippmsc.at(runflag::kToolChangeGCode) = l.manual ? 239 : 205;
    }
  } else if (l.manual) {
    flgset(239, 1);
  } else {
    if (I(1161) == 1 || I(1161) == 3) flgset(204, 1);
    if (I(1161) == 2 || I(1161) == 3) flgset(205, 1);
    if (L(822) != 0 && l.holder != 0) flgset(438 + l.holder, 1);
  }
}

// The write flag f of the remaining blocks and the flags of the tool word with it.
void load_write_flag(LoadRecord& l) {
  l.f = L(445) != 0 ? 0 : 1;
  if (L(445) == 0) {
    if (!(L(453) != 0 || l.composed) && xcomon.cur(26) != xcomon.out(26)) L(918) = 1;
    if (l.composed && R(855) != l.t) {
      if (xcomon.cur(26) != xcomon.out(26)) L(918) = 1;
      setup(26, 26, 1);
    }
  }
  xcomon.cur(26) = l.w;
  if (l.composed || L(445) != 0) {
    xcomon.out(26) = l.w;
    L(797) = 1;
  }
  if (L(580) != 0 && L(453) == 0) L(918) = 1;
}

// With L(706) and L(708) the position words are forced when the blocks go out now; the
// holder-size code goes into a code block of its own.
void load_position_and_size(const LoadRecord& l) {
  if (L(706) != 0 && L(708) != 0 && l.f == 1) {
    force_position(true);
    if (L(443) == 0) setup(26, 26, 1);
  }
  toolrun.tool_selected = 0;
  if (l.size_code != 0) {
    flgset(l.size_code, 0);
    setup(32, 32, 0);
  }
}

// With L(705), after the change the spindle axis stands at the tool-change length M(10):
// that becomes its position and its register, counted as written.
void load_spindle_axis_length() {
  if (L(705) == 0) return;
  const int32_t axis = I(1079) >= 1 && I(1079) <= 3 ? I(1079) : 3;
  rmtdat.last_axis[axis - 1] = M(10);
  rmtdat.output_point[axis - 1] = M(10);
  setcrd(axis == 1 ? 1 : 0, axis == 2 ? 1 : 0, axis == 3 ? I(6) : 0);
  const int32_t reg = axis == 1 ? 1 : axis == 2 ? 2 : spindle_axis_register();
  xcomon.out(reg) = xcomon.cur(reg);
}

// The tool-change block with the write flag f; when it goes out now with L(706) and without
// L(710), the position is forced and aligned, the spindle and coolant codes restated; with
// L(710), L(706) and L(718) the code in force of the motion group is cleared instead.
void load_change_block(const LoadRecord& l) {
  setup(26, 26, l.f);
  if (L(710) == 0 && L(706) != 0 && l.f == 1) {
    if (!lmtdat.from_record) force_position(L(705) == 0);
    if (L(716) != 0 && lspndt.on) {
      if (I(667) >= 1 && I(667) <= kNumRegisters && I(kRegisterValid + I(667)) == 1) L(kRegisterFlag + I(667)) = 1;
      flgset(122, 0);
    }
    align_in_command();
    if (!l.composed) setup(26, 26, 1);
    if (L(714) != 0 && toolrun.coolant_on) flgset(161, 0);
  } else if (L(710) != 0 && L(706) != 0 && L(718) != 0) {
    const int32_t g = I(2175);
    if (g >= 1 && g <= 100) I(kCodeInForce + g) = 0;
  }
}

// The tool word once more when it changed and was not written; the punch codes of a punch
// press are reset.
void load_tool_word_after(const LoadRecord& l) {
  if (l.composed) L(797) = 1;
  if (xcomon.cur(26) != xcomon.out(26) && L(797) == 0 && L(465) == 0) setup(26, 26, l.f);
  if (I(1424) != 0) {
    for (int32_t& p : icycdt.punch_codes) p = -1;
    icycdt.punch_state = 0;
  }
}

// The run state the change leaves: the manual flag, the change waiting for the next motion
// or its after-texts now.
void load_end(const LoadRecord& l) {
  toolrun.manual_last = l.manual ? 1 : 0;
  if (l.f == 0) toolrun.change_pending = 1;
  else udtout(4, 2);
  toolrun.change_happened = 1;
  toolrun.load_under_way = 0;
}

}  // namespace

void load() {
  if (I(1709) != 0) { load_wire(); return; }
  // The checks come first: a LOAD that fails them does nothing else.
  if (word_at(2) != 226) { pp_error(6, 0); return; }
  if (value_count_at(1) > 0) { pp_error(80, 1); return; }

  LoadRecord l;
  load_start(l);
  load_minor_words(l);
  load_holder(l.holder);
  // The before-texts; the offsets of the second head.
  udtout(4, 0);
  if (I(724) == 1 && toolrun.head_changed && !toolrun.first_head) {
    rmtdat.tool_offset[0] += M(13);
    rmtdat.tool_offset[1] += M(14);
  }
  mark_sequence_character();
  load_tool_word(l);
  udtout(4, 1);
  load_tool_word_between_texts(l);
  tool_list_add(L(600) != 0 ? R(855) : l.t);
  load_time(l);
  load_change_codes(l);
  load_write_flag(l);
  tool_change_slot_words(kLoadSlots);
  if (lspndt.on && L(444) != 0 && I(667) >= 1 && I(667) <= kNumRegisters) L(kRegisterFlag + I(667)) = 1;
  name_event(408);
  load_position_and_size(l);
  load_spindle_axis_length();
  load_change_block(l);
  load_tool_word_after(l);
  load_end(l);
}

void selct() {
  const bool leading = value_count_at(1) > 0;
  const int32_t first = word_at(2);
  if (first == 226 || leading) { select_tool(); return; }
  switch (first) {
    case 177: select_table(); return;
    case 239: select_pallet(); return;
    case 86: select_axis(881, 1, 3, 91); return;
    case 272: select_axis(886, 3, 8, 92); return;
    case 229: select_axis(887, 2, 9, 93); return;
    case 1002: select_head(); return;
    default: pp_error(3, 2); return;
  }
}

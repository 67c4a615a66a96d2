// Turret indexing of a lathe (TURRET): the face of the active head, the shortest index
// direction and the index time, the tool offsets of the new tool (part coordinates shifted
// and a coordinate preset block), the turret word with its direction and change codes, and
// the face in the run's tool list.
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
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"

namespace {

double value_at(int32_t v) { return v >= 1 && v <= kClValues ? rclrdt.values[v - 1] : 0.0; }
void name_event(int32_t e) {
  if (L(687) != 0) stevnt(8, 0, C_view(e));
}

// The nose direction of a tool-nose angle, by whole degrees; other angles keep it.
void nose_direction(double angle) {
  static constexpr int32_t kPairs[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  const double whole = std::round(angle);
  for (int i = 0; i < 8; ++i) {
    if (whole == 45.0 * i) {
      toolrun.nose_direction[0] = kPairs[i][0];
      toolrun.nose_direction[1] = kPairs[i][1];
      return;
    }
  }
}

void head_word(bool first) {
  toolrun.head_changed = (toolrun.first_head != 0) != first ? 1 : 0;
  toolrun.first_head = first ? 1 : 0;
  if (I(first ? 3908 : 3909) == 1) code_block(first ? 435 : 436, 0, 32, 32, 408);
  if (I(first ? 3742 : 3743) == 1) code_block(first ? 269 : 270, 0, 31, 31, 408);
}

// What one TURRET record gives and decides, handed from step to step.
struct TurretRecord {
  bool flag = false;      // TURRET is handled by the loader's flag (lppmsc kLppmscTurretHandled)
  bool face_given = false, x_given = false, y_given = false, direction_given = false;
  double face = 0.0, x = 0.0, y = 0.0;
  int32_t direction = 1;  // index direction: 1 clockwise, -1 counter-clockwise
  int32_t last = 0;       // the last word position of the record
  double a = 0.0;         // the adjust number
  double nose[2] = {0.0, 0.0};  // the tool-nose offsets of the new tool
  double dx = 0.0, dy = 0.0;    // the change of the X and Y offsets
  int h = 1;              // the head in use
  double f = 0.0;         // the face indexed to
};

// The tool change is noted in the motion state and the flags of the block.
void turret_change_noted(const TurretRecord& t) {
  if (!(t.flag && L(777) == 0)) lmtdat.full_position = 1;
  if (t.flag && L(777) != 0) {
    L(700) = L(703) = 0;
    if (I(1753) == 1) I(1753) = 2;
  }
  L(813) = 0;
  if (L(837) != 0) outrun.tool_change_character = 1;
}

// The minor words of the record, each as its validity item I(641 + option) allows.
void turret_minor_words(TurretRecord& t) {
  const int32_t list[15] = {81, 159, 228, 229, 60, 59, I(1181), I(1182), 230, 72, 71, 19, 10, 294, 23};
  t.last = iclrdt.minor_word_count + 1;
  int32_t& vp = iclrdt.value_pointer;
  vp = 0;
  for (int32_t k = 2; k <= t.last && k <= kClSlots; ++k) {
    int32_t opt = 0;
    find(list, 15, k, opt, vp);
    if (opt == 16) { pp_error(3, k); continue; }
    if (!minor_word_valid(I(641 + opt), k)) continue;
    const bool needs_value = opt == 1 || opt == 3 || opt == 4 || opt == 9 || opt == 14 || opt == 15;
    if (needs_value && value_count_at(k) < 1) { pp_error(10, k); continue; }
    const double value = needs_value ? value_at(vp) : 0.0;
    switch (opt) {
      case 1: t.face = value; t.face_given = true; break;
      case 2: {  // ADJUST
        int32_t position = k, result = 0;
        adjcd(position, vp, result);
        if (result == 1) {
          if (adjust_off_in_force() && I(1470) < 3) R(49) = R(48);
          L(813) = 1;
        }
        break;
      }
      case 3: t.x = rnd(value * rclrdt.length_factor, I(214)); t.x_given = true; break;
      case 4: t.y = rnd(value * rclrdt.length_factor, I(215)); t.y_given = true; break;
      case 5: case 6:  // CLW, CCLW
        if (L(403) != 0) { pp_error(3, k); break; }
        t.direction = opt == 5 ? 1 : -1;
        t.direction_given = true;
        break;
      case 7: head_word(true); break;
      case 8: head_word(false); break;
      case 9:  // ZOFF
        if (I(881) == 1) rmtdat.tool_offset[2] = rnd(value * rclrdt.length_factor, I(216));
        else pp_error(3, k);
        break;
      case 14: nose_direction(value); break;
      case 15: toolrun.nose_radius = rnd(value * rclrdt.length_factor, I(214)); break;
      default: break;  // OFF, ON, PLUS, MINUS: taken by ADJUST
    }
  }
}

// The tool-nose offsets of the new tool (with L(597) those of the last TURRET are taken out
// of the tool offsets), and the change of the X and Y offsets, the offsets of the other head
// with a change of head.
void turret_offsets(TurretRecord& t) {
  const double r = toolrun.nose_radius;
  t.nose[0] = toolrun.nose_direction[0] * r;
  t.nose[1] = toolrun.nose_direction[1] * r;
  if (L(597) != 0) {
    rmtdat.tool_offset[0] -= toolrun.last_nose[0];
    rmtdat.tool_offset[1] -= toolrun.last_nose[1];
    if (!toolrun.turret_indexed) toolrun.last_nose[0] = toolrun.last_nose[1] = 0.0;
  }
  const double new_x = t.x_given ? t.x : toolrun.last_offset[0];
  const double new_y = t.y_given ? t.y : toolrun.last_offset[1];
  t.dx = new_x - toolrun.last_offset[0];
  t.dy = new_y - toolrun.last_offset[1];
  if (toolrun.head_changed) {
    const double s = toolrun.first_head ? -1.0 : 1.0;
    t.dx += s * M(13);
    t.dy += s * M(14);
  }
  toolrun.last_offset[0] = new_x;
  toolrun.last_offset[1] = new_y;
}

// Without L(399) the offsets go into the motion state's tool offsets; before the first
// index with L(400) the FROM point moves with them and the coordinate registers take the
// new machine position.
void turret_tool_offsets(const TurretRecord& t) {
  rmtdat.tool_offset[0] -= t.dx;
  rmtdat.tool_offset[1] -= t.dy;
  if (toolrun.turret_indexed || L(400) == 0) return;
  rmtdat.from_point[0] -= t.dx;
  rmtdat.from_point[1] -= t.dy;
  for (int i = 0; i < 6; ++i) rmtdat.cl_point[i] = rmtdat.from_point[i];
  convpt(rmtdat.cl_point, rmtdat.machine_point);
  for (int i = 0; i < 5; ++i) rmtdat.prev_machine_point[i] = rmtdat.machine_point[i];
  // The coordinate registers are set from the output coordinates: they take the new machine
  // position first.
  for (int i = 0; i < 3; ++i) rmtdat.output_point[i] = rmtdat.machine_point[i];
  setcrd(1, 1, 0);
  if (L(687) != 0) C_set(67, std::string(C_view(408)));
}

// With L(399) the offsets shift the part coordinates (with L(731) by the change of the nose
// offsets too), the lathe offsets M(28..37) of the head take them, and unless L(599) a
// preset block states the shifted position.
void turret_part_shift(const TurretRecord& t) {
  const double ar = L(597) != 0 ? t.nose[0] : 0.0, br = L(597) != 0 ? t.nose[1] : 0.0;
  rmtdat.tool_offset[0] = rmtdat.tool_offset[1] = 0.0;
  if (toolrun.turret_indexed || L(400) == 0) {
    double cx = t.dx, cy = t.dy;
    if (L(731) != 0) {
      cx += t.nose[0] - toolrun.last_nose[0];
      cy += t.nose[1] - toolrun.last_nose[1];
    }
    rmtdat.from_point[0] += cx;
    rmtdat.from_point[1] += cy;
    rmtdat.cl_point[0] += cx;
    rmtdat.cl_point[1] += cy;
  } else {
    if (L(597) != 0 && L(731) != 0) {
      rmtdat.from_point[0] += t.nose[0];
      rmtdat.from_point[1] += t.nose[1];
    }
    for (int i = 0; i < 6; ++i) rmtdat.cl_point[i] = rmtdat.from_point[i];
  }
  convpt(rmtdat.cl_point, rmtdat.machine_point);
  rmtdat.prev_machine_point[0] = rmtdat.machine_point[0];
  rmtdat.prev_machine_point[1] = rmtdat.machine_point[1];
  // The preset block states the shifted position: the X and Y registers are set from the
  // output coordinates, which take the new machine position first.
  rmtdat.output_point[0] = rmtdat.machine_point[0];
  rmtdat.output_point[1] = rmtdat.machine_point[1];
  const bool second = lppmsc.at(runflag::kSecondHead) != 0;
  const int k1 = second ? 4 : 1, k2 = second ? 5 : 2;
  M(26 + 2 * k1) += t.dx + ar;
  M(27 + 2 * k1) += t.dx + br;
  M(26 + 2 * k2) += ar + t.dy;
  M(27 + 2 * k2) += br + t.dy;
  setcrd(1, 1, 0);
  if (L(687) != 0) C_set(67, std::string(C_view(408)));
  if (L(599) == 0) {
    flgset(432, 1);
    L(893) = L(894) = 1;
    if (L(585) != 0 && toolrun.head_changed && I(1166) == 0) xcomon.cur(2) = -xcomon.cur(2);
    spnchk();
    synout(I(1207));
    setup(32, 32, 1);
  }
}

// The face within the faces of the head (messages 85 above, 86 below), into the tool list;
// the index direction (the shorter way unless given or L(403)) and the index time.
void turret_face_and_direction(TurretRecord& t) {
  const int h = t.h = toolrun.first_head ? 1 : 2;
  toolrun.spindle_second_head = h == 2 ? 1 : 0;
  double f = t.face_given ? t.face : toolrun.current_face[h - 1];
  if (f > R(29 + h)) { pp_error(85, t.last); f = R(29 + h); }
  else if (f < R(31 + h)) { pp_error(86, t.last); f = R(31 + h); }
  t.f = f;
  tool_list_add(f);
  const double current = toolrun.current_face[h - 1];
  if (L(403) == 0 && !t.direction_given) {
    const double half = (R(29 + h) - R(31 + h) + 1.0) / 2.0;
    double d = f - current;
    if (d < 0.0) d += 2.0 * half;
    t.direction = d <= half ? 1 : -1;
  }
  double steps = (f - current) * t.direction;
  if (steps < 0.0) steps += R(29 + h);
  // No index move (the face in place) takes no index time.
  double index_time = steps > 0.0 ? (steps - 1.0) * R(853) + R(854) : 0.0;
  if (toolrun.head_changed) index_time += R(852);
  timadd(index_time);
  // The alignment block of the first motion restates the index direction code from here.
  rppmsc.at(runflag::kTurretDirection) = t.direction;
}

// The direction codes of the head (unless the turret word's sign carries the direction) and
// the dwell of the index.
void turret_direction_codes(const TurretRecord& t) {
  if (L(403) == 0 && L(455) == 0 && L(468) != 0 && !(L(777) != 0 && t.flag && L(776) != 0)) {
    const int32_t d = t.direction;
    flgset(t.h == 1 ? (d > 0 ? 200 : 201) : (d > 0 ? 202 : 203), 1);
    if (L(732) != 0) setup(31, 31, 1);
  }
  if (L(474) != 0) {
    double seconds = R(932);
    dwlset(seconds);
    setup(30, 30, 1);
  }
}

// The turret word. With L(455) its sign carries the index direction in place of the
// direction codes: every value that goes into the turret register is signed (clockwise
// positive with L(469), negative without).
void turret_word(const TurretRecord& t) {
  const double sign = (L(403) == 0 && L(455) != 0) ? (L(469) != 0 ? t.direction : -t.direction) : 1;
  const bool adjust_output = (!adjust_off_in_force() && I(1469) < 3) || (adjust_off_in_force() && I(1470) < 3);
  if (L(465) != 0) {
    const double w = compose_tool_word(t.f, t.a);
    rmtdat.tool_offset_code = w;
    if (L(443) != 0) {
      xcomon.cur(26) = sign * tool_part(t.f);
      L(918) = 1;
      if (L(556) != 0) flgset(204, 1);
      setup(26, 26, 1);
      L(447) = 1;
    }
    xcomon.cur(26) = sign * w;
  } else {
    xcomon.cur(26) = sign * t.f;
    L(918) = 1;
    L(447) = 1;
    if (L(813) != 0 && adjust_output) {
      xcomon.cur(27) = t.a;
      if (L(443) != 0) L(796) = 1;
      else L(919) = 1;
    }
  }
}

// The change and adjust codes after the slot words; with a face given the turret and adjust
// words are due with the spindle-axis move.
void turret_change_codes(const TurretRecord& t) {
  if (L(760) != 0 && L(777) != 0 && t.flag) {
    L(893) = L(894) = 1;
    if (L(443) == 0) setup(26, 26, 1);
    if (L(918) != 0 && L(443) != 0) { L(918) = 0; L(797) = 1; }
  }
  if (L(813) != 0 && L(443) == 0) {
    if (adjust_off_in_force() && I(1470) >= 2) flgset(209, 0);
    else if (!adjust_off_in_force() && I(1469) >= 2) flgset(208, 0);
  }
  if (L(556) != 0 && !(L(465) != 0 && L(443) != 0)) flgset(204, 1);
  if (L(681) != 0) flgset(205, 1);
  if (t.face_given) {
    // The adjust word is restated with the spindle-axis move only when it has a value.
    if (L(443) != 0) {
      if (adjust_word_set()) L(796) = 1;
    } else {
      L(918) = 1;
    }
    if (lspndt.on && L(444) != 0 && I(667) >= 1 && I(667) <= kNumRegisters) L(kRegisterFlag + I(667)) = 1;
  }
  synout(I(1207));
  name_event(408);
}

// The turret block: with L(777) and the TURRET flag (and without L(762)) the position is
// forced and aligned and the spindle and coolant codes restated; else the block alone, and
// with L(762), L(777), the flag and L(770) the code in force of the motion group cleared.
void turret_block(const TurretRecord& t) {
  if (L(762) == 0 && L(777) != 0 && t.flag) {
    if (L(837) != 0) outrun.tool_change_character = 1;
    L(893) = L(894) = 1;
    if (L(768) != 0 && lspndt.on) {
      if (I(667) >= 1 && I(667) <= kNumRegisters && I(kRegisterValid + I(667)) == 1) L(kRegisterFlag + I(667)) = 1;
      flgset(122, 0);
    }
    align_in_command();  // a second index direction code would index the turret again
    if (L(443) == 0) setup(26, 26, 1);
    if (L(918) != 0 && L(443) != 0) { L(918) = 0; L(797) = 1; }
    if (L(766) != 0 && toolrun.coolant_on) flgset(161, 0);
  } else {
    if (L(443) == 0) setup(26, 26, 1);
    if (L(762) != 0 && L(777) != 0 && t.flag && L(770) != 0) {
      const int32_t g = I(2175);
      if (g >= 1 && g <= 100) I(kCodeInForce + g) = 0;
    }
  }
}

}  // namespace

void turret(int32_t& status) {
  (void)status;
  // A value right after TURRET is no face: message 80.
  if (value_count_at(1) > 0) { pp_error(80, 0); return; }
  TurretRecord t;
  t.flag = lppmsc.at(kLppmscTurretHandled) != 0;
  turret_change_noted(t);
  turret_minor_words(t);
  // The adjust number; the before and with texts.
  t.a = (R(49) >= 0.0 && !(adjust_off_in_force() && I(1470) == 3)) ? whole_part(R(49)) : 0.0;
  udtout(5, 0);
  udtout(5, 1);
  turret_offsets(t);
  if (L(399) == 0) turret_tool_offsets(t);
  else turret_part_shift(t);
  // The new tool's nose offsets go into the tool offsets (L(597)) and are kept.
  if (L(597) != 0) {
    rmtdat.tool_offset[0] += t.nose[0];
    rmtdat.tool_offset[1] += t.nose[1];
  }
  toolrun.last_nose[0] = t.nose[0];
  toolrun.last_nose[1] = t.nose[1];
  turret_face_and_direction(t);
  turret_direction_codes(t);
  turret_word(t);
  tool_change_slot_words(kTurretSlots);
  turret_change_codes(t);
  turret_block(t);
  // The run state the index leaves. The head change has now been indexed (its time taken)
  // and its offsets applied: a later TURRET on the same head must not take them again.
  toolrun.turret_indexed = 1;
  toolrun.restate_lead = 1;
  toolrun.current_face[t.h - 1] = t.f;
  toolrun.head_changed = 0;
  // The codes the turret word left for a block of their own.
  if (L(465) == 0 && L(443) != 0) setup(31, 31, 1);
  udtout(5, 2);
  toolrun.change_happened = 1;
}

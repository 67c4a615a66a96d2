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

}  // namespace

void turret(int32_t& status) {
  (void)status;
  // 1.
  if (value_count_at(1) > 0) { pp_error(80, 0); return; }
  // 2. The tool change is noted.
  const bool flag = lppmsc.at(kLppmscTurretHandled) != 0;
  if (!(flag && L(777) == 0)) lmtdat.full_position = 1;
  if (flag && L(777) != 0) {
    L(700) = L(703) = 0;
    if (I(1753) == 1) I(1753) = 2;
  }
  L(813) = 0;
  if (L(837) != 0) outrun.tool_change_character = 1;

  // 3. The minor words.
  const int32_t list[15] = {81, 159, 228, 229, 60, 59, I(1181), I(1182), 230, 72, 71, 19, 10, 294, 23};
  bool face_given = false, x_given = false, y_given = false, direction_given = false;
  double face = 0.0, x = 0.0, y = 0.0;
  int32_t direction = 1;
  const int32_t last = iclrdt.minor_word_count + 1;
  int32_t& vp = iclrdt.value_pointer;
  vp = 0;
  for (int32_t k = 2; k <= last && k <= kClSlots; ++k) {
    int32_t opt = 0;
    find(list, 15, k, opt, vp);
    if (opt == 16) { pp_error(3, k); continue; }
    if (!minor_word_valid(I(641 + opt), k)) continue;
    const bool needs_value = opt == 1 || opt == 3 || opt == 4 || opt == 9 || opt == 14 || opt == 15;
    if (needs_value && value_count_at(k) < 1) { pp_error(10, k); continue; }
    const double value = needs_value ? value_at(vp) : 0.0;
    switch (opt) {
      case 1: face = value; face_given = true; break;
      case 2: {  // ADJUST
        int32_t position = k, result = 0;
        adjcd(position, vp, result);
        if (result == 1) {
          if (adjust_off_in_force() && I(1470) < 3) R(49) = R(48);
          L(813) = 1;
        }
        break;
      }
      case 3: x = rnd(value * rclrdt.length_factor, I(214)); x_given = true; break;
      case 4: y = rnd(value * rclrdt.length_factor, I(215)); y_given = true; break;
      case 5: case 6:  // CLW, CCLW
        if (L(403) != 0) { pp_error(3, k); break; }
        direction = opt == 5 ? 1 : -1;
        direction_given = true;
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

  // 4. The adjust number; before and with texts.
  const double a = (R(49) >= 0.0 && !(adjust_off_in_force() && I(1470) == 3)) ? whole_part(R(49)) : 0.0;
  udtout(5, 0);
  udtout(5, 1);

  // 5. Tool-nose compensation.
  const double r = toolrun.nose_radius;
  const double nose[2] = {toolrun.nose_direction[0] * r, toolrun.nose_direction[1] * r};
  if (L(597) != 0) {
    rmtdat.tool_offset[0] -= toolrun.last_nose[0];
    rmtdat.tool_offset[1] -= toolrun.last_nose[1];
    if (!toolrun.turret_indexed) toolrun.last_nose[0] = toolrun.last_nose[1] = 0.0;
  }
  // 6. The offset change.
  const double new_x = x_given ? x : toolrun.last_offset[0];
  const double new_y = y_given ? y : toolrun.last_offset[1];
  double dx = new_x - toolrun.last_offset[0], dy = new_y - toolrun.last_offset[1];
  if (toolrun.head_changed) {
    const double s = toolrun.first_head ? -1.0 : 1.0;
    dx += s * M(13);
    dy += s * M(14);
  }
  toolrun.last_offset[0] = new_x;
  toolrun.last_offset[1] = new_y;
  const double ar = L(597) != 0 ? nose[0] : 0.0, br = L(597) != 0 ? nose[1] : 0.0;

  if (L(399) == 0) {
    // 7. The offsets go into the motion state's tool offsets.
    rmtdat.tool_offset[0] -= dx;
    rmtdat.tool_offset[1] -= dy;
    if (!toolrun.turret_indexed && L(400) != 0) {
      rmtdat.from_point[0] -= dx;
      rmtdat.from_point[1] -= dy;
      for (int i = 0; i < 6; ++i) rmtdat.cl_point[i] = rmtdat.from_point[i];
      convpt(rmtdat.cl_point, rmtdat.machine_point);
      for (int i = 0; i < 5; ++i) rmtdat.prev_machine_point[i] = rmtdat.machine_point[i];
      // The coordinate registers are set from the output coordinates: they take the new
      // machine position first.
      for (int i = 0; i < 3; ++i) rmtdat.output_point[i] = rmtdat.machine_point[i];
      setcrd(1, 1, 0);
      if (L(687) != 0) C_set(67, std::string(C_view(408)));
    }
  } else {
    // 8. The offsets shift the part coordinates; a preset block states them.
    rmtdat.tool_offset[0] = rmtdat.tool_offset[1] = 0.0;
    if (toolrun.turret_indexed || L(400) == 0) {
      double cx = dx, cy = dy;
      if (L(731) != 0) {
        cx += nose[0] - toolrun.last_nose[0];
        cy += nose[1] - toolrun.last_nose[1];
      }
      rmtdat.from_point[0] += cx;
      rmtdat.from_point[1] += cy;
      rmtdat.cl_point[0] += cx;
      rmtdat.cl_point[1] += cy;
    } else {
      if (L(597) != 0 && L(731) != 0) {
        rmtdat.from_point[0] += nose[0];
        rmtdat.from_point[1] += nose[1];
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
    M(26 + 2 * k1) += dx + ar;
    M(27 + 2 * k1) += dx + br;
    M(26 + 2 * k2) += ar + dy;
    M(27 + 2 * k2) += br + dy;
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
  // 9.
  if (L(597) != 0) {
    rmtdat.tool_offset[0] += nose[0];
    rmtdat.tool_offset[1] += nose[1];
  }
  toolrun.last_nose[0] = nose[0];
  toolrun.last_nose[1] = nose[1];

  // 10. The face within the faces of the head.
  const int h = toolrun.first_head ? 1 : 2;
  toolrun.spindle_second_head = h == 2 ? 1 : 0;
  double f = face_given ? face : toolrun.current_face[h - 1];
  if (f > R(29 + h)) { pp_error(85, last); f = R(29 + h); }
  else if (f < R(31 + h)) { pp_error(86, last); f = R(31 + h); }
  // 11.
  tool_list_add(f);

  // 12. Direction and index time.
  const double current = toolrun.current_face[h - 1];
  if (L(403) == 0 && !direction_given) {
    const double half = (R(29 + h) - R(31 + h) + 1.0) / 2.0;
    double d = f - current;
    if (d < 0.0) d += 2.0 * half;
    direction = d <= half ? 1 : -1;
  }
  double steps = (f - current) * direction;
  if (steps < 0.0) steps += R(29 + h);
  // No index move (the face in place) takes no index time.
  double index_time = steps > 0.0 ? (steps - 1.0) * R(853) + R(854) : 0.0;
  if (toolrun.head_changed) index_time += R(852);
  timadd(index_time);
  // The alignment block of the first motion restates the index direction code from here.
  rppmsc.at(runflag::kTurretDirection) = direction;

  // 13. Direction codes; the dwell.
  if (L(403) == 0 && L(455) == 0 && L(468) != 0 && !(L(777) != 0 && flag && L(776) != 0)) {
    flgset(h == 1 ? (direction > 0 ? 200 : 201) : (direction > 0 ? 202 : 203), 1);
    if (L(732) != 0) setup(31, 31, 1);
  }
  if (L(474) != 0) {
    double seconds = R(932);
    dwlset(seconds);
    setup(30, 30, 1);
  }
  // 14. The turret word. With L(455) its sign carries the index direction in place of the
  // direction codes: every value that goes into the turret register is signed (clockwise
  // positive with L(469), negative without).
  const double sign = (L(403) == 0 && L(455) != 0) ? (L(469) != 0 ? direction : -direction) : 1;
  const bool adjust_output = (!adjust_off_in_force() && I(1469) < 3) || (adjust_off_in_force() && I(1470) < 3);
  if (L(465) != 0) {
    const double w = compose_tool_word(f, a);
    rmtdat.tool_offset_code = w;
    if (L(443) != 0) {
      xcomon.cur(26) = sign * tool_part(f);
      L(918) = 1;
      if (L(556) != 0) flgset(204, 1);
      setup(26, 26, 1);
      L(447) = 1;
    }
    xcomon.cur(26) = sign * w;
  } else {
    xcomon.cur(26) = sign * f;
    L(918) = 1;
    L(447) = 1;
    if (L(813) != 0 && adjust_output) {
      xcomon.cur(27) = a;
      if (L(443) != 0) L(796) = 1;
      else L(919) = 1;
    }
  }
  // 15. Tool-change words of the TURRET slots; change and adjust codes.
  for (int32_t j = 1; j <= 25; ++j) {
    if (I(2080 + j) != 1) continue;
    const int32_t n = I(1361 + j);
    if (n < 1 || n > kNumRegisters) continue;
    if (L(kRegisterFlag + n) != 0) setup(n, n, 1);
    C_set(kRegisterName + n, std::string(C_view(282 + j)));
    xcomon.cur(n) = R(976 + j);
    L(kRegisterFlag + n) = 1;
  }
  if (L(760) != 0 && L(777) != 0 && flag) {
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
  if (face_given) {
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
  // 16. The turret block.
  if (L(762) == 0 && L(777) != 0 && flag) {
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
    if (L(762) != 0 && L(777) != 0 && flag && L(770) != 0) {
      const int32_t g = I(2175);
      if (g >= 1 && g <= 100) I(kCodeInForce + g) = 0;
    }
  }
  // 17.
  toolrun.turret_indexed = 1;
  toolrun.restate_lead = 1;
  toolrun.current_face[h - 1] = f;
  // The head change has now been indexed (its time taken) and its offsets applied: a later
  // TURRET on the same head must not take them again.
  toolrun.head_changed = 0;
  // 19.
  if (L(465) == 0 && L(443) != 0) setup(31, 31, 1);
  udtout(5, 2);
  toolrun.change_happened = 1;
}

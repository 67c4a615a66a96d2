// Post words that set machine state for the motions that follow: COOLNT (coolant codes),
// FEDRAT (feed rate and mode), DELAY (dwell block), THREAD (lead and kind of threading),
// CYCLE (canned cycles) and CLAMP (clamp codes).
#include <cmath>
#include <cstring>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/run_flags.h"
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

// The value at value number v (1-based) of the current record.
double value_at(int32_t v) { return v >= 1 && v <= kClValues ? rclrdt.values[v - 1] : 0.0; }

int32_t last_position() { return iclrdt.minor_word_count + 1; }

// The number of values of the current record.
int32_t total_values() {
  int32_t n = 0;
  for (int32_t k = 1; k <= last_position() && k <= kClSlots; ++k) n += value_count_at(k);
  return n;
}

// COOLNT -------------------------------------------------------------------------------

constexpr int32_t kCoolantWords[6] = {71, 72, 89, 90, 152, 144};  // ON OFF FLOOD MIST THRU OPTION
constexpr int32_t kCoolantCodes[9] = {0, 161, 160, 154, 155, 156, 157, 158, 159};

// THREAD ------------------------------------------------------------------------------

// TPI DECR INCR PITCH ON TURN FACE FINE FINISH LEAD
constexpr int32_t kThreadWords[10] = {52, 65, 66, 67, 71, 80, 81, 193, 248, 326};

// CLAMP -------------------------------------------------------------------------------

// ON OFF OPEN CLOSE HIGH LOW AAXIS BAXIS CAXIS XAXIS YAXIS ZAXIS AUTO
constexpr int32_t kClampWords[13] = {71, 72, 202, 203, 62, 63, 140, 141, 142, 84, 85, 86, 88};
// The code of form a (1..18).
constexpr int32_t kClampCodes[19] = {0,   222, 221, 225, 226, 224, 223, 230, 236, 231,
                                     237, 232, 238, 227, 233, 228, 234, 229, 235};

// CYCLE -------------------------------------------------------------------------------

// The 20 cycle parameters of the cycle state, -1 when unset.
void clear_cycle_parameters() {
  for (int32_t& p : icycdt.punch_codes) p = -1;
}

// The per-parse flags that a new cycle type (or ON) clears.
void clear_parse_flags() {
  lcycdt.countersink = lcycdt.dwell_revolutions = lcycdt.retract_given = lcycdt.restart = 0;
  lcycdt.dwell_given = lcycdt.holdia_given = lcycdt.rtrcto_auto = lcycdt.cam_given = 0;
  lcycdt.punch_angle_given = lcycdt.retracted = lcycdt.rapout = lcycdt.norevr = 0;
}

// The code in force of the group of function code n is active: due in the coming block.
bool group_code_active(int32_t n) {
  const int32_t g = I(kCodeGroup + n);
  if (g < 1 || g > 100) return false;
  const int32_t in_force = I(kCodeInForce + g);
  return in_force >= 1 && in_force <= 600 && I(kCodeActive + in_force) == 1;
}

}  // namespace

void coolnt() {
  int32_t k = 0;
  int32_t& vp = iclrdt.value_pointer;
  vp = 0;
  find(kCoolantWords, 6, 2, k, vp);
  if (k > 2 && iclrdt.minor_word_count > 1) {
    const int32_t second = word_at(3);
    if (k == 3 && second == 152) k = 6;
    else if (k == 4 && second == 152) k = 7;
    else if (k == 5 && second == 144) k = 8;
    else { pp_error(3, 3); return; }
  } else if (k == 7) {
    pp_error(3, 2);  // a first word that COOLNT does not take
    return;
  }
  const int32_t v = I(667 + k);
  if (v == 2) { pp_error(3, 2); return; }
  if (v == 3) return;
  const int32_t code = kCoolantCodes[k];
  if (k == 2) {
    flgset(160, 0);
    toolrun.coolant_on = 0;
    toolrun.coolant_deferred = 0;
    lppmsc.at(runflag::kCoolantOn) = lppmsc.at(runflag::kCoolantHeld) = 0;
    synout(I(1209));
    code_block(31, 31, 408);
    return;
  }
  if (L(439) != 0) {
    toolrun.coolant_deferred = 1;
    toolrun.deferred_coolant_code = code;
    lppmsc.at(runflag::kCoolantHeld) = 1;  // the motion writes it with the spindle-axis move
  } else {
    flgset(code, 1);
    synout(I(1209));
    code_block(31, 31, 408);
  }
  toolrun.coolant_on = 1;
  lppmsc.at(runflag::kCoolantOn) = 1;  // the alignment after a tool change restates it
  if (code != 161) ut520(code, 161);  // a later COOLNT/ON repeats this kind
}

void fedrat() {
  if (total_values() == 0) { pp_error(3, 1); return; }  // no feed value at all
  if (I(1709) != 0) {
    M(1) = rclrdt.values[0];
    lppmsc.at(runflag::kFeedPerRevolution) = 0;
    return;
  }
  double factor = 0.0;
  switch (word_at(2)) {
    case 73: lppmsc.at(runflag::kFeedPerRevolution) = 0; factor = rclrdt.inch_factor; break;  // IPM
    case 74: lppmsc.at(runflag::kFeedPerRevolution) = 1; factor = rclrdt.inch_factor; break;  // IPR
    case 315: lppmsc.at(runflag::kFeedPerRevolution) = 0; factor = rclrdt.mm_factor; break;   // MMPM
    case 316: lppmsc.at(runflag::kFeedPerRevolution) = 1; factor = rclrdt.mm_factor; break;   // MMPR
    default:
      if (value_count_at(1) == 0) { pp_error(3, 1); return; }
      factor = L(415) != 0 ? rclrdt.mm_factor : rclrdt.inch_factor;  // the mode stays
      break;
  }
  M(1) = rclrdt.values[0] * factor;
}

void delay() {
  double dwell = 0.0;
  if (value_count_at(1) > 0) {
    dwell = rclrdt.values[0];
  } else if (word_at(2) == 97 && value_count_at(2) >= 1) {  // REV
    // A spindle that is not turning has no revolutions to dwell. The speed is the one in
    // force in rpm: with a speed table the S word carries the table's code, not a speed.
    const double speed = spindle_speed();
    if (!(speed > 0.0) || !lspndt.on) { pp_error(14, 0); return; }
    dwell = rclrdt.values[0] * 60.0 / speed;
  } else {
    pp_error(6, 1);
    return;
  }
  {
    double seconds = dwell;
    dwlset(seconds);
  }
  code_block(30, 30, I(1) == 0 ? 408 : 410);
}

void thread() {
  if (value_count_at(1) > 0) { pp_error(80, 2); return; }
  int32_t& vp = iclrdt.value_pointer;
  vp = 0;
  for (int32_t k = 2; k <= last_position() && k <= kClSlots; ++k) {
    int32_t opt = 0;
    find(kThreadWords, 10, k, opt, vp);
    if (opt == 11) { pp_error(3, k); return; }
    const int32_t validity = I(732 + opt);
    if (validity == 2) { pp_error(3, k); return; }
    if (validity == 3) continue;
    const bool needs_value = opt == 1 || opt == 2 || opt == 3 || opt == 4 || opt == 9 || opt == 10;
    if (needs_value && value_count_at(k) < 1) { pp_error(10, k); return; }
    const double value = needs_value ? value_at(vp) : 0.0;
    switch (opt) {
      case 1: case 4: case 10: {  // TPI, PITCH, LEAD
        double lead = 0.0;
        if (opt == 1 && value > 0.0) {
          // Threads per inch: the lead in inches, then in output units.
          const double tpi = value < M(41) ? M(41) : value;
          lead = rclrdt.inch_factor / tpi;
        } else {
          lead = value * rclrdt.length_factor;
        }
        toolrun.lead_variable = 0;
        // A lead out of bounds aborts the threading: the next move is an ordinary one, not a
        // thread without a lead or with the lead of an earlier thread.
        if (lead > M(21) || lead < M(22)) {
          lmtdat.thread = 0;
          pp_error(lead > M(21) ? 29 : 30, k);
          return;
        }
        toolrun.lead = lead;
        toolrun.lead_defined = 1;
        break;
      }
      case 2: case 3:  // DECR, INCR
        R(85) = std::fabs(value) * rclrdt.length_factor * (opt == 2 ? -1.0 : 1.0);
        ut520(opt == 2 ? 56 : 57, 58);
        toolrun.lead_variable = 1;
        break;
      case 5: lmtdat.thread = 1; break;                                 // ON
      case 6: lmtdat.thread = 1; toolrun.face_threading = 0; break;     // TURN
      case 7: lmtdat.thread = 1; toolrun.face_threading = 1; break;     // FACE
      case 8: toolrun.fine = 1; break;                                  // FINE
      case 9: toolrun.finish_value = value; toolrun.finish_given = 1; break;  // FINISH
    }
  }
  if (!toolrun.lead_defined) {
    pp_error(28, 0);
    toolrun.lead = M(21);
  }
  if (!toolrun.lead_variable) ut520(55, 58);
}

void scycle() {
  // 1. A cycle that starts may keep the spindle-axis position as its reference value.
  if (I(1430) == 1 && !lmtdat.cycle) {
    const int32_t axis = I(1079) >= 1 && I(1079) <= 3 ? I(1079) : 3;
    rmtdat.cycle_value = rmtdat.last_axis[axis - 1];
  }
  if (value_count_at(1) > 0) pp_error(10, 1);
  int32_t k = 0;
  int32_t& vp = iclrdt.value_pointer;
  vp = 0;
  find(icycdt.cycle_words, 11, 2, k, vp);
  lcycdt.avoid = 0;
  if (I(1425) == 2 && (k == 8 || k == 9 || k == 10)) k = 12;
  int32_t& t = icycdt.cycle_type;
  int32_t& b = icycdt.position_code;  // the base code of the cycle's function codes
  icycdt.word_index = 2;
  icycdt.value_position = vp;
  // The nibbling step or scallop height of a punch cycle.
  auto single_step = [&] {
    if (value_count_at(2) == 1) rcycdt.nibble_step = value_at(vp) * rclrdt.length_factor;
  };
  // A type word starts a cycle of its own: no subtype of an earlier cycle carries over.
  if (k >= 3 && k <= 10) icycdt.subtype = 0;
  switch (k) {
    case 11:  // AVOID
      if (t == 6 || t == 7) lcycdt.avoid = 1;
      else pp_error(110, 0);
      return;
    case 1: {  // OFF
      if (iclrdt.minor_word_count > 1) { pp_error(3, 3); return; }
      lmtdat.cycle = 0;
      icycdt.nibble_state = 0;
      if (t == 6 || t == 7) {
        punset(2);
        if (group_code_active(I(kCodeGroup + 273) > 0 ? 273 : 59)) setup(31, 33, 1);
      }
      clear_cycle_parameters();
      if (I(3491) == 1 && !lcycdt.simulated) {
        code_block(18, 0, 33, 33, 402);
        lmtdat.cycle_code_check = 0;  // the cycle block in force is cancelled
      }
      return;
    }
    case 2:  // ON
      if (t == 0) { pp_error(19, 0); return; }
      clear_parse_flags();
      switch (t) {
        case 1: cdrill(); break;
        case 2: cybore(); break;
        case 3: cyctap(); break;
        case 4: b = 34; break;
        case 5: b = 36; break;
        case 6: case 7: single_step(); break;
      }
      break;
    case 3: clear_parse_flags(); t = 1; b = 2; cdrill(); break;   // DRILL
    case 4: clear_parse_flags(); t = 2; b = 14; cybore(); break;  // BORE
    case 5: clear_parse_flags(); t = 3; b = 28; cyctap(); break;  // TAP
    case 6: clear_parse_flags(); t = 4; b = 34; break;            // MILL
    case 7: clear_parse_flags(); t = 5; b = 36; break;            // MANUAL
    case 8: clear_parse_flags(); t = 6; single_step(); break;     // STEP
    case 9: clear_parse_flags(); t = 7; single_step(); break;     // SCALOP
    case 10: clear_parse_flags(); t = 8; break;                   // PUNCH
    default: pp_error(20, 2); return;
  }
  cyparm();
  // A cycle that starts starts the punch and nibble states of a punch press afresh.
  icycdt.punch_state = icycdt.nibble_state = 0;
  const int32_t n = (b >= 10 && b <= 13) ? b + 9 : b + 17;
  if ((n >= 1 && n <= 600 && I(kCodeValid + n) != 0) || I(1424) != 0) {
    lmtdat.cycle = 1;
    lcycdt.simulated = 0;
  } else if (b < 2 || b > 37) {
    pp_error(21, 0);
    lmtdat.cycle = 0;
  } else {
    lmtdat.cycle = 1;
    lcycdt.simulated = 1;
  }
}

void clamp() {
  if (value_count_at(1) > 0) { pp_error(80, 0); return; }
  int32_t k = 0;
  int32_t& vp = iclrdt.value_pointer;
  vp = 0;
  find(kClampWords, 13, 2, k, vp);
  if (k == 14) { pp_error(6, 1); return; }
  int32_t a = k;
  if (k >= 7) {
    const int32_t second = word_at(3);
    const int32_t k2 = second == 71 ? 1 : second == 72 ? 2 : 0;
    if (k2 == 0) { pp_error(6, 1); return; }
    a = 2 * k + k2 - 8;
  }
  const int32_t v = I(1079 + a);
  if (v == 2) { pp_error(3, 2); return; }
  if (v == 3) return;
  if (a == 19) {  // AUTO,ON: automatic rotary-axis clamping
    L(793) = 1;
    lmtdat.clamp_states[0] = 0;
    return;
  }
  if (a == 20) {  // AUTO,OFF
    aclamp(3);
    L(793) = 0;
    return;
  }
  flgset(kClampCodes[a], 1);
  if (L(431) != 0) {
    double seconds = R(115);
    dwlset(seconds);
  }
  code_block(31, 31, 408);
}

// CUTCOM: cutter radius compensation on (ON, LEFT, RIGHT) or off, the offset register, the
// plane and the kind of offset value; the codes go out at once or with the next motion as
// the machine data asks.
//
// Run state: lppmsc compensation on / start pending (the record loop's elements), the
// user-text flags of events 7 and 8 (their phase 2 waits for the end of the next motion);
// lppmsc 150 offset register pending, 151 a wire-EDM lead-out is due, 152 the short-path
// flag (fewer than three moves before the OFF); imtdat.cutcom_off_position the record
// position of the last move counted ahead; lmtdat.cutcom_off_ahead the OFF-ahead flag.
#include <string>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/run_flags.h"
#include "post/output/messages.h"
#include "post/output/output.h"
#include "post/run/dispatch.h"
#include "post/run/handlers.h"
#include "post/run/main_loop.h"
#include "post/run/motion_iface.h"
#include "post/motion/motion.h"
#include "post/output/output_run.h"

namespace cutflag {
constexpr int kRegisterPending = 150;
constexpr int kLeadOutDue = 151;
constexpr int kShortPath = 152;
}  // namespace cutflag

namespace {
int32_t& flag(int k) { return lppmsc.at(k); }
}  // namespace

// STAND-IN for the I, J start-up of compensation kind 2 (the compensation-vector work of
// the motion processor replaces it with the full rules). It does what CUTCOM relies on:
// the start direction is taken from the first motion or circle record ahead (the CL
// position is restored); in absolute mode the start-up is written incrementally (code 117
// before, 116 after); the start block carries the unit direction in registers 21 and 22
// with the feed code, and a code block of register 36 the ON code with the pending offset
// register. FINI or a post command that ends the cutting (END, STOP, OPSTOP, RAPID, RETRCT,
// GOHOME) before any motion gives message 90 and writes nothing.
__attribute__((weak)) void gecut() {
  int32_t here = 0;
  getpos(iclrdt.cl_channel, here);
  static ClAheadRecord ahead;
  double direction[3] = {0.0, 0.0, 0.0};
  bool found = false;
  for (;;) {
    ahead.record[2] = 14000;
    rdahed(ahead);
    const int32_t cls = ahead.record[2];
    if (cls == 14000 || cls <= 0) break;
    if (cls == 2000) {
      const int32_t major = ahead.record[3];
      if (major == 1 || major == 2 || major == 3 || major == 5 || major == 7 || major == 17) break;
      continue;
    }
    const double f = rclrdt.length_factor;
    if (cls == 3000 && ahead.record[3] == 2) {
      // The tangent at the start of the circle: (start - centre) x axis.
      double centre[6] = {ahead.values[5] * f, ahead.values[6] * f, ahead.values[7] * f,
                          rmtdat.cl_point[3], rmtdat.cl_point[4], rmtdat.cl_point[5]};
      double machine[5];
      convpt(centre, machine);
      const double r[3] = {rmtdat.output_point[0] - machine[0], rmtdat.output_point[1] - machine[1],
                           rmtdat.output_point[2] - machine[2]};
      const double* axis = &ahead.values[8];
      direction[0] = r[1] * axis[2] - r[2] * axis[1];
      direction[1] = r[2] * axis[0] - r[0] * axis[2];
      found = true;
      break;
    }
    if (cls == 5000 && ahead.item_count >= 5) {
      double point[6] = {ahead.values[2] * f, ahead.values[3] * f, ahead.values[4] * f,
                         rmtdat.cl_point[3], rmtdat.cl_point[4], rmtdat.cl_point[5]};
      double machine[5];
      convpt(point, machine);
      direction[0] = machine[0] - rmtdat.machine_point[0];
      direction[1] = machine[1] - rmtdat.machine_point[1];
      found = true;
      break;
    }
  }
  setpos(iclrdt.cl_channel, here);
  if (!found) {
    pp_error(90, 0);
    return;
  }
  double unit[2] = {0.0, 0.0};
  int32_t ok = 0;
  untv2(direction, ok, unit);
  const bool absolute = L(438) == 0;
  if (absolute) {
    flgset(117, 1);
    setup(38, 38, 1);
  }
  xcomon.cur(21) = unit[0];
  xcomon.cur(22) = unit[1];
  L(892 + 21) = L(892 + 22) = 1;
  flgset(2, 1);
  setup(21, 22, 1);
  if (flag(cutflag::kRegisterPending)) {
    xcomon.cur(29) = R(56);
    L(892 + 29) = 1;
    flag(cutflag::kRegisterPending) = 0;
  }
  flgset(107, 1);
  setup(36, 36, 1);
  if (absolute) {
    flgset(116, 1);
    setup(38, 38, 1);
  }
}

namespace {
constexpr int32_t kWords[10] = {71, 72, 8, 24, 33, 41, 37, 76, 205, 23};
enum { kOn = 1, kOff, kLeft, kRight };

void placement_on() { I(2145) = (I(958) == 1 && (I(990) == 1 || I(990) > 3)) ? 1 : 0; }

// The record positions of up to three moves ahead, until FINI or a CUTCOM/OFF.
void look_ahead_kind4() {
  int32_t here = 0;
  getpos(iclrdt.cl_channel, here);
  int32_t record[kClRecordWords], words[kClSlots], counts[kClSlots], minors = 0, items = 0;
  static double values[kClValues];
  int32_t moves = 0;
  lmtdat.cutcom_off_ahead = 0;
  while (moves < 3) {
    int32_t position = 0;
    getpos(iclrdt.cl_channel, position);
    record[2] = 14000;
    rdahed(record, values, words, counts, minors, items);
    const int32_t cls = record[2];
    if (cls == 14000 || cls <= 0) break;
    if (cls == 2000 && record[3] == 1007 && minors >= 1 && words[1] == 72) {
      lmtdat.cutcom_off_ahead = 1;
      break;
    }
    if ((cls == 5000 && record[3] != 6) || cls == 3000) {
      ++moves;
      imtdat.cutcom_off_position = position;
    }
  }
  flag(cutflag::kShortPath) = moves < 3 ? 1 : 0;
  setpos(iclrdt.cl_channel, here);
}

void offset_register_to_29() {
  if (!flag(cutflag::kRegisterPending)) return;
  xcomon.cur(29) = R(56);
  L(892 + 29) = 1;
  flag(cutflag::kRegisterPending) = 0;
}
}  // namespace

void cutcom() {
  // 1.
  flag(cutflag::kShortPath) = 0;
  int32_t position = 0, w = 0;
  // 2. The first word.
  find(kWords, 4, 2, w, position);
  if (w <= 4 && I(1104 + w) == 3) return;
  if (w > 4 || I(1104 + w) == 2) { pp_error(3, 2); return; }

  const bool was_on = flag(runflag::kCompensationOn) != 0;
  bool on = true;
  // 3.
  switch (w) {
    case kOn:
      placement_on();
      flgset(107, 0);
      break;
    case kOff:
      I(2145) = (I(958) == 1 && (I(991) == 1 || I(991) > 3)) ? 2 : 0;
      if (I(958) == 4) {
        if (was_on) flag(cutflag::kLeadOutDue) = 1;
      } else {
        flgset(108, 0);
      }
      on = false;
      break;
    case kLeft:
    case kRight: {
      const int32_t same = w == kLeft ? 109 : 110, other = w == kLeft ? 110 : 109;
      if (was_on && L(412) != 0 && C_view(493 + 107) == C_view(493 + other)) {
        flgset(108, 0);
        if (I(991) == 3) L(893) = L(894) = 1;
        if (L(687) != 0) stevnt(0, 3, "");
        setup(36, 36, 1);
      }
      placement_on();
      ut520(same, 107);
      flgset(107, 0);
      break;
    }
  }
  flag(runflag::kCompensationOn) = on ? 1 : 0;

  // 4. The offset register.
  if (value_count_at(2) > 0) {
    flag(cutflag::kRegisterPending) = 1;
    R(56) = rclrdt.values[position - 1];
    if (R(56) > R(50)) { pp_error(5, 2); R(56) = R(50); }
    else if (R(56) < R(51)) { pp_error(4, 2); R(56) = R(51); }
  }

  // 5. Further words.
  const int32_t last = iclrdt.minor_word_count + 1;
  for (int32_t k = 3; k <= last; ++k) {
    int32_t j = 0;
    find(kWords, 10, k, j, position);
    if (j <= 10 && I(1104 + j) == 3) continue;
    if (j > 10 || j < 5 || I(1104 + j) == 2) { pp_error(3, k); continue; }
    if (j <= 7) { flgset(100 + (j - 5), 1); continue; }
    if (value_count_at(k) == 1) {
      xcomon.cur(23) = rclrdt.values[position - 1] * rclrdt.length_factor;
      L(892 + 23) = 1;
    }
    flgset(422 + (j - 8), 1);
    setup(32, 32, 0);
  }

  // 6.
  if (I(2145) != 0) return;

  if (on) {
    // 7.
    if (I(958) == 4) {
      flag(runflag::kCompensationStartPending) = 1;
      look_ahead_kind4();
      return;
    }
    udtout(7, 0);
    udtout(7, 1);
    flag(runflag::kCompensationStartPending) = 1;
    if (I(958) == 2) {
      I(5380) = 0;
      gecut();
    } else {
      offset_register_to_29();
      if (I(990) == 3) L(893) = L(894) = 1;
    }
    if (I(958) != 2) flgset(107, 1);
    if (I(990) != 1) {
      if (L(687) != 0) stevnt(0, 3, "");
      setup(36, 36, 1);
      udtout(7, 2);
    } else {
      flag(runflag::kTextCutcom) = 1;
    }
    return;
  }

  // 8. Compensation off.
  udtout(8, 0);
  udtout(8, 1);
  const bool lead_out = I(958) == 4 && flag(cutflag::kLeadOutDue) != 0;
  if (lead_out) {
    agicut(2);
    flag(cutflag::kLeadOutDue) = 0;
  }
  if (I(958) == 5) {
    xcomon.cur(21) = 40.0;
    L(892 + 21) = 1;
    xcomon.cur(29) = 0.0;
  }
  if (I(991) == 3) L(893) = L(894) = 1;
  flgset(I(958) == 4 && !lead_out ? 112 : 108, 1);
  offset_register_to_29();
  if (I(991) != 1 && !(I(958) == 4 && !lead_out)) {
    if (L(687) != 0) stevnt(0, 3, "");
    setup(36, 36, 1);
    udtout(8, 2);
  } else {
    flag(runflag::kTextCutcomOff) = 1;
  }
}

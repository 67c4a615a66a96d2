// CUTCOM: cutter radius compensation on (ON, LEFT, RIGHT) or off, the offset register, the
// plane and the kind of offset value; the codes go out at once or with the next motion as
// the machine data asks.
//
// Run state: lppmsc compensation on / start pending (the record loop's elements), the
// user-text flags of events 7 and 8 (their phase 2 waits for the end of the next motion);
// lppmsc 150 offset register pending, 151 a wire-EDM lead-out is due, 152 the short-path
// flag (fewer than three moves before the OFF; post/motion/run_flags.h names them); imtdat.cutcom_off_position the record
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
#include "post/commands/words.h"
#include "post/commands/handlers.h"
#include "post/motion/motion.h"
#include "post/output/output_run.h"

namespace {
int32_t& flag(int k) { return lppmsc.at(k); }
}  // namespace

namespace {
constexpr int32_t kWords[10] = {71, 72, 8, 24, 33, 41, 37, 76, 205, 23};
enum { kOn = 1, kOff, kLeft, kRight };

void placement_on() { I(2145) = (I(958) == 1 && (I(990) == 1 || I(990) > 3)) ? 1 : 0; }

// The record positions of up to three moves ahead, until FINI or a CUTCOM/OFF.
void look_ahead_kind4() {
  ClLookAhead& cl = cl_look_ahead();
  const int32_t here = cl.getpos();
  ClAheadRecord ahead;
  int32_t moves = 0;
  lmtdat.cutcom_off_ahead = 0;
  while (moves < 3) {
    const int32_t position = cl.getpos();
    ahead.record[2] = kRecordFini;
    cl.rdahed(ahead);
    const int32_t cls = ahead.record[2];
    if (cls == kRecordFini || cls <= 0) break;
    if (cls == kRecordPost && ahead.cutcom_off_words()) {
      lmtdat.cutcom_off_ahead = 1;
      break;
    }
    if ((cls == kRecordMotion && ahead.record[3] != 6) || cls == kRecordCircle) {
      ++moves;
      imtdat.cutcom_off_position = position;
    }
  }
  flag(runflag::kCutcomShortPath) = moves < 3 ? 1 : 0;
  cl.setpos(here);
}

void offset_register_to_29() {
  if (!flag(runflag::kCutcomRegisterPending)) return;
  xcomon.cur(29) = R(56);
  L(kRegisterFlag + 29) = 1;
  flag(runflag::kCutcomRegisterPending) = 0;
}
}  // namespace

void cutcom() {
  // 1. No short path is known yet.
  flag(runflag::kCutcomShortPath) = 0;
  int32_t position = 0, w = 0;
  // 2. The first word.
  find(kWords, 4, 2, w, position);
  if (w <= 4 && I(1104 + w) == 3) return;
  if (w > 4 || I(1104 + w) == 2) { pp_error(3, 2); return; }

  const bool was_on = flag(runflag::kCompensationOn) != 0;
  bool on = true;
  // 3. On, off, left or right: the compensation codes and the placement of the codes.
  switch (w) {
    case kOn:
      placement_on();
      flgset(107, 0);
      break;
    case kOff:
      I(2145) = (I(958) == 1 && (I(991) == 1 || I(991) > 3)) ? 2 : 0;
      if (I(958) == 4) {
        if (was_on) flag(runflag::kCutcomLeadOutDue) = 1;
      } else {
        flgset(108, 0);
      }
      on = false;
      break;
    case kLeft:
    case kRight: {
      const int32_t same = w == kLeft ? 109 : 110, other = w == kLeft ? 110 : 109;
      if (was_on && L(412) != 0 && C_view(kCodeText + 107) == C_view(kCodeText + other)) {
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
    flag(runflag::kCutcomRegisterPending) = 1;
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
      L(kRegisterFlag + 23) = 1;
    }
    flgset(422 + (j - 8), 1);
    setup(32, 32, 0);
  }

  // 6. Codes placed with the next motion (I(2145)) are written there.
  if (I(2145) != 0) return;

  if (on) {
    // 7. Compensation on: the wire-EDM kind waits for its lead-in; the others write the
    // start-up.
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
  const bool lead_out = I(958) == 4 && flag(runflag::kCutcomLeadOutDue) != 0;
  if (lead_out) {
    agicut(2);
    flag(runflag::kCutcomLeadOutDue) = 0;
  }
  if (I(958) == 5) {
    xcomon.cur(21) = 40.0;
    L(kRegisterFlag + 21) = 1;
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

// Elements of the run rows (include/run_state.h) that the motion processor reads and
// writes. Elements 1, 2, 101 and 108 are the ones the record loop and the block builder
// use; the others are chosen clear of the elements the machine data's start values, the
// loader (lppmsc 130, TURRET handled) and the tool list (ippmsc 1, rppmsc 3..402) use; the
// post commands that set them use the same constants.
#pragma once

#include "include/machine_data.h"
#include "include/run_state.h"

namespace runflag {
// lppmsc
constexpr int kCompensationOn = 1;
constexpr int kCompensationStartPending = 2;
constexpr int kAbsolutePending = 101;     // switch to absolute output at the next motion
constexpr int kIncrementalPending = 108;  // switch to incremental output at the next motion
constexpr int kTravelStartPending = 121;  // true at the start of the run
constexpr int kSlowdownRequested = 131;   // SLOWDN/AUTO in force
constexpr int kSlowdownGiven = 132;       // a SLOWDN since the last block
constexpr int kSwitchGiven = 133;         // a SWTCH since the last block
constexpr int kFeedPerRevolution = 134;   // the programmed feed is per revolution
constexpr int kTimeMode = 135;            // 0 normal, set while a canned-cycle block is built
constexpr int kSpindleLimitSuspended = 136;  // LOAD, RETRCT
constexpr int kZeroCodeRequested = 137;   // ZERO asked for function code 425
constexpr int kNurbsCodeRequested = 138;  // the NURBS output asked for function code 70
constexpr int kTextAfterTurretLoad = 139; // user-text flags, written after the motion
constexpr int kTextCutcom = 140;
constexpr int kTextCutcomOff = 141;
constexpr int kTextLoad = 142;
constexpr int kTextTmark = 143;
constexpr int kSecondHead = 144;          // the second head of a merging lathe is active
constexpr int kAdjustOff = 145;           // ADJUST,OFF is in force
constexpr int kCoolantHeld = 146;         // a coolant-on code waits for the spindle-axis move
constexpr int kCoolantOn = 147;           // the coolant is on (COOLNT)
constexpr int kCutcomRegisterPending = 150;  // CUTCOM: the offset register waits for its block
constexpr int kCutcomLeadOutDue = 151;    // CUTCOM: a wire-EDM lead-out is due
constexpr int kCutcomShortPath = 152;     // CUTCOM: fewer than three moves before the OFF
constexpr int kCutcomEndPending = 153;    // a CUTCOM/OFF lies ahead of the next move (P, V codes)
// ippmsc
constexpr int kToolNumber = 68;           // the tool in use (index into the tool list)
constexpr int kFeedOutputMode = 69;       // SET/MODE feed output: 0 as programmed, 1 per minute,
                                          //   2 per revolution, 3 inverse time
constexpr int kCycleFeedPerRevolution = 70;  // 1: the canned-cycle feed is per revolution
constexpr int kToolChangeGCode = 71;      // the tool-change G code waiting for the T word (205, 239)
// rppmsc
// 439 and 440 are saved per head on a merging lathe, so the first point stands clear of them.
constexpr int kFirstPoint = 486;          // 486..491 the first point of the current record
constexpr int kHomePoint = 446;           // 446..451 the CL point of the last FROM
constexpr int kTurretOffset = 452;        // 452..453 first turret offset, radial turret offset
constexpr int kTurretDirection = 454;     // index direction of the last TURRET: +1 clockwise,
                                          //   -1 counter-clockwise, 0 before the first
constexpr int kToolTimes = kRppmscToolMinutes;  // machining minutes of the tools of the tool list
}  // namespace runflag

// The adjust word has a value to restate: with ADJUST,OFF in force the OFF value when it is
// a register word (I(1470) < 3); otherwise the register number in force (a negative R(49),
// its value at the start of the run, names none). Forcing the word otherwise would write
// its unset value as a register number.
inline bool adjust_word_set() {
  return lppmsc.at(runflag::kAdjustOff) != 0 ? I(1470) < 3 : R(49) >= 0.0;
}

// Elements of the run rows (include/run_state.h) that the motion processor reads and
// writes. Elements 1, 2, 101 and 108 are the ones the record loop and the block builder
// use; the others are this module's choice and the post commands that set them use the
// same constants.
#pragma once

namespace runflag {
// lppmsc
constexpr int kCompensationOn = 1;
constexpr int kCompensationStartPending = 2;
constexpr int kAbsolutePending = 101;     // switch to absolute output at the next motion
constexpr int kIncrementalPending = 108;  // switch to incremental output at the next motion
constexpr int kTravelStartPending = 121;  // true at the start of the run
constexpr int kSlowdownRequested = 130;   // SLOWDN/AUTO in force
constexpr int kSlowdownGiven = 131;       // a SLOWDN since the last block
constexpr int kSwitchGiven = 132;         // a SWTCH since the last block
constexpr int kFeedPerRevolution = 133;   // the programmed feed is per revolution
constexpr int kTimeMode = 134;            // 0 normal, set while a canned-cycle block is built
constexpr int kSpindleLimitSuspended = 135;  // LOAD, RETRCT
constexpr int kZeroCodeRequested = 136;   // ZERO asked for function code 425
constexpr int kNurbsCodeRequested = 137;  // the NURBS output asked for function code 70
constexpr int kTextAfterTurretLoad = 138; // user-text flags, written after the motion
constexpr int kTextCutcom = 139;
constexpr int kTextCutcomOff = 140;
constexpr int kTextLoad = 141;
constexpr int kTextTmark = 142;
constexpr int kSecondHead = 143;          // the second head of a merging lathe is active
// ippmsc
constexpr int kToolNumber = 1;            // the tool in use (index of the per-tool times)
// rppmsc
constexpr int kFirstPoint = 10;           // 10..15 the first point of the current record
constexpr int kHomePoint = 16;            // 16..21 the CL point of the last FROM
constexpr int kTurretOffset = 22;         // 22..23 first turret offset, radial turret offset
constexpr int kToolTimes = 30;            // 30..229 machining time of tools 1..200
}  // namespace runflag

// ROTATE: turns the fourth or fifth rotary axis to a programmed angle outside a motion
// record, on a positioning table (word address), an index table stepped by codes or a
// table indexed by three digit codes.
//
// Motion state used: rmtdat.rotate_angle (target), rotate_direction (sense: 0 shortest,
// 1 clockwise, -1 counter-clockwise, 2 absolute), rotary_offset (reference angle, kept for
// the tool-length adjust), rotary_travel_reference (the angle the rotary travel and feed of
// the next move are reckoned from); machine_point[3..4] (the machine angles); lmtdat.lock (the
// combine flag: the angle goes out with the next motion record), rotate_flags[0..1]
// (rotate in progress, fourth and fifth axis), rotate_flags[2] (a word outside the list,
// read by the five-axis conversion).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "post/motion/motion.h"
#include "post/output/messages.h"
#include "post/output/output.h"
#include "post/commands/words.h"
#include "post/commands/handlers.h"

namespace {
enum RotateWord { kAxis4 = 1, kAxis5, kTable, kAtangl, kIncr, kClw, kCclw, kAbsol, kCombin, kRotref };

int32_t lookup(int32_t k, int32_t& position) {
  int32_t option = 0;
  find(imtdat.rotate_words, 10, k, option, position);
  return option;
}

// The rotary word of axis b takes its machine angle as it stands and is due in the next
// block.
void rotary_word(int32_t b) {
  xcomon.cur(16 + b) = rmtdat.machine_point[2 + b];
  L(kRegisterFlag + 16 + b) = 1;
}

// A rotation beyond the travel limits goes first to the limit, in a block of its own.
void cut_at_limit(int32_t a) {
  int32_t beyond4 = 0, beyond5 = 0;
  limchk(1, beyond4);
  limchk(2, beyond5);
  if (!beyond4 && !beyond5) return;
  double machine[5], cl[6];
  std::memcpy(machine, rmtdat.machine_point, sizeof machine);
  std::memcpy(cl, rmtdat.cl_point, sizeof cl);
  for (int i = 0; i < 5; ++i) R(1241 + i) = machine[i];
  const int32_t cut = beyond4 ? 1 : 2;
  if (!limpos(cut)) return;  // the rotation does not meet that limit on its way
  std::memcpy(rmtdat.output_point, rmtdat.machine_point, sizeof rmtdat.output_point);
  rotary_word(cut);
  pp_error(120, 0);
  cnvbck(rmtdat.machine_point, rmtdat.cl_point);
  const double sense = rmtdat.rotate_direction[a - 1];
  linmot(0, 0, 0, a);
  rmtdat.rotate_direction[a - 1] = sense;
  std::memcpy(rmtdat.machine_point, machine, sizeof machine);
  std::memcpy(rmtdat.cl_point, cl, sizeof cl);
}
}  // namespace

void rotate() {
  int32_t position = 0;
  // 1. The axis.
  const int32_t first = lookup(2, position);
  int32_t a = 0;
  if (first == kAxis4 || first == kTable) a = 1;
  else if (first == kAxis5) a = 2;
  else { pp_error(3, 2); return; }
  lmtdat.rotate_flags[a - 1] = 1;
  lmtdat.lock[a - 1] = 0;
  double& target = rmtdat.rotate_angle[a - 1];
  double& sense = rmtdat.rotate_direction[a - 1];
  double& reference = rmtdat.rotary_offset[a - 1];

  // 2. The target, given right after the axis word or by the second word.
  int32_t next = 3;
  if (value_count_at(2) == 1) {
    target = rclrdt.values[position - 1];
    sense = 0.0;
  } else {
    if (value_count_at(3) != 1) { pp_error(10, 3); lmtdat.rotate_flags[a - 1] = 0; return; }
    const int32_t w = lookup(3, position);
    const double v = rclrdt.values[position - 1];
    switch (w) {
      case kAtangl: target = v; sense = 0.0; break;
      case kIncr: target += v; sense = v < 0.0 ? -1.0 : 1.0; break;
      case kAbsol: target = v; sense = 2.0; break;
      default: pp_error(3, 3); lmtdat.rotate_flags[a - 1] = 0; return;
    }
    next = 4;
  }
  // 3. No reference angle unless ROTREF gives one.
  reference = 0.0;

  // 4. Further words.
  const int32_t last = iclrdt.minor_word_count + 1;
  for (int32_t k = next; k <= last; ++k) {
    if (value_count_at(k) != 0) pp_error(10, k);
    switch (lookup(k, position)) {
      case kClw: if (sense == 0.0) sense = 1.0; break;
      case kCclw: if (sense == 0.0) sense = -1.0; break;
      case kAbsol: sense = 2.0; break;
      case kCombin: lmtdat.lock[a - 1] = 1; break;
      case kRotref: reference = target; break;
      case 11: lmtdat.rotate_flags[2] = 1; break;
      default: pp_error(3, k); break;
    }
  }

  // 5. The machine angle takes the target; the rotary registers forced as I(2159), I(2160)
  // ask.
  rmtdat.machine_point[2 + a] = target;
  rmtdat.rotary_travel_reference[a - 1] = target;  // the feed-rate angle
  if (I(1425 + a) == 1) reference = target;
  if (I(2159) == 1) L(kRegisterFlag + 17) = 1;
  if (I(2160) == 1) L(kRegisterFlag + 18) = 1;

  // 6. Output by the kind of table. The rotary word of a positioning table takes the target
  // angle; the move (linmot through rotset) writes it by the direction mode and the travel.
  switch (I(983)) {
    case 1:
      if (L(687) != 0) stevnt(8, 0, C_view(411));
      L(kRegisterFlag + 16 + a) = 1;
      xcomon.cur(16 + a) = target;
      if (I(1 + a) == 0) lmtdat.rapid = 1;
      if (!lmtdat.lock[a - 1]) {
        cut_at_limit(a);
        std::memcpy(rmtdat.output_point, rmtdat.machine_point, sizeof rmtdat.output_point);
        rotary_word(a);
        linmot(0, 0, 0, a);
      } else {
        // The next motion record takes its rotary angles from the output point.
        rmtdat.output_point[2 + a] = target;
      }
      break;
    case 2: hypdex(); break;
    case 3: case 5: case 6: rotsel(); break;
    case 4:
      L(kRegisterFlag + 16 + a) = 1;
      xcomon.cur(16 + a) = target;
      rotset(a);
      code_block(16 + a, 16 + a, 411);
      rmtdat.output_point[2 + a] = target;
      break;
    default: break;
  }

  // 7. The point stands at the target: CL point and previous points follow, and the motion
  // flags are cleared but the cycle start, the combine flags and the reference.
  const double kept_reference = reference;
  lmtdat.rotate_flags[0] = lmtdat.rotate_flags[1] = 0;
  cnvbck(rmtdat.machine_point, rmtdat.cl_point);
  std::memcpy(rmtdat.prev_cl_point, rmtdat.cl_point, sizeof rmtdat.prev_cl_point);
  std::memcpy(rmtdat.prev_machine_point, rmtdat.machine_point, sizeof rmtdat.prev_machine_point);
  const int32_t cycle_start = lmtdat.cycle_start;
  const int32_t combine[2] = {lmtdat.lock[0], lmtdat.lock[1]};
  clrflg();
  lmtdat.cycle_start = cycle_start;
  lmtdat.lock[0] = combine[0];
  lmtdat.lock[1] = combine[1];
  reference = kept_reference;
}

// Tool-length adjustment: the ADJUST clause of LOAD, TURRET and SET/ADJUST, the adjust
// codes and register that go out with the spindle-axis move, and the T word and held
// tool-change codes of the motion blocks.
#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/motion.h"
#include "post/motion/motion_areas.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"

adjsel_area adjsel;

namespace {
constexpr int32_t kWordOn = 71, kWordOff = 72, kWordPlus = 19, kWordMinus = 10;

int32_t& lpp(int k) { return lppmsc.at(k); }

// Minor word at slot k of the current record (0 past the last word).
int32_t word_at(int32_t k) {
  return k >= 1 && k <= iclrdt.minor_word_count + 1 && k <= kClSlots ? iclrdt.words[k - 1] : 0;
}
bool number_follows(int32_t k) { return k >= 1 && k <= kClSlots && iclrdt.value_counts[k - 1] > 0; }

// Whether axis j (1..3) is output at a new value in this block.
bool axis_changes(int32_t j) {
  return j >= 1 && j <= 3 && rmtdat.output_point[j - 1] != rmtdat.prev_output_point[j - 1];
}

// The spindle axis: 1 on a lathe.
int32_t spindle_axis() { return I(1) == 0 ? 1 : I(1079); }
}  // namespace

double& adjust_last_selection() { return adjsel.last_selection; }

void adjcd(int32_t& k, int32_t& v, int32_t& done) {
  done = 0;
  if (number_follows(k)) {
    done = 1;
    lpp(runflag::kAdjustOff) = 0;
    R(49) = v >= 1 && v <= kClValues ? rclrdt.values[v - 1] : 0.0;
    if (R(49) > R(34)) {
      block_sink().message(75, 0);
      R(49) = R(34);
    } else if (R(49) < R(35)) {
      block_sink().message(76, 0);
      R(49) = R(35);
    }
  } else {
    const int32_t w = word_at(k + 1);
    if (w == kWordOff) {
      if (I(1121) == 2) block_sink().message(3, k + 1);
      if (I(1121) != 1) return;
      lpp(runflag::kAdjustOff) = 1;
      done = 1;
      ++k;
    } else if (w == kWordOn) {
      lpp(runflag::kAdjustOff) = 0;
      done = 1;
      ++k;
    } else {
      block_sink().message(3, k + 1);
      return;
    }
  }
  const int32_t w = word_at(k + 1);
  if (w == kWordPlus || w == kWordMinus) {
    const int32_t item = w == kWordPlus ? I(1122) : I(1123);
    if (item == 1) ut520(w == kWordPlus ? 206 : 207, 208);
    else if (item == 2) block_sink().message(3, k + 1);
    ++k;
  }
}

void adjset() {
  if (lpp(runflag::kCoolantHeld)) {
    flgset(161, 1);
    lpp(runflag::kCoolantHeld) = 0;
  }
  const int32_t j = spindle_axis();
  L(795) = axis_changes(j) || (j >= 1 && j <= 3 && L(kRegisterFlag + j));
  const bool go = L(447) && ((L(443) && L(795)) || (L(445) && !L(465) && !L(443)));
  if (!go) return;
  if (lpp(runflag::kAdjustOff)) {
    if (I(1470) > 1 || L(446)) flgset(209, 0);
    if (I(1470) < 3) {
      if (L(465) && !L(443)) L(918) = 1;
      if (!L(465)) {
        xcomon.cur(27) = R(48);
        if (xcomon.cur(27) != xcomon.out(27)) L(796) = 1;
      }
    }
  } else {
    if (I(1469) > 1 || L(446)) flgset(208, 0);
    if (I(1469) < 3 && !L(465)) {
      if (xcomon.out(26) != xcomon.cur(26)) L(918) = 1;
      if (R(49) >= 0.0) {
        xcomon.cur(27) = R(49);
        if (L(795)) {
          if (L(813)) L(796) = 1;
          if (L(443) && L(447)) L(919) = 1;
        } else {
          L(919) = 1;
          L(813) = 0;
        }
      }
    }
  }
  L(447) = 0;
}

void adjsub(int32_t x, int32_t y, int32_t t) {
  const bool lathe = I(1) == 0;
  // Without a coolant code held for the move and without a pending adjust (L(447)) adjset
  // sets L(795) alone, which is set anew below: these two calls are then left out.
  if (L(447) || lpp(runflag::kCoolantHeld)) {
    if ((x == 1 && I(1079) == 1) || (y == 1 && I(1079) == 2) || (t != 0 && I(1079) == 3) || t == -1) adjset();
    if (lathe && (L(443) || L(439))) adjset();
  }
  const int32_t j = spindle_axis();
  const int32_t third = t >= 1 && t <= 3 ? kRegisterFlag + third_axis_register(t) : 0;  // its flag item
  L(795) = (axis_changes(j) && t != 0) || (j == 3 && third != 0 && L(third)) ||
           (j == 1 && x == 1 && L(893)) || (j == 2 && y == 1 && L(894)) || t == -1;
  if (lathe && L(443) && L(795) && L(465) && !lpp(runflag::kAdjustOff)) {
    xcomon.cur(26) = rmtdat.tool_offset_code;
    L(918) = 1;
  }
  const bool both = L(465) && L(443);
  if (L(445) && L(797) && !both) {
    xcomon.cur(26) = R(1215);
    L(918) = 1;
    L(797) = 0;
  }
  if (L(445) && !L(465) && !L(443)) adjset();
  const bool step7 = L(795) && L(797) && both;
  if (step7) {
    L(918) = 1;
    xcomon.cur(26) = R(1215);
  }
  if (!L(797) && both && R(1216) > -0.5 && R(1216) != adjsel.last_selection && xcomon.out(26) != R(1216)) {
    const bool x_moves = x != 0 && axis_changes(1);
    const bool y_moves = y != 0 && axis_changes(2);
    if (L(795) || x_moves || y_moves) {
      xcomon.cur(26) = R(1216);
      L(918) = 1;
      adjsel.last_selection = R(1216);
    }
  }
  if (L(798) && L(918)) {
    flgset(I(2146), 1);
    if (L(822) && I(2173) != 0) flgset(438 + I(2173), 0);
    L(798) = 0;
  }
  if (L(811) && L(918)) {
    flgset(ippmsc.at(runflag::kToolChangeGCode), 1);
    if (L(822) && I(2173) != 0) flgset(438 + I(2173), 0);
    L(811) = 0;
  }
  if (step7) L(797) = 0;
}

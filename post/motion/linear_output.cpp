// One linear NC block: the checks and word settings every linear block needs, in a fixed
// order, then the coordinate words with the travel-limit check and the block itself; the
// alignment words of the first motion after a tool change; the motion G code; and the
// small numeric helpers of the motion processor.
#include <cmath>
#include <string_view>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/post_words.h"
#include "include/run_state.h"
#include "post/motion/feed_word.h"
#include "post/motion/machining_time.h"
#include "post/motion/motion.h"
#include "post/motion/motion_areas.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"

rndfct_area rndfct;

namespace {

int32_t& lpp(int k) { return lppmsc.at(k); }

// Listing value of a lathe coordinate: the output, the output with the turret offset, or
// the CL value (I(590)). A circle is written a piece (a quadrant) a block, and the CL point
// is the end of the whole circle: each piece shows the CL value of its own end, its output
// position taken back into CL coordinates.
double lathe_listing(int k, double value) {
  if (I(590) == 2 && lmtdat.circle) {
    double cl[6];
    cnvbck(rmtdat.output_point, cl);
    return cl[k];
  }
  if (I(590) == 2) return rmtdat.cl_point[k];
  const double offset = rppmsc.at(runflag::kTurretOffset + k);
  if (L(399) && I(590) == 1) return value - offset;
  if (!L(399) && I(590) == 0) return value + offset;
  return value;
}

// The motion code of the block (gset), inline in the linear block.
[[gnu::always_inline]] inline void motion_code_of_block() {
  int32_t code = 0;
  if (lpp(runflag::kZeroCodeRequested)) {
    code = 425;
    lpp(runflag::kZeroCodeRequested) = 0;
  } else if (lmtdat.rapid) {
    if (I(1424) == 0) code = 16;
  } else if (I(1424) == 0) {
    code = lpp(runflag::kNurbsCodeRequested) ? 70 : 2;
  }
  if (code != 0) flgset(code, 0);
}

// setcrd: the coordinate registers of the block, inline in the linear block. What the limit
// checks of its axes look at is taken once: nothing in setcrd sets the FROM's state, the
// spindle axis, its suspended limits or the machine kind.
[[gnu::always_inline]] inline void set_coordinates(int32_t x, int32_t y, int32_t t) {
  int32_t m = 0;
  const bool full = lmtdat.full_position || lmtdat.full_position_in_rapid;
  const bool lathe = I(1) == 0;
  const bool compensation = lpp(runflag::kCompensationOn) != 0;
  if (I(958) == 6 && compensation) gricut(lmtdat.circle ? 1 : 0);
  const bool from = lmtdat.from_in_progress != 0;
  // The axis whose check LOAD or RETRCT suspend: the spindle axis, or none (0, no axis).
  const int32_t suspended_axis = lpp(runflag::kSpindleLimitSuspended) != 0 ? I(1079) : 0;
  // The travel-limit check of register k (axis 1 to 3): left out while the FROM sets the
  // registers, and for the spindle axis while LOAD or RETRCT suspend it; a coordinate of a
  // milling machine within its limits reports nothing and changes nothing, so that test
  // goes before limits.
  auto limit_check = [&](double* v, int32_t axis, int32_t k) {
    if (from || axis == suspended_axis) return;
    if (!lathe && k >= 1 && k <= 3) {
      const double value = v[k - 1];
      if (value <= M(26 + 2 * k) && value >= M(27 + 2 * k)) return;
    }
    limits(v, k);
  };
  if (x == 1) {
    const double v = rmtdat.output_point[0];
    xcomon.cur(1) = v;
    if (I(2135) == 1 && !from) L(893) = 1;
    xcomon.listing[1] = lathe ? lathe_listing(0, v) : v;
    if (v != rmtdat.prev_output_point[0] || L(893) || full) m += 1;
    rmtdat.prev_output_point[0] = rmtdat.last_axis[0] = v;
    limit_check(xcomon.current, 1, 1);
  }
  if (y == 1) {
    const double v = rmtdat.output_point[1];
    xcomon.cur(2) = v;
    if (I(2136) == 1 && !from) L(894) = 1;
    xcomon.listing[2] = lathe ? lathe_listing(1, v) : v;
    if (v != rmtdat.prev_output_point[1] || L(894) || full) m += 2;
    rmtdat.prev_output_point[1] = rmtdat.last_axis[1] = v;
    limit_check(xcomon.current, 2, 2);
  }
  if (t != 0) {
    const int32_t a3 = third_axis_register(t);
    const double v = rmtdat.output_point[2];
    const bool rapid_plane = lmtdat.rapid && (I(1468) == 2 || (I(1468) == 4 && lmtdat.cycle));
    if (rapid_plane) {
      L(kRegisterFlag + a3) = 0;
      L(903) = 0;
      L(902) = 1;
      xcomon.cur(10) = (v - R(1214)) * R(19);
      flgset(18, 0);
      limit_check(rmtdat.output_point, 3, 3);
    } else if (lmtdat.rapid && I(1468) == 3 && I(1) == 1) {
      xcomon.cur(10) = (v - R(1214)) * R(19);
      xcomon.cur(a3) = v * R(19);
      L(902) = 1;
      L(kRegisterFlag + a3) = 1;
      flgset(37, 1);
      lpp(runflag::kTimeMode) = 1;
      lmtdat.rapid = 0;
      if (!(rcycdt.feed > 0.0)) rcycdt.feed = 1.0;
      fedset();
      lmtdat.rapid = 1;
      lmtdat.cycle_code_check = 1;
      lpp(runflag::kTimeMode) = 0;
      limit_check(rmtdat.output_point, 3, 3);
    } else {
      xcomon.cur(a3) = v * R(19);
      if (I(2137) == 1 && !from) L(kRegisterFlag + a3) = 1;
      limit_check(xcomon.current, 3, a3);
    }
    if (v != rmtdat.prev_output_point[2] || L(kRegisterFlag + a3) || full) m += 4;
    rmtdat.prev_output_point[2] = rmtdat.last_axis[2] = v;
    const double scaled = v * R(19);
    xcomon.listing[3] = scaled;
    xcomon.set_cur(11, scaled);
    xcomon.set_out(11, scaled);
  }
  if ((I(958) == 3 || I(958) == 5) && compensation) cincut(lmtdat.circle ? (L(695) ? 2 : 1) : 0);
  if (L(687) && m > 0) stevnt(0, m, "");
  if (I(1709) == 2 && x == 1 && y == 1 && !from) {
    if (I(2155) == 1) L(913) = 1;
    if (I(2156) == 1) L(914) = 1;
  }
}

}  // namespace

void linout(int32_t x, int32_t y, int32_t t) {
  if (lmtdat.rapid && lmtdat.cycle && I(1468) != 2 && I(1468) != 4) cyonsb();
  adjsub(x, y, t);
  if (I(2145) != 0) ccmchk(x, y, t);
  if (y == 1) spnchk();
  if (lpp(runflag::kSwitchGiven)) {
    L(920) = 1;
    lpp(runflag::kSwitchGiven) = 0;
  }
  if (lmtdat.stan_pending) {
    L(919) = 1;
    lmtdat.stan_pending = 0;
  }
  // The block's end: the output point where all three axes are written, else the axes
  // not written where they were.
  double target[3];
  const double* end = rmtdat.output_point;
  if (x != 1 || y != 1 || t == 0) {
    for (int k = 0; k < 3; ++k) target[k] = rmtdat.prev_output_point[k];
    if (x == 1) target[0] = rmtdat.output_point[0];
    if (y == 1) target[1] = rmtdat.output_point[1];
    if (t != 0) target[2] = rmtdat.output_point[2];
    end = target;
  }
  double d;
  machining_time::move_length(0, end, rmtdat.prev_output_point, d);
  if (I(1424) == 0) feed_words::feed_word();
  motion_code_of_block();
  // The rapid feed-mode code goes with a rapid whose motion code (functional group 3)
  // is due in this block (looked at for a rapid only).
  const auto motion_due = [] {
    const int32_t motion = I(kCodeInForce + 3);
    return motion >= 1 && motion <= 600 && I(kCodeActive + motion) == 1;
  };
  if (lmtdat.rapid && I(8009) != 0 && motion_due()) {
    if (I(8009) >= 1 && I(8009) <= 3) {
      I(1028) = I(8009);
      flgset(102 + I(8009), 1);
    } else if (I(8009) == 4) {
      flgset(group_code_in_force(103), 1);
    }
  }
  machining_time::block_time();
  if (L(689)) {
    despan(x, y, t);
  } else {
    if (lpp(runflag::kSlowdownGiven)) {
      L(945) = 1;
      lpp(runflag::kSlowdownGiven) = 0;
    }
    set_coordinates(x, y, t);
    setup(1, 75, 1);
  }
  // The rotation belongs to the block just written: a further block of the move (the
  // linear block after a block of the rotary axes) neither turns nor is timed or fed as
  // turning.
  rmtdat.rotary_travel[0] = rmtdat.rotary_travel[1] = 0.0;
  lmtdat.rotary_in_block = 0;
}

void setcrd(int32_t x, int32_t y, int32_t t) { set_coordinates(x, y, t); }

void align_full_position() {
  const int k = (L(703) && !L(700)) ? 1 : 2;
  const bool from = lmtdat.from_record != 0;
  const bool two_block_rapid = L(1) && lmtdat.rapid;
  auto absolute_switch = [&] {
    if ((I(1048) == 1 || I(1048) == 2) && L(438)) {
      // absout clears the pending switch to absolute itself: whether one was pending is
      // taken before it.
      const bool absolute_was_pending = lpp(runflag::kAbsolutePending) != 0;
      absout(0);
      if (absolute_was_pending) lpp(runflag::kAbsolutePending) = 0;
      else lpp(runflag::kIncrementalPending) = 1;
    }
  };
  auto motion_code = [&] {
    if (I(2175) == 0 || from) return;
    const int32_t c = group_code_in_force(2);
    const int32_t g = I(kCodeGroup + 2);
    if (c == 0) return;
    // A code written as the text of code 7, 8 or 58 (a copy made into another code
    // number, as the thread kinds are copied over 58) is not repeated: the next motion
    // writes its own code.
    const std::string_view text = C_view(kCodeText + c);
    if (text == C_view(kCodeText + 7) || text == C_view(kCodeText + 8) || text == C_view(kCodeText + 58)) I(kCodeInForce + g) = 0;
    else flgset(c, 1);
  };
  auto feed_mode = [&] {
    if (!L(589)) {
      const int32_t c = group_code_in_force(103);
      if (c != 0) flgset(c, 1);
    }
    L(589) = 0;
  };
  auto force_axes = [&] {
    const int32_t third = spindle_axis_register();
    if (I(879) == 1 && I(1079) != 1) L(893) = 1;
    if (I(880) == 1 && I(1079) != 2) L(894) = 1;
    if (I(881) == 1 && I(1079) != 3) L(kRegisterFlag + third) = 1;
    if (two_block_rapid && lmtdat.spindle_block) {
      L(893) = L(894) = 0;
      L(kRegisterFlag + third) = 0;
      L(909) = L(910) = 0;
    }
  };
  const bool coolant = lpp(runflag::kCoolantOn) != 0;
  auto code_on = [](int32_t c) {
    if (c != 0) flgset(c, 1);
  };
  auto spindle_word = [] {
    const int32_t a = I(667);
    if (a >= 1 && a <= 75 && I(kRegisterValid + a) == 1) L(kRegisterFlag + a) = 1;
  };
  auto compensation = [&] {
    if (!lpp(runflag::kCompensationOn)) return;
    if (I(958) == 3) {
      if (I(899) == 1) L(913) = 1;
      if (I(900) == 1) L(914) = 1;
    } else if (I(958) == 5) {
      if (I(899) == 1) L(913) = 1;
      if (I(907) == 1) L(921) = 1;
    } else {
      code_on(I(kCodeInForce + 6));
      if (I(907) == 1) L(921) = 1;
    }
  };
  // User words sent with the first motion after the event (item value 2): the word of
  // slot u goes out with its ON value; a word still waiting goes out in a block of its own.
  auto user_words = [&](int32_t change_items) {
    const int32_t items = k == 1 ? 2105 : change_items;
    for (int32_t u = 1; u <= 25; ++u) {
      if (I(items + u) != 2) continue;
      const int32_t a = I(1361 + u);
      if (a < 1 || a > kNumRegisters) continue;
      if (L(kRegisterFlag + a)) setup(a, a, 1);
      C_set(kRegisterName + a, C_view(282 + u));
      xcomon.cur(a) = R(976 + u);
      L(kRegisterFlag + a) = 1;
    }
  };
  // The adjust word is restated only when it has a value to state.
  const bool adjust_set = adjust_word_set();
  if (I(1) != 0) {
    if (L(708 + k) && L(712 + k) && coolant && (!L(439) || L(895))) code_on(161);
    if (L(718 + k)) absolute_switch();
    if (L(703) && L(707)) {
      if (I(904) == 1) {
        if (L(443)) L(797) = 1;
        else L(918) = 1;
      }
      if (I(905) == 1 && adjust_set) L(796) = 1;
    }
    if (L(785 + k) && I(905) == 1 && adjust_set) L(796) = 1;
    // The rotary words first: the spindle-axis block of a two-block rapid clears them.
    if (L(722 + k)) {
      if (I(895) == 1 && I(2) != 0) L(909) = 1;
      if (I(896) == 1 && I(3) != 0) L(910) = 1;
    }
    if (L(708 + k) && !from) {
      force_axes();
      const int32_t spindle = I(1079) == 1 ? 1 : I(1079) == 2 ? 2 : spindle_axis_register();
      if (!(k == 2 && L(705))) L(kRegisterFlag + spindle) = 1;
      if (two_block_rapid && !lmtdat.spindle_block) L(kRegisterFlag + spindle) = 0;
    }
    if (L(714 + k) && lspndt.on) {
      spindle_word();
      code_on(122);
      if (L(554) && L(923)) xcomon.cur(31) += rspndt.last_range;
    }
    if (L(710 + k) && I(902) == 1) lmtdat.feed_restate = 1;
    if (L(716 + k)) motion_code();
    if (L(720 + k)) feed_mode();
    if (L(718 + k)) {
      const int32_t c = group_code_in_force(116);
      if (c != 0) flgset(c, 1);
    }
    if (L(779 + k)) {
      if (icircl.plane > 0) code_on(group_code_in_force(100));
      code_on(430);
    }
    if (L(783 + k) && I(906) == 1) L(920) = 1;
    if (L(781 + k)) compensation();
    user_words(2055);
  } else {
    if (L(760 + k) && L(764 + k) && coolant && (!L(439) || L(895))) code_on(161);
    if (L(770 + k)) absolute_switch();
    if (L(703) && L(759) && I(904) == 1) L(918) = 1;
    if (L(760 + k)) {
      if (I(879) == 1) L(893) = 1;
      if (I(880) == 1) L(894) = 1;
      if (L(766 + k) && lspndt.on) {
        code_on(122);
        code_on(group_code_in_force(114));
        spindle_word();
        const int32_t on = group_code_in_force(122);
        if (L(554) && on >= 1 && on <= 600 && I(kCodeActive + on) == 1) xcomon.cur(31) += rspndt.last_range;
      }
    }
    if (L(762 + k)) lmtdat.feed_restate = 1;
    // The index direction code of the last TURRET, by the head in use (200 and 201 for the
    // first head, 202 and 203 for the second); no direction yet selects no code.
    if (L(774 + k) && !L(403) && L(468)) {
      const double direction = rppmsc.at(runflag::kTurretDirection);
      const bool first = toolrun.first_head != 0;
      if (direction == 1.0) code_on(first ? 200 : 202);
      else if (direction == -1.0) code_on(first ? 201 : 203);
    }
    if (L(768 + k)) motion_code();
    if (L(772 + k)) feed_mode();
    if (L(770 + k)) {
      const int32_t c = group_code_in_force(116);
      if (c != 0) flgset(c, 1);
    }
    if (L(777 + k)) compensation();
    user_words(2080);
  }
}

// The alignment for a block that a post command (LOAD, TURRET, TMARK) writes itself: that
// block is the alignment block of the change, so the first motion after it does not issue
// the alignment codes and the full position again.
void align_in_command() {
  align();
  lmtdat.full_position = 0;
}

void gset() { motion_code_of_block(); }

void limits(double* v, int32_t k) {
  int32_t c = 0, b = 0;
  if (I(1) == 0) {
    const bool second = I(1166) != 0 && lpp(runflag::kSecondHead);
    if (k == 1) { c = second ? 4 : 1; b = second ? 48 : 44; }
    else if (k == 2) { c = second ? 5 : 2; b = second ? 42 : 38; }
  } else if (k >= 1 && k <= 3) {
    c = k;
    b = 40;
  } else if (k >= 7 && k <= 9) {
    c = k - 3;
    b = 44;
  }
  if (c == 0) return;
  double value = v[k - 1];
  int32_t r = 0;
  minmxf(M(26 + 2 * c), M(27 + 2 * c), value, r);
  if (r != 0) block_sink().message(b + 2 * c + r, 0);
  // The limit is reported; the output keeps its value.
}


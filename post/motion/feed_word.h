// The feed word of a block (fedset) as an inline body, for the linear block that sets one
// on every point without a further call, and for fedset itself in feed_words.cpp; with the
// feed mode of the block (gfdset) and the feed word's format and name.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"

namespace feed_words {

inline void message(int32_t n) { block_sink().message(n, 0); }

// Feed mode for a move that turns a rotary axis, by the codes of I(954) and I(1755).
inline int32_t rotary_mode(int32_t code, int32_t mode) {
  if (code == 1 && I(3576) == 1) return 1;
  if (code == 5 && I(3577) == 1) return 2;
  if (code == 2 && I(3578) == 1) return 3;
  if (code == 3) return 4;
  return mode;
}

// Format and name of the feed word in the given feed mode.
[[gnu::always_inline]] inline void feed_format(int32_t mode) {
  switch (mode) {
    case 2: I(162) = I(12); I(237) = I(13); C_set(32, C_view(106)); break;
    case 3: I(162) = I(14); I(237) = I(15); C_set(32, C_view(107)); break;
    case 4: I(162) = I(16); I(237) = I(17); C_set(32, C_view(105)); break;
    default: I(162) = I(10); I(237) = I(11); C_set(32, C_view(105)); break;
  }
}

inline bool css_feed_per_revolution() { return lspndt.css && L(824) && lspndt.on; }
// The feed mode of the block (gfdset), inline in fedset.
[[gnu::always_inline]] inline void feed_mode_of_block() {
  const int32_t old = I(1028);
  const int32_t run_mode = ippmsc.at(runflag::kFeedOutputMode);
  const bool cycle = lmtdat.cycle != 0;
  const bool rapid = lmtdat.rapid != 0;
  const bool rotary = lmtdat.rotary_in_block != 0;
  int32_t mode;
  if (css_feed_per_revolution()) {
    mode = 2;
  } else {
    mode = run_mode;
    if (mode == 0) {
      const bool per_rev = (lppmsc.at(runflag::kFeedPerRevolution) && !cycle) ||
                           (cycle && I(3577) == 1 && ippmsc.at(runflag::kCycleFeedPerRevolution) == 1);
      mode = per_rev ? 2 : 1;
    }
  }
  if (rotary && !cycle && !rapid && run_mode == 0) mode = rotary_mode(I(954), mode);
  if (rotary && !cycle && rapid) {
    if (lmtdat.rapid_feed_word) {
      if (I(1755) == 4) {
        if (imtdat.rapid_set[0] >= 1 && imtdat.rapid_set[0] <= 3) mode = imtdat.rapid_set[0];
      } else {
        mode = rotary_mode(I(1755), mode);
      }
    } else {
      mode = old;
    }
  }
  if (rapid && !rotary) {
    if (lmtdat.rapid_feed_word) {
      if (imtdat.rapid_set[0] >= 1 && imtdat.rapid_set[0] <= 3) mode = imtdat.rapid_set[0];
    } else {
      mode = old;
    }
  }
  if (mode == 1 && I(3576) != 1) {
    if (I(3577) == 1) mode = 2;
    else if (I(3578) == 1) mode = 3;
  } else if (mode == 2 && I(3577) != 1) {
    if (I(3576) == 1) mode = 1;
    else if (I(3578) == 1) mode = 3;
  } else if (mode == 3 && I(3578) != 1) {
    if (I(3576) == 1) mode = 1;
    else if (I(3577) == 1) mode = 2;
  }
  I(1028) = mode;
  // Mode 0 (no mode chosen yet, a rapid without a rapid feed word) switches no code.
  if (mode >= 1 && mode <= 4) flgset(102 + mode, 0);
}

// fedset: the feed word of the coming block (see motion.h).
[[gnu::always_inline]] inline void feed_word() {
  const double rpm = std::max(spindle_speed(), 1.0);
  double f = 0.0;
  bool words_set = false;  // steps 3 and 4 leave the feed value as it is
  for (int pass = 0; pass < 2; ++pass) {
    if (lmtdat.rapid) rapset();
    feed_mode_of_block();
    const bool usable = lmtdat.rapid_feed_word && rmtdat.rapid_feed <= M(2) && rmtdat.rapid_feed >= M(3);
    if (lmtdat.rapid && !usable) {
      time_feed() = M(6);
      if (lmtdat.rapid_feed_word) {
        // The rapid value takes the per-minute format in degrees per minute too.
        feed_format(I(1028) == 4 ? 1 : I(1028));
        xcomon.set_cur(24, rmtdat.rapid_feed);
      } else if (lmtdat.rapid_letter && !(L(799) && lmtdat.rapid_letter_in_force)) {
        C_set(kRegisterName + 57, std::string_view(cmoton.rapid_letter, sizeof cmoton.rapid_letter));
        I(kRegisterNameLength + 57) = imtdat.rapid_set[2];
        L(161 + 57) = 1;
        L(kRegisterFlag + 57) = 1;
        lmtdat.feed_restate = 1;
      } else if (lmtdat.slash) {
        L(573) = 1;
      }
      words_set = true;
      break;
    }
    if (lmtdat.span_given) {
      time_feed() = f = rmtdat.corner_feed;
      xcomon.set_cur(24, f);
      words_set = true;
      break;
    }
    f = M(1);
    if (lppmsc.at(runflag::kFeedPerRevolution)) f *= rpm;
    if (lmtdat.cycle) {
      f = rcycdt.feed;
      if (ippmsc.at(runflag::kCycleFeedPerRevolution) == 1) f *= rpm;
    }
    if (I(1645) == 1 && !lmtdat.rapid && f >= M(2)) {
      // Programmed at or above the maximum feed: the move is made at rapid.
      const bool had_feed_word = lmtdat.rapid_feed_word != 0;
      lmtdat.rapid = 1;
      if (!had_feed_word) continue;
      rapset();
      I(1028) = css_feed_per_revolution() ? 2 : ippmsc.at(runflag::kFeedOutputMode);
      feed_mode_of_block();
    }
    break;
  }
  if (!words_set) {
    if (lmtdat.rapid) f = lmtdat.rapid_feed_word ? rmtdat.rapid_feed : M(6);
    int32_t k = 0;
    minmxf(M(2), M(3), f, k);
    if (k != 0) message(60 + k);
    time_feed() = f;
    if (L(578) && lmtdat.rotary_in_block && !lmtdat.rapid && !lmtdat.cycle) {
      xcomon.cur(54) = rmtdat.rotary_feed_radius;
      L(kRegisterFlag + 54) = 1;
    }
    const int32_t mode = I(1028);
    if (mode == 2) {
      f /= rpm;
      minmxf(M(4), M(5), f, k);
      if (k != 0) {
        message(62 + k);
        time_feed() = f * rpm;
      }
    } else if (mode == 3) {
      // In a circle the value is the feed over the radius, and the block's length is the radius.
      if (lmtdat.circle) rmtdat.move_length = rcircl.radius_used;
      const double len = std::max(rmtdat.move_length, M(41));
      const double factor = R(1159);
      double v = f / len * factor;
      minmxf(R(923), R(924), v, k);
      if (k != 0) message(64 + k);
      const double u = v;
      v = rnd(v, I(15));
      if (L(555) && u > 0.0 && std::fabs(v / u - 1.0) > R(948)) {
        I(162) = I(1290);
        I(237) = I(1291);
        v = u * 1.024;
        int32_t k2 = 0;
        minmxf(R(951), R(952), v, k2);
        v = -v;
      } else {
        I(162) = I(14);
        I(237) = I(15);
      }
      // A zero factor gives no inverse time: the move is timed at its per-minute feed.
      if (factor != 0.0) time_feed() = std::fabs(v / factor * len);
      C_set(32, C_view(107));
      f = v;
    } else if (mode == 4) {
      const double a = rmtdat.rotary_travel[0], b = rmtdat.rotary_travel[1];
      const double d = std::sqrt(a * a + b * b);
      const double len = std::max(rmtdat.move_length, M(41));
      f = f * d / len;
      minmxf(R(1), R(856), f, k);
      if (k != 0) message(86 + k);
      if (d > 0.0) {
        time_feed() = len * f / d;
        int32_t k2 = 0;
        minmxf(M(2), M(3), time_feed(), k2);
      } else {
        time_feed() = 0.0;
      }
    }
    if (mode != 3) feed_format(mode);
    xcomon.set_cur(24, f);
    if (!lmtdat.rapid) xcomon.listing[7] = f;
  }
  const int32_t mode = I(1028);
  I(1162) = mode == 2 ? I(1689) : mode == 3 ? I(1690) : I(1688);
  if (((I(1162) == 2 || I(1162) == 3) && !lmtdat.rapid) || (lmtdat.rapid && lmtdat.rapid_feed_word)) L(916) = 1;
  if (lmtdat.rapid && L(799) && xcomon.cur_value(24) == xcomon.out_value(24)) L(916) = 0;
  if (lmtdat.feed_restate) {
    if (lmtdat.rapid && lmtdat.rapid_letter) {
      lmtdat.rapid_letter_in_force = 1;
    } else if (lmtdat.rapid) {
      lmtdat.rapid_letter_in_force = 0;
      if (lmtdat.rapid_feed_word) L(916) = 1;
      lmtdat.feed_restate = 0;
    } else {
      lmtdat.rapid_letter_in_force = 0;
      L(916) = 1;
      lmtdat.feed_restate = 0;
    }
  }
}

}  // namespace feed_words

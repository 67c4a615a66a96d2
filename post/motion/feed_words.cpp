// Feed, rapid and dwell words: the feed mode and its G code, the feed word of the coming
// block with its clamps, the rapid parameter set of a rapid move, and the dwell word.
#include <cmath>
#include <cstring>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"

namespace {
void message(int32_t n) { block_sink().message(n, 0); }

// Feed mode for a move that turns a rotary axis, by the codes of I(954) and I(1755).
int32_t rotary_mode(int32_t code, int32_t mode) {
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

bool css_feed_per_revolution() { return lspndt.css && L(824) && lspndt.on; }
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
}  // namespace

void gfdset() { feed_mode_of_block(); }

void rapset() {
  const bool short_set = L(596) && rmtdat.move_length <= M(45) && !lmtdat.cycle;
  imtdat.rapid_set[2] = short_set ? I(1644) : I(1643);
  lmtdat.rapid_feed_word = short_set ? L(592) : L(10);
  imtdat.rapid_set[1] = short_set ? I(1479) : I(1165);
  lmtdat.rapid_letter = short_set ? L(593) : L(569);
  lmtdat.slash = short_set ? L(594) : L(572);
  imtdat.rapid_set[0] = short_set ? I(1478) : I(1477);
  rmtdat.rapid_feed = short_set ? M(48) : M(47);
  const std::string_view letter = C_view(short_set ? 349 : 348);
  std::memset(cmoton.rapid_letter, ' ', sizeof cmoton.rapid_letter);
  std::memcpy(cmoton.rapid_letter, letter.data(), std::min(letter.size(), sizeof cmoton.rapid_letter));
  ut520(short_set ? 15 : 1, 16);
  if (imtdat.rapid_set[1] == 1) {
    imtdat.rapid_set[0] = 3;
    rmtdat.rapid_feed = M(6);
    lmtdat.rapid_feed_word = 1;
  }
  if (L(833)) flgset(302, 0);
}

void fedset() {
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

void dwlset(double& t) {
  if (I(3885) == 1) {
    flgset(412, 1);
    lmtdat.restate_motion_code = 1;
  } else if (I(3886) == 1) {
    flgset(413, 1);
    lmtdat.restate_motion_code = 1;
  }
  if (I(1026) == 3 && I(1028) == 0 && I(3378) == 1) gfdset();
  const double rpm = spindle_speed();
  double v, time;
  int32_t k = 0;
  if (I(1026) == 2 || (I(1026) == 3 && I(1028) == 2)) {
    v = t * rpm / 60.0;
    minmxf(R(912), R(913), v, k);
    if (k == 1) message(12);
    if (k == 2) message(rpm == 0.0 ? 14 : 13);
    time = rpm > 0.0 ? v * 60.0 / rpm : 0.0;
    I(168) = I(1024);
    I(243) = I(1025);
    if (I(3886) == 1) {
      flgset(413, 1);
      lmtdat.restate_motion_code = 1;
    }
  } else if (I(1026) == 4) {
    v = t > 0.0 ? 60.0 / t : R(943);
    minmxf(R(942), R(943), v, k);
    if (k != 0) message(11 + k);
    // A zero limit would leave no inverse time to divide by: the dwell keeps its seconds.
    time = v > 0.0 ? 60.0 / v : std::max(t, 0.0);
    I(168) = I(1163);
    I(243) = I(1164);
  } else {
    minmxf(R(61), R(62), t, k);
    if (k != 0) message(11 + k);
    time = t;
    v = R(1090) * t;
    I(168) = I(1022);
    I(243) = I(1023);
  }
  xcomon.cur(30) = v;
  L(922) = 1;
  timadd(time / 60.0);
}

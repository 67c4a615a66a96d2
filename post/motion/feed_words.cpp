// Feed, rapid and dwell words: the feed mode and its G code, the feed word of the coming
// block with its clamps, the rapid parameter set of a rapid move, and the dwell word.
#include <cmath>
#include <cstring>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/feed_word.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"

using feed_words::feed_mode_of_block;
using feed_words::message;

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

void fedset() { feed_words::feed_word(); }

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

// The mode words (MODE/... and SET/MODE, ...): absolute or incremental output, linear
// interpolation, the feed-rate mode, coarse or fine motion codes, the third-axis word, the
// machining mode of a production centre or a combined machine, polar coordinates and the
// rotary repositioning rules.
//
// State used: lmtdat.circles_suppressed (linear-interpolation flag), the run's feed output
// mode (ippmsc), lmtdat.polar_mode, lmtdat.cycle (canned-cycle flag), icycdt.punch_state and
// nibble_state (the punch-cycle words of CYCLE).
#include <utility>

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
#include "post/commands/mode_words.h"

namespace {
int32_t first_value(int32_t k) {
  int32_t v = 1;
  for (int32_t j = 1; j < k; ++j) v += value_count_at(j);
  return v;
}
double value(int32_t j) { return j >= 1 && j <= kClValues ? rclrdt.values[j - 1] : 0.0; }
bool polar_allowed() { return I(1300) == 1 && I(1) == 1 && I(1301) == 3; }

// The machining mode m: the paired machine data file, or the production-centre data.
void machining_mode(int32_t m, int32_t& status) {
  status = 0;
  if (L(693) != 0) {
    if (I(1685) == m) return;
    const std::string_view name = C_view(418);
    std::fill(std::begin(file2.mdf_name), std::end(file2.mdf_name), ' ');
    for (size_t i = 0; i < name.size() && i < sizeof file2.mdf_name; ++i) file2.mdf_name[i] = name[i];
    chgmdf(1, status);
    if (status != 0) return;
    I(1685) = m;
    stpcgm(m);
    return;
  }
  switch (m) {
    case 1:
    case 2:
      if (I(1300) == 0) return;
      {
        const int32_t type = I(1);
        pcdata(m == 1 ? 2 : 1);
        const int32_t wanted = m == 1 ? 1 : 0;
        if ((type == 0) != (wanted == 0)) {
          std::swap(I(439), I(440));
          std::swap(I(442), I(443));
          I(1) = wanted;
        }
      }
      stpcgm(m);
      break;
    case 3:
      stpcgm(3);
      I(1424) = I(1647);
      icycdt.punch_state = icycdt.nibble_state = 0;
      lmtdat.cycle = 0;
      break;
    default:
      stpcgm(m);
      I(1424) = 0;
      lmtdat.cycle = 0;
      break;
  }
}

// A machining-mode word: the switch when the mode changes, the codes again when not.
void mode_word(int32_t m, int32_t& status) {
  if (I(1685) != m) {
    machining_mode(m, status);
    if (status != 0) return;
    if (L(693) == 0) I(1685) = m;
    intlst();
  } else {
    stpcgm(m);
  }
  I(1685) = m;
}
}  // namespace

void stmill(int32_t& status) { machining_mode(1, status); }
void stturn(int32_t& status) { machining_mode(2, status); }
void stpun(int32_t& status) { machining_mode(3, status); }
void stlasr(int32_t& status) { machining_mode(4, status); }
void starc(int32_t& status) { machining_mode(5, status); }

void stpcgm(int32_t m) {
  const int32_t codes[2] = {209 + m, 399 + m};
  for (int i = 0; i < 2; ++i) {
    const int32_t n = codes[i];
    if (I(kCodeValid + n) != 1) continue;
    flgset(n, 0);
    if (I(kCodeActive + n) != 1) continue;
    udtout(11 + m, 0);
    udtout(11 + m, 1);
    code_block(i == 0 ? 31 : 32, i == 0 ? 31 : 32, 408);
    udtout(11 + m, 2);
  }
}

void stcom(int32_t k) {
  const int32_t w = word_at(k + 1);
  if (w == 71) {
    L(814) = 1;
    if (value_count_at(k + 1) > 0) R(1236) = value(first_value(k + 1));
  } else if (w == 72) {
    L(814) = 0;
  } else {
    pp_error(3, k);
  }
}

void stret(int32_t k, int32_t& used) {
  used = 0;
  const int32_t words_left = iclrdt.minor_word_count + 1 - k;  // positions after the word
  if (words_left == 1 && word_at(k + 1) == 72) {
    L(815) = 0;
    used = 1;
    return;
  }
  if (value_count_at(k) != 2) { pp_error(3, k); return; }
  R(1237) = value(first_value(k));
  R(1238) = value(first_value(k) + 1);
  if (words_left == 0) { L(815) = 1; return; }
  used = 1;
  const double v = value(first_value(k + 1));
  switch (word_at(k + 1)) {
    case 73: R(1239) = v * rclrdt.inch_factor; L(817) = 0; break;
    case 74: R(1239) = v * rclrdt.inch_factor; L(817) = 1; break;
    case 315: R(1239) = v * rclrdt.mm_factor; L(817) = 0; break;
    case 316: R(1239) = v * rclrdt.mm_factor; L(817) = 1; break;
    default: pp_error(3, k); return;
  }
  L(815) = 1;
}

void stindx(int32_t k) {
  const int32_t w = word_at(k + 1);
  if (w == 71) I(1032) = I(1032) >= 12 ? 12 : 9;
  else if (w == 72) I(1032) = I(2170);
  else pp_error(3, k);
}

void stmode(int32_t& status) {
  status = 0;
  if (value_count_at(1) != 0) { pp_error(80, 1); return; }
  const int32_t last = iclrdt.minor_word_count + 1;
  for (int32_t k = 2; k <= last; ++k) {
    const int32_t w = word_at(k);
    auto copies = [](const int32_t (&from)[5]) {
      static constexpr int32_t kTo[5] = {1, 15, 2, 3, 4};
      for (int i = 0; i < 5; ++i) ut520(from[i], kTo[i]);
    };
    switch (w) {
      case 1003: break;
      case 218:
        if (I(1131) == 2) pp_error(3, k);
        else if (I(1131) != 3) absout(0);
        break;
      case 66:
        if (I(1132) == 2) pp_error(3, k);
        else if (I(1132) != 3) incout(0);
        break;
      case 76: lmtdat.circles_suppressed = 1; break;
      case 77: lmtdat.circles_suppressed = 0; break;
      // The feed output mode of the run, from which the motion chooses each move's mode.
      case 73: case 315: if (I(3576) == 1) ippmsc.at(runflag::kFeedOutputMode) = 1; break;
      case 74: case 316: if (I(3577) == 1) ippmsc.at(runflag::kFeedOutputMode) = 2; break;
      case 6: if (I(3578) == 1) ippmsc.at(runflag::kFeedOutputMode) = 3; break;
      case 72: ippmsc.at(runflag::kFeedOutputMode) = 0; break;
      case 195: if (I(1049) == 1) copies({9, 14, 11, 7, 8}); break;
      case 193: if (I(1049) == 1) copies({10, 13, 12, 5, 6}); break;
      case 86: I(6) = 1; intlst(); break;
      case 229: I(6) = 2; intlst(); break;
      case 272: I(6) = 3; intlst(); break;
      case 151: mode_word(1, status); if (status != 0) return; break;
      case 80: mode_word(2, status); if (status != 0) return; break;
      case 1089: mode_word(3, status); if (status != 0) return; break;
      case 1084: mode_word(4, status); if (status != 0) return; break;
      case 1086: case 275: mode_word(5, status); if (status != 0) return; break;
      case 208: stcom(k); ++k; break;
      case 7: { int32_t used = 0; stret(k, used); k += used; break; }
      case 1039: stindx(k); ++k; break;
      // Polar coordinates on and off: only a production centre milling in its polar
      // coordinate system has them; elsewhere the words change nothing.
      case 200: if (polar_allowed()) lmtdat.polar_mode = 1; break;
      case 201: if (polar_allowed()) lmtdat.polar_mode = 0; break;
      default: pp_error(3, k); break;
    }
  }
}

// Canned cycles: the parameters of the CYCLE post word after its type word, the hole at
// each point while a cycle is on (positioning of the tool by the machine's positioning
// mode, then the cycle block), the cycle block with its words for the clearance plane,
// depth, retract, peck steps, dwell and special values, and the cycle cancel before a move
// that is not a cycle.
#include <algorithm>
#include <cmath>
#include <span>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/cycle_terms.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"

namespace {

constexpr double kDegreesToRadians = 0.01745329251994328;
constexpr int32_t kWordDwell = 279, kWordRev = 97, kWordAuto = 88;
constexpr int32_t kWordCskdia = 173, kWordTlangl = 294;

void message(int32_t n, int32_t field) { block_sink().message(n, field); }

int32_t& lpp(int k) { return lppmsc.at(k); }

// Positions of the current record: 1 the values after the major word, k = 2.. minor word
// k - 1 (as the post words number them).
int32_t last_position() { return std::min(iclrdt.minor_word_count + 1, kClSlots); }
int32_t word_at(int32_t k) { return k >= 2 && k <= last_position() ? iclrdt.words[k - 1] : 0; }
int32_t values_at(int32_t k) { return k >= 1 && k <= last_position() ? iclrdt.value_counts[k - 1] : 0; }

// The number of the first value of position k among the record's values, in statement
// order: every value before it belongs to an earlier position.
int32_t first_value(int32_t k) {
  int32_t v = 1;
  for (int32_t j = 1; j < k; ++j) v += values_at(j);
  return v;
}
// Value i (0 the first) of position k.
double value_of(int32_t k, int32_t i = 0) {
  const int32_t v = first_value(k) + i;
  return v >= 1 && v <= kClValues ? rclrdt.values[v - 1] : 0.0;
}

// The values of position k are numbers the motion arithmetic can take, as the points of a
// motion record must be. Otherwise message 9 names the word.
bool values_usable(int32_t k) {
  for (int32_t i = 0; i < values_at(k); ++i) {
    if (!cl_value_in_reach(value_of(k, i))) {
      message(9, k);
      return false;
    }
  }
  return true;
}

// The 1-based index of the word at position k in list(1..n), n + 1 when it is not there.
int32_t option(const int32_t* list, int32_t n, int32_t k) {
  const int32_t w = word_at(k);
  for (int32_t i = 0; i < n; ++i)
    if (list[i] == w) return i + 1;
  return n + 1;
}

// The position code after DWELL: drill 2 becomes 4; bore 14 and 15 become 24 and 25, 20 and
// 21 become 22 and 23; tap 28 and 30 become 32, 29 and 31 become 33; others keep theirs.
int32_t dwell_position(int32_t p) {
  switch (p) {
    case 2: return 4;
    case 14: return 24;
    case 15: return 25;
    case 20: return 22;
    case 21: return 23;
    case 28: case 30: return 32;
    case 29: case 31: return 33;
    default: return p;
  }
}

// The words a subtype parser takes at the next position: the first word of the subtype,
// then only the words that may follow the one before.
enum Follow : unsigned { kAny = ~0u, kNone = 0u };
constexpr unsigned bit(int32_t index) { return 1u << index; }

// Takes the subtype words that follow the cycle type: each word at the next position whose
// index in list(1..n) is one of those allowed goes to take(index, position), which answers
// the words allowed after it. The word index is left on the last word taken.
template <typename Take>
void subtype_words(const int32_t* list, int32_t n, Take take) {
  int32_t& k = icycdt.word_index;
  unsigned allowed = kAny;
  while (k < last_position()) {
    const int32_t at = k + 1;
    const int32_t w = option(list, n, at);
    if (w > n || (allowed & bit(w)) == 0) return;
    k = at;
    icycdt.value_position = first_value(at);
    allowed = values_usable(at) ? take(w, at) : kNone;
  }
}

// A dwell word at position at: its value in seconds when it has one, and the dwell given.
void take_dwell(int32_t at) {
  if (values_at(at) >= 1) {
    rcycdt.dwell = value_of(at);
    lcycdt.dwell_revolutions = 0;
  }
  lcycdt.dwell_given = 1;
}

// REV,n at position at: the dwell in revolutions; only after DWELL.
void take_revolutions(int32_t at) {
  if (word_at(at - 1) != kWordDwell) {
    message(3, at);
    return;
  }
  if (values_at(at) < 1) {
    message(10, at);
    return;
  }
  rcycdt.dwell = value_of(at);
  lcycdt.dwell_revolutions = 1;
  lcycdt.dwell_given = 1;
}

// A length value of position at, in output units.
double length_of(int32_t at, int32_t i = 0) { return value_of(at, i) * rclrdt.length_factor; }

}  // namespace

void cdrill() {
  // DWELL REV DEEP BRKCHP STEP CSINK CSKDIA TLANGL HOLDIA
  enum { kDwell = 1, kRev, kDeep, kBrkchp, kStep, kCsink, kCskdia, kTlangl, kHoldia };
  int32_t& p = icycdt.position_code;
  subtype_words(icycdt.drill_words, 9, [&](int32_t w, int32_t at) -> unsigned {
    const int32_t n = values_at(at);
    switch (w) {
      case kDwell:
        take_dwell(at);
        p = lcycdt.countersink ? 12 : 4;
        return bit(kRev);
      case kRev:
        take_revolutions(at);
        return kNone;
      case kDeep:
      case kBrkchp:
        icycdt.subtype = w == kDeep ? 1 : 2;
        if (n >= 1) rcycdt.deep = length_of(at);
        p = w == kDeep ? 6 : 8;
        return bit(kStep);
      case kStep:
        if (at != 4) {
          message(21, at);
          p = 2;
          return kNone;
        }
        if (n < 1) {
          p = 2;
          message(10, at);
          return kNone;
        }
        rcycdt.step[0] = length_of(at);
        if (n >= 2) rcycdt.step[1] = length_of(at, 1);
        else if (I(130) == 2) rcycdt.step[1] = rcycdt.step[0];
        return kNone;
      case kCsink:
        if (at != 3) {
          message(21, at);
          return kNone;
        }
        icycdt.subtype = 3;
        if (word_at(4) == kWordCskdia && word_at(5) == kWordTlangl) {
          lcycdt.countersink = 1;
          p = 10;
          return bit(kCskdia);
        }
        return kNone;
      case kCskdia:
      case kTlangl:
        if (!lcycdt.countersink) {
          message(21, at);
          return kNone;
        }
        if (n < 1) {
          p = 2;
          lcycdt.countersink = 0;
          message(10, at);
          return kNone;
        }
        if (w == kCskdia) {
          rcycdt.cskdia = length_of(at);
          return bit(kTlangl);
        }
        rcycdt.tlangl = value_of(at);
        return bit(kDwell) | bit(kHoldia);
      case kHoldia:
        if (!lcycdt.countersink || (at != 3 && at != 6)) {
          message(21, at);
          return kNone;
        }
        if (n < 1) {
          message(10, at);
          return kNone;
        }
        rcycdt.holdia = length_of(at);
        lcycdt.holdia_given = 1;
        return bit(kDwell);
    }
    return kNone;
  });
}

void cybore() {
  // DWELL REV DRAG NODRAG MANUAL BACK
  enum { kDwell = 1, kRev, kDrag, kNodrag, kManual, kBack };
  int32_t& p = icycdt.position_code;
  subtype_words(icycdt.bore_words, 6, [&](int32_t w, int32_t at) -> unsigned {
    const int32_t n = values_at(at);
    switch (w) {
      case kDwell:
        take_dwell(at);
        if (p == 14) p = 24;
        else if (p == 20) p = 22;
        return bit(kRev);
      case kRev:
        take_revolutions(at);
        return kNone;
      case kDrag:
        icycdt.subtype = 4;
        p = 16;
        return kNone;
      case kNodrag:
        icycdt.subtype = 5;
        if (n >= 1) rcycdt.nodrag = length_of(at);
        p = 18;
        return kNone;
      case kManual:
        icycdt.subtype = 6;
        p = 20;
        return bit(kDwell);
      case kBack:
        icycdt.subtype = 7;
        if (n >= 1) rcycdt.back = length_of(at);
        p = 26;
        return kNone;
    }
    return kNone;
  });
}

void cyctap() {
  // CLW CCLW DWELL
  enum { kClw = 1, kCclw, kDwell };
  int32_t& p = icycdt.position_code;
  subtype_words(icycdt.tap_words, 3, [&](int32_t w, int32_t at) -> unsigned {
    switch (w) {
      case kClw:
      case kCclw:
        p = w == kClw ? 28 : 30;
        return bit(kDwell);
      case kDwell:
        p = 32;
        if (values_at(at) >= 1) {
          take_dwell(at);
        } else if (word_at(at + 1) == kWordRev && values_at(at + 1) >= 1) {
          ++icycdt.word_index;
          if (!values_usable(at + 1)) return kNone;
          rcycdt.dwell = value_of(at + 1);
          lcycdt.dwell_revolutions = 1;
          lcycdt.dwell_given = 1;
        } else {
          message(10, at);
        }
        return kNone;
    }
    return kNone;
  });
}

void cyparm() {
  // OPTION RAPTO FEDTO RTRCTO IPM IPR MMPM MMPR TPI DIAMTR CAM DWELL REV ATANGL
  enum { kOption = 1, kRapto, kFedto, kRtrcto, kIpm, kIpr, kMmpm, kMmpr, kTpi, kDiamtr, kCam, kDwell, kRev, kAtangl };
  int32_t& p = icycdt.position_code;
  const int32_t type = icycdt.cycle_type;
  int32_t& k = icycdt.word_index;
  for (++k; k <= last_position(); ++k) {
    const int32_t at = k;
    icycdt.value_position = first_value(at);
    const int32_t w = option(icycdt.parameter_words, 14, at);
    if (!values_usable(at)) continue;
    // A word that carries a value reports message 10 without one.
    auto has_value = [&] {
      if (values_at(at) >= 1) return true;
      message(10, at);
      return false;
    };
    switch (w) {
      case kOption:
        p = p - p % 2 + 1;
        break;
      case kRapto:
        if (has_value()) rcycdt.rapto = length_of(at);
        break;
      case kFedto:
        if (p >= 10 && p <= 13) message(3, at);
        else if (has_value()) rcycdt.fedto = length_of(at);
        break;
      case kRtrcto:
        if (p > 33) {
          message(3, at);
        } else if (values_at(at) >= 1) {
          rcycdt.rtrcto = length_of(at);
          lcycdt.retract_given = 1;
        } else if (word_at(at + 1) == kWordAuto && values_at(at + 1) >= 1 && p >= 1 && p <= 37 && I(1428 + p) == 1) {
          // RTRCTO,AUTO,t: the machine's automatic retract code.
          ++k;
          if (!values_usable(at + 1)) break;
          rcycdt.rtrcto = length_of(at + 1);
          lcycdt.retract_given = 1;
          lcycdt.rtrcto_auto = 1;
        } else {
          message(10, at);
        }
        break;
      case kIpm:
      case kIpr:
      case kMmpm:
      case kMmpr:
        // The cycle feed in inches or millimetres, per minute or per revolution.
        if (!has_value()) break;
        rcycdt.feed = value_of(at) * (w == kIpm || w == kIpr ? rclrdt.inch_factor : rclrdt.mm_factor);
        ippmsc.at(runflag::kCycleFeedPerRevolution) = w == kIpr || w == kMmpr ? 1 : 0;
        break;
      case kTpi:
        if (!has_value()) break;
        // Threads per inch: the feed per revolution is the lead, 1 / n inches, in output units.
        rcycdt.tpi = value_of(at) * rclrdt.inch_factor;
        if (rcycdt.tpi > 0.0) {
          rcycdt.feed = rclrdt.inch_factor / value_of(at);
          ippmsc.at(runflag::kCycleFeedPerRevolution) = 1;
        }
        break;
      case kDiamtr:
        if (has_value()) rcycdt.diamtr = length_of(at);
        break;
      case kCam:
        if (!has_value()) break;
        rcycdt.cam = value_of(at);
        lcycdt.cam_given = 1;
        break;
      case kDwell:
        if (type < 1 || type > 3) {
          message(3, at);
          break;
        }
        if (!lcycdt.dwell_given) p = dwell_position(p);
        take_dwell(at);
        break;
      case kRev:
        take_revolutions(at);
        break;
      case kAtangl:
        if ((type != 6 && type != 8) || I(900) != 1) {
          message(3, at);
        } else if (has_value()) {
          rcycdt.punch_angle = length_of(at);
          lcycdt.punch_angle_given = 1;
          if (!lmtdat.cycle) xcomon.cur(22) = xcomon.out(22) = -9999.9999;
        }
        break;
      default:
        message(3, at);
        break;
    }
  }
  k = last_position();
  // A new cycle definition: the next hole writes the whole cycle.
  lcycdt.restart = 1;
}

namespace {

// The cycle block of a hole: the block kind of cycout.
enum Kind : int32_t {
  kAtHole = 0,          // the cycle block at the hole
  kDefinition = 1,      // a cycle definition block (no hole coordinates)
  kExecute = 2,         // execution of a defined cycle with X, Y and Z
  kExecuteRapid = 3,    // execution in rapid mode with X, Y and Z
  kWordBlocks = 4,      // a definition with each cycle word in a block of its own
  kExecutePlane = 5,    // execution with X and Y only
};

// Item base + p of the cycle's position code p (1..37), -1 outside.
int32_t by_position(int32_t base) {
  const int32_t p = icycdt.position_code;
  return p >= 1 && p <= 37 ? I(base + p) : -1;
}

// The spindle-axis word's address: the third axis by I(6) for a Z spindle axis.
int32_t spindle_address() { return cycle::address_of(cycle::axis()); }

// A block of the registers first..last written on its own, the cycle's event name with it.
void word_block(int32_t first, int32_t last) {
  if (L(687)) stevnt(8, 0, C_view(402));
  setup(first, last, 1);
}
// Register r forced and written in a block of its own after the clamp codes.
void clamped_word_block(int32_t r) {
  aclamp(4);
  L(892 + r) = 1;
  word_block(r, r);
}

// The cycle feed word of the block: the cycle's feed (the rapid form for a rapid execution),
// named C(400) when L(684) asks for it.
void cycle_feed(bool rapid) {
  lmtdat.rapid = rapid ? 1 : 0;
  fedset();
  lmtdat.rapid = 0;
  if (L(684)) C_set(8 + 24, C_view(400));
}

// The point p (3 values) with its spindle-axis coordinate v.
void with_level(const double* p, double v, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = p[k];
  out[cycle::axis() - 1] = v;
}

// The output position p (3 values).
void output_at(const double* p) {
  for (int k = 0; k < 3; ++k) rmtdat.output_point[k] = p[k];
}

// Forces the words of the axes other than the spindle axis, and the spindle-axis word when
// that word is valid.
void force_position_words() {
  const int32_t a = cycle::axis();
  for (int32_t k = 1; k <= 3; ++k)
    if (k != a) L(892 + cycle::address_of(k)) = 1;
  const int32_t sa = spindle_address();
  if (I(878 + sa) == 1) L(892 + sa) = 1;
}

}  // namespace

void cycmot() {
  const int32_t a = cycle::axis();
  const double s = cycle::sign();
  int32_t& restart = lcycdt.restart;
  // 1. A hole after a retract restarts the cycle.
  if (lcycdt.retracted) {
    restart = 1;
    lcycdt.retracted = 0;
  }
  // 2. Rotary axes positioned before the hole, or realigned.
  if (I(895) == 1 && I(983) != 5) {
    if (I(1397) == 1) {
      rotset(1);
      rotset(2);
      if (L(909) || L(910)) restart = 1;
      lmtdat.rapid = 1;
      linmot(0, 0, 0, 3);
      lmtdat.rapid = 0;
    } else if (I(1397) == 2) {
      align();
    }
  }
  // 3. The spindle-axis word is not due: the levels of the hole write it.
  L(892 + spindle_address()) = 0;
  // 4. The levels of the hole.
  double P[3];
  for (int k = 0; k < 3; ++k) P[k] = rmtdat.machine_point[k];
  const double top = P[a - 1];
  double level_r = top + s * rcycdt.rapto;
  double level_f = top + s * rcycdt.fedto;
  const double level_t = top + s * (lcycdt.retract_given ? rcycdt.rtrcto : rcycdt.rapto);
  double D = s * (level_r - rmtdat.last_axis[a - 1]);
  double plane = 0.0;
  discal(4, P, rmtdat.prev_output_point, plane);
  for (int k = 0; k < 3; ++k) rcycdt.hole[k] = P[k];
  rcycdt.retract_level = level_t;
  // 5. Milling at depth: a linear move at the bottom level, with a definition block where the
  // level changes. A simulated milling cycle leaves the tool at the clearance level after
  // each point, so each point is a hole of its own: no move dives to the bottom level at feed
  // across the plane.
  if (icycdt.cycle_type == 4 && !restart && !lcycdt.simulated) {
    rcycdt.clearance_level = level_r;
    rcycdt.bottom_level = level_f;
    D = s * (level_f - rmtdat.last_axis[a - 1]);
    P[a - 1] = level_f;
    output_at(P);
    if (I(132) == 0) {
      lmtdat.cycle_code_check = 0;
      linmot(1, 1, I(6), 3);
    } else {
      const int32_t g = I(2175);
      const bool grouped = g >= 1 && g <= 100;
      const int32_t kept = grouped ? I(7904 + g) : 0;
      const int32_t code = I(132) == 1 ? 51 : 2;
      flgset(code, 0);
      if (D >= M(41)) {
        rcycdt.clearance_level = level_f;
        flgset(code, 1);
        cycout(kDefinition);
        output_at(P);
        lmtdat.cycle_code_check = 0;
        linmot(1, 1, I(6), 3);
      } else if (D <= -M(41)) {
        lmtdat.cycle_code_check = 0;
        linmot(1, 1, I(6), 3);
        rcycdt.clearance_level = rmtdat.last_axis[a - 1];
        cycout(kDefinition);
      } else {
        lmtdat.cycle_code_check = 0;
        linmot(1, 1, I(6), 3);
      }
      if (grouped) I(7904 + g) = kept;
    }
    clrflg();
    return;
  }
  // 6. A countersink: the bottom level where the cone of the tool's angle reaches the
  // countersink diameter. An angle whose half has no usable sine or cosine writes no hole.
  double half_cos = 0.0, half_sin = 0.0;
  if (icycdt.subtype == 3) {
    const double h = rcycdt.tlangl / 2.0 * kDegreesToRadians;
    half_cos = std::cos(h);
    half_sin = std::sin(h);
    if (!(half_cos >= M(41)) || !(half_sin >= M(41))) {
      message(9, 0);
      clrflg();
      return;
    }
    level_f = top - s * (rcycdt.cskdia / 2.0) * half_cos / half_sin;
  }
  rcycdt.clearance_level = level_r;
  rcycdt.bottom_level = level_f;
  // 7. Positioning by the machine's positioning mode; "up" is a clearance move the tool
  // makes along the spindle axis before the hole.
  const int32_t mode = I(955);
  const bool up = L(1) && D > 0.0;
  double at_clearance[3];
  with_level(P, level_r, at_clearance);
  // The plane position displaced by M(41) in the first axis that is not the spindle axis.
  auto displaced_move = [&] {
    double q[3] = {P[0], P[1], P[2]};
    q[a == 1 ? 1 : 0] += M(41);
    xyout(q);
  };
  switch (mode) {
    case 0:
      if (up) zout(level_r);
      break;
    case 1:
      if (up) {
        zout(level_r);
        restart = 1;
      }
      if (restart && plane >= M(41)) xyout(P);
      break;
    case 2:
    case 6: {
      const int32_t decimals = I(224);
      double v = 0.0;
      switch (by_position(54)) {
        case 1: v = rnd(std::fabs(level_f - level_r), decimals) - xcomon.out(11); break;
        case 2: v = rnd(std::fabs(level_r - level_f), decimals) - xcomon.out(11); break;
        case 0: v = std::fabs(level_f - xcomon.out(11)); break;
        default: break;
      }
      v = rnd(v, decimals) * s;
      if (D != 0.0 || restart || v >= M(41)) {
        output_at(at_clearance);
        if (mode == 2) force_position_words();
        rapmot();
        restart = 1;
      }
      break;
    }
    case 3:
      if (restart && lmtdat.cycle_start) {
        double at_retract[3];
        with_level(P, level_t, at_retract);
        output_at(at_retract);
        force_position_words();
        rapmot();
        restart = 1;
      } else if (up) {
        zout(level_r);
      }
      break;
    case 4:
    case 5:
    case 7:
      if (up) {
        zout(level_r);
        if (mode == 5 && restart) displaced_move();
        if (mode == 7) restart = 1;
      } else {
        if (mode == 5 && L(1) && D <= 0.0 && restart) displaced_move();
        if (mode == 7 && D < 0.0) restart = 1;
      }
      break;
    default:
      break;
  }
  // 8. A countersink with a hole diameter: the clearance level where the cone meets the hole.
  if (icycdt.subtype == 3 && lcycdt.holdia_given) {
    level_r = top + s * (rcycdt.rapto - (rcycdt.holdia / 2.0) * half_cos / half_sin);
    rcycdt.clearance_level = level_r;
    if (mode == 2) zout(level_r);
  }
  // 9. The blocks.
  if (mode == 4 || mode == 7) {
    if (restart) {
      cycout(kDefinition);
      if (mode == 7) restart = 1;
    }
    flgset(17, 1);
    cycout(mode == 7 ? kExecutePlane : kExecute);
  } else if (mode == 5) {
    if (restart) {
      cycout(kWordBlocks);
      restart = 1;
    }
    rcycdt.hole[a - 1] = level_r;
    cycout(kExecuteRapid);
  } else {
    cycout(kAtHole);
    const int32_t retract = by_position(1428);
    if (I(1079) != 0 && icycdt.subtype != 6 && icycdt.cycle_type != 4 &&
        (retract == 0 || (retract == 1 && !lcycdt.rtrcto_auto))) {
      D = s * (level_t - rmtdat.last_axis[a - 1]);
      if (D > 0.0) {
        zout(level_t);
        lcycdt.retracted = 1;
      }
    }
  }
  // 10. The per-record flags cleared.
  clrflg();
}

void cycout(int32_t kind) {
  const int32_t a = cycle::axis();
  // 1. A cycle the machine has no code for is made of ordinary moves, along a spindle axis
  // that allows it.
  if (lcycdt.simulated) {
    if (I(878 + a) == 1) cycsim();
    else message(124, 0);
    return;
  }
  const double s = cycle::sign();
  const double* P = rcycdt.hole;
  const double level_r = rcycdt.clearance_level;
  const double level_f = rcycdt.bottom_level;
  const double level_t = rcycdt.retract_level;
  const double factor = R(19);
  const bool restart = lcycdt.restart != 0;
  int32_t& p = icycdt.position_code;
  const bool carries_words = kind == kAtHole || kind == kDefinition || kind == kWordBlocks;
  const bool words_apart = kind == kWordBlocks;
  // 2. The cycle feed word in a block of its own before the cycle.
  if (L(839) && restart) {
    cycle_feed(kind == kExecuteRapid);
    L(916) = 1;
    word_block(24, 24);
  }
  // 3. The hole coordinates of an execution block.
  if (kind == kExecute || kind == kExecuteRapid) {
    for (int r = 1; r <= 3; ++r) xcomon.cur(r) = P[r - 1];
  } else if (kind == kExecutePlane) {
    xcomon.cur(1) = P[0];
    xcomon.cur(2) = P[1];
  }
  if (carries_words) {
    // 4. Peck steps of deep and break-chip drilling.
    if ((icycdt.subtype == 1 || icycdt.subtype == 2) && I(130) != 0) {
      if (!(std::fabs(rcycdt.step[0]) >= M(41))) {
        message(25, 0);
        p = 2;
      } else if (I(130) == 3) {
        const int32_t r = icycdt.subtype == 1 ? 13 : 14;
        xcomon.cur(r) = rcycdt.step[0];
        if (restart || I(1673) == 2 || std::fabs(rcycdt.step[0] - xcomon.out(r)) > 1e-09) {
          L(892 + r) = 1;
          word_block(r, r);
        }
      } else {
        const bool restate = restart || I(1673) == 2;
        xcomon.cur(13) = rcycdt.step[0];
        if (restate) L(892 + 13) = 1;
        if (I(130) == 2) {
          xcomon.cur(14) = rcycdt.step[1];
          if (restate) L(892 + 14) = 1;
        }
        if (words_apart) word_block(13, I(130) == 2 ? 14 : 13);
      }
    }
    const int32_t retract = by_position(1428);
    // 5. The retract: a code, or the retract word.
    switch (retract) {
      case 1: flgset(lcycdt.rtrcto_auto ? 118 : 119, 0); break;
      case 2: xcomon.cur(12) = L(438) ? factor * (level_t - level_r) : factor * level_t; break;
      case 3: xcomon.cur(12) = lcycdt.retract_given ? s * (rcycdt.rtrcto - rcycdt.rapto) * factor : 0.0; break;
      case 4: xcomon.cur(12) = s * factor * (lcycdt.retract_given ? rcycdt.rtrcto : rcycdt.rapto); break;
      default: break;
    }
    const bool retract_word = retract >= 2 && retract <= 4;
    if (words_apart && restart && retract_word) clamped_word_block(12);
    // 6. The dwell: its time counts whether or not the block carries a dwell word.
    if (lcycdt.dwell_given) {
      double t = lcycdt.dwell_revolutions ? cycle::seconds_of_revolutions(rcycdt.dwell) : rcycdt.dwell;
      int32_t k = 0;
      minmxf(R(61), R(62), t, k);
      if (I(133) == 1) {
        if (k != 0) message(11 + k, 0);
        xcomon.cur(15) = L(842) ? R(1090) * t : t;
        if (restart) {
          L(892 + 15) = 1;
          if (words_apart) word_block(15, 15);
        }
      }
      timadd(t / 60.0);
    }
    // 7. The shift of a back bore or of a bore without drag.
    const bool back = (p == 26 || p == 27) && I(957) == 1;
    const bool nodrag = (p == 18 || p == 19) && I(956) == 1;
    if (back || nodrag) {
      xcomon.cur(16) = back ? rcycdt.back : rcycdt.nodrag;
      if (restart) {
        L(892 + 16) = 1;
        if (words_apart) word_block(16, 16);
      }
    }
    // 8. The feed-to word.
    const int32_t depth_rule = by_position(54);
    switch (depth_rule) {
      case 0: xcomon.cur(11) = L(438) ? factor * (level_f - level_r + R(1214)) : factor * level_f; break;
      case 1: xcomon.cur(11) = factor * (level_f - level_r + R(1214)); break;
      case 2: xcomon.cur(11) = factor * (level_r - level_f - R(1214)); break;
      case 3: xcomon.cur(11) = factor * (level_f - P[a - 1]); break;
      default: break;
    }
    const bool depth_word = depth_rule >= 0 && depth_rule <= 3;
    if (I(1671) == 2) L(892 + 11) = 1;
    if (words_apart && depth_word) clamped_word_block(11);
    // 9. The CAM word.
    if (lcycdt.cam_given) {
      xcomon.cur(58) = rcycdt.cam;
      L(892 + 58) = 1;
    }
    // 10. The clearance word.
    const int32_t clearance_rule = by_position(91);
    const double last = rmtdat.last_axis[a - 1];
    switch (clearance_rule) {
      case 0: xcomon.cur(10) = L(438) ? factor * (level_r - last - R(1214)) : factor * (level_r - R(1214)); break;
      case 2: case 3: xcomon.cur(10) = factor * (level_r - P[a - 1] - R(1214)); break;
      default: break;
    }
    const bool clearance_word = clearance_rule == 0 || clearance_rule == 2 || clearance_rule == 3;
    if (restart && clearance_word) L(892 + 10) = 1;
    if (words_apart && L(892 + 10)) clamped_word_block(10);
    // 11. The cycle rapid feed word.
    if (L(595)) xcomon.cur(55) = M(46);
    // 12. A restart states the whole cycle again: the words of the cycle that are in use, the
    // retract and motion codes in force, the rapid feed word and the feed word.
    if (restart && !words_apart) {
      if (clearance_word) L(892 + 10) = 1;
      if (depth_word) L(892 + 11) = 1;
      if (retract_word) L(892 + 12) = 1;
      const int32_t retract_group = I(2291), motion_group = I(2175);
      if (retract_group >= 1 && retract_group <= 100) flgset(I(7904 + retract_group), 1);
      if (motion_group >= 1 && motion_group <= 100) flgset(I(7904 + motion_group), 1);
      if (!L(683)) L(892 + 55) = 1;
      lmtdat.feed_restate = 1;
    }
  }
  // 13. The hole in the plane.
  if (kind == kAtHole || kind == kExecute || kind == kExecuteRapid || kind == kExecutePlane) {
    for (int32_t k = 1; k <= 3; ++k) {
      if (k == a) continue;
      const int32_t r = cycle::address_of(k);
      xcomon.cur(r) = P[k - 1];
      xcomon.listing[k] = P[k - 1];
      if (I(2134 + k) == 1) L(892 + r) = 1;
    }
    if (restart && I(955) != 1 && I(955) != 6) {
      if (kind == kAtHole) {
        for (int32_t k = 1; k <= 3; ++k)
          if (k != a) L(892 + cycle::address_of(k)) = 1;
      } else {
        L(892 + 1) = L(892 + 2) = 1;
        if (kind != kExecutePlane) L(892 + 3) = 1;
      }
    }
  }
  // 14. Rotary axes and their clamps.
  if (I(1397) == 2) {
    rotset(1);
    rotset(2);
  }
  aclamp(L(909) && L(910) ? 3 : L(909) ? 1 : L(910) ? 2 : 4);
  // 15. The cycle feed word.
  if (!L(839)) {
    cycle_feed(kind == kExecuteRapid);
    if (kind == kExecuteRapid) {
      const bool per_revolution = ippmsc.at(runflag::kCycleFeedPerRevolution) == 1;
      time_feed() = rcycdt.feed * (per_revolution ? std::max(spindle_speed(), 1.0) : 1.0);
    }
    if (words_apart && restart) clamped_word_block(24);
  }
  // 16. The cycle code and the time of a block that makes a hole (a definition block makes
  // none).
  if (carries_words) flgset(cycle::function_code(p), 0);
  if (kind != kDefinition && kind != kWordBlocks) {
    lpp(runflag::kTimeMode) = 1;
    setime();
    lpp(runflag::kTimeMode) = 0;
  }
  // 17. Travel limits with the bottom level, the tool-length adjust, the spindle and the block.
  double reach[3] = {P[0], P[1], P[2]};
  reach[a - 1] = factor * level_f;
  for (int32_t k = 1; k <= 3; ++k) {
    limits(reach, k);
    const double v = reach[k - 1];
    if (v < rmtdat.min_travel[k - 1]) rmtdat.min_travel[k - 1] = v;
    else if (v > rmtdat.max_travel[k - 1]) rmtdat.max_travel[k - 1] = v;
  }
  // 18. Where the hole leaves the tool along the spindle axis: at the bottom after a manual
  // bore, a milling or a manual cycle; at the retract level with a retract word; at the level
  // the CYCLE command kept with an automatic retract; else at the clearance level. The
  // listing shows that level.
  const int32_t retract = by_position(1428);
  double end = level_r;
  if ((p >= 20 && p <= 23) || p > 33) end = level_f;
  else if (retract == 2 || retract == 3) end = level_t;
  else if (lcycdt.rtrcto_auto && I(1430) == 1) end = rmtdat.cycle_value;
  xcomon.listing[a] = factor * end;
  adjsub(1, 1, -1);
  spnchk();
  word_block(1, 75);
  lmtdat.cycle_code_check = 1;
  if (lcycdt.cam_given && I(1672) == 1) lcycdt.cam_given = 0;
  double after[3];
  with_level(P, end, after);
  limits(after, a);
  if (kind != kExecute) {
    const int32_t sa = spindle_address();
    xcomon.cur(sa) = xcomon.out(sa) = factor * end;
  }
  // A definition block moves the tool along the spindle axis only; the other blocks leave it
  // at the hole.
  const bool at_hole = kind != kDefinition && kind != kWordBlocks;
  for (int k = 0; k < 3; ++k) {
    if (!at_hole && k != a - 1) continue;
    rmtdat.output_point[k] = rmtdat.prev_output_point[k] = rmtdat.last_axis[k] = after[k];
    if (at_hole) rmtdat.machine_point[k] = rmtdat.prev_machine_point[k] = after[k];
  }
  lcycdt.restart = 0;
}

void cyonsb() {
  if (I(1466) != 1 || I(3473 + 18) != 1 || !lmtdat.cycle_code_check) return;
  flgset(18, 1);
  savaw(std::span<const int32_t, kNumRegisters>(&L(312), kNumRegisters));
  word_block(33, 33);
  lmtdat.cycle_code_check = 0;
  restaw();
  // The control has dropped the cycle: a hole after the cancel states it whole again.
  if (lmtdat.cycle) lcycdt.restart = 1;
}

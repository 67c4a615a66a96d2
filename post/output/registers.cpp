// Output registers and function codes: rounding, marking the due registers, switching
// codes on by their group rules, event names, absolute and incremental output, forced
// words, the synchronisation number and the circle-centre words.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/output/output.h"
#include "post/output/output_areas.h"

outrun_area outrun;
regrnd_area regrnd;

namespace {

class EmptyLookAhead : public ClLookAhead {
 public:
  int32_t getpos() override { return 0; }
  void setpos(int32_t) override {}
  void rdahed(ClAheadRecord& r) override {
    std::memset(&r, 0, sizeof r);
    r.record[2] = kRecordFini;
  }
};
EmptyLookAhead empty_look_ahead;
ClLookAhead* current_look_ahead = &empty_look_ahead;


// The text of code n as its 24 characters.
std::string_view code_text(int n) { return C_view(kCodeText + n); }

}  // namespace

// Built on first use (with the same pow call that each rounding made before, so that
// every rounding keeps its exact result), so that a rounding during another file's
// start-up finds it ready.
PowersOfTenTable powers_of_ten;
double power_of_ten_table(int32_t n) {
  if (!powers_of_ten.ready) {
    for (int k = PowersOfTenTable::kLow; k <= PowersOfTenTable::kHigh; ++k)
      powers_of_ten.value[k - PowersOfTenTable::kLow] = std::pow(10.0, k);
    powers_of_ten.ready = true;
  }
  if (n >= PowersOfTenTable::kLow && n <= PowersOfTenTable::kHigh) return powers_of_ten.value[n - PowersOfTenTable::kLow];
  return std::pow(10.0, n);
}

ClLookAhead& cl_look_ahead() { return *current_look_ahead; }
void set_cl_look_ahead(ClLookAhead* reader) {
  current_look_ahead = reader != nullptr ? reader : &empty_look_ahead;
}

void outrun_start(int32_t mode) {
  if (mode == 0) {
    std::memset(&outrun, 0, sizeof outrun);
    outrun.sequence_on = 1;
    std::memset(outrun.head_sequence_names, ' ', sizeof outrun.head_sequence_names);
    return;
  }
  // A reload within the run keeps the numbering and the start-of-program state; the
  // one-shot flags and the pending events end with the old machine data.
  outrun.forced_sequence = outrun.explicit_sequence = outrun.tool_change_character = 0;
  outrun.first_column = 0;
  outrun.with_event_count = 0;
}

void connect_output_to_machine_data() {
  mdata_output.addeob = addeob;
  mdata_output.absout = absout;
  mdata_output.incout = incout;
  mdata_output.sequence_block_counter = &outrun.block_counter;
  mdata_output.run_start = outrun_start;
}

void add_tape_length(int32_t characters) {
  rppmsc.at(kRppmscTapeLength) += static_cast<double>(characters) / 120.0;
}

namespace {

// The rounding and the change test of setup for one register.
struct RoundedPair {
  double cur, out;
  bool differs;
  // The units of the rounding of cur (rnd_keeping_units), kNoUnits for a register written
  // doubled.
  uint64_t units = kNoUnits;
};
RoundedPair round_pair(double cur, double out, int32_t d, bool diameter) {
  RoundedPair p;
  double a, b;
  if (std::bit_cast<uint64_t>(cur) == std::bit_cast<uint64_t>(out)) {
    // The same value twice (a register just written as output): rounded once.
    if (diameter) {
      a = rnd(cur * 2.0, d);
      p.cur = p.out = a / 2.0;
    } else {
      a = p.cur = p.out = rnd_keeping_units(cur, d, p.units);
    }
    // For decimals 0 to 22 the change test e / 10 + |a - a| >= e never holds: |a - a| is 0,
    // or NaN for an infinite or NaN a, and e / 10 is below e (e = 10^-(d + 2) is a normal
    // positive number there).
    if (static_cast<uint32_t>(d) <= 22) {
      p.differs = false;
      return p;
    }
    const double e = power_of_ten(-(d + 2));
    p.differs = e / 10.0 + std::fabs(a - a) >= e;
    return p;
  }
  if (diameter) {
    a = rnd(cur * 2.0, d);
    b = rnd(out * 2.0, d);
    p.cur = a / 2.0;
    p.out = b / 2.0;
  } else {
    a = p.cur = rnd_keeping_units(cur, d, p.units);
    b = p.out = rnd(out, d);
  }
  const double e = power_of_ten(-(d + 2));
  p.differs = e / 10.0 + std::fabs(a - b) >= e;
  return p;
}

// setup rounds both values of every register of a move, and most registers keep them
// from one block to the next. Each register remembers the last pair of values it rounded
// (as bit patterns), under which decimals and diameter rule, and what came out: the same
// pair under the same rules gives the same result without rounding again.
//
// A register that moves holds a new current value and as its last output what its last
// rounding gave as the current value (the block wrote it): where rounding that again is
// known to give it back (rounding_settles, for the doubled value of a register written
// doubled: doubling and halving are exact), only the current value is rounded. A register
// just written holds that value twice and is not rounded at all. Neither leaves out an
// operation that could raise a floating-point exception: the rounding of a value that
// settles raises none.

// Register r (values cur and out, as bits) rounded in full under its rules: the result
// remembered, and whether it differs from the last output.
[[gnu::noinline]] bool round_register(RememberedPair& m, uint64_t key, uint64_t cur_bits, uint64_t out_bits) {
  const RoundedPair p = round_pair(std::bit_cast<double>(cur_bits), std::bit_cast<double>(out_bits),
                                   static_cast<int32_t>(key >> 32), (key & kRuleDiameter) != 0);
  m.cur_in = cur_bits;
  m.out_in = out_bits;
  m.cur = p.cur;
  m.out = p.out;
  m.units = p.units;
  m.rules = key;
  m.differs = p.differs;
  return p.differs;
}

// The rule of register r: kRuleDiameter for one written doubled (only registers 1 to 30 are).
uint32_t register_rule(int r, uint32_t diameters) {
  return r <= 30 && ((diameters >> r) & 1u) != 0 ? kRuleDiameter : 0;
}

#ifdef VNRX_CHECK_TRACKING

// Register r as setup would find it: held values and rules are those it last rounded, so
// that rounding again changes nothing.
bool register_settled(int r, uint32_t rule) {
  const RememberedPair& m = regrnd.pair[r - 1];
  return std::bit_cast<uint64_t>(xcomon.current[r - 1]) == m.cur_in &&
         std::bit_cast<uint64_t>(xcomon.last[r - 1]) == m.out_in && m.rules == rule_key(I(kRegisterDecimals + r), rule) &&
         std::bit_cast<uint64_t>(m.cur) == m.cur_in && std::bit_cast<uint64_t>(m.out) == m.out_in;
}
#endif

// Register r through setup. The arrays are used directly, so that setup's own writes do not
// mark the register; it stays marked while its values are not yet those that rounding leaves
// as they are. bit is the register's bit in its word: set in settled when it is settled
// (register_settled: its last rounding left both values as they were) and in differs when
// its rounding differs from the last output.
//
// The common cases first, under the rules of the last rounding: a register that moves (a new
// current value, the last output settled), one just written (the same value twice), and
// one whose values are those last rounded. Each gives what round_pair gives; the decimals are
// 0 to 22 in the first two (rounding_settles holds for no others), so that e and e / 10 are
// those kept, and for the same value twice the change test never holds (round_pair).
[[gnu::always_inline]] inline void setup_register(int r, uint64_t bit, uint64_t& settled, uint64_t& differs) {
  RememberedPair& m = regrnd.pair[r - 1];
  const RegisterRules& rules = regrnd.rules[r - 1];
  double& cur = xcomon.current[r - 1];
  double& out = xcomon.last[r - 1];
  const uint64_t cur_bits = std::bit_cast<uint64_t>(cur);
  const uint64_t out_bits = std::bit_cast<uint64_t>(out);
  const uint64_t key = rules.key;
  const int32_t d = static_cast<int32_t>(key >> 32);
  double rounded;
  bool differ;
  uint64_t units = kNoUnits;
  if (m.rules == key && out_bits == std::bit_cast<uint64_t>(m.cur) && settles_below(out_bits, rules.settled_below)) {
    if (cur_bits == out_bits) {
      // The value last rounded, with its units.
      rounded = cur;
      differ = false;
      units = m.units;
    } else if ((key & kRuleDiameter) != 0) {
      const double a = rnd(cur * 2.0, d);
      rounded = a / 2.0;
      differ = rules.e_tenth + std::fabs(a - out * 2.0) >= rules.e;
    } else {
      rounded = rnd_keeping_units(cur, d, units);
      differ = rules.e_tenth + std::fabs(rounded - out) >= rules.e;
    }
#ifdef VNRX_CHECK_TRACKING
    const RoundedPair full = round_pair(cur, out, d, (key & kRuleDiameter) != 0);
    if (std::bit_cast<uint64_t>(full.cur) != std::bit_cast<uint64_t>(rounded) ||
        std::bit_cast<uint64_t>(full.out) != out_bits || full.differs != differ) {
      std::fprintf(stderr, "setup: register %d, its last output taken as settled, rounds otherwise\n", r);
      std::abort();
    }
#endif
    m.cur_in = cur_bits;
    m.out_in = out_bits;
    m.cur = rounded;
    m.out = out;
    m.units = units;
    m.differs = differ;
    cur = rounded;
    if (std::bit_cast<uint64_t>(rounded) == cur_bits) settled |= bit;
  } else if (cur_bits == out_bits && static_cast<uint32_t>(d) <= 22) {
    rounded = (key & kRuleDiameter) != 0 ? rnd(cur * 2.0, d) / 2.0 : rnd_keeping_units(cur, d, units);
    differ = false;
#ifdef VNRX_CHECK_TRACKING
    const RoundedPair full = round_pair(cur, out, d, (key & kRuleDiameter) != 0);
    if (std::bit_cast<uint64_t>(full.cur) != std::bit_cast<uint64_t>(rounded) ||
        std::bit_cast<uint64_t>(full.out) != std::bit_cast<uint64_t>(rounded) || full.differs) {
      std::fprintf(stderr, "setup: register %d, the same value twice, rounds otherwise\n", r);
      std::abort();
    }
#endif
    m.cur_in = cur_bits;
    m.out_in = out_bits;
    m.cur = m.out = rounded;
    m.units = units;
    m.rules = key;
    m.differs = false;
    cur = out = rounded;
    if (std::bit_cast<uint64_t>(rounded) == cur_bits) settled |= bit;
  } else {
    if (((m.cur_in ^ cur_bits) | (m.out_in ^ out_bits) | (m.rules ^ key)) == 0) {
      differ = m.differs;
    } else {
      differ = round_register(m, key, cur_bits, out_bits);
    }
    cur = m.cur;
    out = m.out;
    if (std::bit_cast<uint64_t>(m.cur) == m.cur_in && std::bit_cast<uint64_t>(m.out) == m.out_in) settled |= bit;
  }
  if (differ) {
    L(kRegisterFlag + r) = 1;
    differs |= bit;
  }
}

// The registers 1..30 and 46..75 (bit r for register r).
constexpr uint64_t kRoundedRegisters[2] = {((1ULL << 30) - 1) << 1 | ~0ULL << 46, (1ULL << (kNumRegisters - 63)) - 1};
static_assert(kNumRegisters > 64 && kNumRegisters < 128);

// The registers 1..30 and 46..75 within first..last (0 <= first <= last <= kNumRegisters).
void register_range(int32_t first, int32_t last, uint64_t (&mask)[2]) {
  // Bits first .. last of the two words: all from first on, less all after last.
  const uint64_t from0 = first < 64 ? ~0ULL << first : 0;
  const uint64_t from1 = first < 64 ? ~0ULL : ~0ULL << (first - 64);
  const uint64_t to0 = last < 63 ? ~0ULL >> (63 - last) : ~0ULL;
  const uint64_t to1 = last < 64 ? 0 : ~0ULL >> (127 - last);
  mask[0] = from0 & to0 & kRoundedRegisters[0];
  mask[1] = from1 & to1 & kRoundedRegisters[1];
}

// Register r's rules under decimals d, written doubled or not.
RegisterRules make_rules(int32_t d, bool diameter) {
  RegisterRules rules;
  rules.key = rule_key(d, diameter ? kRuleDiameter : 0);
  // A value written doubled settles where its double does: below half the bound.
  rules.settled_below = !diameter ? settled_below_bits(d)
                        : static_cast<uint32_t>(d) <= 22 ? std::bit_cast<uint64_t>(kSettledBelow[static_cast<size_t>(d)] / 2.0)
                                                         : 0;
  if (static_cast<uint32_t>(d) <= 22) {
    rules.e = power_of_ten(-(d + 2));
    rules.e_tenth = rules.e / 10.0;
  }
  return rules;
}

// A register whose decimals or diameter rule changed since the last setup is marked, and
// the rules of every register made again.
void mark_changed_rules(uint32_t diameters) {
  const int32_t* decimals = &I(kRegisterDecimals + 1);
  // Only the decimals of the registers setup rounds (1 to 30, 46 to 75) are compared.
  const bool same_decimals = same_items<30>(decimals, regrnd.decimals_seen) &&
                             same_items<30>(decimals + 45, regrnd.decimals_seen + 45);
  if (same_decimals && diameters == regrnd.diameters_seen && regrnd.rules_known) return;
  if (!same_decimals) {
    for (int r = 1; r <= kNumRegisters; ++r)
      if (decimals[r - 1] != regrnd.decimals_seen[r - 1]) xcomon_touch(r);
    std::memcpy(regrnd.decimals_seen, decimals, sizeof regrnd.decimals_seen);
  }
  if (diameters != regrnd.diameters_seen) {
    for (int r = 1; r <= 31; ++r)
      if (((diameters ^ regrnd.diameters_seen) >> r) & 1u) xcomon_touch(r);
    regrnd.diameters_seen = diameters;
  }
  for (int r = 1; r <= kNumRegisters; ++r)
    regrnd.rules[r - 1] = make_rules(decimals[r - 1], register_rule(r, diameters) != 0);
  regrnd.rules_known = true;
}

// Calls f(r) for each register r of the mask, in rising order.
template <typename F>
void each_register(const uint64_t (&mask)[2], F f) {
  for (int w = 0; w < 2; ++w)
    for (uint64_t bits = mask[w]; bits != 0; bits &= bits - 1) f(w * 64 + std::countr_zero(bits));
}

#ifdef VNRX_CHECK_TRACKING
// The check build: every register setup passes over as unmarked must be one that rounding
// again would leave as it is; the full pass over the range must agree with the marks. The
// rules kept for each register of the range must be those of its items.
void check_unmarked_settled(const uint64_t (&range)[2], const uint64_t (&unmarked)[2], uint32_t diameters) {
  each_register(range, [&](int r) {
    const RegisterRules& kept = regrnd.rules[r - 1];
    const RegisterRules made = make_rules(I(kRegisterDecimals + r), register_rule(r, diameters) != 0);
    if (kept.key != made.key || kept.settled_below != made.settled_below ||
        std::bit_cast<uint64_t>(kept.e) != std::bit_cast<uint64_t>(made.e) ||
        std::bit_cast<uint64_t>(kept.e_tenth) != std::bit_cast<uint64_t>(made.e_tenth)) {
      std::fprintf(stderr, "setup: the rules kept for register %d are not those of its items\n", r);
      std::abort();
    }
  });
  each_register(unmarked, [&](int r) {
    if (!register_settled(r, register_rule(r, diameters))) {
      std::fprintf(stderr, "setup: register %d changed without being marked\n", r);
      std::abort();
    }
  });
}

// The check build: after setup, each marked register is settled exactly where its mark
// was taken away.
void check_marked_settled(const uint64_t (&marked)[2], uint32_t diameters) {
  each_register(marked, [&](int r) {
    if (((xcotrk.touched[r >> 6] >> (r & 63)) & 1u) == (register_settled(r, register_rule(r, diameters)) ? 1u : 0u)) {
      std::fprintf(stderr, "setup: register %d settled wrongly\n", r);
      std::abort();
    }
    // The marks of rounding differences, written a word of registers at a time, are those
    // the registers' last roundings gave.
    if (((regrnd.differs[r >> 6] >> (r & 63)) & 1u) != (regrnd.pair[r - 1].differs ? 1u : 0u)) {
      std::fprintf(stderr, "setup: register %d has the wrong difference mark\n", r);
      std::abort();
    }
  });
}
#endif

}  // namespace

namespace {
// diameter_registers, inline in setup.
[[gnu::always_inline]] inline uint32_t registers_written_doubled() {
  auto bit = [](int r, bool on) { return on ? 1u << r : 0u; };
  // A lathe, a production centre turning among them: register 2, the turning axis.
  if (I(1) == 0) return bit(2, L(432) || (I(1300) > 0 && L(826))) | bit(5, L(692));
  if (I(1) == 1 && I(1300) > 0 && lmtdat.polar_mode)
    return bit(1, L(747)) | bit(2, L(826)) | bit(4, L(692));
  return 0;
}
}  // namespace

uint32_t diameter_registers() { return registers_written_doubled(); }

bool diameter_register(int32_t r) { return r >= 1 && r <= 30 && ((diameter_registers() >> r) & 1u) != 0; }

void setup(int32_t first, int32_t last, int32_t flag) {
  if (first > last || first < 0 || last > kNumRegisters) return;
  if (first > 0 && last > 0) {
    // Registers 31 to 45 are left out: the G and M words go out as codes.
    const uint32_t diameters = registers_written_doubled();
    mark_changed_rules(diameters);
    uint64_t range[2] = {kRoundedRegisters[0], kRoundedRegisters[1]};
    if (first != 1 || last != kNumRegisters) register_range(first, last, range);
    const uint64_t marked[2] = {range[0] & xcotrk.touched[0], range[1] & xcotrk.touched[1]};
    const uint64_t unmarked[2] = {range[0] & ~marked[0], range[1] & ~marked[1]};
#ifdef VNRX_CHECK_TRACKING
    check_unmarked_settled(range, unmarked, diameters);
#endif
    // In rising order, as the pass over every register went: the marked ones rounded, the
    // others due again where their rounding differs from the last output.
    const uint64_t due[2] = {unmarked[0] & regrnd.differs[0], unmarked[1] & regrnd.differs[1]};
    each_register(due, [](int r) { L(kRegisterFlag + r) = 1; });
    for (int w = 0; w < 2; ++w) {
      uint64_t settled = 0, differs = 0;
      for (uint64_t bits = marked[w]; bits != 0; bits &= bits - 1)
        setup_register(w * 64 + std::countr_zero(bits), bits & -bits, settled, differs);
      xcotrk.touched[w] &= ~settled;
      regrnd.differs[w] = (regrnd.differs[w] & ~marked[w]) | differs;
    }
#ifdef VNRX_CHECK_TRACKING
    check_marked_settled(marked, diameters);
#endif
  }
  if (flag == 1) gmsort();
}

bool function_codes_all_off() {
  static constexpr int32_t kAllOff[600] = {};
#ifdef VNRX_CHECK_TRACKING
  if (!codtrk.maybe_on && std::memcmp(&I(kCodeActive + 1), kAllOff, sizeof kAllOff) != 0) {
    std::fprintf(stderr, "function codes: a code was switched on without being noted\n");
    std::abort();
  }
#endif
  if (!codtrk.maybe_on) return true;
  const bool off = std::memcmp(&I(kCodeActive + 1), kAllOff, sizeof kAllOff) == 0;
  codtrk.maybe_on = !off;
  return off;
}

void switch_code(int32_t n, int32_t force) {
  if (n <= 0 || n > 600) return;
  const int g = I(kCodeGroup + n);
  if (g <= 0 || g > 100) return;
  const int in_force = I(kCodeInForce + g);
  if (I(kGroupInUse + g) != 1) {
    if (in_force > 0 && in_force <= 600) I(kCodeActive + in_force) = 0;
    return;
  }
  if (I(kCodeValid + n) != 1) return;
  if (in_force > 0 && in_force <= 600 && I(kCodeActive + in_force) == 1) force = 1;
  // Every other code of the group goes off (the loop runs over all codes, and n gets its
  // state back); with no code on there is nothing to switch off.
  if (!function_codes_all_off()) {
    const int32_t kept = I(kCodeActive + n);
    const int32_t* group = &I(kCodeGroup + 1);
    int32_t* active = &I(kCodeActive + 1);
    for (int m = 0; m < 600; ++m) active[m] = group[m] == g ? 0 : active[m];
    I(kCodeActive + n) = kept;
  }
  const bool differs = in_force <= 0 || in_force > 600 || code_text(n) != code_text(in_force);
  if (force == 1 || in_force == 0 || I(kCodeModality + n) == 1 || differs) {
    I(kCodeActive + n) = 1;
    codes_may_be_on();
    I(kCodeInForce + g) = n;
  }
}

#ifdef VNRX_CHECK_TRACKING
void check_settled_switch(int32_t n) {
  static int32_t active[600], in_force[100];
  std::memcpy(active, &I(kCodeActive + 1), sizeof active);
  std::memcpy(in_force, &I(kCodeInForce + 1), sizeof in_force);
  switch_code(n, 0);
  if (std::memcmp(active, &I(kCodeActive + 1), sizeof active) != 0 ||
      std::memcmp(in_force, &I(kCodeInForce + 1), sizeof in_force) != 0 || codtrk.maybe_on) {
    std::fprintf(stderr, "function codes: code %d was taken as settled but flgset changes it\n",
                 static_cast<int>(n));
    std::abort();
  }
}
#endif

void stevnt(int32_t which, int32_t kind, std::string_view name) {
  char chosen[12];
  std::memset(chosen, ' ', sizeof chosen);
  auto take = [&](std::string_view t) {
    for (size_t j = 0; j < sizeof chosen; ++j) chosen[j] = j < t.size() ? t[j] : ' ';
  };
  if (which != 0) {
    take(name);
  } else if (I(1) == 0) {
    if (lmtdat.event_rapid) take(C_view(402));
    else if (kind == 1) take(C_view(403));
    else if (kind == 2) take(C_view(404));
    else if (kind == 3) take(C_view(lmtdat.circle ? 406 : 405));
  } else if (I(1) == 1) {
    if (lmtdat.event_rapid || lmtdat.cycle) take(C_view(402));
    else if (kind >= 1 && kind <= 7) take(C_view(lmtdat.circle ? 406 : 409));
  }
  const std::string_view fresh(chosen, sizeof chosen);
  if (fresh == C_view(67) && L(951)) setup(59, 59, 1);  // two events never share a block
  C_set(67, fresh);
  L(951) = 1;
}

namespace {
void coordinate_mode(bool incremental, int32_t flag) {
  if (I(1048) != 1 && I(1048) != 2 && I(1048) != 5) return;
  L(438) = incremental ? 1 : 0;
  lppmsc.at(incremental ? 108 : 101) = 0;  // the pending switch is done
  const int code = incremental ? 117 : 116;
  flgset(code, 0);
  L(87) = L(88) = L(89) = incremental ? 1 : 0;
  if (I(1050) == 1) L(103) = L(104) = incremental ? 1 : 0;
  if (L(454)) {
    for (int k = 0; k < 3; ++k)
      C_set(9 + k, std::string_view(ppmsc2.address_names[incremental ? 3 + k : k], 12));
  }
  if (I(1048) == 5) {
    const std::string_view chars = C_view(incremental ? 416 : 417).substr(0, 5);
    for (int r = 1; r <= 6; ++r) C_set(112 + r, chars);
  }
  if (I(kCodeValid + code) == 1) {
    if (L(687) && flag == 1) stevnt(8, 0, C_view(408));
    setup(38, 38, flag);
  }
}
}  // namespace

void absout(int32_t flag) { coordinate_mode(false, flag); }
void incout(int32_t flag) { coordinate_mode(true, flag); }

void savaw(std::span<const int32_t, kNumRegisters> flags) {
  for (int r = 1; r <= kNumRegisters; ++r) {
    outrun.saved_output_flags[r - 1] = L(kRegisterFlag + r);
    L(kRegisterFlag + r) = flags[r - 1];
    if (flags[r - 1]) outrun.saved_output_flags[r - 1] = 0;
  }
}

void restaw() {
  for (int r = 1; r <= kNumRegisters; ++r) L(kRegisterFlag + r) = outrun.saved_output_flags[r - 1];
}

void synout(int32_t flag) {
  // Only a control that merges the two heads itself gets synchronisation numbers.
  if (!L(591) || flag != 1 || I(930) != 1 || I(1166) != 1) return;
  if (xcomon.cur(52) != xcomon.out(52)) return;
  L(944) = 1;
  xcomon.cur(52) = I(1205);
  I(1205) += I(1206);
}

void supres() {
  if (!lmtdat.circle) return;
  for (int r = 4; r <= 6; ++r) {
    const double v = xcomon.cur(r);
    const bool drop = L(690) ? v == 0.0 : (L(691) && v == outrun.centre_reference[r - 4]);
    if (drop) {
      xcomon.out(r) = v;
      L(kRegisterFlag + r) = 0;
    }
  }
}

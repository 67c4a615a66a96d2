// Output registers and function codes: rounding, marking the due registers, switching
// codes on by their group rules, event names, absolute and incremental output, forced
// words, the synchronisation number and the circle-centre words.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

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


// 10^n for the decimals of a word and the change test, built once with the same pow
// call that each use made before, so that every rounding keeps its exact result.
class PowersOfTen {
 public:
  static constexpr int kLow = -64, kHigh = 64;
  [[gnu::noinline]] PowersOfTen() {
    for (int n = kLow; n <= kHigh; ++n) table_[n - kLow] = std::pow(10.0, n);
  }
  double operator()(int32_t n) const {
    return n >= kLow && n <= kHigh ? table_[n - kLow] : std::pow(10.0, n);
  }

 private:
  double table_[kHigh - kLow + 1];
};

// The text of code n as its 24 characters.
std::string_view code_text(int n) { return C_view(kCodeText + n); }

}  // namespace

// Built on first use, so that a rounding during another file's start-up finds it ready.
double power_of_ten(int32_t n) {
  static const PowersOfTen table;
  return table(n);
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

double rnd(double value, int32_t n) {
  if (n == 0) return rnd_units(value);
  const double s = power_of_ten(n);
  double t = value * s;
  t += value >= 0.0 ? 0.000001 : -0.000001;
  return round_half_away(t) / s;
}

namespace {

// The rounding and the change test of setup for one register.
struct RoundedPair {
  double cur, out;
  bool differs;
};
RoundedPair round_pair(double cur, double out, int32_t d, bool diameter) {
  RoundedPair p;
  double a, b;
  if (diameter) {
    a = rnd(cur * 2.0, d);
    b = rnd(out * 2.0, d);
    p.cur = a / 2.0;
    p.out = b / 2.0;
  } else {
    a = p.cur = rnd(cur, d);
    b = p.out = rnd(out, d);
  }
  const double e = power_of_ten(-(d + 2));
  p.differs = e / 10.0 + std::fabs(a - b) >= e;
  return p;
}

// setup rounds both values of every register of a move, and most registers keep them
// from one block to the next. Each register remembers the last pair of values it rounded
// (as bit patterns), under which decimals and diameter rule, and what came out: the same
// pair under the same rules gives the same result without rounding again. (The second
// time round a register holds what the first rounding left; from the third on it hits.)
constexpr uint32_t kKnown = 1, kDiameter = 2;

// The decimals d and the rule (kDiameter or 0) in one word, with kKnown set.
uint64_t rule_key(int32_t d, uint32_t rule) {
  return static_cast<uint64_t>(static_cast<uint32_t>(d)) << 32 | kKnown | rule;
}

// Rounds register r under the given rule and remembers the result.
[[gnu::noinline]] void round_register(int r, int32_t d, uint32_t rule) {
  double& cur = xcomon.cur(r);
  double& out = xcomon.out(r);
  RememberedPair& m = regrnd.pair[r - 1];
  const RoundedPair p = round_pair(cur, out, d, rule != 0);
  m.cur_in = std::bit_cast<uint64_t>(cur);
  m.out_in = std::bit_cast<uint64_t>(out);
  m.cur = p.cur;
  m.out = p.out;
  m.rules = rule_key(d, rule);
  m.differs = p.differs;
}

// Register r through setup; rule is kDiameter for a register written doubled, else 0.
inline void setup_register(int r, uint32_t rule) {
  const int32_t d = I(kRegisterDecimals + r);
  const RememberedPair& m = regrnd.pair[r - 1];
  double& cur = xcomon.cur(r);
  double& out = xcomon.out(r);
  const uint64_t differ = (m.cur_in ^ std::bit_cast<uint64_t>(cur)) | (m.out_in ^ std::bit_cast<uint64_t>(out)) |
                          (m.rules ^ rule_key(d, rule));
  if (differ != 0) round_register(r, d, rule);
  cur = m.cur;
  out = m.out;
  if (m.differs) L(kRegisterFlag + r) = 1;
}

}  // namespace

uint32_t diameter_registers() {
  auto bit = [](int r, bool on) { return on ? 1u << r : 0u; };
  // A lathe, a production centre turning among them: register 2, the turning axis.
  if (I(1) == 0) return bit(2, L(432) || (I(1300) > 0 && L(826))) | bit(5, L(692));
  if (I(1) == 1 && I(1300) > 0 && lmtdat.polar_mode)
    return bit(1, L(747)) | bit(2, L(826)) | bit(4, L(692));
  return 0;
}

bool diameter_register(int32_t r) { return r >= 1 && r <= 30 && ((diameter_registers() >> r) & 1u) != 0; }

void setup(int32_t first, int32_t last, int32_t flag) {
  if (first > last || first < 0 || last > kNumRegisters) return;
  if (first > 0 && last > 0) {
    // Registers 31 to 45 are left out: the G and M words go out as codes.
    const uint32_t diameters = diameter_registers();
    for (int r = first; r <= std::min(last, 30); ++r) setup_register(r, ((diameters >> r) & 1u) != 0 ? kDiameter : 0);
    for (int r = std::max(first, 46); r <= last; ++r) setup_register(r, 0);
  }
  if (flag == 1) gmsort();
}

bool function_codes_all_off() {
  static constexpr int32_t kAllOff[600] = {};
  return std::memcmp(&I(kCodeActive + 1), kAllOff, sizeof kAllOff) == 0;
}

void flgset(int32_t n, int32_t force) {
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
  // Every other code of the group goes off. The loop runs over all codes without a test
  // of n (n keeps its state), so that it compiles to a straight vector pass; with no code
  // on there is nothing to switch off.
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
    I(kCodeInForce + g) = n;
  }
}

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

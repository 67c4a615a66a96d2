// Index tables and rotary clamps: a 4th axis that is an index table is not written as an
// angle word but stepped from stop to stop by codes, moved to a stop by the stop's own M
// code, or (the three-digit table) told the angle digit by digit; contouring rotary axes are
// clamped while they stand and unclamped before they move, each clamp code a block of its
// own.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "syss/shar/text_helpers.h"

namespace {

// The stop table holds 36 stops: their angles R(860..895), their M codes I(1713..1748).
constexpr int32_t kStops = 36;
// The width of a clamp code text C(485..488).
constexpr int32_t kClampText = 24;

// The stop (1..n) of an angle within [0, 360): the first at or past it, else the last.
int32_t stop_of(double angle, int32_t n) {
  for (int32_t k = 1; k <= n; ++k)
    if (R(859 + k) >= angle) return k;
  return n;
}

// A block of the index table: with event codes it carries the event name C(event).
void index_block(int32_t first, int32_t event) {
  if (L(687)) stevnt(8, 0, C_view(event));
  setup(first, 75, 1);
}

// An axis that must move and is clamped is unclamped (code on + 1), one that must stand and
// is not is clamped (code on).
void clamp_for(bool move, int32_t& clamped, int32_t on) {
  if (move == (clamped != 0)) {
    acout(move ? on + 1 : on);
    clamped = move ? 0 : 1;
  }
}

}  // namespace

void rotsel() {
  L(8) = 1;
  if (I(983) != 5) I(895) = 2;
  int32_t n = I(984);
  if (n < 1) {
    block_sink().message(9, 0);
    return;
  }
  if (n > kStops) {
    block_sink().message(5, 0);
    n = kStops;
  }
  // A target that is not a number leaves the table where it stands.
  if (!std::isfinite(rmtdat.machine_point[3])) {
    block_sink().message(9, 0);
    rmtdat.machine_point[3] = rmtdat.prev_machine_point[3];
    return;
  }
  const double target = ang360(rmtdat.machine_point[3]);
  double& reg = rmtdat.output_point[3];
  double& previous = rmtdat.prev_output_point[3];
  const int32_t i = stop_of(target, n);
  const int32_t j = stop_of(ang360(previous), n);
  reg = previous = R(859 + i);
  // The table stands at the stop: a target between two stops is not the table's angle, and
  // the next rotary word must not turn it on from there.
  rmtdat.machine_point[3] = R(859 + i);
  if (I(983) == 6) {
    if (i == j) return;
    xcomon.cur(31) = I(1712 + i);
    L(kRegisterFlag + 31) = 1;
    index_block(31, 411);
    return;
  }
  // One step a stop, always the same way round.
  int32_t steps = i - j;
  if (steps < 0) steps += n;
  for (int32_t step = 0; step < steps; ++step) {
    if (I(983) == 3) {
      flgset(259, 1);
      index_block(31, 411);
    } else if (I(983) == 5) {
      L(kRegisterFlag + 17) = 1;
      setup(17, 75, 1);
    }
  }
}

void hypdex() {
  // The 4th axis as the table takes it: the sign of the angle gives the direction, whole
  // degrees, no angle word of its own.
  L(455) = 1;
  L(8) = 1;
  I(8) = 0;
  R(16) = 1.0;
  I(895) = 2;
  // A target that is not a number leaves the table where it stands.
  if (!std::isfinite(rmtdat.machine_point[3])) {
    block_sink().message(9, 0);
    rmtdat.machine_point[3] = rmtdat.prev_machine_point[3];
    return;
  }
  rotset(1);
  const double value = xcomon.cur(17);
  const int32_t base = value < 0.0 ? I(1705) : I(1704);
  // The table spells three digits: 999 is the largest angle it takes.
  const int32_t n = static_cast<int32_t>(std::min(std::fabs(value), 999.0));
  const int32_t h = n / 100;
  const int32_t t = (n - 100 * h) / 10;
  const int32_t u = n - 100 * h - 10 * t;
  flgset(18, 1);
  for (int32_t digit : {h, t, u}) {
    xcomon.cur(31) = base + digit;
    L(kRegisterFlag + 31) = 1;
    if (L(687)) stevnt(8, 0, C_view(408));
    setup(31, 75, 1);
  }
}

void aclamp(int32_t k) {
  if (!L(793) || I(1685) > 1 || k < 1 || k > 4) return;
  int32_t& known = lmtdat.clamp_states[0];
  int32_t& clamped4 = lmtdat.clamp_states[1];
  int32_t& clamped5 = lmtdat.clamp_states[2];
  const bool move4 = k == 1 || k == 3, move5 = k == 2 || k == 3;
  // The first call finds each axis the other way from what it needs, so that both codes go
  // out.
  if (!known) {
    clamped4 = move4;
    clamped5 = move5;
    known = 1;
  }
  clamp_for(move4, clamped4, 1);
  clamp_for(move5, clamped5, 3);
}

void acout(int32_t k) {
  if (k < 1 || k > 4) return;
  const int32_t length = std::clamp<int32_t>(I(2137 + k), 0, kClampText);
  if ((k <= 2 ? I(895) : I(896)) != 1 || length == 0) return;
  if (L(431)) {
    // The dwell goes out in a block of its own, without the words waiting for the move.
    static constexpr std::array<int32_t, kNumRegisters> kNone{};
    savaw(kNone);
    double seconds = R(115);
    dwlset(seconds);
    setup(31, 31, 1);
    restaw();
  }
  if (lclrdt.startup_pending) initsb();
  std::span<char> image = block_image();
  std::fill(image.begin(), image.end(), ' ');
  if (outrun.optional_skip) image[0] = '/';
  nsub();
  int32_t n = kBlockImageLength;
  strip(image, n);
  // The code text, blank-filled to its full width, after I(1687) blanks.
  n = std::min<int32_t>(n + std::max<int32_t>(I(1687), 0), kBlockImageLength - kClampText);
  const std::string_view code = C_view(484 + k).substr(0, static_cast<size_t>(length));
  std::copy(code.begin(), code.end(), image.begin() + n);
  n += kClampText;
  if (I(749) > 0) {
    const int32_t width = std::clamp<int32_t>(I(589), 1, kListingLineLength);
    const std::string_view text(image.data(), static_cast<size_t>(kBlockImageLength));
    block_sink().listing_line(text.substr(0, static_cast<size_t>(width)));
    if (n > width) block_sink().listing_line(text.substr(static_cast<size_t>(width), static_cast<size_t>(width)));
  }
  addeob(image, n);
  strspc(image, n, I(1686));
  if (I(750) > 0 && n > 0) block_sink().nc_record(std::string_view(image.data(), static_cast<size_t>(n)));
  std::fill(image.begin(), image.end(), ' ');
  add_tape_length(n);
}

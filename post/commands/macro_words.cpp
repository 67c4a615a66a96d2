// Subroutine (macro) and loop words: MACST, MACND, MACALL, STLOOP and NDLOOP.
#include <cmath>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/output_state.h"
#include "post/output/output_run.h"
#include "post/commands/words.h"
#include "post/commands/handlers.h"
#include "post/commands/handlers_tools.h"
#include "post/commands/handlers_words.h"
#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"

namespace {

constexpr int32_t kMaxLoops = 10;
constexpr int32_t kRepeat = 254;
constexpr int32_t kMacroEvent = 407;

// Counts from 1 and checks no range, so callers test value_count_at first.
double value(int j) { return rclrdt.values[j - 1]; }

void force(int32_t r, double v) {
  xcomon.cur(r) = v;
  L(kRegisterFlag + r) = 1;
}

// A block of registers first..last with the sequence number left off when off is set.
void block_without_number(int32_t off, int32_t first, int32_t last, int32_t event) {
  // Numbering is suppressed for this one block only; the saved state goes back even if it was
  // already off.
  const int32_t saved = outrun.sequence_on;
  if (off) outrun.sequence_on = 0;
  code_block(first, last, event);
  outrun.sequence_on = saved;
}

}  // namespace

void macst() {
  if (value_count_at(1) < 1) { pp_error(7, 0); return; }
  force(47, value(1));
  block_without_number(L(604), 47, 47, kMacroEvent);
}

void macnd() {
  // Only the flag is set: register 48 goes out with whatever value it already holds.
  L(kRegisterFlag + 48) = 1;
  block_without_number(L(603), 48, 48, kMacroEvent);
}

void macall() {
  if (L(602)) flgset(428, 1);
  static constexpr int32_t list[5] = {0, 196, 72, kRepeat, 88};
  int32_t position = 0, option = 0;
  const int32_t last = iclrdt.minor_word_count + 1;
  // Position 1 stands for the values ahead of the first minor word and is skipped when there are
  // none: with two minor words and no such values, k runs 2, 3.
  for (int32_t k = value_count_at(1) > 0 ? 1 : 2; k <= last; ++k) {
    find(list, 5, k, option, position);
    switch (option) {
      case 1:
      case 2:
        // This error ends the command with no block, whereas a refused case 3, 4 or 5 is reported
        // and the block still follows.
        if (value_count_at(k) < 1) { pp_error(6, k); return; }
        force(49, value(position));
        if (option == 2 && value_count_at(k) >= 2 && I(938) == 1) force(60, value(position + 1));
        break;
      case 3:
        if (I(3900) == 1) flgset(427, 0);
        else pp_error(3, k);
        break;
      case 4:
        if (I(928) == 1 && value_count_at(k) >= 1) force(50, value(position));
        else if (I(928) == 2) pp_error(3, k);
        break;
      case 5:
        if (I(3899) == 1) flgset(426, 0);
        else pp_error(3, k);
        break;
      default:
        pp_error(7, k);
        return;
    }
  }
  block_without_number(L(434), 32, 32, kMacroEvent);
}

void stloop() {
  if (!outrun.sequence_on) { pp_error(104, 0); return; }
  if (hwords.loop_level >= kMaxLoops) { pp_error(106, 0); return; }
  // Levels run 1 to 10, so counts fill I(1648) to I(1657) and block numbers I(1658) to I(1667); a
  // higher kMaxLoops would make the two tables overlap.
  const int32_t level = ++hwords.loop_level;
  I(1647 + level) = value_count_at(1) >= 1 ? whole_part(value(1)) : 0;
  I(1657 + level) = whole_part(xcomon.cur(46) + R(1210));
}

void ndlpsb() {
  if (hwords.loop_level <= 0) { pp_error(105, 0); return; }
  if (value_count_at(1) < 1) { pp_error(6, 0); return; }
  // Must be read before the level drops, so that the innermost open loop closes first.
  xcomon.cur(49) = I(1657 + hwords.loop_level);
  L(kRegisterFlag + 49) = 1;
  --hwords.loop_level;
  // The first position has at least one value here, so a total of two guarantees that value(2)
  // exists.
  if (iclrdt.minor_word_count >= 1 && word_at(2) == kRepeat && value_count_at(1) + value_count_at(2) >= 2) {
    force(50, value(2));
  } else if (iclrdt.minor_word_count >= 1) {
    pp_error(3, 1);
  }
  code_block(49, 49, 412);
}

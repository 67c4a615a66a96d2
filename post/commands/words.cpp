// The words of the current post-command record, refusal and the code block of the post words.
#include "post/commands/words.h"

#include <cmath>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "post/output/messages.h"
#include "post/output/output.h"

// Gives the command handlers their view of the current record: words and value counts are read by
// position, and find matches a word against a handler's list while it keeps a running number into
// the record's flat value list. That number lives in wrdfnd between calls, so a handler must walk
// the positions in ascending order, starting with a position argument of 0.
wrdfnd_area wrdfnd = {1};

void refuse_command() { pp_error(2, 0); }

int32_t word_at(int32_t k) {
  if (k == 0) return iclrdt.major_word;
  if (k < 1 || k > kClSlots) return 0;
  return iclrdt.words[k - 1];
}

int32_t value_count_at(int32_t k) {
  if (k < 1 || k > kClSlots) return 0;
  return iclrdt.value_counts[k - 1];
}

void find(const int32_t* list, int32_t n, int32_t k, int32_t& option, int32_t& position) {
  if (position == 0) wrdfnd.running_value = 1;
  const int32_t code = word_at(k);
  option = n + 1;
  // A position outside the record matches nothing.
  if (k < 0 || k > kClSlots) return;
  for (int32_t i = 1; i <= n; ++i) {
    if (list[i - 1] == code) { option = i; break; }
  }
  if (option == n + 1) return;
  // Words matched in turn with 2, 0 and 1 values get the positions 1, 3 and 3. A word without
  // values gets the number of a later word's value, so the count must be checked before the value
  // is read.
  position = wrdfnd.running_value;
  wrdfnd.running_value += value_count_at(k);
}

bool values_in_reach() {
  int32_t v = 0;  // values of the positions before k
  // With 3 minor words the positions run from 1 to 4, as position 1 holds only values.
  for (int32_t k = 1; k <= iclrdt.minor_word_count + 1 && k <= kClSlots; ++k) {
    const int32_t n = value_count_at(k);
    for (int32_t i = 0; i < n && v + i < kClValues; ++i) {
      if (!cl_value_in_reach(rclrdt.values[v + i])) {
        pp_error(9, k);
        return false;
      }
    }
    v += n;
  }
  return true;
}

bool magnitude_in_reach(double v) {
  if (!cl_value_in_reach(v)) return false;
  return v == 0.0 || std::fabs(v) * kMaxClValue >= 1.0;
}

bool quotient_in_reach(double a, double b, double& q) {
  const double m = std::fabs(a), d = std::fabs(b);
  // Zero for a skips the lower limit, because 0 is an acceptable quotient.
  if (d == 0.0 || m > kMaxClValue * d || (m != 0.0 && m * kMaxClValue < d)) return false;
  q = a / b;
  return true;
}

bool minor_word_valid(int32_t validity, int32_t k) {
  if (validity == 2) { pp_error(3, k); return false; }
  if (validity == 3) return false;
  return true;
}

void code_block(int32_t first, int32_t last, int32_t event) {
  if (L(687) != 0) stevnt(8, 0, C_view(event));
  setup(first, last, 1);
}

void code_block(int32_t code, int32_t repeat, int32_t first, int32_t last, int32_t event) {
  flgset(code, repeat);
  code_block(first, last, event);
}

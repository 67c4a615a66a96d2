// The values of a CL record read ahead (rdahed), as the motion routines that look past
// the current record take them: the record as the file holds it, before the reader has
// scaled or checked it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "include/cl_record.h"
#include "post/output/output_run.h"

// Record classes (the record's class word divided by 1000).
namespace ahead {
constexpr int32_t kSource = 1;
constexpr int32_t kPost = 2;
constexpr int32_t kCircle = 3;
constexpr int32_t kMotion = 5;
constexpr int32_t kMultiAxis = 9;
constexpr int32_t kFini = 14;
}  // namespace ahead

// A value the CL reader would take as a coordinate (cl_value_in_reach); a subnormal reads
// as 0, as the reader makes it.
inline bool ahead_sound(double& v) {
  if (!cl_value_in_reach(v)) return false;
  if (std::fpclassify(v) == FP_SUBNORMAL) v = 0.0;
  return true;
}

// Values first .. first + n - 1 (0-based) of the record's split values into out, when the
// record has them and each is sound.
inline bool ahead_values(const ClAheadRecord& r, int32_t first, int32_t n, double* out) {
  int32_t count = 0;
  for (int32_t j = 0; j <= r.minor_word_count && j < 64; ++j) count += r.counts[j];
  if (first < 0 || first + n > count || first + n > 64) return false;
  for (int32_t k = 0; k < n; ++k) {
    out[k] = r.values[first + k];
    if (!ahead_sound(out[k])) return false;
  }
  return true;
}

// Items first .. first + n - 1 (1-based) of the record as it was read, each 8 bytes a
// double, when the record has them and each is sound.
inline bool ahead_items(const ClAheadRecord& r, int32_t first, int32_t n, double* out) {
  if (first < 1 || first + n - 1 > r.item_count || 4 + 2 * (first + n - 1) > 256) return false;
  for (int32_t k = 0; k < n; ++k) {
    std::memcpy(&out[k], r.record + 4 + 2 * (first - 1 + k), sizeof(double));
    if (!ahead_sound(out[k])) return false;
  }
  return true;
}

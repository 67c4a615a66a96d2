// Word order of the block: the position of every entry (75 word addresses, then the 600
// function codes as entries 76..675) and the entry at every position.
#include <algorithm>
#include <array>

#include "include/machine_data.h"
#include "post/mdata/mdata.h"

namespace {

constexpr int kNumAddresses = 75;
constexpr int kNumEntries = 675;
constexpr int kMaxRank = 36;
constexpr int kGWord = 32;  // the word address that gives G codes their place
constexpr int kMWord = 31;  // and M codes theirs

int32_t& position(int e) { return I(6548 + e); }

// A valid word address, or a valid code of a functional group in use.
bool entry_valid(int e) {
  if (e <= kNumAddresses) return I(kRegisterValid + e) == 1;
  const int n = e - kNumAddresses;
  if (I(kCodeValid + n) != 1) return false;
  const int32_t g = I(kCodeGroup + n);
  return g >= 1 && g <= 100 && I(kGroupInUse + g) == 1;
}

}  // namespace

void vldmap() {
  word_order_written();
  std::array<int32_t, kNumEntries + 1> first{};  // positions before they are made unique
  int32_t next = 0;
  for (int v = 1; v <= kMaxRank; ++v)
    for (int r = 1; r <= kNumAddresses; ++r)
      if (I(1213 + r) == v) first[r] = ++next;
  for (int n = 1; n <= kNumEntries - kNumAddresses; ++n) {
    const int32_t type = I(kCodeType + n);
    first[kNumAddresses + n] = type == 1 ? first[kGWord] : type == 2 ? first[kMWord] : 0;
  }

  std::array<int32_t, kNumEntries + 1> unique{};
  int32_t counter = 0;
  for (int i = 1; i <= kNumAddresses; ++i) {
    if (first[kGWord] != 0 && i == first[kGWord]) {
      // The G codes first, in two passes from the last entry down; the first pass takes
      // those whose item I(kCodeGroup + e) is not 1.
      std::array<bool, kNumEntries + 1> taken{};
      for (int e = kNumEntries; e > kNumAddresses; --e)
        if (first[e] == i && I(kCodeGroup + e) != 1) { unique[e] = ++counter; taken[e] = true; }
      for (int e = kNumEntries; e > kNumAddresses; --e)
        if (first[e] == i && !taken[e]) unique[e] = ++counter;
      for (int e = kNumAddresses; e >= 1; --e)
        if (first[e] == i) unique[e] = ++counter;
    } else {
      for (int e = kNumEntries; e >= 1; --e)
        if (first[e] == i) unique[e] = ++counter;
    }
  }
  for (int e = 1; e <= kNumEntries; ++e) position(e) = unique[e];
  colsor();
}

void colsor() {
  word_order_written();
  // The count is a machine data item: never past the 675 slots of the order list.
  const int32_t count = std::min<int32_t>(I(7901), kNumEntries);
  // At each position the first valid entry that has it, else the last one found: the
  // entries in rising order, each taken at its position until a valid one is.
  std::array<int32_t, kNumEntries + 1> chosen{};
  std::array<bool, kNumEntries + 1> settled{};
  for (int e = 1; e <= kNumEntries; ++e) {
    const int32_t p = position(e);
    if (p < 1 || p > count || settled[static_cast<size_t>(p)]) continue;
    chosen[static_cast<size_t>(p)] = e;
    settled[static_cast<size_t>(p)] = entry_valid(e);
  }
  for (int p = 1; p <= count; ++p) I(7223 + p) = chosen[static_cast<size_t>(p)];
}

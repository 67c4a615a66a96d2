// The machine data: six global areas of numbered items and the start table of the
// character items. Items keep their 1-based numbers: I(589), R(102), C(111), L(756),
// M(6), H(3).
#pragma once

#include <cassert>
#include <cstdint>
#include <span>
#include <string_view>

constexpr int kNumI = 8107;
constexpr int kNumR = 1309;
constexpr int kNumC = 1109;
constexpr int kCcomonSize = 29069;
constexpr int kNumL = 967;
constexpr int kNumM = 98;
constexpr int kNumH = 999;
constexpr int kHistoryLength = 70;

struct icomon_area { int32_t item[kNumI]; };
struct rcomon_area { double item[kNumR]; };
struct ccomon_area { char text[kCcomonSize]; };
struct chrcom_area { int32_t start[kNumC + 1]; };  // 1-based positions in ccomon
struct lcomon_area { int32_t item[kNumL]; };        // 0 false, 1 true
struct mcomon_area { double item[kNumM]; };         // lengths, held in inches
struct hcomon_area { char line[kNumH][kHistoryLength]; };

extern icomon_area icomon;
extern rcomon_area rcomon;
extern ccomon_area ccomon;
extern chrcom_area chrcom;
extern lcomon_area lcomon;
extern mcomon_area mcomon;
extern hcomon_area hcomon;
extern int32_t revcom;  // the data-layout version of the program

inline int32_t& I(int n) { assert(n >= 1 && n <= kNumI); return icomon.item[n - 1]; }
inline double& R(int n) { assert(n >= 1 && n <= kNumR); return rcomon.item[n - 1]; }
inline int32_t& L(int n) { assert(n >= 1 && n <= kNumL); return lcomon.item[n - 1]; }
inline double& M(int n) { assert(n >= 1 && n <= kNumM); return mcomon.item[n - 1]; }
inline std::span<char, kHistoryLength> H(int n) {
  assert(n >= 1 && n <= kNumH);
  return std::span<char, kHistoryLength>(hcomon.line[n - 1], kHistoryLength);
}
// C(k) through the start table: its characters, blank-padded to the item's length.
inline int C_length(int k) {
  assert(k >= 1 && k <= kNumC);
  return chrcom.start[k] - chrcom.start[k - 1];
}
inline std::span<char> C(int k) {
  assert(k >= 1 && k <= kNumC);
  return std::span<char>(ccomon.text + chrcom.start[k - 1] - 1, static_cast<size_t>(C_length(k)));
}
inline std::string_view C_view(int k) {
  std::span<char> s = C(k);
  return std::string_view(s.data(), s.size());
}
// Stores a text into C(k): cut at the item's length, blank-padded when shorter.
inline void C_set(int k, std::string_view text) {
  std::span<char> s = C(k);
  const size_t n = text.size() < s.size() ? text.size() : s.size();
  for (size_t j = 0; j < s.size(); ++j) s[j] = j < n ? text[j] : ' ';
}

// The run-time text of ccomon after C(1109) (1-based positions and lengths).
constexpr int kCItemsLength = 24964;       // characters of C(1..1109)
constexpr int kEobTokenPos = 24965;        // "<EOB>", 5 characters
constexpr int kEobTokenLength = 5;
constexpr int kLfTokenPos = 24970;         // "<LF>", 4 characters
constexpr int kLfTokenLength = 4;
constexpr int kCrTokenPos = 24974;         // "<CR>", 4 characters
constexpr int kCrTokenLength = 4;
constexpr int kBlockImagePos = 24978;      // the NC block being built, by column
constexpr int kBlockImageLength = 3960;
constexpr int kListingLinePos = 28938;     // the listing value line
constexpr int kListingLineLength = 132;
static_assert(kListingLinePos + kListingLineLength - 1 == kCcomonSize);

inline std::span<char> ccomon_text(int pos, int length) {
  assert(pos >= 1 && length >= 0 && pos + length - 1 <= kCcomonSize);
  return std::span<char>(ccomon.text + pos - 1, static_cast<size_t>(length));
}
inline std::span<char> block_image() { return ccomon_text(kBlockImagePos, kBlockImageLength); }
inline std::span<char> listing_value_line() {
  return ccomon_text(kListingLinePos, kListingLineLength);
}

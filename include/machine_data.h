// The machine data: six global areas of numbered items and the start table of the
// character items. Items keep their 1-based numbers: I(589), R(102), C(111), L(756),
// M(6), H(3).
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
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
// Copies n characters (0 to 32) from one text to another that does not overlap it, in
// two overlapping moves of the first and the last 16, 8 or 4, or for fewer than 4 as the
// first, the middle and the last.
inline void copy_short(char* to, const char* from, int n) {
  if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}
// Stores a text into C(k): cut at the item's length, blank-padded when shorter.
// The characters go with one move (of two eight-character halves for 8 to 16) and the
// padding with one fill; a text that starts inside the item, before its first character,
// is copied a character at a time in rising order.
inline void C_set(int k, std::string_view text) {
  std::span<char> s = C(k);
  const size_t n = text.size() < s.size() ? text.size() : s.size();
  if (text.data() < s.data() && text.data() + n > s.data()) {
    for (size_t j = 0; j < s.size(); ++j) s[j] = j < n ? text[j] : ' ';
    return;
  }
  if (n >= 8 && n <= 16) {
    // Both eight-character halves are read before either is written, as a move does.
    uint64_t head, tail;
    std::memcpy(&head, text.data(), 8);
    std::memcpy(&tail, text.data() + n - 8, 8);
    std::memcpy(s.data(), &head, 8);
    std::memcpy(s.data() + n - 8, &tail, 8);
  } else if (n != 0) {
    std::memmove(s.data(), text.data(), n);
  }
  if (n < s.size()) std::memset(s.data() + n, ' ', s.size() - n);
}

// Bases of the item tables: entry n of a table is the item base + n (n from 1), so that an
// item in code keeps the number the machine data file gives it (I(kCodeActive + n) is
// I(5273 + n)).
// Function codes n = 1..600.
constexpr int kCodeText = 493;         // C(493 + n): the text of code n
constexpr int kCodeGroup = 2173;       // I(2173 + n): its functional group
constexpr int kCodeModality = 2773;    // I(2773 + n): 1 it is not modal (0 modal)
constexpr int kCodeValid = 3473;       // I(3473 + n): the machine has code n
constexpr int kCodeTextLength = 4073;  // I(4073 + n): the characters of its text
constexpr int kCodeType = 4673;        // I(4673 + n): its type (1 a G code)
constexpr int kCodeActive = 5273;      // I(5273 + n): code n is on, due in the next block
// Whether a function code may be on (I(5274) .. I(5873)): every write that can switch one
// on says so (codes_may_be_on), and a pass over the table that finds them all off clears
// it, so that the blocks of a toolpath, where no code is on, need no pass at all.
struct codtrk_area {
  bool maybe_on = true;
};
extern codtrk_area codtrk;
inline void codes_may_be_on() { codtrk.maybe_on = true; }
// The word order of the block (the positions I(6549..7223), the entry at each position
// I(7224..7898)) is written only while machine data are set up, and every such write is
// noted (word_order_written): the block builder keeps the order of its word entries while
// the count of those notes is unchanged.
struct wrdtrk_area {
  uint32_t writes = 0;
};
extern wrdtrk_area wrdtrk;
inline void word_order_written() { ++wrdtrk.writes; }
// Functional groups g = 1..100.
constexpr int kGroupInUse = 3373;      // I(3373 + g): group g is in use
constexpr int kCodeInForce = 7904;     // I(7904 + g): the code in force of group g (0 none)
// Word addresses (output registers) r = 1..75.
constexpr int kRegisterName = 8;          // C(8 + r): the address name of register r
constexpr int kRegisterPoint = 11;        // L(11 + r): its value is written with a point
constexpr int kRegisterDigits = 138;      // I(138 + r): digits of its number format
constexpr int kRegisterDecimals = 213;    // I(213 + r): decimals
constexpr int kRegisterZeros = 288;       // I(288 + r): zero suppression
constexpr int kRegisterColumn = 438;      // I(438 + r): its column in the listing
constexpr int kRegisterNameLength = 513;  // I(513 + r): characters of its address name
constexpr int kRegisterValid = 878;       // I(878 + r): register r may be written
constexpr int kRegisterFlag = 892;        // L(892 + r): register r is due in the next block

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
// The columns of the block image that may hold text are 1 .. used_to; the rest are blanks.
// block_image() hands out the whole image to write, so after it any column may be in use;
// the block builder, which lays the words in, notes the columns it writes itself
// (block_image_noted), so that finding the end of a block looks at those columns only.
// The builder also notes each run of columns it writes (note_image_segment): while
// segment_count is not negative, every column outside those runs is blank, so that the
// record of the block is made from the runs alone. Past kMaxSegments runs, or after the
// image was handed out whole, segment_count is -1 and every column counts.
struct ImageSegment {
  int16_t from, to;  // columns, 1-based, inclusive
};
struct imgtrk_area {
  static constexpr int kMaxSegments = 32;
  int32_t used_to = kBlockImageLength;
  int32_t segment_count = -1;
  ImageSegment segment[kMaxSegments];
};
extern imgtrk_area imgtrk;
inline std::span<char> block_image() {
  imgtrk.used_to = kBlockImageLength;
  imgtrk.segment_count = -1;
  return ccomon_text(kBlockImagePos, kBlockImageLength);
}
// The image for a writer that notes the columns it writes (note_image_columns).
inline std::span<char> block_image_noted() { return ccomon_text(kBlockImagePos, kBlockImageLength); }
inline void note_image_columns(int32_t last) {
  if (last > imgtrk.used_to) imgtrk.used_to = last < kBlockImageLength ? last : kBlockImageLength;
}
// Columns from .. to (1 <= from <= to <= kBlockImageLength) written.
inline void note_image_segment(int32_t from, int32_t to) {
  note_image_columns(to);
  const int32_t k = imgtrk.segment_count;
  if (k < 0) return;
  if (k == imgtrk_area::kMaxSegments) {
    imgtrk.segment_count = -1;
    return;
  }
  imgtrk.segment[k] = ImageSegment{static_cast<int16_t>(from), static_cast<int16_t>(to)};
  imgtrk.segment_count = k + 1;
}
// The image is blank: nothing written since.
inline void note_image_blank() {
  imgtrk.used_to = 0;
  imgtrk.segment_count = 0;
}
inline std::span<char> listing_value_line() {
  return ccomon_text(kListingLinePos, kListingLineLength);
}

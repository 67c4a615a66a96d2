// The output modules' own state between calls, each area read and written by its module
// alone (the run state that the post words set is outrun, output_run.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "include/machine_data.h"
#include "include/output_state.h"
#include "post/output/messages.h"
#include "post/output/output.h"
#include "post/output/output_run.h"

#ifdef __SSE2__
// The bits in which the n items from a (n at least 4) differ from those kept from b, OR-ed
// into one vector: the run in steps of four, its last few items with the four that end it
// (some of them compared again). Fixed n: the comparison is laid out in full.
template <int n>
[[gnu::always_inline]] inline __m128i items_differ(const int32_t* a, const int32_t* b) {
  static_assert(n >= 4);
  auto four = [&](int k) {
    return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k)));
  };
  __m128i differ = four(n - 4);
#pragma GCC unroll 32
  for (int k = 0; k + 4 < n; k += 4) differ = _mm_or_si128(differ, four(k));
  return differ;
}
#endif

// Whether the n items from a are those from b (n at least 4). The block's compares of a
// register's items against those kept run on every block: laid out in full in vector
// registers where the machine has them, without a library call.
template <int n>
[[gnu::always_inline]] inline bool same_items(const int32_t* a, const int32_t* b) {
#ifdef __SSE2__
  return _mm_movemask_epi8(_mm_cmpeq_epi8(items_differ<n>(a, b), _mm_setzero_si128())) == 0xFFFF;
#else
  return std::memcmp(a, b, n * sizeof(int32_t)) == 0;
#endif
}

// ---- The block builder (block_builder.cpp) -----------------------------------------------
constexpr int kBuilderListingSize = kBlockImageLength + 2 * kListingLineLength;
struct bldbuf_area {
  // The listing text of the block being written: the block text and the value columns.
  char listing_text[kBuilderListingSize] = {};
  // Characters 0 .. listing_dirty - 1 of listing_text may hold text; the rest are blanks.
  int32_t listing_dirty = kBuilderListingSize;
  // The start of the blank tail of the block image as format last found it, and where it
  // began in the block before that one.
  int32_t image_blank_from = kBlockImageLength;
  int32_t before_last_blank_from = kBlockImageLength;
  // The NC text of the block being written: the block image and its end of block.
  char nc_block[kBlockImageLength + 256] = {};
  // The messages given while words and codes are laid into the image, counted: the walk of
  // output relies on nothing else happening between two words.
  uint32_t word_messages = 0;
  // Set by gmsort just before it has output write the block, when it found no code on and
  // nothing changed the codes since: output need not look at the codes again.
  bool codes_known_off = false;
  // The registers that may be written (bit r), made from the items I(879 .. 953) kept
  // beside them; made again when the items differ.
  bool valid_known = false;
  int32_t valid_seen[kNumRegisters] = {};
  uint64_t valid_mask[2] = {};
  // The number format of each register's word as the builder last read it (the digits,
  // decimals, zero suppression and point items and the point code I(8014)), made again when
  // an item differs: the kind of format xlrcs_text writes for units below below, with
  // coordinate_text (kCoordinate, point as the point) or whole_places_text (kWholePlaces, in
  // places digits), or kGeneral.
  struct WordNumber {
    static constexpr int8_t kGeneral = 0, kCoordinate = 1, kWholePlaces = 2;
    int32_t digits = -1, decimals = -1, zeros = -1, point_flag = -1, point_code = -1;
    int8_t kind = kGeneral;
    int8_t places = 0;
    char point = ' ';
    uint64_t below = 0;
    // The word's text before its sign: "/" where the word takes it, then the address
    // without the blanks after it; made from the first eight characters of the address
    // name, its length item and whether the word takes "/" (kept beside it), for an
    // address of at most eight characters (address_known).
    bool address_known = false;
    bool slash = false;
    int8_t address_length = 0;
    int32_t letters = 0;
    uint64_t name = 0;
    char address[16] = {};
  } word_number[kNumRegisters];
  // The registers of the word order as its walk meets them, made from the order's items
  // when the count of their writes (wrdtrk) or their number I(7901) was other: walk_at[r] is
  // the entry at which register r is first met (0 when never), rising_order whether the
  // registers are first met in rising order.
  struct WalkOrder {
    bool known = false;
    uint32_t writes = 0;
    int32_t count = 0;
    bool rising_order = false;
    uint64_t met[2] = {};
    int16_t walk_at[kNumRegisters + 1] = {};
  } walk_order;
  // The text of each listing value column as putcm last made it, and the value it made it
  // from (the bits of xcomon.listing[c - 1], side by side so that all ten are compared at
  // once): a column whose value is unchanged keeps its text while the layout below holds.
  // Bit c - 1 of columns_known: column c's text is that of column_value[c - 1].
  struct ValueColumn {
    char text[12];
  } value_column[10];
  uint64_t column_value[10] = {};
  uint32_t columns_known = 0;
  // Where putcm places the value columns, worked out from the items it was made from (kept
  // beside it): the widths, formats and spacing I(591 .. 641), the columns printed
  // L(387 .. 396), the point flags L(419 .. 428), the machine type I(1), the first column
  // I(8107) and the point code I(8014). Made again, and every column's text with it, when
  // any of them differs.
  struct ValueLayout {
    bool known = false;
    int32_t formats[51] = {};
    int32_t printed[10] = {};
    int32_t points[10] = {};
    int32_t machine = 0, first = 0, point = 0;
    // The printed columns in order: the column (1 .. 10) and the columns from .. to of the
    // value line that it fills.
    struct Place {
      int32_t column, from, to;
    } place[10] = {};
    int32_t places = 0;
    // The printed columns (bit c - 1), and for each (recipe[c - 1]) what making its text
    // and laying it into the line take: a quick column (below not 0) shows units below
    // below, its number ends at place end of the text (one before in mode 2 when shorter
    // than the field), of its eight digit places at most hidden_most leading zeros are left
    // out, and it has digit_chars characters with none left out; the line columns it keeps
    // (those no later column fills; none when the line is made whole each time) are
    // own_from .. own_from + own_count - 1 (0-based), from its text's character from_text on.
    uint32_t printed_columns = 0;
    struct ColumnRecipe {
      uint64_t below;
      int16_t own_from, own_count, from_text;
      int8_t decimals, end, hidden_most, digit_chars;
      bool with_point, sign_place, left_when_short;
      char point;
    } recipe[10] = {};
    // The value line as the columns' texts last made it (blank where no column writes),
    // kept when every place keeps one run of columns within its text (incremental): a
    // column whose text changed is written into it alone.
    bool incremental = false;
    char line[kListingLineLength];
  } value_layout;
};
extern bldbuf_area bldbuf;

// ---- The rounding of the registers (registers.cpp) ----------------------------------------
// The rules of a rounding in one word: the decimals d in the high half, kRuleDiameter for a
// register written doubled (its value doubled, rounded and halved), kRuleKnown always.
inline constexpr uint32_t kRuleKnown = 1, kRuleDiameter = 2;
inline uint64_t rule_key(int32_t d, uint32_t rule) {
  return static_cast<uint64_t>(static_cast<uint32_t>(d)) << 32 | kRuleKnown | rule;
}
// A value a that rnd(., d) gave, d of 0 to 22, is given again by rnd(a, d), bit for bit,
// when a is not -0 and |a| is below 2^39 / 10^d. a is then W / 10^d for a whole W of
// magnitude below 2^40 (+0 for a W of +0), rounded once (W itself for d of 0); a * 10^d is
// within 2^-12 of W, with the millionth added and rounded within 10^-3 of it, so that the
// rounding half away from zero on the side of a's sign gives W again, and W / 10^d is the
// same quotient as before. (-0 is not: it rounds to +0.)
inline constexpr auto kSettledBelow = [] {
  std::array<double, 23> t{};
  double power = 1.0;  // 10^d, exact up to 10^22
  for (size_t d = 0; d < t.size(); ++d, power *= 10.0) t[d] = 549755813888.0 / power;  // 2^39 / 10^d
  return t;
}();
// The bound of rounding_settles as the bits of |a| below which it holds: for magnitudes (the
// sign bit clear) the order of the bits is that of the values, a NaN's above infinity's.
// Decimals outside 0 to 22 have the bound 0, which no magnitude is below.
inline uint64_t settled_below_bits(int32_t d) {
  return static_cast<uint32_t>(d) <= 22 ? std::bit_cast<uint64_t>(kSettledBelow[static_cast<size_t>(d)]) : 0;
}
// rounding_settles on a's bits against the bound bits of settled_below_bits: compared as
// whole numbers, so that no value (a NaN among them) raises a floating-point exception.
inline bool settles_below(uint64_t a, uint64_t below) {
  return (a & ~(1ULL << 63)) < below && a != std::bit_cast<uint64_t>(-0.0);
}
inline bool rounding_settles(double a, int32_t d) {
  return settles_below(std::bit_cast<uint64_t>(a), settled_below_bits(d));
}

// The units of a rounding not known (see RememberedPair::units).
inline constexpr uint64_t kNoUnits = ~0ULL;
// rnd(value, d), bit for bit, for decimals d of 0 to 22, and in units the magnitude of the
// whole number W that the rounding divided by 10^d (for d of 0, W is the result), where it is
// below 2^36; kNoUnits otherwise.
//
// The units are those quick_units finds in the result a (a not -0, decimals 0 to 15): a is
// W / 10^d rounded once, and |a| * 10^d rounded again is within 2^-51 |W| of |W|, below
// 2^-15 for |W| below 2^36, so that it stays below 2^36 and its fraction lies within 2^-15 of
// 0 or 1, never near one half: the binary rounding gives |W|. A W of 1 or more gives an |a|
// of about 10^-d, above the 0.05 * 10^-d below which a magnitude is 0; a W of +0 gives +0,
// which is below it. The check build compares the two where the word is written.
[[gnu::always_inline]] inline double rnd_keeping_units(double value, int32_t d, uint64_t& units) {
  double whole, a;
  if (d == 0) {
    a = whole = rnd_units(value);
  } else if (static_cast<uint32_t>(d) <= 22) {
    // As rnd: the whole number of the scaled value, divided back.
    const double s = kExactPowersOfTen[d];
    whole = scaled_whole(value, s);
    a = whole / s;
  } else {
    units = kNoUnits;
    return rnd(value, d);
  }
  const double magnitude = std::fabs(whole);
  units = magnitude < 68719476736.0 ? static_cast<uint64_t>(magnitude) : kNoUnits;  // 2^36; a NaN is not below it
  return a;
}

// What the last rounding of a register pair (current and last-output value) took and gave.
// setup rounds every register it looks at, and most registers hold the same pair from one
// block to the next: rounding again is skipped when the inputs and rules are those kept.
struct RememberedPair {
  uint64_t cur_in = 0, out_in = 0;
  // The rules as rule_key makes them; 0 before the first rounding. cur is then rnd(cur_in,
  // d) for the rules of d without kRuleDiameter.
  uint64_t rules = 0;
  double cur = 0.0, out = 0.0;
  // For rules without kRuleDiameter, the units of the rounding that gave cur
  // (rnd_keeping_units), or kNoUnits; kNoUnits under kRuleDiameter.
  uint64_t units = kNoUnits;
  bool differs = false;
};
// The rules of a register under the decimals and diameters setup last found, made again when
// they change: the rule_key, the bound of rounding_settles for its value (a register written
// doubled is settled where the doubled value is: below half the bound), and for decimals d
// of 0 to 22 the two bounds of its change test, e = 10^-(d + 2) and e / 10, exactly as the
// test works them out (0 for other decimals, whose test works them out in place).
struct RegisterRules {
  uint64_t key = 0;
  uint64_t settled_below = 0;
  double e = 0.0, e_tenth = 0.0;
};
struct regrnd_area {
  RememberedPair pair[kNumRegisters];
  RegisterRules rules[kNumRegisters];
  bool rules_known = false;
  // The decimals I(213 + r) and the registers written doubled as the last setup found
  // them: a register whose rule changed since is rounded again, marked or not.
  int32_t decimals_seen[kNumRegisters] = {};
  uint32_t diameters_seen = 0;
  // The registers whose remembered rounding differs from the last output (bit r).
  uint64_t differs[2] = {};
};
extern regrnd_area regrnd;

// ---- The numbered messages (messages.cpp) ------------------------------------------------
// The texts as the messages are printed, 132 characters each, blank-padded. Messages 49 to
// 52 carry the letter of the rotary axis they name, written in when they are given.
struct msgtab_area {
  char text[kMessageCount][kMessageLength];
};
extern msgtab_area msgtab;

// ---- The start-of-program lines (start_lines.cpp) ----------------------------------------
// The records that getpps and getool read ahead into. Each keeps what the last record read
// left beyond the items of the next one, as the routines read it.
struct strlin_area {
  ClAheadRecord getpps_record;
  ClAheadRecord getool_record;
};
extern strlin_area strlin;

// ---- The listing pages (listing_pages.cpp, nc_files.cpp) ---------------------------------
constexpr int kListingColumns = 132;
// A listing line being composed: columns 1..132, blank where nothing was placed.
struct LineBuffer {
  char c[kListingColumns];
  LineBuffer() { std::memset(c, ' ', sizeof c); }
  // Places text from column `from` on, never past column `last` (nor past 132) and never
  // before column 1: a field that would start before column 1 starts there.
  void put(int from, std::string_view text, int last = kListingColumns) {
    if (last > kListingColumns) last = kListingColumns;
    if (from < 1) from = 1;
    for (size_t k = 0; k < text.size() && from + static_cast<int>(k) <= last; ++k)
      c[from - 1 + static_cast<int>(k)] = text[k];
  }
  // Places text so that its last character stands in column `end`.
  void put_ending(int end, std::string_view text) { put(end - static_cast<int>(text.size()) + 1, text, end); }
  std::string_view view(int length = kListingColumns) const {
    return std::string_view(c, static_cast<size_t>(std::clamp(length, 0, kListingColumns)));
  }
  // Eight characters at a time.
  bool blank() const {
    static_assert(sizeof c % 4 == 0);
    constexpr uint64_t kBlanks = 0x2020202020202020ULL;
    uint64_t differ = 0;
    size_t k = 0;
    for (; k + 8 <= sizeof c; k += 8) {
      uint64_t w;
      std::memcpy(&w, c + k, sizeof w);
      differ |= w ^ kBlanks;
    }
    for (; k < sizeof c; ++k) differ |= static_cast<uint64_t>(static_cast<unsigned char>(c[k]) ^ ' ');
    return differ == 0;
  }
};
// The page header lines, built again for each machine-data file and each part name, and
// the part name they show.
// What the heading of the value columns is made from: the column start, the machine type,
// the spacing, the printed columns, their widths as the heading leaves them, the labels and
// the two names the absolute columns are headed with.
struct HeadingInputs {
  int32_t first = 0, machine = 0, spacing = 0;
  int32_t printed[10] = {};
  int32_t widths[10] = {};
  int32_t label_lengths[10] = {};
  int32_t name_lengths[2] = {};
  char labels[10][5] = {};
  char names[2][65] = {};
  // Compared as one run of bytes: the members leave no padding between or after them.
  bool operator==(const HeadingInputs& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
static_assert(sizeof(HeadingInputs) == 35 * sizeof(int32_t) + 50 + 130);
struct lsthdr_area {
  bool started = false;  // the part name has been taken
  bool built = false;
  char part_name[66] = {};
  int part_length = 0;
  char mdf[132] = {};
  int width = kListingColumns;
  LineBuffer line1, line2;
  // The part name and machine-data file fields (headr1, file2) as the last page header
  // found them, byte for byte (when started).
  char part_seen[66] = {};
  char mdf_seen[132] = {};
  // The heading of the value columns and the inputs it was made from (after making it).
  bool heading_known = false;
  HeadingInputs heading_inputs;
  LineBuffer heading;
};
extern lsthdr_area lsthdr;
// The listing and NC output writers: whether the first listing line of the run is still to
// come, and the NC or listing text with the codes outside 1 to 127 dropped (kept between
// calls so that writing it allocates nothing once it is long enough).
struct outwrt_area {
  bool first_line_pending = true;
  std::string filtered;
};
extern outwrt_area outwrt;

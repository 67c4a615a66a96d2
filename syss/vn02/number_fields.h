// Number fields: integers and reals written into blank-padded text fields, and a real
// read from one. These run for every word of every NC block: they format into the
// caller's field directly, with no stream and no heap.
//
// No routine writes outside the caller's field. A number too long for its field is cut
// to the field (its leading characters kept) and the routine reports it: xintc, xrealc
// and xlic return 1, xlrcs and xlisl set their overflow argument.
//
// Reals are rounded half up on their decimal value (the shortest decimal text that reads
// back as the same double), so 2.675 with 2 decimals gives 2.68.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

// 10^0 .. 10^22, each exact as a double (what std::pow(10.0, n) gives for them).
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// 10^k for k = 0..19.
inline constexpr auto kTenTo = [] {
  std::array<uint64_t, 20> t{};
  uint64_t p = 1;
  for (size_t k = 0; k < t.size(); ++k, p *= 10) t[k] = p;
  return t;
}();
// 0.05 units of the last of the given decimals (0 to 22): a magnitude below it is written
// as 0.
inline constexpr auto kSmallestShown = [] {
  std::array<double, 23> t{};
  double p = 1.0;
  for (int e = 0; e <= 22; ++e, p *= 10.0) t[static_cast<size_t>(e)] = 0.05 * (1.0 / p);
  return t;
}();

// The whole units of 10^-decimals (0 to 15) a positive magnitude rounds half up to, where
// that is decided in binary (a value of at most 2^36 units: there the scaled value is
// within a few 10^-5 units of the exact scaled decimal, so a fraction farther than 10^-3
// from one half rounds as the decimal does); false where the decimal digits must decide.
inline bool binary_units(double magnitude, int decimals, uint64_t& units) {
  // 10^decimals is at least 1, so the product is below 2^36 only where the magnitude is
  // (and neither is for a NaN or an infinity).
  const double y = magnitude * kExactPowersOfTen[decimals];
  if (!(y < 68719476736.0)) return false;  // 2^36
  // y is positive and below 2^36: the conversion truncates it to its floor exactly.
  const int64_t whole = static_cast<int64_t>(y);
  const double fraction = y - static_cast<double>(whole);
  if (!(std::fabs(fraction - 0.5) > 1e-3)) return false;
  units = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

// The units xlrcs's one-step way rounds the magnitude of value to, decimals 0 to 15: 0 below
// the smallest magnitude shown, else binary_units; false where xlrcs goes its general way.
[[gnu::always_inline]] inline bool quick_units(double value, int decimals, uint64_t& units) {
  const double magnitude = std::fabs(value);
  if (magnitude < kSmallestShown[static_cast<size_t>(decimals)]) {
    units = 0;
    return true;
  }
  return binary_units(magnitude, decimals, units);
}

// The integer as left-aligned decimal text: "-" and the digits, "0" for zero, then blanks.
int32_t xintc(int32_t value, std::span<char> text);

// The real rounded half up to decimals places, left-aligned and blank-padded: "-" for a
// negative value; "0" for exactly 0; the integer digits (none below 1); then, when
// decimals is above 0, "." and the decimals. So 0.5 with 2 decimals is ".50", and with 0
// decimals a value below 0.5 gives no digits at all. A negative decimals counts as 0.
int32_t xrealc(double value, int32_t decimals, std::span<char> text);

// The digits of an NC word (no sign) for a real, by the word's number format: total
// digits, decimals, zero suppression (0 none, 1 trailing, 2 leading, 3 both) and the
// point flag (the decimal-point character is the code I(8014), a blank outside 0 to
// 255). In and out:
// - value becomes its magnitude, and 0 when that is below 0.05 * 10^-decimals;
// - total is cut to the field (less one for the point, and to the 24 characters of the
//   result); with the point flag it becomes the number of digits and point;
// - overflow is 1 when the value needs more integer digits than total - decimals (the
//   leading digits are kept), else 0.
// The result is left-aligned and blank-padded in text.
int32_t xlrcs(double& value, int32_t& total, int32_t decimals, int32_t suppression,
              int32_t point_flag, std::span<char> text, int32_t& overflow);
// xlrcs by its general method for every case (the decimal digits of the value), without
// the one-step path that xlrcs and xlrcs_text take for the common case: the reference that
// path is checked against.
int32_t xlrcs_general(double& value, int32_t& total, int32_t decimals, int32_t suppression,
                      int32_t point_flag, std::span<char> text, int32_t& overflow);
// The text xlrcs writes for value into a field of field_size characters, without its
// leading and trailing blanks, into out (room for 24 characters, all of which may be
// written); its length. The common
// case only (a finite value that fits the field, in at most 15 decimals, rounded in
// binary as xlrcs rounds it): for anything else, -1, and the caller asks xlrcs.
int32_t xlrcs_text(double value, int32_t total, int32_t decimals, int32_t suppression, int32_t point_flag,
                   int32_t field_size, char* out);

// The integer's digits right-aligned in the characters from the 0-based start offset of
// text: as many characters as the number needs ("-" included), at most width. count is
// the number of characters written; overflow is 1 when the number needed more than width
// characters (the low digits are then written).
int32_t xlisl(int32_t value, int32_t width, int32_t start, std::span<char> text, int32_t& count,
              int32_t& overflow);

// The integer right-aligned in 6 characters; "-32768" for any value below -32767. A value
// of more than six digits fills the six characters with "*" and returns 1.
int32_t xlic(int32_t value, std::span<char> text);

// A real from the characters 0 to count - 1 of a plain decimal text: blanks skipped, one
// "-" anywhere makes it negative, one "." starts the decimals, digits; an empty field is 0.
// Anything else (a second "-" or ".", a "+", an exponent letter) sets error to 1 and
// leaves value unchanged.
int32_t xlsr1(std::string_view text, int32_t count, double& value, int32_t& error);

// The eight decimal digits of v (below 10^8) as the values 0 to 9 in the bytes of a word,
// the first digit in the lowest byte (the one stored first on this little-endian machine).
// The word is split in its lanes all at once: into two halves of four digits, each half
// into two pairs, each pair into two digits. A lane below 10^4 divided by 100 is its
// product with 10486 shifted right by 20, one below 100 divided by 10 its product with 103
// shifted right by 10 (both exact in those ranges), and no lane's product reaches into the
// lane the mask keeps next to it.
inline uint64_t digit_bytes(uint32_t v) {
  const uint64_t halves = (v / 10000) | static_cast<uint64_t>(v % 10000) << 32;
  const uint64_t high_pairs = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;
  const uint64_t pairs = ((halves - 100 * high_pairs) << 16) + high_pairs;
  uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;
  tens += (pairs - 10 * tens) << 8;
  return tens;
}

// The coordinates' format of xlrcs_text: the point, zeros suppressed at both ends, 1 to 7
// decimals and more digits than decimals.
inline bool coordinate_format(int32_t digits, int32_t decimals, int32_t suppression, bool with_point) {
  return with_point && suppression == 3 && decimals >= 1 && decimals <= 7 && digits > decimals;
}
// The decimal-point character of a code (the number formats take the code I(8014)): the
// code's character for 0 to 255, else a blank.
inline char point_character(int32_t code) { return code >= 0 && code <= 255 ? static_cast<char>(code) : ' '; }
// Which way xlrcs and xlrcs_text write a number of the given format in a field of
// field_size characters. digits is the total cut to the field (at most 24 characters, one
// of them for the point); the one-step way takes 1 to 19 of them, 0 to 15 decimals and a
// point that is not a blank (digits -1 and kGeneral for any other format). Of its texts
// without padding, those of units below 10^8 in the coordinates' format and those of the
// whole places (no point, no zeros suppressed, at most 8 digits) are written directly.
struct QuickFormat {
  static constexpr int8_t kGeneral = 0, kOneStep = 1, kCoordinate = 2, kWholePlaces = 3;
  int32_t digits;
  int8_t kind;
};
inline QuickFormat quick_format(int32_t total, int32_t field_size, int32_t decimals, int32_t suppression,
                                bool with_point, char point) {
  const int32_t digits = std::min(total, std::min(field_size, 24) - (with_point ? 1 : 0));
  if (digits < 1 || digits > 19 || decimals < 0 || decimals > 15 || (with_point && point == ' '))
    return {-1, QuickFormat::kGeneral};
  if (coordinate_format(digits, decimals, suppression, with_point)) return {digits, QuickFormat::kCoordinate};
  if (!with_point && suppression == 0 && digits <= 8) return {digits, QuickFormat::kWholePlaces};
  return {digits, QuickFormat::kOneStep};
}
// The text of units below 10^8 in the coordinates' format, from their digit bytes
// (digit_bytes(units)), as xlrcs_text writes it (16 characters of out may be written); its
// length. The whole digits the units have beyond the decimals, the point and the decimals
// up to the last that is not 0, all from the eight places of the units.
[[gnu::always_inline]] inline int coordinate_text(uint64_t low, int decimals, char point, char* out) {
  const uint64_t low_text = low + 0x3030303030303030ULL;  // "00000000" and the digits
  // The zero places before the first digit and after the last (8 each for 0, whose counts
  // of zero bits are 64).
  const int before = std::countr_zero(low) / 8;
  const int after = std::countl_zero(low) / 8;
  const int whole_digits = std::max(0, 8 - decimals - before);
  const uint64_t whole_text = low_text >> (8 * (8 - decimals - whole_digits));
  const uint64_t decimals_text = low_text >> (8 * (8 - decimals));
  std::memcpy(out, &whole_text, 8);
  out[whole_digits] = point;
  std::memcpy(out + whole_digits + 1, &decimals_text, 8);
  return whole_digits + 1 + decimals - std::min(after, decimals);
}
// The text of units below 10^digits (digits 1 to 8) without the point and with no zeros
// suppressed, from their digit bytes: the last digits of the eight places (8 characters of
// out may be written); its length, digits.
[[gnu::always_inline]] inline int whole_places_text(uint64_t low, int digits, char* out) {
  const uint64_t text = (low + 0x3030303030303030ULL) >> (8 * (8 - digits));
  std::memcpy(out, &text, 8);
  return digits;
}

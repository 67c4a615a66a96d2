#include "syss/vn02/number_fields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "include/machine_data.h"

namespace {

// A non-negative finite real as decimal digits: value = 0.d1 d2 ... dnd x 10^point.
// nd = 0 is the value 0. The digits come from the shortest text that reads back as the
// same double, so a coordinate the programmer wrote as 1.0005 has the digits 1 0 0 0 5.
struct Decimal {
  char dig[32];
  int nd = 0;
  int point = 0;
  // The digit of weight 10^w.
  int digit_at(int64_t w) const {
    int64_t i = point - 1 - w;
    return i >= 0 && i < nd ? dig[i] - '0' : 0;
  }
  // The number of digits before the decimal point (0 for a value below 1).
  int integer_digits() const { return nd > 0 && point > 0 ? point : 0; }
};

Decimal decimal_of(double magnitude) {
  Decimal d;
  if (!(magnitude > 0)) return d;
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  const char* p = buf;
  const char* end = res.ptr;
  while (p < end && *p != 'e') {
    if (*p != '.') d.dig[d.nd++] = *p;
    ++p;
  }
  int exponent = 0;
  if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  while (d.nd > 0 && d.dig[d.nd - 1] == '0') --d.nd;
  d.point = exponent + 1;
  return d;
}

// Rounds half up to the given number of decimal places.
void round_half_up(Decimal& d, int64_t decimals) {
  if (d.nd == 0) return;
  int64_t keep = d.point + decimals;
  if (keep >= d.nd) return;
  if (keep < 0) {
    d.nd = 0;
    return;
  }
  bool up = d.dig[keep] >= '5';
  d.nd = static_cast<int>(keep);
  if (!up) {
    while (d.nd > 0 && d.dig[d.nd - 1] == '0') --d.nd;
    return;
  }
  int i = d.nd - 1;
  while (i >= 0 && d.dig[i] == '9') --i;
  if (i < 0) {  // all nines, or nothing kept: the carry makes a new leading 1
    d.dig[0] = '1';
    d.nd = 1;
    d.point += 1;
  } else {
    d.dig[i] += 1;
    d.nd = i + 1;
  }
}

// The decimal digits of an integer count of units of 10^-decimals.
Decimal decimal_of_units(uint64_t units, int64_t decimals) {
  Decimal d;
  if (units == 0) return d;
  char rev[24];
  int n = 0;
  for (; units != 0; units /= 10) rev[n++] = static_cast<char>('0' + units % 10);
  for (int i = 0; i < n; ++i) d.dig[i] = rev[n - 1 - i];
  d.nd = n;
  d.point = static_cast<int>(n - decimals);
  while (d.nd > 0 && d.dig[d.nd - 1] == '0') --d.nd;
  return d;
}

double pow10(int64_t e) {
  if (e >= 0 && e <= 22) return kExactPowersOfTen[e];
  if (e < 0 && e >= -22) return 1.0 / kExactPowersOfTen[-e];
  return std::pow(10.0, static_cast<double>(e));
}

double smallest_shown(int32_t decimals) {
  if (decimals >= 0 && decimals <= 22) return kSmallestShown[static_cast<size_t>(decimals)];
  // Beyond 10^300 either way the power would overflow, or come out denormal, which traps as
  // an operand: no magnitude is below a limit that small, every one is below one that large.
  if (decimals > 300) return 0.0;
  if (decimals < -300) return std::numeric_limits<double>::infinity();
  return 0.05 * pow10(-static_cast<int64_t>(decimals));
}

// A non-negative finite magnitude rounded half up to the given number of decimals.
// The common case (a value of at most 2^36 units) is decided in binary: there the scaled
// value is within a few 10^-5 units of the exact scaled decimal, so a fraction farther
// than 10^-3 from one half rounds the same way as the decimal does. Near a tie, and for
// large values, the digits of the shortest decimal text are rounded instead.
Decimal rounded_decimal(double magnitude, int64_t decimals) {
  // A magnitude of 2^36 or more cannot scale below 2^36; testing it first also keeps the
  // product of a huge magnitude from overflowing (which traps).
  if (magnitude > 0 && magnitude < 68719476736.0 && decimals >= 0 && decimals <= 15) {
    const double y = magnitude * pow10(decimals);
    if (y < 68719476736.0) {  // 2^36
      const double whole = std::floor(y);
      const double fraction = y - whole;
      if (std::fabs(fraction - 0.5) > 1e-3)
        return decimal_of_units(static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0), decimals);
    }
  }
  Decimal d = decimal_of(magnitude);
  round_half_up(d, decimals);
  return d;
}

// binary_units for any magnitude and decimals (0 for 0).
inline bool rounded_units(double magnitude, int64_t decimals, uint64_t& units) {
  if (magnitude == 0) {
    units = 0;
    return true;
  }
  if (!(magnitude > 0) || decimals < 0 || decimals > 15) return false;
  return binary_units(magnitude, static_cast<int>(decimals), units);
}

// Writes characters left to right into a field and notes whether any did not fit.
struct FieldWriter {
  std::span<char> field;
  size_t pos = 0;
  bool cut = false;
  void put(char c) {
    if (pos < field.size())
      field[pos++] = c;
    else
      cut = true;
  }
};

void blank(std::span<char> text) { std::memset(text.data(), ' ', text.size()); }

// The decimal digits of a magnitude, most significant first; returns their number.
// out has room for the 20 digits of the largest magnitude (the callers give 24).
int unsigned_digits(uint64_t magnitude, char* out) {
  return static_cast<int>(std::to_chars(out, out + 20, magnitude).ptr - out);
}

uint64_t magnitude_of(int32_t value) {
  return value < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
}

// The decimal-point character of the number formats (the code I(8014)); a blank outside 0
// to 255.
char decimal_point() { return point_character(I(8014)); }

static_assert(std::endian::native == std::endian::little, "the digit words are written lowest byte first");

// As digit_bytes (number_fields.h) for v below 10^4: its four digits in the last four bytes.
inline uint64_t digit_bytes_of_four(uint32_t v) {
  const uint64_t high_pair = (v * 10486) >> 20;
  const uint64_t pairs = ((v - 100 * high_pair) << 16) + high_pair;
  uint64_t tens = ((pairs * 103) >> 10) & 0x000F000FULL;
  tens += (pairs - 10 * tens) << 8;
  return tens << 32;
}

// The text of the rounded units (below 2^37) for quick_text, the digits of units of 10^8
// or more (wide) apart. The digits, the places before the first one zeros, are the last of
// 24 places; with the point it goes after digit n = digits - decimals (before the first
// digit for n of 0 or less). The suppressed zeros follow from the counts of zero places at
// both ends: the trailing ones (not the first decimal when n is 0 or less, nor without
// decimals) and with the point the leading ones up to the point (up to the last digit
// without decimals), or without it those before the last digit.
template <bool kWide>
[[gnu::always_inline]] inline int text_of_units(uint64_t units, int digits, int decimals, int suppression,
                                                bool with_point, char point, bool padded, int8_t kind, char* out) {
  // The first eight of the 24 places are zeros, mid the next eight.
  uint64_t low, mid = 0;
  if constexpr (kWide) {
    mid = digit_bytes(static_cast<uint32_t>(units / 100000000));
    low = digit_bytes(static_cast<uint32_t>(units % 100000000));
  } else {
    low = units < 10000 ? digit_bytes_of_four(static_cast<uint32_t>(units)) : digit_bytes(static_cast<uint32_t>(units));
  }
  constexpr uint64_t kZeros = 0x3030303030303030ULL;  // "00000000"
  const uint64_t mid_text = mid + kZeros, low_text = low + kZeros;
  if (!kWide && !padded && kind == QuickFormat::kCoordinate) return coordinate_text(low, decimals, point, out);
  if (!kWide && !padded && kind == QuickFormat::kWholePlaces) return whole_places_text(low, digits, out);
  char places[64];
  std::memcpy(places, &kZeros, 8);
  std::memcpy(places + 8, &mid_text, 8);
  std::memcpy(places + 16, &low_text, 8);
  // The zero places after the last significant digit, and those of the digits before the
  // first (all of them for 0).
  auto trailing = [&] {
    return low != 0 ? std::countl_zero(low) / 8 : mid != 0 ? 8 + std::countl_zero(mid) / 8 : 24;
  };
  auto leading = [&] {
    return (mid != 0 ? 8 + std::countr_zero(mid) / 8 : low != 0 ? 16 + std::countr_zero(low) / 8 : 24) - (24 - digits);
  };
  char* const d = places + 24 - digits;

  char* text = d;
  char pointed[48];
  int start = 0, stop = digits;
  if (!with_point) {
    if (suppression == 1) stop = std::max(1, digits - trailing());
    else if (suppression == 2) start = std::min(leading(), digits - 1);
  } else {
    const int ip = std::max(digits - decimals, 0);
    std::memcpy(pointed, d, 24);
    pointed[ip] = point;
    std::memcpy(pointed + ip + 1, d + ip, 16);  // the decimals, at most 15
    text = pointed;
    stop = digits + 1;
    if (suppression == 1 || suppression == 3) stop = std::max(ip == 0 ? 2 : ip + 1, stop - trailing());
    if (suppression == 2 || suppression == 3) start = std::min(leading(), decimals > 0 ? ip : ip - 1);
  }
  if (padded) std::memset(text + stop, ' ', 24);
  std::memcpy(out, text + start, 24);
  return stop - start;
}

[[gnu::noinline]] int wide_text(uint64_t units, int digits, int decimals, int suppression, bool with_point, char point,
                                bool padded, char* out) {
  return text_of_units<true>(units, digits, decimals, suppression, with_point, point, padded, QuickFormat::kOneStep,
                             out);
}

// The common case of xlrcs in one step: digits 1 to 19 (the total already cut to the
// field), decimals 0 to 15, the magnitude (0 below the smallest shown) rounded in binary
// (binary_units) to units that fit the digits, and with the point flag a point that
// is not a blank. Writes the text xlrcs gives without its padding blanks to out (24
// characters, all of which may be written; when padded, the 24 are the text and blanks)
// and returns its length; -1 for any other case. magnitude (the value's) becomes 0 below
// the smallest shown.
[[gnu::always_inline]] inline int quick_text(double& magnitude, int digits, int decimals, int suppression,
                                             bool with_point, char point, bool padded, int8_t kind, char* out) {
  uint64_t units = 0;
  if (!quick_units(magnitude, decimals, units)) return -1;
  if (magnitude < kSmallestShown[static_cast<size_t>(decimals)]) magnitude = 0;
  if (units >= kTenTo[static_cast<size_t>(digits)]) return -1;
  if (units >= 100000000) return wide_text(units, digits, decimals, suppression, with_point, point, padded, out);
  return text_of_units<false>(units, digits, decimals, suppression, with_point, point, padded, kind, out);
}

#ifdef VNRX_CHECK_TRACKING
// The check build: a number the quick path wrote must be the one the general path writes,
// with the same total, magnitude and no overflow.
void check_quick_text(double value, int32_t total, int32_t decimals, int32_t suppression, int32_t point_flag,
                      size_t field_size, std::string_view quick, int32_t quick_total, double quick_magnitude) {
  char field[25];
  int32_t general_total = total, overflow = 0;
  // Beyond 25 characters the field holds the same text (the result has 24 at most).
  xlrcs_general(value, general_total, decimals, suppression, point_flag,
                std::span<char>(field, std::min(field_size, sizeof field)), overflow);
  std::string_view general(field, std::min(field_size, sizeof field));
  while (!general.empty() && general.front() == ' ') general.remove_prefix(1);
  while (!general.empty() && general.back() == ' ') general.remove_suffix(1);
  if (general != quick || overflow != 0 || general_total != quick_total ||
      std::bit_cast<uint64_t>(value) != std::bit_cast<uint64_t>(quick_magnitude)) {
    std::fprintf(stderr, "number format: the quick number \"%.*s\" (total %d) is not the general \"%.*s\" (total %d)\n",
                 static_cast<int>(quick.size()), quick.data(), quick_total, static_cast<int>(general.size()),
                 general.data(), general_total);
    std::abort();
  }
}
#endif

}  // namespace

int32_t xintc(int32_t value, std::span<char> text) {
  blank(text);
  char buf[24];
  int n = 0;
  if (value < 0) buf[n++] = '-';
  n += unsigned_digits(magnitude_of(value), buf + n);
  FieldWriter w{text};
  for (int i = 0; i < n; ++i) w.put(buf[i]);
  return w.cut ? 1 : 0;
}

int32_t xrealc(double value, int32_t decimals, std::span<char> text) {
  blank(text);
  if (!std::isfinite(value)) {
    std::memset(text.data(), '*', text.size());
    return 1;
  }
  int64_t d = decimals < 0 ? 0 : decimals;
  Decimal r = rounded_decimal(std::fabs(value), d);
  FieldWriter w{text};
  if (value < 0) w.put('-');
  if (value == 0) w.put('0');
  for (int64_t e = r.integer_digits() - 1; e >= 0 && !w.cut; --e) w.put(static_cast<char>('0' + r.digit_at(e)));
  if (d > 0) {
    w.put('.');
    for (int64_t e = -1; e >= -d && !w.cut; --e) w.put(static_cast<char>('0' + r.digit_at(e)));
  }
  return w.cut ? 1 : 0;
}

int32_t xlrcs_general(double& value, int32_t& total, int32_t decimals, int32_t suppression,
                      int32_t point_flag, std::span<char> text, int32_t& overflow) {
  constexpr int kResult = 24;  // the longest result, digits and point
  const char point = decimal_point();
  const bool with_point = point_flag != 0;
  overflow = 0;

  int32_t room = text.size() < static_cast<size_t>(kResult) ? static_cast<int32_t>(text.size()) : kResult;
  if (with_point) room -= 1;
  if (room < 0) room = 0;
  if (total > room) total = room;
  const int digits = total < 0 ? 0 : total;

  value = std::fabs(value);
  if (value < smallest_shown(decimals)) value = 0;

  // The digits k = 1..total have the weights 10^(n-k), n = total - decimals.
  const int64_t n = static_cast<int64_t>(digits) - decimals;
  char buf[kResult + 1];
  if (!std::isfinite(value)) {
    std::memset(buf, '0', static_cast<size_t>(digits));
    overflow = digits > 0 ? 1 : 0;
  } else if (uint64_t units; rounded_units(value, decimals, units)) {
    // The digits of weights 10^(n-1) .. 10^(n-digits) are the units written with digits
    // places; a number of units that needs more places keeps its leading digits.
    if (digits > 0 && digits <= 19 && units < kTenTo[digits]) {
      // The common case: the units fit the field; written from the last digit back, the
      // places before the first digit zeros.
      for (int k = digits - 1; k >= 0; --k) {
        buf[k] = static_cast<char>('0' + units % 10);
        units /= 10;
      }
    } else {
      char text_units[24];
      const int places = units == 0 ? 0 : unsigned_digits(units, text_units);
      if (digits > 0 && places > digits) {
        overflow = 1;
        std::memcpy(buf, text_units, static_cast<size_t>(digits));
      } else if (digits > 0) {
        const int zeros = digits - places;
        std::memset(buf, '0', static_cast<size_t>(zeros));
        std::memcpy(buf + zeros, text_units, static_cast<size_t>(places));
      }
    }
  } else {
    Decimal r = rounded_decimal(value, decimals);
    if (digits > 0 && r.nd > 0 && r.point > n) {
      // Too large for n integer digits: the leading digits are kept.
      overflow = 1;
      for (int k = 0; k < digits; ++k) buf[k] = k < r.nd ? r.dig[k] : '0';
    } else {
      for (int k = 0; k < digits; ++k) buf[k] = static_cast<char>('0' + r.digit_at(n - 1 - k));
    }
  }

  int start = 0, len = digits;
  if (!with_point) {
    if (suppression == 1) {
      for (int i = digits - 1; i >= 1 && buf[i] == '0'; --i) buf[i] = ' ';
    } else if (suppression == 2) {
      while (start < digits - 1 && buf[start] == '0') ++start;
    }
  } else {
    // Point after digit n: before the first digit for n of 0 or less, after the last
    // for no decimals.
    const int ip = n <= 0 ? 0 : (n >= digits ? digits : static_cast<int>(n));
    std::memmove(buf + ip + 1, buf + ip, static_cast<size_t>(digits - ip));
    buf[ip] = point;
    len = digits + 1;
    total = len;
    if (suppression == 1 || suppression == 3) {
      const int keep_from = ip == 0 ? ip + 2 : ip + 1;  // n of 0 keeps the first decimal
      for (int i = len - 1; i >= keep_from && buf[i] == '0'; --i) buf[i] = ' ';
    }
    if (suppression == 2 || suppression == 3) {
      const int last = decimals > 0 && point != ' ' ? ip : ip - 1;
      while (start < last && buf[start] == '0') ++start;
    }
  }

  blank(text);
  size_t out = static_cast<size_t>(len - start);
  std::memcpy(text.data(), buf + start, out < text.size() ? out : text.size());
  return 0;
}

namespace {
}  // namespace

int32_t xlrcs(double& value, int32_t& total, int32_t decimals, int32_t suppression,
              int32_t point_flag, std::span<char> text, int32_t& overflow) {
  const char point = decimal_point();
  const bool with_point = point_flag != 0;
  const QuickFormat format = quick_format(total, static_cast<int32_t>(std::min<size_t>(text.size(), 24)), decimals,
                                          suppression, with_point, point);
  const int32_t digits = format.digits;
  if (digits > 0) {
    double magnitude = std::fabs(value);
    char quick[24];
    const int n = quick_text(magnitude, digits, decimals, suppression, with_point, point, true, format.kind, quick);
    if (n >= 0) {
      const int32_t quick_total = with_point ? digits + 1 : digits;
#ifdef VNRX_CHECK_TRACKING
      check_quick_text(value, total, decimals, suppression, point_flag, text.size(),
                       std::string_view(quick, static_cast<size_t>(n)), quick_total, magnitude);
#endif
      value = magnitude;
      total = quick_total;
      overflow = 0;
      // The text and the blanks after it; a field of up to 24 characters in two short moves.
      if (text.size() <= 24) {
        copy_short(text.data(), quick, static_cast<int>(text.size()));
      } else {
        blank(text);
        std::memcpy(text.data(), quick, static_cast<size_t>(n));
      }
      return 0;
    }
  }
  return xlrcs_general(value, total, decimals, suppression, point_flag, text, overflow);
}

int32_t xlrcs_text(double value, int32_t total, int32_t decimals, int32_t suppression, int32_t point_flag,
                   int32_t field_size, char* out) {
  const char point = decimal_point();
  const bool with_point = point_flag != 0;
  const QuickFormat format = quick_format(total, field_size, decimals, suppression, with_point, point);
  const int32_t digits = format.digits;
  if (digits < 0) return -1;
  double magnitude = std::fabs(value);
  const int n = quick_text(magnitude, digits, decimals, suppression, with_point, point, false, format.kind, out);
#ifdef VNRX_CHECK_TRACKING
  if (n >= 0)
    check_quick_text(value, total, decimals, suppression, point_flag, static_cast<size_t>(std::max(field_size, 0)),
                     std::string_view(out, static_cast<size_t>(n)), with_point ? digits + 1 : digits, magnitude);
#endif
  return n;
}

int32_t xlisl(int32_t value, int32_t width, int32_t start, std::span<char> text, int32_t& count,
              int32_t& overflow) {
  count = 0;
  overflow = 0;
  char digits[24];
  const int nd = unsigned_digits(magnitude_of(value), digits);
  const bool negative = value < 0;
  int64_t need = nd + (negative ? 1 : 0);
  if (need > width) need = width;
  const int64_t last = static_cast<int64_t>(start) + need - 1;
  auto write = [&](char c) {
    int64_t at = last - count;
    if (at < 0 || static_cast<uint64_t>(at) >= text.size()) return false;  // outside the text
    text[static_cast<size_t>(at)] = c;
    ++count;
    return true;
  };
  for (int i = nd - 1; i >= 0; --i) {
    if (count >= width || !write(digits[i])) {
      overflow = 1;
      return 0;
    }
  }
  if (negative) {
    if (count >= width || !write('-')) overflow = 1;
  }
  return 0;
}

int32_t xlic(int32_t value, std::span<char> text) {
  blank(text);
  char buf[24];
  int n = 0;
  if (value < -32767) {
    std::memcpy(buf, "-32768", 6);
    n = 6;
  } else {
    if (value < 0) buf[n++] = '-';
    n += unsigned_digits(magnitude_of(value), buf + n);
  }
  if (static_cast<size_t>(n) > text.size() || n > 6) {
    std::memset(text.data(), '*', text.size() < 6 ? text.size() : 6);
    return 1;
  }
  size_t field = text.size() < 6 ? text.size() : 6;
  std::memcpy(text.data() + field - static_cast<size_t>(n), buf, static_cast<size_t>(n));
  return 0;
}

int32_t xlsr1(std::string_view text, int32_t count, double& value, int32_t& error) {
  error = 0;
  double number = 0;
  bool negative = false, decimals_started = false;
  int64_t decimals = 0;
  size_t n = count <= 0 ? 0 : static_cast<size_t>(count);
  if (n > text.size()) n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == ' ') continue;
    if (c == '-' && !negative) {
      negative = true;
    } else if (c == '.' && !decimals_started) {
      decimals_started = true;
    } else if (c >= '0' && c <= '9') {
      number = number * 10 + (c - '0');
      if (decimals_started) ++decimals;
    } else {
      error = 1;
      return 0;
    }
  }
  double v = decimals == 0 ? number : number / pow10(decimals);
  value = negative && v != 0 ? -v : v;
  return 0;
}

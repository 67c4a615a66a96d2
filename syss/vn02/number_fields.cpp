#include "syss/vn02/number_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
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
  static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (e >= 0 && e <= 22) return kExact[e];
  if (e < 0 && e >= -22) return 1.0 / kExact[-e];
  return std::pow(10.0, static_cast<double>(e));
}

// 0.05 units of the last of the given decimals: a magnitude below it is written as 0. The
// common decimals come from a table made with the same arithmetic.
double smallest_shown(int32_t decimals) {
  static constexpr auto kTable = [] {
    std::array<double, 23> t{};
    double p = 1.0;
    for (int e = 0; e <= 22; ++e, p *= 10.0) t[static_cast<size_t>(e)] = 0.05 * (1.0 / p);
    return t;
  }();
  if (decimals >= 0 && decimals <= 22) return kTable[static_cast<size_t>(decimals)];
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

// The whole units of 10^-decimals that rounded_decimal gives, where its binary decision
// applies (and 0 for 0); false where it rounds the decimal digits instead.
inline bool rounded_units(double magnitude, int64_t decimals, uint64_t& units) {
  if (magnitude == 0) {
    units = 0;
    return true;
  }
  if (!(magnitude > 0 && magnitude < 68719476736.0) || decimals < 0 || decimals > 15) return false;
  const double y = magnitude * pow10(decimals);
  if (!(y < 68719476736.0)) return false;  // 2^36
  // y is positive and below 2^36: the conversion truncates it to its floor exactly.
  const double whole = static_cast<double>(static_cast<int64_t>(y));
  const double fraction = y - whole;
  if (!(std::fabs(fraction - 0.5) > 1e-3)) return false;
  units = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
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

// 10^k for k = 0..19.
constexpr auto kTenTo = [] {
  std::array<uint64_t, 20> t{};
  uint64_t p = 1;
  for (size_t k = 0; k < t.size(); ++k, p *= 10) t[k] = p;
  return t;
}();

uint64_t magnitude_of(int32_t value) {
  return value < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
}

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

int32_t xlrcs(double& value, int32_t& total, int32_t decimals, int32_t suppression,
              int32_t point_flag, std::span<char> text, int32_t& overflow) {
  constexpr int kResult = 24;  // the longest result, digits and point
  int32_t code = I(8014);
  const char point = code >= 0 && code <= 255 ? static_cast<char>(code) : ' ';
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

int32_t xlrcs_text(double value, int32_t total, int32_t decimals, int32_t suppression, int32_t point_flag,
                   int32_t field_size, char* out) {
  const int32_t code = I(8014);
  const char point = code >= 0 && code <= 255 ? static_cast<char>(code) : ' ';
  const bool with_point = point_flag != 0;
  int32_t room = std::min(field_size, 24) - (with_point ? 1 : 0);
  if (total > room) total = room;
  if (total <= 0 || decimals < 0 || decimals > 15) return -1;
  double magnitude = std::fabs(value);
  if (magnitude < smallest_shown(decimals)) magnitude = 0;
  uint64_t units = 0;
  if (!rounded_units(magnitude, decimals, units) || total > 19 || units >= kTenTo[static_cast<size_t>(total)]) return -1;
  const int digits = total;
  const int n = digits - decimals;  // the digits before the point
  // The digits (the places before the first one zeros), with the point after digit n (before
  // the first digit for n of 0 or less, after the last for no decimals).
  const int ip = !with_point ? digits : (n <= 0 ? 0 : (n >= digits ? digits : n));
  const int len = with_point ? digits + 1 : digits;
  char buf[40];
  // From the last digit back: those after the point one place on. Most words need no more
  // than 32-bit arithmetic.
  auto put_digits = [&](auto u) {
    int k = digits - 1;
    for (; k >= ip; --k, u /= 10) buf[k + 1] = static_cast<char>('0' + u % 10);
    for (; k >= 0; --k, u /= 10) buf[k] = static_cast<char>('0' + u % 10);
  };
  if (units <= UINT32_MAX) put_digits(static_cast<uint32_t>(units));
  else put_digits(units);
  if (with_point) buf[ip] = point;
  // Suppressed zeros: the trailing ones become blanks (and with the blanks after them are
  // dropped), the leading ones are passed over.
  int start = 0, stop = len;
  if (!with_point) {
    if (suppression == 1) {
      while (stop > 1 && buf[stop - 1] == '0') --stop;
    } else if (suppression == 2) {
      while (start < digits - 1 && buf[start] == '0') ++start;
    }
  } else {
    if (suppression == 1 || suppression == 3) {
      const int keep_from = ip == 0 ? ip + 2 : ip + 1;  // n of 0 keeps the first decimal
      while (stop > keep_from && buf[stop - 1] == '0') --stop;
    }
    if (suppression == 2 || suppression == 3) {
      const int last = decimals > 0 && point != ' ' ? ip : ip - 1;
      while (start < last && buf[start] == '0') ++start;
    }
  }
  // The field holds what it holds: its blanks at both ends are not part of the text.
  stop = std::min(stop, start + field_size);
  while (stop > start && buf[stop - 1] == ' ') --stop;
  while (start < stop && buf[start] == ' ') ++start;
  if (stop - start <= 16 && start + 16 <= static_cast<int>(sizeof buf)) std::memcpy(out, buf + start, 16);  // one move
  else std::memcpy(out, buf + start, static_cast<size_t>(stop - start));
  return stop - start;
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

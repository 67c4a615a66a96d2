#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "include/machine_data.h"
#include "syss/vn02/number_fields.h"

namespace {

// s without its blanks at both ends.
std::string_view without_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}


// A field of the given length, prefilled with '#' so that a write left undone shows; a
// guard of '@' on both sides shows a write outside the field.
struct Field {
  std::string buf;
  int len;
  explicit Field(int n) : buf(static_cast<size_t>(n) + 8, '@'), len(n) {
    for (int i = 0; i < n; ++i) buf[4 + static_cast<size_t>(i)] = '#';
  }
  std::span<char> span() { return std::span<char>(buf.data() + 4, static_cast<size_t>(len)); }
  std::string text() const { return buf.substr(4, static_cast<size_t>(len)); }
  bool guards_intact() const {
    return buf.substr(0, 4) == "@@@@" && buf.substr(4 + static_cast<size_t>(len)) == "@@@@";
  }
};

std::string padded(const std::string& s, int n) { return s + std::string(static_cast<size_t>(n) - s.size(), ' '); }

class NumberFields : public ::testing::Test {
 protected:
  void SetUp() override { I(8014) = '.'; }
};

TEST_F(NumberFields, XintcLeftAligned) {
  struct Case { int32_t value; int len; std::string want; int32_t ret; } cases[] = {
      {-45, 10, "-45", 0},
      {0, 10, "0", 0},
      {7, 1, "7", 0},
      {2147483647, 10, "2147483647", 0},
      {-2147483647 - 1, 11, "-2147483648", 0},
      // Too long for the field: cut to the field, leading characters kept.
      {-123456, 4, "-123", 1},
      {12345, 3, "123", 1},
  };
  for (const auto& c : cases) {
    Field f(c.len);
    EXPECT_EQ(xintc(c.value, f.span()), c.ret) << c.value;
    EXPECT_EQ(f.text(), padded(c.want, c.len)) << c.value;
    EXPECT_TRUE(f.guards_intact());
  }
}

TEST_F(NumberFields, XrealcTable) {
  struct Case { double value; int32_t decimals; int len; std::string want; int32_t ret; } cases[] = {
      {12.3456, 2, 12, "12.35", 0},
      {0.0, 3, 12, "0.000", 0},
      {0.0, 0, 12, "0", 0},
      {0.5, 2, 12, ".50", 0},
      {-0.26, 1, 12, "-.3", 0},
      {9.996, 2, 12, "10.00", 0},
      // With no decimals there is no point; a value below 0.5 has no digits at all.
      {0.4, 0, 12, "", 0},
      {0.5, 0, 12, "1", 0},
      {2.5, 0, 12, "3", 0},
      {-1234.0, 0, 12, "-1234", 0},
      // The machine-data text writer's values with 10 decimals.
      {2.0, 10, 24, "2.0000000000", 0},
      {1.25, 10, 24, "1.2500000000", 0},
      {-0.5, 10, 24, "-.5000000000", 0},
      {0.5, 10, 24, ".5000000000", 0},
      {0.0, 10, 24, "0.0000000000", 0},
      // Half up on the decimal value, not on the binary value just below it.
      {2.675, 2, 12, "2.68", 0},
      {1.005, 2, 12, "1.01", 0},
      {0.125, 2, 12, ".13", 0},
      {99.95, 1, 12, "100.0", 0},
      {1e15, 1, 24, "1000000000000000.0", 0},
      // Cut to the field.
      {12345.678, 2, 6, "12345.", 1},
      {-0.5, 3, 3, "-.5", 1},
      {1e300, 2, 8, "10000000", 1},
      {NAN, 2, 4, "****", 1},
  };
  for (const auto& c : cases) {
    Field f(c.len);
    EXPECT_EQ(xrealc(c.value, c.decimals, f.span()), c.ret) << c.value;
    EXPECT_EQ(f.text(), padded(c.want, c.len)) << c.value << " " << c.decimals;
    EXPECT_TRUE(f.guards_intact());
  }
}

struct XlrcsCase {
  double value;
  int32_t total, decimals, suppression, point;
  std::string want;
  int32_t want_total, want_overflow;
  int len = 24;
};

void run_xlrcs(const XlrcsCase& c) {
  Field f(c.len);
  double v = c.value;
  int32_t total = c.total, overflow = -1;
  xlrcs(v, total, c.decimals, c.suppression, c.point, f.span(), overflow);
  SCOPED_TRACE(::testing::Message() << c.value << " t" << c.total << " d" << c.decimals << " s"
                                    << c.suppression << " p" << c.point);
  EXPECT_EQ(f.text(), padded(c.want, c.len));
  EXPECT_EQ(total, c.want_total);
  EXPECT_EQ(overflow, c.want_overflow);
  EXPECT_TRUE(f.guards_intact());
  // xlrcs_text, where it answers, gives the same text without its blanks at both ends; it
  // leaves a number that does not fit to xlrcs.
  char quick[24];
  const int32_t n = xlrcs_text(c.value, c.total, c.decimals, c.suppression, c.point, c.len, quick);
  const std::string_view want = without_blanks(c.want);
  if (c.want_overflow) {
    EXPECT_EQ(n, -1);
  } else if (n >= 0) {
    EXPECT_EQ(std::string_view(quick, static_cast<size_t>(n)), want);
  }
}

// The coordinates of an ordinary block are taken by xlrcs_text; a value within a
// thousandth of a unit of a tie, one that does not fit and one that is not finite are not.
TEST(XlrcsText, TakesOrdinaryWordsAndLeavesTheRest) {
  I(8014) = '.';
  char out[24];
  EXPECT_EQ(std::string_view(out, static_cast<size_t>(xlrcs_text(-3.17564, 7, 4, 3, 1, 12, out))), "3.1756");
  EXPECT_EQ(std::string_view(out, static_cast<size_t>(xlrcs_text(280.0, 4, 0, 0, 0, 12, out))), "0280");
  EXPECT_EQ(std::string_view(out, static_cast<size_t>(xlrcs_text(0.0, 7, 4, 3, 1, 12, out))), ".");
  EXPECT_EQ(xlrcs_text(0.00005, 7, 4, 3, 1, 12, out), -1);
  EXPECT_EQ(xlrcs_text(1234.5, 4, 2, 0, 0, 12, out), -1);
  EXPECT_EQ(xlrcs_text(std::nan(""), 7, 4, 3, 1, 12, out), -1);
  EXPECT_EQ(xlrcs_text(5.0, 0, 2, 0, 0, 12, out), -1);
}

TEST_F(NumberFields, XlrcsWorkedExamples) {
  const XlrcsCase cases[] = {
      {12.3456, 7, 4, 0, 1, "012.3456", 8, 0},
      {12.3456, 7, 4, 2, 1, "12.3456", 8, 0},
      {1.5, 6, 3, 3, 1, "1.5", 7, 0},
      {0.0004, 6, 3, 3, 1, ".", 7, 0},
      {0.0, 6, 3, 3, 1, ".", 7, 0},
      {0.0, 3, 3, 3, 1, ".0", 4, 0},
      // Without the point flag the total stays as given.
      {0.5, 3, 2, 0, 0, "050", 3, 0},
      {0.5, 3, 2, 3, 0, "050", 3, 0},
      {0.5, 3, 2, 1, 0, "05", 3, 0},
      {0.5, 3, 2, 2, 0, "50", 3, 0},
      // Too large for two integer digits: the leading digits and the overflow.
      {123.4, 4, 2, 0, 0, "1234", 4, 1},
      // No digits at all: nothing, or the point alone.
      {5.0, 0, 2, 0, 0, "", 0, 0},
      {5.0, 0, 2, 0, 1, ".", 1, 0},
  };
  for (const auto& c : cases) run_xlrcs(c);
}

TEST_F(NumberFields, XlrcsFormats) {
  const XlrcsCase cases[] = {
      // A typical coordinate, format 4.3 with leading zeros removed and a point.
      {-123.4567, 7, 3, 2, 1, "123.457", 8, 0},
      {123.4567, 7, 3, 0, 0, "0123457", 7, 0},
      {123.4567, 7, 3, 1, 0, "0123457", 7, 0},
      {120.0, 7, 3, 1, 0, "012", 7, 0},
      {120.0, 7, 3, 3, 1, "120.", 8, 0},
      {0.25, 7, 3, 3, 1, ".25", 8, 0},
      {0.0, 7, 3, 2, 0, "0", 7, 0},
      {0.0, 7, 0, 2, 1, "0.", 8, 0},
      {42.0, 4, 0, 2, 1, "42.", 5, 0},
      // The machine time of the listing (6 digits, 2 decimals into 7 characters) and an
      // operation number (no decimals, with the point flag).
      {12.345, 6, 2, 2, 1, "12.35", 7, 0, 7},
      {12.0, 6, 0, 2, 1, "12.", 7, 0, 7},
      {5.0, 3, 3, 0, 1, ".500", 4, 1},
      // Half up at the last digit, carry through nines into an overflow.
      {1.0005, 5, 3, 0, 0, "01001", 5, 0},
      {9.9996, 4, 3, 0, 0, "1000", 4, 1},
      {99.9996, 5, 3, 2, 1, "10.000", 6, 1},
      // Below 0.05 units of the last decimal: taken as 0.
      {0.00004, 4, 3, 0, 1, "0.000", 5, 0},
      // More decimals than digits: the digits start below the point.
      {0.0123, 2, 3, 0, 1, ".12", 3, 0},
      {0.123, 2, 3, 0, 1, ".12", 3, 1},
      // More than 11 characters with leading zeros removed: nothing is lost.
      {1234567.891234, 13, 6, 2, 1, "1234567.891234", 14, 0},
      {123456789012.0, 12, 0, 2, 0, "123456789012", 12, 0},
  };
  for (const auto& c : cases) run_xlrcs(c);
}

TEST_F(NumberFields, XlrcsTotalCutToTheField) {
  const XlrcsCase cases[] = {
      {123.456, 9, 3, 0, 0, "12345", 5, 1, 5},
      {123.456, 9, 3, 0, 1, "1.234", 5, 1, 5},
      {1.5, 6, 3, 0, 1, "", 1, 0, 0},
      // The result is never longer than 24 characters.
      {1.0, 30, 10, 0, 0, "000000000000010000000000", 24, 0, 30},
      {1.0, 30, 10, 0, 1, "0000000000001.0000000000", 24, 0, 30},
      {INFINITY, 4, 2, 0, 0, "0000", 4, 1},
  };
  for (const auto& c : cases) run_xlrcs(c);
}

TEST_F(NumberFields, XlrcsStoresTheMagnitude) {
  Field f(12);
  double v = -3.25;
  int32_t total = 6, overflow = 0;
  xlrcs(v, total, 3, 0, 0, f.span(), overflow);
  EXPECT_EQ(v, 3.25);
  v = -0.00004;
  xlrcs(v, total, 3, 0, 0, f.span(), overflow);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(f.text(), padded("000000", 12));
}

TEST_F(NumberFields, XlrcsPointCharacter) {
  I(8014) = ',';
  run_xlrcs({12.3456, 6, 2, 2, 1, "12,35", 7, 0});
  // Outside 0 to 255 the point is a blank, and a zero integer digit stays before it.
  I(8014) = 300;
  run_xlrcs({0.5, 3, 2, 2, 1, "0 50", 4, 0});
  run_xlrcs({0.5, 3, 2, 3, 1, "0 5", 4, 0});
  I(8014) = -1;
  run_xlrcs({4.0, 3, 1, 0, 1, "04 0", 4, 0});
}

TEST_F(NumberFields, XlislRightAligned) {
  struct Case { int32_t value, width, start; int len; std::string want; int32_t count, overflow; } cases[] = {
      {123, 6, 0, 8, "123#####", 3, 0},
      {123, 6, 2, 8, "##123###", 3, 0},
      {-12, 3, 1, 6, "#-12##", 3, 0},
      {0, 4, 0, 4, "0###", 1, 0},
      // Wider than the width: the low digits, then the overflow.
      {12345, 3, 0, 6, "345###", 3, 1},
      {-123, 3, 0, 6, "123###", 3, 1},
      // Digit counts come from the magnitude itself, past 99999 too.
      {1234567, 8, 0, 8, "1234567#", 7, 0},
      {-2147483647 - 1, 11, 0, 12, "-2147483648#", 11, 0},
      // A field that runs past the text is not written beyond it.
      {1234, 4, 6, 8, "########", 0, 1},
      {5, 1, -1, 4, "####", 0, 1},
  };
  for (const auto& c : cases) {
    Field f(c.len);
    int32_t count = -1, overflow = -1;
    xlisl(c.value, c.width, c.start, f.span(), count, overflow);
    EXPECT_EQ(f.text(), c.want) << c.value;
    EXPECT_EQ(count, c.count) << c.value;
    EXPECT_EQ(overflow, c.overflow) << c.value;
    EXPECT_TRUE(f.guards_intact());
  }
}

TEST_F(NumberFields, XlicSixCharacters) {
  struct Case { int32_t value; std::string want; int32_t ret; } cases[] = {
      {-40000, "-32768", 0}, {-32767, "-32767", 0}, {-32768, "-32768", 0}, {123, "   123", 0},
      {0, "     0", 0},      {-5, "    -5", 0},      {999999, "999999", 0},  {1000000, "******", 1},
  };
  for (const auto& c : cases) {
    Field f(6);
    EXPECT_EQ(xlic(c.value, f.span()), c.ret) << c.value;
    EXPECT_EQ(f.text(), c.want) << c.value;
    EXPECT_TRUE(f.guards_intact());
  }
}

TEST_F(NumberFields, Xlsr1Table) {
  struct Case { std::string text; double want; int32_t error; } cases[] = {
      {" -1.25 ", -1.25, 0}, {"1.2.3", 99.0, 1}, {"1E3", 99.0, 1}, {"+5", 99.0, 1},
      {"--1", 99.0, 1},      {"", 0.0, 0},       {"     ", 0.0, 0}, {"12 3", 123.0, 0},
      {"3-", -3.0, 0},       {".5", 0.5, 0},     {"0.1", 0.1, 0},   {"-", 0.0, 0},
  };
  for (const auto& c : cases) {
    double v = 99.0;
    int32_t error = -1;
    xlsr1(c.text, static_cast<int32_t>(c.text.size()), v, error);
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(v, c.want) << c.text;
    EXPECT_FALSE(std::signbit(v) && v == 0) << c.text;
  }
  // Only the first count characters are read, and never past the text.
  double v = 0;
  int32_t error = 0;
  xlsr1("12X", 2, v, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(v, 12.0);
  xlsr1("7", 40, v, error);
  EXPECT_EQ(v, 7.0);
}

}  // namespace

namespace {

// Against integer arithmetic: a value (m + f) * 10^-d with f well away from one half
// rounds to the integer m or m + 1, whose digits, zero-padded to the total, are the
// field; a rounded integer of more digits than the total is the overflow and keeps its
// leading digits.
TEST_F(NumberFields, XlrcsDigitsAgreeWithIntegerRounding) {
  uint64_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return seed >> 33;
  };
  for (int i = 0; i < 5000; ++i) {
    const int32_t decimals = static_cast<int32_t>(next() % 5);
    const int32_t total = decimals + static_cast<int32_t>(next() % 6);
    const uint64_t m = next() % 10000000;
    const double f = (next() % 2) ? 0.2 : 0.7;
    double value = (static_cast<double>(m) + f) / std::pow(10.0, decimals);
    const uint64_t rounded = m + (f > 0.5 ? 1 : 0);
    std::string want = std::to_string(rounded);
    int32_t want_overflow = 0;
    if (want.size() > static_cast<size_t>(total)) {
      want_overflow = total > 0 ? 1 : 0;
      want = want.substr(0, static_cast<size_t>(total));
    } else {
      want = std::string(static_cast<size_t>(total) - want.size(), '0') + want;
    }
    if (next() % 2) value = -value;
    Field field(16);
    int32_t t = total, overflow = -1;
    xlrcs(value, t, decimals, 0, 0, field.span(), overflow);
    ASSERT_EQ(field.text(), padded(want, 16)) << value << " t" << total << " d" << decimals;
    ASSERT_EQ(overflow, want_overflow) << value << " t" << total << " d" << decimals;
  }
}

// xlrcs and xlrcs_text take the common case in one step; both must give, for every value
// and format, what xlrcs_general gives: the same field (text and padding), total, magnitude
// and overflow, and xlrcs_text the same text without its blanks (or no answer).
struct Formatted {
  std::string field;
  int32_t total, overflow;
  double magnitude;
};

Formatted by(int32_t (*format)(double&, int32_t&, int32_t, int32_t, int32_t, std::span<char>, int32_t&),
             double value, int32_t total, int32_t decimals, int32_t suppression, int32_t point, size_t size) {
  Formatted f{std::string(size, '#'), total, -1, value};
  format(f.magnitude, f.total, decimals, suppression, point, std::span<char>(f.field.data(), size), f.overflow);
  return f;
}

// Returns the number of cases xlrcs_text answered.
int compare_with_general(double value, int32_t total, int32_t decimals, int32_t suppression, int32_t point,
                         size_t size) {
  SCOPED_TRACE(::testing::Message() << std::hexfloat << value << std::defaultfloat << " (" << value << ") t"
                                    << total << " d" << decimals << " s" << suppression << " p" << point
                                    << " field " << size << " point '" << static_cast<char>(I(8014)) << "'");
  const Formatted general = by(xlrcs_general, value, total, decimals, suppression, point, size);
  const Formatted quick = by(xlrcs, value, total, decimals, suppression, point, size);
  EXPECT_EQ(quick.field, general.field);
  EXPECT_EQ(quick.total, general.total);
  EXPECT_EQ(quick.overflow, general.overflow);
  EXPECT_EQ(std::bit_cast<uint64_t>(quick.magnitude), std::bit_cast<uint64_t>(general.magnitude));
  char text[24];
  const int32_t n = xlrcs_text(value, total, decimals, suppression, point, static_cast<int32_t>(size), text);
  if (n < 0) return 0;
  EXPECT_EQ(general.overflow, 0);
  EXPECT_EQ(std::string_view(text, static_cast<size_t>(n)),
            without_blanks(std::string_view(general.field).substr(0, static_cast<size_t>(std::max(general.total, 0)))));
  return 1;
}

TEST(XlrcsQuickPath, AgreesWithTheGeneralMethodOnEdgeValues) {
  const double values[] = {
      0.0, -0.0, 5e-324, 1e-7, 0.00004999, 0.00005, 0.0000500001, 0.0004999, 0.0005, 0.5, 1.5, 2.5,
      // Halves of the last unit, which the decimal digits decide, and values a little
      // either side of them (within and outside the thousandth the binary rounding leaves).
      1.0005, 2.0015, 1.2345, 0.12345, 3.14155, 1.00049, 1.00051, 1.0004991, 1.0005009, 1.00045, 1.000055,
      // Carries through nines.
      9.9995, 9.99949, 9.99951, 99.9995, 999.99995, 0.99995, 0.999949, 9999.5, 99999999.5,
      // Typical coordinates, and the units of every length.
      6.4588, 280.0, 12.3456, 120.0, 0.25, 1234567.891234, 12345678.9, 123456789.0, 999999999.9999,
      1e9, 68719.476736, 68719476735.0, 68719476736.0, 68719476737.0, 1e11, 1e15, 1e17, 1e300,
      std::numeric_limits<double>::max(), INFINITY, NAN};
  int answered = 0, cases = 0;
  for (const double v : values) {
    for (const double value : {v, -v}) {
      for (int32_t total = 1; total <= 12; ++total)
        for (int32_t decimals = 0; decimals <= 6; ++decimals)
          for (int32_t suppression = 0; suppression <= 3; ++suppression)
            for (int32_t point = 0; point <= 1; ++point) {
              I(8014) = '.';
              answered += compare_with_general(value, total, decimals, suppression, point, 12);
              answered += compare_with_general(value, total, decimals, suppression, point, 11);
              cases += 2;
            }
    }
  }
  // Most of these are the common case.
  EXPECT_GT(answered, cases / 3);
  // Another point character, a blank one (never the quick path), totals past the field and
  // the 24 characters of the result, decimals past 15, and odd suppression modes.
  for (const int32_t code : {int32_t{','}, int32_t{300}, int32_t{' '}}) {
    I(8014) = code;
    for (const double value : {0.0, 0.5, -12.3456, 120.0, 9.9995})
      for (int32_t suppression = 0; suppression <= 3; ++suppression) {
        compare_with_general(value, 7, 4, suppression, 1, 12);
        compare_with_general(value, 3, 2, suppression, 1, 12);
      }
  }
  I(8014) = '.';
  for (const double value : {0.0, 1.0, 123.456789, 1e-16}) {
    compare_with_general(value, 30, 10, 3, 1, 40);
    compare_with_general(value, 20, 17, 0, 0, 24);
    compare_with_general(value, 19, 15, 3, 1, 24);
    compare_with_general(value, 0, 2, 0, 1, 12);
    compare_with_general(value, -3, 2, 0, 0, 12);
    compare_with_general(value, 6, -1, 2, 1, 12);
    compare_with_general(value, 6, 3, 4, 1, 12);
    compare_with_general(value, 6, 3, -1, 0, 12);
    compare_with_general(value, 6, 3, 1, 1, 0);
  }
}

// Every digit place of the units, across their whole range (below 2^36 + 1) and at each
// power of ten, in the formats of the words (no suppression, and both with the point).
TEST(XlrcsQuickPath, AgreesWithTheGeneralMethodOnTheDigits) {
  I(8014) = '.';
  std::vector<uint64_t> units;
  for (uint64_t p = 1; p <= 100000000000ULL; p *= 10)
    for (uint64_t u : {p - 1, p, p + 1, 2 * p - 1, 5 * p, 9 * p + 1}) units.push_back(u);
  for (uint64_t u = 0; u < 68719476737ULL; u += 68719476737ULL / 20011) units.push_back(u);
  for (uint64_t u = 0; u < 100000; u += 7) units.push_back(u);
  for (const uint64_t u : units) {
    for (int32_t decimals : {0, 4}) {
      const double value = static_cast<double>(u) / std::pow(10.0, decimals);
      ASSERT_EQ(compare_with_general(value, 12, decimals, 0, 0, 24), u < 68719476736ULL ? 1 : 0) << u;
      compare_with_general(value, 12, decimals, 3, 1, 24);
      compare_with_general(-value, 11, decimals, 2, 0, 12);
    }
  }
}

}  // namespace

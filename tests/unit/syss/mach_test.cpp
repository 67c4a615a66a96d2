/*
 * Checks the conversion of numbers and characters between machine formats, plus queries about the
 * local machine and a clock reading. A format is picked by row number, and a source and
 * destination row set by one call stay in force for the convert calls that follow, which change
 * their operands in place unless they return the result. Because that pair is shared by the whole
 * process, the order of set and convert calls matters. Expected bytes are compared in memory
 * order, and inputs that end the process are run as exit tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include <ctime>

#include "syss/mach/mach.h"

namespace {
struct MachFixture : ::testing::Test {
  void SetUp() override { MACH_init_module(); }
  // The chosen pair outlives a test, so it goes back to local on both sides before the next one
  // starts.
  void TearDown() override { MACH_set_conversion(15, 15); }
};
}  // namespace

TEST_F(MachFixture, EndianQueries) {
  EXPECT_EQ(mach_ftn_is_little_endian(0), 0);
  EXPECT_EQ(mach_ftn_is_little_endian(15), 1);
  EXPECT_EQ(mach_ftn_is_little_endian(9), 0);
  EXPECT_EQ(mach_ftn_is_big_endian(0), 0);
  EXPECT_EQ(mach_ftn_is_big_endian(4), 1);
  EXPECT_EQ(mach_ftn_is_unix(), 0);
  EXPECT_EQ(mach_ftn_is_vms(), 0);
  EXPECT_EQ(mach_ftn_local(), 15);
  EXPECT_EQ(mach_ftn_big_ieee_fmt(), 4);
  EXPECT_EQ(mach_ftn_little_ieee_fmt(), 7);
}

TEST_F(MachFixture, SetConversionRecordsFirstEqualRow) {
  EXPECT_EQ(MACH_set_conversion(7, 15), 0);
  EXPECT_EQ(MACH__source, 7);
  // Row 15 is recorded as 7 because the search stops at the first row with equal codes. The call
  // returned 0 since both sides then agree; differing sides give 1.
  EXPECT_EQ(MACH__dest, 7);
  EXPECT_EQ(MACH_set_conversion(1, 15), 1);
  EXPECT_EQ(MACH__source, 0);  // the row of four blanks has the same codes as row 1
  EXPECT_EQ(MACH__dest, 7);
}

TEST_F(MachFixture, BigLittleIeeeRoundTrip) {
  MACH_set_conversion(15, 4);  // local to big-endian IEEE
  int32_t iv = 0x01020304;
  // Locally the value lies in memory as 04 03 02 01, so after conversion the bytes read 01 02 03
  // 04.
  int32_t be = MACH_convert_int(iv);
  unsigned char bytes[4];
  std::memcpy(bytes, &be, 4);
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[3], 0x04);
  // Negative zero, a subnormal and the largest finite double are included because this conversion
  // must be a pure byte reversal; any arithmetic on the way could change them.
  const double values[] = {0.0, -0.0, 1.0, -2.5, 3.141592653589793, 1e-310, 1.7976931348623157e308, 25.4};
  for (double d : values) {
    double x = d;
    MACH_convert_double(&x);
    unsigned char raw[8], want[8];
    std::memcpy(raw, &x, 8);
    std::memcpy(want, &d, 8);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(raw[i], want[7 - i]);
    MACH_set_conversion(4, 15);
    MACH_convert_double(&x);
    // Bytes are compared because == would accept 0.0 in place of -0.0.
    EXPECT_EQ(std::memcmp(&x, &d, 8), 0) << d;
    // The check above turned the direction round, so it must be turned back before the next value.
    MACH_set_conversion(15, 4);
  }
  MACH_set_conversion(4, 15);
  EXPECT_EQ(MACH_convert_int(be), iv);
  uint16_t s = 0x1234;
  EXPECT_EQ(MACH_convert_short(s), 0x3412);
}

TEST_F(MachFixture, ForeignRealFormats) {
  // IEEE to VAX and IBM hexadecimal and back keeps the values these formats can hold.
  const double values[] = {1.0, -1.0, 0.5, 100.0, -12345.678, 1.0 / 3.0, 0.1};
  for (int foreign : {2, 10}) {
    for (double d : values) {
      double x = d;
      MACH_set_conversion(15, foreign);
      MACH_convert_double(&x);
      MACH_set_conversion(foreign, 15);
      MACH_convert_double(&x);
      // VAX D holds 56 bits, IBM 56 bits less up to 3 for the base-16 exponent.
      EXPECT_NEAR(x, d, std::abs(d) * 1e-15) << foreign << " " << d;
      // Singles need a wider tolerance. An IBM fraction has 24 bits, of which up to 3 may be
      // leading zeros, so neighbouring values can lie 2^-20 apart, about 9.5e-7 relative, just
      // inside 1e-6.
      float f = static_cast<float>(d), g = f;
      MACH_set_conversion(15, foreign);
      MACH_convert_float(&g);
      MACH_set_conversion(foreign, 15);
      MACH_convert_float(&g);
      EXPECT_NEAR(g, f, std::abs(f) * 1e-6) << foreign << " " << d;
    }
  }
  // Known encodings: IBM single 1.0 is 41 10 00 00; VAX F 1.0 is 80 40 00 00 in memory.
  float one = 1.0f;
  MACH_set_conversion(15, 10);
  MACH_convert_float(&one);
  unsigned char b[4];
  std::memcpy(b, &one, 4);
  EXPECT_EQ(b[0], 0x41);
  EXPECT_EQ(b[1], 0x10);
  one = 1.0f;
  MACH_set_conversion(15, 2);
  MACH_convert_float(&one);
  std::memcpy(b, &one, 4);
  EXPECT_EQ(b[0], 0x80);
  EXPECT_EQ(b[1], 0x40);
  EXPECT_EQ(b[2], 0x00);
}

namespace {
// Prints bytes in memory order, so the expected strings show storage layout and not numeric value.
// The unsigned cast keeps bytes from 80 up at two digits instead of sign-extending them.
std::string hex(const void* p, int n) {
  std::string s;
  char b[4];
  for (int i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02X", static_cast<const unsigned char*>(p)[i]);
    s += b;
  }
  return s;
}
}  // namespace

TEST_F(MachFixture, EncodingsWorkedOutByHand) {
  // VAX reals are 16-bit little-endian words, most significant word first; the exponent is
  // excess 128 over a fraction 0.1f. IBM reals are a sign, an excess-64 power of 16 and a
  // hexadecimal fraction, most significant byte first.
  struct Row {
    // For VAX -2.5 the first word is sign 8000, exponent 130 shifted left by 7 giving 4100, and
    // fraction 20 once the leading 1 bit is dropped. That makes C120, stored low byte first as 20
    // C1.
    int32_t row;
    double value;
    const char* dbl;
    const char* sgl;
  } rows[] = {
      {2, 1.0, "8040000000000000", "80400000"},   // 0.1b x 2^1: exponent 129
      {2, -2.5, "20C1000000000000", "20C10000"},  // -0.101b x 2^2: exponent 130
      {10, 1.0, "4110000000000000", "41100000"},  // 0x0.1 x 16^1
      {10, -2.5, "C128000000000000", "C1280000"}, // -0x0.28 x 16^1
      {10, 0.1, "401999999999999A", "4019999A"},  // 0x0.1999... x 16^0, rounded at the end
      {10, 1e-300, "0000000000000000", "00000000"},  // below the smallest IBM real
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.row) + " " + std::to_string(r.value));
    MACH_set_conversion(15, r.row);
    double d = r.value;
    MACH_convert_double(&d);
    EXPECT_EQ(hex(&d, 8), r.dbl);
    // Narrowing 1e-300 already yields 0.0f, so only the double half of that row exercises
    // underflow.
    float f = static_cast<float>(r.value);
    MACH_convert_float(&f);
    EXPECT_EQ(hex(&f, 4), r.sgl);
  }
  // From one foreign format to another: IBM 1.0 is VAX 1.0.
  unsigned char ibm[8] = {0x41, 0x10, 0, 0, 0, 0, 0, 0};
  MACH_set_conversion(10, 2);
  MACH_convert_doubles(1, ibm);
  EXPECT_EQ(hex(ibm, 8), "8040000000000000");
  // Arrays: each element in turn; the same format on both sides changes nothing.
  float pair[2] = {1.0f, -2.5f};
  MACH_set_conversion(15, 2);
  MACH_convert_floats(2, pair);
  EXPECT_EQ(hex(pair, 8), "8040000020C10000");
  MACH_set_conversion(2, 2);
  MACH_convert_floats(2, pair);
  EXPECT_EQ(hex(pair, 8), "8040000020C10000");
  int32_t ints[2] = {1, 0x7f000000};
  // Integers are only byte-reversed: 1 is stored locally as 01 00 00 00 and becomes 00 00 00 01.
  MACH_set_conversion(15, 1);
  MACH_convert_ints(2, ints);
  EXPECT_EQ(hex(ints, 8), "000000017F000000");
  uint16_t shorts[2] = {0x0102, 0x0304};
  MACH_convert_shorts(2, shorts);
  EXPECT_EQ(hex(shorts, 4), "01020304");
}

namespace {
// Takes the value by copy because the conversion overwrites its operand. It sets up the module and
// the pair itself, so it does not depend on what an earlier test selected.
void convert_double_from_local(int32_t row, double value) {
  MACH_init_module();
  MACH_set_conversion(15, row);
  MACH_convert_double(&value);
}
void reserved_vax_operand() {
  MACH_init_module();
  // The first word is 8000 once its two bytes are swapped. VAX reserves this pattern, so it must
  // not be read as a negative zero.
  unsigned char vax[4] = {0x00, 0x80, 0x00, 0x00};  // sign set, exponent 0
  MACH_set_conversion(2, 15);
  MACH_convert_float(vax);
}
}  // namespace

TEST_F(MachFixture, ValuesThatNoFormatHoldsEndTheRun) {
  // Each statement runs in a child process, so neither the exit nor the changed pair reaches this
  // one. The pattern is matched against the child's error output.
  EXPECT_EXIT(convert_double_from_local(2, std::numeric_limits<double>::infinity()),
              ::testing::ExitedWithCode(1), "IEEE Infinity and NaN not supported");
  EXPECT_EXIT(convert_double_from_local(10, std::nan("")), ::testing::ExitedWithCode(1),
              "IEEE Infinity and NaN not supported");
  EXPECT_EXIT(reserved_vax_operand(), ::testing::ExitedWithCode(1), "Invalid VAX D number - reserved operand");
  // 1e300 is far beyond both formats, whose limits are near 1.7e38 for VAX D and 7.2e75 for IBM.
  EXPECT_EXIT(convert_double_from_local(2, 1e300), ::testing::ExitedWithCode(1),
              "Floating point conversion overflow - exponent [0-9]+");
  EXPECT_EXIT(convert_double_from_local(10, -1e300), ::testing::ExitedWithCode(1),
              "Floating point conversion overflow - exponent [0-9]+");
}

TEST_F(MachFixture, WrappersOfTheTranslatedRoutines) {
  mach_ftn_set_source(mach_ftn_ibm_fmt());
  mach_ftn_set_dest(mach_ftn_local());
  EXPECT_EQ(mach_ftn_get_source(), 10);
  // Source and destination are chosen separately first; this call then puts them into force, so it
  // has to precede the conversions. The result 1 says that the two sides differ.
  EXPECT_EQ(mach_ftn_set_conversion(), 1);
  EXPECT_EQ(mach_ftn_get_dest(), 7);  // the first row with the local codes
  int32_t source[4], dest[4];
  MACH_get_conversion(source, dest);
  // All four codes differ between the IBM row and the local one, so each kind of conversion below
  // has work to do.
  EXPECT_EQ(std::vector<int32_t>(source, source + 4), (std::vector<int32_t>{0, 2, 2, 1}));
  EXPECT_EQ(std::vector<int32_t>(dest, dest + 4), (std::vector<int32_t>{1, 0, 0, 0}));
  char c = static_cast<char>(0xC1);
  mach_ftn_convert_char(c);
  EXPECT_EQ(c, 'A');
  char text[3] = {static_cast<char>(0xC2), static_cast<char>(0xF9), 0};
  mach_ftn_convert_chars(2, text);
  EXPECT_STREQ(text, "B9");
  int32_t word = 0x01000000;
  mach_ftn_convert_int(word);
  EXPECT_EQ(word, 1);
  uint16_t half = 0x0100;
  mach_ftn_convert_short(half);
  EXPECT_EQ(half, 1);
  // 41 means 16^(65-64) and the fraction 0x0.1 is 1/16, which gives 1.0. With fraction 0x0.2 the
  // same exponent gives 2.0.
  unsigned char one[8] = {0x41, 0x10, 0, 0, 0, 0, 0, 0};
  mach_ftn_convert_double(one);
  double d;
  std::memcpy(&d, one, 8);
  EXPECT_EQ(d, 1.0);
  unsigned char two[4] = {0x41, 0x20, 0, 0};
  mach_ftn_convert_float(two);
  float f;
  std::memcpy(&f, two, 4);
  EXPECT_EQ(f, 2.0f);
  EXPECT_EQ(mach_ftn_dg_fmt(), 9);
  EXPECT_EQ(mach_ftn_dec_fmt(), 2);
  EXPECT_EQ(mach_ftn_ascii(), 0);
  mach_ftn_set_revision(3);
  EXPECT_EQ(mach_ftn_get_revision(), 3);
  // TearDown restores only the conversion pair, so the revision is put back here.
  mach_ftn_set_revision(0);
  MACH_set_program_name("vpo");
  EXPECT_STREQ(MACH_ask_program_name(), "vpo");
  int32_t page = MACH_ask_page_size();
  EXPECT_GT(page, 0);
  // A power of two has a single bit set, so masking it with itself less one leaves 0.
  EXPECT_EQ(page & (page - 1), 0);
  EXPECT_EQ(MACH_ask_allocation_size() % page, 0);
  EXPECT_EQ(MACH_ask_local_machine(), 15);
  // The starting values would fail the checks below if the call left them untouched. A machine
  // without swap still passes, with both amounts 0.
  int64_t total = 0, available = -1;
  int32_t flag = 7;
  MACH_ask_swap_details(&total, &available, &flag);
  EXPECT_GT(MACH_ask_physical_memory(), 0);
  EXPECT_GE(total, available);
  EXPECT_GE(available, 0);
  EXPECT_EQ(flag, 0);
  // Arrays through the wrappers.
  MACH_set_conversion(10, 15);
  uint16_t halves[2] = {0x0100, 0x0200};
  mach_ftn_convert_shorts(2, halves);
  EXPECT_EQ(halves[1], 2);
  unsigned char reals[8] = {0x41, 0x10, 0, 0, 0x41, 0x20, 0, 0};
  mach_ftn_convert_floats(2, reals);
  float pair[2];
  std::memcpy(pair, reals, 8);
  EXPECT_EQ(pair[0], 1.0f);
  EXPECT_EQ(pair[1], 2.0f);
}

TEST_F(MachFixture, EbcdicCharacters) {
  MACH_set_conversion(15, 10);
  // Where plain char is signed, C1 would compare as -63, hence the cast.
  EXPECT_EQ(static_cast<unsigned char>(MACH_convert_char('A')), 0xC1);
  EXPECT_EQ(static_cast<unsigned char>(MACH_convert_char('0')), 0xF0);
  MACH_set_conversion(10, 15);
  EXPECT_EQ(MACH_convert_char(static_cast<char>(0xC1)), 'A');
  // A text up to its terminating zero, which stays; ASCII to ASCII changes nothing.
  char text[] = "HELLO 1";
  MACH_set_conversion(15, 10);
  MACH_convert_string(text);
  EXPECT_EQ(hex(text, 8), "C8C5D3D3D640F100");
  MACH_set_conversion(10, 15);
  // The count of 7 leaves out the terminating zero, which the string comparison still needs.
  MACH_convert_chars(7, text);
  EXPECT_STREQ(text, "HELLO 1");
  MACH_set_conversion(15, 7);
  MACH_convert_string(text);
  EXPECT_STREQ(text, "HELLO 1");
}

TEST_F(MachFixture, CheckingLevelFromEnvironment) {
  // A trailing blank or a leading zero does not spoil a 1, which gives level 2 just as 2 does. A
  // value of 3 falls to 0 and is not cut down to the highest level.
  struct { const char* value; int want; } cases[] = {{"2", 2}, {"1 ", 2}, {"01", 2}, {"0", 0}, {"3", 0}};
  for (const auto& c : cases) {
    setenv("VNRX_TEST_LEVEL", c.value, 1);
    MACH_set_checking_from_env("VNRX_TEST_LEVEL");
    EXPECT_EQ(MACH__checking_level, c.want) << c.value;
  }
  unsetenv("VNRX_TEST_LEVEL");
  EXPECT_EQ(MACH_set_checking_from_env("VNRX_TEST_LEVEL"), nullptr);
}

TEST(Clock, FieldsOfPinnedInstant) {
  // 2026-12-31 23:59:59 UTC.
  setenv("VNRX_TEST_CLOCK", "1798761599", 1);
  // The fields depend on the time zone, so it is fixed and reloaded before the reading. One second
  // before the new year, a shift to the east would change even the year.
  setenv("TZ", "UTC", 1);
  tzset();
  int32_t h, mi, s, mo, d, y;
  clkdr(h, mi, s, mo, d, y);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(mi, 59);
  EXPECT_EQ(s, 59);
  EXPECT_EQ(mo, 12);
  EXPECT_EQ(d, 31);
  EXPECT_EQ(y, 2026);
  unsetenv("VNRX_TEST_CLOCK");
}

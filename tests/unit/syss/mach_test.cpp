#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "syss/mach/mach.h"

namespace {
struct MachFixture : ::testing::Test {
  void SetUp() override { MACH_init_module(); }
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
  EXPECT_EQ(MACH__dest, 7);
  EXPECT_EQ(MACH_set_conversion(1, 15), 1);
  EXPECT_EQ(MACH__source, 0);  // the row of four blanks has the same codes as row 1
  EXPECT_EQ(MACH__dest, 7);
}

TEST_F(MachFixture, BigLittleIeeeRoundTrip) {
  MACH_set_conversion(15, 4);  // local to big-endian IEEE
  int32_t iv = 0x01020304;
  int32_t be = MACH_convert_int(iv);
  unsigned char bytes[4];
  std::memcpy(bytes, &be, 4);
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[3], 0x04);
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
    EXPECT_EQ(std::memcmp(&x, &d, 8), 0) << d;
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

TEST_F(MachFixture, EbcdicCharacters) {
  MACH_set_conversion(15, 10);
  EXPECT_EQ(static_cast<unsigned char>(MACH_convert_char('A')), 0xC1);
  EXPECT_EQ(static_cast<unsigned char>(MACH_convert_char('0')), 0xF0);
  MACH_set_conversion(10, 15);
  EXPECT_EQ(MACH_convert_char(static_cast<char>(0xC1)), 'A');
}

TEST_F(MachFixture, CheckingLevelFromEnvironment) {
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

// The block builder on small machine-data set-ups: each test sets the defaults, the columns
// of the words it uses, and collects the NC records, listing lines and messages in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "post/output/output_areas.h"
#include "syss/vn02/number_fields.h"
#include "tests/unit/block_output_fixture.h"

namespace {

class Blocks : public BlockOutputTest {
 protected:
  void SetUp() override {
    BlockOutputTest::SetUp();
    I(749) = 0;  // no listing unless a test asks for it
    // The load's steps for the sequence number; the columns of N, X, Y, F and the G codes.
    outrun.block_counter = I(135) - 1;
    R(1204) = 9999.0;
    xcomon.cur(46) = xcomon.out(46) = R(1211) - R(1210);
    I(438 + 46) = 2;
    I(438 + 1) = 8;
    I(438 + 2) = 18;
    I(438 + 24) = 40;
    for (int n = 1; n <= 600; ++n)
      if (I(4673 + n) == 1) I(5948 + n) = 30;
  }
  // One block of register 1 at 1.5 (the items as the caller set them) must be the NC record
  // want, the block after those in written.
  void expect_block_of_one_word(const char* what, const char* want, std::vector<std::string>& written) {
    xcomon.cur(1) = 1.5;
    L(892 + 1) = 1;
    output(1);
    written.push_back(std::string(want) + "<CR><LF>");
    ASSERT_EQ(sink.nc.size(), written.size()) << what;
    EXPECT_EQ(sink.nc.back(), written.back()) << what;
  }
  void block() { setup(1, 75, 1); }
};

TEST_F(Blocks, RoundingHalvesAwayFromZero) {
  struct { double v; int n; double want; } cases[] = {
      {2.0008, 3, 2.001}, {2.5, 0, 3.0}, {-2.5, 0, -3.0}, {0.125, 2, 0.13}, {-0.125, 2, -0.13},
      {1.23444, 4, 1.2344}, {12345.6, -2, 12300.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(rnd(c.v, c.n), c.want) << c.v << " " << c.n;
}

// rnd must give exactly what std::round of the shifted value gives, the sign of a zero
// included, near one half, at the edge of the exact integers and for a NaN.
TEST_F(Blocks, RoundingIsBitForBitTheLibraryRound) {
  const double values[] = {0.0, -0.0, 0.3, -0.3, 0.49999999999999994, -0.49999999999999994, 0.5, -0.5,
                           1.4999995, -1.4999995, 2.5, -2.5, 1e-9, -1e-9, 4503599627370495.5,
                           -4503599627370497.0, 9007199254740993.0, 1e300, -1e300, std::nan(""),
                           1.00005, -1.00005, 0.00049999, 123.4565, -123.4565, 2.675, -2.675, 0.0004999995,
                           -0.0004999995, 4503599627370496.0, -4503599627370496.0, 1e-300, -1e-300, 5e-324,
                           -5e-324, INFINITY, -INFINITY};
  for (double v : values) {
    for (int n : {0, 1, 3, 4, 6, 15, 22, 23, -2, -30}) {
      const double s = std::pow(10.0, n);
      const double want = std::round(v * s + (v >= 0.0 ? 0.000001 : -0.000001)) / s;
      const double got = rnd(v, n);
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << v << " " << n;
      } else {
        EXPECT_EQ(got, want) << v << " " << n;
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << v << " " << n;
      }
    }
  }
}

// rounding_settles(a, d) claims that a value a which rnd(., d) gave comes back from rnd(a, d)
// bit for bit: for d of 0 to 22, below 2^39 / 10^d in magnitude, not -0. Each case is a
// rounding x to d decimals, its result a (checked, so that the case lies on the side of the
// bound it names) and whether the claim is made; where it is, rounding a again must give a.
TEST(SettledRounding, ClaimedOnlyWhereRoundingAgainGivesTheSameBits) {
  struct { const char* name; double x; int d; double a; bool settles; } cases[] = {
      {"units, just under 2^39", 549755813887.3, 0, 549755813887.0, true},
      {"units, at 2^39", 549755813888.2, 0, 549755813888.0, false},
      {"units, just over 2^39", 549755813889.0, 0, 549755813889.0, false},
      {"units, negative, just under", -549755813887.4, 0, -549755813887.0, true},
      {"units, negative, at the bound", -549755813888.0, 0, -549755813888.0, false},
      {"units, a half away from zero", 2.5, 0, 3.0, true},
      {"units, +0", 0.0, 0, 0.0, true},
      {"units, the -0 of a small negative", -0.001, 0, -0.0, false},
      {"4 decimals, just under 2^39 / 10^4", 54975581.38874, 4, 54975581.3887, true},
      {"4 decimals, at the bound", 54975581.3888, 4, 54975581.3888, false},
      {"4 decimals, just over", 54975581.3889, 4, 54975581.3889, false},
      {"4 decimals, negative, just under", -54975581.3887, 4, -54975581.3887, true},
      {"4 decimals, negative, just over", -54975581.38891, 4, -54975581.3889, false},
      {"4 decimals, an ordinary value", 1.23456, 4, 1.2346, true},
      {"4 decimals, a small positive to +0", 0.00004, 4, 0.0, true},
      {"4 decimals, a small negative to -0", -0.00004, 4, -0.0, false},
      {"22 decimals, just under 2^39 / 10^22", 5.4975581388e-11, 22, 5.4975581388e-11, true},
      {"22 decimals, at the bound", 5.49755813888e-11, 22, 5.49755813888e-11, false},
      {"22 decimals, over", 6e-11, 22, 6e-11, false},
      {"22 decimals, negative", -1.5e-11, 22, -1.5e-11, true},
      {"23 decimals", 1.5, 23, 1.5, false},
      {"-1 decimals", 1234.0, -1, 1230.0, false}};
  for (const auto& c : cases) {
    const double a = rnd(c.x, c.d);
    ASSERT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(c.a)) << c.name;
    EXPECT_EQ(rounding_settles(a, c.d), c.settles) << c.name;
    if (rounding_settles(a, c.d)) {
      EXPECT_EQ(std::bit_cast<uint64_t>(rnd(a, c.d)), std::bit_cast<uint64_t>(a)) << c.name;
    }
  }
}

// The powers of ten rnd takes from its table are those std::pow gives.
TEST(PowersOfTen, TheTableIsWhatThePowerGives) {
  for (int n = 0; n < static_cast<int>(std::size(kExactPowersOfTen)); ++n) {
    EXPECT_EQ(kExactPowersOfTen[n], std::pow(10.0, n)) << n;
    EXPECT_EQ(power_of_ten(n), std::pow(10.0, n)) << n;
  }
}

// setup keeps a register it rounded before as it is; a change of its decimals or of its
// diameter rule rounds it again, and the change flag comes back every time it is due.
TEST_F(Blocks, SetupRoundsAgainWhenItsRulesChange) {
  I(1) = 0;  // a lathe: register 2 is a diameter with L(432)
  I(213 + 2) = 3;
  xcomon.cur(2) = 1.23456;
  xcomon.out(2) = 0.0;
  setup(2, 2, 0);
  EXPECT_DOUBLE_EQ(xcomon.cur(2), 1.235);
  EXPECT_EQ(L(892 + 2), 1);
  L(892 + 2) = 0;
  setup(2, 2, 0);  // nothing changed: the flag is set again
  EXPECT_DOUBLE_EQ(xcomon.cur(2), 1.235);
  EXPECT_EQ(L(892 + 2), 1);
  I(213 + 2) = 1;
  setup(2, 2, 0);
  EXPECT_DOUBLE_EQ(xcomon.cur(2), 1.2);
  L(432) = 1;
  xcomon.cur(2) = xcomon.out(2) = 1.03;  // doubled 2.06 rounds to 2.1, halved 1.05
  setup(2, 2, 0);
  EXPECT_DOUBLE_EQ(xcomon.cur(2), 1.05);
  L(432) = 0;
  xcomon.cur(2) = xcomon.out(2) = 1.03;
  setup(2, 2, 0);
  EXPECT_DOUBLE_EQ(xcomon.cur(2), 1.0);
}

// set_cur and set_out mark a settled register only where they change its bits: the same
// bits leave it unmarked and as it is, -0 over +0 and a new value mark it, and setup then
// rounds it (-0 to +0, the new value to its 3 decimals).
TEST_F(Blocks, SettingARegisterMarksItOnlyWhereItsBitsChange) {
  I(1) = 0;  // a lathe: register 2 without L(432) is written as it stands
  L(432) = 0;
  I(213 + 2) = 3;
  auto marked = [] { return ((xcotrk.touched[0] >> 2) & 1u) != 0; };
  struct { const char* name; double settled; bool last; double written; bool marks; double rounded; } cases[] = {
      {"the same value", 1.235, false, 1.235, false, 1.235},
      {"the same last output", 1.235, true, 1.235, false, 1.235},
      {"-0 over +0", 0.0, false, -0.0, true, 0.0},
      {"-0 over +0 as last output", 0.0, true, -0.0, true, 0.0},
      {"a new value", 1.235, false, 1.23456, true, 1.235},
      {"a new last output", 1.235, true, 2.0004, true, 2.0}};
  for (const auto& c : cases) {
    xcomon.cur(2) = xcomon.out(2) = c.settled;
    setup(2, 2, 0);
    ASSERT_FALSE(marked()) << c.name;  // rounding left it as it was: settled
    if (c.last) xcomon.set_out(2, c.written);
    else xcomon.set_cur(2, c.written);
    EXPECT_EQ(marked(), c.marks) << c.name;
    const double written = c.last ? xcomon.out_value(2) : xcomon.cur_value(2);
    EXPECT_EQ(std::bit_cast<uint64_t>(written), std::bit_cast<uint64_t>(c.written)) << c.name;
    setup(2, 2, 0);
    const double after = c.last ? xcomon.out_value(2) : xcomon.cur_value(2);
    EXPECT_EQ(std::bit_cast<uint64_t>(after), std::bit_cast<uint64_t>(c.rounded)) << c.name;
  }
}

TEST_F(Blocks, SqueezingBlanks) {
  struct { const char* in; int k; const char* want; int n; } cases[] = {
      {"  A  B   C", 0, "ABC", 3}, {"  A  B   C", 1, "A B C", 5}, {"  A  B   C", 2, "A  B  C", 7},
      {"     ", 0, " ", 1}, {"A B", -3, "AB", 2}};
  for (const auto& c : cases) {
    std::string text(c.in);
    int32_t n = static_cast<int32_t>(text.size());
    strspc(std::span<char>(text.data(), text.size()), n, c.k);
    EXPECT_EQ(n, c.n) << c.in;
    EXPECT_EQ(text.substr(0, static_cast<size_t>(n)), c.want) << c.in;
  }
}

// The one-pass record: words, end of block (here <CR><LF> after I(1686) blanks) and squeeze.
TEST_F(Blocks, RecordOfABlockInOnePass) {
  struct { const char* in; int blanks; int no_eob; int k; const char* want; } cases[] = {
      {"  N10  X1.   Y2.", 1, 0, 1, "N10 X1. Y2. <CR><LF>"},
      {"N10  X1.", 0, 0, 0, "N10X1.<CR><LF>"},
      {"  N10 X1.  Y2.", 2, 0, 0, "N10X1.Y2.<CR><LF>"},
      {"N10 X1.", 3, 0, 2, "N10 X1.  <CR><LF>"},
      {"    ", 2, 0, 1, "<CR><LF>"},
      {"  ", 2, 1, 1, " "},
      {"", 0, 1, 0, " "}};
  for (const auto& c : cases) {
    I(1686) = c.blanks;
    L(579) = c.no_eob;
    const std::string image(c.in);
    char out[64];
    const int32_t n = finish_block(image.data(), static_cast<int32_t>(image.size()), out, c.k);
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.want) << c.in;
    // From the runs of columns written (each word, last first, and one over two words with
    // the blanks between): only they are read, the same record comes out.
    std::vector<ImageSegment> runs;
    for (size_t j = 0; j < image.size(); ++j) {
      if (image[j] == ' ') continue;
      size_t e = j;
      while (e + 1 < image.size() && image[e + 1] != ' ') ++e;
      runs.insert(runs.begin(), ImageSegment{static_cast<int16_t>(j + 1), static_cast<int16_t>(e + 1)});
      j = e;
    }
    if (runs.size() >= 2) runs.push_back(ImageSegment{runs[1].from, runs[0].to});
    std::string blanked(image.size(), '#');
    for (const auto& r : runs)
      for (int col = r.from; col <= r.to; ++col) blanked[static_cast<size_t>(col - 1)] = image[static_cast<size_t>(col - 1)];
    char from_runs[64];
    const int32_t m = finish_block(blanked.data(), static_cast<int32_t>(blanked.size()), runs, from_runs, c.k);
    EXPECT_EQ(std::string(from_runs, static_cast<size_t>(m)), c.want) << c.in;
  }
}

// The record from runs noted in the orders the builder notes them (by rising column, or so
// but for the first, noted last) and in others: the columns outside the runs are never
// read, a run's columns already read are passed over, and the runs are cut to the block.
TEST_F(Blocks, RecordFromRunsInAnyOrder) {
  const std::string image = "  N10  X1.   Y2.";
  struct {
    const char* what;
    std::vector<ImageSegment> runs;
    int k;
    const char* want;
  } cases[] = {
      {"rising", {{3, 5}, {8, 10}, {14, 16}}, 1, "N10 X1. Y2.<CR><LF>"},
      {"rising, no blank kept", {{3, 5}, {8, 10}, {14, 16}}, 0, "N10X1.Y2.<CR><LF>"},
      {"the first noted last", {{8, 10}, {14, 16}, {3, 5}}, 1, "N10 X1. Y2.<CR><LF>"},
      {"the first noted last, no blank kept", {{8, 10}, {14, 16}, {3, 5}}, 0, "N10X1.Y2.<CR><LF>"},
      {"one first column twice", {{3, 5}, {8, 10}, {8, 16}}, 1, "N10 X1. Y2.<CR><LF>"},
      {"past the block's end", {{3, 5}, {8, 10}, {14, 40}}, 0, "N10X1.Y2.<CR><LF>"},
      {"beyond the block", {{3, 5}, {8, 10}, {14, 16}, {30, 35}}, 0, "N10X1.Y2.<CR><LF>"},
      {"the first noted last beyond the block", {{3, 5}, {14, 16}, {30, 35}}, 0, "N10Y2.<CR><LF>"},
      {"out of order", {{3, 5}, {14, 16}, {8, 10}}, 1, "N10 X1. Y2.<CR><LF>"},
      {"the last noted at the first's column", {{3, 5}, {8, 10}, {3, 4}}, 1, "N10 X1. <CR><LF>"},
      {"the last noted before the first", {{8, 10}, {3, 16}}, 0, "N10X1.Y2.<CR><LF>"},
  };
  I(1686) = 0;
  L(579) = 0;
  for (const auto& c : cases) {
    std::string blanked(image.size(), '#');
    for (const auto& r : c.runs)
      for (int col = r.from; col <= std::min<int>(r.to, static_cast<int>(image.size())); ++col)
        blanked[static_cast<size_t>(col - 1)] = image[static_cast<size_t>(col - 1)];
    char out[64];
    const int32_t n = finish_block(blanked.data(), static_cast<int32_t>(blanked.size()), c.runs, out, c.k);
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.want) << c.what;
  }
}

TEST_F(Blocks, ModalCodeAgainIsNotOutputUnlessForced) {
  xcomon.cur(1) = 1.0;
  flgset(2, 0);
  block();
  xcomon.cur(1) = 2.0;
  flgset(2, 0);
  block();
  xcomon.cur(1) = 3.0;
  flgset(2, 1);
  block();
  ASSERT_EQ(sink.nc.size(), 3u);
  EXPECT_EQ(sink.nc[0], "N0010X1.G01<CR><LF>");
  EXPECT_EQ(sink.nc[1], "N0020X2.<CR><LF>");
  EXPECT_EQ(sink.nc[2], "N0030X3.G01<CR><LF>");
}

TEST_F(Blocks, GroupNotInUseSwitchesItsCodeOff) {
  flgset(2, 0);
  I(3373 + I(2173 + 2)) = 0;
  flgset(3, 0);
  EXPECT_EQ(I(5273 + 2), 0);
  EXPECT_EQ(I(5273 + 3), 0);
}

TEST_F(Blocks, ThreeGCodesOneAPerBlock) {
  I(137) = 1;
  xcomon.cur(1) = 1.0;
  for (int n : {2, 116, 120}) flgset(n, 0);
  block();
  ASSERT_EQ(sink.nc.size(), 3u);
  EXPECT_EQ(sink.nc[0], "N0010G70<CR><LF>");
  EXPECT_EQ(sink.nc[1], "N0020G90<CR><LF>");
  EXPECT_EQ(sink.nc[2], "N0030X1.G01<CR><LF>");
}

TEST_F(Blocks, NoCodeLimitIsTakenAsOne) {
  I(137) = 0;  // would divide by zero
  I(7900) = -2;
  for (int n : {122, 242}) I(5948 + n) = 35;
  flgset(2, 0);
  flgset(116, 0);
  flgset(122, 0);
  flgset(242, 0);
  block();
  ASSERT_EQ(sink.nc.size(), 2u);
  EXPECT_EQ(sink.nc[0], "N0010G90M02<CR><LF>");
  EXPECT_EQ(sink.nc[1], "N0020G01M03<CR><LF>");
}

TEST_F(Blocks, LatheDiameterRoundsTheDoubledValue) {
  I(1) = 0;
  L(432) = 1;
  I(213 + 2) = 3;
  xcomon.cur(2) = 1.0004;
  block();
  ASSERT_EQ(sink.nc.size(), 1u);
  EXPECT_EQ(sink.nc[0], "N0010Y2.001<CR><LF>");
  EXPECT_DOUBLE_EQ(xcomon.cur(2), 1.0005);  // kept as the register value, not doubled
  xcomon.cur(2) = 1.0005;
  setup(1, 75, 0);
  EXPECT_EQ(L(892 + 2), 0);
}

TEST_F(Blocks, SignsAndZeroWithMinus) {
  struct { int sign_mode; bool zero_minus; double v; const char* want; } cases[] = {
      {0, false, 1.5, "X+1.5"}, {0, false, -1.5, "X-1.5"}, {1, false, 1.5, "X1.5"},
      {1, false, -1.5, "X-1.5"}, {2, false, -1.5, "X1.5"}, {1, true, 0.0, "X-."},
      {0, true, 0.0, "X-."},     {2, true, 0.0, "X-."},      {1, false, 0.0, "X."}};
  for (const auto& c : cases) {
    sink.nc.clear();
    I(924) = 2;  // no sequence numbers
    I(363 + 1) = c.sign_mode;
    L(236 + 1) = c.zero_minus;
    xcomon.cur(1) = c.v;
    L(892 + 1) = 1;
    output(1);
    ASSERT_EQ(sink.nc.size(), 1u);
    EXPECT_EQ(sink.nc[0], std::string(c.want) + "<CR><LF>") << c.sign_mode << " " << c.v;
  }
}

// The sequence number word by its format, beside an X word at column 20: all its digits with
// the zeros before them up to twelve, a plus sign, another letter or none, either end's zeros
// suppressed, a number with more digits than the format (written whole, with message 81)
// and a word laid over another (message 77).
TEST_F(Blocks, SequenceNumberFormats) {
  struct {
    const char* what;
    int digits, sign_mode, zeros;
    const char* letter;
    int letters;
    int column;
    double value;
    const char* want;
    int message;
  } cases[] = {
      {"four digits", 4, 1, 0, "N", 1, 2, 10.0, "N0010X1.5", 0},
      {"the largest of four", 4, 1, 0, "N", 1, 2, 9999.0, "N9999X1.5", 0},
      {"one digit", 1, 1, 0, "N", 1, 2, 7.0, "N7X1.5", 0},
      {"eight digits", 8, 1, 0, "N", 1, 2, 12345678.0, "N12345678X1.5", 0},
      {"ten digits", 10, 1, 0, "N", 1, 2, 12345.0, "N0000012345X1.5", 0},
      {"twelve digits of nine places", 12, 1, 0, "N", 1, 2, 123456789.0, "N000123456789X1.5", 0},
      {"both ends' zeros kept", 4, 1, 3, "N", 1, 2, 100.0, "N0100X1.5", 0},
      {"a plus sign", 4, 0, 0, "N", 1, 2, 10.0, "N+0010X1.5", 0},
      {"another letter", 4, 1, 0, "O", 1, 2, 10.0, "O0010X1.5", 0},
      {"no letter", 4, 1, 0, "N", 0, 2, 10.0, "0010X1.5", 0},
      {"leading zeros suppressed", 4, 1, 2, "N", 1, 2, 10.0, "N10X1.5", 0},
      {"trailing zeros suppressed", 4, 1, 1, "N", 1, 2, 10.0, "N001X1.5", 0},
      {"more digits than the format", 2, 1, 0, "N", 1, 2, 123.0, "N123X1.5", 81},
      {"over the X word", 4, 1, 0, "N", 1, 20, 10.0, "N0010", 77},
  };
  R(1204) = 1e15;
  I(438 + 1) = 20;
  I(363 + 1) = 1;
  for (const auto& c : cases) {
    sink.nc.clear();
    sink.messages.clear();
    I(138 + 46) = c.digits;
    I(363 + 46) = c.sign_mode;
    I(288 + 46) = c.zeros;
    C_set(88, c.letter);  // the sequence letter nsub gives the address name C(8 + 46)
    I(513 + 46) = c.letters;
    I(438 + 46) = c.column;
    outrun.block_counter = I(135) - 1;
    xcomon.cur(46) = xcomon.out(46) = c.value - R(1210);
    xcomon.cur(1) = 1.5;
    L(892 + 1) = 1;
    output(1);
    ASSERT_EQ(sink.nc.size(), 1u) << c.what;
    EXPECT_EQ(sink.nc[0], std::string(c.want) + "<CR><LF>") << c.what;
    EXPECT_EQ(xcomon.cur(46), c.value) << c.what;
    if (c.message == 0) {
      EXPECT_TRUE(sink.messages.empty()) << c.what;
    } else {
      ASSERT_EQ(sink.messages.size(), 1u) << c.what;
      EXPECT_EQ(sink.messages[0].n, c.message) << c.what;
    }
  }
}

// Consecutive blocks of the X word, each changing one item of its number format from the
// block before: the word is written by the format as it is at that block, and going back
// to the first format gives the first word again.
TEST_F(Blocks, EachBlockTakesTheWordFormatAsItIsThen) {
  struct {
    const char* what;
    int digits, decimals, zeros, point_flag, point_code;
    const char* want;
  } cases[] = {
      {"point, both ends' zeros suppressed", 7, 4, 3, 1, '.', "X1.5"},
      {"a comma for the point", 7, 4, 3, 1, ',', "X1,5"},
      {"no zeros suppressed", 7, 4, 0, 1, ',', "X001,5000"},
      {"two decimals", 7, 2, 0, 1, ',', "X00001,50"},
      {"no point, five digits, no decimals", 5, 0, 0, 0, ',', "X00002"},
      {"the first format again", 7, 4, 3, 1, '.', "X1.5"},
  };
  I(924) = 2;  // no sequence numbers
  I(363 + 1) = 1;
  std::vector<std::string> written;
  for (const auto& c : cases) {
    I(138 + 1) = c.digits;
    I(213 + 1) = c.decimals;
    I(288 + 1) = c.zeros;
    L(11 + 1) = c.point_flag;
    I(8014) = c.point_code;
    expect_block_of_one_word(c.what, c.want, written);
  }
}

// The word's address as its items are in each block, the address kept between blocks or
// not: the name changed within its first eight characters, its length cut, a name of more
// than eight characters, "/" before the address, and the first address again.
TEST_F(Blocks, EachBlockTakesTheAddressAsItIsThen) {
  ASSERT_GE(C_length(8 + 1), 10);
  struct {
    const char* what;
    const char* name;
    int length, slash;
    const char* want;
  } cases[] = {
      {"one letter", "X", 1, 0, "X1.5"},
      {"a second letter", "XA", 2, 0, "XA1.5"},
      {"the length cut to one", "XA", 1, 0, "X1.5"},
      {"ten letters", "ABCDEFGHIJ", 10, 0, "ABCDEFGHIJ1.5"},
      {"eight letters, blanks after them dropped", "QRS", 8, 0, "QRS1.5"},
      {"with the slash", "X", 1, 1, "/X1.5"},
      {"the first address again", "X", 1, 0, "X1.5"},
  };
  I(924) = 2;  // no sequence numbers
  I(363 + 1) = 1;
  I(138 + 1) = 7;
  I(213 + 1) = 4;
  I(288 + 1) = 3;
  L(11 + 1) = 1;
  I(8014) = '.';
  std::vector<std::string> written;
  for (const auto& c : cases) {
    C_set(8 + 1, c.name);
    I(513 + 1) = c.length;
    L(573) = c.slash;
    expect_block_of_one_word(c.what, c.want, written);
  }
}

TEST_F(Blocks, IncrementalWordAndTooManyDigits) {
  I(924) = 2;
  L(86 + 1) = 1;
  xcomon.out(1) = 2.5;
  xcomon.cur(1) = 1.25;
  block();
  I(138 + 2) = 3;  // 3 digits, 4 decimals: no whole digit
  xcomon.cur(2) = 12.5;
  block();
  ASSERT_EQ(sink.nc.size(), 2u);
  EXPECT_EQ(sink.nc[0], "X-1.25<CR><LF>");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].n, 81);
  EXPECT_EQ(sink.messages[0].field, 2);
}

TEST_F(Blocks, OnlyTheSequenceNumberWritesNothing) {
  L(892 + 46) = 1;
  output(1);
  EXPECT_TRUE(sink.nc.empty());
  EXPECT_EQ(rppmsc.at(kRppmscTapeLength), 0.0);
}

TEST_F(Blocks, FeedWordWithEveryBlock) {
  I(1162) = 3;
  flgset(122, 0);  // M03 only
  I(5948 + 122) = 50;
  block();
  ASSERT_EQ(sink.nc.size(), 1u);
  EXPECT_EQ(sink.nc[0], "N0010F200.M03<CR><LF>");  // F with I(10) = 4 digits, I(11) = 1 decimal
  EXPECT_EQ(I(162), I(10));
  EXPECT_DOUBLE_EQ(xcomon.cur(24), 200.0);
}

TEST_F(Blocks, SameEventTwiceOutputsTheFirstBlock) {
  I(878 + 59) = 1;
  I(513 + 59) = 3;
  L(161 + 59) = 1;  // the word is the event name alone
  I(438 + 59) = 60;
  xcomon.cur(1) = 1.0;
  setup(1, 1, 0);
  stevnt(1, 0, "(1)");
  stevnt(1, 0, "(1)");
  ASSERT_EQ(sink.nc.size(), 1u);
  EXPECT_EQ(sink.nc[0], "N0010X1.(1)<CR><LF>");
  EXPECT_EQ(L(951), 1);  // the second event is pending
}

TEST_F(Blocks, BlockOf300CharactersIsTwoRecords) {
  I(924) = 2;
  L(792) = 1;
  const int lengths[5] = {66, 66, 66, 66, 24};
  for (int t = 1; t <= 5; ++t) {
    I(1755 + t) = 3;
    I(1875 + t) = 1;
    I(1815 + t) = lengths[t - 1];
    I(1995 + t) = t;
    C_set(424 + t, std::string(66, static_cast<char>('A' + t - 1)));
  }
  udtout(3, 1);
  xcomon.cur(1) = 1.5;
  block();
  ASSERT_EQ(sink.nc.size(), 2u);
  EXPECT_EQ(sink.nc[0].size(), 264u);
  EXPECT_EQ(sink.nc[1].size(), 36u);
  EXPECT_EQ(sink.nc[0].substr(0, 5), "X1.5A");
  EXPECT_EQ(sink.nc[1], "DDDD" + std::string(24, 'E') + "<CR><LF>");
  EXPECT_DOUBLE_EQ(rppmsc.at(kRppmscTapeLength), 300.0 / 120.0);
}

TEST_F(Blocks, ListingValueLineStaysInside132Columns) {
  I(749) = 1;
  for (int c = 1; c <= 10; ++c) L(386 + c) = 1;
  I(8107) = 100;
  xcomon.listing[9] = 0.0;
  xcomon.cur(1) = 1.0;
  block();
  ASSERT_EQ(sink.listing.size(), 1u);
  EXPECT_EQ(sink.listing[0].size(), 132u);
  EXPECT_EQ(sink.listing[0].substr(0, 9), " N0010 X1");
}

TEST_F(Blocks, WordAtTheEndOfTheImageIsCut) {
  I(924) = 2;
  I(438 + 1) = 3959;
  xcomon.cur(1) = 1.5;
  block();
  ASSERT_EQ(sink.nc.size(), 1u);
  EXPECT_EQ(sink.nc[0], "X1<CR><LF>");  // the word is cut at column 3960, the end of block kept
}

TEST_F(Blocks, ForcedWordsGoOutOnce) {
  I(924) = 2;
  int32_t flags[kNumRegisters] = {};
  flags[0] = 1;
  savaw(flags);
  output(1);
  restaw();
  output(1);
  ASSERT_EQ(sink.nc.size(), 1u);
  EXPECT_EQ(sink.nc[0], "X.<CR><LF>");  // zero with both zero suppressions is the point alone
  EXPECT_EQ(L(892 + 1), 0);
}

TEST_F(Blocks, LatheNegatesTheDiameterAxis) {
  I(924) = 2;
  I(1) = 0;
  L(433) = 1;
  xcomon.cur(2) = 2.0;
  block();
  ASSERT_EQ(sink.nc.size(), 1u);
  EXPECT_EQ(sink.nc[0], "Y-2.<CR><LF>");
  EXPECT_DOUBLE_EQ(xcomon.cur(2), 2.0);
  EXPECT_DOUBLE_EQ(xcomon.out(2), 2.0);
}

TEST_F(Blocks, IncrementalModeSwitch) {
  incout(0);
  EXPECT_EQ(L(438), 1);
  EXPECT_EQ(L(87) + L(88) + L(89), 3);
  EXPECT_EQ(I(5273 + 117), 1);
  absout(0);
  EXPECT_EQ(L(438), 0);
  EXPECT_EQ(I(5273 + 117), 0);
  EXPECT_EQ(I(5273 + 116), 1);
}

TEST_F(Blocks, UserTextOrder) {
  // slot: event, timing, order
  const int slots[][4] = {{1, 5, 2, 1}, {2, 5, 0, 3}, {3, 5, 0, 1}, {4, 5, 1, 9},
                          {5, 6, 0, 1}, {6, 5, 0, 1}, {7, 5, 4, 1}};
  for (const auto& s : slots) {
    I(1755 + s[0]) = s[1];
    I(1875 + s[0]) = s[2];
    I(1995 + s[0]) = s[3];
  }
  int32_t list[60];
  int32_t count = 0;
  udt210(5, list, count);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(std::vector<int32_t>(list, list + count), (std::vector<int32_t>{3, 6, 2, 4, 1}));
}

TEST_F(Blocks, ControlOutAndControlIn) {
  struct { const char* text; int in_length; const char* want; } cases[] = {
      {"(ABC)", 5, "<040>ABC<041>"}, {"(ABC", 5, "<040>ABC<041>"}, {"(ABC)", 0, "<040>ABC "},
      {"(ABC)", -1, "<040>ABC)"},    {"NO BRACKETS", 5, "NO BRACKETS"}};
  C_set(99, "<040>");
  C_set(100, "<041>");
  I(1041) = 5;
  for (const auto& c : cases) {
    I(1042) = c.in_length;
    std::span<char> image = block_image();
    std::fill(image.begin(), image.end(), ' ');
    const std::string text(c.text);
    std::copy(text.begin(), text.end(), image.begin());
    int32_t n = static_cast<int32_t>(text.size());
    prepun(n);
    EXPECT_EQ(std::string(image.data(), static_cast<size_t>(n)), c.want) << c.text;
  }
}

TEST_F(Blocks, LongLeaderIsClamped) {
  leader(200.0);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].n, 18);
  ASSERT_EQ(sink.nc.size(), 56u);
  for (size_t k = 0; k < 55; ++k) EXPECT_EQ(sink.nc[k].size(), 130u);
  EXPECT_EQ(sink.nc[55].size(), 50u);
  EXPECT_DOUBLE_EQ(rppmsc.at(kRppmscTapeLength), 1440.0 / 120.0);
}

TEST_F(Blocks, MetricLeaderListing) {
  I(749) = 1;
  L(416) = 1;
  leader(762.0);
  ASSERT_EQ(sink.listing.size(), 1u);
  EXPECT_EQ(sink.listing[0], "762   MM OF LEADER");
}

TEST_F(Blocks, TokenNumbers) {
  struct { const char* line; int position; int value; int status; int next; } cases[] = {
      {"12,5>", 1, 12, 1, 4}, {"12,5>", 4, 5, 2, 6}, {"x>", 1, 0, 0, 1}, {"12", 1, 12, 0, 1},
      {",", 1, 0, 0, 1}};
  for (const auto& c : cases) {
    int32_t position = c.position, value = -1, status = -1;
    ascnum(c.line, position, value, status);
    EXPECT_EQ(status, c.status) << c.line << " " << c.position;
    if (c.status != 0) {
      EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(position, c.next) << c.line;
  }
}

TEST_F(Blocks, TextBlockKeeps66Characters) {
  I(924) = 2;
  const std::string text(80, 'T');
  txtout(text, 80);
  ASSERT_EQ(sink.nc.size(), 1u);
  EXPECT_EQ(sink.nc[0], std::string(66, 'T') + "<CR><LF>");
  txtout("      ", 6);
  EXPECT_EQ(sink.nc.size(), 1u);
}

TEST_F(Blocks, UnpackedTextOfARecord) {
  int32_t record[4 + 22] = {};
  auto* bytes = reinterpret_cast<unsigned char*>(record);
  const char text[] = "PART-1";
  for (int item = 0; item < 11; ++item)
    for (int j = 0; j < 6; ++j) bytes[16 + item * 8 + j] = static_cast<unsigned char>(text[j]);
  bytes[16 + 8] = 'A' + 128;  // the second item begins with a character of the upper half
  bytes[16 + 9] = 0;          // and a NUL
  char out[66];
  unpack(record, out);
  EXPECT_EQ(std::string(out, 12), "PART-1A RT-1");
  EXPECT_EQ(std::string(out + 60, 6), "PART-1");
}

TEST_F(Blocks, LatheValueColumnsSwapXAndY) {
  for (int c = 1; c <= 10; ++c) L(386 + c) = c == 2 || c == 3;
  I(8107) = 10;
  xcomon.listing[1] = 1.5;
  xcomon.listing[2] = 2.5;
  const std::string_view line(listing_value_line().data(), kListingLineLength);
  putcm();
  // Column 2 at 10..20 and column 3 at 20..30, each "   n.5000" (blanks, sign position, digits).
  EXPECT_EQ(line.substr(9, 21), "   1.5000    2.5000  ");
  I(1) = 0;
  putcm();
  // On a lathe column 3 ends at column 2's start (10..20) and column 2 follows at 21..31.
  EXPECT_EQ(line.substr(9, 22), "   2.5000     1.5000  ");
}

// A value column's text, made the quick way where its format allows, against the general
// number format over edge values: the field xlrcs writes (digits, and the point), its
// number after the blanks it leaves, the sign place before it in mode 1 (or less), in
// mode 2 one place further left when it is shorter than the field, in mode 3 after a blank.
TEST_F(Blocks, ValueColumnTextsAreThoseOfTheGeneralFormat) {
  struct Format {
    int digits, decimals, point, mode, suppression;
  };
  const Format formats[] = {{6, 0, 0, 2, 2}, {7, 4, 1, 1, 2}, {4, 1, 1, 2, 2}, {5, 0, 0, 2, 2}, {4, 2, 1, 2, 2},
                            {3, 3, 1, 1, 2}, {8, 4, 1, 3, 2}, {8, 0, 1, 1, 2}, {2, 0, 0, 1, 2}, {8, 8, 1, 1, 2},
                            {9, 4, 1, 1, 2}, {7, 4, 1, 1, 3}, {3, 4, 1, 1, 2}, {5, 2, 0, 0, 2}, {8, 0, 0, 2, 2},
                            {1, 1, 1, 2, 2}, {8, 3, 1, 3, 2}, {8, 7, 1, 2, 2}};
  const double values[] = {0.0,     -0.0,       1.0,      -1.0,       40.0,       99999999.0, 1e8,     0.2,
                           -0.2,    1.0941,     -1.0941,  0.00004999, 0.00005,    -0.00004,   0.12345, 0.00015,
                           2.5,     99.95,      999.99,   1234.5678,  -1234.5678, 0.99999999, 1e12,    NAN,
                           INFINITY, 68719476736.0, 0.5,  0.05,       0.049,      7.80000001, 1e-300, -5e-5,
                           12345678.0, -9.5,    0.4,      -7.0};
  for (int c = 1; c <= 10; ++c) L(386 + c) = c == 2;
  I(8107) = 10;
  I(641) = 1;
  I(592) = 10;  // column 2 fills columns 10 to 21, its 12 characters
  const std::string_view line(listing_value_line().data(), kListingLineLength);
  for (const Format& f : formats) {
    I(602) = f.digits;
    I(612) = f.decimals;
    L(420) = f.point;
    I(622) = f.mode;
    I(632) = f.suppression;
    for (double value : values) {
      char field[11];
      double magnitude = value;
      int32_t n = f.digits, overflow = 0;
      xlrcs(magnitude, n, f.decimals, f.suppression, f.point, field, overflow);
      n = std::clamp(static_cast<int>(n), 0, 11);
      const int blanks = static_cast<int>(std::count(field, field + n, ' '));
      std::string text(12, ' ');
      const int at = f.mode <= 1 ? blanks + 1 : f.mode == 2 ? (blanks == 0 ? 1 : blanks) : blanks + 1;
      if (f.mode <= 1) text[static_cast<size_t>(blanks)] = value < 0.0 ? '-' : ' ';
      text.replace(static_cast<size_t>(at), static_cast<size_t>(std::min(n - blanks, 12 - at)),
                   std::string_view(field, static_cast<size_t>(std::min(n - blanks, 12 - at))));
      xcomon.listing[1] = value;
      putcm();
      EXPECT_EQ(line.substr(9, 12), text) << value << " in " << f.digits << "." << f.decimals << " point "
                                          << f.point << " mode " << f.mode << " zeros " << f.suppression;
    }
  }
  // A column wider than its 12 characters has blanks after them: "   1.0941" in 7.4 with the
  // sign place, then blanks to column 25.
  I(592) = 14;
  I(602) = 7;
  I(612) = 4;
  L(420) = 1;
  I(622) = 1;
  I(632) = 2;
  xcomon.listing[1] = 1.0941;
  putcm();
  EXPECT_EQ(line.substr(9, 17), "   1.0941        ");
}

TEST_F(Blocks, SynchronisationNumber) {
  L(591) = 1;
  I(930) = 1;
  I(1166) = 1;
  I(1205) = 7;
  I(1206) = 2;
  xcomon.cur(52) = xcomon.out(52) = 3.0;
  synout(1);
  EXPECT_EQ(L(944), 1);
  EXPECT_DOUBLE_EQ(xcomon.cur(52), 7.0);
  EXPECT_EQ(I(1205), 9);
  synout(1);  // register 52 already set for this block
  EXPECT_EQ(I(1205), 9);
}

TEST_F(Blocks, ZeroCircleCentresAreDropped) {
  lmtdat.circle = 1;
  L(690) = 1;
  xcomon.cur(4) = 0.0;
  xcomon.out(4) = 5.0;
  xcomon.cur(5) = 1.0;
  L(892 + 4) = L(892 + 5) = 1;
  supres();
  EXPECT_EQ(L(892 + 4), 0);
  EXPECT_DOUBLE_EQ(xcomon.out(4), 0.0);
  EXPECT_EQ(L(892 + 5), 1);
}

TEST_F(Blocks, EventNameByMachineAndKind) {
  struct { int machine, kind, circle, rapid_event; int item; } cases[] = {
      {0, 1, 0, 0, 403}, {0, 2, 0, 0, 404}, {0, 3, 0, 0, 405}, {0, 3, 1, 0, 406}, {0, 1, 0, 1, 402},
      {1, 4, 0, 0, 409}, {1, 4, 1, 0, 406}, {1, 2, 0, 1, 402}, {0, 9, 0, 0, 0},   {1, 8, 0, 0, 0},
      {2, 1, 0, 0, 0}};
  for (const auto& c : cases) {
    I(1) = c.machine;
    lmtdat.circle = c.circle;
    lmtdat.event_rapid = c.rapid_event;
    L(951) = 0;
    stevnt(0, c.kind, "");
    const std::string want = c.item ? std::string(C_view(c.item)) : std::string(12, ' ');
    EXPECT_EQ(std::string(C_view(67)), want) << c.machine << " " << c.kind;
    EXPECT_EQ(L(951), 1);
  }
}

}  // namespace

// CL record input: splitting items, the record checks, the state-only records and
// IGNORE/RESTOR.
#include <cmath>
#include <limits>

#include "tests/unit/run/run_fixture.h"

namespace {

using W = ClItem;
ClItem V(double v) { return ClItem::value(v); }

struct SplitCase {
  const char* name;
  std::vector<ClItem> items;
  std::vector<int32_t> words;   // slots 1.. as filled
  std::vector<int32_t> counts;  // counts of those slots
  std::vector<double> values;
};

TEST(ClData, SplitsWordsAndValuesBySlot) {
  double denormal;
  const int32_t denormal_halves[2] = {0, 1031};
  std::memcpy(&denormal, denormal_halves, 8);
  const std::vector<SplitCase> cases = {
      {"values before the first minor word", {V(200), W::word(60)}, {0, 60}, {1, 0}, {200}},
      {"values after each word", {W::word(60), V(1), V(2), W::word(78), V(3)}, {0, 60, 78}, {0, 2, 1}, {1, 2, 3}},
      {"no items", {}, {0}, {0}, {}},
      // A word code outside 1..1200 is a value; 0 in both halves is the value 0.0.
      // (halves 0 and 1201 make a subnormal double, read as 0)
      {"codes 0 and 1201 are values", {ClItem{0, 0}, ClItem{0, 1201}, ClItem{0, 1200}}, {0, 1200}, {2, 0},
       {0.0, 0.0}},
      // A tiny double whose halves are 0 and 1..1200 reads as a word.
      {"denormal reads as a word", {V(denormal)}, {0, 1031}, {0, 0}, {}},
  };
  for (const SplitCase& c : cases) {
    int32_t record[kClRecordWords] = {};
    for (size_t k = 0; k < c.items.size(); ++k) {
      record[4 + 2 * k] = c.items[k].first;
      record[5 + 2 * k] = c.items[k].second;
    }
    double values[kClValues] = {};
    int32_t words[kClSlots], counts[kClSlots], minors = -1;
    cldata(record, static_cast<int32_t>(c.items.size()), values, words, counts, minors);
    EXPECT_EQ(minors, static_cast<int32_t>(c.words.size()) - 1) << c.name;
    for (size_t j = 0; j < c.words.size(); ++j) {
      EXPECT_EQ(words[j], c.words[j]) << c.name << " slot " << j + 1;
      EXPECT_EQ(counts[j], c.counts[j]) << c.name << " slot " << j + 1;
    }
    EXPECT_EQ(words[c.words.size()], 0) << c.name;
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(values[i], c.values[i]) << c.name << " value " << i + 1;
  }
}

TEST(ClData, TinyValuesReadAsZero) {
  // The run traps on denormal operands: a value below 2^-332 (a subnormal one, or one whose
  // square would be) is taken as 0, sign kept; 2^-332 itself stays.
  int32_t record[kClRecordWords] = {};
  const int32_t items[][2] = {{0, 1201}, {0, static_cast<int32_t>(0x800FFFFF)}, {5, 0}, {0, 0x00100000},
                              {0, static_cast<int32_t>(0xAB2FFFFF)}, {0, 0x2B300000}};
  for (int k = 0; k < 6; ++k) {
    record[4 + 2 * k] = items[k][0];
    record[5 + 2 * k] = items[k][1];
  }
  double values[kClValues];
  int32_t words[kClSlots], counts[kClSlots], minors = 0;
  cldata(record, 6, values, words, counts, minors);
  EXPECT_EQ(counts[0], 6);
  uint64_t bits[5];
  std::memcpy(bits, values, sizeof bits);
  EXPECT_EQ(bits[0], 0u);
  EXPECT_EQ(bits[1], 0x8000000000000000ull);
  EXPECT_EQ(bits[2], 0u);
  EXPECT_EQ(bits[3], 0u);                     // the smallest normal number, 2^-1022
  EXPECT_EQ(bits[4], 0x8000000000000000ull);  // -(2 - 2^-20) * 2^-333
  EXPECT_EQ(values[5], std::ldexp(1.0, -332));
}

TEST(ClData, SplitsAtMost63Items) {
  int32_t record[kClRecordWords] = {};
  for (int k = 0; k < 126; ++k) {  // 126 items, every one the word 5
    record[4 + 2 * k] = 0;
    record[5 + 2 * k] = 5;
  }
  double values[kClValues];
  int32_t words[kClSlots], counts[kClSlots], minors = 0;
  cldata(record, 126, values, words, counts, minors);
  EXPECT_EQ(minors, 63);
  EXPECT_EQ(words[63], 5);
}

class ClReadTest : public RunTest {};

TEST_F(ClReadTest, LengthsOutsideTheFormatEndAsFini) {
  struct Case { const char* name; int32_t length; };
  for (const Case c : {Case{"12 outside an end record", 12}, Case{"8", 8}, Case{"not 16 + 8k", 20}, Case{"above 1024", 2000},
                       Case{"negative", -8}, Case{"1032", 1032}}) {
    ClFile f;
    f.record(2000, 1031, {V(1), V(2)}, c.length).post(1009, {V(5)}).fini();
    f.open("len.clf");
    clread();
    EXPECT_EQ(iclrdt.record_class, kClassFini) << c.name;
    EXPECT_EQ(iclrdt.record[2], 14000) << c.name;
    EXPECT_EQ(iclrdt.item_count, 0) << c.name;
  }
}

TEST_F(ClReadTest, EndRecordWithoutSubtypeIsFini) {
  // pathcvt writes its FINI record as three words: length 12, sequence, class.
  ClFile f;
  f.post(1009, {V(5)}).record(14000, 0, {}, 12).cut(4);
  f.open("fini12.clf");
  clread();
  EXPECT_EQ(iclrdt.record_class, kClassPost);
  clread();
  EXPECT_EQ(iclrdt.record_class, kClassFini);
  EXPECT_EQ(iclrdt.item_count, 0);
}

TEST_F(ClReadTest, LongestRecordOfTheFormatIsRead) {
  std::vector<ClItem> items(126, V(1.5));
  ClFile f;
  f.post(1031, items).fini();
  f.open("long.clf");
  clread();
  EXPECT_EQ(iclrdt.record_class, kClassPost);
  EXPECT_EQ(iclrdt.item_count, 126);
  EXPECT_EQ(iclrdt.value_counts[0], 63);  // 63 items are split
  clread();
  EXPECT_EQ(iclrdt.record_class, kClassFini);
}

TEST_F(ClReadTest, TruncatedRecordAndMissingFiniEndAsFini) {
  {
    ClFile f;
    f.post(1031, {V(1), V(2)}).post(1009, {V(3)}).cut(4);
    f.open("cut.clf");
    clread();
    EXPECT_EQ(iclrdt.major_word, 1031);
    clread();
    EXPECT_EQ(iclrdt.record_class, kClassFini);
    clread();  // the failure sticks: every further read is a FINI too
    EXPECT_EQ(iclrdt.record_class, kClassFini);
  }
  {
    ClFile f;
    f.post(1031);
    f.open("nofini.clf");
    clread();
    clread();
    EXPECT_EQ(iclrdt.record_class, kClassFini);
  }
}

// A circle record reads items 6 to 12 (centre, axis, radius) whatever its length: those
// past a short record read 0, never the items of the longer record before it. The long
// records are put in the current record by each of its ways (the first record read, a
// 64-byte move, a 128-byte move, a copy past 128 bytes), and so are the short ones; the
// skipped circle records around them only make the buffer hold enough bytes past them.
TEST_F(ClReadTest, ShortRecordDoesNotShowItemsOfTheRecordBefore) {
  rclrdt.length_factor = 1.0;
  struct { bool record_before; int longer, shorter; } cases[] = {
      {false, 12, 1}, {true, 6, 5}, {true, 12, 1}, {true, 13, 10}, {true, 20, 1}};
  for (const auto& c : cases) {
    ClFile f;
    if (c.record_before) f.record(3000, 7, {V(1)});
    f.record(3000, 2, std::vector<ClItem>(static_cast<size_t>(c.longer), V(7)))
        .record(3000, 2, std::vector<ClItem>(static_cast<size_t>(c.shorter), V(3)))
        .record(3000, 7, {V(1), V(1)})
        .fini();
    f.open("short.clf");
    clread();
    const double read[7] = {rcircl.centre[0], rcircl.centre[1], rcircl.centre[2], rcircl.axis[0],
                            rcircl.axis[1],   rcircl.axis[2],   rcircl.radius};
    for (int k = 6; k <= 12; ++k)
      EXPECT_EQ(read[k - 6], k <= c.shorter ? 3.0 : 0.0) << c.longer << " then " << c.shorter << ", item " << k;
  }
}

TEST_F(ClReadTest, StateOnlyRecordsAreTakenAndNotHandedOn) {
  rclrdt.length_factor = 2.0;
  ClFile f;
  f.record(1000, 57)
      .record(3000, 2, {V(9), V(9), V(9), V(9), V(9), V(1), V(2), V(3), V(0), V(0), V(1), V(5)})
      .record(3000, 7, {V(1)})  // other circle subtypes are skipped
      .record(6000, 6, std::vector<ClItem>(10, V(1)))  // longer than the 7-value field
      .record(6000, 5, {V(1), V(2)})
      .record(9000, 0, {ClItem{0, 1}})
      .record(12000, 1, {V(1)})  // an unknown class is skipped
      .post(1031, {V(100)})
      .fini();
  f.open("state.clf");
  rcircl.tool_shape_a[0] = -1.0;
  const double after_field = rcircl.centre_m[0];
  clread();
  EXPECT_EQ(iclrdt.record_class, kClassPost);
  EXPECT_EQ(iclrdt.record_number, 57);
  EXPECT_EQ(lmtdat.circle, 1);
  EXPECT_EQ(rcircl.centre[0], 2.0);
  EXPECT_EQ(rcircl.centre[2], 6.0);
  EXPECT_EQ(rcircl.axis[2], 1.0);  // the axis is not scaled
  EXPECT_EQ(rcircl.radius, 10.0);
  for (double v : rcircl.tool_shape) EXPECT_EQ(v, 2.0);
  EXPECT_EQ(rcircl.centre_m[0], after_field);  // the copy stopped at the field's end
  EXPECT_EQ(rcircl.tool_shape_b[0], 2.0);
  EXPECT_EQ(rcircl.tool_shape_b[1], 4.0);
  EXPECT_EQ(rcircl.tool_shape_a[0], -1.0);
  EXPECT_EQ(L(587), 1);
  EXPECT_EQ(lmtdat.multi_axis, 1);
  EXPECT_EQ(imtdat.reals_per_point, 6);
  EXPECT_EQ(rclrdt.values[0], 100.0);  // post-command values are not scaled here
}

TEST_F(ClReadTest, MotionPointsAreScaledAndToolAxesMadeUnit) {
  rclrdt.length_factor = 10.0;
  ClFile f;
  // 3 values a point: 10 items give two points (values 3..8); values 9 and 10 stay.
  f.record(5000, 5, {V(1), V(1), V(1), V(2), V(3), V(4), V(5), V(6), V(7), V(8)})
      .record(9000, 1, {ClItem{0, 1}})
      .record(5000, 5, {V(0), V(0), V(1), V(2), V(3), V(0), V(0), V(2), V(4), V(5), V(6), V(0), V(0), V(0)})
      .fini();
  f.open("motion.clf");
  clread();
  const std::vector<double> want = {1, 1, 10, 20, 30, 40, 50, 60, 7, 8};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(rclrdt.values[i], want[i]) << i + 1;
  EXPECT_TRUE(messages().empty());
  clread();
  EXPECT_EQ(imtdat.reals_per_point, 6);
  EXPECT_EQ(rclrdt.values[2], 10.0);
  EXPECT_EQ(rclrdt.values[7], 1.0);   // (0, 0, 2) made unit
  EXPECT_EQ(rclrdt.values[8], 40.0);
  EXPECT_EQ(rclrdt.values[11], 0.0);  // the zero axis stays zero
  EXPECT_EQ(messages(), std::vector<std::string>{"101 record 0"});
}

TEST_F(ClReadTest, MotionScalesOnlyTheValuesItHas) {
  rclrdt.length_factor = 10.0;
  ClFile f;
  // Three words and three values: no point from the third value on; the values of an
  // earlier record behind them stay as they were.
  f.record(5000, 5, {ClItem::word(5), ClItem::word(6), ClItem::word(7), V(1), V(2), V(3)}).fini();
  f.open("words.clf");
  rclrdt.values[3] = 9.0;
  clread();
  EXPECT_EQ(rclrdt.values[2], 3.0);
  EXPECT_EQ(rclrdt.values[3], 9.0);
}

TEST_F(ClReadTest, MotionValuesAtTheEdgesOfWhatIsTaken) {
  // Each motion record follows a source reference, as in a toolpath. Values of 0 (either
  // sign), 2^49, 1e15 and 2^-332 are taken as they stand; a value below 2^-332 reads as 0,
  // sign kept; a value beyond 1e15 or a word among the points skips the record with
  // message 9 on its item (the field number printed is the item's less one).
  rclrdt.length_factor = 2.0;
  const double tiny = std::ldexp(1.0, -332);
  ClFile f;
  f.record(1000, 7)
      .record(5000, 5, {V(0.0), V(-0.0), V(std::ldexp(1.0, 49)), V(1e15), V(-tiny)})
      .record(1000, 8)
      .record(5000, 5, {V(0.0), V(0.0), V(1), V(1.5e15), V(3)})
      .record(1000, 9)
      .record(5000, 5, {V(-tiny / 2), V(0.0), V(1), V(2), W::word(5)})
      .record(1000, 10)
      .record(5000, 5, {V(std::ldexp(1.0, -333)), V(0.0), V(1), V(2), V(3)})
      .fini();
  f.open("edges.clf");
  clread();
  EXPECT_EQ(iclrdt.record_class, kClassMotion);
  EXPECT_EQ(iclrdt.record_number, 7);
  EXPECT_EQ(iclrdt.value_counts[0], 5);
  EXPECT_EQ(iclrdt.minor_word_count, 0);
  EXPECT_FALSE(std::signbit(rclrdt.values[0]));
  EXPECT_TRUE(std::signbit(rclrdt.values[1]));
  EXPECT_EQ(rclrdt.values[1], 0.0);
  EXPECT_EQ(rclrdt.values[2], std::ldexp(1.0, 50));
  EXPECT_EQ(rclrdt.values[3], 2e15);
  EXPECT_EQ(rclrdt.values[4], -std::ldexp(1.0, -331));
  EXPECT_TRUE(messages().empty());
  clread();
  EXPECT_EQ(iclrdt.record_number, 10);
  EXPECT_EQ(iclrdt.value_counts[0], 5);
  EXPECT_EQ(iclrdt.minor_word_count, 0);
  EXPECT_EQ(rclrdt.values[0], 0.0);
  EXPECT_EQ(rclrdt.values[2], 2.0);
  EXPECT_EQ(rclrdt.values[3], 4.0);
  EXPECT_EQ(rclrdt.values[4], 6.0);
  EXPECT_EQ(messages(), (std::vector<std::string>{"9 record 8 field 3", "9 record 9 field 4"}));
  clread();
  EXPECT_EQ(iclrdt.record_class, kClassFini);
}

TEST_F(ClReadTest, IgnoreRestorHideRecordsButNotFini) {
  ClFile f;
  f.post(1080).record(5000, 5, {V(0), V(0), V(1), V(2), V(3)}).record(1000, 99).post(1009, {V(1)})
      .post(1081).post(1031, {V(2)})
      .post(1080).record(9000, 1, {ClItem{0, 1}}).fini();
  f.open("ignore.clf");
  clread();
  EXPECT_EQ(iclrdt.major_word, 1031);
  EXPECT_EQ(iclrdt.record_number, 0);  // the source reference was ignored too
  clread();
  EXPECT_EQ(iclrdt.record_class, kClassFini);
  EXPECT_FALSE(cl_processing_on());
  EXPECT_EQ(imtdat.reals_per_point, 3);
}

}  // namespace

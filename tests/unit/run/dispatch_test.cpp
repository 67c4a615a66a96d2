// Post-command dispatcher: command numbers, handling items, the handler table and the
// minor-word matching.
#include "include/output_state.h"
#include "post/commands/words.h"
#include "post/motion/motion_areas.h"
#include "post/run/dispatch.h"
#include "tests/unit/run/run_fixture.h"

namespace {

TEST(CommandNumber, ReducesMajorWordCodes) {
  struct Case { int32_t code, r; };
  const Case cases[] = {{1, 1},      {25, 25},   {26, -949}, {178, 8},  {8, 8},     {1127, 9},   {9, 9},
                        {1076, 101}, {1124, 101}, {152, -823},{1001, 26}, {1101, 126}, {1199, 224}, {1186, 211},
                        {975, 0},    {976, 1},   {0, 0},     {-5, -5},  {1045, 70}};
  for (const Case& c : cases) EXPECT_EQ(command_number(c.code), c.r) << c.code;
}

class PpcomTest : public RunTest {
 protected:
  // The messages of one post command.
  std::vector<std::string> dispatch(int32_t code, double first_value = 0.0) {
    iclrdt.record_class = kClassPost;
    iclrdt.record[2] = 2000;
    iclrdt.record[3] = code;
    iclrdt.major_word = code;
    rclrdt.values[0] = first_value;
    std::memset(iclrdt.value_counts, 0, sizeof iclrdt.value_counts);
    iclrdt.value_counts[0] = first_value != 0.0 ? 1 : 0;
    iclrdt.minor_word_count = 0;
    iclrdt.item_count = iclrdt.value_counts[0];
    int32_t status = 7;
    ppcom(status);
    EXPECT_EQ(status, 0);
    std::vector<std::string> got;
    for (const std::string& m : messages()) got.push_back("message " + m);
    return got;
  }
};

TEST_F(PpcomTest, HandlingItemsAndTheHandlerTable) {
  using V = std::vector<std::string>;
  const std::string refused = "message 2 record 0";
  struct Case { const char* name; int32_t code; int item; int value; V want; };
  const Case cases[] = {
      {"handled: STOP writes its block", 2, 0, 0, {}},
      {"ignored silently (default 3)", 11, 0, 0, {}},
      {"refused (default 2)", 1025, 0, 0, {refused}},
      {"a row that does nothing: TOOLNO handled", 1025, 801, 1, {}},
      {"HEAD handled", 1002, 778, 1, {}},
      {"JAWS handled", 1093, 869, 1, {}},
      {"handled but no row", 20, 771, 1, {refused}},
      {"item 4 refuses as 2 does", 2, 753, 4, {refused}},
      {"MACH without its item", 1199, 0, 0, {refused}},
      {"above 126", 1300, 0, 0, {refused}},
      {"reduces below 1", 500, 0, 0, {refused}},
      {"code 0", 0, 0, 0, {refused}},
      {"POWER by 178", 178, 759, 1, {}},
      {"FLUSH by 1127: FLUSH/3 has a value before its first minor word", 1127, 760, 1, {"message 80 record 0 field 0"}},
      {"STAN by 1124: nothing on a machine that is no wire EDM", 1124, 0, 0, {}},
  };
  for (const Case& c : cases) {
    defaults_again();
    if (c.item != 0) I(c.item) = c.value;
    EXPECT_EQ(dispatch(c.code, 3.0), c.want) << c.name;
  }
}

TEST_F(PpcomTest, TolAndLeaderTakeTheFirstValue) {
  // TOL without its handling item: the chord tolerance becomes the value.
  isorel.chord_tolerance = 0.5;
  I(751 + 211 - 126) = 2;  // an item that would refuse any handled command
  EXPECT_EQ(dispatch(1186, 0.01), std::vector<std::string>{});
  EXPECT_EQ(isorel.chord_tolerance, 0.01);
  // LEADER/3 with a listing and no NC output: 30 frames, shown as 3 inches.
  I(750) = 0;
  EXPECT_EQ(dispatch(1013, 3.0), std::vector<std::string>{});
  const std::vector<std::string> lines = listing();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(trimmed(lines.back()), "3     INCHES OF LEADER");
  EXPECT_TRUE(nc().empty());
}

TEST_F(PpcomTest, CommandNumberReplacesTheMajorWord) {
  dispatch(1045);
  EXPECT_EQ(iclrdt.major_word, 70);
  dispatch(1300);
  EXPECT_EQ(iclrdt.major_word, 325);
}

TEST_F(PpcomTest, GohomeClearsTheFromFlagFirst) {
  lmtdat.from_seen = 1;
  dispatch(17);
  EXPECT_EQ(lmtdat.from_seen, 0);
}

TEST_F(PpcomTest, NurbsWordsTurnOnWhenTheMachineAsks) {
  I(826) = I(827) = I(828) = 2;
  I(8015) = 0;
  EXPECT_EQ(dispatch(1050), std::vector<std::string>{"message 2 record 0"});
  EXPECT_EQ(I(826), 2);
  I(8015) = 1;
  // The NURBS output takes the KNOTS record's value, then the ORDER record's.
  nurbs_curve = nurbs_curve_area{};
  EXPECT_TRUE(dispatch(1051, 2.5).empty());
  EXPECT_EQ(I(826), 1);
  EXPECT_EQ(I(827), 1);
  EXPECT_EQ(I(828), 1);
  EXPECT_EQ(nurbs_curve.knot_count, 1);
  EXPECT_EQ(nurbs_curve.knots[1], 2.5);
  EXPECT_TRUE(dispatch(1050, 3.0).empty());
  EXPECT_EQ(nurbs_curve.nurbs_order, 3);
}

// A record as cldata leaves it: slot j's word and value count.
void set_record(std::vector<int32_t> words, std::vector<int32_t> counts) {
  std::memset(iclrdt.words, 0, sizeof iclrdt.words);
  std::memset(iclrdt.value_counts, 0, sizeof iclrdt.value_counts);
  for (size_t j = 0; j < words.size(); ++j) {
    iclrdt.words[j] = words[j];
    iclrdt.value_counts[j] = counts[j];
  }
  iclrdt.minor_word_count = static_cast<int32_t>(words.size()) - 1;
}

TEST_F(RunTest, FindRunningValueNumber) {
  // SPINDL/ 200, CLW: CLW at position 2 matches with value number 1, the 200 before it.
  set_record({0, 60}, {1, 0});
  const int32_t spindl_words[] = {78, 60, 59};
  int32_t option = 0, position = 0;
  find(spindl_words, 3, 2, option, position);
  EXPECT_EQ(option, 2);
  EXPECT_EQ(position, 1);

  // Position 1 first, with a list holding 0: the minor word's values start after it.
  const int32_t with_zero[] = {0, 78, 60};
  set_record({0, 78, 60}, {1, 1, 2});  // SPINDL/ 5, RPM, 200, CLW, 1, 2
  position = 0;
  find(with_zero, 3, 1, option, position);
  EXPECT_EQ(option, 1);
  EXPECT_EQ(position, 1);
  find(with_zero, 3, 2, option, position);
  EXPECT_EQ(option, 2);
  EXPECT_EQ(position, 2);
  // A word not in the list: option n + 1, neither number moves, its values are not skipped.
  const int32_t other[] = {90};
  find(other, 1, 3, option, position);
  EXPECT_EQ(option, 2);
  EXPECT_EQ(position, 2);
  find(with_zero, 3, 3, option, position);
  EXPECT_EQ(option, 3);
  EXPECT_EQ(position, 3);
  // Positions outside the record match nothing.
  for (int32_t k : {-1, 65, 1000}) {
    find(with_zero, 3, k, option, position);
    EXPECT_EQ(option, 4) << k;
    EXPECT_EQ(position, 3) << k;
  }
}

TEST_F(RunTest, MinorWordValidity) {
  struct Case { int32_t validity; bool taken; std::vector<std::string> calls; };
  const Case cases[] = {{1, true, {}}, {2, false, {"3 record 0 field 3"}}, {3, false, {}}, {0, true, {}}};
  for (const Case& c : cases) {
    EXPECT_EQ(minor_word_valid(c.validity, 4), c.taken) << c.validity;
    EXPECT_EQ(messages(), c.calls) << c.validity;
  }
}

TEST_F(RunTest, CodeBlockNamesTheEventOnlyWithEventCodes) {
  lclrdt.startup_pending = 0;  // no start-of-program lines
  I(749) = 0;                  // no listing
  I(750) = 1;
  C_set(408, "END");
  C_set(67, "");
  L(687) = 0;
  code_block(242, 0, 31, 31, 408);
  EXPECT_EQ(nc(), (std::vector<std::string>{"M02<CR><LF>"}));
  EXPECT_EQ(C_view(67).substr(0, 3), "   ");
  L(687) = 1;
  code_block(243, 0, 31, 31, 408);
  EXPECT_EQ(nc(), (std::vector<std::string>{"M30$<CR><LF>"}));
  EXPECT_EQ(C_view(67).substr(0, 4), "END ");
}

}  // namespace

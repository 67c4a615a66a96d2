// Numbered messages: the table, the record line, where a message goes and what is counted.
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/output/memory_channels.h"

namespace {

std::string trimmed(std::string_view s) {
  const size_t last = s.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1));
}

TEST(MessageTable, EntriesAsTranscribed) {
  // Spot texts checked against the message list, the misspellings of the list kept.
  EXPECT_EQ(trimmed(message_text(1)), "INVALID RECORD TYPE OF THIS POSTPROCESSOR.  IGNORED COMMAND.");
  EXPECT_EQ(trimmed(message_text(36)), "ENCOUNTERED INVALID HELIX SLOPE.  DEFALUT TO LINEAR INTERPOLATION.");
  EXPECT_EQ(trimmed(message_text(39)),
            "UNABLE TO DETERMINE VALID ROTARY POSITIONS(EXCEEDING MACHINE LIMITS) FROM INPUT TOOL "
            "AXIS VECTOR.  USED PREVIOUS ROTARY POSITIONS.");
  EXPECT_EQ(trimmed(message_text(94)), "SPINDLE NOT ON FOR THREADING. ASSUMMED SPINDL/ON");
  EXPECT_EQ(trimmed(message_text(129)), "5TH AXIS ROUNDED BEYOND ALLOWABLE ROUNDING");
  EXPECT_EQ(trimmed(message_text(59)), "");
  EXPECT_EQ(trimmed(message_text(60)), "");
  int texts = 0;
  for (int n = 1; n <= kMessageCount; ++n) {
    ASSERT_EQ(message_text(n).size(), 132u) << n;
    // An entry is 132 characters wide even when blank; 59 and 60 are blank, so 129 entries leave
    // 127 texts.
    if (!trimmed(message_text(n)).empty()) ++texts;
  }
  EXPECT_EQ(texts, 127);
  // Numbers outside the table give an empty view, not 132 blanks.
  EXPECT_TRUE(message_text(0).empty());
  EXPECT_TRUE(message_text(130).empty());
}

TEST(MessageTable, AxisLimitMessages) {
  // Indexed by n - 43 with two places for each axis: 43 and 44 give X, positive then negative, and
  // 58 gives index 15, a W.
  const char* letters = "XXYYZZ    UUVVWW";
  for (int n = 43; n <= 58; ++n) {
    const std::string kind = n % 2 == 1 ? "POSITIVE" : "NEGATIVE";
    if (n >= 49 && n <= 52) continue;  // letters set when printed
    EXPECT_EQ(trimmed(message_text(n)), std::string("\"") + letters[n - 43] + "\" AXIS EXCEEDED " +
                                            kind + " LIMIT.  DID NOT ALTER OUTPUT.")
        << n;
  }
}

class Messages : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    I(136) = 1000;
    L(436) = 1;
    prnter("first");  // the title page and the header are out of the way
    skip = out().size();
  }
  std::vector<std::string> written() {
    return std::vector<std::string>(out().begin() + static_cast<long>(skip), out().end());
  }
  size_t skip = 0;
};

TEST_F(Messages, RecordLineWithAndWithoutField) {
  struct Case { int digits; int record; int field; const char* line; };
  const Case cases[] = {
      {7, 57, 3, "*** RECORD NUMBER = 57     FIELD NUMBER = 2  ***"},
      {7, 57, 0, "*** RECORD NUMBER = 57     ***"},
      {7, 1234567, 0, "*** RECORD NUMBER = 123456 ***"},
      {5, 1234567, 0, "*** RECORD NUMBER = 12345  ***"},
      {7, 8, 12, "*** RECORD NUMBER = 8      FIELD NUMBER = 11 ***"},
  };
  for (const Case& c : cases) {
    // The number is cut to this many digits, and to six at most: 1234567 prints as 123456 with 7
    // and as 12345 with 5. The field printed is one less than the one passed, and a field of 0
    // drops that part.
    I(591) = c.digits;
    iclrdt.record_number = c.record;
    const size_t before = out().size();
    pp_error(5, c.field);
    ASSERT_EQ(out().size(), before + 2);
    EXPECT_EQ(out()[before], c.line);
    EXPECT_EQ(out()[before + 1], "INPUT VALUE OVER MAXIMUM.  ASSUMED MAXIMUM VALUE.");
  }
  EXPECT_EQ(std::string_view("*** RECORD NUMBER = 57     ***").size(), 30u);
  EXPECT_DOUBLE_EQ(rppmsc.at(kRppmscMessageCount), 5.0);
}

TEST_F(Messages, FromRecordIsNeitherPrintedNorCounted) {
  iclrdt.record_class = 5;
  // With class 5, a 3 here silences the message altogether, while a 5 lets both lines through.
  iclrdt.record[3] = 3;
  pp_error(4, 0);
  EXPECT_TRUE(written().empty());
  EXPECT_DOUBLE_EQ(rppmsc.at(kRppmscMessageCount), 0.0);
  iclrdt.record[3] = 5;  // a GOTO gets its messages
  pp_error(4, 0);
  EXPECT_EQ(written().size(), 2u);
  EXPECT_DOUBLE_EQ(rppmsc.at(kRppmscMessageCount), 1.0);
}

TEST_F(Messages, CountedWhenNoOutputIsWanted) {
  L(436) = 0;
  pp_error(77, 0);
  EXPECT_TRUE(written().empty());
  EXPECT_DOUBLE_EQ(rppmsc.at(kRppmscMessageCount), 1.0);
}

TEST_F(Messages, FourthAndFifthAxisLetters) {
  I(2) = 2;
  I(3) = 3;
  pp_error(49, 0);
  pp_error(52, 0);
  // A message takes two lines, the record line first, so the texts stand at 1 and 3.
  ASSERT_EQ(written().size(), 4u);
  EXPECT_EQ(written()[1], "\"B\" AXIS EXCEEDED POSITIVE LIMIT.  DID NOT ALTER OUTPUT.");
  EXPECT_EQ(written()[3], "\"C\" AXIS EXCEEDED NEGATIVE LIMIT.  DID NOT ALTER OUTPUT.");
  EXPECT_EQ(message_text(49).substr(0, 3), "\"B\"");  // the table keeps the letter
  EXPECT_EQ(message_text(50).substr(0, 3), "\" \"");  // not yet printed
}

TEST_F(Messages, NumberOutsideTheTableIsAnInternalError) {
  // The call ends the process, so it runs in a child process; 130 and 0 lie just past the two ends
  // of the table.
  EXPECT_EXIT(pp_error(130, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(pp_error(0, 0), ::testing::ExitedWithCode(1), "");
}

}  // namespace

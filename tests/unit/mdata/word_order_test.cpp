// Word order of the block: the default tables against their listing, and the rules for
// ranks out of range, the G slot and entries that share a position.
#include <gtest/gtest.h>

#include "include/machine_data.h"
#include "post/mdata/mdata.h"

namespace {

struct ListingRun { int first, last; int32_t value, step; };
constexpr ListingRun kListing[] = {
#include "tests/unit/mdata/word_order_listing.inc"
};

class WordOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    intchr();
    intdat(0);
  }
};

TEST_F(WordOrder, DefaultTablesEqualTheListing) {
  int checked = 0;
  for (const ListingRun& run : kListing)
    for (int n = run.first; n <= run.last; ++n, ++checked)
      ASSERT_EQ(I(n), run.value + (n - run.first) * run.step) << "I(" << n << ")";
  EXPECT_EQ(checked, 7898 - 5874 + 1);
}

TEST_F(WordOrder, OrderListIsTheInverseOfThePositions) {
  for (int e = 1; e <= 675; ++e) EXPECT_EQ(I(7223 + I(6548 + e)), e) << e;
  // The sequence number comes first, the G codes right after it, led by the code of the
  // highest entry whose I(2173 + e) is not 1.
  EXPECT_EQ(I(7224), 46);
  EXPECT_EQ(I(7225), 675);
}

TEST_F(WordOrder, AddressWithoutAValidRankTakesNoPosition) {
  I(1213 + 1) = 0;    // X: rank 0
  I(1213 + 7) = 37;   // U: rank above 36
  vldmap();
  EXPECT_EQ(I(6548 + 1), 0);
  EXPECT_EQ(I(6548 + 7), 0);
  for (int e = 1; e <= 675; ++e) {
    if (e != 1 && e != 7) { EXPECT_GT(I(6548 + e), 0) << e; }
  }
  // The last two places of the order list find no entry.
  EXPECT_EQ(I(7223 + 674), 0);
  EXPECT_EQ(I(7223 + 675), 0);
}

TEST_F(WordOrder, CodesOfAnotherTypeTakeNoPosition) {
  I(4673 + 5) = 0;  // code 5 neither G nor M
  vldmap();
  EXPECT_EQ(I(6548 + 80), 0);
}

TEST_F(WordOrder, SharedPositionTakesTheFirstValidEntry) {
  // Entries 3 and 9 share a position; 3 (Z) is not valid, 9 (W) is.
  const int32_t p = I(6548 + 3);
  I(6548 + 9) = p;
  I(878 + 3) = 2;
  I(878 + 9) = 1;
  colsor();
  EXPECT_EQ(I(7223 + p), 9);
  // Neither valid: the last one found.
  I(878 + 9) = 2;
  colsor();
  EXPECT_EQ(I(7223 + p), 9);
  I(878 + 3) = 1;
  colsor();
  EXPECT_EQ(I(7223 + p), 3);
}

TEST_F(WordOrder, EntryCountBeyondTheTableIsBounded) {
  I(7901) = 100000;
  colsor();  // must not write past the order list
  EXPECT_EQ(I(7899), 0);
  EXPECT_EQ(I(7224), 46);
}

}  // namespace

// Tool-word composition of LOAD, SELECT and TURRET: the tool (or face) and the adjust
// number in one word, in the order the machine data gives.
#include <gtest/gtest.h>

#include "include/machine_data.h"
#include "post/commands/handlers_tools.h"

namespace {

struct WordCase {
  int32_t l466, i164, i165;
  double tool, adjust, word, part;
};

TEST(ToolWord, ComposesToolAndAdjustInEitherOrder) {
  const WordCase cases[] = {
      // L(466) set: T x 10^I(165) + A, the tool part T x 10^I(165).
      {1, 4, 2, 5, 3, 503, 500},
      {1, 4, 2, 12, 0, 1200, 1200},
      // L(466) clear: A x 10^(I(164) - I(165)) + T, the tool part T.
      {0, 4, 2, 5, 3, 305, 5},
      {0, 6, 3, 17, 21, 21017, 17},
  };
  for (const WordCase& c : cases) {
    L(466) = c.l466;
    I(164) = c.i164;
    I(165) = c.i165;
    EXPECT_DOUBLE_EQ(compose_tool_word(c.tool, c.adjust), c.word) << c.tool << " " << c.adjust;
    EXPECT_DOUBLE_EQ(tool_part(c.tool), c.part) << c.tool;
  }
}

TEST(ToolWord, WholePartStaysWithin32Bits) {
  EXPECT_EQ(whole_part(6.9), 6);
  EXPECT_EQ(whole_part(-2.5), -2);
  EXPECT_EQ(whole_part(1e30), INT32_MAX);
  EXPECT_EQ(whole_part(-1e30), INT32_MIN);
}

}  // namespace

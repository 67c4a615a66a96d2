#include <gtest/gtest.h>

#include <string>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/run_state.h"
#include "post/commands/handlers_words.h"
#include "post/run/switches.h"

namespace {

using namespace swread_detail;

std::string pad80(std::string s) {
  s.resize(80, ' ');
  return s;
}

TEST(Suffix, TokensAndPlainCharacters) {
  // Date "DD MON YY" and time "HH:MM" as the listing's date routine writes them.
  struct Case { std::string templ, date, time, want; } cases[] = {
      // An underscore, day and month: blanks of the template are dropped.
      {"_ <DAY> <MONTH>", " 5 MAR 26", "14:07", "_05MAR"},
      {"<YEAR><IMONTH><DAY>", "21 DEC 26", "14:07", "261221"},
      {"<IMONTH>", " 1 JAN 27", " 9: 5", "01"},
      // One-digit hours and minutes get a leading 0 (a blank would make the name invalid).
      {"_<HOUR><MIN>", "21 DEC 26", " 9: 5", "_0905"},
      {"-<MDFA>-<CLSF>", "21 DEC 26", "14:07", "-mill-part"},
      // Unknown tokens are plain characters.
      {"<day>", "21 DEC 26", "14:07", "<day>"},
      {"", "21 DEC 26", "14:07", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(expand_suffix(pad80(c.templ), c.date, c.time, "mill", "part"), c.want) << c.templ;
}

TEST(Suffix, CutAtTwentyFiveAndScanLimits) {
  // 10 x "<MONTH>" would give 30 characters: exactly the first 25 are kept.
  std::string many;
  for (int k = 0; k < 10; ++k) many += "<MONTH>";
  EXPECT_EQ(expand_suffix(pad80(many), "21 DEC 26", "14:07", "m", "c"), "DECDECDECDECDECDECDECDECD");
  // A token must end by column 78; columns after 76 are not scanned.
  std::string t(80, ' ');
  t.replace(73, 5, "<DAY>");  // columns 74..78
  EXPECT_EQ(expand_suffix(t, "21 DEC 26", "14:07", "m", "c"), "21");
  t = std::string(80, ' ');
  t.replace(74, 5, "<DAY>");  // columns 75..79: too late, and only "<D" is scanned
  EXPECT_EQ(expand_suffix(t, "21 DEC 26", "14:07", "m", "c"), "<D");
}

TEST(ScratchBase, NumbersLeftAlignedBlanksUnderscored) {
  EXPECT_EQ(scratch_base("tester", 9, 5, 7), "tester9_5_7_");
  EXPECT_EQ(scratch_base("tester", 23, 59, 10), "tester235910");
  EXPECT_EQ(scratch_base("", 0, 0, 0), "0_0_0_");
}

TEST(Keyword, PrefixCaseAndLength) {
  EXPECT_TRUE(keyword("none", "NONE", true));
  EXPECT_FALSE(keyword("NONEX", "NONE", true));
  EXPECT_TRUE(keyword("ONX", "ON", false));
  EXPECT_FALSE(keyword("YES", "ON", false));
  EXPECT_FALSE(keyword("O", "ON", false));
  EXPECT_TRUE(keyword("unblk", "UNBLK", false));
}

TEST(Names, OutputBaseAndClNamingName) {
  EXPECT_EQ(output_base("out/part.nc", ".nc"), "out/part");
  EXPECT_EQ(output_base("part", ".nc"), "part");
  // The extension only counts after the last separator.
  EXPECT_EQ(output_base("a.nc/part", ".nc"), "a.nc/part");
  EXPECT_EQ(output_base("part.nc", ""), "part.nc");
  EXPECT_EQ(cl_naming_name("part.cls", 0), "part");
  EXPECT_EQ(cl_naming_name("dir/part.clf.old", 0), "dir/part");
  EXPECT_EQ(cl_naming_name("/tmp/x/job.ISO", 7), "job");
  EXPECT_EQ(cl_naming_name("a.cls/b", 0), "a.cls/b");
}

TEST(Convrt, FactorsOfTheFourUnitCouplets) {
  struct Case { int in_mm, out_mm; double length, inch, mm, s1, s2, chord; } cases[] = {
      {0, 0, 1.0, 1.0, 1 / 25.4, 1.0, 3.2808, 0.0005},
      {0, 1, 25.4, 25.4, 1.0, 0.30480370641307, 1.0, 0.0127},
      {1, 0, 1 / 25.4, 1.0, 1 / 25.4, 1.0, 3.2808, 0.0005},
      {1, 1, 1.0, 25.4, 1.0, 0.30480370641307, 1.0, 0.0127},
  };
  for (const Case& c : cases) {
    L(415) = c.in_mm;
    L(416) = c.out_mm;
    convrt();
    EXPECT_DOUBLE_EQ(rclrdt.length_factor, c.length);
    EXPECT_DOUBLE_EQ(rclrdt.inch_factor, c.inch);
    EXPECT_DOUBLE_EQ(rclrdt.mm_factor, c.mm);
    EXPECT_DOUBLE_EQ(rclrdt.surface_factor_1, c.s1);
    EXPECT_DOUBLE_EQ(rclrdt.surface_factor_2, c.s2);
    EXPECT_DOUBLE_EQ(isorel.chord_tolerance, c.chord);
  }
}

}  // namespace

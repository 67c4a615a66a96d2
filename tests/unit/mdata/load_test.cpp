// The load's derived data on hand-set machine data: steps of the upgrade, the axis lists
// and checks, the production-centre head, the listing widths, and the function-code table
// with its column layout.
#include <gtest/gtest.h>

#include <string>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"

namespace {

std::string c_text(int k) {
  std::string_view v = C_view(k);
  const size_t last = v.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view() : v.substr(0, last + 1));
}

class Load : public ::testing::Test {
 protected:
  void SetUp() override {
    intchr();
    intdat(0);
    L(694) = 1;
  }
  void TearDown() override { mdata_output = MdataOutputRoutines{}; }
};

TEST_F(Load, VersionZeroStartLineForEiaTape) {
  I(8005) = 0;
  L(459) = L(460) = L(414) = 1;
  L(461) = 0;
  C_set(101, "%%");
  I(1043) = 1;
  C_set(102, "&&");
  I(1044) = 2;
  I(1040) = 70;  // outside 1..66: "4"
  L(749) = 0;    // EIA without a punch code set: "<EOB>"
  cnvmdf();
  EXPECT_EQ(I(7904), 2);
  EXPECT_EQ(c_text(1096), "%<PROGID><PARTNO,1,4>&&<EOB>");
}

TEST_F(Load, StartLineTakesTheInstalledEndOfBlock) {
  mdata_output.addeob = [](std::span<char> text, int32_t& n) { text[n++] = ';'; };
  I(8005) = 0;
  L(459) = 1;
  L(460) = L(461) = 0;
  I(1040) = 12;
  cnvmdf();
  EXPECT_EQ(c_text(1096), "<PROGID><PARTNO,1,12>;");
}

TEST_F(Load, VersionNumbersAndTexts) {
  struct Case { int32_t file, kept; const char* text; };
  const Case cases[] = {{1, 1030, "10.3"}, {2, 1034, "10.3.4"}, {1060, 1060, "10.6"},
                        {1300, 1300, "13.0"}, {1111, 1111, "11.1.1"}, {5, 5, "0.0.5"}};
  for (const Case& c : cases) {
    intdat(0);
    I(8005) = c.file;
    cnvmdf();
    EXPECT_EQ(I(8005), c.kept) << c.file;
    EXPECT_EQ(c_text(490), c.text) << c.file;
  }
}

TEST_F(Load, VersionZeroSpindleAxisNames) {
  I(8005) = 0;
  I(1079) = 0;  // becomes Z
  C_set(19, "R");
  C_set(18, "Q");
  cnvmdf();
  EXPECT_EQ(I(1079), 3);
  EXPECT_EQ(c_text(310), "R");
  EXPECT_EQ(c_text(313), "Q");
}

TEST_F(Load, MillimetreItemsByVersion) {
  struct Case { int32_t version; bool inch, metric; double m3; };
  const Case cases[] = {
      {1300, false, false, 1.0}, {1300, false, true, 25.4}, {1300, true, false, 25.4},
      {1100, false, false, 25.4}, {1108, false, false, 1.0},
  };
  for (const Case& c : cases) {
    intdat(0);
    I(8005) = c.version;
    L(756) = c.inch;
    L(416) = c.metric;
    M(3) = 25.4;
    mdf_after_load();
    EXPECT_DOUBLE_EQ(M(3), c.m3) << c.version << c.inch << c.metric;
  }
}

TEST_F(Load, SequenceRegisterOnlyWhenEmpty) {
  I(8005) = 1300;
  R(1210) = 5.0;
  R(1211) = 100.0;
  xcomon.cur(46) = 0.0;
  mdf_after_load();
  EXPECT_EQ(xcomon.cur(46), 95.0);
  EXPECT_EQ(xcomon.out(46), 95.0);
  xcomon.cur(46) = 250.0;
  mdf_after_load();
  EXPECT_EQ(xcomon.cur(46), 250.0);
}

TEST_F(Load, AxisChecks) {
  struct Case { int32_t config, fourth, fifth; int32_t config_after, fourth_after, fifth_after; };
  const Case cases[] = {
      {8, -1, 0, 7, 0, 0},  // four axes, fourth not valid
      {8, 1, 2, 8, 1, 0},   // four axes, fifth given: invalidated
      {12, 1, 0, 7, 0, 0},  // five axes without a fifth
      {12, 1, 2, 12, 1, 2},
  };
  for (const Case& c : cases) {
    intdat(0);
    I(1) = 1;
    I(1032) = c.config;
    I(2) = c.fourth;
    I(3) = c.fifth;
    intlst();
    EXPECT_EQ(I(1032), c.config_after) << c.config << " " << c.fourth;
    EXPECT_EQ(I(2), c.fourth_after);
    EXPECT_EQ(I(3), c.fifth_after);
    EXPECT_EQ(I(2170), I(1032));
  }
}

TEST_F(Load, AxisListsOfALatheAndRotaryCodes) {
  I(1) = 0;
  intlst();
  EXPECT_EQ(ippmsc.at(2), 86);
  EXPECT_EQ(ippmsc.at(3), 84);
  EXPECT_EQ(ippmsc.at(4), -1);
  EXPECT_EQ(ippmsc.at(5), 229);
  EXPECT_EQ(ippmsc.at(14), -1);
  intdat(0);
  I(1) = 1;
  I(2) = 2;
  I(3) = 3;
  C_set(25, "B");
  C_set(26, "W");
  intlst();
  EXPECT_EQ(imtdat.rotate_words[0], 141);  // "B"
  EXPECT_EQ(imtdat.rotate_words[1], 142);  // I(3) + 139
  EXPECT_EQ(ippmsc.at(32), 141);
  EXPECT_EQ(ippmsc.at(9), 142);
}

TEST_F(Load, ListingWidths) {
  int32_t blocks = -99;
  mdata_output.sequence_block_counter = &blocks;
  I(135) = 3;
  I(589) = 132;
  I(641) = 1;
  for (int k = 1; k <= 10; ++k) L(386 + k) = 0;
  L(387) = L(388) = 1;
  I(591) = 9;
  I(592) = 10;
  initcm();
  EXPECT_EQ(I(591), 7);
  EXPECT_EQ(I(601), 6);
  EXPECT_EQ(I(8106), 7 + 1 + 10 + 1);
  EXPECT_EQ(I(8107), 132 - 19 - 1);
  EXPECT_EQ(blocks, 2);  // the first block gets a number
  I(589) = 10;
  initcm();
  EXPECT_EQ(I(8107), 1);
}

TEST_F(Load, ProductionCentreHead) {
  for (int j = 1; j <= 6; ++j) {
    I(1302 + j) = 1;       // head 1 validity
    I(1309 + j) = 2;       // head 2 validity
    C_set(266 + j, "H1");  // head 1 names
    C_set(274 + j, "H2");
  }
  C_set(274, "S1");
  C_set(282, "S2");
  I(1302) = 1;
  pcdata(2);
  EXPECT_EQ(I(879), 2);
  EXPECT_EQ(c_text(9), "H2");
  EXPECT_EQ(c_text(110), "S2");
  pcdata(1);
  EXPECT_EQ(I(884), 1);
  EXPECT_EQ(c_text(14), "H1");
  EXPECT_EQ(c_text(110), "S1");
}

TEST_F(Load, CodeCopyClearsTheCodeInForce) {
  confun();
  const int g = I(2173 + 1);
  I(7904 + g) = 2;  // code 2 ("G01") in force in code 1's group
  ut520(1, 300);
  EXPECT_EQ(I(7904 + g), 0);
  EXPECT_EQ(c_text(493 + 300), "G00");
  EXPECT_EQ(I(4073 + 300), 3);
  EXPECT_EQ(I(2173 + 300), g);
  I(7904 + g) = 300;  // same text as code 1: kept
  ut520(1, 301);
  EXPECT_EQ(I(7904 + g), 300);
}

TEST_F(Load, CodeNumbersFromItems) {
  R(8) = -1.0;  // code 2 not valid
  I(18) = 7;    // code 18, a G code of group 3
  I(1161) = 2;
  R(57) = 40.0;
  confun();
  EXPECT_EQ(I(3473 + 2), 0);
  EXPECT_EQ(c_text(493 + 18), "G07");
  EXPECT_EQ(I(3473 + 239), 1);
  EXPECT_EQ(c_text(493 + 239), "G40");
}

TEST_F(Load, ColumnsStayInsideTheirLines) {
  // Every word address valid and wide: the running column passes the block image.
  for (int r = 1; r <= 75; ++r) {
    I(878 + r) = 1;
    I(138 + r) = 60;
    I(1213 + r) = 1 + r % 36;
  }
  vldmap();
  colset();
  for (int r = 1; r <= 75; ++r) {
    if (r >= 33 && r <= 41) continue;  // no column of their own
    EXPECT_GE(I(438 + r), 1) << r;
    EXPECT_LE(I(438 + r), kBlockImageLength) << r;
  }
  for (int n = 1; n <= 600; ++n) EXPECT_LE(I(5948 + n), kBlockImageLength) << n;
  EXPECT_EQ(C_length(7), 132);
}

}  // namespace

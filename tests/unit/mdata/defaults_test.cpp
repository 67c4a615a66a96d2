// Defaults of the machine data: counts, spot values checked by hand, the start table of
// the character items, and what a reload within a run keeps.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "include/machine_data.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"

namespace {

std::string trimmed(std::string_view s) {
  const size_t last = s.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1));
}

class Defaults : public ::testing::Test {
 protected:
  void SetUp() override {
    intchr();
    intdat(0);
  }
};

struct LayoutRow { int first, last, length; };
constexpr LayoutRow kLayoutRows[] = {
#include "tests/unit/mdata/c_layout_rows.inc"
};

TEST(CharacterLayout, EveryItemHasItsLengthAndFollowsThePreviousOne) {
  intchr();
  int checked = 0;
  int position = 1;
  for (const LayoutRow& row : kLayoutRows) {
    for (int k = row.first; k <= row.last; ++k) {
      EXPECT_EQ(C_length(k), row.length) << "C(" << k << ")";
      EXPECT_EQ(chrcom.start[k - 1], position) << "start(" << k << ")";
      position += row.length;
      ++checked;
    }
  }
  EXPECT_EQ(checked, kNumC);
  EXPECT_EQ(chrcom.start[kNumC], 24965);
}

TEST(CharacterLayout, PositionsOfTheItemsThatMark) {
  intchr();
  struct { int k, from, to; } cases[] = {{1, 1, 132}, {9, 598, 609}, {494, 9189, 9212}, {1109, 24870, 24964}};
  for (const auto& c : cases) {
    EXPECT_EQ(chrcom.start[c.k - 1], c.from) << c.k;
    EXPECT_EQ(chrcom.start[c.k] - 1, c.to) << c.k;
  }
}

TEST_F(Defaults, CountsOfNonZeroItems) {
  int ni = 0, nr = 0, nm = 0, nl = 0, nc = 0;
  for (int n = 1; n <= kNumI; ++n) ni += I(n) != 0;
  for (int n = 1; n <= kNumR; ++n) nr += R(n) != 0.0;
  for (int n = 1; n <= kNumM; ++n) nm += M(n) != 0.0;
  for (int n = 1; n <= kNumL; ++n) nl += L(n) != 0;
  for (int n = 1; n <= kNumC; ++n) nc += C_view(n).find_first_not_of(' ') != std::string_view::npos;
  EXPECT_EQ(ni, 5289);
  EXPECT_EQ(nr, 306);
  EXPECT_EQ(nm, 30);
  EXPECT_EQ(nl, 116);
  EXPECT_EQ(nc, 329);
  for (int n = 1; n <= kNumH; ++n)
    EXPECT_EQ(trimmed(std::string_view(H(n).data(), kHistoryLength)), "") << n;
  for (int n = 1; n <= kNumL; ++n) EXPECT_TRUE(L(n) == 0 || L(n) == 1) << n;
}

TEST_F(Defaults, IntegerSpotValues) {
  struct { int n; int32_t v; } cases[] = {
      {1, 1},        {2, 0},        {20, -1},      {45, 84},      {54, -1},      {55, 0},
      {136, 39},     {139, 7},      {153, 5},      {230, 3},      {267, 4},      {330, -1},
      {438, 2},      {439, 0},      {514, 1},      {588, 1},      {589, 132},    {611, 0},
      {667, 25},     {710, 28},     {750, 1},      {751, 2},      {878, 6},      {979, 7},
      {985, 15},     {1079, 3},     {1166, 0},     {1181, 148},   {1182, 149},   {1205, 100},
      {1214, 3},     {1216, 5},     {1219, 11},    {1259, 1},     {1266, 26},    {1276, 36},
      {1277, 26},    {1287, 36},    {1317, 41},    {1322, 46},    {1606, 4},     {1704, 70},
      {1716, 24},    {1752, 8},     {2146, 239},   {2170, 7},     {2171, -939},  {2173, 0},
      {7900, 1},     {7901, 675},   {7904, 1},     {8005, 0},     {8006, 2},     {8014, 46},
      {8107, 73},
  };
  for (const auto& c : cases) EXPECT_EQ(I(c.n), c.v) << "I(" << c.n << ")";
}

TEST_F(Defaults, FunctionCodeTables) {
  // code n: group, modality, validity, text length, type
  struct { int n; int32_t group, modal, valid, length, type; const char* text; } cases[] = {
      {1, 3, 0, 1, 3, 1, "G00"},    {10, 3, 0, 0, 0, 1, ""},       {17, 3, 1, 0, 0, 1, ""},
      {100, 4, 0, 1, 3, 1, "G17"},  {122, 11, 1, 1, 3, 2, "M03"},  {155, 12, 1, 1, 3, 2, "M07"},
      {204, 17, 1, 1, 3, 2, "M06"}, {205, 18, 1, 0, 0, 1, ""},     {209, 20, 1, 0, 3, 1, "G49"},
      {239, 2, 1, 1, 3, 2, "M00"},  {272, 2, 1, 0, 3, 2, "M06"},   {283, 12, 1, 0, 0, 2, ""},
      {425, 3, 1, 1, 3, 1, "G53"},  {430, 19, 0, 0, 0, 1, ""},     {450, 17, 1, 1, 3, 2, "M63"},
      {456, 6, 0, 1, 3, 1, "G42"},  {600, 1, 1, 0, 0, 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(I(2173 + c.n), c.group) << "group of code " << c.n;
    EXPECT_EQ(I(2773 + c.n), c.modal) << "modality of code " << c.n;
    EXPECT_EQ(I(3473 + c.n), c.valid) << "validity of code " << c.n;
    EXPECT_EQ(I(4073 + c.n), c.length) << "length of code " << c.n;
    EXPECT_EQ(I(4673 + c.n), c.type) << "type of code " << c.n;
    EXPECT_EQ(trimmed(C_view(493 + c.n)), c.text) << "text of code " << c.n;
    EXPECT_EQ(I(5273 + c.n), 0);
  }
  for (int g = 1; g <= 100; ++g) {
    const bool in_use = g <= 3 || g == 8 || g == 10 || g == 11;
    EXPECT_EQ(I(3373 + g), in_use ? 1 : 0) << "group " << g;
    EXPECT_EQ(I(7904 + g), 0);
  }
}

TEST_F(Defaults, RealAndMSpotValues) {
  struct { int n; double v; } reals[] = {
      {1, 9999.0},    {3, -1.0},      {7, 0.0},       {13, 0.9986},  {61, 999.9999},  {62, 0.0001},
      {119, 71.0},    {120, 0.0},     {846, 0.2},     {863, 270.0},  {912, 999.0},    {942, 9.999999},
      {943, 1e-06},   {948, 0.024},   {976, 1.0},     {1115, 120.0}, {1117, 0.0005},  {1135, 0.033},
      {1204, 0.0},    {1207, -999.0}, {1212, 25.4},   {1213, 25.4},  {1239, 10.0},    {1264, 1.0},
  };
  for (const auto& c : reals) EXPECT_EQ(R(c.n), c.v) << "R(" << c.n << ")";
  EXPECT_EQ(R(1262), 1.0 / 3.0);
  EXPECT_EQ(R(1263), 1.0 / 3.0);
  struct { int n; double v; } ms[] = {
      {1, 10.0},   {3, 0.1},      {6, 400.0},  {10, 20.0},   {21, 99.9999}, {27, 0.0},
      {28, 1000.0}, {39, -1000.0}, {40, 0.001}, {41, 0.0001}, {46, 400.0},   {55, 0.0007480314960629921},
      {98, 0.0},
  };
  for (const auto& c : ms) EXPECT_EQ(M(c.n), c.v) << "M(" << c.n << ")";
}

TEST_F(Defaults, LogicalSpotValues) {
  for (int n : {1, 2, 5, 12, 31, 41, 387, 412, 434, 437, 477, 591, 688, 756, 757, 799, 836, 837})
    EXPECT_EQ(L(n), 1) << "L(" << n << ")";
  for (int n : {3, 4, 11, 32, 36, 386, 391, 413, 415, 416, 438, 476, 687, 694, 810, 819, 820, 821, 838, 967})
    EXPECT_EQ(L(n), 0) << "L(" << n << ")";
}

TEST_F(Defaults, CharacterSpotValues) {
  struct { int k; const char* text; } cases[] = {
      {1, "post.clf"}, {2, "LINEPRINTER.FIL"}, {3, "PUNCH.FIL"}, {4, ""},        {8, "***"},
      {9, "X"},        {53, "?"},              {58, "L"},        {59, ""},        {72, "K"},
      {85, "*******"}, {86, "*****"},          {87, "N"},        {88, "N"},       {94, "F"},
      {95, "%"},       {101, "<032>"},         {102, "<112>"},   {104, "#"},      {110, "S"},
      {111, "***"},    {112, ""},              {188, "W"},       {210, "Z"},      {228, "H"},
      {263, "E"},      {282, "S"},             {316, "K"},       {349, "F"},      {379, "X"},
      {402, "(0)"},    {411, "(R)"},           {414, "( )"},     {416, "/"},      {417, ""},
      {419, ".lpt"},   {420, ".ptp"},          {421, "VNRX_PRINTER"}, {422, ""},  {423, "B"},
      {424, "<CR><LF>"}, {489, ""},            {490, "0"},       {615, "M03"},    {1095, "<RWS>"},
      {1096, ""},      {1106, "%"},            {1107, ""},       {1109, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(trimmed(C_view(c.k)), c.text) << "C(" << c.k << ")";
  EXPECT_EQ(std::string_view(ccomon_text(kEobTokenPos, 13).data(), 13), "<EOB><LF><CR>");
  for (char ch : block_image()) ASSERT_EQ(ch, ' ');
  EXPECT_EQ(filenm.cl_file.str(), "post.clf");
  EXPECT_EQ(filenm.listing.str(), "LINEPRINTER.FIL");
  EXPECT_EQ(filenm.nc_output.str(), "PUNCH.FIL");
}

TEST_F(Defaults, CharacterValuesAreCutOrPaddedToTheirItem) {
  C_set(8, "ABCDEF");  // 3 characters
  EXPECT_EQ(C_view(8), "ABC");
  EXPECT_EQ(C_view(9), "X           ");  // the neighbour is untouched
  C_set(9, "Y");
  EXPECT_EQ(C_view(9), "Y           ");
  C_set(111, "");
  EXPECT_EQ(C_view(111), "   ");
  EXPECT_EQ(C_view(112), "         ");
}

// Every length a text can have against its item: empty, short, 8 to 16 characters, longer
// than the item, a long text; and texts taken from the items themselves.
TEST(CharacterLayout, StoringTextsOfEveryLength) {
  intchr();
  struct { int k; std::string_view text, expected; } cases[] = {
      {5, "", "      "},
      {9, "G01", "G01         "},
      {9, "ABCDEFGH", "ABCDEFGH    "},
      {9, "ABCDEFGHIJ", "ABCDEFGHIJ  "},
      {9, "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {9, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
      {6, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST                              "},
  };
  for (const auto& c : cases) {
    C_set(c.k, std::string(C_length(c.k), '*'));
    C_set(c.k, c.text);
    EXPECT_EQ(C_view(c.k), c.expected) << c.k << " '" << c.text << "'";
  }
  // Part of an item stored into itself, from further on in it.
  C_set(6, "ABCDEFGHIJKLMNOPQRST");
  C_set(6, C_view(6).substr(2, 10));
  EXPECT_EQ(C_view(6), "CDEFGHIJKL                                        ");
  C_set(6, "ABCDEFGHIJKLMNOPQRST");
  C_set(6, C_view(6).substr(1, 4));
  EXPECT_EQ(C_view(6), "BCDE                                              ");
  // A text that starts in C(8) and runs into C(9) goes a character at a time: the
  // characters already stored are the ones read again.
  C_set(8, "XYZ");
  C_set(9, "ABCDEFGHIJKL");
  C_set(9, std::string_view(C(8).data(), 12));
  EXPECT_EQ(C_view(9), "XYZXYZXYZXYZ");
  EXPECT_EQ(C_view(8), "XYZ");
}

TEST_F(Defaults, ReloadKeepsTheItemsOnlyStartSets) {
  I(750) = 0;        // kept
  I(8005) = 1108;    // kept: the previous file's version
  I(8050) = 7;       // kept
  C(1)[0] = 'Q';     // kept
  C(489)[0] = '1';   // kept
  M(40) = 0.5;       // kept
  L(694) = 1;        // kept
  R(1300) = 4.0;     // kept
  I(136) = 60;       // default again
  I(2) = 4;          // default again (0)
  R(1) = 5.0;        // default again
  M(41) = 0.01;      // default again
  L(1) = 0;          // default again
  C(6)[0] = 'Z';     // default again (blank)
  H(1)[0] = 'h';     // blank again
  block_image()[0] = 'X';  // run-time text, not machine data
  intdat(1);
  EXPECT_EQ(I(750), 0);
  EXPECT_EQ(I(8005), 1108);
  EXPECT_EQ(I(8050), 7);
  EXPECT_EQ(C(1)[0], 'Q');
  EXPECT_EQ(C(489)[0], '1');
  EXPECT_EQ(M(40), 0.5);
  EXPECT_EQ(L(694), 1);
  EXPECT_EQ(R(1300), 4.0);
  EXPECT_EQ(I(136), 39);
  EXPECT_EQ(I(2), 0);
  EXPECT_EQ(R(1), 9999.0);
  EXPECT_EQ(M(41), 0.0001);
  EXPECT_EQ(L(1), 1);
  EXPECT_EQ(C(6)[0], ' ');
  EXPECT_EQ(H(1)[0], ' ');
  EXPECT_EQ(block_image()[0], 'X');
  EXPECT_EQ(I(7901), 675);
  // Mode 0 sets them all again.
  intdat(0);
  EXPECT_EQ(I(750), 1);
  EXPECT_EQ(C(1)[0], 'p');
  EXPECT_EQ(block_image()[0], ' ');
}

}  // namespace

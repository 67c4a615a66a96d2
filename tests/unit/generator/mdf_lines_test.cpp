// The MDFA line of a record and the revision line of a save, on worked examples that the
// end-to-end cases do not reach: old history records, logical texts, record types without
// a line, revision numbers and the name part of C(6).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "generator/kelg.h"

namespace {

std::vector<int32_t> words(std::string_view text) {
  std::vector<int32_t> w((text.size() + 3) / 4, 0x20202020);
  if (!text.empty()) std::memcpy(w.data(), text.data(), text.size());
  return w;
}

std::string line(int32_t type, int32_t index, std::string_view text, int32_t version) {
  const std::vector<int32_t> w = words(text);
  return mdfa_line(type, index, w, static_cast<int32_t>(w.size()), version);
}

TEST(MdfaLine, TextRecords) {
  struct Case { int32_t type, index; const char* text; int32_t version; const char* want; };
  const Case cases[] = {
      // A character record above 1107 is a history line while the version read is below 1300.
      {3, 1110, "old line", 1108, "H3,old line "},
      {3, 1110, "old line", 1300, "C1110,old line  "},
      {6, 12, "a,", 1300, "H12,a,  "},
      {3, 5, "", 1300, "C5, "},
      // Logical: T or t, else F or f, among the first two characters; else a blank.
      {4, 7, "xt  ", 0, "L7,T"},
      {4, 7, "fT  ", 0, "L7,T"},
      {4, 7, "xF  ", 0, "L7,F"},
      {4, 7, "ab  ", 0, "L7, "},
  };
  for (const Case& c : cases) EXPECT_EQ(line(c.type, c.index, c.text, c.version), c.want) << c.want;
  EXPECT_EQ(line(7, 1, "abcd", 1300), "");
}

TEST(MdfaLine, RealsAndIntegers) {
  struct Case { double value; const char* want; };
  const Case cases[] = {{1234.5678901234, "R9,1234.5678901234"}, {-2.0, "R9,-2.0"}, {0.0001, "R9,.00010"}};
  for (const Case& c : cases) {
    int32_t w[2];
    std::memcpy(w, &c.value, sizeof c.value);
    std::string got = mdfa_line(2, 9, w, 2, 1300);
    while (!got.empty() && got.back() == ' ') got.pop_back();
    EXPECT_EQ(got, c.want);
  }
  const int32_t v = -2147483647 - 1;
  EXPECT_EQ(mdfa_line(1, 8107, std::span<const int32_t>(&v, 1), 1, 1300), "I8107,-2147483648   ");
}

TEST(RevisionLine, NumberNameAndDate) {
  const std::string c6 = std::string(25, ' ') + "abcdefghijklmnop";
  struct Case { const char* previous; const char* number; };
  const Case cases[] = {{nullptr, "001"}, {"041 x", "042"}, {"998 x", "999"}, {"999 x", "001"}};
  for (const Case& c : cases) {
    const std::string got = revision_line(c.previous, "someone_with_a_long_name", " 5 DEC 26", " 9:05",
                                          "13.0  ", c6, "a comment longer than twenty-four");
    ASSERT_EQ(got.size(), 70u);
    EXPECT_EQ(got.substr(0, 3), c.number);
    EXPECT_EQ(got.substr(3), " someone_w  5DEC26  9:05 13.0  abcdefghij a comment longer than tw ");
  }
}

}  // namespace

// The status texts of the menu kit and the YES/NO converters, worked out by hand: a
// negative value is "NOT VALID", a value is rounded half up with no decimal point (below
// 0.5 a blank text), a function code shows its 24-character text only while it is valid.
#include <gtest/gtest.h>

#include <string>

#include "generator/menu_kit.h"
#include "include/machine_data.h"
#include "post/mdata/mdata.h"

namespace {

std::string padded(std::string_view s, size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// A field of the given width that starts as "KEEP" (to see a text left as it was).
struct Field {
  explicit Field(size_t width) : text(padded("KEEP", width)) {}
  std::span<char> span() { return std::span<char>(text.data(), text.size()); }
  std::string text;
};

TEST(StatusTexts, RealAndIntegerValues) {
  struct Row { double value; size_t width; const char* want; };
  const Row rows[] = {
      {12.5, 24, "13"},     {0.25, 24, ""},          {0.5, 24, "1"},   {0.0, 24, "0"},
      {-0.1, 24, "NOT VALID"}, {-1.0, 24, "NOT VALID"}, {-1.0, 5, "NOT V"}, {1234.49, 3, "123"},
  };
  for (const Row& r : rows) {
    Field f(r.width);
    ut100(r.value, f.span());
    EXPECT_EQ(f.text, padded(r.want, r.width)) << "ut100 " << r.value << " width " << r.width;
  }
  struct IntRow { int32_t value; const char* want; };
  const IntRow int_rows[] = {{0, "0"}, {12345, "12345"}, {-1, "NOT VALID"}, {-7, "NOT VALID"}};
  for (const IntRow& r : int_rows) {
    Field f(24);
    ut110(r.value, f.span());
    EXPECT_EQ(f.text, padded(r.want, 24)) << "ut110 " << r.value;
  }
}

TEST(StatusTexts, WordValidityStates) {
  struct Row { int32_t state; double value; const char* want; };
  const Row rows[] = {
      {1, 12.5, "13"}, {1, -2.0, "NOT VALID"}, {2, 12.5, "NOT VALID"}, {3, 12.5, "IGNORE"},
      {0, 12.5, "KEEP"}, {4, 12.5, "KEEP"},
  };
  for (const Row& r : rows) {
    Field f(24);
    ut300(r.state, r.value, f.span());
    EXPECT_EQ(f.text, padded(r.want, 24)) << "ut300 state " << r.state;
  }
}

class CodeTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    intchr();
    C_set(493 + 5, "G05 DWELL");
    I(3473 + 5) = 1;
    C_set(493 + 6, "G06 NOT IN USE");
    I(3473 + 6) = 0;
    C_set(493 + 600, "LAST CODE");
    I(3473 + 600) = 1;
    // The items after the table: code 601 would read them as a valid code.
    C_set(493 + 601, "NO CODE");
    I(3473 + 601) = 1;
  }
};

TEST_F(CodeTexts, CodeOfAMinorWord) {
  struct Row { int32_t state, code; const char* want; };
  const Row rows[] = {
      {1, 5, "G05 DWELL"}, {1, 6, "NOT VALID"}, {1, 600, "LAST CODE"}, {1, 0, "NOT VALID"},
      {1, 601, "NOT VALID"}, {2, 5, "NOT VALID"}, {3, 5, "IGNORE"}, {0, 5, "KEEP"},
  };
  for (const Row& r : rows) {
    Field f(24);
    ut480(r.state, r.code, std::span<char, 24>(f.text.data(), 24));
    EXPECT_EQ(f.text, padded(r.want, 24)) << "ut480 state " << r.state << " code " << r.code;
  }
}

TEST_F(CodeTexts, CodeTextAtTheCallersWidth) {
  struct Row { int32_t code; size_t width; const char* want; };
  const Row rows[] = {
      {5, 24, "G05 DWELL"}, {5, 30, "G05 DWELL"}, {5, 6, "G05 DW"}, {6, 24, "NOT VALID"}, {-3, 24, "NOT VALID"},
  };
  for (const Row& r : rows) {
    Field f(r.width);
    ut490(r.code, f.span());
    EXPECT_EQ(f.text, padded(r.want, r.width)) << "ut490 code " << r.code << " width " << r.width;
  }
}

TEST(YesNo, ChoiceAndLogical) {
  struct Row { int32_t choice, logical_before, logical_after; };
  const Row to_logical[] = {{1, 0, 1}, {2, 1, 0}, {0, 1, 1}, {3, 0, 0}};
  for (const Row& r : to_logical) {
    int32_t logical = r.logical_before;
    xintl(r.choice, logical);
    EXPECT_EQ(logical, r.logical_after) << "xintl choice " << r.choice;
  }
  struct Back { int32_t logical, choice_before, choice_after; };
  const Back to_choice[] = {{1, 0, 1}, {0, 0, 2}, {5, 3, 3}};
  for (const Back& r : to_choice) {
    int32_t choice = r.choice_before;
    xlint(r.logical, choice);
    EXPECT_EQ(choice, r.choice_after) << "xlint logical " << r.logical;
  }
}

TEST(MenuLiteral, EntriesPaddedAndCut) {
  EXPECT_EQ(text_array(4, {"TITLE", "A", ""}), std::string("TITL") + "A   " + "    ");
  EXPECT_EQ(text_array(0, {"A"}), "");
}

}  // namespace

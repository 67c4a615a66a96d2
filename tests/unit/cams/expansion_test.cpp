// The expansion stages' helpers: statement text cut into new line nodes, and the COPY
// transformation of motion fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cams/clf_copy.h"
#include "cams/clf_rec.h"
#include "cams/cmem.h"

namespace {

class Expansion : public ::testing::Test {
 protected:
  void SetUp() override { pool_ = CMEM_create_pool(8, "expansion", __LINE__, __FILE__); }
  void TearDown() override { CMEM_free_pool(pool_, __LINE__, __FILE__); }
  CMEM_pool* pool_ = nullptr;
};

TEST_F(Expansion, TextLinesOf148CharactersEach) {
  struct Case {
    size_t length;
    std::vector<size_t> nodes;  // the characters of each node, its "$" included
  } cases[] = {{0, {0}}, {147, {147}}, {148, {149, 0}}, {149, {149, 1}}, {300, {149, 149, 4}}};
  for (const Case& c : cases) {
    std::string text;
    for (size_t i = 0; i < c.length; ++i) text += static_cast<char>('0' + i % 10);
    CLF_line *first = nullptr, *last = nullptr;
    CLF_textlines(text.c_str(), 42, pool_, &first, &last);
    std::vector<size_t> got;
    for (CLF_line* l = first; l; l = l->next) {
      got.push_back(std::strlen(l->text));
      EXPECT_EQ(l->number, 42);
      if (l->next == nullptr) {
        EXPECT_EQ(l, last);
      }
    }
    EXPECT_EQ(got, c.nodes) << c.length;
    // The statement reader joins the nodes into the text again.
    CLF_stmt stmt;
    CLF_getstmt(&stmt, first);
    EXPECT_EQ(std::string(stmt.text), text) << c.length;
    EXPECT_EQ(stmt.next, nullptr);
  }
}

// Fields of a statement given as text; word[0] the major word.
CLF_fields fields_of(std::vector<std::string> words) {
  CLF_fields f;
  std::memset(&f, 0, sizeof f);
  for (size_t i = 0; i < words.size(); ++i) std::strcpy(f.word[i], words[i].c_str());
  f.count = static_cast<int32_t>(words.size());
  return f;
}

std::vector<std::string> words_of(const CLF_fields& f) {
  std::vector<std::string> w;
  for (int32_t i = 0; i < f.count; ++i) w.push_back(f.word[i]);
  return w;
}

CLF_copy copy_of(const char* transform, double a, double b = 0, double c = 0) {
  CLF_copy copy;
  std::memset(&copy, 0, sizeof copy);
  std::strcpy(copy.word, "COPY");
  std::strcpy(copy.transform, transform);
  copy.value[0] = a;
  copy.value[1] = b;
  copy.value[2] = c;
  return copy;
}

TEST(CopyMotion, Transformations) {
  using W = std::vector<std::string>;
  struct Case {
    W in;
    CLF_copy copy;
    W out;
  } cases[] = {
      // A CIRCLE's centre is shifted; its axis, radius and tolerance stay as written.
      {{"CIRCLE", "1", "2", "3", "0", "0", "1", "5", "0.01"}, copy_of("TRANSL", 1, 1, 1),
       {"CIRCLE", "2.", "3.", "4.", "0", "0", "1", "5", "0.01"}},
      // 90 degrees about Z: the point and the tool axis (made unit first) turn.
      {{"GOTO", "1", "0", "0", "0", "2", "0"}, copy_of("XYROT", 1.5707963267948966),
       {"GOTO", "0.", "1.", "0.", "-1.", "0.", "0."}},
      // An empty field stays empty.
      {{"GOTO", "1", "2", ""}, copy_of("TRANSL", 1), {"GOTO", "2.", "2.", ""}},
      {{"FROM", "1.50", "2", "3"}, copy_of("SAME", 0), {"FROM", "1.50", "2", "3"}},
      {{"SPINDL", "300"}, copy_of("TRANSL", 1, 1, 1), {"SPINDL", "300"}},
  };
  for (Case& c : cases) {
    CLF_fields f = fields_of(c.in);
    CLF_motproc(&f, &c.copy);
    EXPECT_EQ(words_of(f), c.out) << c.in[0] << " " << c.copy.transform;
  }
}

}  // namespace

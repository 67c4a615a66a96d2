// Vocabulary: word keys, reading a vocabulary file, lookups, and the shipped apt.voc.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "cams/clf_files.h"
#include "cams/clf_voc.h"
#include "cams/cmem.h"
#include "tests/unit/cams/vpo_words.h"

namespace {

std::string data_dir() {
  std::string f = __FILE__;  // .../tests/unit/cams/voc_test.cpp
  return f.substr(0, f.rfind("/tests/unit/")) + "/data";
}

class Voc : public ::testing::Test {
 protected:
  void SetUp() override { pool_ = CMEM_create_pool(8, "voc", __LINE__, __FILE__); }
  void TearDown() override { CMEM_free_pool(pool_, __LINE__, __FILE__); }
  CLF_voc* read_file(const std::string& name) {
    int32_t ch = clf_files::open_text_read(name.c_str());
    EXPECT_GT(ch, 0) << name;
    CLF_voc* list = nullptr;
    EXPECT_EQ(CLF_vocread(ch, pool_, &list, -1), 0);
    clf_files::close(ch, 0);
    return list;
  }
  CLF_voc* read_text(const std::string& text) {
    char name[] = "/tmp/cams_voc.XXXXXX";
    int fd = mkstemp(name);
    ::close(fd);
    std::ofstream(name, std::ios::binary) << text;
    CLF_voc* list = read_file(name);
    std::remove(name);
    return list;
  }
  CMEM_pool* pool_ = nullptr;
};

TEST(WordKey, Table) {
  struct Case { const char* word; int32_t key; } cases[] = {
      {"GOTO", 8 + 256 + 9261 + 65536},
      {"", 0},
      {"A", 2},
      {"?", 0},
      {"TOOLONG", -1},
      {"ABCDEFG", -1},
      {"\xC1", 63 + 63},  // a byte of 128 and above counts as negative: |-63 - 63|
  };
  for (const Case& c : cases) EXPECT_EQ(CLF_str2hsh(c.word), c.key) << c.word;
  EXPECT_NE(CLF_str2hsh("goto"), CLF_str2hsh("GOTO"));
  // Large powers keep their low 32 bits: "zzzzzz" = sum of 59^i, i = 1..6.
  uint64_t sum = 0, p = 1;
  for (int i = 1; i <= 6; ++i) sum += (p *= 59);
  EXPECT_EQ(CLF_str2hsh("zzzzzz"), static_cast<int32_t>(static_cast<uint32_t>(sum)));
}

TEST_F(Voc, BuiltinsComeFirstAndFileLinesFollow) {
  CLF_voc* list = read_text("GOTO 5\nFEDRAT   1009 anything after\n\nNOCODE\nLONGWORD 7\nOTHERLONG 8\nX 12abc\n");
  int n = 0;
  for (CLF_voc* e = list; e; e = e->next) ++n;
  EXPECT_EQ(n, 32 + 7);  // a blank line makes an entry too
  EXPECT_EQ(CLF_voc_find(list, "GOTO")->code, 4001);
  EXPECT_EQ(CLF_voc_find(list, "FEDRAT")->code, 1009);
  EXPECT_EQ(CLF_voc_find(list, "NOCODE")->code, 0);
  EXPECT_EQ(CLF_voc_find(list, "OTHERLONG")->code, 7);  // all long words share one key
  EXPECT_EQ(CLF_voc_find(list, "X")->code, 12);
  EXPECT_EQ(CLF_voc_find(list, "")->code, 0);
  EXPECT_EQ(CLF_voc_find(list, "NOSUCH"), nullptr);
  EXPECT_EQ(CLF_voc_find(list, "TRANSL")->code, 29);
}

TEST_F(Voc, MinorLookupPrefersCodesBelow2000) {
  CLF_voc* list = read_text("ON 71\nCOPY 1500\nHIGH 2600\nHIGH 2700\n");
  EXPECT_EQ(CLF_voc_find(list, "COPY")->code, 2505);
  EXPECT_EQ(CLF_voc_find_minor(list, "COPY")->code, 1500);
  EXPECT_EQ(CLF_voc_find_minor(list, "HIGH")->code, 2700);  // only big codes: the last
  EXPECT_EQ(CLF_voc_find_minor(list, "ON")->code, 71);
  EXPECT_EQ(CLF_voc_find_minor(list, "NONE"), nullptr);
}

// Every word that the postprocessor knows converts to the code it reads. Where its word
// table and its ISO reader give one word two codes, the binary CL file takes the table's.
TEST_F(Voc, ShippedAptVocGivesThePostprocessorCodes) {
  CLF_voc* list = read_file(data_dir() + "/apt.voc");
  for (const Word& w : kTableWords) {
    const CLF_voc* e = CLF_voc_find_minor(list, w.word);
    ASSERT_NE(e, nullptr) << w.word;
    EXPECT_EQ(e->code, w.code) << w.word;
    // Post commands are looked up as major words: no built-in word may hide them.
    if (w.code > 1000) {
      EXPECT_EQ(CLF_voc_find(list, w.word)->code, w.code) << w.word;
    }
  }
  for (const Word& w : kReaderWords) {
    const CLF_voc* e = CLF_voc_find_minor(list, w.word);
    ASSERT_NE(e, nullptr) << w.word;
    EXPECT_EQ(e->code, w.code) << w.word;
  }
  struct Both { const char* word; int table, reader; } both[] = {
      {"HEAD", 1002, 1101}, {"RESET", 15, 1005},  {"MODE", 1003, 1087},  {"OFSTNO", 1083, 1087},
      {"COUPLE", 1049, 1087}, {"SWITCH", 108, 1101}, {"REAM", 262, 82},   {"RETURN", 184, 295},
      {"BORE", 82, 278},    {"CIRCUL", 75, 77},    {"NOMORE", 53, 72},   {"CLEAR", 137, 280},
      {"DEPTH", 305, 281},
  };
  for (const Both& b : both) EXPECT_EQ(CLF_voc_find(list, b.word)->code, b.table) << b.word;
  // No two words of the file share a key (a clash would hide the later word).
  int words = 0;
  for (const CLF_voc* e = list; e; e = e->next, ++words) {
    if (words < 32) continue;
    for (const CLF_voc* f = e->next; f; f = f->next) EXPECT_NE(e->key, f->key) << e->code << " " << f->code;
  }
}

TEST(VocOpen, CurrentDirectoryFirstThenVariable) {
  char dir[] = "/tmp/cams_vocopen.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  std::ofstream("other.voc") << "A 1\n";
  setenv("VNRX_APT_VOC", (std::string(dir) + "/other.voc").c_str(), 1);
  char name[CLF_NAME_MAX + 1];
  int32_t ch = CLF_vocopen(0, name);
  EXPECT_GT(ch, 0);
  EXPECT_EQ(std::string(name), std::string(dir) + "/other.voc");
  clf_files::close(ch, 0);
  std::ofstream("apt.voc") << "B 2\n";
  ch = CLF_vocopen(0, name);
  EXPECT_STREQ(name, "apt.voc");
  clf_files::close(ch, 0);
  unsetenv("VNRX_APT_VOC");
  std::remove("apt.voc");
  std::remove("other.voc");
  ASSERT_EQ(chdir(old), 0);
  rmdir(dir);
}

}  // namespace

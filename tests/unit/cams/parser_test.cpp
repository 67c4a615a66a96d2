// Source reader and statement parser: reading and dropping lines, assembling statements,
// major words, fields with their checks, rebuilding, and synonyms.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cams/clf_aptclf.h"
#include "cams/clf_files.h"
#include "cams/clf_rec.h"
#include "cams/cmem.h"

namespace {

// Writes small source texts to a scratch directory, runs them through the CLF reader and statement
// parser, and compares the resulting lines, statements, fields and message text. Data passes from
// the text to a line list, then to an assembled statement, and from there to the major word and
// the fields. The tests of the fixture share one pool, one message channel and one statement
// buffer, and each parse overwrites that buffer. A statement must be assembled before its fields
// are split, because the split starts at the position the major word step returns. The number
// tests at the end need none of this state.
class Parser : public ::testing::Test {
 protected:
  void SetUp() override {
    char d[] = "/tmp/cams_parser.XXXXXX";
    // mkdtemp replaces the X characters in place, so the template has to be a writable array, not
    // a string literal.
    dir_ = mkdtemp(d);
    pool_ = CMEM_create_pool(8, "test", __LINE__, __FILE__);
    err_name_ = dir_ + "/err.txt";
    err_ = clf_files::create_text(err_name_.c_str());
    // A fatal failure here skips the test body, but TearDown still runs, which is why it tests
    // err_ before closing.
    ASSERT_GT(err_, 0);
  }
  void TearDown() override {
    if (err_ > 0) clf_files::close(err_, 0);
    CMEM_free_pool(pool_, __LINE__, __FILE__);
    std::system(("rm -rf " + dir_).c_str());
  }
  // Reads a source text into the statement list.
  CLF_line* read(const std::string& text, int32_t* status = nullptr) {
    std::string name = dir_ + "/src.cls";
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before it is opened for reading. Each call replaces the previous source.
    std::ofstream(name, std::ios::binary) << text;
    int32_t ch = clf_files::open_text_read(name.c_str());
    EXPECT_GT(ch, 0);
    CLF_line* list = nullptr;
    int32_t s = CLF_recread(ch, pool_, &list, err_);
    if (status) *status = s;
    clf_files::close(ch, 0);
    return list;
  }
  // The messages written so far.
  std::string messages() {
    // The channel is closed before its file is read, then the file is removed and created again.
    // Each call therefore returns only the messages since the last one, and err_ may hold a
    // different channel number afterwards.
    clf_files::close(err_, 0);
    std::ifstream in(err_name_);
    std::stringstream ss;
    ss << in.rdbuf();
    std::remove(err_name_.c_str());
    err_ = clf_files::create_text(err_name_.c_str());
    return ss.str();
  }
  // Splits the first statement of a one-statement source.
  int32_t fields(const std::string& text, CLF_fields& f, int32_t check = -1,
                 const CLF_syn* syns = nullptr) {
    CLF_line* list = read(text);
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns int.
    EXPECT_NE(list, nullptr);
    CLF_major m;
    int32_t pos = CLF_getmajor(list, syns, &m, &stmt_);
    return CLF_getfields(&stmt_, syns, &m, pos, check, &f, err_);
  }
  std::string dir_, err_name_;
  CMEM_pool* pool_ = nullptr;
  int32_t err_ = -1;
  // Stays filled after fields() returns, so a test can still look at the assembled text or rebuild
  // into it.
  CLF_stmt stmt_;
};

// A null list gives an empty vector.
std::vector<std::pair<int, std::string>> lines_of(const CLF_line* l) {
  std::vector<std::pair<int, std::string>> v;
  for (; l; l = l->next) v.emplace_back(l->number, l->text);
  return v;
}

TEST_F(Parser, ReaderKeepsNumbersAndDropsCommentsAndDisplayLines) {
  CLF_line* list = read(
      "GOTO/1,2,3 $$ CUT\r\n"
      "   $$ only a comment\n"
      "$   $ also a comment\n"
      "\n"
      "     \n"
      "PAINT/1\n"
      "END-OF-PATH\n"
      "END-OF-PATHX\n"
      "paint/1\n"
      "  FEDRAT/10  \x01\n"
      "VIEW 3\n"
      "MSYS/0\n");
  using V = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(lines_of(list), (V{{1, "GOTO/1,2,3 $$ CUT"}, {8, "END-OF-PATHX"}, {9, "paint/1"},
                               {10, "FEDRAT/10  "}}));
}

TEST_F(Parser, EmptyAndCommentOnlySourcesGiveEmptyList) {
  // A start value other than the expected 0 shows that the status was really stored.
  int32_t status = -5;
  EXPECT_EQ(read("", &status), nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read("$$ a\nPAINT/1\n", &status), nullptr);
}

TEST_F(Parser, StatementAssembly) {
  struct Case {
    const char* source;
    const char* text;
    int number;
  } cases[] = {
      {"GOTO/1,2,3 $$ CUT\n", "GOTO/1,2,3", 1},
      {"GOTO/1,$\n2,3\n", "GOTO/1,2,3", 1},
      {"GOTO/1,   $ ignored after the mark\n  2,$\n3\n", "GOTO/1,2,3", 1},
      {"PPRINT A$$B\n", "PPRINT A$$B", 1},
      {"DISP/ON\n", "DISP/ON", 1},
      {"GOTO/1,$\n", "GOTO/1,", 1},  // a mark on the last line ends the statement
      // CALL/: the mark is the first "$" after the first comma.
      {"CALL/M$X,A=1,$\nB=2\n", "CALL/M$X,A=1,B=2", 1},
      {"CALL/MAC $\nA=1\n", "CALL/MACA=1", 1},  // no comma: a "$" at the end
  };
  for (const Case& c : cases) {
    CLF_line* list = read(c.source);
    ASSERT_NE(list, nullptr) << c.source;
    CLF_getstmt(&stmt_, list);
    EXPECT_STREQ(stmt_.text, c.text) << c.source;
    EXPECT_EQ(stmt_.number, c.number);
  }
  // A text line does not continue a statement: it is the next statement.
  CLF_line* text = read("GOTO/1,2,$\nPPRINT 3\n");
  CLF_getstmt(&stmt_, text);
  EXPECT_STREQ(stmt_.text, "GOTO/1,2,");
  ASSERT_NE(stmt_.next, nullptr);
  EXPECT_STREQ(stmt_.next->text, "PPRINT 3");
  CLF_line* list = read("GOTO/1,$\n2,3\nFINI\n");
  CLF_getstmt(&stmt_, list);
  ASSERT_NE(stmt_.next, nullptr);
  EXPECT_STREQ(stmt_.next->text, "FINI");
  EXPECT_EQ(stmt_.next->number, 3);
}

// The position is a zero-based index just past the separator. In "A=MACRO/X=1,Y" the slash is at
// 7, giving 8; in "goto / 1,2,3" it is at 5, giving 6, still on a blank. FINI has no separator, so
// its position is its length, 4.
TEST_F(Parser, MajorWordNameAndTextWords) {
  struct Case {
    const char* source;
    const char* name;
    const char* major;
    int position;
  } cases[] = {
      {"A=MACRO/X=1,Y\n", "A", "MACRO", 8},
      {"goto / 1,2,3\n", "", "GOTO", 6},
      {"PARTNO TEST 1\n", "", "PARTNO", 7},
      {"PARTNO/ABC\n", "", "PARTNO", 7},
      {"MACH/mdf\n", "", "MACH", 5},
      {"MACHIN/LATHE,1\n", "", "MACHIN", 7},
      {"FINI\n", "", "FINI", 4},
  };
  for (const Case& c : cases) {
    CLF_line* list = read(c.source);
    CLF_major m;
    int32_t pos = CLF_getmajor(list, nullptr, &m, &stmt_);
    EXPECT_STREQ(m.name, c.name) << c.source;
    EXPECT_STREQ(m.major, c.major) << c.source;
    EXPECT_EQ(pos, c.position) << c.source;
  }
}

TEST_F(Parser, FieldsSplitAndValues) {
  CLF_fields f;
  ASSERT_EQ(fields("A=MACRO/X=1,Y\n", f, 0), 0);
  // Field 0 is the major word, with the assigned name as its value. X=1 is one field with a value,
  // so the count is 3.
  EXPECT_EQ(f.count, 3);
  EXPECT_STREQ(f.word[0], "MACRO");
  EXPECT_STREQ(f.value[0], "A");
  EXPECT_STREQ(f.word[1], "X");
  EXPECT_STREQ(f.value[1], "1");
  EXPECT_STREQ(f.word[2], "Y");
  ASSERT_EQ(fields("GOTO/1,,2\n", f, 0), 0);
  EXPECT_EQ(f.count, 3);
  // No empty field arises from a doubled comma: the second comma becomes the first character of
  // the next field.
  EXPECT_STREQ(f.word[2], ",2");
  ASSERT_EQ(fields("FINI\n", f), 0);
  EXPECT_EQ(f.count, 1);
  ASSERT_EQ(fields("spindl / 200 , clw\n", f), 0);
  EXPECT_STREQ(f.head, "SPINDL/");
  EXPECT_STREQ(f.word[2], "CLW");
  ASSERT_EQ(fields("DISPLY/on\n", f), 0);  // letters stay as written
  EXPECT_STREQ(f.word[1], "on");
  // A text statement is not split: its one field is the rest, without blanks, upper-cased.
  ASSERT_EQ(fields("PARTNO A, b c\n", f), 0);
  EXPECT_EQ(f.count, 2);
  EXPECT_STREQ(f.word[1], "A,BC");
}

TEST_F(Parser, FieldChecksReportEveryFault) {
  CLF_fields f;
  EXPECT_EQ(fields("GOTO/1.500,X1.5,1.2.3,2.000\n", f), -1);
  // Trailing zeros are cut, but one digit stays after the point, so 2.000 becomes 2.0. The last
  // field is still handled after two faulty ones.
  EXPECT_STREQ(f.word[1], "1.5");
  EXPECT_STREQ(f.word[4], "2.0");
  // Messages count the major word as field 1, so X1.5, held in word[2], is reported as field 3.
  EXPECT_EQ(messages(), "line 1**decimal in field 3\nline 1**two decimals in fld 4\n");
  EXPECT_EQ(fields("COOLNT/A(B),X=Y?\n", f), -1);
  EXPECT_EQ(messages(), "line 1**syntax err in field 2\nline 1**syntax err in field 3\n");
  EXPECT_EQ(fields("CALL/M(1)\n", f), 0);  // CALL takes any characters
  EXPECT_EQ(fields("GOTO/1.5.5\n", f, 0), 0);  // no checks for the expansion stages
  EXPECT_EQ(messages(), "");
}

TEST_F(Parser, LimitsAreReportedNotOverrun) {
  CLF_fields f;
  std::string many = "COOLNT/";
  // Fifty times "1," and a final "1" make 51 fields, over the limit of 49.
  for (int i = 0; i < 50; ++i) many += "1,";
  many += "1\n";
  EXPECT_EQ(fields(many, f), -1);
  EXPECT_EQ(messages(), "line 1**more than 49 fields\n");
  std::string joined;
  // Each line adds 114 characters before its mark. Eight lines give 912 and the ninth would give
  // 1026, so the text is cut at 999 within the ninth.
  for (int i = 0; i < 9; ++i) joined += "GOTO" + std::string(110, '1') + "$\n";
  joined += "2\n";
  EXPECT_EQ(fields(joined, f), -1);
  EXPECT_EQ(messages(), "line 1**statement longer than 999 characters\n");
  EXPECT_EQ(std::string(stmt_.text).size(), 999u);
  EXPECT_EQ(stmt_.next, nullptr);  // its continuation lines are its own, to the last
}

TEST_F(Parser, RebuildFromFields) {
  CLF_fields f;
  ASSERT_EQ(fields("A = MACRO / X = 1 , Y\n", f, 0), 0);
  // The text is put together from the fields, so the blanks of the source do not come back.
  CLF_recbld(&f, &stmt_);
  EXPECT_STREQ(stmt_.text, "A=MACRO/X=1,Y");
  EXPECT_EQ(stmt_.number, 1);
}

TEST_F(Parser, SynonymsAreCollectedAndRemoved) {
  CLF_line* list = read("SYN/GT,GOTO\nGT/1,2,3\nSYN/CLW,CW,10,XY\nCOOLNT/CW\nMACRO/A\nSYN/ODD\n");
  CLF_syn* syns = nullptr;
  // The list is passed by address because its first line is a SYN statement, so the head itself
  // changes. The result here is 1 with a MACRO statement in the source; below it is 2 with COPY, 0
  // with neither and -1 on a fault.
  EXPECT_EQ(CLF_synread(&list, pool_, &syns, err_), 1);
  using V = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(lines_of(list), (V{{2, "GT/1,2,3"}, {4, "COOLNT/CW"}, {5, "MACRO/A"}}));
  std::vector<std::string> got;
  for (CLF_syn* s = syns; s; s = s->next)
    got.push_back(std::to_string(s->number) + ":" + s->word + "=" + s->synonym);
  EXPECT_EQ(got, (std::vector<std::string>{"1:GOTO=GT", "2:CLW=CW", "3:10=XY", "4:=ODD"}));
  CLF_major m;
  int32_t pos = CLF_getmajor(list, syns, &m, &stmt_);
  EXPECT_STREQ(m.major, "GOTO");
  EXPECT_STREQ(m.synonym, "GT");
  CLF_fields f;
  CLF_getmajor(list->next, syns, &m, &stmt_);
  pos = CLF_getmajor(list->next, syns, &m, &stmt_);
  ASSERT_EQ(CLF_getfields(&stmt_, syns, &m, pos, -1, &f, err_), 0);
  // The field holds the full word, while the spelling used in the source is kept beside it.
  EXPECT_STREQ(f.word[1], "CLW");
  EXPECT_STREQ(f.synonym[1], "CW");
  // The reverse order of a pair gives the same synonym; COPY is noted too.
  CLF_line* list2 = read("SYN/GOTO,GT\nCOPY/1\n");
  CLF_syn* syns2 = nullptr;
  EXPECT_EQ(CLF_synread(&list2, pool_, &syns2, err_), 2);
  EXPECT_STREQ(syns2->word, "GOTO");
  EXPECT_STREQ(syns2->synonym, "GT");
  // Only SYN statements: the list becomes empty.
  CLF_line* list3 = read("SYN/A,B\n");
  CLF_syn* syns3 = nullptr;
  EXPECT_EQ(CLF_synread(&list3, pool_, &syns3, err_), 0);
  EXPECT_EQ(list3, nullptr);
  // A pair that does not fit its entry is reported.
  CLF_line* list4 = read("SYN/VERYLONGWORD,X\nGOTO/1,2,3\n");
  CLF_syn* syns4 = nullptr;
  EXPECT_EQ(CLF_synread(&list4, pool_, &syns4, err_), -1);
  // This is the first call of messages() in the test, so it also shows that the earlier SYN
  // statements, the unpaired one included, wrote nothing.
  EXPECT_EQ(messages(), "line 1**synonym pair too long: VERYLONGWORD,X\n");
}

}  // namespace

namespace {

// The writers' number test, and whether a field that passes it reads as one number whole.
TEST(NumberFields, TestAndWholeReading) {
  // Passing the test does not make a field usable as a value: "1-2", "1200-" and "." pass it but
  // do not read as one whole number. The value column counts only where whole is true.
  struct Case { const char* field; bool number, whole; double value; } cases[] = {
      {"", true, true, 0.0},     {"1.5", true, true, 1.5},   {"+5", true, true, 5.0},
      {"-.5", true, true, -0.5}, {"5.", true, true, 5.0},    {".5", true, true, 0.5},
      {"1-2", true, false, 0},   {"1200-", true, false, 0}, {"+-1", true, false, 0},
      {"-", true, false, 0},     {".", true, false, 0},     {"1.2.3", false, false, 0},
      {"1E3", false, false, 0},  {"--1", false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CLF_isnumber(c.field), c.number) << c.field;
    if (!c.number) continue;
    // Starting from -1 shows that the empty field really sets the value to 0.
    double v = -1;
    EXPECT_EQ(CLF_numvalue(c.field, v), c.whole) << c.field;
    if (c.whole) {
      // Exact comparison works because the listed values, such as 1.5 and -0.5, have exact binary
      // forms.
      EXPECT_EQ(v, c.value) << c.field;
    }
  }
}

}  // namespace

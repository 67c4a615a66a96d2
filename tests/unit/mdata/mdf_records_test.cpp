// Records of the machine data files on in-memory sources: the MDFA converter's records for
// a table of lines, the binary record reader in word and halfword form with its invalid and
// damaged records, and the rules by which the load stores records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "include/machine_data.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"

namespace {

// Runs the converter and the record reader on memory sources and compares the records they give.
// Text lines go through Lines into mdfa_convert, whose records Sink collects and convert() splits
// into type, index and data. Byte images built with put32 and put16 go through Bytes into redmdf,
// one record per next() call, or as a whole into mdf_load_records. Both sources hold their read
// position, so a test must ask for records in the order it put them in.
class Lines final : public MdfaLineSource {
 public:
  explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  int32_t read_line(std::span<char> buffer, int32_t& length) override {
    if (next_ >= lines_.size()) return kMdfEndOfFile;
    const std::string& s = lines_[next_++];
    length = static_cast<int32_t>(std::min(s.size(), buffer.size()));
    std::memcpy(buffer.data(), s.data(), static_cast<size_t>(length));
    return 0;
  }
 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

class Sink final : public MdfRecordSink {
 public:
  int32_t write_words(const int32_t* words, int32_t count) override {
    records.emplace_back(words, words + count);
    return 0;
  }
  std::vector<std::vector<int32_t>> records;
};

class Bytes final : public MdfWordSource {
 public:
  explicit Bytes(std::vector<unsigned char> b) : bytes_(std::move(b)) {}
  int32_t read_words(int32_t* words, int32_t count) override { return take(words, 4 * count); }
  int32_t read_halfwords(int16_t* halves, int32_t count) override { return take(halves, 2 * count); }
  // Tells a regular end from a damaged one: with no bytes left take() reports the end of the file,
  // with 1 to 3 left the word is cut short and the record counts as truncated.
  int32_t read_record_start(int32_t& word) override {
    if (pos_ < bytes_.size() && bytes_.size() - pos_ < 4) { pos_ = bytes_.size(); return kMdfTruncated; }
    return take(&word, 4);
  }
 private:
  // Copies all n bytes or none. A remainder that is too short is given up by moving pos_ to the
  // end, so reads after it report the end of the file as well.
  int32_t take(void* out, int32_t n) {
    if (pos_ >= bytes_.size()) return kMdfEndOfFile;
    if (pos_ + static_cast<size_t>(n) > bytes_.size()) { pos_ = bytes_.size(); return kMdfEndOfFile; }
    std::memcpy(out, bytes_.data() + pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return 0;
  }
  std::vector<unsigned char> bytes_;
  size_t pos_ = 0;
};

void put32(std::vector<unsigned char>& b, int32_t v) {
  unsigned char c[4];
  std::memcpy(c, &v, 4);
  b.insert(b.end(), c, c + 4);
}
void put16(std::vector<unsigned char>& b, int16_t v) {
  unsigned char c[2];
  std::memcpy(c, &v, 2);
  b.insert(b.end(), c, c + 2);
}
// Writes the word form. N counts the three header words with the data, so {5} gives N = 4 and 16
// bytes, and an empty list a bare header with N = 3.
void record(std::vector<unsigned char>& b, int32_t type, int32_t index, std::vector<int32_t> data) {
  put32(b, static_cast<int32_t>(data.size()) + 3);
  put32(b, type);
  put32(b, index);
  for (int32_t w : data) put32(b, w);
}
// Rounds the length up to whole words with zero bytes: "history" has 7 characters, (7 + 3) / 4 * 4
// = 8, so 2 words. An empty text gives no word.
std::vector<int32_t> text_words(std::string s) {
  s.resize((s.size() + 3) / 4 * 4, '\0');
  std::vector<int32_t> w(s.size() / 4);
  std::memcpy(w.data(), s.data(), s.size());
  return w;
}
std::vector<int32_t> real_words(double v) {
  std::vector<int32_t> w(2);
  std::memcpy(w.data(), &v, 8);
  return w;
}
// Copies the bytes instead of casting the pointer, since an int32_t array need not be aligned for
// a double.
double as_real(const int32_t* w) {
  double v;
  std::memcpy(&v, w, 8);
  return v;
}
std::string as_text(const int32_t* w, int32_t words) {
  return std::string(reinterpret_cast<const char*>(w), static_cast<size_t>(4 * words));
}

class MdfRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    intchr();
    intdat(0);
    L(694) = 1;  // unattended: no status texts
  }
};

// One converted record: type, index and the data.
struct Converted {
  int32_t type, index;
  std::vector<int32_t> data;
};
std::vector<Converted> convert(std::vector<std::string> lines, int32_t* status = nullptr) {
  Lines in(std::move(lines));
  Sink out;
  const int32_t st = mdfa_convert(in, out);
  if (status != nullptr) *status = st;
  std::vector<Converted> r;
  for (auto& w : out.records) {
    EXPECT_EQ(w[0], static_cast<int32_t>(w.size())) << "N counts the header";
    r.push_back({w[1], w[2], std::vector<int32_t>(w.begin() + 3, w.end())});
  }
  return r;
}

TEST_F(MdfRecords, NumberAndLogicalForms) {
  struct Case { const char* line; int32_t type, index; double value; };
  const Case reals[] = {
      {"R12,-0.5", 2, 12, -0.5}, {"R12,5-", 2, 12, -5.0},   {"R12,1.5E3", 2, 12, 1.53},
      {"R1,+2.25", 2, 1, 2.25},  {"M98,0.125", 5, 98, 0.125}, {"R7,", 2, 7, 0.0},
      {"R8,1.2.3", 2, 8, 1.23},
  };
  // The expected values show what becomes of stray characters: a minus counts behind the digits
  // too (5- is -5), the E of 1.5E3 is dropped and its 3 joins the digits (1.53), and the second
  // point of 1.2.3 is passed over.
  for (const Case& c : reals) {
    auto r = convert({c.line});
    ASSERT_EQ(r.size(), 1u) << c.line;
    EXPECT_EQ(r[0].type, c.type) << c.line;
    EXPECT_EQ(r[0].index, c.index) << c.line;
    ASSERT_EQ(r[0].data.size(), 2u);
    EXPECT_DOUBLE_EQ(as_real(r[0].data.data()), c.value) << c.line;
  }
  struct IntCase { const char* line; int32_t value; };
  const IntCase ints[] = {{"I5,12", 12}, {"I5,-12", -12}, {"I5,1 2", 12}, {"I5,1-2", -12},
                          {"I5,99999999999", 2147483647}, {"I5,-99999999999", -2147483647 - 1},
                          {"I5,2147483648", 2147483647}, {"I5,-2147483648", -2147483647 - 1}};
  for (const IntCase& c : ints) {
    auto r = convert({c.line});
    ASSERT_EQ(r.size(), 1u) << c.line;
    EXPECT_EQ(r[0].data, std::vector<int32_t>{c.value}) << c.line;
  }
  struct LogCase { const char* line; char letter; };
  // The first T or F among the first two characters decides, in either case: .TRUE. is found at
  // its second, FT at its first, while ..T comes too late and gives 0.
  const LogCase logicals[] = {{"L5,.TRUE.", 'T'}, {"L5,FT", 'F'}, {"L5,tx", 'T'}, {"L5,xf", 'F'},
                              {"L5,NO", '\0'},    {"L5,", '\0'},  {"L5,..T", '\0'}};
  for (const LogCase& c : logicals) {
    auto r = convert({c.line});
    ASSERT_EQ(r.size(), 1u) << c.line;
    EXPECT_EQ(r[0].type, 4);
    ASSERT_EQ(r[0].data.size(), 1u);
    EXPECT_EQ(r[0].data[0], static_cast<int32_t>(static_cast<unsigned char>(c.letter))) << c.line;
  }
}

TEST_F(MdfRecords, CharacterValuesAndContinuation) {
  // C12, continues on the empty line after it; the joined text ends with its comma.
  auto r = convert({"C9,X", "C5, ", "C12,", "", "C5", "C20,PART ONE,", "DEF", "H3,line"});
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].data, text_words("X"));             // X and three zero bytes
  EXPECT_EQ(r[1].data, text_words(" "));             // one blank
  EXPECT_EQ(as_text(r[2].data.data(), 1), std::string("  \0\0", 4));  // comma last: two blanks
  EXPECT_TRUE(r[3].data.empty());                    // no comma: no data
  EXPECT_EQ(r[4].index, 20);
  EXPECT_EQ(as_text(r[4].data.data(), 3), "PART ONE,DEF");
  EXPECT_EQ(r[5].type, 6);
  EXPECT_EQ(r[5].index, 3);
}

TEST_F(MdfRecords, HighCItemsFollowTheVersionRead) {
  // The version read so far in I8005 decides the form. Before it and after 1100 the C lines become
  // type 6 records numbered 1 and 2 as they come; after 1300, C1108 keeps its index as type 3.
  auto r = convert({"C1108,ABC", "I8005,1300", "C1108,ABC", "I8005,1100", "C1109,X"});
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].type, 6);
  EXPECT_EQ(r[0].index, 1);
  EXPECT_EQ(r[2].type, 3);
  EXPECT_EQ(r[2].index, 1108);
  EXPECT_EQ(r[4].type, 6);
  EXPECT_EQ(r[4].index, 2);
}

TEST_F(MdfRecords, InvalidLinesWriteNothing) {
  auto r = convert({"X12,1", "I1A,5", "R1 2,5", "I1234567890,5", "i12,3", "", "    ", "\t", "I3,1"});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].index, 3);
  // Up to nine digits are an index; the reader's ranges reject what no item has.
  r = convert({"I123456789,5"});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].index, 123456789);
}

TEST_F(MdfRecords, AContinuationAtTheEndIsTakenAsItStands) {
  int32_t status = 0;
  auto r = convert({"I3,1", "H1,REV ABCD,"}, &status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].type, 6);
  EXPECT_EQ(r[1].index, 1);
  // "H1,REV ABCD," is 12 characters, a multiple of 4: the value is "REV ABCD," and its
  // comma, 9 characters in 3 words.
  ASSERT_EQ(r[1].data.size(), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r[1].data.data()), 9), "REV ABCD,");
}

TEST_F(MdfRecords, LongLinesAreCutAt264Characters) {
  std::string a = "C20," + std::string(259, 'A') + ",";  // 264 characters, ends in a comma
  // The first line fills the 264 characters by itself, so the B line joined to it finds no room;
  // the text still ends in "A,".
  auto r = convert({a, std::string(100, 'B')});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].data.size(), 65u);  // the 260 characters after the comma
  EXPECT_EQ(as_text(r[0].data.data(), 65).substr(258), "A,");
}

struct Read {
  int32_t status, type, index, count;
  std::array<int32_t, kMdfMaxData> data;
};
// src is a reference because the read position lives in it; a copy would give the same record
// again.
Read next(Bytes& src) {
  Read r{};
  redmdf(src, r.count, r.type, r.index, r.data, r.status);
  return r;
}

TEST_F(MdfRecords, ReaderPassesOverInvalidRecords) {
  std::vector<unsigned char> b;
  // Five records that each break one rule: type 7, index 8108 just past the accepted 8107, no data
  // for type 1, and indexes 2107 and 99 for types 3 and 5. The sixth is read correctly only if the
  // bad ones were consumed to their ends.
  record(b, 7, 1, {5});
  record(b, 1, 8108, {5});
  record(b, 1, 9, {});
  record(b, 3, 2107, text_words("X"));
  record(b, 5, 99, real_words(1.0));
  record(b, 1, 8107, {42});
  Bytes src(b);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(next(src).status, kMdfInvalidRecord) << k;
  Read r = next(src);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.index, 8107);
  EXPECT_EQ(r.data[0], 42);
  EXPECT_EQ(next(src).status, kMdfEndOfFile);
}

TEST_F(MdfRecords, RealRecordsThatAreNotNumbersAreInvalid) {
  // NaN, infinity, a denormal (each traps as an operand) and a magnitude of 2^1000 or more
  // (the unit conversions would overflow) are invalid records of types 2 and 5; zero of
  // either sign, the smallest normal number and the largest below 2^1000 are not.
  struct Case { uint64_t bits; bool valid; } cases[] = {
      {0x7FF8000000000000ull, false}, {0x7FF4000000000000ull, false}, {0xFFF0000000000000ull, false},
      {0x7FF0000000000000ull, false}, {0x0000000000000001ull, false}, {0x800FFFFFFFFFFFFFull, false},
      {0x7E6FFFFFFFFFFFFFull, true},  {0x7E70000000000000ull, false}, {0xFE70000000000000ull, false},
      {0x7FEFFFFFFFFFFFFFull, false}, {0x0000000000000000ull, true},  {0x8000000000000000ull, true},
      {0x0010000000000000ull, true},
  };
  // The exponent field of 0x7E70000000000000 is 0x7E7 = 2023, less the bias 1023 makes 2^1000, the
  // first magnitude refused; the pattern one below it is still accepted.
  for (const Case& c : cases) {
    for (int32_t type : {2, 5}) {
      // The low half goes first, as a little-endian host stores a double: 0x7E70000000000000
      // becomes the words 0 and 0x7E700000.
      std::vector<int32_t> words = {static_cast<int32_t>(c.bits & 0xFFFFFFFFu), static_cast<int32_t>(c.bits >> 32)};
      std::vector<unsigned char> b;
      record(b, type, 7, words);
      record(b, 1, 8107, {42});
      Bytes src(b);
      Read r = next(src);
      EXPECT_EQ(r.status, c.valid ? 0 : kMdfInvalidRecord) << std::hex << c.bits << " type " << type;
      if (c.valid) {
        EXPECT_EQ(r.data[0], words[0]);
      }
      EXPECT_EQ(next(src).index, 8107);  // the next record is read normally
    }
  }
}

TEST_F(MdfRecords, ReaderKeeps66WordsAndRepacksTexts) {
  std::vector<unsigned char> b;
  // 280 characters are 70 words, four more than the count returned. The reader must still pass
  // over those four, or the next record would start among the letters.
  std::vector<int32_t> long_text = text_words(std::string(280, 'Z'));
  record(b, 3, 6, long_text);
  // The literal is split because a hex escape runs on through hex digits: unsplit, \x80B would be
  // read as one escape.
  record(b, 3, 7, text_words("A\x80" "B\xff" "C"));
  record(b, 4, 3, text_words("T"));
  Bytes src(b);
  Read r = next(src);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.count, 66);
  r = next(src);
  // Zero bytes are characters below 127: the reader keeps them (the store drops them).
  EXPECT_EQ(r.count, 2);
  // From the 8 bytes A, 80, B, ff, C and three zeros the two above 126 fall out, the rest moves
  // up, and two blanks fill the second word.
  EXPECT_EQ(as_text(r.data.data(), 2), std::string("ABC\0\0\0  ", 8));
  EXPECT_EQ(r.data[2], 0);
  r = next(src);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.data[0], 'T');
}

TEST_F(MdfRecords, DamagedRecordsAreReadErrors) {
  struct Case { std::vector<int32_t> words; int32_t status; };
  const Case cases[] = {
      {{2, 1, 5}, kMdfBadFormat},         // shorter than its header
      {{-5, 1, 5}, kMdfBadFormat},        // a negative length
      {{10, 1, 5, 1, 2}, kMdfTruncated},  // ends inside the data
      {{4, 1}, kMdfTruncated},            // ends inside the header
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> b;
    // Written word by word, since record() computes an N that fits its data. In the third case N =
    // 10 promises 7 data words and 2 are there.
    for (int32_t w : c.words) put32(b, w);
    Bytes src(b);
    EXPECT_EQ(next(src).status, c.status);
  }
  // A halfword record whose N is below 3.
  std::vector<unsigned char> b;
  put16(b, 2);
  put16(b, 1);
  put16(b, 5);
  put16(b, 0);
  Bytes src(b);
  EXPECT_EQ(next(src).status, kMdfBadFormat);
}

TEST_F(MdfRecords, HalfwordForm) {
  std::vector<unsigned char> b;
  // N counts halfwords here, the three of the header included. No filler is added, so a record may
  // start off a word boundary: the first takes 8 bytes and the second 14, which puts the third at
  // byte 22.
  auto hrec = [&](int16_t type, int16_t index, std::vector<int16_t> h) {
    put16(b, static_cast<int16_t>(h.size() + 3));
    put16(b, type);
    put16(b, index);
    for (int16_t v : h) put16(b, v);
  };
  hrec(1, 589, {-3});
  int16_t dbl[4];
  const double v = -2.5;
  std::memcpy(dbl, &v, 8);
  hrec(2, 12, {dbl[0], dbl[1], dbl[2], dbl[3]});
  int16_t txt[3];
  std::memcpy(txt, "ABCDE\0", 6);
  hrec(3, 6, {txt[0], txt[1], txt[2], 0, 0});
  hrec(8, 1, {1});
  hrec(1, 590, {7});
  Bytes src(b);
  Read r = next(src);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.type, 1);
  EXPECT_EQ(r.index, 589);
  EXPECT_EQ(r.data[0], -3);
  r = next(src);
  EXPECT_DOUBLE_EQ(as_real(r.data.data()), -2.5);
  r = next(src);
  // Five halfwords come back as two words: the six text bytes, then two blanks. The zero halfwords
  // at the end do not show.
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(as_text(r.data.data(), 2), std::string("ABCDE\0  ", 8));
  EXPECT_EQ(next(src).status, kMdfInvalidRecord);
  r = next(src);
  EXPECT_EQ(r.index, 590);
  EXPECT_EQ(r.data[0], 7);
}

TEST_F(MdfRecords, StoreRules) {
  std::vector<unsigned char> b;
  // The order of the records matters: 1109 comes before the version in 8005 and is ignored, 1108
  // comes after it and is stored.
  record(b, 3, 0, text_words("$$KELG REL = 13.0, DATA UNITS = inches"));
  record(b, 3, 1109, text_words("EARLY"));  // before the version: not stored
  record(b, 1, 8005, {1300});
  record(b, 3, 1108, text_words("LATE"));
  record(b, 3, 2, text_words("list.lis"));
  record(b, 4, 5, text_words("xt"));
  record(b, 4, 6, text_words("F"));
  record(b, 4, 7, text_words("?"));
  record(b, 6, 1, text_words("history"));
  record(b, 5, 3, real_words(0.5));
  Bytes src(b);
  // L(5) and L(6) start at the opposite of what the load should give. L(7) starts at 1, which
  // would be lost if an unreadable logical were stored as 0.
  L(5) = 0;
  L(6) = 1;
  L(7) = 1;
  ASSERT_EQ(mdf_load_records(src), 0);
  EXPECT_EQ(C_view(1108).substr(0, 5), "LATE ");
  EXPECT_EQ(C_view(1109).find_first_not_of(' '), std::string_view::npos);
  EXPECT_EQ(C_view(2).substr(0, 9), "list.lis ");
  EXPECT_EQ(filenm.listing.str(), "list.lis");
  EXPECT_EQ(L(5), 1);  // "T" as second character
  EXPECT_EQ(L(6), 0);
  EXPECT_EQ(L(7), 1);  // neither: kept
  EXPECT_EQ(M(3), 0.5);
}

}  // namespace

// The ISO 4343 card reader: statements of card text and the records they give, shown in the
// one-line form of the record dump (word 2, class, subtype, items).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/run/cl_vocabulary.h"
#include "post/run/iso_reader.h"
#include "syss/cfix/fm.h"
#include "tests/tools/kit/driver_kit.h"

namespace {

// An item as the record dump shows it, reals in the shortest printf form.
std::string item_text(const int32_t* w) { return kit::item_text(w, "%g"); }

// Items start at word 4 of the record and take two words each, so item k is read from record + 4 +
// 2 * (k - 1). A record without items ends in a bare colon, which the expected strings rely on.
std::string show(const int32_t* record, int32_t item_count) {
  std::string line = std::to_string(record[1]) + " " + std::to_string(record[2]) + " " + std::to_string(record[3]) + " :";
  int32_t n = item_count;
  // A count of 0 in a class 2000 record whose first item is not zero is shown as a text record of
  // 11 items. A record that is really empty must therefore have zeros in words 4 and 5.
  if (n == 0 && record[2] == 2000 && (record[4] != 0 || record[5] != 0)) n = 11;
  for (int k = 1; k <= n; ++k) line += " " + item_text(record + 4 + 2 * (k - 1));
  return line;
}

// The reader works on global state, so each test starts from the set-up here and then passes card
// text to read, which goes through a temporary file. A test that reads several independent texts
// calls SetUp again between them, to restart the card numbers and the tool table. The list counts_
// is not emptied by that call: it keeps growing over all reads of one test.
class IsoReader : public ::testing::Test {
 protected:
  void SetUp() override {
    int32_t st = 0;
    fm1901(st);
    fm1900(st);
    ASSERT_EQ(st, 0);
    intchr();
    intdat(0);
    iso_reader_reset();
    isoint.cl_file_type = 96;
    rclrdt.length_factor = 1.0;
    isorel.chord_tolerance = 0.0005;
    // mkstemp writes the chosen name over the X characters, so the template has to be a writable
    // array and not a pointer to a literal.
    char name[] = "/tmp/iso_reader_test.XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // Only the name is needed from here on, since read opens the file again by its path.
    close(fd);
    path_ = name;
  }
  void TearDown() override {
    int32_t status = 0;
    if (iclrdt.cl_channel >= 0) iso_text_close(iclrdt.cl_channel, status);
    std::remove(path_.c_str());
  }
  // Writes the text and reads it record by record up to FINI (at most 400 records).
  std::vector<std::string> read(const std::string& text) {
    // The text is written with its explicit size and in binary mode, so carriage returns and a
    // control character at the end reach the reader unchanged.
    FILE* f = std::fopen(path_.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    int32_t status = 0;
    iso_text_open(path_, iclrdt.cl_channel, status);
    EXPECT_EQ(status, 0);
    std::vector<std::string> out;
    int32_t record[kClRecordWords];
    // The limit ends the loop even if the reader never delivers a FINI; the caller's comparison
    // then fails instead of the test hanging.
    for (int n = 0; n < 400; ++n) {
      // No record can have -7 items, so a count that isord failed to set would stand out in
      // counts_.
      int32_t count = -7;
      isord(record, count);
      out.push_back(show(record, count));
      // One count is added for each record shown, FINI included, so within a single read counts_
      // runs parallel to the returned lines.
      counts_.push_back(count);
      if (record[2] == 14000) break;
    }
    iso_text_close(iclrdt.cl_channel, status);
    return out;
  }
  std::string path_;
  std::vector<int32_t> counts_;
};

// One statement or group of statements with its expected records in the form that show gives;
// about is printed when the case fails.
struct Case {
  const char* about;
  const char* text;
  std::vector<std::string> records;  // FINI excluded
};

// Each case ends with a FINI card, numbered one above the last card.
const std::vector<Case> kCases = {
    {"GOTO: items 0, 0 and the values; three values a point", "GOTO/1,2,3\n", {"1 5000 5 : 0 0 1 2 3"}},
    {"FROM is subtype 3", "FROM/0,0,5\n", {"1 5000 3 : 0 0 0 0 5"}},
    {"at most 7 values", "GOTO/1,2,3,4,5,6,7,8,9\n", {"1 5000 5 : 0 0 1 2 3 4 5 6 7"}},
    {"a word among the values ends the statement", "GOTO/1,X,3\n", {"1 5000 5 : 0 0 1"}},
    {"the cards of a statement that ended early are passed over",
     "GOTO/1,X,$\n2,3\nGOTO/1,2,3,4,5,6,7,$\n8,9\nFOO/1,$\n2\nGOTO/4,5,6\n",
     {"1 5000 5 : 0 0 1", "2 5000 5 : 0 0 1 2 3 4 5 6 7", "3 2000 1199 :", "4 5000 5 : 0 0 4 5 6"}},
    {"a \"$\" in a text is text", "PPRINT COST $5\nGOTO/1,2,3\n",
     {"1 2000 1044 : 'COST $  ' '5       ' '        ' '        ' '        ' '        ' '        ' '        ' "
      "'        ' '        ' '        '",
      "2 5000 5 : 0 0 1 2 3"}},
    {"a second point is a bad number", "GOTO/1,2.5.1,3\n", {"1 5000 5 : 0 0 1"}},
    {"a sign alone is a bad number", "GOTO/1,-,3\n", {"1 5000 5 : 0 0 1"}},
    {"numbers with + and of 11 or more characters read as written",
     "GOTO/+5.0,-123.4567890,12345678901.25\n", {"1 5000 5 : 0 0 5 -123.457 1.23457e+10"}},
    {"a point before or after the digits", "GOTO/.5,5.,-.25\n", {"1 5000 5 : 0 0 0.5 5 -0.25"}},
    {"lower case, blanks and \"!\"", "  goto / 1 , 2 , 3 ! ignored\n", {"1 5000 5 : 0 0 1 2 3"}},
    {"an invalid character ends the statement", "GOTO/1,2;3\n", {"1 5000 5 : 0 0 1"}},
    {"\"$$\" after column 2 ends the statement", "GOTO/1,2,3 $$ note\n", {"1 5000 5 : 0 0 1 2 3"}},
    {"a comment card and a blank card give no record", "$$ note\n\nGOTO/1,2,3\n", {"3 5000 5 : 0 0 1 2 3"}},
    {"continuation; the second card's columns 73 to 80 are not read",
     "GOTO/1,2,$\n3                                                                       00000777\n",
     {"1 5000 5 : 0 0 1 2 3"}},
    {"a comment card inside a continued statement is passed over", "GOTO/1,$\n$$ note\n2,3\n",
     {"1 5000 5 : 0 0 1 2 3"}},
    {"sequence numbers: the field, then one above the last",
     "GOTO/1,2,3                                                              00000120\nGOTO/4,5,6\n",
     {"120 5000 5 : 0 0 1 2 3", "121 5000 5 : 0 0 4 5 6"}},
    {"a CR before the line end and a line past 80 columns",
     "GOTO/1,2,3\r\nGOTO/4,5,6                                                              00000050X,7\n",
     {"1 5000 5 : 0 0 1 2 3", "50 5000 5 : 0 0 4 5 6"}},
    {"AUXFUN: one record a value; a word gives 1199", "AUXFUN/5,6,X\nPREFUN/9\n",
     {"1 2000 1022 : 5", "1 2000 1022 : 6", "1 2000 1022 : W1199", "2 2000 1048 : 9"}},
    {"DEPTH negates the next number only", "CYCLE/DRILL,DEPTH,1.5,2\n", {"1 2000 1054 : W163 W281 -1.5 2"}},
    {"RESET reads as TMARK; an unknown major word is MACH without text", "RESET/1\nFOO/1,2\n12\n",
     {"1 2000 1005 : 1", "2 2000 1199 :", "3 2000 1199 :"}},
    {"a word of 8 letters is two words", "SPINDL/MAXRPMXX\n", {"1 2000 1031 : W79 W1199"}},
    {"the first HIGH counts; an unknown minor word is 1199", "SPINDL/100,HIGH,ZORK\n",
     {"1 2000 1031 : 100 W62 W1199"}},
    {"words put first by statement",
     "HEAD/1\nMODE/MILL\nCOUPLE/ON\nOFSTNO/3\nSWITCH/2\nROTABL/90\nSELECT/TOOL,1\n",
     {"1 2000 1101 : W1002 1", "2 2000 1087 : W1003 W151", "3 2000 1087 : W1003 W71", "4 2000 1087 : W159 3",
      "5 2000 1101 : W239 2", "6 2000 1066 : W177 90", "7 2000 1101 : W226 1"}},
    {"MULTAX is class 9000 with its word", "MULTAX/ON\n", {"1 9000 2 : W71"}},
    {"dropped and rewritten words (inch input)",
     "CUTCOM/LEFT,RADIUS,5\nDELAY/DWELL,2\nSPINDL/CSS,200\nFEDRAT/10,PERMIN\nFEDRAT/.1,PERREV\nTHREAD/8,PERREV\n",
     {"1 2000 1007 : W8 5", "2 2000 1010 : 2", "3 2000 1031 : W115 200", "4 2000 1009 : 10 W73",
      "5 2000 1009 : 0.1 W74", "6 2000 1036 : 8 W52"}},
    {"CYCLE forms",
     "CYCLE/BORE,DEPTH,1\nCYCLE/BRKCHP\nCYCLE/CSINK\nCYCLE/DEEP,INCR,1\nCYCLE/TAP,REV,2\n"
     "CYCLE/BORE,MANUAL\nCYCLE/REAM,MANUAL\nCYCLE/DRILL,ORIENT,5\n",
     {"1 2000 1054 : W82 W278 W281 -1", "2 2000 1054 : W163 W288", "3 2000 1054 : W163 W256",
      "4 2000 1054 : W163 W153 W92 1", "5 2000 1054 : W168 W279 W97 2", "6 2000 1054 : W82 W158",
      "7 2000 1054 : W82 W158", "8 2000 1054 : W163 W246 5"}},
    {"CYCLE ORIENT: NODRAG takes DRAG's place, its angle right after it",
     "CYCLE/BORE,DEPTH,2,ORIENT,45\nCYCLE/REAM,ORIENT,30\nCYCLE/REAM,DEPTH,2,ORIENT,30\n",
     {"1 2000 1054 : W82 W289 45 W281 -2", "2 2000 1054 : W82 W289 30", "3 2000 1054 : W82 W281 W289 30 -2"}},
    {"text commands: the text as written, from the first item on",
     "PPRINT HELLO\nPPRINT/HELLO\nMACH/mill2\nDISPLY/ON\nDISPLY 'on' the way\n",
     {"1 2000 1044 : 'HELLO   ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' "
      "'        ' '        ' '        '",
      "2 2000 1044 : 'HELLO   ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' "
      "'        ' '        ' '        '",
      "3 2000 1199 : 'mill2   ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' "
      "'        ' '        ' '        '",
      "4 2000 1021 : W71",
      "5 2000 1021 : ''on' t  ' 'he way  ' '        ' '        ' '        ' '        ' '        ' '        ' "
      "'        ' '        ' '        '"}},
    {"TOOLNO gives no record; TURRET and LOAD take the tool table",
     "TOOLNO/7,MANUAL,LENGTH,12.5,OSETNO,3,SETOOL,1,2\nTURRET/7\nTURRET/7,9\nTURRET/8,1,2\nTURRET/8,4,5,6,7\n"
     "LOAD/TOOL,7\nLOAD/TOOL,8\nTURRET/FACE,1\n",
     {"2 2000 1033 : W81 7 W159 3 W228 1 W229 2", "3 2000 1033 : W81 7 W159 9 W228 1 W229 2",
      "4 2000 1033 : W81 8 W228 1 W229 2", "5 2000 1033 : W81 8 W159 4 W228 5 W229 6",
      "6 2000 1075 : W226 7 W230 12.5 W158 W159 3", "7 2000 1075 : W226 8", "8 2000 1033 : W81 1"}},
    {"a TOOLNO that is not well formed is returned as it stands", "TOOLNO/X\nTOOLNO/3,LENGTH,Y\n",
     {"1 2000 1025 :", "2 2000 1025 :"}},
};

TEST_F(IsoReader, StatementsGiveTheRecordsOfABinaryFile) {
  for (const Case& c : kCases) {
    // Without a fresh start the card numbers and the tools stored by TOOLNO would carry over, and
    // the expected records, which count from 1, would depend on the order of the cases.
    SetUp();
    std::vector<std::string> want = c.records;
    std::vector<std::string> got = read(std::string(c.text) + "FINI\n");
    ASSERT_FALSE(got.empty()) << c.about;
    // The card number before the first blank is cut off, because it depends on how many cards the
    // case has; only class, subtype and the empty item list are compared.
    EXPECT_EQ(got.back().substr(got.back().find(' ') + 1), "14000 0 :") << c.about;
    got.pop_back();
    EXPECT_EQ(got, want) << c.about;
  }
}

TEST_F(IsoReader, ItemCountsAndMotionState) {
  // The counts include the two leading zeros of a GOTO: three values give 2 + 3 = 5 items and six
  // values give 2 + 6 = 8. FINI gives 0.
  read("GOTO/1,2,3\nPPRINT HI\nGOTO/1,2,3,0,0,1\nFINI\n");
  // A text command holds its 11 text items, as a binary text record does.
  EXPECT_EQ(counts_, (std::vector<int32_t>{5, 11, 8, 0}));
  EXPECT_EQ(imtdat.reals_per_point, 6);
  EXPECT_EQ(L(587), 1);
  EXPECT_EQ(lmtdat.multi_axis, 1);
  // A GOTO of three values afterwards goes back to three a point; the multi-axis flag stays.
  SetUp();
  // Set by hand after the restart, so the check below shows that a GOTO of three values does not
  // clear a flag that is already on.
  lmtdat.multi_axis = 1;
  read("GOTO/1,2,3\nGOTO/\nFINI\n");
  EXPECT_EQ(imtdat.reals_per_point, 3);  // the empty GOTO leaves it as it was
  EXPECT_EQ(lmtdat.multi_axis, 1);
}

TEST_F(IsoReader, MetricInputAndCycleFlags) {
  // With this switch on, the same words get other numbers than in the inch cases of the table: CSS
  // gives 505 instead of 115, PERMIN 315 instead of 73 and PERREV 316 instead of 74.
  L(415) = 1;
  auto got = read("SPINDL/CSS,200\nFEDRAT/10,PERMIN\nCYCLE/DRILL,PERREV,RAPOUT,NOREVR,CLEAR,1,RAPTO,2.5,PERMIN\nFINI\n");
  EXPECT_EQ(got[0], "1 2000 1031 : W505 200");
  EXPECT_EQ(got[1], "2 2000 1009 : 10 W315");
  // The first RAPTO or CLEAR is the word 280; a second one puts its number into the cycle
  // state; RAPOUT and NOREVR only set flags.
  EXPECT_EQ(got[2], "3 2000 1054 : W163 W316 W280 1 W315");
  EXPECT_EQ(lcycdt.rapout, 1);
  EXPECT_EQ(lcycdt.norevr, 1);
  EXPECT_EQ(lcycdt.iso_clearance, 1);
  EXPECT_EQ(lcycdt.second_clearance, 1);
  // CLEAR,1 comes first and stays in the record as word 280 with its 1; RAPTO,2.5 comes second, so
  // its number is found here and not among the items.
  EXPECT_DOUBLE_EQ(rcycdt.iso_clearance, 2.5);
}

// Four cards of 20 values and a last card with one more offer 81 items, more than the statement
// may hold. The GOTO after these five cards still has number 2, since continuation cards do not
// advance the card number.
TEST_F(IsoReader, LongStatementsAreCutAtTheRecordsSplitLimit) {
  std::string text = "COOLNT/";
  for (int card = 0; card < 4; ++card) {
    for (int k = 0; k < 20; ++k) text += "1,";
    text += "$\n";
  }
  text += "1\nGOTO/1,2,3\nFINI\n";
  auto got = read(text);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(counts_[0], kIsoMaxItems);
  EXPECT_EQ(got[1], "2 5000 5 : 0 0 1 2 3");  // the cut statement's cards are passed over
}

// The first 100 cards fill the table and give no record, but each still advances the card number.
// The one that finds no room comes back as an empty record of subtype 1025 with number 101,
// followed by the FINI.
TEST_F(IsoReader, AFullToolTableEndsTheStatement) {
  std::string text;
  for (int k = 1; k <= 101; ++k) text += "TOOLNO/" + std::to_string(k) + ",LENGTH,1\n";
  auto got = read(text + "FINI\n");
  EXPECT_EQ(isoint.tool_count, 100);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "101 2000 1025 :");
}

TEST_F(IsoReader, TheEndOfTheTextGivesAFini) {
  // No FINI card; a continuation at the end of the text makes the token bad.
  auto got = read("GOTO/1,2,$\n");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "1 5000 5 : 0 0 1 2");
  // A FINI supplied by the reader repeats the number of the last card, here 1, whereas a real FINI
  // card would have been numbered 2.
  EXPECT_EQ(got[1], "1 14000 0 :");
  SetUp();
  // The control character 0x1a after the last line counts as the end of the text and gives no
  // statement of its own.
  got = read("GOTO/1,2,3\n\x1a");
  EXPECT_EQ(got, (std::vector<std::string>{"1 5000 5 : 0 0 1 2 3", "1 14000 0 :"}));
  // MOVARC whose end card is missing.
  SetUp();
  L(470) = 0;
  got = read("MOVARC/0,0,0,0,0,-1,1\n");
  // The unfinished MOVARC leaves no record behind; the FINI comes straight away, with the number
  // of the MOVARC card.
  EXPECT_EQ(got, (std::vector<std::string>{"1 14000 0 :"}));
}

// Both routines return -1 and leave the count alone when the statement is full. The last argument
// of shvpo is the number of items that stay in front of the new one, and a number past the end
// appends.
TEST_F(IsoReader, UpvpoAndShvpoStayWithinTheStatement) {
  int32_t record[kClRecordWords] = {};
  int32_t count = 0;
  for (int k = 0; k < kIsoMaxItems; ++k) ASSERT_EQ(upvpo(3, 0, k, record, count), 0);
  EXPECT_EQ(upvpo(2, 71, 0.0, record, count), -1);
  EXPECT_EQ(shvpo(2, 71, 0.0, record, count, 3), -1);
  EXPECT_EQ(count, kIsoMaxItems);
  // The items end at word 4 + 2 * kIsoMaxItems. The array began as zeros, so a nonzero word from
  // there on would mean that a refused item was written after all.
  for (int k = 4 + 2 * kIsoMaxItems; k < kClRecordWords; ++k) ASSERT_EQ(record[k], 0);
  // Setting the count back is enough to start a new list: the old items stay in the array but are
  // overwritten or lie beyond the count.
  count = 0;
  upvpo(2, 71, 0.0, record, count);
  upvpo(2, 72, 0.0, record, count);
  shvpo(3, 0, 1.5, record, count, 1);   // after item 1
  shvpo(2, 60, 0.0, record, count, 0);  // first
  shvpo(2, 59, 0.0, record, count, 9);  // past the last: appended
  // The list grows from 71 72 to 71 1.5 72, then 60 71 1.5 72, and last 60 71 1.5 72 59. The text
  // before the colon is cut off because the record's header words were never filled.
  EXPECT_EQ(show(record, count).substr(show(record, count).find(':')), ": W60 W71 1.5 W72 W59");
}

}  // namespace

namespace {
// The number rule of the cards in its plain form: the text checked character by character,
// then converted in full by from_chars.
bool number_by_from_chars(const std::string& text, double& value) {
  size_t i = 0;
  bool negative = false;
  // The sign is taken off here because from_chars does not accept a leading plus. Applying the
  // minus at the end also turns -0 into a negative zero.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int digits = 0, points = 0;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] == '.') ++points;
    else if (text[k] >= '0' && text[k] <= '9') ++digits;
    else return false;
  }
  // This refuses the empty text, a lone sign and a lone point, as well as 1.2.3. On every refusal
  // value keeps what the caller had in it.
  if (digits == 0 || points > 1) return false;
  double v = 0.0;
  auto r = std::from_chars(text.data() + i, text.data() + text.size(), v, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  value = negative ? -v : v;
  return true;
}
}  // namespace

// The value of a number's text is the one from_chars gives, bit for bit (signed zeros too),
// on both sides of the limits of the quick conversion (19 digits, 2^53, 22 decimals), and the
// texts that are no number are refused.
TEST(IsoNumberValue, SameAsTheFullConversion) {
  const char* texts[] = {
      "0", "0.", ".0", "5.", ".5", "-.5", "+5.", "-0", "-0.0", "+0.000", "0.2000", "7.8000", "-0.2000",
      "0.1", "0.3", "2.675", "1.005", "123.4567890", "-123.4567890", "+5.0", "00000008", "90000000",
      "9007199254740992", "9007199254740993", "9007199254740991.5", "900719925474099.3",
      "1234567890123456789", "12345678901234567890", "0.0000000000000000000001", "0.00000000000000000000001",
      "1.0000000000000000000001", "4503599627370496.5", "0.1234567890123456789", "99999999999999999999.9",
      "1e5", "", "+", "-", ".", "..5", "5..", "1.2.3", "12a", " 5", "5 ", "--5", "+-5", "1,5"};
  for (const char* t : texts) {
    const std::string text(t);
    double want = 12345.0, got = 12345.0;
    const bool want_ok = number_by_from_chars(text, want);
    const bool got_ok = iso_number_value(text.data(), static_cast<int32_t>(text.size()), got);
    EXPECT_EQ(got_ok, want_ok) << '"' << text << '"';
    if (want_ok && got_ok) {
      // The bytes are compared because == would take 0.0 and -0.0 as equal.
      EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << '"' << text << "\" " << got << " against " << want;
    }
  }
  // Every text of a few digits around a point, with either sign.
  for (int n = 0; n < 20000; n += 7) {
    // point is the number of digits after the point. For n = 7 and point = 3 the digits are filled
    // up to 007 and the text becomes -.007; for n = 14 and point = 0 it is +14. with nothing after
    // the point.
    for (int point = 0; point <= 5; ++point) {
      std::string digits = std::to_string(n);
      while (static_cast<int>(digits.size()) < point) digits.insert(0, "0");
      const std::string text = (n % 2 ? "-" : "+") + digits.substr(0, digits.size() - point) + "." +
                               digits.substr(digits.size() - point);
      double want = 0.0, got = 0.0;
      ASSERT_TRUE(number_by_from_chars(text, want)) << text;
      ASSERT_TRUE(iso_number_value(text.data(), static_cast<int32_t>(text.size()), got)) << text;
      ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << text;
    }
  }
}

// A number token on a card: its end, kind and value are those of the number rule for the
// run of its columns (a sign, digit or point first, then digits and points), wherever on the
// card it stands, up to column 80.
TEST(IsoNumberToken, SameAsTheNumberRuleAnywhereOnTheCard) {
  const char* texts[] = {"0.2000", "-0.2000", "+7.8", "5.", ".5", "-.5", "12345678", "123456789",
                         "1.2.3", "+", "-", ".", "..", "00000008", "9007199254740993", "0.00000000000000000000001",
                         "1234567890123456789012", "3", "-0", "+0.0"};
  for (const char* t : texts) {
    const std::string text(t);
    // The last column tried puts the end of the text exactly at the card width, so the token has
    // to stop there without a following character.
    for (int32_t column = 0; column + static_cast<int32_t>(text.size()) <= kIsoCardWidth; ++column) {
      for (const char after : {',', ' ', 'X'}) {
        // The card is blanked each time, or characters of the previous placement would lengthen or
        // follow the new token.
        std::memset(isoint.card, ' ', sizeof isoint.card);
        std::memcpy(isoint.card + column, text.data(), text.size());
        const int32_t end = column + static_cast<int32_t>(text.size());
        if (end < kIsoCardWidth) isoint.card[end] = after;
        isoint.scan_position = column;
        // A value no text here stands for, so a token that leaves number_value untouched is
        // noticed, even an invalid one.
        isostm.number_value = 12345.0;
        nxttok(1);
        double want = 0.0;
        const bool number = iso_number_value(text.data(), static_cast<int32_t>(text.size()), want);
        // The scan stops on the character after the run and does not consume it, be it a comma, a
        // blank or a letter.
        ASSERT_EQ(isoint.scan_position, end) << text << " at " << column;
        ASSERT_EQ(isoint.token_kind, number ? kIsoTokNumber : kIsoTokInvalid) << text << " at " << column;
        ASSERT_EQ(isoint.token_length, static_cast<int32_t>(text.size()));
        // An invalid token must set number_value to plain 0.0, whatever iso_number_value did with
        // want; for 1.2.3 the whole run is still one token of length 5.
        if (!number) want = 0.0;
        ASSERT_EQ(std::memcmp(&want, &isostm.number_value, sizeof want), 0) << text << " at " << column;
      }
    }
  }
}

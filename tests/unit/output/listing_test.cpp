// Listing files and pages: the writers, the page header and its width, the title page,
// the tool list, the end report, the number text and the date.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "include/motion_state.h"
#include "post/output/block_sink.h"
#include "tests/unit/cfix/scratch_fixture.h"
#include "tests/unit/output/memory_channels.h"

namespace {

constexpr int kTitleLines = 20 + 5 + 14 + 1;  // block letters, blanks, run lines, form feed

// Fills with blanks up to n characters. Text already longer than n comes back whole, so a line
// that is too long fails the comparison instead of being cut to fit.
std::string pad(std::string s, size_t n) {
  s.resize(std::max(n, s.size()), ' ');
  return s;
}

// The file name in the test's temporary directory opened for writing through the default
// channel routines (the memory channels set aside): its path, and channel -1 where the open
// failed.
std::string open_file_channel(const char* name, int32_t& channel) {
  // Nothing written after this call reaches the in-memory channels, so a test has to make its
  // checks on out() before it opens a file this way.
  outfiles::set_channel_io(nullptr);
  const std::string path = testing::TempDir() + name;
  int32_t status = 0;
  channel = -1;
  ppopen(1, path, channel, status, 0);
  return path;
}

// A value below one loses its leading zero (.50), while zero itself keeps one (0.000). Rounding
// may add a digit: 99.999 to two decimals becomes 100.00.
TEST(NumberText, Examples) {
  intchr();
  intdat(0);
  struct Case { double value; int d; const char* text; };
  const Case cases[] = {{0.5, 2, ".50"},       {123.456, 3, "123.456"}, {-7.25, 2, "-7.25"},
                        {0.0, 3, "0.000"},     {1234.0, 0, "1234"},     {99.999, 2, "100.00"}};
  for (const Case& c : cases) {
    char text[16];
    xrealc1(c.value, c.d, text);
    // The string is built from the array's full size, so no terminating NUL is needed and the
    // trailing blanks are compared as well.
    EXPECT_EQ(std::string(text, sizeof text), pad(c.text, 16)) << c.value;
  }
  // The decimal character is taken from I(8014), so 12.5 now comes out as 12,50.
  I(8014) = ',';
  char text[16];
  xrealc1(12.5, 2, text);
  EXPECT_EQ(std::string(text, sizeof text), pad("12,50", 16));
}

// Both fields have a fixed length without a terminator: 9 characters for the date, 8 for the time.
// Day, hour, minute and two-digit year are padded with a blank, not a zero, so five past nine is "
// 9: 5" and the year 2000 is " 0".
TEST(DateAndTime, BlankPaddedFields) {
  // The expected texts are in UTC; with the local zone of the machine the hour, and at times the
  // day, would differ.
  setenv("TZ", "UTC", 1);
  struct Case { const char* clock; const char* date; const char* time; };
  const Case cases[] = {{"1772701500", " 5 MAR 26", " 9: 5   "},    // 2026-03-05 09:05
                        {"1795444200", "23 NOV 26", "14:30   "},    // 2026-11-23 14:30
                        {"946684800", " 1 JAN  0", " 0: 0   "}};    // 2000-01-01 00:00
  for (const Case& c : cases) {
    setenv("VNRX_TEST_CLOCK", c.clock, 1);
    char date[9], time[8];
    dtetme(date, time);
    EXPECT_EQ(std::string(date, 9), c.date);
    EXPECT_EQ(std::string(time, 8), c.time);
  }
}

// A row is three glyphs of 27 columns with one blank column between them: 3 * 27 + 2 = 83. Glyph g
// therefore starts at column g * 28, that is at 0, 28 and 56, and the blanks stand at 27 and 55.
TEST(TitleLetters, ThreeGlyphsOfTheirOwnLetters) {
  for (int r = 1; r <= kTitleRows; ++r) {
    const std::string_view row = title_row(r);
    ASSERT_EQ(row.size(), 83u);
    EXPECT_EQ(row[27], ' ');
    EXPECT_EQ(row[55], ' ');
    for (int g = 0; g < 3; ++g)
      for (int k = 0; k < 27; ++k) {
        const char ch = row[g * 28 + k];
        EXPECT_TRUE(ch == ' ' || ch == "VPO"[g]) << r << "," << g * 28 + k;
      }
  }
  EXPECT_EQ(title_row(1).substr(0, 8), "VVVVVVVV");      // stroke 8 wide
  EXPECT_EQ(title_row(1).substr(56, 3), "   ");          // O: corner cut by three
  EXPECT_EQ(title_row(3).substr(56, 2), " O");           // and by one on row 3
  EXPECT_EQ(title_row(4).substr(56, 8), "OOOOOOOO");
}

class Files : public ListingTest {};

// Mode 0 opens with access 1 and mode 1 with access 3; a file type of 0 turns into 60 on the mode
// 1 open, and another type is passed on as given. A good open returns the channel in the status
// too, a close sets the caller's channel to -1, and an unknown mode gives a negative status.
TEST_F(Files, OpenModesAndFileTypes) {
  int32_t ch = 0, st = 0;
  ppopen(0, "in.iso", ch, st, 96);
  EXPECT_EQ(io.files[ch].access, 1);
  EXPECT_EQ(io.files[ch].type, 96);
  ppopen(1, "out.txt", ch, st, 0);
  EXPECT_EQ(io.files[ch].access, 3);
  EXPECT_EQ(io.files[ch].type, 60);
  ppopen(1, "out.bin", ch, st, 21);
  EXPECT_EQ(io.files[ch].type, 21);
  EXPECT_EQ(ch, st);
  ppclos(ch);
  EXPECT_EQ(ch, -1);
  ppopen(7, "x", ch, st, 0);
  EXPECT_LT(st, 0);
}

// The failed open of "other" leaves I(750) on. The failed open of the file named by C(3) clears
// I(750) but not I(749), so losing one output does not stop the other.
TEST_F(Files, FailedOpenTurnsThatOutputOff) {
  io.fail_open["PUNCH.FIL"] = -10;
  io.fail_open["other"] = -1;
  int32_t ch = 0, st = 0;
  ppopen(1, "other", ch, st, 0);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(I(750), 1);
  ppopen(1, C_view(3), ch, st, 0);
  EXPECT_EQ(ch, -10);
  EXPECT_EQ(I(750), 0);
  EXPECT_EQ(I(749), 1);
  io.fail_open["LINEPRINTER.FIL"] = -10;
  // The fixture has already opened this name once; the failure was registered after that, so only
  // this second open meets it.
  ppopen(1, C_view(2), ch, st, 0);
  EXPECT_EQ(I(749), 0);
  EXPECT_EQ(L(436), 0);
}

TEST_F(Files, OnlyCodesOneTo127AreWritten) {
  // Built by joining strings because a literal taken as a C string would end at the NUL. The
  // length goes to gpwrit separately for the same reason.
  const std::string block = std::string("N10X1") + static_cast<char>(200) + "Y2" + '\0' + "Z3";
  gpwrit(listing, block, static_cast<int32_t>(block.size()), 1);
  gpwrit(listing, "G01 X1.5", 3, 1);  // n cuts the text
  // Past the first eight characters, at a multiple of eight and at the very end.
  const std::string longer = std::string("N0010G01X1.5Y2.75") + static_cast<char>(255) + "Z-3.F10." + '\0' +
                             "M03" + static_cast<char>(128);
  gpwrit(listing, longer, static_cast<int32_t>(longer.size()), 1);
  // The same kind of block with nothing to drop, which has to arrive unchanged.
  const std::string plain = "N0020G01X1.5Y2.75Z-3.F10.M03";
  gpwrit(listing, plain, static_cast<int32_t>(plain.size()), 1);
  ASSERT_EQ(out().size(), 4u);
  EXPECT_EQ(out()[0], "N10X1Y2Z3");
  EXPECT_EQ(out()[1], "G01");
  EXPECT_EQ(out()[2], "N0010G01X1.5Y2.75Z-3.F10.M03");
  EXPECT_EQ(out()[3], plain);
}

class Pages : public ListingTest {
 protected:
  // The part name and the MDF name are fixed character fields filled without a terminating NUL,
  // hence the blank fill and the sizeof less one. The title page shows the MDF path in full, the
  // page header only its last part, mill3.mdf.
  void SetUp() override {
    ListingTest::SetUp();
    C_set(6, "MILL 3AX");
    C_set(489, "2.4");
    C_set(490, "1108");
    C_set(112, "12-JAN-26");
    std::memcpy(headr1.part_name, "BRACKET-7", 9);
    const char mdf[] = "/data/mdf/mill3.mdf";
    std::memset(file2.mdf_name, ' ', sizeof file2.mdf_name);
    std::memcpy(file2.mdf_name, mdf, sizeof mdf - 1);
  }
  // The lines of the header of page 1 after the title page.
  std::vector<std::string> first_header(int width) {
    // Must be the first output of a test: the slice below skips one title page from the start of
    // the listing and drops the final LINE. With these settings the header has no column heading
    // lines, only the names and the page number.
    I(589) = width;
    L(437) = 0;
    L(413) = 1;
    prnter("LINE");
    std::vector<std::string> h(out().begin() + kTitleLines, out().end() - 1);
    return h;
  }
};

// The first line brings 40 title page lines and 3 header lines with it, so it stands at index 43.
// The title page is not counted: the line counter is 4, three header lines and the line itself.
// Title rows of 83 columns are cut to 80.
TEST_F(Pages, FirstLineGetsTitlePageThenHeaderWithoutFormFeed) {
  prnter("N0010 G01 X1.");
  ASSERT_EQ(out().size(), static_cast<size_t>(kTitleLines + 4));
  EXPECT_EQ(out()[0], std::string(title_row(1)).substr(0, 80));
  for (int k = 20; k < 25; ++k) EXPECT_EQ(out()[k], " ");
  const std::vector<std::string> run(out().begin() + 25, out().begin() + 39);
  const std::vector<std::string> want = {
      "VPO EXECUTION DATE  5 MAR 26", " ", "VPO EXECUTION TIME  9: 5", " ",
      "VPO VERSION        2.4",       " ", "MDF[A] VERSION     1108", " ",
      "CL FILE            post.clf",  " ", "MDF FILE           /data/mdf/mill3.mdf", " ",
      "MDF FILE DATE      12-JAN-26", " "};
  EXPECT_EQ(run, want);
  EXPECT_EQ(out()[39], "\f");
  EXPECT_EQ(std::string_view(timdt.date, 9), " 5 MAR 26");
  // Header of page 1: no form feed of its own.
  const std::string line1 = pad("BRACKET-7 :: MILL 3AX :: mill3.mdf, V1108, 12-JAN-26 :: ", 112) +
                            "VPO V2.4    PAGE 1";
  EXPECT_EQ(out()[40], line1);
  EXPECT_EQ(out()[41], " ");  // the column heading C(7), blank
  EXPECT_EQ(out()[42], pad("", 72) + "RECNO   ABS-X     ABS-Y     ABS-Z    FEED   RPM  MIN");
  EXPECT_EQ(out()[43], "N0010 G01 X1.");
  EXPECT_EQ(headr2.line_counter, 4);
  EXPECT_EQ(std::string_view(headr1.page, 3), "1  ");
}

// The break comes before a line when the counter already stands at the limit, not after the line
// that fills the page. Here 3 + 36 = 39 fills page 1, and L37 then adds five lines: form feed,
// three header lines and itself.
TEST_F(Pages, NewPageWhenTheCounterReachesLinesPerPage) {
  ASSERT_EQ(I(136), 39);
  for (int k = 1; k <= 36; ++k) prnter("L" + std::to_string(k));  // 3 header lines + 36
  EXPECT_EQ(headr2.line_counter, 39);
  const size_t before = out().size();
  prnter("L37");
  ASSERT_EQ(out().size(), before + 5);
  EXPECT_EQ(out()[before], "\f");
  EXPECT_EQ(out()[before + 1].substr(out()[before + 1].size() - 6), "PAGE 2");
  EXPECT_EQ(out()[before + 3].find("RECNO"), 72u);
  EXPECT_EQ(out()[before + 3 + 1], "L37");
}

// The title page is held back as well, and neither the line counter nor the page number moves.
TEST_F(Pages, RestrictedListingDropsLinesAndTheirHeader) {
  L(834) = 1;
  prnter("DROPPED");
  EXPECT_TRUE(out().empty());
  EXPECT_EQ(headr2.line_counter, 0);
  EXPECT_EQ(headr2.page_number, 0);
}

// Trailing blanks are removed, but an empty line is still written as a single blank. The checks
// count from the end because the title page and header come first.
TEST_F(Pages, LineIsCutAtItsBlanksAnd132Characters) {
  prnter(std::string(200, 'A'));
  prnter("X    ");
  prnter("");
  EXPECT_EQ(out()[out().size() - 3], std::string(132, 'A'));
  EXPECT_EQ(out()[out().size() - 2], "X");
  EXPECT_EQ(out()[out().size() - 1], " ");
}

// A line given in parts (block text, blanks, value columns) is the line they make: through
// the channel routines, and straight into a listing file's buffer, where a code outside 1
// to 127 is dropped and the rest closes up and a line is cut at 132 characters as any line;
// value columns given from within the block text are laid over it.
TEST_F(Pages, LineGivenInParts) {
  // The code 200 still counts when the value columns are placed. These 10 characters are filled to
  // 12 and the code is dropped afterwards, so the values start one column further left than in the
  // first line, after two blanks instead of three.
  const std::string high = std::string("N0020 X") + static_cast<char>(200) + "2.";
  const std::string block(100, 'A'), values(30, 'B');
  // 100 A, 20 blanks, then the first 12 of the 30 B.
  const std::string cut = block + std::string(20, ' ') + std::string(12, 'B');
  prnter_parts("N0010 X1.", 12, "40  1.0000  ");
  prnter_parts(high, 12, "50  2.0000");
  prnter_parts("", 4, "    ");
  prnter_parts(block, 120, values);
  // The values start at column 4 and the line ends with them: xy covers EF, and GH is gone too.
  prnter_parts("ABCDEFGH", 4, "xy");
  prnter_parts("N0030 X3.  ", 12, "      ");  // blank value columns: the block text trimmed
  ASSERT_GE(out().size(), 6u);
  EXPECT_EQ(out()[out().size() - 6], "N0010 X1.   40  1.0000");
  EXPECT_EQ(out()[out().size() - 5], "N0020 X2.  50  2.0000");
  EXPECT_EQ(out()[out().size() - 4], " ");
  EXPECT_EQ(out()[out().size() - 3], cut);
  EXPECT_EQ(out()[out().size() - 2], "ABCDxy");
  EXPECT_EQ(out()[out().size() - 1], "N0030 X3.");

  int32_t channel = -1;
  const std::string path = open_file_channel("parts_listing.lst", channel);
  ASSERT_GE(channel, 0);
  iclrdt.listing_channel = channel;
  prnter_parts("N0010 X1.", 12, "40  1.0000  ");
  prnter_parts(high, 12, "50  2.0000");
  prnter_parts("", 4, "    ");
  prnter_parts(block, 120, values);
  prnter_parts("ABCDEFGH", 4, "xy");
  prnter_parts("N0030 X3.  ", 12, "      ");
  // Closed before it is read back, so that lines still in the buffer are in the file.
  ppclos(channel);
  const std::string text = cfix_test::slurp(path);
  std::remove(path.c_str());
  const std::string want = "N0010 X1.   40  1.0000\nN0020 X2.  50  2.0000\n \n" + cut + "\nABCDxy\nN0030 X3.\n";
  // Only the tail of the file is compared. This check comes first because the subtraction in the
  // next line would wrap round for a shorter text.
  ASSERT_GE(text.size(), want.size());
  EXPECT_EQ(text.substr(text.size() - want.size()), want);
}

// An NC record given with its line feed goes into the NC file as gpwrit writes it: a plain
// record as it stands, one with codes outside 1 to 127 (here 200 and a NUL) without them.
TEST_F(Pages, NcRecordEndedIntoAFile) {
  int32_t channel = -1;
  const std::string path = open_file_channel("ended_records.ptp", channel);
  ASSERT_GE(channel, 0);
  iclrdt.nc_channel = channel;
  BlockSink& sink = file_block_sink();
  // The line feed belongs to the record and no second one is added, so the file is the three
  // records joined together.
  sink.nc_record_ended("N0010X1.\n");
  sink.nc_record_ended(std::string("N0020X") + static_cast<char>(200) + "2." + '\0' + "Y3.\n");
  sink.nc_record_ended("N0030\n");
  ppclos(channel);
  const std::string text = cfix_test::slurp(path);
  std::remove(path.c_str());
  EXPECT_EQ(text, "N0010X1.\nN0020X2.Y3.\nN0030\n");
}

// The version and page part takes the last 20 columns: 17 up to the page number and 3 for the
// number, whose trailing blanks are trimmed. Width 80 leaves 60 columns for the names, and their
// 56 characters fit.
TEST_F(Pages, HeaderLineLayoutsByWidth) {
  // Everything on line 1.
  EXPECT_EQ(first_header(80), std::vector<std::string>{
      pad("BRACKET-7 :: MILL 3AX :: mill3.mdf, V1108, 12-JAN-26 :: ", 60) + "VPO V2.4    PAGE 1"});
}

// Width 70 leaves 50 columns, too few for the 56 characters of all the names. The MDF part moves
// to line two and loses its closing separator.
TEST_F(Pages, HeaderFilePartOnLineTwo) {
  EXPECT_EQ(first_header(70), (std::vector<std::string>{
      pad("BRACKET-7 :: MILL 3AX :: ", 50) + "VPO V2.4    PAGE 1",
      "mill3.mdf, V1108, 12-JAN-26"}));
}

// Width 60 leaves 40 columns. The separator takes 4 of them, so the 50 characters of the part name
// are cut to 36.
TEST_F(Pages, LongPartNameIsCutAndMachineNameMovesDown) {
  std::memset(headr1.part_name, 'Q', 50);
  EXPECT_EQ(first_header(60), (std::vector<std::string>{
      std::string(36, 'Q') + " :: " + "VPO V2.4    PAGE 1",
      "MILL 3AX :: mill3.mdf, V1108, 12-JAN-26"}));
}

TEST_F(Pages, NarrowListingWritesNothingOutsideTheLine) {
  for (int width : {-5, 1, 8, 12, 19, 24, 30}) {
    // Each width begins a new run at page 0, so every pass gets its own title page and the skip of
    // kTitleLines below holds.
    output_start_run();
    headr2.page_number = 0;
    const size_t before = out().size();
    I(589) = width;
    L(437) = 0;
    L(413) = 1;
    prnter("LINE");
    // A width below 1 is taken as 1, so -5 still gives lines of one character.
    const int w = std::max(width, 1);
    bool page_seen = false;
    for (size_t k = before + kTitleLines; k + 1 < out().size(); ++k) {
      EXPECT_LE(out()[k].size(), static_cast<size_t>(w)) << width << ": " << out()[k];
      if (out()[k].find("PAGE 1") != std::string::npos) page_seen = true;
    }
    // At width 1 the six characters of PAGE 1 cannot fit, so the page number is looked for only
    // from 8 up.
    if (width >= 8) {
      EXPECT_TRUE(page_seen) << width;
    }
  }
}

TEST_F(Pages, ValueColumnLabelsCentredAndWidthsRaised) {
  // Column c is switched by L(386 + c) and its width is I(590 + c). Six columns are on, and the
  // other four must leave nothing in the heading.
  for (int c = 1; c <= 10; ++c) L(386 + c) = c <= 6 ? 1 : 0;
  I(591) = 3;   // narrower than its label: raised to 5
  I(595) = 8;   // ABS-A centred in 8 with the odd spare column before it
  I(596) = 2;
  C_set(26, "BB");
  headr2.label_lengths[5] = 5;
  I(641) = 1;
  prnter("X");
  // The third header line. ABS-X has 4 spare columns in 9, two on each side; ABS-A has 3 in 8, two
  // before and one after. One blank separates the columns.
  const std::string heading = out()[kTitleLines + 2];
  //           col 73: RECNO(5)+1, ABS-X in 9+1, ABS-Y, ABS-Z, ABS-A in 8+1, ABS-B in 5+1
  EXPECT_EQ(heading, pad("", 72) + "RECNO" + " " + "  ABS-X   " + "  ABS-Y   " + "  ABS-Z   " +
                         "  ABS-A  " + "ABS-B");
  EXPECT_EQ(I(591), 5);
  EXPECT_EQ(I(596), 5);
}

// With I(1) at 0 the third value column is headed ABS-Z where the default heading has ABS-Y; the
// fourth keeps its own ABS-Z.
TEST_F(Pages, LatheHeadsColumnThreeAsColumnFour) {
  I(1) = 0;
  prnter("X");
  EXPECT_EQ(out()[kTitleLines + 2], pad("", 72) + "RECNO   ABS-X     ABS-Z     ABS-Z    FEED   RPM  MIN");
}

TEST_F(Pages, TerminalGetsNoTitlePage) {
  // Mode 3 writes to the console: nothing reaches the listing channel.
  I(749) = 3;
  // Three header lines with A and B fill the five lines, so C opens page 2.
  I(136) = 5;
  testing::internal::CaptureStdout();
  prnter("A");
  prnter("B");
  prnter("C");
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(out().empty());
  EXPECT_EQ(headr2.page_number, 2);
}

class Reports : public ListingTest {
 protected:
  // The first line gets the title page and header out of the way, and the high page limit keeps
  // page breaks out of the reports unless a test lowers it. From skip on, the listing holds only
  // what the test itself writes.
  void SetUp() override {
    ListingTest::SetUp();
    I(136) = 1000;
    prnter("first");
    skip = out().size();
  }
  std::vector<std::string> written() {
    return std::vector<std::string>(out().begin() + static_cast<long>(skip), out().end());
  }
  size_t skip = 0;
  void tool(double number, double minutes) {
    int32_t& n = ippmsc.at(kIppmscToolCount);
    ++n;
    // The count goes on past the size of the list, but nothing is stored beyond its end. A test
    // can so leave a count of 205 with 200 tools held.
    if (n > kToolListSize) return;
    rppmsc.at(kRppmscToolNumbers + n - 1) = number;
    rppmsc.at(kRppmscToolMinutes + n - 1) = minutes;
  }
};

TEST_F(Reports, ToolList) {
  I(851) = 1;
  tool(7, 7.25);
  tool(12, 0.5);
  toolst();
  const std::vector<std::string> want = {
      "*********         TOOL LIST         *********", " ",
      "TOOL NUMBER   0007        7.25    MINUTES",
      "TOOL NUMBER   0012         .50    MINUTES", " ", std::string(45, '*')};
  EXPECT_EQ(written(), want);
  // The line has 41 characters, so I(164) is 4 here, as many as the digits of the tool number.
  EXPECT_EQ(want[2].size(), static_cast<size_t>(I(164) + 37));
}

TEST_F(Reports, ToolListStopsAt200AndSkipsWireEdm) {
  for (int k = 1; k <= 205; ++k) tool(k, 1.0);
  toolst();
  // 200 tool lines plus the heading, the closing asterisks and a blank line after the one and
  // before the other.
  EXPECT_EQ(written().size(), 204u);
  skip = out().size();
  I(1) = 3;
  toolst();
  EXPECT_TRUE(written().empty());
}

TEST_F(Reports, ToolListLinesBreakPagesWithFormFeedsOnly) {
  // The fixture's first line has already moved the counter; from 0 the breaks fall after exactly
  // three lines.
  headr2.line_counter = 0;
  I(136) = 3;
  for (int k = 1; k <= 4; ++k) tool(k, 1.0);
  toolst();
  const std::vector<std::string> w = written();
  ASSERT_EQ(w.size(), 10u);  // 8 lines, a form feed after every third
  EXPECT_EQ(w[3], "\f");
  EXPECT_EQ(w[7], "\f");
  // Page 1 was begun by the fixture, and the two form feeds raise the number to 3 although no
  // header is written.
  EXPECT_EQ(headr2.page_number, 3);
}

// The total is the maximum less the minimum: 250.25 + 10.5 = 260.75, printed with three decimals
// where the smaller totals have four. The report also sets the message count and tape length back
// to zero, so a second report would not add to them.
TEST_F(Reports, EndReportFigures) {
  rmtdat.machining_time = 12.5;
  rppmsc.at(kRppmscTapeLength) = 10.0;
  rppmsc.at(kRppmscMessageCount) = 2.0;
  rmtdat.min_travel[0] = -10.5;
  rmtdat.max_travel[0] = 250.25;
  rmtdat.max_travel[1] = 3.0;
  rmtdat.min_travel[2] = -1.0;
  endmsg();
  const std::vector<std::string> want = {
      " ", std::string(72, '*'), " ",
      "  MACHINE TIME =   12.50 MINUTES  TAPE USED =   10.00 FEET   ERRORS 2",
      " ",
      "  COORDINATE AXIS TRAVEL - MINIMUM         MAXIMUM         TOTAL",
      pad("    X", 32) + pad("-10.5000", 16) + pad("250.2500", 16) + "260.750",
      pad("    Y", 32) + pad("0.0000", 16) + pad("3.0000", 16) + "3.0000",
      pad("    Z", 32) + pad("-1.0000", 16) + pad("0.0000", 16) + "1.0000",
      " ", std::string(72, '*')};
  EXPECT_EQ(written(), want);
  EXPECT_DOUBLE_EQ(rppmsc.at(kRppmscMessageCount), 0.0);
  EXPECT_DOUBLE_EQ(rppmsc.at(kRppmscTapeLength), 0.0);
}

// Ten feet at 304.8 mm each are 3048 mm.
TEST_F(Reports, MetricTapeAndRotaryAxes) {
  L(416) = 1;
  rppmsc.at(kRppmscTapeLength) = 10.0;
  I(879) = 2;  // only the rotary axes
  I(880) = 2;
  I(881) = 2;
  I(895) = 1;
  I(896) = 1;
  I(1292) = 1;
  I(1293) = 7;
  rmtdat.min_travel[3] = -400.0;
  rmtdat.max_travel[3] = 400.0;
  rmtdat.min_travel[4] = 30.0;
  rmtdat.max_travel[4] = -90.0;
  I(230) = 1;
  I(231) = 1;
  endmsg();
  const std::vector<std::string> w = written();
  ASSERT_EQ(w.size(), 10u);
  EXPECT_EQ(w[3].substr(34, 22), "TAPE USED = 3048.   MM");
  // Both ends of A lie beyond a full turn and show as 360.0, yet the total comes from the stored
  // values, 400 + 400 = 800. For B, 30 shows as 330.0 and -90 as 90.0, the sign turned and the
  // angle brought into 0 to 360; the total is the size of the difference, 120, even with the
  // maximum below the minimum.
  EXPECT_EQ(w[6], pad("    A", 32) + pad("360.0", 16) + pad("360.0", 16) + "800.0");
  EXPECT_EQ(w[7], pad("    B", 32) + pad("330.0", 16) + pad("90.0", 16) + "120.0");
}

TEST_F(Reports, MergingLatheShowsOnlyTheAsteriskLines) {
  I(1166) = 2;
  endmsg();
  EXPECT_EQ(written(), (std::vector<std::string>{" ", std::string(72, '*'), " ", " ",
                                                 std::string(72, '*')}));
}

TEST_F(Reports, EndReportNearTheFootOfThePageStartsAFreshOne) {
  // Leaves 19 lines on the page. The report asks for more room than that even in this short form,
  // which writes only five.
  I(136) = headr2.line_counter + 19;
  I(1166) = 2;
  endmsg();
  const std::vector<std::string> w = written();
  ASSERT_EQ(w.size(), 6u);
  EXPECT_EQ(w[0], "\f");
  // The new page has no header: the form feed is followed directly by the five report lines, and
  // the counter ends one above their number.
  EXPECT_EQ(headr2.line_counter, 6);
}

}  // namespace

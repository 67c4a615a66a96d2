// Channel layer: binary streams through the buffer, text lines, access codes, the channel
// table and the stop of the layer, on files in a scratch directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "syss/cfix/fm.h"
#include "tests/unit/cfix/scratch_fixture.h"

namespace {

using namespace cfix_test;

class Channels : public ScratchDirTest {
 protected:
  // Names of the files in the scratch directory.
  std::string listing() const {
    std::string out;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const auto& n : names) out += n + " ";
    return out;
  }
};

TEST_F(Channels, BinaryWriteOfFiveThousandBytesKeepsThemAll) {
  std::string data(5000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + 3);
  int32_t chan = 0, st = 0;
  fm1000(C("big"), 2, 0, chan);
  ASSERT_EQ(chan, 0);
  fm1203(chan, 5000, data.data(), st);
  EXPECT_EQ(st, 0);
  int32_t size = 0;
  fm1440(chan, 6, size, st);
  EXPECT_EQ(size, 5000);
  fm1400(chan, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(chan, -1);
  EXPECT_EQ(slurp(dir_ / "big"), data);

  // Read back in pieces that cross the buffer's end.
  fm1000(C("big"), 1, 0, chan);
  std::string back;
  char piece[777];
  for (;;) {
    fm1103(chan, sizeof piece, piece, st);
    if (st != 0) break;
    back.append(piece, sizeof piece);
  }
  EXPECT_EQ(st, CFI_END_OF_FILE);
  EXPECT_EQ(back, data.substr(0, back.size()));
  EXPECT_EQ(back.size(), 5000u / 777u * 777u);
  fm1400(chan, 0, st);
}

TEST_F(Channels, UpdateOfTheFirstBytesLeavesTheRest) {
  std::string old(2000, 'o');
  spit(dir_ / "u.bin", old);
  int32_t chan = 0, st = 0;
  fm1000(C("u.bin"), 5, 0, chan);
  ASSERT_GE(chan, 0);
  std::string hundred(100, 'N');
  fm1203(chan, 100, hundred.data(), st);
  fm1400(chan, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(slurp(dir_ / "u.bin"), hundred + old.substr(100));
}

TEST_F(Channels, AppendWritesAtTheEnd) {
  spit(dir_ / "a.bin", "abc");
  spit(dir_ / "a.txt", "one\n");
  int32_t chan = 0, st = 0;
  fm1000(C("a.bin"), 4, 0, chan);
  fm1203(chan, 3, "def", st);
  fm1400(chan, 0, st);
  EXPECT_EQ(slurp(dir_ / "a.bin"), "abcdef");
  fm1010(C("a.txt"), 4, 60, chan);
  fm1210(chan, 3, "two", st);
  fm1400(chan, 0, st);
  EXPECT_EQ(slurp(dir_ / "a.txt"), "one\ntwo\n");
}

TEST_F(Channels, ReadPastTheEndSticksUntilRewind) {
  spit(dir_ / "ten", "0123456789");
  int32_t chan = 0, st = 0;
  char buf[16] = {};
  fm1000(C("ten"), 1, 0, chan);
  fm1103(chan, 8, buf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::string(buf, 8), "01234567");
  fm1103(chan, 4, buf, st);
  EXPECT_EQ(st, CFI_END_OF_FILE);
  fm1103(chan, 1, buf, st);
  EXPECT_EQ(st, CFI_END_OF_FILE);  // sticks, even though one byte would remain
  int32_t err = 0;
  fm1440(chan, 5, err, st);
  EXPECT_EQ(err, CFI_END_OF_FILE);
  fm1320(chan, st);
  EXPECT_EQ(st, 0);
  fm1103(chan, 8, buf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::string(buf, 8), "01234567");
  fm1400(chan, 0, st);
  EXPECT_EQ(st, 0);  // end of file is not reported at close
}

TEST_F(Channels, TextWritesDropNulAndWritePageEjects) {
  int32_t chan = 0, st = 0;
  fm1010(C("t.txt"), 2, 60, chan);
  fm1210(chan, 3, "A\0B", st);
  fm1211(chan, st);
  fm1210(chan, 0, "", st);
  // A line feed in the text is dropped as a NUL is, wherever it stands.
  fm1210(chan, 12, "\nCD\n\0EF\0\nGH\n", st);
  fm1210(chan, 2, "\0\n", st);
  fm1400(chan, 0, st);
  EXPECT_EQ(slurp(dir_ / "t.txt"), "AB\n\f\n\nCDEFGH\n\n");
}

// Many times the stream buffer, in lines of varying length, over two files open at once
// and a replaced file: every byte arrives, in order, once the channels are closed.
TEST_F(Channels, LongTextFilesKeepEveryLine) {
  spit(dir_ / "old.txt", "old\n");
  int32_t a = 0, b = 0, st = 0;
  fm1010(C("a.txt"), 2, 60, a);
  fm1010(C("old.txt"), 3, 60, b);
  std::string want_a, want_b;
  for (int k = 0; k < 20000; ++k) {
    const std::string line = "N" + std::to_string(k) + std::string(static_cast<size_t>(k % 131), 'X');
    fm1210(a, static_cast<int32_t>(line.size()), line.data(), st);
    ASSERT_EQ(st, 0);
    want_a += line + "\n";
    if (k % 3 == 0) {
      fm1210(b, static_cast<int32_t>(line.size()), line.data(), st);
      want_b += line + "\n";
    }
  }
  EXPECT_EQ(slurp(dir_ / "old.txt"), "old\n");  // replaced only at the close
  fm1400(a, 0, st);
  EXPECT_EQ(st, 0);
  fm1400(b, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_GT(want_a.size(), 10u * 64 * 1024);
  EXPECT_EQ(slurp(dir_ / "a.txt"), want_a);
  EXPECT_EQ(slurp(dir_ / "old.txt"), want_b);
}

// Bytes taken in place from the buffer move the position as a read of them does; the run
// holds no more than the buffer and the file hold, and a channel that is not an open binary
// one gives none.
TEST_F(Channels, BufferedBytesTakenInPlace) {
  std::string data(3000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 5 + 1);
  spit(dir_ / "b.bin", data);
  int32_t chan = 0, st = 0, at = 0;
  fm1000(C("b.bin"), 1, 0, chan);
  ASSERT_GE(chan, 0);
  FmBufferedRun run;
  ASSERT_TRUE(fm_buffered_run(chan, run));
  EXPECT_EQ(run.available, 0);  // nothing is in the buffer before a read
  EXPECT_EQ(run.position, 0);
  char first[4];
  fm1100(chan, 4, first, st);
  ASSERT_EQ(st, 0);
  ASSERT_TRUE(fm_buffered_run(chan, run));
  EXPECT_EQ(run.position, 4);
  ASSERT_EQ(run.available, 2996);  // the whole file is in the buffer: up to its end
  EXPECT_EQ(std::string(run.at, 8), data.substr(4, 8));
  fm_take_run(run, 8);
  EXPECT_EQ(run.position, 12);
  EXPECT_EQ(run.available, 2988);
  EXPECT_EQ(std::string(run.at, 4), data.substr(12, 4));
  fm1310a(chan, at, st);
  EXPECT_EQ(at, 12);
  char rest[12];
  fm1100(chan, 12, rest, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::string(rest, 12), data.substr(12, 12));
  fm1400(chan, 0, st);
  EXPECT_FALSE(fm_buffered_run(chan, run));  // closed
}

TEST_F(Channels, ShortLineIsFollowedByABlank) {
  spit(dir_ / "l.txt", "AB\r\n");
  int32_t chan = 0, st = 0, len = 0;
  char buf[140];
  std::memset(buf, 'z', sizeof buf);
  fm1010(C("l.txt"), 1, 60, chan);
  fm1110(chan, len, buf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(len, 2);
  EXPECT_EQ(std::string(buf, 3), "AB ");
  len = 99;
  fm1110(chan, len, buf, st);
  EXPECT_EQ(st, CFI_END_OF_FILE);
  EXPECT_EQ(len, 0);
  len = 99;
  fm1110(chan, len, buf, st);  // a stored error leaves the length alone
  EXPECT_EQ(st, CFI_END_OF_FILE);
  EXPECT_EQ(len, 99);
  fm1400(chan, 0, st);
}

// The lines of a text file as the channel reads them: LF ends a line, a CR before it is
// dropped, a CR elsewhere and a Ctrl-Z before the end are kept, NULs are dropped, a Ctrl-Z
// as the last byte ends the file, and a line longer than the caller's buffer keeps its
// first characters (the rest of it is passed over).
TEST_F(Channels, TextLinesByTheirEndsAndTheBytesDropped) {
  struct Case {
    std::string file;
    std::vector<std::string> lines;
  } cases[] = {
      {"A\nB\r\nC", {"A", "B", "C"}},
      {"A\rB\n\r\r\n", {"A\rB", "\r"}},
      {std::string("X\0Y\n\0\n", 6), {"XY", ""}},
      {"\n\nZ\n", {"", "", "Z"}},
      {"Q\x1a\nR\x1a", {"Q\x1a", "R"}},
      {"S\n\x1a", {"S"}},
      {"T\r\x1a", {"T\r"}},
      {std::string(200, 'L') + "\nM", {std::string(132, 'L'), "M"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    spit(dir_ / "t.txt", c.file);
    int32_t chan = 0, st = 0;
    fm1010(C("t.txt"), 1, 60, chan);
    ASSERT_GE(chan, 0);
    char buf[140];
    int32_t len = 0;
    for (const std::string& want : c.lines) {
      fm1110(chan, len, buf, st);  // at most the 132 characters of a line
      ASSERT_EQ(st, 0);
      EXPECT_EQ(std::string(buf, static_cast<size_t>(len)), want);
    }
    fm1110(chan, len, buf, st);
    EXPECT_EQ(st, CFI_END_OF_FILE);
    fm1400(chan, 0, st);
  }
}

TEST_F(Channels, WrongKindOrClosedChannelGivesFileNotOpen) {
  int32_t chan = 0, st = 0, len = 0;
  char buf[8];
  fm1010(C("k.txt"), 2, 60, chan);
  fm1103(chan, 1, buf, st);
  EXPECT_EQ(st, CFI_FILE_NOT_OPEN);
  fm1400(chan, 0, st);
  for (int32_t bad : {20, -1, 0, 5}) {
    int32_t c = bad;
    st = 0;
    fm1400(c, 0, st);
    EXPECT_EQ(st, CFI_FILE_NOT_OPEN) << bad;
    EXPECT_EQ(c, bad);
    fm1110(bad, len, buf, st);
    EXPECT_EQ(st, CFI_FILE_NOT_OPEN);
  }
}

TEST_F(Channels, OpenArgumentsAreChecked) {
  int32_t chan = 0;
  fm1010(C("x"), 0, 60, chan);
  EXPECT_EQ(chan, CFI_INVALID_OPEN_MODE);
  fm1010(C("x"), 8, 60, chan);
  EXPECT_EQ(chan, CFI_INVALID_OPEN_MODE);
  FileHdr hdr{};
  fm1040(C("x"), 1, 0, 5, hdr, chan);
  EXPECT_EQ(chan, CFI_INVALID_OPEN_MODE);
  cmsg long_name = C(std::string(132, 'a'));
  long_name.length = 133;
  fm1010(long_name, 2, 60, chan);
  EXPECT_EQ(chan, CFI_FILESPEC_OUT_OF_RANGE);
  fm1030(C("x"), 2, 60, -1, chan);
  EXPECT_EQ(chan, CFI_BAD_PARAMETER);
  fm1000(C("x"), 6, 0, chan);
  EXPECT_EQ(chan, CFI_BAD_PARAMETER);  // print at close is for text and record channels
  fm1010(C("missing"), 5, 60, chan);
  EXPECT_EQ(chan, CFI_FILE_NOT_FOUND);
  fm1010(C("bad name"), 2, 60, chan);
  EXPECT_EQ(chan, CFI_INVALID_FILE_NAME);
  // No failed open leaves a channel taken or a file behind.
  fm1010(C("y"), 2, 60, chan);
  EXPECT_EQ(chan, 0);
  int32_t st = 0;
  fm1400(chan, 0, st);
  EXPECT_EQ(listing(), "y ");
}

TEST_F(Channels, LowestFreeChannelIsTakenAndTheListNamesTheUsers) {
  int32_t chans[20];
  for (int i = 0; i < 20; ++i) {
    fm1010(C("f" + std::to_string(i)), 2, 60, chans[i]);
    ASSERT_EQ(chans[i], i);
  }
  int32_t extra = 0, st = 0;
  fm1010(C("g"), 2, 60, extra);
  EXPECT_EQ(extra, CFI_TOO_MANY_FILES_OPEN);
  EXPECT_FALSE(fs::exists(dir_ / "g"));

  FILE* log = std::tmpfile();
  FM_print_channel_users(log, std::fprintf);
  std::rewind(log);
  char line[512];
  ASSERT_TRUE(std::fgets(line, sizeof line, log));
  EXPECT_STREQ(line, "VN File Channels in use:\n");
  ASSERT_TRUE(std::fgets(line, sizeof line, log));
  EXPECT_EQ(std::string(line), "Channel 0 '" + (dir_ / "f0").string() + "'\n");
  ASSERT_TRUE(std::fgets(line, sizeof line, log));
  EXPECT_STREQ(line, "          ['f0']\n");
  int lines = 3;
  while (std::fgets(line, sizeof line, log)) ++lines;
  EXPECT_EQ(lines, 41);
  std::fclose(log);

  int32_t seven = chans[7];
  fm1400(seven, 0, st);
  fm1010(C("h"), 2, 60, extra);
  EXPECT_EQ(extra, 7);
}

TEST_F(Channels, StopAbandonsNewFilesButKeepsKeptChannels) {
  spit(dir_ / "old.txt", "old\r\n");
  int32_t a = 0, b = 0, c = 0, st = 0;
  fm1010(C("new.txt"), 2, 60, a);
  fm1010(C("old.txt"), 3, 60, b);
  fm1210(b, 3, "new", st);
  fm1010(C("kept.txt"), 2, 60, c);
  fm1210(c, 4, "kept", st);
  fm1420(c, st);
  EXPECT_EQ(st, 0);
  fm1410(st);  // closes the first two with abandon, leaves the kept one
  EXPECT_EQ(listing(), "kept.txt old.txt ");
  EXPECT_EQ(slurp(dir_ / "old.txt"), "old\r\n");
  fm1010(C("new2.txt"), 2, 60, a);
  st = 5;
  fm1901(st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(listing(), "kept.txt old.txt ");
  EXPECT_EQ(slurp(dir_ / "kept.txt"), "kept\n");
  st = 5;
  fm1901(st);  // a second stop does nothing
  EXPECT_EQ(st, 5);
}

TEST_F(Channels, ReplaceOfAMissingFileCreatesIt) {
  int32_t chan = 0, st = 0;
  fm1010(C("fresh.txt"), 3, 60, chan);
  fm1210(chan, 2, "hi", st);
  fm1400(chan, 1, st);
  EXPECT_EQ(listing(), "");  // it was a new file: abandon deletes it
  fm1010(C("fresh.txt"), 3, 60, chan);
  fm1210(chan, 2, "hi", st);
  fm1400(chan, 0, st);
  EXPECT_EQ(slurp(dir_ / "fresh.txt"), "hi\n");
}

TEST_F(Channels, ReplacementKeepsThePermissionsOfTheOldFile) {
  spit(dir_ / "private.txt", "secret\n");
  fs::permissions(dir_ / "private.txt", fs::perms::owner_read | fs::perms::owner_write);
  int32_t chan = 0, st = 0;
  fm1010(C("private.txt"), 3, 60, chan);
  fm1210(chan, 5, "fresh", st);
  fm1400(chan, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(slurp(dir_ / "private.txt"), "fresh\n");
  EXPECT_EQ(fs::status(dir_ / "private.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Channels, ScratchFilesAreGoneButUsable) {
  setenv("VNRX_TMP_DIR", dir_.c_str(), 1);
  int32_t chan = 0, st = 0;
  fm1000(C(""), 7, 0, chan);
  ASSERT_GE(chan, 0);
  EXPECT_EQ(listing(), "");
  fm1203(chan, 5, "hello", st);
  fm1320(chan, st);
  char buf[5];
  fm1103(chan, 5, buf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::string(buf, 5), "hello");
  fm1400(chan, 0, st);
  int32_t named = 0;
  fm1010(C("scr"), 7, 60, named);
  ASSERT_GE(named, 0);
  EXPECT_EQ(listing(), "");
  fm1400(named, 0, st);
  // A scratch name that exists is not followed: the scratch file is made exclusively.
  spit(dir_ / "taken", "x");
  fm1010(C("taken"), 7, 60, named);
  EXPECT_EQ(named, CFI_FILE_ALREADY_EXISTS);
  EXPECT_EQ(slurp(dir_ / "taken"), "x");
  unsetenv("VNRX_TMP_DIR");
}

TEST_F(Channels, PrintAtCloseRunsLpWithThePrinterAsAnArgument) {
  fs::create_directory(dir_ / "bin");
  fs::create_directory(dir_ / "spool");
  std::ofstream(dir_ / "bin" / "lp") << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \""
                                     << (dir_ / "lp.args").string() << "\"\ncat \"$2\" > \""
                                     << (dir_ / "lp.data").string() << "\"\n";
  fs::permissions(dir_ / "bin" / "lp", fs::perms::owner_all);
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", ((dir_ / "bin").string() + ":" + old_path).c_str(), 1);
  setenv("VNRX_TMP_DIR", (dir_ / "spool").c_str(), 1);
  int32_t chan = 0, st = 0;
  fm1010(C("office; rm -rf x"), 6, 2004, chan);
  ASSERT_GE(chan, 0);
  fm1210(chan, 5, "print", st);
  fm1400(chan, 0, st);
  EXPECT_EQ(st, 0);
  std::string args = slurp(dir_ / "lp.args");
  EXPECT_EQ(args.substr(0, args.find('\n')), "[-doffice; rm -rf x]");
  EXPECT_EQ(slurp(dir_ / "lp.data"), "print\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "spool"));
  setenv("PATH", old_path.c_str(), 1);
  unsetenv("VNRX_TMP_DIR");
}

TEST_F(Channels, InquiriesOfAnOpenChannel) {
  spit(dir_ / "m.mdf", std::string(700, 'm'));
  int32_t chan = 0, st = 0, v = 0;
  fm1000(C("m"), 1, 26, chan);
  ASSERT_GE(chan, 0);
  const int32_t expect[][2] = {{1, 26}, {2, 2}, {3, 1}, {4, 105}, {5, 0}, {6, 700}, {7, 512}, {8, 132}};
  for (const auto& e : expect) {
    fm1440(chan, e[0], v, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(v, e[1]) << "item " << e[0];
  }
  cmsg name;
  fm1440(chan, 10, name, st);
  EXPECT_EQ(name.str(), (dir_ / "m.mdf").string());
  fm1440(chan, 11, name, st);
  EXPECT_EQ(name.str(), "m");
  fm1440(chan, 99, v, st);
  EXPECT_EQ(st, CFI_BAD_PARAMETER);
  fm1441(chan, 8, 264, st);
  fm1440(chan, 8, v, st);
  EXPECT_EQ(v, 264);
  fm1400(chan, 0, st);
}

TEST_F(Channels, DirectoryListingsOpenOnlyOnDirectories) {
  fs::create_directory(dir_ / "d");
  spit(dir_ / "f", "x");
  int32_t chan = 0, st = 0;
  fm1060(C("d"), 0, 0, C(""), chan);
  EXPECT_GE(chan, 0);
  int32_t kind = 0;
  fm1440(chan, 3, kind, st);
  EXPECT_EQ(kind, 5);
  fm1400(chan, 0, st);
  EXPECT_EQ(st, 0);
  // A sub-listing closes with its parent.
  fm1060(C("."), 0, 0, C(""), chan);
  int32_t sub = 0;
  fm1061(chan, C("d"), sub);
  ASSERT_GE(sub, 0);
  cmsg name;
  fm1440(sub, 10, name, st);
  EXPECT_EQ(name.str(), (dir_ / "d").string());
  int32_t not_dir = 0;
  fm1000(C("f"), 1, 0, not_dir);
  int32_t bad = 0;
  fm1061(not_dir, C("d"), bad);
  EXPECT_EQ(bad, CFI_FILE_NOT_OPEN);
  fm1400(not_dir, 0, st);
  fm1400(chan, 0, st);
  fm1440(sub, 3, kind, st);
  EXPECT_EQ(st, CFI_FILE_NOT_OPEN);
  fm1060(C("f"), 0, 0, C(""), chan);
  EXPECT_LT(chan, 0);
  fm1060(C("absent"), 0, 0, C(""), chan);
  EXPECT_EQ(chan, CFI_FILE_NOT_FOUND);
  fm1060(C("d"), 0, 0, C(std::string(31, 'p')), chan);
  EXPECT_EQ(chan, CFI_FILENAME_OUT_OF_RANGE);
}

TEST_F(Channels, FileRoutinesThatNoProgramCalls) {
  int32_t st = 7;
  // Renaming: the new name goes into the old one's directory with the type's extension, and
  // never replaces a file.
  spit(dir_ / "m.mdf", "machine");
  spit(dir_ / "keep.mdf", "kept");
  fm1520(C("m"), 26, C("n"), st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(slurp(dir_ / "n.mdf"), "machine");
  EXPECT_FALSE(fs::exists(dir_ / "m.mdf"));
  fm1520(C("n"), 26, C("keep"), st);
  EXPECT_EQ(st, CFI_FILE_ALREADY_EXISTS);
  EXPECT_EQ(slurp(dir_ / "n.mdf"), "machine");
  EXPECT_EQ(slurp(dir_ / "keep.mdf"), "kept");
  fm1520(C("n"), 26, C(std::string(31, 'x')), st);
  EXPECT_EQ(st, CFI_FILENAME_OUT_OF_RANGE);
  fm1520(C("absent"), 0, C("other"), st);
  EXPECT_EQ(st, CFI_FILE_NOT_FOUND);
  // A directory is made; a second time it exists.
  fm1530(C("sub"), 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
  fm1530(C("sub"), 0, st);
  EXPECT_LT(st, 0);
  // Purging does nothing; reserving and the unused open are refused.
  fm1511(C("keep"), 26, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(fs::exists(dir_ / "keep.mdf"));
  fm1540(C("keep"), 26, 1, st);
  EXPECT_EQ(st, CFI_INVALID_REQUEST);
  fm1541(C("keep"), 26, 1, st);
  EXPECT_EQ(st, CFI_INVALID_REQUEST);
  fm1050(0, st);
  EXPECT_EQ(st, CFI_INVALID_REQUEST);
  // The full specification with the type's extension, as fm1820 gives it.
  cmsg spec;
  fm1821(C("keep"), 26, spec, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(spec.str(), (dir_ / "keep.mdf").string());
  fm1821(C("a*b"), 26, spec, st);
  EXPECT_EQ(st, CFI_INVALID_FILE_NAME);
}

TEST_F(Channels, LayerSettingsAndTheirInquiries) {
  int32_t st = 7, v = 0;
  fm1920(13, v, st);
  EXPECT_EQ(v, 4);  // unless set
  fm1921(13, 9, st);
  EXPECT_EQ(st, 0);
  fm1920(2013, v, st);  // the item is taken modulo 1000
  EXPECT_EQ(v, 9);
  fm1921(15, C("fifteen"), st);
  cmsg t;
  fm1920(15, t, st);
  EXPECT_EQ(t.str(), "fifteen");
  fm1921(23, 256, st);
  EXPECT_EQ(st, 0);
  fm1920(23, v, st);
  EXPECT_EQ(v, 256);
  struct Refused { int32_t item, value; } refused[] = {{23, 5}, {18, 0}, {99, 0}};
  for (const Refused& r : refused) {
    fm1921(r.item, r.value, st);
    EXPECT_EQ(st, CFI_BAD_PARAMETER) << r.item;
  }
  fm1921(19, 0, st);
  EXPECT_EQ(st, 0);
  const int32_t fixed[][2] = {{10, 2}, {11, 0}, {14, 253}, {21, 103}};
  for (const auto& f : fixed) {
    fm1920(f[0], v, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(v, f[1]) << f[0];
  }
  fm1920(99, v, st);
  EXPECT_EQ(st, CFI_INVALID_REQUEST);
  fm1925(16, v);
  EXPECT_EQ(v, 0);
  fm1925(-1, v);
  EXPECT_EQ(v, 0);
  // The debug routine has no effect: the layer works on.
  fm1940(1010, 0);
  int32_t chan = 0;
  fm1010(C("t.txt"), 2, 60, chan);
  EXPECT_GE(chan, 0);
  fm1400(chan, 0, st);
  EXPECT_EQ(st, 0);
}

TEST(ChannelLayer, StopBeforeStartLeavesTheStatus) {
  int32_t st = 0;
  fm1901(st);  // whatever state an earlier test left
  st = 42;
  fm1901(st);
  EXPECT_EQ(st, 42);
}

}  // namespace

// Channel I/O: the binary buffer's block bypass, seeks and keep-last-block mode, the element
// routines, length-prefixed records, blocks, record channels, positions of every kind and
// directory entries, on files in a scratch directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "syss/cfix/fm.h"
#include "tests/unit/cfix/scratch_fixture.h"
#include "syss/mach/mach.h"

namespace {

using namespace cfix_test;

std::string pattern(size_t n, int seed = 0) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 256 + static_cast<size_t>(seed)) & 0xFF);
  return s;
}

class ChannelIo : public ScratchDirTest {
 protected:
  int32_t open_binary(const std::string& name, int32_t access) {
    int32_t chan = 0;
    fm1000(C(name), access, 0, chan);
    return chan;
  }
  void close(int32_t chan, int32_t disposition = 0) {
    int32_t st = 0;
    fm1400(chan, disposition, st);
    EXPECT_EQ(st, 0);
  }
};

TEST_F(ChannelIo, ReadsPastTheEndStickUntilARewind) {
  spit(dir_ / "ten", "0123456789");
  int32_t chan = open_binary("ten", 1), st = 0;
  char buf[16] = {};
  fm1103(chan, 8, buf, st);
  EXPECT_EQ(st, 0);
  fm1103(chan, 4, buf, st);
  EXPECT_EQ(st, CFI_END_OF_FILE);
  fm1103(chan, 1, buf, st);
  EXPECT_EQ(st, CFI_END_OF_FILE);  // stored, though one byte remains
  fm1320(chan, st);
  EXPECT_EQ(st, 0);
  fm1103(chan, 8, buf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::string(buf, 8), "01234567");
  // fm1109 takes what remains and then reports the end.
  fm1109(chan, 5, buf, st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(std::string(buf, 2), "89");
  fm1109(chan, 5, buf, st);
  EXPECT_EQ(st, CFI_END_OF_FILE);
  close(chan);
}

TEST_F(ChannelIo, WholeBlocksOfALargeWriteGoStraightToTheFile) {
  std::string data = pattern(5000);
  int32_t chan = open_binary("big", 2), st = 0;
  fm1203(chan, 5000, data.data(), st);
  EXPECT_EQ(st, 0);
  // 4608 bytes are on the disk, 392 wait in the buffer.
  EXPECT_EQ(fs::file_size(dir_ / "big"), 4608u);
  close(chan);
  EXPECT_EQ(slurp(dir_ / "big"), data);
}

TEST_F(ChannelIo, SeeksBackAndForthThroughADirtyBufferKeepEveryByte) {
  std::string data = pattern(20000, 5);
  spit(dir_ / "f", data);
  int32_t chan = open_binary("f", 5), st = 0;
  std::string expect = data;
  // Writes at scattered positions: within a run, a little way back (the buffer moves up),
  // far back, past the end.
  const int32_t spots[] = {9000, 8800, 6000, 100, 12287, 19990, 4095};
  for (int32_t at : spots) {
    fm1311a(chan, at, st);
    ASSERT_EQ(st, 0) << at;
    char text[16];
    std::snprintf(text, sizeof text, "<%d>", at);
    std::string w = text;
    fm1203(chan, static_cast<int32_t>(w.size()), w.data(), st);
    ASSERT_EQ(st, 0);
    if (expect.size() < at + w.size()) expect.resize(at + w.size());
    expect.replace(static_cast<size_t>(at), w.size(), w);
  }
  // Reads back through the same channel, from the far end to the start.
  for (int32_t at : {19000, 8900, 8700, 0}) {
    fm1311a(chan, at, st);
    ASSERT_EQ(st, 0);
    char buf[300];
    fm1103(chan, 300, buf, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(std::string(buf, 300), expect.substr(static_cast<size_t>(at), 300)) << at;
  }
  int32_t size = 0;
  fm1440(chan, 6, size, st);
  EXPECT_EQ(size, static_cast<int32_t>(expect.size()));
  // A seek beyond the end is refused and stored.
  fm1311a(chan, size + 1, st);
  EXPECT_EQ(st, CFI_UNEXPECTED_EOF);
  fm1103(chan, 1, &st, st);
  EXPECT_EQ(st, CFI_UNEXPECTED_EOF);
  fm1441(chan, 5, 0, st);
  close(chan);
  EXPECT_EQ(slurp(dir_ / "f"), expect);
}

// A file opened for reading is read ahead in long runs: every byte still comes as the file
// holds it, over the end of a run, at the end of the file, and where the same process
// writes the file through another channel (closed before the read, open during it, or a
// text stream).
TEST_F(ChannelIo, AReadOnlyChannelSeesTheFileAsItIs) {
  const std::string data = pattern(600000, 3);
  spit(dir_ / "long", data);
  int32_t reader = open_binary("long", 1), st = 0;
  std::string got;
  char buf[1000];
  for (size_t at = 0; at + 1000 <= data.size(); at += 1000) {
    fm1103(reader, 1000, buf, st);
    ASSERT_EQ(st, 0) << at;
    got.append(buf, 1000);
  }
  EXPECT_EQ(got, data);
  fm1103(reader, 1, buf, st);
  EXPECT_EQ(st, CFI_END_OF_FILE);
  // Back to the start, then the middle of the file written through a second channel: the
  // reader sees the new bytes there.
  fm1320(reader, st);
  ASSERT_EQ(st, 0);
  fm1103(reader, 1000, buf, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(std::string(buf, 1000), data.substr(0, 1000));
  int32_t writer = open_binary("long", 5);
  const std::string patch(512, 'W');
  fm1311a(writer, 100352, st);
  ASSERT_EQ(st, 0);
  fm1203(writer, 512, patch.data(), st);
  ASSERT_EQ(st, 0);
  close(writer);
  fm1311a(reader, 100352, st);
  ASSERT_EQ(st, 0);
  fm1103(reader, 1000, buf, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(std::string(buf, 1000), patch + data.substr(100864, 488));
  // A writer open while the reader reads: whole blocks it writes reach the file at once,
  // and the reader reads them there.
  int32_t open_writer = open_binary("long", 5);
  fm1311a(reader, 300032, st);
  fm1103(reader, 1000, buf, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(std::string(buf, 1000), data.substr(300032, 1000));
  const std::string blocks(5000, 'V');
  fm1311a(open_writer, 400384, st);
  fm1203(open_writer, 5000, blocks.data(), st);
  ASSERT_EQ(st, 0);
  fm1311a(reader, 400384, st);
  fm1103(reader, 1000, buf, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(std::string(buf, 1000), std::string(1000, 'V'));
  close(open_writer);
  // A text line written over the start through an update stream.
  int32_t text = 0;
  fm1010(C("long"), 5, 0, text);
  ASSERT_GT(text, 0);
  fm1210(text, 4, "TEXT", st);
  ASSERT_EQ(st, 0);
  close(text);
  fm1320(reader, st);
  fm1103(reader, 1000, buf, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(std::string(buf, 1000), "TEXT\n" + data.substr(5, 995));
  close(reader);
}

TEST_F(ChannelIo, KeepLastBlockModeWritesTheSameFile) {
  std::string data = pattern(13000, 9);
  int32_t chan = open_binary("k", 2), st = 0;
  fm1441(chan, 12, 1, st);
  for (size_t at = 0; at < data.size(); at += 1000) fm1203(chan, 1000, data.data() + at, st);
  EXPECT_EQ(st, 0);
  // The first write's whole block goes straight out; after that the last block of each full
  // buffer stays behind, so the file grows by 4096 - 512 bytes at a time.
  EXPECT_EQ((fs::file_size(dir_ / "k") - 512) % 3584, 0u);
  EXPECT_GT(fs::file_size(dir_ / "k"), 512u);
  fm1311a(chan, 4000, st);
  char buf[200];
  fm1103(chan, 200, buf, st);
  EXPECT_EQ(std::string(buf, 200), data.substr(4000, 200));
  close(chan);
  EXPECT_EQ(slurp(dir_ / "k"), data);
}

TEST_F(ChannelIo, ElementSizesAndSkips) {
  std::string data = pattern(64);
  spit(dir_ / "e", data);
  int32_t chan = open_binary("e", 1), st = 0, at = 0;
  char buf[64];
  struct Step {
    void (*read)(const int32_t&, const int32_t&, void*, int32_t&);
    int32_t count;
    int32_t moved;
  };
  const Step steps[] = {{fm1100, 3, 4}, {fm1100a, 3, 4}, {fm1101, 2, 8}, {fm1102, 1, 8},
                        {fm1103, 3, 3}, {fm1104, 1, 4},  {fm1106, 1, 4}, {fm1107, 3, 6}};
  int32_t expect = 0;
  for (const Step& s : steps) {
    s.read(chan, s.count, buf, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(s.moved)), data.substr(static_cast<size_t>(expect), static_cast<size_t>(s.moved)));
    expect += s.moved;
    fm1310a(chan, at, st);
    EXPECT_EQ(at, expect);
  }
  struct Skip {
    void (*skip)(const int32_t&, const int32_t&, int32_t&);
    int32_t count;
    int32_t moved;
  };
  const Skip skips[] = {{fm1300, 1, 4}, {fm1300a, 1, 2}, {fm1301, 1, 4}, {fm1302, 1, 8},
                        {fm1303, -3, -3}, {fm1304, 1, 4}, {fm1307, 1, 2}};
  for (const Skip& s : skips) {
    s.skip(chan, s.count, st);
    ASSERT_EQ(st, 0);
    expect += s.moved;
    fm1310a(chan, at, st);
    EXPECT_EQ(at, expect);
  }
  int32_t pos[2] = {};
  fm1310(chan, pos, st);
  EXPECT_EQ(pos[0], 0);
  EXPECT_EQ(pos[1], expect);
  fm1303(chan, 1000, st);
  EXPECT_EQ(st, CFI_UNEXPECTED_EOF);
  fm1441(chan, 5, 0, st);
  close(chan);
}

TEST_F(ChannelIo, ConvertingRoutinesSwapFromEntryOne) {
  // Entry 1 of the table is a big-endian format; the local one is little-endian.
  ASSERT_EQ(MACH_representations[1].byte_order, 0);
  int32_t chan = open_binary("c", 2), st = 0;
  int32_t words[2] = {0x01020304, 7};
  int16_t half = 0x0102;
  fm1201u(chan, 2, words, st);
  fm1207u(chan, 1, &half, st);
  EXPECT_EQ(words[0], 0x04030201);  // converted in place
  close(chan);
  EXPECT_EQ(slurp(dir_ / "c"), std::string("\1\2\3\4\0\0\0\7\1\2", 10));
  chan = open_binary("c", 1);
  int32_t back[2] = {};
  int16_t half_back = 0;
  fm1101u(chan, 2, back, st);
  fm1107u(chan, 1, &half_back, st);
  EXPECT_EQ(back[0], 0x01020304);
  EXPECT_EQ(back[1], 7);
  EXPECT_EQ(half_back, 0x0102);
  close(chan);
  // The conversion in force is left as it was.
  EXPECT_EQ(MACH_set_conversion(MACH__source, MACH__dest), 0);
}

TEST_F(ChannelIo, WritesOfEveryElementSizeAndTheirConvertingTwins) {
  // Plain writes: the bytes as they are, counts rounded up where the routine says so.
  std::string src = pattern(16);
  struct Step {
    void (*write)(const int32_t&, const int32_t&, const void*, int32_t&);
    int32_t count;
    size_t moved;
  } steps[] = {{fm1200, 5, 8}, {fm1200a, 3, 4}, {fm1202, 1, 8}, {fm1204, 2, 8}, {fm1206, 1, 4}, {fm1207, 3, 6}};
  int32_t chan = open_binary("w", 2), st = 0;
  std::string want;
  for (const Step& s : steps) {
    s.write(chan, s.count, src.data(), st);
    ASSERT_EQ(st, 0);
    want += src.substr(0, s.moved);
  }
  close(chan);
  EXPECT_EQ(slurp(dir_ / "w"), want);

  // Converting writes: the caller's values become those of entry 1 of the machine-format
  // table (big-endian IEEE) in place, and the reads turn them back.
  double d = 1.0;
  int32_t i = 0x01020304;
  float f = 2.0f;
  int16_t h = 0x0102;
  chan = open_binary("u", 2);
  fm1202u(chan, 1, &d, st);
  fm1204u(chan, 1, &i, st);
  fm1206u(chan, 1, &f, st);
  fm1207u(chan, 1, &h, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(i, 0x04030201);
  close(chan);
  EXPECT_EQ(slurp(dir_ / "u"), std::string("\x3f\xf0\0\0\0\0\0\0" "\1\2\3\4" "\x40\0\0\0" "\1\2", 18));
  chan = open_binary("u", 1);
  double d2 = 0;
  int32_t i2 = 0;
  float f2 = 0;
  int16_t h2 = 0;
  fm1102u(chan, 1, &d2, st);
  fm1104u(chan, 1, &i2, st);
  fm1106u(chan, 1, &f2, st);
  fm1107u(chan, 1, &h2, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(d2, 1.0);
  EXPECT_EQ(i2, 0x01020304);
  EXPECT_EQ(f2, 2.0f);
  EXPECT_EQ(h2, 0x0102);
  // At the end of the file nothing is read and nothing converted.
  i2 = 5;
  fm1104u(chan, 1, &i2, st);
  EXPECT_EQ(st, CFI_END_OF_FILE);
  EXPECT_EQ(i2, 5);
  close(chan);
}

TEST_F(ChannelIo, BufferSizeIsSetBeforeTheFirstTransfer) {
  int32_t chan = open_binary("big", 2), st = 0;
  fm1430(chan, 0, st);
  EXPECT_EQ(st, CFI_BAD_PARAMETER);
  fm1430(chan, 17, st);
  EXPECT_EQ(st, CFI_BAD_PARAMETER);
  fm1430(chan, 2, st);  // smaller than the present buffer: kept
  EXPECT_EQ(st, 0);
  fm1430(chan, 16, st);
  EXPECT_EQ(st, 0);
  // Writes in small pieces through the larger buffer keep every byte.
  std::string data = pattern(20000, 3);
  for (size_t at = 0; at < data.size(); at += 100) {
    fm1203(chan, 100, data.data() + at, st);
    ASSERT_EQ(st, 0);
  }
  fm1430(chan, 4, st);
  EXPECT_EQ(st, CFI_INVALID_REQUEST);
  close(chan);
  EXPECT_EQ(slurp(dir_ / "big"), data);
  int32_t text = 0;
  fm1010(C("t"), 2, 60, text);
  fm1430(text, 2, st);
  EXPECT_EQ(st, CFI_FILE_NOT_OPEN);
  fm1400(text, 0, st);
}

struct Rec {
  int32_t count;
  char data[140];
};

TEST_F(ChannelIo, LengthPrefixedRecordsRoundTrip) {
  int32_t chan = open_binary("r", 2), st = 0;
  Rec a{5, "hello"};
  Rec b{8, "12345678"};
  fm1205(chan, &a, st);
  fm1205(chan, &b, st);
  Rec big{133, {}};
  fm1205(chan, &big, st);
  EXPECT_EQ(st, 0);
  close(chan);
  std::string file = slurp(dir_ / "r");
  EXPECT_EQ(file.size(), 12u + 12u + 4u + 136u);
  EXPECT_EQ(file.substr(4, 8), std::string("hello\0\0\0", 8));  // zero padding

  chan = open_binary("r", 1);
  Rec in{};
  fm1105(chan, &in, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::string(in.data, static_cast<size_t>(in.count)), "hello");
  // fm1105a: room for 3, the record's count becomes 3 and the rest is not skipped.
  in.count = 3;
  fm1105a(chan, &in, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(in.count, 3);
  EXPECT_EQ(std::string(in.data, 3), "123");
  fm1303(chan, 5, st);
  fm1105(chan, &in, st);
  EXPECT_EQ(st, CFI_RECORD_TOO_LONG);
  close(chan);

  // A record cut short by the end of the file.
  spit(dir_ / "cut", std::string("\x0a\0\0\0abc", 7));
  chan = open_binary("cut", 1);
  fm1105(chan, &in, st);
  EXPECT_EQ(st, CFI_UNEXPECTED_EOF);
  fm1441(chan, 5, 0, st);
  close(chan);
}

TEST_F(ChannelIo, BlockChannels) {
  int32_t chan = 0, st = 0;
  fm1020(C("b"), 2, 0, chan);
  ASSERT_GE(chan, 0);
  std::string one = pattern(512, 1), two = pattern(100, 2);
  fm1220(chan, 1, 512, one.data(), st);
  EXPECT_EQ(st, 0);
  fm1221(chan, 0, 100, two.data(), st);
  EXPECT_EQ(st, 0);
  char buf[512];
  fm1120(chan, 1, 512, buf, st);
  EXPECT_EQ(st, 512);
  EXPECT_EQ(std::string(buf, 512), one);
  fm1121(chan, 5, 512, buf, st);
  EXPECT_EQ(st, CFI_END_OF_FILE);
  fm1120(chan, 0, 100, buf, st);  // runs with -23 stored
  EXPECT_EQ(st, 100);
  int32_t at = -1;
  fm1310a(chan, at, st);
  EXPECT_EQ(at, 0);
  fm1320(chan, st);
  EXPECT_EQ(st, CFI_INVALID_REQUEST);
  fm1103(chan, 1, buf, st);
  EXPECT_EQ(st, CFI_FILE_NOT_OPEN);
  fm1441(chan, 5, 0, st);
  close(chan);
  std::string file = slurp(dir_ / "b");
  EXPECT_EQ(file.size(), 1024u);
  EXPECT_EQ(file.substr(0, 100), two);
  EXPECT_EQ(file.substr(512), one);
}

TEST_F(ChannelIo, RecordChannels) {
  int32_t chan = 0, st = 0;
  fm1030(C("v"), 2, 60, 0, chan);
  ASSERT_GE(chan, 0);
  fm1230(chan, 3, "abc", st);
  fm1230(chan, 0, "", st);
  fm1230(chan, 10000, "", st);
  EXPECT_EQ(st, CFI_BAD_PARAMETER);
  fm1230(chan, 5, "12345", st);
  close(chan);
  EXPECT_EQ(slurp(dir_ / "v"), "0003abc000000051234" "5");

  fm1030(C("v"), 1, 60, 0, chan);
  char buf[200];
  int32_t len = -1;
  fm1130(chan, len, buf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(len)), "abc");
  int32_t mark = 0;
  fm1310a(chan, mark, st);
  EXPECT_EQ(mark, 7);
  fm1130(chan, len, buf, st);
  EXPECT_EQ(len, 0);
  fm1130(chan, len, buf, st);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(len)), "12345");
  fm1130(chan, len, buf, st);
  EXPECT_EQ(st, CFI_END_OF_FILE);
  fm1311a(chan, mark, st);  // clears the end of file
  EXPECT_EQ(st, 0);
  fm1130(chan, len, buf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(len, 0);
  close(chan);

  spit(dir_ / "bad", "00x2ab");
  fm1030(C("bad"), 1, 60, 0, chan);
  fm1130(chan, len, buf, st);
  EXPECT_EQ(st, CFI_INVALID_FILE_FORMAT);
  fm1441(chan, 5, 0, st);
  close(chan);

  // Fixed records are the record length: a short one is padded with blanks, a long one cut.
  fm1030(C("fixed"), 2, 60, 4, chan);
  fm1230(chan, 2, "ab", st);
  fm1230(chan, 6, "cdefgh", st);
  close(chan);
  EXPECT_EQ(slurp(dir_ / "fixed"), "ab  cdef");

  // Fixed records of 4: positions are record numbers.
  spit(dir_ / "fix", "aaaabbbbcccc");
  fm1030(C("fix"), 1, 60, 4, chan);
  fm1311a(chan, 2, st);
  fm1130(chan, len, buf, st);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(len)), "cccc");
  fm1310a(chan, mark, st);
  EXPECT_EQ(mark, 3);
  close(chan);
}

TEST_F(ChannelIo, TextPositionsReturnToALine) {
  spit(dir_ / "t.txt", "first\nsecond\nthird\n");
  int32_t chan = 0, st = 0, len = 0, mark = 0;
  fm1010(C("t.txt"), 1, 60, chan);
  char buf[200];
  fm1110(chan, len, buf, st);
  fm1310a(chan, mark, st);
  EXPECT_EQ(mark, 6);
  fm1110(chan, len, buf, st);
  fm1110(chan, len, buf, st);
  fm1110(chan, len, buf, st);
  EXPECT_EQ(st, CFI_END_OF_FILE);
  int32_t pos[2] = {0, 6};
  fm1311(chan, pos, st);
  EXPECT_EQ(st, 0);
  fm1110(chan, len, buf, st);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(len)), "second");
  close(chan);
}

TEST_F(ChannelIo, DirectoryEntries) {
  fs::create_directory(dir_ / "lib");
  fs::create_directory(dir_ / "lib" / "sub");
  spit(dir_ / "lib" / "mill.mdf", "12345");
  spit(dir_ / "lib" / "Lathe.MDF", "1");
  spit(dir_ / "lib" / "part.clf", "");
  spit(dir_ / "lib" / ".hidden", "");
  spit(dir_ / "lib" / std::string(31, 'x'), "");
  spit(dir_ / "lib" / "sub" / "inner.cl", "");

  auto list = [&](int32_t option, const std::string& pat) {
    int32_t chan = 0, st = 0;
    fm1060(C("lib"), option, 0, C(pat), chan);
    EXPECT_GE(chan, 0);
    std::set<std::string> names;
    FileHdr h{};
    for (;;) {
      fm1160(chan, h, st);
      if (st != 0) break;
      names.insert(h.entry.str() + ":" + std::to_string(h.type) + ":" +
                   (h.type == 100 ? std::string("dir") : std::to_string(h.size)));
    }
    EXPECT_EQ(st, 2);
    fm1160(chan, h, st);
    EXPECT_EQ(st, 2);  // sticks
    close(chan);
    return names;
  };
  // Type from the extension (in either case), 100 for a directory; sizes unless names only.
  EXPECT_EQ(list(0, ""), (std::set<std::string>{"Lathe.MDF:26:1", "mill.mdf:26:5", "part.clf:21:0",
                                                "sub:100:dir"}));
  EXPECT_EQ(list(FM_DIR_PATTERNS | FM_DIR_NAMES_ONLY, "*.mdf,p?rt.*"),
            (std::set<std::string>{"Lathe.MDF:26:0", "mill.mdf:26:0", "part.clf:21:0"}));

  int32_t top = 0, sub = 0, st = 0;
  fm1060(C("lib"), 0, 0, C(""), top);
  fm1061(top, C("sub"), sub);
  ASSERT_GE(sub, 0);
  FileHdr h{};
  fm1160(sub, h, st);
  EXPECT_EQ(h.entry.str(), "inner.cl");
  fm1160(sub, h, st);
  EXPECT_EQ(st, 1);
  cmsg spec;
  fm1161(sub, C("inner.cl"), spec, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(spec.str(), (dir_ / "lib" / "sub" / "inner.cl").string());
  close(top);  // closes the sub-listing too
  fm1160(sub, h, st);
  EXPECT_EQ(st, CFI_FILE_NOT_OPEN);
}

}  // namespace

namespace {

// A part file's product header, in little-endian (format code 0, the local format) or
// big-endian order (format code 8: table entry 4), followed by some data.
std::string part_file(bool big_endian, int16_t release = 12) {
  std::string h(340, '\0');
  auto put16 = [&](size_t at, int16_t v) {
    auto u = static_cast<uint16_t>(v);
    h[at + (big_endian ? 0 : 1)] = static_cast<char>(u >> 8);
    h[at + (big_endian ? 1 : 0)] = static_cast<char>(u & 0xFF);
  };
  put16(0, 304);
  h.replace(2, 6, "VNRX  ");
  put16(8, release);
  put16(28, big_endian ? 8 : 0);
  put16(30, 77);
  put16(32, 5);
  h.replace(34, 5, "hello");
  put16(166, 3);
  h.replace(168, 3, "two");
  put16(300, 9000);
  put16(302, 123);
  return h;
}

TEST_F(ChannelIo, ProductHeaderOfPartFiles) {
  for (bool be : {false, true}) {
    SCOPED_TRACE(be ? "big-endian" : "little-endian");
    spit(dir_ / "p.prt", part_file(be));
    int32_t st = 0, v = 0;
    fm2400(C("p.prt"), 2, v, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(v, 12);
    fm1557(C("p.prt"), 2, 0, v, st);
    EXPECT_EQ(v, be ? 4 : MACH_ask_local_machine());
    fm1558(C("p.prt"), 2, 0, v, st);
    EXPECT_EQ(v, 77);
    cmsg t;
    fm1559(C("p.prt"), 2, 0, t, st);
    EXPECT_EQ(t.str(), "hello");
    fm1556(C("p.prt"), 2, 0, t, st);
    EXPECT_EQ(t.str(), "two");
    FileHdr h{};
    fm1550(C("p.prt"), 2, 0x80 | 4 | 0x20 | 0x40 | 0x10, h, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(h.size, 340);
    EXPECT_EQ(h.numeric, 77);
    EXPECT_EQ(h.times[0], 9000);
    EXPECT_EQ(h.times[1], 123);
    EXPECT_EQ(h.valid & 0xF4, 0xF4);

    // Written fields keep the file's byte order; the format field cannot be written.
    t = C("new text");
    fm1559(C("p.prt"), 2, 1, t, st);
    EXPECT_EQ(st, 0);
    v = 4321;
    fm1558(C("p.prt"), 2, 1, v, st);
    EXPECT_EQ(st, 0);
    fm1557(C("p.prt"), 2, 1, v, st);
    EXPECT_EQ(st, CFI_INVALID_REQUEST);
    std::string file = slurp(dir_ / "p.prt");
    EXPECT_EQ(file.size(), 340u);
    EXPECT_EQ(file.substr(34, 10), "new text  ");
    EXPECT_EQ(file.substr(30, 2), be ? std::string("\x10\xe1", 2) : std::string("\xe1\x10", 2));
    EXPECT_EQ(file.substr(0, 30), part_file(be).substr(0, 30));

    // fm1551 writes the same fields from a header record, the format field excepted.
    FileHdr w{};
    w.text2 = C("second");
    w.numeric = 5;
    fm1551(C("p.prt"), 2, 0x40 | 4, w, st);
    EXPECT_EQ(st, 0);
    fm1556(C("p.prt"), 2, 0, t, st);
    EXPECT_EQ(t.str(), "second");
    fm1558(C("p.prt"), 2, 0, v, st);
    EXPECT_EQ(v, 5);
    fm1551(C("p.prt"), 2, 0x80, w, st);
    EXPECT_EQ(st, CFI_INVALID_REQUEST);

    // Items 13 and 14 of an open channel; its position stays where it was.
    int32_t chan = open_binary("p.prt", 1);
    char buf[8];
    fm1103(chan, 7, buf, st);
    fm1440(chan, 13, v, st);
    EXPECT_EQ(v, be ? 4 : MACH_ask_local_machine());
    fm1440(chan, 14, v, st);
    EXPECT_EQ(v, 12);
    int32_t at = 0;
    fm1310a(chan, at, st);
    EXPECT_EQ(at, 7);
    close(chan);
  }
  int32_t st = 0, v = 0;
  spit(dir_ / "old.prt", part_file(false, 10));
  fm2400(C("old.prt"), 2, v, st);
  EXPECT_EQ(st, CFI_PRE_V9_PART_FILE);
  spit(dir_ / "plain.prt", std::string(400, 'x'));
  fm2400(C("plain.prt"), 2, v, st);
  EXPECT_EQ(st, CFI_NOT_A_PART_FILE);
  fm2400(C("plain.prt"), 21, v, st);
  EXPECT_EQ(st, CFI_INVALID_REQUEST);
  // A file without a header still gives its header record.
  FileHdr h{};
  fm1550(C("plain.prt"), 2, 0x80, h, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(h.size, 400);
  // The protection of any file is changed from its octal digits; product-header fields only
  // on part files.
  h.protection.length = 3;
  std::memcpy(h.protection.chars, "640", 3);
  fm1551(C("plain.prt"), 21, 2, h, st);
  EXPECT_EQ(st, 0);
  struct stat s {};
  ::stat((dir_ / "plain.prt").c_str(), &s);
  EXPECT_EQ(s.st_mode & 0777, 0640u);
  fm1551(C("plain.prt"), 21, 0x20, h, st);
  EXPECT_EQ(st, CFI_INVALID_REQUEST);
  std::memcpy(h.protection.chars, "68x", 3);
  fm1551(C("plain.prt"), 21, 2, h, st);
  EXPECT_EQ(st, CFI_BAD_PARAMETER);
}

}  // namespace

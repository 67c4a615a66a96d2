// The tape punch and reader. As on Windows no device opens; a device of the test's own stands
// in for the primitives to show the copy to the punch and the reader's leader and trailer.
#include <deque>
#include <string>
#include <vector>

#include "tests/unit/tape/tape_fixture.h"

namespace {

using tape_test::slurp;
using tape_test::spit;

// A punch and reader: the words the reader gives (zero words, blank tape, when none are left)
// and the frames punched.
class TestDevice final : public TapeDevice {
 public:
  std::deque<int32_t> tape;
  std::vector<int> punched;
  int opened = 0, closed = 0, buffers = 0;

  int32_t open() override {
    ++opened;
    return 7;
  }
  void close(int32_t handle) override {
    EXPECT_EQ(handle, 7);
    ++closed;
  }
  void read(std::span<int32_t, kReaderWords> buffer, int32_t) override {
    ++buffers;
    for (int32_t& w : buffer) {
      w = tape.empty() ? 0 : tape.front();
      if (!tape.empty()) tape.pop_front();
    }
  }
  void write(int32_t count, const uint8_t* frames, int32_t) override {
    for (int k = 0; k < count; ++k) punched.push_back(frames[k]);
  }
};

// The word of four frames in file order.
int32_t word(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  const uint8_t f[4] = {a, b, c, d};
  int32_t w;
  std::memcpy(&w, f, 4);
  return w;
}

class Devices : public tape_test::TapeTest {
 protected:
  TestDevice device;
  void use_device() { set_tape_device(&device); }
  void TearDown() override {
    set_tape_device(nullptr);
    TapeTest::TearDown();
  }
  // The words ptpin delivers until the end of the tape.
  std::vector<int32_t> read_tape() {
    int32_t handle = 0;
    ptpopn(handle, "READER");
    std::vector<int32_t> words;
    int32_t status = -1;
    for (int guard = 0; guard < 1000; ++guard) {
      uint8_t frames[4];
      ptpin(handle, status, frames);
      if (status == -1) break;
      words.push_back(word(frames[0], frames[1], frames[2], frames[3]));
    }
    ptpcls(handle);
    return words;
  }
};

TEST_F(Devices, NoDeviceOpens) {
  char punch_device[kDeviceNameLength], reader_device[kDeviceNameLength];
  setdev(punch_device, reader_device);
  EXPECT_EQ(std::string(punch_device, kDeviceNameLength), std::string(kDeviceNameLength, ' '));
  EXPECT_EQ(std::string(reader_device, kDeviceNameLength), std::string(kDeviceNameLength, ' '));
  capture();
  int32_t handle = 5;
  ptpopn(handle, std::string_view(punch_device, kDeviceNameLength));
  EXPECT_EQ(handle, -1);
  int32_t status = 0;
  uint8_t frames[4] = {1, 2, 3, 4};
  ptpin(handle, status, frames);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(console(), " ERROR OPENING PUNCH/READER\n");
}

TEST_F(Devices, ReaderLeaderAndTrailer) {
  use_device();
  const int32_t data = word(69, 1, 32, 128), more = word(69, 2, 32, 128);
  // Twenty blank words of leader, a data word, a blank word, a data word, then blank tape:
  // the leader is not delivered, the blank word between the data words is, and the tape
  // ends after fifteen blank words.
  for (int k = 0; k < 20; ++k) device.tape.push_back(0);
  device.tape.insert(device.tape.end(), {data, 0, more});
  std::vector<int32_t> want = {data, 0, more};
  want.insert(want.end(), 15, 0);
  EXPECT_EQ(read_tape(), want);
  EXPECT_EQ(device.opened, 1);
  EXPECT_EQ(device.closed, 1);
}

TEST_F(Devices, BlankTapeEndsTheRead) {
  use_device();
  EXPECT_TRUE(read_tape().empty());
  EXPECT_EQ(device.buffers, 100);
}

TEST_F(Devices, TapeReadIntoText) {
  use_device();
  eia_eob();
  device.tape.insert(device.tape.end(), {0, 0, word(69, 1, 32, 128)});
  int32_t code_set = kCodeEia;
  xlnca("tape.txt", std::string(kDeviceNameLength, ' '), code_set, kFromReader);
  // The 60 blank frames of the trailer come as <NUL> tokens, a line ending at 127 characters
  // or more (26 tokens).
  auto nul = [](int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += "<NUL>";
    return s;
  };
  EXPECT_EQ(slurp(dir_ / "tape.txt"), "N10<EOB>\n" + nul(26) + "\n" + nul(26) + "\n" + nul(8) + "\n\n");
}

TEST_F(Devices, PunchingCopiesTheImageToThePunch) {
  use_device();
  eia_eob();
  spit(dir_ / "part.ptp", "N1<EOB>\nN2<EOB>\n");
  spit(dir_ / "part.bin", "OLD");
  punch("part.ptp", "PUNCH", 1);
  // N 69, 1 1, <EOB> 128, N 69, 2 2, <EOB> 128, two fill rows. The punch's copy of the image
  // is not kept: a file of its name stays as it was.
  EXPECT_EQ(device.punched, (std::vector<int>{69, 1, 128, 69, 2, 128, 127, 127}));
  EXPECT_EQ(slurp(dir_ / "part.bin"), "OLD");
  EXPECT_EQ(files(), (std::vector<std::string>{"part.bin", "part.ptp"}));
}

TEST_F(Devices, PunchingWithoutPunch) {
  L(579) = 0;
  spit(dir_ / "part.ptp", "N1\n");
  capture();
  punch("part.ptp", std::string(kDeviceNameLength, ' '), 3);
  EXPECT_EQ(console(), " ERROR OPENING PUNCH/READER\n");
  EXPECT_EQ(L(579), 1);
  EXPECT_EQ(files(), std::vector<std::string>{"part.ptp"});
}

}  // namespace

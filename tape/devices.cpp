// The tape punch and reader: device names, the primitives, the copy of an image to the punch
// and the reader's frames four at a time with its blank leader and trailer.
#include <algorithm>
#include <cstring>

#include "syss/cfix/fm.h"
#include "syss/mach/mach.h"
#include "tape/tape.h"
#include "tape/tape_codes.h"

namespace {

TapeDevice* g_device = nullptr;

// Blank tape that ends a read: 60 blank frames in a row.
constexpr int32_t kTrailerFrames = 60;
// A reader that gives nothing but blank leader for this many buffers (6000 frames, fifty
// feet of tape) holds no data: the read ends there.
constexpr int32_t kLeaderBuffers = 100;

// The reader buffer of one tape read: 15 words, the current word (1 to 15) and the blank
// frames met in a row.
struct ReaderBuffer {
  int32_t words[kReaderWords] = {};
  int32_t index = 1;
  int32_t blanks = 0;
};
ReaderBuffer g_reader;

void fill_buffer(int32_t handle) {
  std::fill(std::begin(g_reader.words), std::end(g_reader.words), 0);
  ptrd("<", g_reader.words, handle);
  g_reader.index = 1;
}

int32_t current_word() { return g_reader.words[g_reader.index - 1]; }

void set_name(std::span<char, kDeviceNameLength> name, std::string_view text) {
  std::fill(name.begin(), name.end(), ' ');
  std::copy(text.begin(), text.end(), name.begin());
}

}  // namespace

TapeDevice* set_tape_device(TapeDevice* device) {
  TapeDevice* previous = g_device;
  g_device = device;
  return previous;
}

void ptrop(int32_t& handle) { handle = g_device != nullptr ? g_device->open() : 0; }

void ptrcl(int32_t handle) {
  if (g_device != nullptr) g_device->close(handle);
}

void ptrd(std::string_view, std::span<int32_t, kReaderWords> buffer, int32_t handle) {
  if (g_device != nullptr) g_device->read(buffer, handle);
}

void ptwr(int32_t count, const uint8_t* frames, int32_t handle) {
  if (g_device != nullptr) g_device->write(count, frames, handle);
}

void setdev(std::span<char, kDeviceNameLength> punch_device,
            std::span<char, kDeviceNameLength> reader_device) {
  const std::string_view name = mach_ftn_is_vms() ? "VNPTR" : mach_ftn_is_unix() ? "/dev/ptp" : "";
  set_name(punch_device, name);
  set_name(reader_device, name);
}

void ptpopn(int32_t& handle, std::string_view) {
  ptrop(handle);
  if (handle == 0) {
    tape_io::say(" ERROR OPENING PUNCH/READER");
    handle = -1;
  }
}

void ptpcls(int32_t& handle) { ptrcl(handle); }

void ptpout(std::string_view device, int32_t image_channel) {
  int32_t handle = 0;
  ptpopn(handle, device);
  if (handle < 0) return;
  for (;;) {
    uint8_t frames[4];
    int32_t status = 0;
    fm1101(image_channel, 1, frames, status);
    if (status != 0) break;
    ptwr(4, frames, handle);
  }
  ptpcls(handle);
}

void ptpin(int32_t handle, int32_t& status, std::span<uint8_t, 4> frames) {
  if (handle < 0) {
    status = -1;
    return;
  }
  std::fill(frames.begin(), frames.end(), 0);
  if (status == -1) {
    status = 0;
    g_reader.blanks = 0;
    fill_buffer(handle);
    int32_t leader_buffers = 1;
    while (current_word() == 0) {
      if (++g_reader.index <= kReaderWords) continue;
      if (leader_buffers++ == kLeaderBuffers) {
        status = -1;
        return;
      }
      fill_buffer(handle);
    }
  } else {
    if (g_reader.blanks >= kTrailerFrames) {
      status = -1;
      return;
    }
    if (++g_reader.index > kReaderWords) fill_buffer(handle);
  }
  const int32_t word = current_word();
  std::memcpy(frames.data(), &word, 4);
  g_reader.blanks = word == 0 ? g_reader.blanks + 4 : 0;
}

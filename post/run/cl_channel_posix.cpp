// STAND-IN FOR THE FILE-CHANNEL LAYER: the CL file's channel over C stdio (buffered).
// Replace the bodies with the channel routines (fm1000 access 1 type 21, fm1101, fm1103,
// fm1310a, fm1311a, fm1400) once the layer is in the tree; the interface in cl_channel.h
// stays as it is.
#include <cerrno>
#include <cstdio>
#include <string>

#include "post/run/cl_channel.h"

namespace {

// Serves the channel calls from a fixed table of stdio files, where the channel number is the
// index of a slot and a null file marks the slot free. Opening takes the lowest free slot;
// reading, positioning and closing look the slot up first and report kClfNotOpen if it is not in
// use. Each slot also keeps the status of a failed read or seek, which later reads return without
// touching the file.
constexpr int kChannels = 20;
struct Channel {
  std::FILE* file = nullptr;
  int32_t error = 0;  // a failed transfer sticks until the channel is positioned
};
Channel channels[kChannels];

Channel* open_channel(int32_t channel) {
  if (channel < 0 || channel >= kChannels || channels[channel].file == nullptr) return nullptr;
  return &channels[channel];
}

// All or nothing in its status: a short read counts as a failure even though some bytes may
// already be in the target. The kept error is tested before the size, so an empty read reports it
// too.
void read_exact(int32_t channel, size_t size, void* to, int32_t& status) {
  Channel* c = open_channel(channel);
  if (c == nullptr) { status = kClfNotOpen; return; }
  if (c->error != 0) { status = c->error; return; }
  if (size == 0) { status = 0; return; }
  const size_t got = std::fread(to, 1, size, c->file);
  if (got != size) {
    c->error = std::ferror(c->file) ? -5 : kClfEndOfFile;
    status = c->error;
    return;
  }
  status = 0;
}

}  // namespace

void clf_open(std::string_view name, int32_t& channel, int32_t& status) {
  int32_t free_channel = -1;
  for (int32_t i = 0; i < kChannels; ++i) {
    if (channels[i].file == nullptr) { free_channel = i; break; }
  }
  if (free_channel < 0) { channel = status = -13; return; }
  // A string_view need not end in a null character, which fopen requires.
  const std::string path(name);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) { channel = status = (errno == ENOENT ? -2 : -5); return; }
  channels[free_channel] = Channel{f, 0};
  channel = free_channel;
  status = 0;
}

void clf_read_words(int32_t channel, int32_t count, int32_t* words, int32_t& status) {
  // A negative count would become a huge size_t in the cast.
  if (count < 0) { status = -5; return; }
  read_exact(channel, static_cast<size_t>(count) * 4, words, status);
}

void clf_read_bytes(int32_t channel, int32_t count, void* bytes, int32_t& status) {
  if (count < 0) { status = -5; return; }
  read_exact(channel, static_cast<size_t>(count), bytes, status);
}

void clf_position(int32_t channel, int32_t& position, int32_t& status) {
  Channel* c = open_channel(channel);
  if (c == nullptr) { status = kClfNotOpen; return; }
  const long p = std::ftell(c->file);
  // The position must fit 32 bits; otherwise the caller's variable is left unchanged.
  if (p < 0 || p > INT32_MAX) { status = -5; return; }
  position = static_cast<int32_t>(p);
  status = 0;
}

void clf_set_position(int32_t channel, int32_t position, int32_t& status) {
  Channel* c = open_channel(channel);
  if (c == nullptr) { status = kClfNotOpen; return; }
  // Only an end of file can be undone by positioning; after status -5 or -157 the channel can just
  // be closed.
  if (c->error != 0 && c->error != kClfEndOfFile) { status = c->error; return; }
  if (position < 0 || std::fseek(c->file, position, SEEK_SET) != 0) { status = c->error = -157; return; }
  // read_exact uses ferror to tell a read error from an end of file, so no old flag may remain.
  std::clearerr(c->file);
  c->error = 0;
  status = 0;
}

void clf_close(int32_t& channel, int32_t& status) {
  Channel* c = open_channel(channel);
  if (c == nullptr) { status = kClfNotOpen; return; }
  // The stream is gone even when fclose fails, so the slot is freed either way.
  status = std::fclose(c->file) == 0 ? 0 : -5;
  *c = Channel{};
  channel = -1;
}

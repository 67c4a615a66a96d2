// STAND-IN over POSIX for the text channels of the file-channel layer: the ISO reader's
// open, read-a-line and close. Replace the three bodies with fm1010 (open text for
// reading), fm1110 (read a line) and the channel close once that layer is in the tree;
// the reader itself only calls the declarations in iso_reader.h.
#include <cerrno>
#include <cstdio>
#include <string>

#include "post/run/iso_reader.h"

namespace {
constexpr int32_t kEndOfFile = -23;
constexpr int32_t kNotOpen = -14;
constexpr int32_t kOpenFailed = -2;
constexpr int kChannels = 8;
FILE* g_files[kChannels] = {};
}  // namespace

void iso_text_open(std::string_view name, int32_t& channel, int32_t& status) {
  int slot = 0;
  while (slot < kChannels && g_files[slot] != nullptr) ++slot;
  const std::string path(name);
  FILE* f = slot < kChannels ? std::fopen(path.c_str(), "rb") : nullptr;
  if (f == nullptr) {
    status = kOpenFailed;
    channel = status;
    return;
  }
  g_files[slot] = f;
  channel = slot;
  status = 0;
}

void iso_text_read_line(int32_t channel, char* line, int32_t capacity, int32_t& length, int32_t& status) {
  length = 0;
  if (channel < 0 || channel >= kChannels || g_files[channel] == nullptr) {
    status = kNotOpen;
    return;
  }
  FILE* f = g_files[channel];
  int c = std::fgetc(f);
  if (c == EOF) {
    status = kEndOfFile;
    return;
  }
  // A line longer than the capacity keeps its first characters; the rest is dropped.
  while (c != EOF && c != '\n') {
    if (length < capacity) line[length] = static_cast<char>(c);
    ++length;
    c = std::fgetc(f);
  }
  if (length > capacity) length = capacity;
  if (length > 0 && line[length - 1] == '\r') --length;
  // A Ctrl-Z that ends the file is not part of the text.
  if (c == EOF && length > 0 && line[length - 1] == '\x1a') --length;
  if (c == EOF && length == 0) {
    status = kEndOfFile;
    return;
  }
  status = 0;
}

void iso_text_close(int32_t& channel, int32_t& status) {
  status = 0;
  if (channel >= 0 && channel < kChannels && g_files[channel] != nullptr) {
    if (std::fclose(g_files[channel]) != 0) status = kNotOpen;
    g_files[channel] = nullptr;
  }
  channel = -1;
}

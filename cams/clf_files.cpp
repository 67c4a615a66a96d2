// The converter's file access over the file-channel layer. A converter channel is the
// layer's channel number plus one, so that 0 is never a valid channel here.
#include "cams/clf_files.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "syss/cfix/fm.h"
#include "syss/shar/cmsg.h"

namespace clf_files {
namespace {

constexpr int32_t kLayerChannels = 20;
constexpr int32_t kReadLimit = 4096;  // characters read of a line, to see what lies past the limit
bool g_open[kLayerChannels] = {};

// File types of the layer: binary CL file (converted between machine formats when
// VNRX_MACHINE_FORMAT names a foreign one), binary and text files without a default
// extension.
constexpr int32_t kTypeClFile = 21;
constexpr int32_t kTypeBinary = 80;
constexpr int32_t kTypeText = 60;

bool counted(const char* name, cmsg& out) {
  if (name == nullptr || name[0] == '\0' || std::strlen(name) > static_cast<size_t>(L_SPEC)) return false;
  cmsg_ftn_convert_char_to_cmsg(name, L_SPEC, out);
  return true;
}

int32_t name_status(const char* name) {
  return (name != nullptr && std::strlen(name) > static_cast<size_t>(L_SPEC)) ? kNameTooLong : kOpenFailed;
}

int32_t opened(int32_t chan) {
  if (chan < 0) return chan;
  if (chan < kLayerChannels) g_open[chan] = true;
  return chan + 1;
}

bool valid(int32_t channel) {
  return channel >= 1 && channel <= kLayerChannels && g_open[channel - 1];
}

int32_t open_text(const char* name, int32_t access) {
  cmsg n;
  if (!counted(name, n)) return name_status(name);
  int32_t chan = -1;
  fm1010(n, access, kTypeText, chan);
  if (chan >= 0 && access == 1) {
    // Lines are read beyond the limit, so that a longer line can be told apart from one
    // that only has blanks after it.
    int32_t status = 0;
    fm1441(chan, 8, kReadLimit, status);
  }
  return opened(chan);
}

bool ends_with_clf(const char* name) {
  size_t len = std::strlen(name);
  return len > 4 && strcasecmp(name + len - 4, ".clf") == 0;
}

}  // namespace

int32_t open_text_read(const char* name) { return open_text(name, 1); }

int32_t read_line(int32_t channel, char* buf, int32_t& length, bool* longer) {
  length = 0;
  buf[0] = '\0';
  if (longer) *longer = false;
  if (!valid(channel)) return kBadChannel;
  char line[kReadLimit + 1];
  int32_t status = 0, n = 0;
  fm1110(channel - 1, n, line, status);
  if (status != 0) return status;
  if (n < 0) n = 0;
  if (n > kLineLimit) {
    // Blanks and control characters after the limit are no loss; anything else is.
    bool lost = n >= kReadLimit;
    for (int32_t i = kLineLimit; i < n && !lost; ++i) lost = static_cast<signed char>(line[i]) > ' ';
    if (longer) *longer = lost;
    n = kLineLimit;
  }
  std::memcpy(buf, line, static_cast<size_t>(n));
  buf[n] = '\0';
  length = n;
  return 0;
}

int32_t rewind(int32_t channel) {
  if (!valid(channel)) return kBadChannel;
  int32_t status = 0;
  fm1320(channel - 1, status);
  return status;
}

int32_t create_text(const char* name) { return open_text(name, 2); }

int32_t create_binary_replace(const char* name) {
  cmsg n;
  if (!counted(name, n)) return name_status(name);
  int32_t chan = -1;
  // A name of a binary CL file is opened as one, so that the layer converts it to a foreign
  // machine format where one is named; any other name is taken as it stands.
  fm1000(n, 3, ends_with_clf(name) ? kTypeClFile : kTypeBinary, chan);
  return opened(chan);
}

int32_t create_text_replace(const char* name) { return open_text(name, 3); }

int32_t open_console() {
  // The layer attaches the name "<2" to the process's error stream.
  return open_text("<2", 4);
}

int32_t write_line(int32_t channel, const char* text, int32_t length) {
  if (!valid(channel)) return kBadChannel;
  int32_t status = 0;
  fm1210(channel - 1, length, text, status);
  return status;
}

int32_t write_words(int32_t channel, int32_t count, const int32_t* words) {
  if (!valid(channel)) return kBadChannel;
  int32_t status = 0;
  fm1201(channel - 1, count, words, status);
  return status;
}

int32_t close(int32_t& channel, int32_t disposition) {
  if (!valid(channel)) {
    channel = -1;
    return kBadChannel;
  }
  int32_t chan = channel - 1, status = 0;
  g_open[chan] = false;
  fm1400(chan, disposition, status);
  channel = -1;
  return status;
}

int32_t exists(const char* name) {
  cmsg n;
  if (!counted(name, n)) return 1;
  int32_t status = 0;
  fm1500(n, 0, status);
  return status == 0 ? 0 : 1;
}

int32_t remove(const char* name) {
  cmsg n;
  if (!counted(name, n)) return name_status(name);
  int32_t status = 0;
  fm1510(n, 0, status);
  return status;
}

int64_t size(const char* name) {
  struct stat st;
  if (name == nullptr || name[0] == '\0' || ::stat(name, &st) != 0) return kOpenFailed;
  return static_cast<int64_t>(st.st_size);
}

void close_all() {
  for (int32_t i = 0; i < kLayerChannels; ++i) {
    if (g_open[i]) {
      int32_t ch = i + 1;
      close(ch, 1);
    }
  }
}

}  // namespace clf_files

void CLF_errline(int32_t channel, const char* format, ...) {
  char text[512];
  va_list a;
  va_start(a, format);
  int n = std::vsnprintf(text, sizeof text, format, a);
  va_end(a);
  if (n < 0) return;
  if (n >= static_cast<int>(sizeof text)) n = sizeof text - 1;
  clf_files::write_line(channel, text, n);
}

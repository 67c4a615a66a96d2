// The ISO reader's text file, over the text channels of the file-channel layer: fm1010
// opens the file for reading (file type 96, ISO 4343 CL text), fm1110 reads a line, fm1400
// closes the channel.
#include <algorithm>

#include "post/run/iso_reader.h"
#include "syss/cfix/fm.h"
#include "syss/shar/cmsg.h"

namespace {
constexpr int32_t kIsoFileType = 96;
constexpr int32_t kAccessRead = 1;
constexpr int32_t kKeep = 0;
}  // namespace

void iso_text_open(std::string_view name, int32_t& channel, int32_t& status) {
  fm1010(counted(name), kAccessRead, kIsoFileType, channel);
  status = channel < 0 ? channel : 0;
}

void iso_text_read_line(int32_t channel, char* line, int32_t& length, int32_t& status) {
  // The channel writes up to its own line limit, kIsoLineRoom characters: line has room
  // for that.
  int32_t n = 0;
  fm1110(channel, n, line, status);
  length = status < 0 ? 0 : std::clamp(n, 0, kIsoLineRoom);
}

void iso_text_close(int32_t& channel, int32_t& status) {
  status = 0;
  if (channel >= 0) fm1400(channel, kKeep, status);
  channel = -1;
}

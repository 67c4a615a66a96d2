// The CL file's channel over the file-channel layer: a binary channel (type 21) read in
// 32-bit words and bytes (counts that are multiples of 4), positioned by byte offset.
#include "post/run/cl_channel.h"

#include "syss/cfix/fm.h"
#include "syss/shar/cmsg.h"

namespace {
constexpr int32_t kRead = 1;
constexpr int32_t kBinaryClFile = 21;
constexpr int32_t kKeep = 0;
}  // namespace

void clf_open(std::string_view name, int32_t& channel, int32_t& status) {
  // A name longer than a counted string holds is refused, never opened cut short.
  if (name.size() > static_cast<size_t>(L_SPEC)) {
    channel = status = CFI_INVALID_STRING_LENGTH;
    return;
  }
  fm1000(counted(name), kRead, kBinaryClFile, channel);
  status = channel < 0 ? channel : 0;
}

void clf_read_words(int32_t channel, int32_t count, int32_t* words, int32_t& status) {
  fm1101(channel, count, words, status);
}

void clf_read_bytes(int32_t channel, int32_t count, void* bytes, int32_t& status) {
  fm1100(channel, count, bytes, status);
}

void clf_position(int32_t channel, int32_t& position, int32_t& status) { fm1310a(channel, position, status); }

void clf_set_position(int32_t channel, int32_t position, int32_t& status) { fm1311a(channel, position, status); }

void clf_close(int32_t& channel, int32_t& status) { fm1400(channel, kKeep, status); }

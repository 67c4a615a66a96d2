// The file operations of the machine data files on the file-channel layer.
#include <algorithm>
#include <array>
#include <cstring>

#include "post/mdata/mdata.h"
#include "post/mdata/mdf_channel.h"
#include "syss/cfix/fm.h"

namespace mdf_channel {

int32_t open_binary(const cmsg& name, int32_t access, int32_t type) {
  int32_t chan = 0;
  fm1000(name, access, type, chan);
  return chan;
}

int32_t open_text(const cmsg& name, int32_t access, int32_t type) {
  int32_t chan = 0;
  fm1010(name, access, type, chan);
  return chan;
}

int32_t read_words(int32_t channel, int32_t* words, int32_t count) {
  if (count <= 0) return 0;
  int32_t status = 0;
  fm1101(channel, count, words, status);
  return status;
}

int32_t read_halfwords(int32_t channel, int16_t* halves, int32_t count) {
  if (count <= 0) return 0;
  int32_t status = 0;
  fm1107(channel, count, halves, status);
  return status;
}

int32_t read_word_or_end(int32_t channel, int32_t& word) {
  // A read of up to four bytes tells the end of the file from a file that ends within them.
  char bytes[4];
  int32_t got = 0;
  fm1109(channel, 4, bytes, got);
  if (got < 0) return got;
  if (got < 4) return kMdfTruncated;
  std::memcpy(&word, bytes, sizeof word);
  return 0;
}

int32_t write_words(int32_t channel, const int32_t* words, int32_t count) {
  if (count <= 0) return 0;
  int32_t status = 0;
  fm1201(channel, count, words, status);
  return status;
}

int32_t read_line(int32_t channel, std::span<char> buffer, int32_t& length) {
  // The layer stores up to the channel's line limit and a blank after a shorter line: read
  // into room for the longest line the machine data files allow, then hand over what fits.
  std::array<char, kMdfMaxLine + 1> line;
  int32_t n = 0, status = 0;
  fm1110(channel, n, line.data(), status);
  if (status < 0) return status;
  n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(std::min(buffer.size(), line.size() - 1)));
  std::memcpy(buffer.data(), line.data(), static_cast<size_t>(n));
  length = n;
  return 0;
}

int32_t set_line_limit(int32_t channel, int32_t limit) {
  int32_t status = 0;
  const int32_t item = 8;
  fm1441(channel, item, std::min(limit, kMdfMaxLine), status);
  return status;
}

int32_t close(int32_t& channel, int32_t disposition) {
  int32_t status = 0;
  fm1400(channel, disposition, status);
  return status;
}

int32_t translate_logical(const cmsg& name, int32_t type, cmsg& result) {
  int32_t status = 0;
  fm1840(name, type, result, status);
  return status;
}

}  // namespace mdf_channel

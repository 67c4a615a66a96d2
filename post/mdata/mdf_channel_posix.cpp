// STAND-IN: the file operations of mdf_channel.h over POSIX files, kept to what the
// machine data files need, until the file-channel layer's routines are in the tree.
// When they are, this file is replaced by calls of fm1000/fm1010 (open), fm1101 and
// fm1102 (read), fm1201 (write), fm1110 (line), fm1441 item 8 (line limit), fm1400
// (close) and fm1840 (logical name); nothing else needs to change.
//
// What it keeps of the layer: its statuses (-1 not found, -9 no read access, -10 no write
// access, -14 not open, -22 no channel free, -23 end of file, -29 I/O error, -172 a name
// too long); access 1 reads; access 3 writes a temporary file (created exclusively in the
// target's directory) that a keep close renames over the target in one rename() and an
// abandon close deletes; text lines lose a CR before the LF and end at a Ctrl-Z. Names
// are used as given (no default extension, no logical directories, no machine-format
// conversion).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

#include "post/mdata/mdf_channel.h"

namespace mdf_channel {
namespace {

constexpr int kChannels = 20;
constexpr int32_t kNotFound = -1, kNoRead = -9, kNoWrite = -10, kNotOpen = -14,
                  kTooMany = -22, kEof = -23, kIoError = -29, kBadMode = -174, kTooLong = -172,
                  kTruncated = -157;

struct Channel {
  FILE* file = nullptr;
  bool text = false;
  bool eof = false;
  int32_t line_limit = 132;
  std::string target;     // access 3: the name the temporary replaces
  std::string temporary;  // access 3: the file being written
};
Channel table[kChannels];

int32_t status_of_errno(int e, int32_t access) {
  if (e == ENOENT || e == ENOTDIR) return kNotFound;
  if (e == EACCES || e == EPERM || e == EROFS) return access == 1 ? kNoRead : kNoWrite;
  return kIoError;
}

int32_t open_file(const cmsg& name, int32_t access, bool text) {
  if (name.length < 0 || name.length > cmsg::room) return kTooLong;
  if (access != 1 && access != 3) return kBadMode;
  int chan = 0;
  while (chan < kChannels && table[chan].file != nullptr) ++chan;
  if (chan == kChannels) return kTooMany;
  Channel& c = table[chan];
  const std::string path(name.view());
  if (path.empty()) return kNotFound;
  if (access == 1) {
    c.file = std::fopen(path.c_str(), "rb");
    if (c.file == nullptr) return status_of_errno(errno, access);
  } else {
    const size_t slash = path.rfind('/');
    std::string tmpl = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                       ".mdf_tmp_XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) return status_of_errno(errno, access);
    fchmod(fd, 0644);
    c.file = fdopen(fd, "wb");
    if (c.file == nullptr) {
      ::close(fd);
      ::unlink(tmpl.c_str());
      return kIoError;
    }
    c.target = path;
    c.temporary = tmpl;
  }
  c.text = text;
  c.eof = false;
  c.line_limit = 132;
  return chan;
}

Channel* channel_at(int32_t chan) {
  if (chan < 0 || chan >= kChannels || table[chan].file == nullptr) return nullptr;
  return &table[chan];
}

int32_t read_bytes(int32_t chan, void* buffer, size_t bytes) {
  Channel* c = channel_at(chan);
  if (c == nullptr || c->text) return kNotOpen;
  if (c->eof) return kEof;
  const size_t got = std::fread(buffer, 1, bytes, c->file);
  if (got == bytes) return 0;
  if (std::ferror(c->file)) return kIoError;
  c->eof = true;
  return got == 0 ? kEof : kTruncated;
}

}  // namespace

int32_t open_binary(const cmsg& name, int32_t access, int32_t) { return open_file(name, access, false); }
int32_t open_text(const cmsg& name, int32_t access, int32_t) { return open_file(name, access, true); }

int32_t read_words(int32_t channel, int32_t* words, int32_t count) {
  return count <= 0 ? 0 : read_bytes(channel, words, sizeof(int32_t) * static_cast<size_t>(count));
}
int32_t read_halfwords(int32_t channel, int16_t* halves, int32_t count) {
  return count <= 0 ? 0 : read_bytes(channel, halves, sizeof(int16_t) * static_cast<size_t>(count));
}

int32_t write_words(int32_t channel, const int32_t* words, int32_t count) {
  Channel* c = channel_at(channel);
  if (c == nullptr || c->text || c->temporary.empty()) return kNotOpen;
  const size_t n = static_cast<size_t>(count < 0 ? 0 : count);
  return std::fwrite(words, sizeof(int32_t), n, c->file) == n ? 0 : kIoError;
}

int32_t read_line(int32_t channel, std::span<char> buffer, int32_t& length) {
  Channel* c = channel_at(channel);
  if (c == nullptr || !c->text) return kNotOpen;
  if (c->eof) return kEof;
  const size_t limit = std::min<size_t>(buffer.size(), static_cast<size_t>(c->line_limit));
  size_t n = 0;
  bool any = false;
  for (;;) {
    const int ch = std::fgetc(c->file);
    if (ch == EOF || ch == 0x1A) {
      if (ch == EOF && std::ferror(c->file)) return kIoError;
      c->eof = true;
      if (!any) { length = 0; return kEof; }
      break;
    }
    any = true;
    if (ch == '\n') break;
    if (ch == '\0') continue;
    if (n < limit) buffer[n++] = static_cast<char>(ch);
  }
  if (n > 0 && buffer[n - 1] == '\r') --n;
  if (n < buffer.size()) buffer[n] = ' ';
  length = static_cast<int32_t>(n);
  return 0;
}

int32_t set_line_limit(int32_t channel, int32_t limit) {
  Channel* c = channel_at(channel);
  if (c == nullptr) return kNotOpen;
  c->line_limit = limit > 0 ? limit : 132;
  return 0;
}

int32_t close(int32_t& channel, int32_t disposition) {
  Channel* c = channel_at(channel);
  if (c == nullptr) return kNotOpen;
  channel = -1;
  int32_t status = std::fclose(c->file) == 0 ? 0 : kIoError;
  c->file = nullptr;
  if (!c->temporary.empty()) {
    if (disposition == 0 && status == 0) {
      if (std::rename(c->temporary.c_str(), c->target.c_str()) != 0) status = kNoWrite;
    }
    if (disposition != 0 || status != 0) ::unlink(c->temporary.c_str());
  }
  c->target.clear();
  c->temporary.clear();
  return status;
}

int32_t translate_logical(const cmsg& name, int32_t, cmsg& result) {
  if (name.length < 0 || name.length > 30) return kTooLong;
  result = name;
  return 0;
}

}  // namespace mdf_channel

#include "cams/clf_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace clf_files {
namespace {

enum class Kind { Free, Read, Create, Replace, Console };

struct Channel {
  Kind kind = Kind::Free;
  FILE* fp = nullptr;
  bool failed = false;   // a write error sticks to the channel
  std::string target;    // the name the file gets on keep
  std::string temporary; // the file being written, for replace channels
};

constexpr int kChannels = 16;
Channel g_channels[kChannels + 1];

int32_t take_slot() {
  for (int i = 1; i <= kChannels; ++i)
    if (g_channels[i].kind == Kind::Free) return i;
  return kOpenFailed;
}

Channel* get(int32_t channel) {
  if (channel < 1 || channel > kChannels || g_channels[channel].kind == Kind::Free) return nullptr;
  return &g_channels[channel];
}

bool name_ok(const char* name) { return name != nullptr && name[0] != '\0'; }

int32_t open_replace(const char* name, const char* mode) {
  if (!name_ok(name)) return kOpenFailed;
  if (std::strlen(name) > 132) return kNameTooLong;
  int32_t slot = take_slot();
  if (slot < 0) return slot;
  std::string tmp = std::string(name) + ".tmpXXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return kOpenFailed;
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);  // the permissions of an ordinary new file
  FILE* fp = fdopen(fd, mode);
  if (fp == nullptr) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return kOpenFailed;
  }
  Channel& c = g_channels[slot];
  c = Channel{};
  c.kind = Kind::Replace;
  c.fp = fp;
  c.target = name;
  c.temporary = tmp;
  return slot;
}

}  // namespace

int32_t open_text_read(const char* name) {
  if (!name_ok(name)) return kOpenFailed;
  int32_t slot = take_slot();
  if (slot < 0) return slot;
  struct stat st;
  if (::stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return kOpenFailed;
  FILE* fp = std::fopen(name, "rb");
  if (fp == nullptr) return kOpenFailed;
  Channel& c = g_channels[slot];
  c = Channel{};
  c.kind = Kind::Read;
  c.fp = fp;
  c.target = name;
  return slot;
}

int32_t read_line(int32_t channel, char* buf, int32_t& length) {
  length = 0;
  buf[0] = '\0';
  Channel* c = get(channel);
  if (c == nullptr || c->kind != Kind::Read) return kBadChannel;
  int ch;
  int32_t n = 0;
  bool any = false;
  while ((ch = std::fgetc(c->fp)) != EOF) {
    any = true;
    if (ch == '\n') break;
    if (n < kLineLimit) buf[n++] = static_cast<char>(ch);
  }
  if (std::ferror(c->fp)) return kReadFailed;
  if (!any) return kEndOfFile;
  if (ch == EOF && n > 0 && buf[n - 1] == '\x1a') {
    --n;  // a final Ctrl-Z of a file from DOS
    if (n == 0) return kEndOfFile;
  }
  if (n > 0 && buf[n - 1] == '\r') --n;
  buf[n] = '\0';
  length = n;
  return 0;
}

int32_t rewind(int32_t channel) {
  Channel* c = get(channel);
  if (c == nullptr || c->kind != Kind::Read) return kBadChannel;
  std::clearerr(c->fp);
  return std::fseek(c->fp, 0, SEEK_SET) == 0 ? 0 : kReadFailed;
}

int32_t create_text(const char* name) {
  if (!name_ok(name)) return kOpenFailed;
  int32_t slot = take_slot();
  if (slot < 0) return slot;
  int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  if (fd < 0) return kOpenFailed;
  FILE* fp = fdopen(fd, "w");
  if (fp == nullptr) {
    ::close(fd);
    return kOpenFailed;
  }
  Channel& c = g_channels[slot];
  c = Channel{};
  c.kind = Kind::Create;
  c.fp = fp;
  c.target = name;
  return slot;
}

int32_t create_binary_replace(const char* name) { return open_replace(name, "wb"); }
int32_t create_text_replace(const char* name) { return open_replace(name, "w"); }

int32_t open_console() {
  int32_t slot = take_slot();
  if (slot < 0) return slot;
  Channel& c = g_channels[slot];
  c = Channel{};
  c.kind = Kind::Console;
  c.fp = stderr;
  return slot;
}

int32_t write_line(int32_t channel, const char* text, int32_t length) {
  Channel* c = get(channel);
  if (c == nullptr || c->kind == Kind::Read) return kBadChannel;
  if (c->failed) return kWriteFailed;
  if (length > 0 && std::fwrite(text, 1, static_cast<size_t>(length), c->fp) != static_cast<size_t>(length))
    c->failed = true;
  if (std::fputc('\n', c->fp) == EOF) c->failed = true;
  if (c->kind == Kind::Console) std::fflush(c->fp);
  return c->failed ? kWriteFailed : 0;
}

int32_t write_words(int32_t channel, int32_t count, const int32_t* words) {
  Channel* c = get(channel);
  if (c == nullptr || c->kind == Kind::Read || c->kind == Kind::Console) return kBadChannel;
  if (c->failed) return kWriteFailed;
  if (count > 0 && std::fwrite(words, 4, static_cast<size_t>(count), c->fp) != static_cast<size_t>(count))
    c->failed = true;
  return c->failed ? kWriteFailed : 0;
}

int32_t close(int32_t& channel, int32_t disposition) {
  Channel* c = get(channel);
  channel = -1;
  if (c == nullptr) return kBadChannel;
  int32_t status = 0;
  if (c->kind != Kind::Console) {
    if (std::fclose(c->fp) != 0) status = kWriteFailed;
  }
  if (c->failed) status = kWriteFailed;
  if (c->kind == Kind::Replace) {
    if (disposition == 0 && status == 0) {
      if (std::rename(c->temporary.c_str(), c->target.c_str()) != 0) status = kWriteFailed;
    }
    if (disposition != 0 || status != 0) ::unlink(c->temporary.c_str());
  } else if (c->kind == Kind::Create && disposition != 0) {
    ::unlink(c->target.c_str());
  }
  *c = Channel{};
  return status;
}

int32_t exists(const char* name) {
  if (!name_ok(name)) return 1;
  struct stat st;
  return ::stat(name, &st) == 0 ? 0 : 1;
}

int32_t remove(const char* name) {
  if (!name_ok(name)) return kOpenFailed;
  return ::unlink(name) == 0 ? 0 : kOpenFailed;
}

int64_t size(const char* name) {
  struct stat st;
  if (!name_ok(name) || ::stat(name, &st) != 0) return kOpenFailed;
  return static_cast<int64_t>(st.st_size);
}

void close_all() {
  for (int32_t i = 1; i <= kChannels; ++i) {
    if (g_channels[i].kind != Kind::Free) {
      int32_t ch = i;
      close(ch, 1);
    }
  }
}

}  // namespace clf_files

#include <cstdarg>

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

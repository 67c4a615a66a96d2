// STAND-IN CHANNEL ROUTINES over POSIX files, used until the NC output and the listing are
// bound to the suite's file-channel layer. They give what the writers here need and
// nothing more: text lines out, a file being replaced written under a temporary name and
// renamed over its target only when it is closed with keep (deleted on abandon), print-at-
// close files kept as plain files (the layer's printing is not done here), and every file
// still open abandoned on a fatal end of the run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "post/output/channel_io.h"
#include "syss/error/error.h"

namespace output {
namespace {

constexpr int kChannels = 20;
constexpr size_t kNameRoom = 4096;

struct PosixChannel {
  FILE* file = nullptr;
  bool replacing = false;
  char target[kNameRoom] = {};
  char temporary[kNameRoom] = {};
};

PosixChannel g_channels[kChannels];
bool g_abandon_set = false;

// Runs on a fatal path, possibly in signal context: only unlink.
void abandon_all() {
  for (PosixChannel& c : g_channels)
    if (c.file != nullptr && c.replacing) unlink(c.temporary);
}

int32_t status_of_errno(int e) {
  switch (e) {
    case ENOENT: return -1;
    case EEXIST: return -4;
    case EACCES:
    case EPERM:
    case EROFS: return -10;
    case ENOSPC: return -120;
    case ENAMETOOLONG: return -172;
    default: return -59;
  }
}

class PosixChannelIo final : public ChannelIo {
 public:
  int32_t open_text(std::string_view name, int32_t access, int32_t file_type) override {
    return open(name, access, file_type, "r");
  }
  int32_t open_binary(std::string_view name, int32_t access, int32_t file_type) override {
    return open(name, access, file_type, "rb");
  }

  int32_t write_line(int32_t channel, std::string_view text) override {
    if (channel < 0 || channel >= kChannels || g_channels[channel].file == nullptr) return -14;
    FILE* f = g_channels[channel].file;
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fputc('\n', f) == EOF)
      return status_of_errno(errno);
    return 0;
  }

  int32_t close(int32_t channel, int32_t disposition) override {
    if (channel < 0 || channel >= kChannels || g_channels[channel].file == nullptr) return -14;
    PosixChannel& c = g_channels[channel];
    const bool failed_write = std::ferror(c.file) != 0;
    int32_t status = std::fclose(c.file) == 0 && !failed_write ? 0 : status_of_errno(errno);
    if (c.replacing) {
      if (disposition == 0 && status == 0) {
        if (std::rename(c.temporary, c.target) != 0) {
          status = status_of_errno(errno);
          unlink(c.temporary);
        }
      } else {
        unlink(c.temporary);
      }
    }
    c = PosixChannel();
    return status;
  }

 private:
  static int32_t open(std::string_view name, int32_t access, int32_t /*file_type*/,
                      const char* read_mode) {
    if (name.empty()) return -5;
    if (name.size() >= kNameRoom - 8) return -172;
    int channel = 0;
    while (channel < kChannels && g_channels[channel].file != nullptr) ++channel;
    if (channel == kChannels) return -22;
    PosixChannel& c = g_channels[channel];
    std::memcpy(c.target, name.data(), name.size());
    c.target[name.size()] = '\0';
    if (access == kAccessRead) {
      c.file = std::fopen(c.target, read_mode);
      if (c.file == nullptr) {
        const int32_t status = status_of_errno(errno);
        c = PosixChannel();
        return status == -10 ? -9 : status;
      }
      return channel;
    }
    if (access != kAccessReplace && access != kAccessPrintAtClose) {
      c = PosixChannel();
      return -174;
    }
    // Written beside the target under a name of its own, created exclusively.
    std::memcpy(c.temporary, name.data(), name.size());
    std::memcpy(c.temporary + name.size(), ".XXXXXX", 8);
    const int fd = mkstemp(c.temporary);
    if (fd < 0) {
      const int32_t status = status_of_errno(errno);
      c = PosixChannel();
      return status;
    }
    // mkstemp creates the file for its owner only; give it the mode of a file the user
    // creates, as the target would have had.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    c.file = fdopen(fd, "w");
    if (c.file == nullptr) {
      const int32_t status = status_of_errno(errno);
      ::close(fd);
      unlink(c.temporary);
      c = PosixChannel();
      return status;
    }
    c.replacing = true;
    if (!g_abandon_set) {
      ERROR_set_abandon_routine(abandon_all);
      g_abandon_set = true;
    }
    return channel;
  }
};

}  // namespace

ChannelIo& default_channel_io() {
  static PosixChannelIo io;
  return io;
}

}  // namespace output

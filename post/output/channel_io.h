// The channel routines that the NC output and the listing are written through: open a
// text or binary file, write one text line, close with a disposition. The default is the
// suite's file-channel layer; a test can put an in-memory set of channels in its place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace outfiles {

class ChannelIo {
 public:
  virtual ~ChannelIo() = default;
  // A channel number (0 or above), or a negative status of the file layer.
  virtual int32_t open_text(std::string_view name, int32_t access, int32_t file_type) = 0;
  virtual int32_t open_binary(std::string_view name, int32_t access, int32_t file_type) = 0;
  // 0, or a negative status.
  virtual int32_t write_line(int32_t channel, std::string_view text) = 0;
  // The same for a line given with a line feed as its last character, none of the others
  // a NUL or a line feed.
  virtual int32_t write_ended_line(int32_t channel, std::string_view text) {
    return write_line(channel, text.substr(0, text.empty() ? 0 : text.size() - 1));
  }
  // disposition 0 keeps the file, anything else abandons it. 0, or a negative status.
  virtual int32_t close(int32_t channel, int32_t disposition) = 0;
  // The file that an open channel writes into (for a print-at-close channel its spool
  // file); empty when it is not known.
  virtual std::string file_name(int32_t /*channel*/) { return {}; }
};

// The routines in use.
ChannelIo& channel_io();
// Puts other routines in place (nullptr goes back to the default); returns the previous.
ChannelIo* set_channel_io(ChannelIo* io);
// The default routines.
ChannelIo& default_channel_io();
// The default routines' write_ended_line, called without going through them.
int32_t default_write_ended_line(int32_t channel, std::string_view text);

// Access codes and file types used here.
constexpr int32_t kAccessRead = 1;
constexpr int32_t kAccessReplace = 3;
constexpr int32_t kAccessPrintAtClose = 6;
constexpr int32_t kTypeText = 60;
constexpr int32_t kTypeIsoCl = 96;
constexpr int32_t kTypePrinter = 2004;

}  // namespace outfiles

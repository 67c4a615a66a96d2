// The channel routines of the NC output and the listing: the suite's file-channel layer.
#include "include/machine_data.h"
#include "post/output/channel_io.h"
#include "syss/cfix/fm.h"
#include "syss/shar/cmsg.h"

namespace outfiles {
namespace {

// Adapts the ChannelIo interface to the fm routines, which report through an output argument that
// each method returns as its result. Names become counted strings first; one that does not fit
// yields this negative status and no file call is made.
constexpr int32_t kNameTooLong = -172;

class FmChannelIo final : public ChannelIo {
 public:
  int32_t open_text(std::string_view name, int32_t access, int32_t file_type) override {
    cmsg n;
    if (!to_cmsg(name, n)) return kNameTooLong;
    int32_t chan = 0;
    fm1010(n, access, file_type, chan);
    return chan;
  }
  int32_t open_binary(std::string_view name, int32_t access, int32_t file_type) override {
    cmsg n;
    if (!to_cmsg(name, n)) return kNameTooLong;
    int32_t chan = 0;
    fm1000(n, access, file_type, chan);
    return chan;
  }
  // The length goes separately because a string_view need not end in a NUL.
  int32_t write_line(int32_t channel, std::string_view text) override {
    int32_t status = 0;
    fm1210(channel, static_cast<int32_t>(text.size()), text.data(), status);
    return status;
  }
  // Replaces the base version, which strips the line feed and calls write_line; here the text is
  // passed on with its line feed.
  int32_t write_ended_line(int32_t channel, std::string_view text) override {
    return default_write_ended_line(channel, text);
  }
  int32_t close(int32_t channel, int32_t disposition) override {
    int32_t status = 0;
    fm1400(channel, disposition, status);
    return status;
  }
  std::string file_name(int32_t channel) override {
    cmsg name;
    int32_t status = 0;
    fm1440(channel, 10, name, status);
    // A failed query gives the empty string that means the name is not known.
    return status < 0 ? std::string() : name.str();
  }

 private:
  // A name longer than a counted string holds is refused, never cut to another name.
  static bool to_cmsg(std::string_view name, cmsg& out) {
    // A name of exactly L_SPEC characters still passes; on refusal out is left untouched.
    if (name.size() > static_cast<size_t>(L_SPEC)) return false;
    cmsg_ftn_convert_char_to_cmsg(name, L_SPEC, out);
    return true;
  }
};

}  // namespace

// Calls the file layer directly, so routines put in place by set_channel_io are bypassed.
int32_t default_write_ended_line(int32_t channel, std::string_view text) {
  int32_t status = 0;
  fm_write_ended_line(channel, static_cast<int32_t>(text.size()), text.data(), status);
  return status;
}

ChannelIo& default_channel_io() {
  // Built on the first call and kept until the program ends, so the reference stays valid.
  static FmChannelIo io;
  return io;
}

}  // namespace outfiles

// The machine data files on channels: opening a binary MDF, reading its records and
// converting an MDFA text into a binary MDF.
#include <string>

#include "post/mdata/mdata.h"
#include "post/mdata/mdf_channel.h"
#include "syss/console/console.h"
#include "syss/shar/cmsg.h"
#include "syss/shar/text_helpers.h"

namespace {

// Connects the record reader and the MDFA converter, which know only abstract sources and sinks,
// to open file channels. Small adapters hold a channel number and pass each transfer and its
// status through unchanged; they neither open nor close the channel, so it must stay open while
// they are in use. The conversion opens the text, then the binary, runs the converter over both
// and closes them, the binary last.
class ChannelWords final : public MdfWordSource {
 public:
  explicit ChannelWords(int32_t channel) : channel_(channel) {}
  int32_t read_words(int32_t* words, int32_t count) override {
    return mdf_channel::read_words(channel_, words, count);
  }
  int32_t read_halfwords(int16_t* halves, int32_t count) override {
    return mdf_channel::read_halfwords(channel_, halves, count);
  }
  int32_t read_record_start(int32_t& word) override { return mdf_channel::read_word_or_end(channel_, word); }
 private:
  int32_t channel_;
};

class ChannelLines final : public MdfaLineSource {
 public:
  explicit ChannelLines(int32_t channel) : channel_(channel) {}
  int32_t read_line(std::span<char> buffer, int32_t& length) override {
    return mdf_channel::read_line(channel_, buffer, length);
  }
 private:
  int32_t channel_;
};

class ChannelRecords final : public MdfRecordSink {
 public:
  explicit ChannelRecords(int32_t channel) : channel_(channel) {}
  int32_t write_words(const int32_t* words, int32_t count) override {
    return mdf_channel::write_words(channel_, words, count);
  }
 private:
  int32_t channel_;
};

// "*********", the name up to its first blank, "*********", then the reason.
void report_open(std::string_view name, const char* reason, int32_t status) {
  // With no blank in the name, find gives npos and substr takes the whole name.
  const size_t blank = name.find(' ');
  std::string line = "*********";
  line += name.substr(0, blank);
  line += "*********";
  con::write_line(line);
  con::write_line(reason);
  poster(status);
}

}  // namespace

void opnmdf(int32_t mode, const cmsg& name, int32_t& channel, int32_t quiet, int32_t& status) {
  const int32_t access = mode == 0 ? 1 : 3;
  channel = mdf_channel::open_binary(name, access, kMdfFileType);
  // Channel 0 is a valid channel, so only a negative value is a failure.
  status = channel < 0 ? channel : 0;
  if (status < 0 && quiet == 0) {
    con::write_line(" ERROR OPENING MDF FILE ");
    poster(status);
  }
}

void redmdf(int32_t& channel, int32_t& count, int32_t& type, int32_t& index,
            std::span<int32_t, kMdfMaxData> data, int32_t& status) {
  ChannelWords source(channel);
  // The adapter as first argument selects the overload that decodes records, so this is not a
  // recursion.
  redmdf(source, count, type, index, data, status);
}

int32_t mdfa2b(std::string_view mdfa_name, std::string_view mdf_name) {
  cmsg text_name, binary_name;
  cmsg_ftn_convert_char_to_cmsg(mdfa_name, L_SPEC, text_name);
  cmsg_ftn_convert_char_to_cmsg(mdf_name, L_SPEC, binary_name);

  int32_t text = mdf_channel::open_text(text_name, 1, kMdfaFileType);
  if (text < 0) {
    report_open(mdfa_name, " **ASCII MDFA NOT FOUND**", text);
    return text;
  }
  int32_t binary = mdf_channel::open_binary(binary_name, 3, kMdfFileType);
  if (binary < 0) {
    mdf_channel::close(text, 0);
    report_open(mdf_name, " **BINARY MDF OPEN ERROR**", binary);
    return binary;
  }
  // Must come before the first read: the POSIX channels open with a limit of 132, which would cut
  // a 200-character line by 68 characters.
  mdf_channel::set_line_limit(text, kMdfMaxLine);

  ChannelLines lines(text);
  ChannelRecords records(binary);
  if (const int32_t st = mdfa_convert(lines, records, trim_right(mdfa_name)); st != 0) {
    // The conversion reported its failure: no binary MDF is made of the part written.
    mdf_channel::close(text, 0);
    mdf_channel::close(binary, 1);
    return st;
  }
  // The text is closed first, while the binary can still be abandoned if that close fails.
  int32_t st = mdf_channel::close(text, 0);
  if (st < 0) {
    poster(st);
    mdf_channel::close(binary, 1);
    return st;
  }
  // Disposition 0 keeps what was written; a failure here is the last that can turn the result
  // negative.
  st = mdf_channel::close(binary, 0);
  if (st < 0) poster(st);
  return st < 0 ? st : 0;
}

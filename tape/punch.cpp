// Punching: an MCD text file turned into a tape image, line by line through the punch code
// table, and in the punching modes copied to the punch.
#include <algorithm>
#include <array>
#include <string>

#include "include/machine_data.h"
#include "post/output/nc_files.h"
#include "syss/cfix/fm.h"
#include "syss/shar/cmsg.h"
#include "syss/shar/text_helpers.h"
#include "tape/tape.h"
#include "tape/tape_codes.h"

using tape_io::attended;
using tape_io::field;
using tape_io::say;
using tape_io::trimmed;

TapeScreens tape_screens;

namespace {

constexpr int32_t kNameTooLong = -172;
constexpr int32_t kLineLimitItem = 8;

// The frame of a character or name code in the code set.
uint8_t frame_of(int code, int32_t code_set) {
  if (code_set == kCodeEia) return tape_codes::eia_frame(code);
  if (code_set == kCodeIso) return tape_codes::iso_frame(code);
  return static_cast<uint8_t>(code);
}

// The code set a line decides: its last ">" (columns 132 down to 4) closing "EOB" gives EIA,
// closing "LF" or "CR" ISO; 0 when it decides nothing.
int32_t detect_code_set(std::string_view line) {
  auto at = [&](int32_t column) { return column <= static_cast<int32_t>(line.size()) ? line[column - 1] : ' '; };
  for (int32_t column = kMcdLineLength; column >= 4; --column) {
    if (at(column) != '>') continue;
    if (at(column - 3) == 'E' && at(column - 2) == 'O' && at(column - 1) == 'B') return kCodeEia;
    const char a = at(column - 2), b = at(column - 1);
    if ((a == 'L' && b == 'F') || (a == 'C' && b == 'R')) return kCodeIso;
    return kCodeDetect;
  }
  return kCodeDetect;
}

// A token of the code-string notation read at the "<" of column at: an octal frame, a code
// name, or none (the "<" is then a plain character).
struct Token {
  enum Kind { None, Octal, Name } kind = None;
  std::string text;
  int value = 0;
  int32_t after = 0;  // the column after the closing ">"
};

Token read_token(std::string_view line, int32_t at, int32_t last) {
  Token t;
  for (int32_t column = at + 1; column <= last; ++column) {
    const char c = column <= static_cast<int32_t>(line.size()) ? line[column - 1] : ' ';
    if (c == '>') {
      if (t.text.empty()) continue;  // a ">" before any token character is passed over
      t.after = column + 1;
      auto octal = [](char d) { return d >= '0' && d <= '7'; };
      if (t.text.size() >= 3 && octal(t.text[0]) && octal(t.text[1]) && octal(t.text[2])) {
        t.kind = Token::Octal;
        t.value = ((t.text[0] - '0') * 64 + (t.text[1] - '0') * 8 + (t.text[2] - '0')) & 255;
      } else {
        t.kind = Token::Name;
      }
      return t;
    }
    if (c == '<') return Token{};
    t.text.push_back(c);
    if (t.text.size() > 8) return Token{};
  }
  return Token{};
}

// One line of the text file, read through a channel whose line limit lies one above the
// longest MCD line, so that a longer line is seen instead of being cut.
enum class LineRead { Line, End, Error, TooLong };

struct TextInput {
  int32_t channel = -1;
  int32_t line_number = 0;
  char line[kMcdLineLength + 2] = {};
  int32_t length = 0;
  int32_t status = 0;

  LineRead next() {
    std::fill(std::begin(line), std::end(line), ' ');
    length = 0;
    fm1110(channel, length, line, status);
    if (status == tape_io::kEndOfFile) return LineRead::End;
    if (status < 0) return LineRead::Error;
    ++line_number;
    return length > kMcdLineLength ? LineRead::TooLong : LineRead::Line;
  }
  std::string_view view() const { return std::string_view(line, kMcdLineLength); }
};

// The files of one punch run and the way it ends when something fails: the message with the
// file's name and the status text, the wait for the operator, both files closed and nothing
// of the image kept.
struct PunchFiles {
  std::string text_name;
  std::string image_name;
  TextInput text;
  int32_t image = -1;

  void fail(const char* message, std::string_view name, int32_t status) {
    tape_io::tell_failure(std::string(message) + field(name, 80), status);
    close_failed();
  }
  // A read error, or a line too long to be punched whole.
  void fail_read(const TextInput& in) {
    if (attended()) {
      say(" ERROR READING INPUT TEXT FILE - " + field(text_name, 80));
      if (in.status < 0) poster(in.status);
      else say(" LINE " + std::to_string(in.line_number) + " IS LONGER THAN 132 CHARACTERS");
      tape_io::wait_for_return();
    }
    close_failed();
  }
  void close_failed() {
    ppclos(text.channel);
    tape_io::abandon(image);
  }

  // Reads the next line and translates it in the code set.
  enum class Step { Line, End, Failed };
  Step translate_next(int32_t& code_set, std::span<uint8_t, kFrameRoom> frames, int32_t& count) {
    std::fill(frames.begin(), frames.end(), 0);
    count = 0;
    const LineRead r = text.next();
    if (r == LineRead::End) return Step::End;
    if (r != LineRead::Line) {
      fail_read(text);
      return Step::Failed;
    }
    xlanc(text.view(), frames, count, code_set, text.length);
    return Step::Line;
  }
  // Writes frames to the image; false when that failed (told, and the run ended).
  bool write(const uint8_t* frames, int32_t count) {
    if (count <= 0) return true;
    int32_t status = 0;
    fm1203(image, count, frames, status);
    if (status >= 0) return true;
    fail(" ERROR WRITING TO THE OUTPUT BINARY FILE - ", image_name, status);
    return false;
  }
};

// The image name of the punching modes: the text name with the NC text extension replaced
// by the image extension.
std::string punched_image_name(const std::string& text_name) {
  cmsg in, bare, with_extension;
  cmsg_ftn_convert_char_to_cmsg(text_name, L_SPEC, in);
  int32_t status = 0;
  fm1831(in, tape_io::kTextFileType, bare, status);
  if (status < 0) {
    poster(status);
    bare = in;
  }
  fm1830(bare, tape_io::kImageFileType, with_extension, status);
  if (status < 0) {
    poster(status);
    return bare.str();
  }
  return with_extension.str();
}

bool any_iso_end_of_block() {
  return L(417) != 0 || L(418) != 0 || L(748) != 0 || L(750) != 0 || L(751) != 0 || L(752) != 0;
}

}  // namespace

void xlanc(std::string_view line, std::span<uint8_t, kFrameRoom> frames, int32_t& count,
           int32_t& code_set, int32_t length) {
  count = 0;
  if (code_set == kCodeDetect) {
    code_set = detect_code_set(line);
    if (code_set == kCodeDetect) return;
  }
  auto put = [&](uint8_t frame) {
    if (count < kFrameRoom) frames[static_cast<size_t>(count++)] = frame;
  };
  const int32_t last = std::max<int32_t>(1, std::min(length, kMcdLineLength));
  int32_t column = 1;
  while (column <= last) {
    const char c = column <= static_cast<int32_t>(line.size()) ? line[column - 1] : ' ';
    if (c == '<') {
      const Token t = read_token(line, column, last);
      if (t.kind == Token::Octal) {
        put(static_cast<uint8_t>(t.value));
        column = t.after;
        continue;
      }
      if (t.kind == Token::Name) {
        const int code = tape_codes::code_of_name(t.text, code_set);
        if (code >= 0) {
          put(frame_of(code, code_set));
        } else if (attended()) {
          say("TRANSLATOR ERROR-INVALID PUNCH CODE: " + t.text);
        }
        column = t.after;
        continue;
      }
    }
    put(frame_of(static_cast<unsigned char>(c), code_set));
    ++column;
  }
  if (code_set == kCodeSevenBit && length > 0) put(10);
}

void punch(std::string_view text_name, std::string_view output, int32_t mode) {
  PunchFiles files;
  files.text_name = std::string(trimmed(text_name));
  int32_t status = 0;
  ppopen(0, files.text_name, files.text.channel, status, 0);
  if (files.text.channel < 0) {
    tape_io::tell_failure(" ERROR OPENING INPUT FILE -  " + field(files.text_name, 80), status);
    return;
  }
  int32_t ignored = 0;
  fm1441(files.text.channel, kLineLimitItem, kMcdLineLength + 1, ignored);

  const bool punching = mode == 1 || mode == 3;
  files.image_name = punching ? punched_image_name(files.text_name) : std::string(trimmed(output));
  ppopen(1, files.image_name, files.image, status, tape_io::kImageFileType);
  if (files.image < 0) {
    tape_io::tell_failure(" ERROR OPENING OUTPUT FILE - " + field(files.image_name, 80), status);
    ppclos(files.text.channel);
    return;
  }

  std::array<uint8_t, kFrameRoom> frames{};
  int32_t count = 0;
  int32_t code_set;
  if (L(579) != 0 || mode == 3 || mode == 4) {
    code_set = kCodeSevenBit;
    L(579) = 1;
  } else if (L(414) != 0) {
    code_set = kCodeEia;
  } else if (any_iso_end_of_block()) {
    code_set = kCodeIso;
  } else {
    code_set = kCodeDetect;
    using Step = PunchFiles::Step;
    Step step;
    while ((step = files.translate_next(code_set, frames, count)) == Step::Line && code_set == kCodeDetect) {
    }
    if (step == Step::Failed) return;
    if (code_set == kCodeDetect) {
      if (tape_screens.end_of_block != nullptr) tape_screens.end_of_block();
      code_set = kCodeIso;
      if (L(579) != 0) code_set = kCodeSevenBit;
      if (L(414) != 0) code_set = kCodeEia;
    }
  }
  fm1320(files.text.channel, status);
  if (status < 0) poster(status);
  files.text.line_number = 0;

  int64_t total = 0;
  for (;;) {
    const PunchFiles::Step step = files.translate_next(code_set, frames, count);
    if (step == PunchFiles::Step::Failed) return;
    if (step == PunchFiles::Step::End) break;
    if (!files.write(frames.data(), count)) return;
    total += count;
  }
  const uint8_t fill = code_set == kCodeIso ? tape_codes::kIsoDelete : tape_codes::kEiaDelete;
  const uint8_t fills[3] = {fill, fill, fill};
  if (!files.write(fills, static_cast<int32_t>((4 - total % 4) % 4))) return;

  if (punching) {
    // The image of a punching mode is only the punch's copy: it is not kept, so that a file
    // of that name from an earlier conversion stays as it was.
    fm1320(files.image, status);
    if (status < 0) poster(status);
    ptpout(output, files.image);
    tape_io::abandon(files.image);
  } else {
    ppclos(files.image);
  }
  ppclos(files.text.channel);
}

void delvn(std::string_view name) {
  const std::string_view file = trimmed(name);
  int32_t status = kNameTooLong;
  if (file.size() <= static_cast<size_t>(L_SPEC)) {
    cmsg n;
    cmsg_ftn_convert_char_to_cmsg(file, L_SPEC, n);
    fm1510(n, 0, status);
  }
  if (status < 0 && attended()) {
    say(" ERROR DELETING VN FILE " + field(name, 132));
    poster(status);
  }
}

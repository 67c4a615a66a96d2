// Tape image to text: frames read four at a time from the reader or an image file, checked
// against the selected code set and appended to text lines in the code-string notation,
// the lines split at the ends of block the machine data names.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "include/machine_data.h"
#include "post/output/nc_files.h"
#include "syss/cfix/fm.h"
#include "syss/shar/text_helpers.h"
#include "tape/tape.h"
#include "tape/tape_codes.h"

using tape_io::attended;
using tape_io::say;
using tape_io::trimmed;

namespace {

constexpr int32_t kEndOfBlockText = 424;  // C(424), the end-of-block text
constexpr int32_t kEndOfBlockTextLength = 25;

int32_t length_of(const TapeTextLine& line) { return line.next - 1; }

void append(TapeTextLine& line, std::string_view text) {
  if (length_of(line) + static_cast<int32_t>(text.size()) > TapeTextLine::kRoom) end_text_line(line);
  std::memcpy(line.text + length_of(line), text.data(), text.size());
  line.next += static_cast<int32_t>(text.size());
}

void append_char(TapeTextLine& line, int c) {
  const char ch = static_cast<char>(c);
  append(line, std::string_view(&ch, 1));
}

void append_octal(TapeTextLine& line, int frame) {
  char token[5];
  xloct(frame, token);
  append(line, std::string_view(token, 5));
}

// Whether the line ends with the end-of-block text: its last I(1752) characters equal the
// first I(1752) of C(424). A length below 1 names no text.
bool ends_with_end_of_block_text(const TapeTextLine& line) {
  const int32_t n = std::min(I(1752), kEndOfBlockTextLength);
  if (n < 1 || length_of(line) < n) return false;
  return std::memcmp(line.text + length_of(line) - n, C(kEndOfBlockText).data(), static_cast<size_t>(n)) == 0;
}

// An EIA or ISO line is full at 127 characters, or at 132 less the end-of-block length.
bool line_full(const TapeTextLine& line) {
  const int32_t n = length_of(line);
  return n >= 127 || static_cast<int64_t>(n) >= 132 - static_cast<int64_t>(I(1752));
}

// The characters before the last one end the line; the last one starts the next line.
void split_before_last(TapeTextLine& line) {
  const char last = line.text[length_of(line) - 1];
  line.next -= 1;
  end_text_line(line);
  append_char(line, static_cast<unsigned char>(last));
}

// The four frames of a word checked against the code set: the message of another code, the
// code set it shows, and whether it is the parity message (which changes nothing).
struct CodeCheck {
  const char* message = nullptr;
  int32_t shows = 0;
  bool parity = false;
};

CodeCheck check_frames(int32_t code_set, const uint8_t* frames, int n) {
  auto any = [&](auto test) {
    for (int k = 0; k < n; ++k)
      if (test(frames[k])) return true;
    return false;
  };
  CodeCheck c;
  if (code_set == kCodeEia && any([](uint8_t f) { return f == 141 || f == 10; })) {
    c.message = " ISO EOB CODE FOUND WHILE EIA IS SELECTED";
    c.shows = kCodeIso;
  } else if (code_set == kCodeIso && any([](uint8_t f) { return f == 128; })) {
    c.message = " EIA EOB CODE FOUND WHILE ISO IS SELECTED";
    c.shows = kCodeEia;
  } else if (code_set == kCodeSevenBit && any([](uint8_t f) { return f > 128; })) {
    c.message = " PARITY CODE FOUND WHILE PROCESSING 7-BIT ASCII";
    c.shows = kCodeSevenBit;
    c.parity = true;
  } else if (code_set == kCodeSevenBit && any([](uint8_t f) { return f == 128; })) {
    c.message = " EIA EOB FOUND WHILE PROCESSING 7-BIT ASCII";
    c.shows = kCodeEia;
  }
  return c;
}

void append_frame(TapeTextLine& line, int32_t code_set, int32_t frame) {
  if (code_set == kCodeEia) xleia(line, frame);
  else if (code_set == kCodeIso) xliso(line, frame);
  else xlasc(line, frame);
}

// Creates the text file; a failure is told and gives false.
bool open_text(std::string_view name, TapeTextLine& line) {
  int32_t status = 0;
  ppopen(1, name, line.channel, status, 0);
  if (line.channel >= 0) return true;
  if (attended()) {
    say(" ERROR OPENING OUTPUT FILE");
    say(" ");
    poster(status);
    tape_io::wait_for_return();
  }
  return false;
}

}  // namespace

void end_text_line(TapeTextLine& line) {
  xwrite(line.channel, std::string_view(line.text, static_cast<size_t>(length_of(line))), length_of(line));
  line.next = 1;
}

void xloct(int32_t value, std::span<char, 5> out) {
  if (value < 0 || value > 255) {
    std::memcpy(out.data(), "<NUL>", 5);
    return;
  }
  out[0] = '<';
  out[1] = static_cast<char>('0' + value / 64);
  out[2] = static_cast<char>('0' + value / 8 % 8);
  out[3] = static_cast<char>('0' + value % 8);
  out[4] = '>';
}

void xwrite(int32_t channel, std::string_view text, int32_t count) {
  const std::string_view line = trimmed(text.substr(0, static_cast<size_t>(std::max(count, 0))));
  int32_t status = 0;
  fm1210(channel, static_cast<int32_t>(line.size()), line.data(), status);
  if (status < 0) {
    say(" ERROR WRITING TO VN FILE ");
    poster(status);
  }
}

void xleia(TapeTextLine& line, int32_t frame) {
  if (frame == 0) {
    append(line, "<NUL>");
  } else if (frame == 127) {
    append(line, "<DEL>");
  } else if (frame == 128) {
    append(line, "<EOB>");
    if (L(749) != 0) {
      end_text_line(line);
      return;
    }
  } else if (const int c = tape_codes::eia_char(frame); c >= 0) {
    append_char(line, c);
  } else {
    append_octal(line, frame);
  }
  if ((frame == 148 && L(750) != 0) || (frame == 152 && L(751) != 0) ||
      (L(752) != 0 && ends_with_end_of_block_text(line)) || line_full(line)) {
    end_text_line(line);
  } else if (frame == 11 && length_of(line) > 1) {
    split_before_last(line);
  }
}

void xliso(TapeTextLine& line, int32_t frame) {
  const int c = tape_codes::iso_char(frame);
  if (c < 0) {
    append_octal(line, frame);
  } else if (c < 32 || c == 127) {
    append(line, tape_codes::control_name(c));
  } else {
    append_char(line, c);
  }
  if (ends_with_end_of_block_text(line) || line_full(line)) {
    end_text_line(line);
  } else if (frame == 165 && length_of(line) > 1) {
    split_before_last(line);
  }
}

void xlasc(TapeTextLine& line, int32_t frame) {
  if (line.cr_pending) {
    // A CR ends its line before the next frame; a CR followed by an LF ends it once.
    line.cr_pending = false;
    if (length_of(line) > 0) end_text_line(line);
    if (frame == 10) return;
  }
  if (frame == 10) {
    end_text_line(line);
    return;
  }
  const std::string_view name = tape_codes::control_name(frame);
  if (!name.empty()) append(line, name);
  else append_char(line, frame);
  if (length_of(line) >= 128) {
    end_text_line(line);
  } else if (frame == 37 && length_of(line) > 1) {
    split_before_last(line);
  }
  if (frame == 13) line.cr_pending = true;
}

void xlnca(std::string_view text_name, std::string_view input, int32_t& code_set, int32_t source) {
  const bool reader = source == kFromReader;
  int32_t handle = -1, image = -1, status = 0;
  if (reader) {
    ptpopn(handle, input);
    if (handle < 0) return;
  } else {
    ppopen(0, trimmed(input), image, status, tape_io::kImageFileType);
    if (image < 0) {
      tape_io::tell_failure(" ERROR OPENING INPUT FILE - " + std::string(input), status);
      return;
    }
  }
  auto close_input = [&] {
    if (reader) ptpcls(handle);
    else ppclos(image);
  };
  TapeTextLine line;
  if (!open_text(text_name, line)) {
    close_input();
    return;
  }

  // The code sets this conversion has been made in: an image that shows a code set already
  // tried holds both EIA and ISO ends of block, and converting it again would only flip back.
  const int32_t selected = code_set;
  std::array<bool, 4> tried{};
  if (code_set >= 0 && code_set <= 3) tried[static_cast<size_t>(code_set)] = true;
  int32_t reader_status = -1;
  bool read_failed = false;
  bool both_codes = false;
  for (;;) {
    uint8_t frames[4] = {0, 0, 0, 0};
    int n = 4;
    if (reader) {
      ptpin(handle, reader_status, frames);
      if (reader_status == -1) break;
    } else {
      int32_t got = 0;
      fm1109(image, 4, frames, got);
      if (got == tape_io::kEndOfFile) break;
      if (got < 0) {
        poster(got);
        read_failed = true;
        break;
      }
      n = got;
    }
    const CodeCheck check = check_frames(code_set, frames, n);
    if (check.message != nullptr) {
      say(check.message);
      tape_io::wait_for_return();
      if (!check.parity && tried[static_cast<size_t>(check.shows)]) {
        // No code set fits the image: nothing is converted and the code set stays selected.
        code_set = selected;
        both_codes = true;
        break;
      }
      if (!check.parity) code_set = check.shows;
      if (source != kFromImage || check.parity) break;
      tried[static_cast<size_t>(code_set)] = true;
      fm1320(image, status);
      if (status < 0) {
        poster(status);
        read_failed = true;
        break;
      }
      tape_io::abandon(line.channel);
      line = TapeTextLine{};
      if (!open_text(text_name, line)) {
        close_input();
        return;
      }
      continue;
    }
    for (int k = 0; k < n; ++k) append_frame(line, code_set, frames[k]);
    if (n < 4) {
      // A cut image: its last frames are converted and the cut is told.
      say(" IMAGE LENGTH IS NOT A MULTIPLE OF 4 FRAMES");
      break;
    }
  }
  if (read_failed || both_codes) {
    // The text made so far is not kept as if it were the whole image.
    tape_io::abandon(line.channel);
  } else {
    end_text_line(line);
    end_text_line(line);
    ppclos(line.channel);
  }
  close_input();
}

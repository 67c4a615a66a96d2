// Tape verification: the compared file is punched into a scratch image and read back into
// text, and that text (the FILE side) is compared line by line with the text read from the
// tape (the TAPE side), both aligned on their first end of block.
#include <algorithm>
#include <cstring>
#include <string>

#include "include/machine_data.h"
#include "post/output/nc_files.h"
#include "syss/cfix/fm.h"
#include "syss/shar/text_helpers.h"
#include "tape/tape.h"
#include "tape/tape_codes.h"

using tape_io::field;
using tape_io::say;
using tape_io::trimmed;

namespace {

constexpr int32_t kMaxPasses = 9999;
constexpr int32_t kMaxMismatches = 5;
constexpr const char* kFileText = "TAPEVERIFY.ASC";
constexpr std::string_view kNul = "<NUL>";
constexpr std::string_view kDel = "<DEL>";

enum class Read { Line, End, Error };

// One side of the comparison: its text file and current line (132 characters, blank-padded,
// with its length), whether it has found its first end of block, and its DEL mark.
struct Side {
  int32_t channel = -1;
  char line[kMcdLineLength] = {};
  int32_t length = 0;
  bool found = false;
  bool del = false;

  // A read error is told with its message and the status text.
  Read read(const char* error_message) {
    int32_t words[(kMcdLineLength + 4) / 4] = {};
    int32_t count = 0, status = 0;
    fm1110(channel, count, reinterpret_cast<char*>(words), status);
    if (status == tape_io::kEndOfFile) return Read::End;
    if (status < 0) {
      say(error_message);
      poster(status);
      std::fill(std::begin(line), std::end(line), ' ');
      length = 0;
      return Read::Error;
    }
    int32_t n = (std::min(count, kMcdLineLength) + 3) / 4;
    char text[kMcdLineLength + 4];
    xnulch(std::span<const int32_t>(words, static_cast<size_t>(n)), n, text);
    length = std::min(count, kMcdLineLength);
    std::fill(std::begin(line), std::end(line), ' ');
    std::memcpy(line, text, static_cast<size_t>(length));
    return Read::Line;
  }
  std::string_view view() const { return std::string_view(line, static_cast<size_t>(length)); }
  std::string whole() const { return std::string(line, sizeof line); }
  bool ends_with(std::string_view tail) const {
    return length >= static_cast<int32_t>(tail.size()) && view().substr(length - tail.size()) == tail;
  }
  // Trim: a line of four characters or more ending "OB> " or "EL> " loses its last blank.
  void trim() {
    if (length >= 4 && (ends_with("OB> ") || ends_with("EL> "))) --length;
  }
  // The line is longer than I(1752) characters and ends with the end-of-block text.
  bool holds_end_of_block() const {
    const int32_t n = std::min(I(1752), C_length(424));
    if (n < 1 || length <= n) return false;
    return std::memcmp(line + length - n, C(424).data(), static_cast<size_t>(n)) == 0;
  }
  // Only blanks, or at least five characters whose complete five-character slots are all
  // "<NUL>".
  bool filler() const {
    if (trimmed(view()).empty()) return true;
    if (length < 5) return false;
    for (int32_t at = 0; at + 5 <= length; at += 5)
      if (view().substr(static_cast<size_t>(at), 5) != kNul) return false;
    return true;
  }
  void drop_leading_nul_tokens() {
    int32_t from = 0;
    while (length - from >= 5 && view().substr(static_cast<size_t>(from), 5) == kNul) from += 5;
    if (from == 0) return;
    std::memmove(line, line + from, static_cast<size_t>(kMcdLineLength - from));
    std::fill(line + kMcdLineLength - from, line + kMcdLineLength, ' ');
    length -= from;
  }
};

enum class Next { Pass, TapeEndCheck, FileEndCheck, Verdict };

struct Verification {
  Side file, tape;
  int32_t code_set = 0;
  int32_t blocks = 0;
  int32_t mismatches = 0;
  bool result = true;
  bool search_over = false;

  // One side's line during the search for the first end of block; false at its end.
  bool search(Side& side, const Side& other, const char* error_message) {
    const Read r = side.read(error_message);
    if (r == Read::End) return false;
    if (r == Read::Error) return true;
    if (code_set == kCodeSevenBit) {
      side.found = true;
      return true;
    }
    side.trim();
    if (side.holds_end_of_block()) {
      side.found = true;
      if (!other.found) ++blocks;
    }
    return true;
  }

  Next compare() {
    if (tape.length >= 5 && tape.ends_with(kDel)) {
      tape.length -= 5;
      tape.del = true;
      if (tape.length == 0) return Next::TapeEndCheck;
    }
    if (file.length >= 5 && file.ends_with(kDel)) {
      file.length -= 5;
      file.del = true;
      if (file.length == 0) return Next::FileEndCheck;
    }
    bool mismatch = false;
    if (tape.length != file.length) {
      if (!(tape.filler() && file.filler())) {
        mismatch = true;
        say(" RECORD LENGTHS ENEQUAL");
      }
    } else if (tape.view() != file.view()) {
      mismatch = true;
    }
    if (mismatch) {
      result = false;
      ++mismatches;
      say(" After " + std::to_string(blocks) + " machine control data blocks");
      say(" Code from TAPE :  " + tape.whole());
      say(" Code from FILE :  " + file.whole());
    }
    if (tape.del) return Next::TapeEndCheck;
    if (file.del) return Next::FileEndCheck;
    if (mismatches >= kMaxMismatches) return Next::Verdict;
    return Next::Pass;
  }

  Next pass() {
    if (!search_over) {
      if (!file.found && !search(file, tape, " FILE READ ERROR (BEGINNING)")) return Next::Verdict;
      if (!tape.found && !search(tape, file, " TAPE READ ERROR (BEGINNING)")) return Next::Verdict;
      if (!file.found || !tape.found) return Next::Pass;
      file.drop_leading_nul_tokens();
      tape.drop_leading_nul_tokens();
      say(" FIRST END OF BLOCK CODES IDENTIFIED");
      search_over = true;
      return compare();
    }
    if (file.read(" FILE READ ERROR (AFTER-EOB-FOUND)") == Read::End) return Next::TapeEndCheck;
    file.trim();
    if (tape.read(" TAPE READ ERROR (AFTER-EOB-FOUND)") == Read::End) return Next::FileEndCheck;
    tape.trim();
    if (code_set == kCodeSevenBit || tape.holds_end_of_block()) ++blocks;
    return compare();
  }

  // The end check of one side: one more line is read; at its end the DEL mark or the
  // length message is told.
  void end_check(Side& side, const char* error_message, const char* del_message, const char* longer_message) {
    // At the end of its text a side keeps its last line, the one that ended with "<DEL>".
    if (side.read(error_message) != Read::End) return;
    if (side.del) {
      result = false;
      say(del_message + side.whole());
    } else {
      say(longer_message);
    }
  }

  void run() {
    Next next = Next::Pass;
    int32_t passes = 0;
    while (next == Next::Pass) {
      if (passes == kMaxPasses) {
        say(" 9999 lines processed before end of file");
        break;
      }
      ++passes;
      next = pass();
    }
    if (next == Next::TapeEndCheck) {
      end_check(tape, " TAPE READ ERROR (END)", " Delete code <DEL> found before end of tape",
                "Punched TAPE length exceeds FILE length");
    } else if (next == Next::FileEndCheck) {
      end_check(file, " FILE READ ERROR (END)", " Delete code <DEL> found before end of file ",
                " FILE length exceeds TAPE length");
    }
    if (!search_over) {
      say(" ");
      if (!file.found) say(" No END OF BLOCK code before END OF FILE");
      if (!tape.found) say(" No END OF BLOCK code before END OF TAPE");
    } else if (result) {
      say(" Tape verifies ");
      say(" " + std::to_string(blocks) + " Machine Control Data Blocks match");
    }
  }
};

void say_open_error(const std::string& text, int32_t status) {
  say(text);
  poster(status);
}

}  // namespace

void xnulch(std::span<const int32_t> words, int32_t& count, std::span<char> text) {
  const size_t n = std::min(words.size(), static_cast<size_t>(std::max(count, 0)));
  const size_t chars = std::min(n * 4, text.size());
  std::memcpy(text.data(), words.data(), chars);
  count = static_cast<int32_t>(chars);
}

void vftape(std::string_view compared_name, std::string_view tape_text_name, int32_t code_set) {
  const std::string compared(trimmed(compared_name));
  int32_t channel = -1, status = 0;
  ppopen(0, compared, channel, status, 0);
  if (channel < 0) {
    say_open_error(" ERROR OPENING FILE - " + field(compared, 80), status);
  } else {
    ppclos(channel);
    char image_name[80];
    kx4569("TAPEVERIFY", tape_io::kImageFileType, image_name, status);
    const std::string image(trimmed(std::string_view(image_name, sizeof image_name)));
    punch(compared, image, 2);
    int32_t file_code_set = code_set;
    xlnca(kFileText, field(image, 80), file_code_set, kFromImageVerified);
    delvn(image);
    if (file_code_set != code_set) {
      say(" TERMINATE VERIFICATION");
      say(" PARITY OF THE TAPE IS NOT THE PARITY OF THE FILE");
    } else {
      Verification v;
      v.code_set = code_set;
      ppopen(0, kFileText, v.file.channel, status, 0);
      if (v.file.channel < 0) {
        say_open_error(std::string(" ERROR OPENING FILE - ") + kFileText, status);
      } else {
        ppopen(0, trimmed(tape_text_name), v.tape.channel, status, 0);
        if (v.tape.channel < 0) {
          say_open_error(" ERROR OPENING FILE FROM TAPE READER", status);
        } else {
          v.run();
          ppclos(v.tape.channel);
        }
        ppclos(v.file.channel);
      }
    }
    delvn(kFileText);
  }
  tape_io::wait_for_return();
  delvn(tape_text_name);
}

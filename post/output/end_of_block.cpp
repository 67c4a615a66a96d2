// What goes around the words of a block: the end of block of the tape code, the squeezing
// of blanks, the sequence number and the control-out and control-in codes.
#include <algorithm>
#include <cstring>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/output_state.h"
#include "post/output/output.h"

namespace {

void append(std::span<char> text, int32_t& n, std::string_view s) {
  for (char ch : s) {
    if (n < 0 || n >= static_cast<int32_t>(text.size())) return;
    text[static_cast<size_t>(n++)] = ch;
  }
}

// The first length characters of C(k), nothing for a length below 1.
std::string_view c_prefix(int k, int32_t length) {
  const std::string_view t = C_view(k);
  return t.substr(0, static_cast<size_t>(std::clamp(length, 0, static_cast<int32_t>(t.size()))));
}

}  // namespace

void addeob(std::span<char> text, int32_t& n) {
  n = std::clamp(n, 0, static_cast<int32_t>(text.size()));
  for (int j = 0; j < I(1686); ++j) append(text, n, " ");
  if (L(687) && !L(812)) append(text, n, "$");
  if (L(579)) return;
  if (L(414)) {
    if (L(749) || L(750) || L(751) || L(752)) append(text, n, c_prefix(424, I(1752)));
    else append(text, n, std::string_view(ccomon_text(kEobTokenPos, kEobTokenLength).data(), kEobTokenLength));
    return;
  }
  const std::string_view cr(ccomon_text(kCrTokenPos, kCrTokenLength).data(), kCrTokenLength);
  const std::string_view lf(ccomon_text(kLfTokenPos, kLfTokenLength).data(), kLfTokenLength);
  if (L(417) && L(418)) { append(text, n, cr); append(text, n, lf); }
  else if (L(418)) append(text, n, lf);
  else if (L(417)) append(text, n, cr);
  else append(text, n, c_prefix(424, I(1752)));
}

void strspc(std::span<char> text, int32_t& n, int32_t k) {
  const int32_t end = std::clamp(n, 0, static_cast<int32_t>(text.size()));
  const int32_t keep = std::max(k, 0);
  int32_t from = 0;
  while (from < end && text[static_cast<size_t>(from)] == ' ') ++from;
  // Up to the first blank after the leading ones the text only moves down.
  const void* blank = std::memchr(text.data() + from, ' ', static_cast<size_t>(end - from));
  const int32_t first_blank = blank != nullptr ? static_cast<int32_t>(static_cast<const char*>(blank) - text.data()) : end;
  int32_t to = first_blank - from, run = 0;
  if (from > 0) std::memmove(text.data(), text.data() + from, static_cast<size_t>(to));
  for (int32_t j = first_blank; j < end; ++j) {
    const char ch = text[static_cast<size_t>(j)];
    if (ch == ' ') {
      if (run++ >= keep) continue;
    } else {
      run = 0;
    }
    text[static_cast<size_t>(to++)] = ch;
  }
  if (to < end) std::memset(text.data() + to, ' ', static_cast<size_t>(end - to));
  n = std::max(to, 1);
}

int32_t finish_block(const char* image, int32_t n, std::span<char> out, int32_t k) {
  n = std::clamp(n, 0, static_cast<int32_t>(out.size()));
  // The end of block goes after the block's place in out, as addeob would put it after the
  // copied words; the squeeze then reads the words from the image and the end of block
  // from out, and writes out from its start: it never writes ahead of what it reads.
  int32_t end = n;
  addeob(out, end);
  const int32_t keep = std::max(k, 0);
  char* to = out.data();
  const char* from = image;
  const char* stop = image + n;
  // The leading blanks, of the words and of the end of block, are dropped.
  while (from < stop && *from == ' ') ++from;
  int32_t tail = n;
  if (from == stop) {
    while (tail < end && out[static_cast<size_t>(tail)] == ' ') ++tail;
  }
  int32_t run = 0;
  auto squeeze = [&](const char* p, const char* e) {
    for (; p < e; ++p) {
      const char ch = *p;
      if (ch == ' ') {
        if (run++ >= keep) continue;
      } else {
        run = 0;
      }
      *to++ = ch;
    }
  };
  squeeze(from, stop);
  squeeze(out.data() + tail, out.data() + end);
  if (to == out.data()) {
    *to = ' ';
    return 1;
  }
  return static_cast<int32_t>(to - out.data());
}

void nsub() {
  if (I(924) != 1) return;
  const std::string_view ordinary = C_view(88);
  bool due_by_flag = false;
  std::string_view letter = ordinary;
  if (outrun.tool_change_character) {
    outrun.tool_change_character = 0;
    letter = C_view(87);
    if ((I(1166) == 2 || I(1166) == 3) &&
        std::memcmp(outrun.head_sequence_names[0], outrun.head_sequence_names[1], 12) != 0)
      letter = ordinary;
    due_by_flag = outrun.sequence_on || C_view(87) != C_view(88);
  }
  C_set(54, letter);
  const bool due = outrun.sequence_on || outrun.forced_sequence || due_by_flag;
  if (due) {
    bool numbered = true;
    if (!outrun.explicit_sequence) {
      if (outrun.record_number_mode) {
        xcomon.cur(46) = iclrdt.record_number;
      } else if (++outrun.block_counter >= I(135)) {
        xcomon.cur(46) += R(1210);
        outrun.block_counter = 0;
      } else {
        numbered = false;
      }
      if (numbered && xcomon.cur(46) > R(1204)) xcomon.cur(46) = R(1211);
    }
    if (numbered) {
      int32_t first = 0;
      put(46, first);
      xcomon.out(46) = xcomon.cur(46);
    }
  }
  if (outrun.explicit_sequence) xcomon.cur(46) = outrun.kept_counter;
  outrun.explicit_sequence = 0;
  outrun.forced_sequence = 0;
}

void prepun(int32_t& n) {
  std::span<char> image = block_image();
  const int32_t end = std::clamp(n, 0, kBlockImageLength);
  const bool eia = L(414) != 0;
  const int32_t out_length = eia ? I(1043) : I(1041);
  const int32_t in_length = eia ? I(1044) : I(1042);
  const std::string_view control_out = c_prefix(eia ? 101 : 99, out_length);
  const std::string_view control_in = c_prefix(eia ? 102 : 100, in_length);
  // The text is rebuilt from a copy, since a control string can be longer than its bracket.
  char copy[kBlockImageLength];
  std::memcpy(copy, image.data(), static_cast<size_t>(end));
  std::fill(image.begin(), image.end(), ' ');
  int32_t to = 0;
  bool open = false;
  auto closing = [&]() {
    if (in_length > 0) append(image, to, control_in);
    else if (in_length == 0) append(image, to, " ");
    else append(image, to, ")");
  };
  for (int32_t j = 0; j < end; ++j) {
    const char ch = copy[j];
    if (ch == '(' && out_length > 0) {
      append(image, to, control_out);
      open = true;
    } else if (ch == ')') {
      closing();
      open = false;
    } else {
      append(image, to, std::string_view(&ch, 1));
    }
  }
  if (open) closing();
  n = to;
}

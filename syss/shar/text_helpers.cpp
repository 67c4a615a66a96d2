#include "syss/shar/text_helpers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "include/machine_data.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/error/decode.h"
#include "syss/shar/cmsg.h"

namespace {
bool blank_or_control(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string trim_end(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && blank_or_control(text[n - 1])) --n;
  return std::string(text.substr(0, n));
}

std::string trim_ends(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && blank_or_control(text[b])) ++b;
  while (e > b && blank_or_control(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

int32_t strip(std::span<char> text, int32_t& count) {
  size_t n = count <= 0 ? 0 : static_cast<size_t>(count);
  if (n > text.size()) n = text.size();
  // Packing to the left never overtakes the reading position, so it runs in place and
  // has no limit on the number of characters kept.
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (text[i] != ' ') text[kept++] = text[i];
  std::memset(text.data() + kept, ' ', text.size() - kept);
  count = static_cast<int32_t>(kept);
  return 0;
}

int32_t cmpstr(std::string_view line, std::string_view word, int32_t length, int32_t& position) {
  if (position < 1 || length < 0 || static_cast<int64_t>(position) + length >= 80) return 0;
  size_t from = static_cast<size_t>(position - 1), n = static_cast<size_t>(length);
  if (from + n > line.size() || n > word.size()) return 0;
  if (line.compare(from, n, word.substr(0, n)) != 0) return 0;
  position += length;
  return 1;
}

int32_t kx4599(int32_t status, std::span<char> text) {
  std::memset(text.data(), ' ', text.size());
  if (status >= 0) return 0;
  // The file-channel layer's own status text (with the operating system's text where the
  // status stands for one).
  cmsg found;
  fm1930(status, found);
  cmsg_ftn_convert_cmsg_to_char(found, text.data(), static_cast<int32_t>(std::min<size_t>(text.size(), 132)));
  return 0;
}

int32_t poster(int32_t status) {
  if (status >= 0 || L(694) != 0) return 0;
  // One record: a blank and the 132-character text. They go out as one item so that the
  // run time keeps them on one line (it breaks a record between items that pass its
  // line length).
  char line[1 + 132];
  line[0] = ' ';
  kx4599(status, std::span<char>(line + 1, 132));
  con::write_line(std::string_view(line, sizeof line));
  return 0;
}

// Text helpers: packing, keyword test, file-layer status texts and default extensions.
//
// Texts are blank-padded fixed-length fields: std::span<char> for a field that is written,
// std::string_view for one that is only read.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

// The text without the blanks at its end, eight characters at a time from the end (a
// listing line is mostly blanks after its text). Inline: every listing line is trimmed.
inline std::string_view trim_right(std::string_view text) {
  constexpr uint64_t kBlanks = 0x2020202020202020ULL;
  size_t n = text.size();
  for (; n >= 8; n -= 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + n - 8, sizeof w);
    // The last character of the eight is in the highest byte: the blanks that end the
    // eight are the leading zero bytes of the difference.
    if (const uint64_t differ = w ^ kBlanks; differ != 0)
      return text.substr(0, n - static_cast<size_t>(std::countl_zero(differ) / 8));
  }
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}
// The text without the blanks and control characters (codes up to 32) at its end, and
// without those at both ends.
std::string trim_end(std::string_view text);
std::string trim_ends(std::string_view text);

// Removes every blank from the first count characters and packs the rest to the left;
// the whole text is then blank after the packed characters (characters after position
// count are lost). count becomes the number of packed characters.
int32_t strip(std::span<char> text, int32_t& count);

// Keyword test at a 1-based position of an 80-character line: 1 when position + length is
// below 80 and the length characters from the position equal the first length characters
// of the word (position is then advanced by length), else 0 with the position unchanged.
int32_t cmpstr(std::string_view line, std::string_view word, int32_t length, int32_t& position);

// The text of a file-layer status, blank-padded into the field: empty for a status of 0
// or above; for -n the text of error number 1020000 + n, cut to 132 characters, or
// "CFI: unknown error code <number>" when no text is registered.
int32_t kx4599(int32_t status, std::span<char> text);

// Prints the text of a negative file-layer status on the console, unless the run is
// unattended (L(694)); nothing for a status of 0 or above.
int32_t poster(int32_t status);

// The name (trailing blanks dropped, at most 132 characters) with the default extension
// of the file type added by the file-channel layer, blank-padded into the result; the
// layer's status in status.
int32_t kx4569(std::string_view name, int32_t file_type, std::span<char> result, int32_t& status);

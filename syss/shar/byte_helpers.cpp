/*
 * Moves, compares and converts bytes in text fields and word arrays, and sets, tests and extracts
 * bits of 32-bit words. The helpers inside() and bit_word() and the lambda in cmbytu keep accesses
 * within the spans, whereas movi and movl take bare pointers and rely on the caller's count.
 * Results go to the target or a reference parameter, or are the function value itself, as in the
 * comparisons and bit fields. No state is kept between calls.
 */
#include "syss/shar/byte_helpers.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace {

// The number of positions from offset that lie inside a field of size n, at most count.
int32_t inside(int32_t count, int32_t offset, size_t n) {
  if (count <= 0 || offset < 0 || static_cast<size_t>(offset) >= n) return 0;
  // Comparing count with the room left avoids the sum offset + count, which could overflow. Count
  // 10 at offset 6 of a field of 8 gives 2.
  size_t room = n - static_cast<size_t>(offset);
  return static_cast<size_t>(count) < room ? count : static_cast<int32_t>(room);
}

int32_t upper(unsigned char c) { return std::toupper(c); }

}  // namespace

int32_t movi(int32_t count, const int32_t* source, int32_t* target) {
  for (int32_t i = 0; i < count; ++i) target[i] = source[i];
  return 0;
}

int32_t movl(int32_t count, const int32_t* source, int32_t* target) {
  return movi(count, source, target);
}

int32_t movch(int32_t count, std::span<const char> source, int32_t source_offset,
              std::span<char> target, int32_t target_offset) {
  // The inner call cuts to the source, the outer one cuts that result to the target: count 10 from
  // offset 2 of 8 leaves 6, and offset 1 of a target of 5 leaves 4.
  int32_t n = inside(inside(count, source_offset, source.size()), target_offset, target.size());
  // The offset is added only when something is copied, because a refused offset may lie outside
  // the field and even forming that pointer is undefined.
  const char* s = source.data() + (n > 0 ? source_offset : 0);
  char* t = target.data() + (n > 0 ? target_offset : 0);
  // The ascending order shows when the fields overlap: moving 3 bytes of "ABCD" from offset 0 to 1
  // gives "AAAA", which memmove would not.
  for (int32_t i = 0; i < n; ++i) t[i] = s[i];
  return 0;
}

int32_t movbl(int32_t count, std::span<char> target) { return movblx(count, target, 0); }

int32_t movblx(int32_t count, std::span<char> target, int32_t offset) {
  int32_t n = inside(count, offset, target.size());
  if (n > 0) std::memset(target.data() + offset, ' ', static_cast<size_t>(n));
  return 0;
}

int32_t xlas(std::span<char> text, int32_t offset, int32_t code) {
  if (inside(1, offset, text.size()) == 1) text[static_cast<size_t>(offset)] = static_cast<char>(code & 0xff);
  return 0;
}

int32_t xlsa(std::string_view text, int32_t offset, int32_t& code) {
  // Without the unsigned cast a byte such as 0xE9 could come out as -23 instead of 233.
  code = inside(1, offset, text.size()) == 1 ? static_cast<unsigned char>(text[static_cast<size_t>(offset)]) : 0;
  return 0;
}

int32_t xlsau(std::string_view text, int32_t offset, int32_t& code) {
  xlsa(text, offset, code);
  code = upper(static_cast<unsigned char>(code));
  return 0;
}

int32_t bytld(std::span<const int32_t> words, int32_t offset, int32_t& code) {
  // Memory order depends on the machine: on a little-endian one, offset 0 of the word 0x41424344
  // gives 0x44.
  const auto* bytes = reinterpret_cast<const unsigned char*>(words.data());
  code = inside(1, offset, words.size_bytes()) == 1 ? bytes[offset] : 0;
  return 0;
}

int32_t bytst(std::span<int32_t> words, int32_t offset, int32_t code) {
  auto* bytes = reinterpret_cast<unsigned char*>(words.data());
  if (inside(1, offset, words.size_bytes()) == 1) bytes[offset] = static_cast<unsigned char>(code & 0xff);
  return 0;
}

int32_t xlcs(std::string_view text, int32_t count, std::span<int32_t> words) {
  auto* bytes = reinterpret_cast<char*>(words.data());
  int32_t n = inside(count, 0, words.size_bytes());
  // Text "AB" with count 4 writes 'A', 'B' and two zero bytes, provided the array has room.
  for (int32_t i = 0; i < n; ++i)
    bytes[i] = static_cast<size_t>(i) < text.size() ? text[static_cast<size_t>(i)] : '\0';
  return 0;
}

int32_t xlsc(int32_t count, std::span<const int32_t> words, std::span<char> text) {
  std::memset(text.data(), ' ', text.size());
  int32_t n = inside(inside(count, 0, words.size_bytes()), 0, text.size());
  if (n > 0) std::memcpy(text.data(), words.data(), static_cast<size_t>(n));
  return 0;
}

int32_t xlichr(std::string_view text, int32_t& code) {
  code = text.empty() ? ' ' : static_cast<unsigned char>(text[0]);
  return 0;
}

int32_t xlchr(int32_t code, std::span<char> text) {
  std::memset(text.data(), ' ', text.size());
  if (!text.empty() && code >= 0 && code <= 255) text[0] = static_cast<char>(code);
  return 0;
}

int32_t cmbytu(int32_t count, std::string_view a, int32_t position_a, std::string_view b,
               int32_t position_b) {
  // Positions are 64-bit so that position + i cannot wrap near INT_MAX; a position below 1 reads
  // as a blank too.
  auto at = [](std::string_view t, int64_t pos) -> unsigned char {
    return pos >= 1 && static_cast<uint64_t>(pos) <= t.size() ? static_cast<unsigned char>(t[static_cast<size_t>(pos - 1)])
                                                             : ' ';
  };
  for (int32_t i = 0; i < count; ++i) {
    int32_t ca = upper(at(a, static_cast<int64_t>(position_a) + i));
    int32_t cb = upper(at(b, static_cast<int64_t>(position_b) + i));
    if (ca != cb) return ca - cb;
  }
  return 0;
}

int32_t xlcmpu(int32_t length_a, std::string_view a, int32_t offset_a, int32_t length_b,
               std::string_view b, int32_t offset_b) {
  // Equal lengths of 0 or less go on to compare nothing and so count as agreeing.
  if (length_a != length_b) return 0;
  // The step to 1-based positions below would overflow for this offset.
  if (offset_a == INT_MAX || offset_b == INT_MAX) return 0;
  return cmbytu(length_a, a, offset_a + 1, b, offset_b + 1) == 0 ? 1 : 0;
}

namespace {
// The word of bit n, or nullptr when it lies outside the array.
template <typename W>
W* bit_word(std::span<W> bits, int32_t n) {
  // The sign test must come before the division: -5 / 32 truncates to 0 and would select the first
  // word.
  if (n < 0 || static_cast<size_t>(n / 32) >= bits.size()) return nullptr;
  return &bits[static_cast<size_t>(n / 32)];
}
// Needs n >= 0, so callers apply it only after bit_word has found a word. Bit 37 is mask 0x20 in
// word 1.
uint32_t bit_mask(int32_t n) { return uint32_t{1} << (n % 32); }
uint32_t field_mask(int32_t position, int32_t length) {
  if (position < 0 || position > 31 || length <= 0) return 0;
  // Position 28 with length 8 gives width 4 and the mask 0xF0000000.
  int32_t width = length > 32 - position ? 32 - position : length;  // cut at bit 32
  // Shifting a 32-bit value by 32 is undefined, so the full width is a case of its own.
  uint32_t low = width == 32 ? ~uint32_t{0} : (uint32_t{1} << width) - 1;
  return low << position;
}
}  // namespace

int32_t mbtst(std::span<int32_t> bits, int32_t n) {
  if (int32_t* w = bit_word(bits, n)) *w = static_cast<int32_t>(static_cast<uint32_t>(*w) | bit_mask(n));
  return 0;
}

int32_t mbtcl(std::span<int32_t> bits, int32_t n) {
  if (int32_t* w = bit_word(bits, n)) *w = static_cast<int32_t>(static_cast<uint32_t>(*w) & ~bit_mask(n));
  return 0;
}

int32_t mbtts(std::span<const int32_t> bits, int32_t n) {
  const int32_t* w = bit_word(bits, n);
  return w != nullptr && (static_cast<uint32_t>(*w) & bit_mask(n)) != 0 ? 1 : 0;
}

int32_t ibin(int32_t word, int32_t position, int32_t length, int32_t value) {
  uint32_t mask = field_mask(position, length);
  // Returning here also keeps a position outside 0 to 31 from reaching the shift below.
  if (mask == 0) return word;
  uint32_t w = static_cast<uint32_t>(word);
  uint32_t v = static_cast<uint32_t>(value) << position;
  // Word 0xFF, position 4, length 4, value 0xA3: the word keeps 0x0F, the value supplies 0x30, and
  // the result is 0x3F.
  return static_cast<int32_t>((w & ~mask) | (v & mask));
}

int32_t ibex(int32_t word, int32_t position, int32_t length) {
  uint32_t mask = field_mask(position, length);
  if (mask == 0) return 0;
  // The shift is unsigned, so a field reaching bit 31 is not sign-extended: ibex(-1, 28, 4) gives
  // 15.
  return static_cast<int32_t>((static_cast<uint32_t>(word) & mask) >> position);
}

int32_t ibex42(int32_t word, int32_t position, int32_t length) { return ibex(word, position, length); }

int32_t lor(int32_t a, int32_t b) { return a | b; }
int32_t land(int32_t a, int32_t b) { return a & b; }

int32_t idiv1(const int32_t& a, const int32_t& b, int32_t& quotient, int32_t& remainder) {
  // Local copies are taken because the outputs may be the same variables as the inputs.
  int32_t av = a, bv = b;
  if (bv == 0) {
    remainder = av;
    quotient = 0;
    return 1;
  }
  // INT_MIN / -1 does not fit: the quotient wraps as the machine division would.
  int32_t q = (av == INT_MIN && bv == -1) ? INT_MIN : av / bv;
  // The exceptional case is split off here as well, since q * bv would overflow. Ordinarily -7 by
  // 2 gives quotient -3 and remainder -1.
  int32_t r = (av == INT_MIN && bv == -1) ? 0 : av - q * bv;
  remainder = r;
  quotient = q;
  return 0;
}

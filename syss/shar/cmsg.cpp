#include "syss/shar/cmsg.h"

#include <cstring>

#include "syss/error/decode.h"

// Converts text between blank-padded fields, counted strings and zero-terminated C strings. The
// two ftn routines are the padded pair: one cuts and trims a field into a length and characters,
// the other blanks the target and lays the characters over it, and cmsg_to_padded wraps the second
// for a std::string. The CMSG_convert pair checks its arguments and returns a status listed in
// kCmsgTexts instead of cutting the text. CMSG_init_module registers those texts for decoding, on
// its first call only.
int32_t cmsg_ftn_convert_char_to_cmsg(std::string_view text, int32_t maximum, int32_t& length,
                                      char* chars) {
  if (maximum < 0) maximum = 0;
  std::memset(chars, ' ', static_cast<size_t>(maximum));
  size_t n = text.size() < static_cast<size_t>(maximum) ? text.size() : static_cast<size_t>(maximum);
  while (n > 0 && text[n - 1] == ' ') --n;
  // The cut comes before the trim: "AB  C" with maximum 4 is cut to "AB  " and gives length 2.
  length = static_cast<int32_t>(n);
  if (n > 0) std::memcpy(chars, text.data(), n);
  return 0;
}

int32_t cmsg_ftn_convert_cmsg_to_char(int32_t length, const char* chars, char* text,
                                      int32_t text_len) {
  if (text_len <= 0) return 0;
  std::memset(text, ' ', static_cast<size_t>(text_len));
  if (length > 0) {
    int32_t n = length < text_len ? length : text_len;
    std::memcpy(text, chars, static_cast<size_t>(n));
  }
  return 0;
}

std::string cmsg_to_padded(std::string_view text, int32_t text_len) {
  std::string out(static_cast<size_t>(text_len < 0 ? 0 : text_len), ' ');
  cmsg_ftn_convert_cmsg_to_char(static_cast<int32_t>(text.size()), text.data(), out.data(),
                                text_len);
  return out;
}

int32_t CMSG_convert_c_to_cmsg(const char* text, cmsg* out) {
  if (text == nullptr) return CMSG_SOURCE_NULL;
  if (out == nullptr) return CMSG_DESTINATION_NULL;
  size_t n = std::strlen(text);
  // Exactly L_SPEC characters still fit, but then chars holds no terminator and only length marks
  // the end.
  if (n > static_cast<size_t>(L_SPEC)) return CMSG_INPUT_TOO_LONG;
  // The terminator is copied too when there is room for it.
  std::memcpy(out->chars, text, n < static_cast<size_t>(L_SPEC) ? n + 1 : n);
  out->length = static_cast<int32_t>(n);
  return 0;
}

int32_t CMSG_convert_cmsg_to_c(const cmsg* in, char* text) {
  if (in == nullptr) return CMSG_SOURCE_NULL;
  if (text == nullptr) return CMSG_DESTINATION_NULL;
  if (in->length > L_SPEC || in->length < 0) return CMSG_SOURCE_CORRUPT;
  std::memcpy(text, in->chars, static_cast<size_t>(in->length));
  // The caller's buffer needs length + 1 bytes, so up to 133.
  text[in->length] = '\0';
  return 0;
}

namespace {
const ErrorTextPair kCmsgTexts[] = {
    {CMSG_SOURCE_NULL, "Source pointer points to NULL"},
    {CMSG_DESTINATION_NULL, "destination pointer points to NULL"},
    {CMSG_INPUT_TOO_LONG, "The input string is longer then L_SPEC"},
    {CMSG_SOURCE_CORRUPT, "The source CMSG struct is corrupt"},
    {0, nullptr},
};
bool g_cmsg_started = false;
}  // namespace

void CMSG__register_decoder() {
  ERROR_register_decoder_fn(1135000, 5000, ERROR_decode_in_table, kCmsgTexts);
}

void CMSG_init_module() {
  if (g_cmsg_started) return;
  g_cmsg_started = true;
  CMSG__register_decoder();
}

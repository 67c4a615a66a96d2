// Counted strings: a 32-bit length followed by the characters, the form in which names
// and texts cross into the services.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int32_t L_SPEC = 132;

// Status numbers of the counted-string module.
constexpr int32_t CMSG_SOURCE_NULL = 1135000;
constexpr int32_t CMSG_DESTINATION_NULL = 1135001;
constexpr int32_t CMSG_INPUT_TOO_LONG = 1135002;
constexpr int32_t CMSG_SOURCE_CORRUPT = 1135003;

// A counted string with room for N characters (132 as standard, 264 in a few file-name
// fields). Only the first `length` characters are significant.
template <int N>
struct cmsg_n {
  int32_t length = 0;
  char chars[N] = {};
  static constexpr int room = N;
  std::string_view view() const {
    int32_t n = length < 0 ? 0 : (length > N ? N : length);
    return std::string_view(chars, static_cast<size_t>(n));
  }
  std::string str() const { return std::string(view()); }
};
using cmsg = cmsg_n<L_SPEC>;
using cmsg264 = cmsg_n<264>;

// Blank-padded text to counted string: the first `maximum` characters of the field are
// set to blanks, at most min(text length, maximum) characters are taken, trailing blanks
// dropped. Always 0.
int32_t cmsg_ftn_convert_char_to_cmsg(std::string_view text, int32_t maximum, int32_t& length,
                                      char* chars);
template <int N>
int32_t cmsg_ftn_convert_char_to_cmsg(std::string_view text, int32_t maximum, cmsg_n<N>& out) {
  if (maximum > N) maximum = N;
  return cmsg_ftn_convert_char_to_cmsg(text, maximum, out.length, out.chars);
}

// A text as a standard counted string: at most 132 characters, trailing blanks dropped.
inline cmsg counted(std::string_view text) {
  cmsg c;
  cmsg_ftn_convert_char_to_cmsg(text, L_SPEC, c);
  return c;
}

// Counted string to blank-padded text of the variable's declared length: blanks first,
// then the significant characters that fit. Always 0.
int32_t cmsg_ftn_convert_cmsg_to_char(int32_t length, const char* chars, char* text,
                                      int32_t text_len);
template <int N>
int32_t cmsg_ftn_convert_cmsg_to_char(const cmsg_n<N>& in, char* text, int32_t text_len) {
  int32_t n = in.length > N ? N : in.length;
  return cmsg_ftn_convert_cmsg_to_char(n, in.chars, text, text_len);
}
// Convenience: into a std::string of a given declared length.
std::string cmsg_to_padded(std::string_view text, int32_t text_len);

// Zero-terminated text forms (not called by the suite's programs).
int32_t CMSG_convert_c_to_cmsg(const char* text, cmsg* out);
int32_t CMSG_convert_cmsg_to_c(const cmsg* in, char* text);

void CMSG_init_module();
void CMSG__register_decoder();

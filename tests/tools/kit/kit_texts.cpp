// Number and CL item texts for printing.
#include "tests/tools/kit/driver_kit.h"
#include "syss/shar/text_helpers.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace kit {

std::string real_text(double v) {
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string real_text_with_point(double v) {
  std::string s = real_text(v);
  // The letter n covers both "inf" and "nan", and e covers forms like 1e+20; 5 becomes 5.0.
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

std::string fixed(double v, int decimals) {
  // The largest doubles have 309 digits before the point; with sign and point, 400 characters
  // leave room for 89 decimals.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

std::string trimmed(std::string_view s) { return std::string(trim_right(s)); }

std::string item_text(const int32_t* w, const char* real_format) {
  char buf[64];
  if (w[0] == 0 && w[1] >= 1 && w[1] <= 1200) {
    std::snprintf(buf, sizeof buf, "W%d", w[1]);
    return buf;
  }
  const char* c = reinterpret_cast<const char*>(w);
  bool text = true;
  // Bytes above 127 fail whether char is signed or not: they are either negative or above 126.
  for (int i = 0; i < 8; ++i)
    if (c[i] < 32 || c[i] > 126) text = false;
  if (text) return "'" + std::string(c, 8) + "'";
  double d;
  // Copied, since the item's words need not be aligned for a double.
  std::memcpy(&d, w, 8);
  std::snprintf(buf, sizeof buf, real_format, d);
  return buf;
}

}  // namespace kit

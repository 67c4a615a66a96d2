// Test tool: writes a binary CL file from readable text lines, for fixtures.
//
//   clwrite TEXT-FILE CL-FILE
//
// One record a line: the class times 1000, the subtype, then the items:
//   12.5  -3  1e-3      a value (IEEE double)
//   w:1045              a vocabulary word (first 4 bytes 0, last 4 bytes the code)
//   i:A,B               an item of two raw 32-bit halves
//   t:"TEXT"            text, 6 characters an item with 2 blanks of padding
//   T:"TEXT"            text of a text command: 11 items, 66 characters blank-padded
// Before the class, @seq=N sets the sequence number (otherwise the line number of the
// record) and @len=N writes N as the length word in place of the real length. A line
// "cut N" drops the last N bytes written so far (a truncated file). Blank lines and lines
// starting with # are skipped. Integers are written little-endian.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "syss/console/console.h"
#include "syss/shar/arg.h"
#include "syss/shar/start.h"

namespace {

void put32(std::vector<unsigned char>& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(u >> (8 * i)));
}
void put_double(std::vector<unsigned char>& out, double d) {
  unsigned char b[8];
  std::memcpy(b, &d, 8);
  out.insert(out.end(), b, b + 8);
}
void put_text(std::vector<unsigned char>& out, std::string_view text, size_t min_items) {
  size_t items = (text.size() + 5) / 6;
  if (items < min_items) items = min_items;
  for (size_t k = 0; k < items; ++k) {
    for (size_t c = 0; c < 8; ++c) {
      const size_t at = 6 * k + c;
      out.push_back(c < 6 && at < text.size() ? static_cast<unsigned char>(text[at]) : ' ');
    }
  }
}

bool parse_int(std::string_view s, int64_t& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits a line into tokens at blanks; a double-quoted part stays whole.
std::vector<std::string> tokens(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string tok;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '"') quoted = !quoted;
      tok += line[i++];
    }
    out.push_back(tok);
  }
  return out;
}

bool unquote(std::string_view s, std::string& out) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  out = std::string(s.substr(1, s.size() - 2));
  return true;
}

bool record_line(const std::vector<std::string>& tok, int32_t line_number, std::vector<unsigned char>& file) {
  size_t t = 0;
  int64_t seq = line_number, len = -1, v = 0;
  while (t < tok.size() && tok[t][0] == '@') {
    std::string_view s = tok[t];
    if (s.rfind("@seq=", 0) == 0 && parse_int(s.substr(5), seq)) { ++t; continue; }
    if (s.rfind("@len=", 0) == 0 && parse_int(s.substr(5), len)) { ++t; continue; }
    return false;
  }
  if (tok.size() < t + 2) return false;
  int64_t cls = 0, subtype = 0;
  if (!parse_int(tok[t], cls) || !parse_int(tok[t + 1], subtype)) return false;
  std::vector<unsigned char> items;
  for (size_t k = t + 2; k < tok.size(); ++k) {
    std::string_view s = tok[k];
    std::string text;
    if (s.rfind("w:", 0) == 0 && parse_int(s.substr(2), v)) {
      put32(items, 0);
      put32(items, static_cast<int32_t>(v));
    } else if (s.rfind("i:", 0) == 0) {
      const size_t comma = s.find(',');
      int64_t a = 0, b = 0;
      if (comma == std::string_view::npos || !parse_int(s.substr(2, comma - 2), a) ||
          !parse_int(s.substr(comma + 1), b))
        return false;
      put32(items, static_cast<int32_t>(a));
      put32(items, static_cast<int32_t>(b));
    } else if ((s.rfind("t:", 0) == 0 || s.rfind("T:", 0) == 0) && unquote(s.substr(2), text)) {
      put_text(items, text, s[0] == 'T' ? 11 : 0);
    } else {
      const std::string num(s);
      char* end = nullptr;
      const double d = std::strtod(num.c_str(), &end);
      if (num.empty() || *end != '\0') return false;
      put_double(items, d);
    }
  }
  const int64_t real_length = 16 + static_cast<int64_t>(items.size());
  put32(file, static_cast<int32_t>(len >= 0 ? len : real_length));
  put32(file, static_cast<int32_t>(seq));
  put32(file, static_cast<int32_t>(cls));
  put32(file, static_cast<int32_t>(subtype));
  file.insert(file.end(), items.begin(), items.end());
  return true;
}

int run(const char* in_name, const char* out_name) {
  std::FILE* in = std::fopen(in_name, "r");
  if (in == nullptr) {
    con::write_line(std::string("clwrite: cannot read ") + in_name);
    return 2;
  }
  std::vector<unsigned char> file;
  char buf[4096];
  int32_t line_number = 0, records = 0;
  bool ok = true;
  while (std::fgets(buf, sizeof buf, in) != nullptr) {
    ++line_number;
    std::string_view line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    const std::vector<std::string> tok = tokens(line);
    if (tok.empty() || tok[0][0] == '#') continue;
    int64_t n = 0;
    if (tok[0] == "cut" && tok.size() == 2 && parse_int(tok[1], n) && n >= 0) {
      file.resize(static_cast<size_t>(n) > file.size() ? 0 : file.size() - static_cast<size_t>(n));
      continue;
    }
    if (!record_line(tok, ++records, file)) {
      con::write_line("clwrite: line " + std::to_string(line_number) + " not understood: " + std::string(line));
      ok = false;
      break;
    }
  }
  std::fclose(in);
  if (!ok) return 2;
  const std::string tmp = std::string(out_name) + ".tmp";
  std::FILE* out = std::fopen(tmp.c_str(), "wb");
  bool written = out != nullptr && std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written || std::rename(tmp.c_str(), out_name) != 0) {
    std::remove(tmp.c_str());
    con::write_line(std::string("clwrite: cannot write ") + out_name);
    return 2;
  }
  return 0;
}

}  // namespace

extern "C" int MAIN__() {
  if (sys_ftn_init_main() < 0) {
    con::write_line("ERROR INITIALIZING FILE SYSTEM");
    return 0;
  }
  const char* in = ARG_get_argument(1);
  const char* out = ARG_get_argument(2);
  int rc = 2;
  if (in == nullptr || out == nullptr || ARG_get_argument(3) != nullptr) {
    con::write_line("usage: clwrite TEXT-FILE CL-FILE");
  } else {
    rc = run(in, out);
  }
  con::flush();
  if (rc != 0) std::exit(rc);
  return 0;
}

// Test driver of the machine data: sets the defaults and prints items, ranges of items,
// statistics and the state areas.
//
//   mdtool REQUEST...
// Requests, done in order after the defaults (intdat with mode 0) have been set:
//   I(n) I(a..b) R(..) M(..) L(..) C(..) H(..)   print items (C with its positions and length)
//   I(n)=v R(n)=v M(n)=v L(n)=v C(n)=text        change an item
//   intdat=MODE     set the defaults again with that mode
//   stats           counts of the items that differ from zero or blank
//   clayout         the character items as runs of equal length, from the start table
//   state=AREA      the elements of a state area that are not zero (or not blank)
//   and the requests on machine data files and derived tables of file_requests.cpp
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "include/machine_data.h"
#include "post/mdata/mdata.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/arg.h"
#include "syss/shar/start.h"
#include "tests/tools/mdtool/file_requests.h"
#include "tests/tools/mdtool/state_fields.h"

namespace {

std::string real_text(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

std::string trimmed(std::string_view s) {
  const size_t last = s.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1));
}

bool parse_int(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

int item_count(char area) {
  switch (area) {
    case 'I': return kNumI;
    case 'R': return kNumR;
    case 'M': return kNumM;
    case 'L': return kNumL;
    case 'C': return kNumC;
    case 'H': return kNumH;
  }
  return 0;
}

void print_item(char area, int n) {
  std::string head = std::string(1, area) + "(" + std::to_string(n) + ")";
  switch (area) {
    case 'I': con::write_line(head + " = " + std::to_string(I(n))); break;
    case 'R': con::write_line(head + " = " + real_text(R(n))); break;
    case 'M': con::write_line(head + " = " + real_text(M(n))); break;
    case 'L': con::write_line(head + " = " + (L(n) ? "T" : "F")); break;
    case 'C': {
      const int from = chrcom.start[n - 1];
      con::write_line(head + " " + std::to_string(from) + ".." + std::to_string(from + C_length(n) - 1) +
                      " " + std::to_string(C_length(n)) + " \"" + trimmed(C_view(n)) + "\"");
      break;
    }
    case 'H':
      con::write_line(head + " \"" + trimmed(std::string_view(H(n).data(), kHistoryLength)) + "\"");
      break;
  }
}

bool set_item(char area, int n, std::string_view value) {
  if (area == 'C') {
    C_set(n, value);
    return true;
  }
  std::string v(value);
  char* end = nullptr;
  if (area == 'I' || area == 'L') {
    long x = std::strtol(v.c_str(), &end, 10);
    if (end == v.c_str() || *end != '\0') return false;
    (area == 'I' ? I(n) : L(n)) = static_cast<int32_t>(x);
    return true;
  }
  double x = std::strtod(v.c_str(), &end);
  if (end == v.c_str() || *end != '\0') return false;
  (area == 'R' ? R(n) : M(n)) = x;
  return area == 'R' || area == 'M';
}

void print_stats() {
  int ni = 0, nr = 0, nm = 0, nl = 0, nc = 0, nh = 0;
  for (int n = 1; n <= kNumI; ++n) ni += I(n) != 0;
  for (int n = 1; n <= kNumR; ++n) nr += R(n) != 0.0;
  for (int n = 1; n <= kNumM; ++n) nm += M(n) != 0.0;
  for (int n = 1; n <= kNumL; ++n) nl += L(n) != 0;
  for (int n = 1; n <= kNumC; ++n) nc += C_view(n).find_first_not_of(' ') != std::string_view::npos;
  for (int n = 1; n <= kNumH; ++n)
    nh += std::string_view(H(n).data(), kHistoryLength).find_first_not_of(' ') != std::string_view::npos;
  con::write_line("I items not zero: " + std::to_string(ni));
  con::write_line("R items not zero: " + std::to_string(nr));
  con::write_line("M items not zero: " + std::to_string(nm));
  con::write_line("L items true: " + std::to_string(nl));
  con::write_line("C items not blank: " + std::to_string(nc));
  con::write_line("H lines not blank: " + std::to_string(nh));
  con::write_line("C characters: " + std::to_string(chrcom.start[kNumC] - 1) +
                  ", start(1110): " + std::to_string(chrcom.start[kNumC]));
}

void print_layout() {
  int first = 1;
  for (int k = 2; k <= kNumC + 1; ++k) {
    if (k <= kNumC && C_length(k) == C_length(first)) continue;
    std::string range = std::to_string(first);
    if (k - 1 != first) range += ".." + std::to_string(k - 1);
    con::write_line("C(" + range + ") " + std::to_string(C_length(first)));
    first = k;
  }
}

bool print_state(std::string_view name) {
  const StateArea* area = find_state_area(name);
  if (area == nullptr) return false;
  const auto* base = static_cast<const unsigned char*>(area->base);
  for (const StateField& f : area->fields) {
    for (size_t j = 0; j < f.count; ++j) {
      const size_t offset = f.offset + j * f.item_size;
      const size_t element = offset / area->width + 1;
      std::string head = std::string(area->name) + "(" + std::to_string(element) + ") " + f.name;
      if (f.count > 1) head += "(" + std::to_string(j + 1) + ")";
      const unsigned char* p = base + offset;
      if (f.kind == 'i') {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        if (v != 0) con::write_line(head + " = " + std::to_string(v));
      } else if (f.kind == 'r') {
        double v;
        std::memcpy(&v, p, sizeof v);
        if (v != 0.0) con::write_line(head + " = " + real_text(v));
      } else if (f.kind == 't') {
        std::string_view t(reinterpret_cast<const char*>(p), f.item_size);
        if (t.find_first_not_of(std::string_view("\0", 1)) == std::string_view::npos) continue;
        std::string shown;
        for (char c : t) shown += c == '\0' ? '.' : c;
        con::write_line(head + " = \"" + shown + "\"");
      } else {
        int32_t length;
        std::memcpy(&length, p, sizeof length);
        if (length < 0 || length > static_cast<int32_t>(f.item_size - 4)) length = 0;
        con::write_line(head + " = " + std::to_string(length) + " \"" +
                        std::string(reinterpret_cast<const char*>(p + 4), static_cast<size_t>(length)) + "\"");
      }
    }
  }
  return true;
}

// One request; false for a request that is not understood.
bool run_request(const std::string& req) {
  if (req == "stats") { print_stats(); return true; }
  if (req == "clayout") { print_layout(); return true; }
  if (req.rfind("state=", 0) == 0) return print_state(std::string_view(req).substr(6));
  if (run_file_request(req)) return true;
  if (req.rfind("intdat=", 0) == 0) {
    int mode;
    if (!parse_int(std::string_view(req).substr(7), mode)) return false;
    intdat(mode);
    return true;
  }
  // X(a) or X(a..b), optionally =value.
  if (req.size() < 4 || item_count(req[0]) == 0 || req[1] != '(') return false;
  const size_t close = req.find(')');
  if (close == std::string::npos) return false;
  std::string_view inside = std::string_view(req).substr(2, close - 2);
  int a, b;
  const size_t dots = inside.find("..");
  if (dots == std::string_view::npos) {
    if (!parse_int(inside, a)) return false;
    b = a;
  } else if (!parse_int(inside.substr(0, dots), a) || !parse_int(inside.substr(dots + 2), b)) {
    return false;
  }
  const char area = req[0];
  if (a < 1 || b > item_count(area) || a > b) return false;
  std::string_view rest = std::string_view(req).substr(close + 1);
  if (rest.empty()) {
    for (int n = a; n <= b; ++n) print_item(area, n);
    return true;
  }
  if (rest[0] != '=' || a != b || area == 'H') return false;
  return set_item(area, a, rest.substr(1));
}

}  // namespace

extern "C" int MAIN__() {
  int32_t status = sys_ftn_init_main();
  if (status < 0) {
    con::write_line("ERROR INITIALIZING FILE SYSTEM");
    return 0;
  }
  std::vector<std::string> requests;
  for (int32_t i = 1;; ++i) {
    const char* a = ARG_get_argument(i);
    if (a == nullptr) break;
    requests.emplace_back(a);
  }
  int rc = 0;
  if (requests.empty()) {
    con::write_line("usage: mdtool REQUEST...  (I(n), I(a..b), X(n)=v, intdat=MODE, stats, clayout, state=AREA,");
    con::write_line("  mdfa2b=MDFA,MDF, load=NAME, dump=MDF, F(a..b), confun, cnvmdf, intlst, colset, initcm,");
    con::write_line("  pcdata=H, heading, loadstate)");
    rc = 2;
  }
  intchr();
  intdat(0);
  install_output_routines();
  for (const std::string& r : requests) {
    if (!run_request(r)) {
      con::write_line("mdtool: request not understood: " + r);
      rc = 2;
      break;
    }
  }
  fm1901();
  mdexit();
  con::flush();
  if (rc != 0) std::exit(rc);
  return 0;
}

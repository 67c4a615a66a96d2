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
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "include/machine_data.h"
#include "post/mdata/mdata.h"
#include "syss/console/console.h"
#include "tests/tools/kit/driver_kit.h"
#include "tests/tools/mdtool/file_requests.h"
#include "tests/tools/mdtool/state_fields.h"

namespace {

using kit::item_count;
using kit::parse_int;
using kit::trimmed;
std::string real_text(double v) { return kit::real_text_with_point(v); }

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

// Item settings: I and L whole numbers, R and M reals, as the C library reads them.
constexpr kit::ItemSyntax kItems{"IRMLC", false, kit::parse_c_int, kit::parse_c_real, false, true};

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
  int a, b;
  if (!kit::parse_item_range(std::string_view(req).substr(2, close - 2), a, b)) return false;
  const char area = req[0];
  if (a < 1 || b > item_count(area) || a > b) return false;
  std::string_view rest = std::string_view(req).substr(close + 1);
  if (rest.empty()) {
    for (int n = a; n <= b; ++n) print_item(area, n);
    return true;
  }
  if (rest[0] != '=' || a != b || area == 'H') return false;
  return kit::set_items(area, a, b, rest.substr(1), kItems);
}

}  // namespace

extern "C" int MAIN__() {
  std::vector<std::string> requests;
  if (!kit::start(requests)) return 0;
  int rc = kit::usage_if_none(
      requests, {"usage: mdtool REQUEST...  (I(n), I(a..b), X(n)=v, intdat=MODE, stats, clayout, state=AREA,",
                 "  mdfa2b=MDFA,MDF, load=NAME, dump=MDF, F(a..b), confun, cnvmdf, intlst, colset, initcm,",
                 "  pcdata=H, heading, loadstate)"});
  install_output_routines();
  intchr();
  intdat(0);
  if (rc == 0) rc = kit::run_requests(requests, run_request, "mdtool: request not understood: ");
  return kit::finish(rc);
}

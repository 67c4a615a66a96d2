// mdtool requests on machine data files and the derived tables:
//   mdfa2b=MDFA,MDF  convert an MDFA text into a binary MDF
//   load=NAME        load a binary MDF over the machine data (ppinit); a name ending in
//                    ".mdfa" is converted into a scratch MDF first, which is then deleted
//   dump=NAME        the records of a binary MDF, one a line in MDFA syntax, with the
//                    invalid records and the status that ends the reading
//   F(n) F(a..b)     function-code entries: text, length, validity, type, modality,
//                    group, column
//   confun cnvmdf intlst colset initcm pcdata=H   run that routine
//   heading          the listing's column-heading line C(7), with a column ruler
//   loadstate        the run fields the load sets: sequence register 46 (current and last
//                    output), the sequence block counter, the TURRET flag, the listing
//                    line counter, the axis code lists
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/mdata/mdf_channel.h"
#include "post/output/output.h"
#include "syss/console/console.h"
#include "syss/shar/cmsg.h"
#include "tests/tools/kit/driver_kit.h"
#include "tests/tools/mdtool/file_requests.h"

namespace {

using kit::counted;
using kit::padded;
using kit::parse_int;
using kit::trimmed;

// A real as MDFA text: fixed-point, no exponent, the shortest digits that read back.
std::string fixed_text(double v) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

bool dump(std::string_view name) {
  int32_t channel = -1, status = 0;
  opnmdf(0, counted(name), channel, 0, status);
  if (status < 0) {
    con::write_line("status " + std::to_string(status));
    return true;
  }
  std::array<int32_t, kMdfMaxData> data;
  for (;;) {
    int32_t count = 0, type = 0, index = 0;
    redmdf(channel, count, type, index, data, status);
    if (status == kMdfInvalidRecord) {
      con::write_line("invalid record");
      continue;
    }
    if (status < 0) break;
    static const char kLetters[] = " IRCLMH";
    std::string line = std::string(1, kLetters[type]) + std::to_string(index) + ",";
    switch (type) {
      case 1: line += std::to_string(data[0]); break;
      case 2:
      case 5: {
        double v;
        std::memcpy(&v, data.data(), sizeof v);
        line += fixed_text(v);
        break;
      }
      default: {
        std::string_view text(reinterpret_cast<const char*>(data.data()), static_cast<size_t>(4 * count));
        std::string shown;
        for (char c : text) shown += c == '\0' ? ' ' : c;
        shown = trimmed(shown);
        line += shown.empty() ? " " : shown;
        if (type != 4 && count > 0) line += "  [" + std::to_string(count) + " words]";
        break;
      }
    }
    con::write_line(line);
  }
  con::write_line("status " + std::to_string(status));
  mdf_channel::close(channel, 0);
  return true;
}

bool load(std::string_view name) {
  const bool text = name.size() > 5 && name.substr(name.size() - 5) == ".mdfa";
  int32_t status = 0;
  if (text) status = kit::load_mdfa(std::string(name), "mdtool_scratch.mdf");
  else ppinit(counted(name), status);
  con::write_line("load status " + std::to_string(status));
  return true;
}

void print_code(int n) {
  con::write_line("F(" + std::to_string(n) + ") \"" + trimmed(C_view(493 + n)) + "\" length " +
                  std::to_string(I(4073 + n)) + " valid " + std::to_string(I(3473 + n)) + " type " +
                  std::to_string(I(4673 + n)) + " modal " + std::to_string(I(2773 + n)) + " group " +
                  std::to_string(I(2173 + n)) + " column " + std::to_string(I(5948 + n)));
}

void print_heading() {
  const std::string h = trimmed(C_view(7));
  std::string ruler;
  for (size_t j = 1; j <= h.size(); ++j) ruler += j % 10 == 0 ? static_cast<char>('0' + (j / 10) % 10) : '.';
  con::write_line("heading \"" + h + "\"");
  con::write_line("        " + ruler);
}

std::string real_text(double v) { return kit::real_text_with_point(v); }

void print_load_state() {
  con::write_line("sequence register " + real_text(xcomon.cur(46)) + " last " + real_text(xcomon.out(46)));
  con::write_line("sequence blocks " + std::to_string(outrun.block_counter));
  con::write_line(std::string("turret flag ") + (lppmsc.at(kLppmscTurretHandled) ? "T" : "F"));
  con::write_line("listing line counter " + std::to_string(headr2.line_counter));
  std::string axes = "axis codes";
  for (int k : {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 29, 30, 31, 32, 33, 35, 36, 37, 38, 39})
    axes += " " + std::to_string(k) + ":" + std::to_string(ippmsc.at(k));
  con::write_line(axes);
  con::write_line("rotate words " + std::to_string(imtdat.rotate_words[0]) + " " +
                  std::to_string(imtdat.rotate_words[1]) + ", polar " + std::to_string(lmtdat.polar_mode));
}

}  // namespace

void install_output_routines() { kit::install_output_routines(); }

bool run_file_request(const std::string& req) {
  std::string_view r(req);
  if (r.rfind("mdfa2b=", 0) == 0) {
    const size_t comma = r.find(',');
    if (comma == std::string_view::npos) return false;
    mdfa2b(padded(r.substr(7, comma - 7)), padded(r.substr(comma + 1)));
    return true;
  }
  if (r.rfind("load=", 0) == 0) return load(r.substr(5));
  if (r.rfind("dump=", 0) == 0) return dump(r.substr(5));
  if (r == "confun") { confun(); return true; }
  if (r == "cnvmdf") { cnvmdf(); return true; }
  if (r == "intlst") { intlst(); return true; }
  if (r == "colset") { colset(); return true; }
  if (r == "initcm") { initcm(); return true; }
  if (r == "heading") { print_heading(); return true; }
  if (r == "loadstate") { print_load_state(); return true; }
  if (r.rfind("pcdata=", 0) == 0) {
    int h;
    if (!parse_int(r.substr(7), h)) return false;
    pcdata(h);
    return true;
  }
  if (r.size() > 3 && r[0] == 'F' && r[1] == '(' && r.back() == ')') {
    std::string_view inside = r.substr(2, r.size() - 3);
    int a, b;
    const size_t dots = inside.find("..");
    if (dots == std::string_view::npos) {
      if (!parse_int(inside, a)) return false;
      b = a;
    } else if (!parse_int(inside.substr(0, dots), a) || !parse_int(inside.substr(dots + 2), b)) {
      return false;
    }
    if (a < 1 || b > 600 || a > b) return false;
    for (int n = a; n <= b; ++n) print_code(n);
    return true;
  }
  return false;
}

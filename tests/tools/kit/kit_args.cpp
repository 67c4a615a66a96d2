// Starting and ending a driver, and reading numbers from its arguments.
#include "tests/tools/kit/driver_kit.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/arg.h"
#include "syss/shar/start.h"

namespace kit {

bool start(std::vector<std::string>& args) {
  // The arguments are read only once the services are up; on failure args is left as the caller
  // passed it.
  if (sys_ftn_init_main() < 0) {
    con::write_line("ERROR INITIALIZING FILE SYSTEM");
    return false;
  }
  args = arguments();
  return true;
}

std::vector<std::string> arguments() {
  std::vector<std::string> args;
  // Numbering starts at 1, and a null pointer marks the end of the list, so an empty argument is
  // kept as an empty string.
  for (int32_t i = 1;; ++i) {
    const char* a = ARG_get_argument(i);
    if (a == nullptr) break;
    args.emplace_back(a);
  }
  return args;
}

int usage_if_none(const std::vector<std::string>& args, std::initializer_list<std::string_view> usage) {
  if (!args.empty()) return 0;
  for (std::string_view line : usage) con::write_line(std::string(line));
  return 2;
}

int finish(int rc) {
  fm1901();
  mdexit();
  // The flush comes after the closing calls, so console text they may write goes out too. It must
  // precede std::exit, which does not return to the driver.
  con::flush();
  if (rc != 0) std::exit(rc);
  return 0;
}

int run_requests(const std::vector<std::string>& requests, bool (*run)(const std::string&),
                 std::string_view complaint) {
  for (const std::string& r : requests) {
    if (!run(r)) {
      con::write_line(std::string(complaint) + r);
      return 2;
    }
  }
  return 0;
}

bool parse_int(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The end test refuses trailing characters: "12x" gives false, though out already holds 12.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_real(std::string_view s, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_c_real(std::string_view s, double& out) {
  // strtod needs a terminating zero, which a string_view does not promise; hence the copy.
  const std::string v(s);
  char* end = nullptr;
  out = std::strtod(v.c_str(), &end);
  // An unmoved end means no number was found. "inf", "nan" and overflowing text such as 1e999 fail
  // the finite test, with out already overwritten.
  return end != v.c_str() && *end == '\0' && std::isfinite(out);
}

bool parse_c_int(std::string_view s, int& out) {
  const std::string v(s);
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  const long x = std::strtol(v.c_str(), &end, 10);
  if (end == v.c_str() || *end != '\0' || errno == ERANGE || x < INT_MIN || x > INT_MAX) return false;
  out = static_cast<int>(x);
  return true;
}

bool parse_c_real_as_int(std::string_view s, int& out) {
  double x = 0.0;
  // The integer part must fit: a cast of a real out of range has no defined result.
  if (!parse_c_real(s, x) || !(x > INT_MIN - 1.0 && x < INT_MAX + 1.0)) return false;
  out = static_cast<int>(x);
  return true;
}

}  // namespace kit

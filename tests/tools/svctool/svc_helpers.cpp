// Sub-commands for the text and number helpers.
#include <cstdlib>
#include <string>

#include "include/machine_data.h"
#include "syss/shar/text_helpers.h"
#include "syss/vn02/number_fields.h"
#include "tests/tools/svctool/svctool.h"

namespace {

// A number argument: a leading "m" stands for the minus sign, since the driver's command
// line takes an argument that begins with "-" as a switch.
std::string signed_arg(const std::string& a) { return !a.empty() && a[0] == 'm' ? "-" + a.substr(1) : a; }

// poster [unattended] STATUS...: the console text of each status, as a program prints it;
// "unattended" sets L(694) first.
int run_poster(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "unattended") {
      L(694) = 1;
      continue;
    }
    std::string n = signed_arg(a);
    svc_print("STATUS " + n);
    poster(static_cast<int32_t>(std::strtol(n.c_str(), nullptr, 10)));
  }
  return 0;
}

// xlrcs {POINTCODE WIDTH VALUE TOTAL DECIMALS SUPPRESSION POINTFLAG}...: for each group
// of seven, the field written by the NC number formatter, with the total and overflow it
// gives back.
int run_xlrcs(const std::vector<std::string>& args) {
  if (args.empty() || args.size() % 7 != 0) {
    svc_print("xlrcs needs groups of 7 arguments");
    return 2;
  }
  for (size_t g = 0; g < args.size(); g += 7) {
    auto num = [&](size_t k) { return std::atoi(args[g + k].c_str()); };
    I(8014) = num(0);
    std::string field(static_cast<size_t>(num(1)), '#');
    double value = std::strtod(signed_arg(args[g + 2]).c_str(), nullptr);
    int32_t total = num(3), overflow = -1;
    xlrcs(value, total, num(4), num(5), num(6), std::span<char>(field.data(), field.size()), overflow);
    svc_print("[" + field + "] TOTAL " + std::to_string(total) + " OVERFLOW " + std::to_string(overflow));
  }
  return 0;
}

SvcRegistrar r1({"poster", "poster [unattended] STATUS...   show status texts", run_poster});
SvcRegistrar r2({"xlrcs", "xlrcs {POINT WIDTH VALUE TOTAL DECIMALS SUPPRESSION POINTFLAG}...", run_xlrcs});

}  // namespace

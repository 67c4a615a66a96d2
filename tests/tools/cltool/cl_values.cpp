// Values printed after the record loop, named by the show= settings.
#include <string>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/commands/handlers_words.h"
#include "syss/console/console.h"
#include "tests/tools/cltool/cltool.h"
#include "tests/tools/kit/driver_kit.h"

namespace {

using kit::real_text;

// Names are collected while the settings are parsed and looked up only when printing starts, so
// each line shows the value as it stands at that moment, after the run. The list keeps the order
// given, and a name given twice prints twice.
std::vector<std::string> shown;

std::string list_text(const double* v, int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += " " + real_text(v[i]);
  return t;
}

// A name that matches no branch, or an item number out of range, still prints its line, with
// nothing after the equals sign.
void show(const std::string& what) {
  std::string line = "   " + what + " =";
  int n = 0;
  if (what == "origin") line += list_text(rmtdat.origin, 3);
  else if (what == "trans") line += list_text(rmtdat.trans, 3);
  else if (what == "clearance") line += " kind " + std::to_string(imtdat.clearance_kind) + list_text(rmtdat.clearance, 5);
  else if (what == "loop") line += " " + std::to_string(hwords.loop_level);
  else if (what == "time") line += " " + real_text(rmtdat.machining_time);
  else if (what == "linearisation") line += " " + std::to_string(lmtdat.linearisation);
  else if (what == "units") line += " L(415) " + std::to_string(L(415));
  else if (what.size() > 3 && what[1] == '(' && kit::parse_int(std::string_view(what).substr(2, what.size() - 3), n) &&
           n >= 1) {
    // For R(855), size 6, substr(2, 3) gives 855. The lower bound is already checked; each case
    // checks its own array's upper bound before indexing.
    switch (what[0]) {
      case 'I': if (n <= kNumI) line += " " + std::to_string(I(n)); break;
      case 'L': if (n <= kNumL) line += " " + std::to_string(L(n)); break;
      case 'R': if (n <= kNumR) line += " " + real_text(R(n)); break;
      case 'M': if (n <= kNumM) line += " " + real_text(M(n)); break;
      default: break;
    }
  }
  con::write_line(line);
}

}  // namespace

// False means the prefix is absent, so the caller can try other settings. The name itself is not
// checked here.
bool show_setting(std::string_view s) {
  if (s.rfind("show=", 0) != 0) return false;
  shown.emplace_back(s.substr(5));
  return true;
}

void print_shown_values() {
  for (const std::string& w : shown) show(w);
}

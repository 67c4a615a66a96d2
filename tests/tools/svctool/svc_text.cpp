// Sub-commands for the text and code-set module.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "syss/console/console.h"
#include "syss/no/text.h"
#include "tests/tools/svctool/svctool.h"

namespace {

// text-number TEXT: the locale of the run, the code set, and a real number read from TEXT
// and written back with the C library (both follow the numeric locale).
int run_text_number(const std::vector<std::string>& args) {
  const char* ctype = std::setlocale(LC_CTYPE, nullptr);
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  svc_print(std::string("CTYPE ") + (ctype ? ctype : "?") + " NUMERIC " + (numeric ? numeric : "?"));
  svc_print("CODESET " + std::to_string(OM_ask_session_codeset()));
  for (const std::string& a : args) {
    char* end = nullptr;
    double v = std::strtod(a.c_str(), &end);
    char out[64];
    std::snprintf(out, sizeof out, "%.1f", v);
    double w = 0;
    int got = std::sscanf(out, "%lf", &w);
    svc_print("READ [" + a + "] REST [" + std::string(end) + "] WRITTEN [" + out + "] SCANNED " +
              std::to_string(got) + (w == v ? " SAME" : " DIFFERENT"));
    con::write_list({"CONSOLE", v});
  }
  return 0;
}

SvcRegistrar r1({"text-number", "text-number TEXT... locale, code set and numbers", run_text_number});

}  // namespace

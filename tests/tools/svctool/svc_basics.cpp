// Sub-commands for the argument module, the decoders and the exit order.
#include <cstdlib>
#include <cstring>

#include "syss/console/console.h"
#include "syss/error/decode.h"
#include "syss/shar/arg.h"
#include "syss/shar/cmsg.h"
#include "tests/tools/svctool/svctool.h"

namespace {

std::string quoted(std::string_view s) { return "[" + std::string(s) + "]"; }

// args [NAME:MINIMUM[:SIZE]...]: the program name, the count, every positional argument
// (index 0 is the program) and, for each named switch, its status and value. The switch
// queries come from SVCTOOL_SWITCHES (comma-separated), so that they are not arguments.
int run_args(const std::vector<std::string>&) {
  svc_print("PROGRAM " + quoted(ARG_get_program_name()));
  svc_print("COUNT " + std::to_string(arg_ftn_get_count()));
  for (int32_t i = 0;; ++i) {
    cmsg value;
    int32_t st = arg_ftn_get_argument(i, value);
    if (st == ARG_ARGUMENT_NOT_FOUND) {
      svc_print("ARG " + std::to_string(i) + " STATUS " + std::to_string(st));
      break;
    }
    svc_print("ARG " + std::to_string(i) + " STATUS " + std::to_string(st) + " " + quoted(value.view()));
  }
  const char* spec = std::getenv("SVCTOOL_SWITCHES");
  std::string all = spec ? spec : "";
  size_t pos = 0;
  while (pos < all.size()) {
    size_t comma = all.find(',', pos);
    std::string one = all.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    pos = comma == std::string::npos ? all.size() : comma + 1;
    std::string name = one.substr(0, one.find(':'));
    int minimum = 1, size = L_SPEC;
    std::sscanf(one.c_str() + name.size(), ":%d:%d", &minimum, &size);
    if (size > L_SPEC) size = L_SPEC;
    cmsg n;
    cmsg_ftn_convert_char_to_cmsg(name, L_SPEC, n);
    cmsg value;
    int32_t st = arg_ftn_get_switch(n, minimum, size, value.length, value.chars);
    std::string line = "SWITCH " + name + " " + std::to_string(minimum) + " STATUS " + std::to_string(st) +
                       " LENGTH " + std::to_string(value.length) + " " + quoted(value.view());
    svc_print(line);
    if (const char* text = ERROR_decode(st)) svc_print("  " + std::string(text));
  }
  return 0;
}

// decode NUMBER...: the text of each error number, or "(none)".
int run_decode(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    int32_t n = static_cast<int32_t>(std::strtol(a.c_str(), nullptr, 10));
    const char* t = ERROR_decode(n);
    svc_print(a + " " + (t ? std::string(t) : std::string("(none)")));
  }
  return 0;
}

// exit: registers two exit routines after the start of the services; they run in the
// reverse order of registration, before the run time closes its units.
void exit_first() { con::write_line("exit routine registered first"); }
void exit_second() { con::write_line("exit routine registered second"); }
int run_exit(const std::vector<std::string>&) {
  std::atexit(exit_first);
  std::atexit(exit_second);
  svc_print("main program ends");
  return 0;
}

SvcRegistrar r1({"args", "args                show arguments and SVCTOOL_SWITCHES", run_args});
SvcRegistrar r2({"decode", "decode NUMBER...    show error texts", run_decode});
SvcRegistrar r3({"exit", "exit                show the order of exit routines", run_exit});

}  // namespace

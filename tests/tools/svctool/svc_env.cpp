// Sub-commands for the environment module.
#include <cstdlib>

#include "syss/shar/env.h"
#include "tests/tools/svctool/svctool.h"

namespace {

// env NAME...: the value of each variable as the services see it after the start-up, in
// brackets, or "(none)" when it is defined nowhere.
int run_env(const std::vector<std::string>& args) {
  for (const std::string& name : args) {
    const char* v = ENV_translate_variable(name.c_str());
    svc_print(name + (v ? "=[" + std::string(v) + "]" : std::string(" (none)")));
  }
  return 0;
}

// env-ftn SIZE NAME...: the counted-string form with a value buffer of SIZE characters.
int run_env_ftn(const std::vector<std::string>& args) {
  if (args.empty()) return 2;
  int32_t size = static_cast<int32_t>(std::strtol(args[0].c_str(), nullptr, 10));
  for (size_t i = 1; i < args.size(); ++i) {
    cmsg name, value;
    cmsg_ftn_convert_char_to_cmsg(args[i], L_SPEC, name);
    int32_t status = -1;
    env_ftn_translate_variable(name, size, value, status);
    svc_print(args[i] + " STATUS " + std::to_string(status) + " LENGTH " +
              std::to_string(value.length) + " [" + value.str() + "]");
  }
  return 0;
}

SvcRegistrar r1({"env", "env NAME...         show configuration variables", run_env});
SvcRegistrar r2({"env-ftn", "env-ftn SIZE NAME... translate into a counted string", run_env_ftn});

}  // namespace

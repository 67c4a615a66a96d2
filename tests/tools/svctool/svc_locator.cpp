// Sub-command for the postprocessor's file locator.
#include <string>

#include "post/run/locator.h"
#include "syss/shar/cmsg.h"
#include "tests/tools/svctool/svctool.h"

namespace {

// locate NAME...: for each name the locator's status and the name it gives back.
int run_locate(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    cmsg in;
    cmsg_ftn_convert_char_to_cmsg(a == "EMPTY" ? std::string() : a, L_SPEC, in);
    cmsg out;
    int32_t status = 0;
    pp02(in, out, status);
    svc_print("[" + a + "] STATUS " + std::to_string(status) + " [" + out.str() + "]");
  }
  return 0;
}

SvcRegistrar r({"locate", "locate NAME...      find files as vpo does (EMPTY: an empty name)", run_locate});

}  // namespace

// Sub-commands for the storage manager.
#include <cstdlib>

#include "syss/sm/sm.h"
#include "tests/tools/svctool/svctool.h"

namespace {

// sm-loop SIZE [COUNT] [transient]: allocates blocks of SIZE bytes (persistent, or
// transient with the third argument) until COUNT blocks are held (0: without end). An
// allocation that fails ends the run through the storage manager's out-of-memory error.
int run_sm_loop(const std::vector<std::string>& args) {
  if (args.empty()) return 2;
  int32_t size = static_cast<int32_t>(std::strtol(args[0].c_str(), nullptr, 10));
  long count = args.size() > 1 ? std::strtol(args[1].c_str(), nullptr, 10) : 0;
  bool transient = args.size() > 2 && args[2] == "transient";
  long held = 0;
  while (count == 0 || held < count) {
    void* p = transient ? SM_alloc(size) : SM_alloc_persistent(size);
    if (p == nullptr) break;
    static_cast<char*>(p)[0] = 1;
    ++held;
  }
  svc_print("ALLOCATED " + std::to_string(held) + " BLOCKS OF " + std::to_string(size) + " BYTES");
  return 0;
}

// sm-free-twice: frees one transient block twice (the second free is an error).
int run_sm_free_twice(const std::vector<std::string>&) {
  void* p = SM_alloc(40);
  SM_free(p);
  svc_print("FREED ONCE");
  SM_free(p);
  svc_print("FREED TWICE");
  return 0;
}

// sm-options: the storage-manager options after the start-up.
int run_sm_options(const std::vector<std::string>&) {
  svc_print("C " + std::to_string(SM_ask_option(SM_OPTION_C)) + " P " +
            std::to_string(SM_ask_option(SM_OPTION_P)) + " F " +
            std::to_string(SM_ask_option(SM_OPTION_F)));
  return 0;
}

SvcRegistrar r1({"sm-loop", "sm-loop SIZE [COUNT] [transient] allocation loop", run_sm_loop});
SvcRegistrar r2({"sm-free-twice", "sm-free-twice       free a block twice", run_sm_free_twice});
SvcRegistrar r3({"sm-options", "sm-options          show SM_OPTIONS as taken", run_sm_options});

}  // namespace

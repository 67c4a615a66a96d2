// Fuzz target of the environment definition file reader: the input is a definition file
// (vnrx_env.dat), loaded as the start of a program loads it, in the work directory (so that
// an "#include" of a relative name looks there; the directory holds a second definition
// file, inc.dat), and some names looked up in the definitions. A file the reader refuses
// ends a program's run through the error module; here the fatal error returns to the target,
// which then closes the files the reader left open.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "syss/shar/env.h"
#include "tests/fuzz/kit/fuzz_kit.h"

// The streams the reader opens, so that those it leaves open on a fatal error can be closed
// (the program would end there). The link wraps fopen and fclose.
namespace {
bool g_tracking = false;
std::vector<FILE*> g_streams;
}  // namespace

extern "C" FILE* __real_fopen(const char* path, const char* mode);
extern "C" int __real_fclose(FILE* stream);
extern "C" FILE* __wrap_fopen(const char* path, const char* mode) {
  FILE* f = __real_fopen(path, mode);
  if (g_tracking && f != nullptr) g_streams.push_back(f);
  return f;
}
extern "C" int __wrap_fclose(FILE* stream) {
  g_streams.erase(std::remove(g_streams.begin(), g_streams.end(), stream), g_streams.end());
  return __real_fclose(stream);
}

namespace {
int g_caller_dir = -1;
std::string g_file;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start("vpo");
  ENV__forget_definitions();
  fuzz::write_file("inc.dat", std::string("INC = included\nBOTH = from_inc\n#include ${DEEPER}\n"));
  setenv("DEEPER", "deeper.dat", 1);
  fuzz::write_file("deeper.dat", std::string("DEEP = $INC/deep\n"));
  g_caller_dir = open(".", O_RDONLY | O_DIRECTORY);
  g_file = fuzz::work_path("vnrx_env.dat");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input;
  fuzz::write_file("vnrx_env.dat", data, size);
  if (chdir(fuzz::work_dir().c_str()) != 0) std::abort();
  fuzz::FatalCatcher catcher;
  g_tracking = true;
  const bool loaded = catcher.run([] { ENV_load_file(g_file.c_str()); });
  g_tracking = false;
  for (FILE* f : std::vector<FILE*>(g_streams)) __wrap_fclose(f);
  if (loaded) {
    for (const char* name : {"A", "B", "INC", "BOTH", "DEEP", "VNRX_LIB1", "VNRX_OPTION"})
      catcher.run([name] { ENV_translate_variable(name); });
  }
  ENV__forget_definitions();
  if (fchdir(g_caller_dir) != 0) std::abort();
  return 0;
}

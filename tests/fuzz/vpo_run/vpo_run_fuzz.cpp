// Fuzz target of vpo as a whole: the input is a binary CL file, postprocessed by vpo's run
// (called as a function, as the program's main calls it) with a fixed machine data file, a
// 3-axis mill with canned cycles, LOAD and TURRET handled, NC output and listing on:
//   vpo -MDF=<work>/mill.mdfa -CLF=<work>/input.clf -O=<work>/run/out -L=<work>/run/out
// Each run starts from the state of the process before its first run; the files it writes
// are removed after it. A run that leaves another file in the work directory (a scratch file
// not deleted) is a finding too.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "syss/cfix/fm.h"
#include "tests/fuzz/kit/areas.h"
#include "tests/fuzz/kit/fuzz_kit.h"

int32_t vpo_run();

namespace {

std::string g_run_dir;

bool ends_with(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Removes the files of the run directory; reports any file of the work directory that is
// not one of the run's inputs, the run directory or the system log.
void clear_outputs() {
  if (DIR* d = opendir(g_run_dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') std::remove((g_run_dir + "/" + e->d_name).c_str());
    closedir(d);
  }
  if (DIR* d = opendir(fuzz::work_dir().c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == ".." || name == "mill.mdfa" || name == "input.clf" || name == "run" ||
          ends_with(name, ".syslog"))
        continue;
      std::fprintf(stderr, "==fuzz== the run left the file %s behind\n", name.c_str());
      std::abort();
    }
    closedir(d);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start("vpo", {"-MDF=@WORK@/mill.mdfa", "-CLF=@WORK@/input.clf", "-O=@WORK@/run/out", "-L=@WORK@/run/out"});
  fuzz::copy_source_file("tests/fuzz/vpo_run/mill.mdfa", "mill.mdfa");
  g_run_dir = fuzz::work_path("run");
  mkdir(g_run_dir.c_str(), 0700);
  // The state of the process before its first run, for every run.
  fuzz::take_areas();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input;
  fuzz::write_file("input.clf", data, size);
  fuzz::put_back_areas();
  int32_t status = 0;
  fm1900(status);
  vpo_run();
  clear_outputs();
  return 0;
}

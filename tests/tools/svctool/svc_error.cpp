// Sub-commands for the error module, the caught signals and the floating-point traps.
//
// With SVCTOOL_OUTPUT=NAME in the environment a fatal sub-command first creates the file NAME
// and writes a line into it, as a program does with an output file it is writing, and
// registers an abandon routine that deletes the file and says so on the error stream: a
// fatal end must run it once, a normal end never.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "syss/error/error.h"
#include "tests/tools/svctool/svctool.h"

namespace {

char g_output[512] = "";

void abandon_output() {
  if (g_output[0] != '\0') ::unlink(g_output);
  static const char kText[] = "abandon routine ran\n";
  ssize_t w = ::write(2, kText, sizeof kText - 1);
  (void)w;
}

void open_output() {
  const char* name = std::getenv("SVCTOOL_OUTPUT");
  if (name == nullptr || name[0] == '\0') return;
  std::snprintf(g_output, sizeof g_output, "%s", name);
  int fd = ::open(g_output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    static const char kLine[] = "N10 G01 X1.0\n";
    ssize_t w = ::write(fd, kLine, sizeof kLine - 1);
    (void)w;
    ::close(fd);
  }
  ERROR_add_abandon_routine(abandon_output);
}

// A text given with a final "\n" (backslash, n) ends with a newline.
std::string with_newline(std::string text) {
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\\n") == 0) {
    text.resize(text.size() - 2);
    text += '\n';
  }
  return text;
}

int usage() {
  svc_print("usage: error note TEXT [COUNT] | raise NUMBER TEXT | internal TEXT | collapse TEXT");
  return 2;
}

// error note TEXT [COUNT]: COUNT notes (default 1) with the text, then a normal end; a text
// that ends in "\n" is given with a final newline.
// error raise NUMBER TEXT, error internal TEXT, error collapse TEXT: the fatal errors.
int run_error(const std::vector<std::string>& args) {
  if (args.empty()) return usage();
  const std::string& what = args[0];
  open_output();
  if (what == "note" && args.size() >= 2) {
    int count = args.size() >= 3 ? std::atoi(args[2].c_str()) : 1;
    std::string text = with_newline(args[1]);
    for (int i = 0; i < count; ++i) ERROR_note(__FILE__, __LINE__, "%s", text.c_str());
    svc_print("noted " + std::to_string(count));
    return 0;
  }
  if (what == "raise" && args.size() >= 3) {
    svc_print("raising");
    ERROR_raise(__FILE__, __LINE__, std::atoi(args[1].c_str()), "%s", args[2].c_str());
  } else if (what == "internal" && args.size() >= 2) {
    ERROR_internal(__FILE__, __LINE__, "%s", args[1].c_str());
  } else if (what == "collapse" && args.size() >= 2) {
    ERROR_collapse(__FILE__, __LINE__, "%s", args[1].c_str());
  } else {
    return usage();
  }
  svc_print("returned from the error module");
  return 3;
}

// signal N [NOTE]: writes the note when given, then sends signal N to the process itself.
int run_signal(const std::vector<std::string>& args) {
  if (args.empty()) return usage();
  open_output();
  if (args.size() >= 2) ERROR_note(__FILE__, __LINE__, "%s", args[1].c_str());
  svc_print("sending signal " + args[0]);
  std::raise(std::atoi(args[0].c_str()));
  svc_print("signal returned");
  return 0;
}

// segv: stores into a page that may not be written.
int run_segv(const std::vector<std::string>&) {
  open_output();
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return 3;
  svc_print("storing into a protected page");
  *static_cast<volatile int*>(page) = 1;
  svc_print("store returned");
  return 0;
}

// stack: recursion without end, until the stack is exhausted.
__attribute__((noinline)) int descend(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth < 0) return 0;  // never: the depth only grows
  return descend(depth + 1) + frame[0];
}
int run_stack(const std::vector<std::string>&) {
  open_output();
  svc_print("descending");
  return descend(0);
}

// fpe [divide|overflow|invalid|underflow]: one floating-point operation of that kind
// (divide by default); prints the result when the operation does not trap.
int run_fpe(const std::vector<std::string>& args) {
  open_output();
  std::string kind = args.empty() ? "divide" : args[0];
  volatile double zero = 0.0, one = 1.0, big = 1e308, tiny = 1e-300;
  double r;
  svc_print("computing " + kind);
  if (kind == "overflow")
    r = big * big;
  else if (kind == "invalid")
    r = zero / zero;
  else if (kind == "underflow")
    r = tiny * tiny;
  else
    r = one / zero;
  char text[64];
  std::snprintf(text, sizeof text, "result %g", r);
  svc_print(text);
  return 0;
}

SvcRegistrar r1({"error", "error note|raise|internal|collapse ...  drive the error module",
                 run_error});
SvcRegistrar r2({"signal", "signal N [NOTE]     send signal N to the process", run_signal});
SvcRegistrar r3({"segv", "segv                store into a protected page", run_segv});
SvcRegistrar r5({"stack", "stack               exhaust the stack", run_stack});
SvcRegistrar r4({"fpe", "fpe [KIND]          one floating-point operation that may trap",
                 run_fpe});

}  // namespace

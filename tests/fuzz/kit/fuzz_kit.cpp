// The start of a fuzz target's process and the frame of each input.
#include "tests/fuzz/kit/fuzz_kit.h"

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "syss/error/error.h"
#include "syss/mddi/fp.h"
#include "syss/shar/start.h"
#include "syss/sm/sm.h"

extern char** environ;

namespace fuzz {

namespace {

// Empty until start() has made the directory; remove_work() relies on that.
std::string g_work;
std::vector<std::string> g_argv_text;
// Points into the strings of g_argv_text, so that vector must not grow or change once these
// pointers are taken. Both live as long as the process.
std::vector<char*> g_argv;

// The signals the services catch: the error module's and the floating-point signal.
constexpr int kCaught[] = {SIGINT, SIGILL, SIGTERM, SIGSEGV, SIGABRT, SIGFPE, SIGBUS};
// One slot for each signal of kCaught, at the same index.
struct sigaction g_before[sizeof kCaught / sizeof kCaught[0]];

void save_signals() {
  for (size_t k = 0; k < sizeof kCaught / sizeof kCaught[0]; ++k) sigaction(kCaught[k], nullptr, &g_before[k]);
}
void restore_signals() {
  for (size_t k = 0; k < sizeof kCaught / sizeof kCaught[0]; ++k) sigaction(kCaught[k], &g_before[k], nullptr);
}

// A result other than 0 ends the walk, so the first entry that cannot be removed stops the
// clean-up.
int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }
void remove_work() {
  // FTW_DEPTH gives a directory after its contents, so it is empty when remove() reaches it.
  // FTW_PHYS does not follow symbolic links, which keeps the removal inside the work directory.
  if (!g_work.empty()) nftw(g_work.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// The names are collected first and unset afterwards, because unsetenv() changes the very array
// that the loop walks.
void drop_vnrx_variables() {
  std::vector<std::string> names;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (std::strncmp(*e, "VNRX_", 5) == 0 || std::strncmp(*e, "SM_OPTIONS=", 11) == 0 ||
        std::strncmp(*e, "BSM_", 4) == 0)
      names.emplace_back(*e, std::strchr(*e, '=') - *e);
  for (const std::string& n : names) unsetenv(n.c_str());
}

// A fatal error of the services during an input: its text, then a crash for libFuzzer.
void abort_on_fatal(int32_t code, intptr_t) {
  char file[256];
  static char message[4096];
  int32_t line = 0;
  ERROR_ask_last_error(file, message, &line);
  std::fprintf(stderr, "==fuzz== fatal error %d of the services (%s:%d): %s\n", code, file, line, message);
  // start() has put back the earlier SIGABRT action, so this abort reaches libFuzzer and not a
  // handler of the services.
  std::abort();
}

// The system log keeps every note and error of the process: emptied when it grows large.
void trim_system_log() {
  FILE* log = ERROR_ask_system_log_stream();
  if (log == nullptr || log == stderr) return;
  // The write position stands for the size: below 1 << 20 = 1048576 bytes the log is kept. A
  // failed ftell() gives -1 and also returns here.
  if (std::ftell(log) < (1L << 20)) return;
  // Flushed first, or text still in the buffer would land in the file after it was emptied. The
  // rewind matters as much: writing on at the old position would leave a gap of zero bytes before
  // the new text.
  std::fflush(log);
  if (::ftruncate(::fileno(log), 0) == 0) std::rewind(log);
}

// The programs' floating-point set-up, without their floating-point signal handler.
void program_fenv() {
  struct sigaction fpe {};
  sigaction(SIGFPE, nullptr, &fpe);
  fpinit();
  sigaction(SIGFPE, &fpe, nullptr);
}

}  // namespace

void start(const char* program, const std::vector<std::string>& args) {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vnrx-fuzz-" + program + "-XXXXXX";
  // mkdtemp() writes the final name over the six X characters, so it needs a writable copy that
  // ends in a null.
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  g_work = name.data();
  // Registered as soon as the directory exists, so that the exits with status 2 further down
  // remove it too.
  std::atexit(remove_work);
  // Must come before the setenv() calls, since it would drop the VNRX_ names that they set.
  drop_vnrx_variables();
  setenv("VNRX_TMP_DIR", g_work.c_str(), 1);
  setenv("VNRX_ROOT_DIR", g_work.c_str(), 1);
  setenv("HOME", g_work.c_str(), 1);
  // No input waits for an answer.
  if (std::freopen("/dev/null", "r", stdin) == nullptr) std::exit(2);

  g_argv_text.assign(1, program);
  for (std::string a : args) {
    // Replaces each occurrence: with the work directory /tmp/w, "-O=@WORK@/run/out" becomes
    // "-O=/tmp/w/run/out".
    for (size_t at; (at = a.find("@WORK@")) != std::string::npos;) a.replace(at, 6, g_work);
    g_argv_text.push_back(a);
  }
  // Pointers are taken only after the last push_back, as growth of the vector could move the
  // strings. The closing null is not part of the count passed on.
  for (std::string& a : g_argv_text) g_argv.push_back(a.data());
  g_argv.push_back(nullptr);
  SYS_set_process_arguments(static_cast<int>(g_argv_text.size()), g_argv.data());

  // Signal actions and floating-point state are saved just before the services start and put back
  // just after. Between inputs libFuzzer thus runs with its own; Input switches the programs'
  // floating-point state on for each input.
  save_signals();
  std::fenv_t before;
  std::fegetenv(&before);
  if (sys_ftn_init_main() < 0) {
    std::fprintf(stderr, "the file system of the services did not start\n");
    std::exit(2);
  }
  std::fesetenv(&before);
  restore_signals();
  // The trace-back reads the program's own symbols: too slow for every note of a fuzz run.
  ERROR_set_traceback(0);
}

const std::string& work_dir() { return g_work; }
std::string work_path(const char* name) { return g_work + "/" + name; }

std::string write_file(const char* name, const uint8_t* data, size_t size) {
  const std::string path = work_path(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  // fclose() is checked as well, because buffered bytes may fail to reach the disk only then. Any
  // failure aborts, so a caller never gets the path of a file cut short.
  if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

std::string write_file(const char* name, const std::string& text) {
  return write_file(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::vector<uint8_t> read_file(const std::string& path) {
  std::vector<uint8_t> data;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return data;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
  std::fclose(f);
  return data;
}

std::string copy_source_file(const char* relative, const char* name) {
  const std::vector<uint8_t> data = read_file(std::string(FUZZ_SOURCE_DIR) + "/" + relative);
  // read_file() gives the same empty result for an unreadable and an empty file, so an empty
  // source file also counts as missing.
  if (data.empty()) {
    std::fprintf(stderr, "missing source file %s\n", relative);
    std::exit(2);
  }
  return write_file(name, data.data(), data.size());
}

Input::Input() {
  // Saved before program_fenv() changes it; the destructor puts this copy back.
  std::fegetenv(&libfuzzer_fenv_);
  program_fenv();
  handler_depth_ = ERROR_set_handler(abort_on_fatal, 0);
}

Input::~Input() {
  ERROR_cancel_handler(handler_depth_);
  std::fesetenv(&libfuzzer_fenv_);
  trim_system_log();
}

void FatalCatcher::before() {
  // The mark is taken before fn runs, so freeing to it covers what fn took. run() has already
  // filled resume_ by setjmp() in its own frame, which is still live while fn runs; the handler
  // gets its address to jump back there.
  mark_ = SM_set_mark();
  depth_ = ERROR_set_handler(ERROR_longjump_handler, reinterpret_cast<intptr_t>(&resume_));
}

void FatalCatcher::after() {
  ERROR_cancel_handler(depth_);
  SM_free_to_mark(mark_);
}

// Reached through the second return of setjmp() in run(). The mark is a member and not a local of
// run(), so its value is still defined after the jump.
void FatalCatcher::after_fatal() {
  // The handler was taken off when it ran.
  SM_free_to_mark(mark_);
}

}  // namespace fuzz

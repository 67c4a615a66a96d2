// Floating-point set-up and exceptions.
//
// A trapped floating-point exception arrives here as the floating-point signal. It ends the
// run through the error module's fatal path (error 8 with the exception's text, the exit
// routines, the files open for writing closed with abandon, status 1): on this host the
// faulting instruction cannot be given a zero result and resumed.
#include "syss/mddi/fp.h"

#include <fenv.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "syss/error/error.h"

namespace {

// Fatal until the first fpinit, which picks the working mode.
int32_t g_mode = FPE_MODE_FATAL;
// The mode that VNFPE_enable_fpe_errors brings back; it is the ignore mode while nothing is saved.
int32_t g_saved_mode = FPE_MODE_IGNORE;
int32_t g_count = 0;
bool g_started = false;
TserrMethod1 g_method1 = nullptr;
TserrMethod2 g_method2 = nullptr;
TserrMethod3 g_method3 = nullptr;

// Masks of all exceptions that should trap, and of the rest, on x86-64.
#if defined(__x86_64__) || defined(__i386__)
constexpr unsigned kMxcsrFlags = 0x3f;        // the six exception flags
constexpr unsigned kMxcsrDenormalMask = 0x100;
// Lets denormal operands trap too, in both the SSE and the x87 unit, since feenableexcept in
// fpinit is not asked for them.
void unmask_denormal() {
  unsigned mxcsr;
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  mxcsr &= ~(kMxcsrFlags | kMxcsrDenormalMask);
  __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
  unsigned short cw;
  // Drops pending x87 exceptions first; one left over could trap as soon as its mask bit is
  // cleared.
  __asm__ volatile("fnclex");
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  cw = static_cast<unsigned short>(cw & ~0x02u);
  __asm__ volatile("fldcw %0" : : "m"(cw));
}
void mask_all() {
  unsigned mxcsr;
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  // 0x1f80 sets the mask bits of all six SSE exceptions.
  mxcsr = (mxcsr & ~kMxcsrFlags) | 0x1f80;
  __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
  unsigned short cw;
  __asm__ volatile("fnclex");
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  cw = static_cast<unsigned short>(cw | 0x3f);
  __asm__ volatile("fldcw %0" : : "m"(cw));
}
#else
void unmask_denormal() {}
void mask_all() { fedisableexcept(FE_ALL_EXCEPT); }
#endif

// The buffer is used for codes without a text of their own, so the result may point into it and
// must not outlive it.
const char* trap_text(int code, char* buffer, size_t room) {
  switch (code) {
    case FPE_FLTDIV: return "Floating Point Divide by Zero";
    case FPE_FLTINV: return "Floating Point Invalid Operation";
    case FPE_FLTOVF: return "Floating Point Overflow";
    default:
      std::snprintf(buffer, room, "Floating Point Exception 0x%x", static_cast<unsigned>(code));
      return buffer;
  }
}

extern "C" void floating_point_trap(int, siginfo_t* info, void*) {
  // The run ends here; no further computation of the fatal path may trap again.
  mask_all();
  // A trap raised while the fatal path is already running ends the process at once instead of
  // entering that path again.
  if (ERROR_ask_fatal_in_progress()) _exit(1);
  char buffer[64];
  const char* text = trap_text(info ? info->si_code : 0, buffer, sizeof buffer);
  if (ErrorSignalHandler h = ERROR_ask_signal_handler()) (void)h(SIGFPE);
  ERROR_raise(__FILE__, __LINE__, 8, "%s", text);
  // Returning from the handler would run the faulting instruction again, so the process ends here
  // even if ERROR_raise comes back.
  _exit(1);
}

}  // namespace

void fpinit() {
  // Clears old flags so that they cannot set off a trap once the exceptions are enabled.
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  unmask_denormal();
  struct sigaction sa {};
  sa.sa_sigaction = floating_point_trap;
  sigemptyset(&sa.sa_mask);
  // SA_NODEFER leaves the signal unblocked inside the handler, so a second trap reaches its check
  // for a fatal error in progress. SA_ONSTACK uses an alternate stack if the thread has one.
  sa.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
  sigaction(SIGFPE, &sa, nullptr);
  // Later calls arm the traps and the handler again but keep the mode.
  if (!g_started) {
    g_started = true;
    g_mode = FPE_MODE_NOTE;
    const char* v = std::getenv("VNRX_CONTINUE_ON_FPE");
    if (v != nullptr && v[0] >= '1' && v[0] <= '4' && v[1] == '\0') g_mode = v[0] - '0';
  }
}

void VNFPE_message(const char* text) {
  // Counted before the tests and held at 200: in note mode the first 9 errors give a note and the
  // first 199 a log line. Errors in other modes count too.
  if (g_count < 200) ++g_count;
  switch (g_mode) {
    case FPE_MODE_NOTE:
      if (g_count < 10) ERROR_note(__FILE__, __LINE__, "%s", text);
      if (g_count < 200) lprintf(">>> FPE error: %s\n", text);
      break;
    case FPE_MODE_NOTE_AND_HAND_OVER: {
      ERROR_note(__FILE__, __LINE__, "%s", text);
      const char* texts[1] = {text};
      // Severity 1 reports without ending the run.
      TSERR_report_error(1, texts, 1, 8);
      break;
    }
    case FPE_MODE_FATAL:
      if (ErrorSignalHandler h = ERROR_ask_signal_handler()) (void)h(8);
      ERROR_raise(__FILE__, __LINE__, 8, "%s", text);
      break;
    default:
      break;
  }
}

void fpe_message(const cmsg& text) {
  char copy[133];
  std::string_view v = text.view();
  // Cut to 132 characters and copied, because a view need not end in a zero.
  size_t n = v.size() > 132 ? 132 : v.size();
  std::memcpy(copy, v.data(), n);
  copy[n] = '\0';
  VNFPE_message(copy);
}

int32_t VNFPE_force_note_flag(int32_t mode) {
  int32_t old = g_mode;
  g_mode = mode;
  return old;
}

void VNFPE_disable_fpe_errors() {
  // Calls do not nest: a second disable keeps the mode saved first, and a single enable restores
  // it.
  if (g_mode != FPE_MODE_IGNORE) {
    g_saved_mode = g_mode;
    g_mode = FPE_MODE_IGNORE;
  }
}

void VNFPE_enable_fpe_errors() {
  if (g_mode == FPE_MODE_IGNORE) {
    g_mode = g_saved_mode;
    g_saved_mode = FPE_MODE_IGNORE;
  }
}

double int_overflow_to_zero(double value) { return value; }
void double_nan_to_zero() {}

void TSERR_register_output_methods(TserrMethod1 m1, TserrMethod2 m2, TserrMethod3 m3) {
  g_method1 = m1;
  g_method2 = m2;
  g_method3 = m3;
}

void TSERR_report_error(int32_t severity, const char* const* texts, int32_t count, int32_t) {
  // The third method goes first; the second serves when the third is missing or returns false.
  // Note that they take their arguments in opposite order.
  if (g_method3 == nullptr || !g_method3(count, texts)) {
    if (g_method2) g_method2(texts, count);
  }
  // Severity 2 ends the run with status 1, after the report.
  if (severity == 2) std::exit(1);
}

void tserr(const int32_t& severity, const int32_t& length, const char* text) {
  tserr_text t{};
  int32_t n = length < 0 ? 0 : (length > 132 ? 132 : length);
  if (text != nullptr) std::memcpy(t.text, text, static_cast<size_t>(n));
  t.text[n] = '\0';
  t.length = n;
  if (g_method1) g_method1(t);
  if (severity == 2) std::exit(1);
}

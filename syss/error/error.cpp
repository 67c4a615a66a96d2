// Error module: counters, notes and fatal errors.
#include "syss/error/error.h"

#include <cstdlib>

FILE* ERROR_system_log = nullptr;

namespace {
int g_state = 0;
int32_t g_notes = 0;
int32_t g_errors = 0;
int32_t g_internal = 0;
int32_t g_failure_code = 0;
ErrorSignalResetter g_resetter = nullptr;
ErrorSignalHandler g_signal_handler = nullptr;
ErrorAbandonRoutine g_abandon = nullptr;

[[noreturn]] void fatal_end() {
  if (ErrorAbandonRoutine fn = g_abandon) {
    g_abandon = nullptr;
    fn();
  }
  std::fflush(stdout);
  std::exit(1);
}
}  // namespace

void ERROR_init_module_no_log_file() {
  if (g_state != 0) return;
  g_state = 1;
  std::atexit(ERROR_exit_module);
}

void ERROR_init_module() { ERROR_init_module_no_log_file(); }
void ERROR_set_system_log(const char*) {}
void ERROR_set_log_file_status(int32_t) {}
void ERROR_set_traceback(int) {}
void ERROR_set_signal_resetter(ErrorSignalResetter fn) { g_resetter = fn; }
void ERROR_set_signal_handler(ErrorSignalHandler fn) { g_signal_handler = fn; }
ErrorSignalHandler ERROR_ask_signal_handler() { return g_signal_handler; }

void ERROR_vnote(const char*, int, const char* format, va_list args) {
  ++g_notes;
  if (ERROR_system_log) {
    std::vfprintf(ERROR_system_log, format, args);
    std::fputc('\n', ERROR_system_log);
  }
}

void ERROR_vraise(const char*, int, int32_t number, const char* format, va_list args) {
  ++g_errors;
  g_failure_code = number < 0 ? -number : number;
  std::fprintf(stderr, "ERROR %d: ", number);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  fatal_end();
}

void ERROR_vinternal(const char* file, int line, const char* format, va_list args) {
  ++g_internal;
  ERROR_vraise(file, line, ERROR_INTERNAL_CODE, format, args);
}

void ERROR_vcollapse(const char* file, int line, const char* format, va_list args) {
  ERROR_vraise(file, line, ERROR_INTERNAL_CODE, format, args);
  fatal_end();
}

void ERROR_note(const char* file, int line, const char* format, ...) {
  va_list a;
  va_start(a, format);
  ERROR_vnote(file, line, format, a);
  va_end(a);
}
void ERROR_raise(const char* file, int line, int32_t number, const char* format, ...) {
  va_list a;
  va_start(a, format);
  ERROR_vraise(file, line, number, format, a);
  va_end(a);
}
void ERROR_internal(const char* file, int line, const char* format, ...) {
  va_list a;
  va_start(a, format);
  ERROR_vinternal(file, line, format, a);
  va_end(a);
}
void ERROR_collapse(const char* file, int line, const char* format, ...) {
  va_list a;
  va_start(a, format);
  ERROR_vcollapse(file, line, format, a);
}

int lprintf(const char* format, ...) {
  if (!ERROR_system_log) return 0;
  va_list a;
  va_start(a, format);
  int n = std::vfprintf(ERROR_system_log, format, a);
  va_end(a);
  return n;
}

void ERROR_exit_module() {}
void ERROR_set_abandon_routine(ErrorAbandonRoutine fn) { g_abandon = fn; }
void ERROR_set_failure_code(int32_t code) { g_failure_code = code; }
void general_fault_handler(int, int) { fatal_end(); }
void ERROR_ask_statistics(int32_t* notes, int32_t* errors, int32_t* internal_errors) {
  if (notes) *notes = g_notes;
  if (errors) *errors = g_errors;
  if (internal_errors) *internal_errors = g_internal;
}
void SYS__create_logfile(const char*) {}

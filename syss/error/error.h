// Error module: notes and errors of the services, the system log, caught signals and the
// fatal end of a run.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

// The open system log, or nullptr. Other modules write into it directly.
extern FILE* ERROR_system_log;

// Error numbers of the module itself.
constexpr int32_t ERROR_INTERNAL_CODE = 65;
constexpr int32_t ERROR_USER_ABORT_CODE = 66;

void ERROR_init_module_no_log_file();
void ERROR_init_module();
void ERROR_set_system_log(const char* name);
void ERROR_set_log_file_status(int32_t status);
void ERROR_set_traceback(int flag);

using ErrorSignalResetter = void (*)();
using ErrorSignalHandler = int (*)(int signal_number);
void ERROR_set_signal_resetter(ErrorSignalResetter fn);
void ERROR_set_signal_handler(ErrorSignalHandler fn);
ErrorSignalHandler ERROR_ask_signal_handler();

void ERROR_note(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void ERROR_raise(const char* file, int line, int32_t number, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void ERROR_internal(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void ERROR_collapse(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void ERROR_vnote(const char* file, int line, const char* format, va_list args);
void ERROR_vraise(const char* file, int line, int32_t number, const char* format, va_list args);
void ERROR_vinternal(const char* file, int line, const char* format, va_list args);
[[noreturn]] void ERROR_vcollapse(const char* file, int line, const char* format, va_list args);

int lprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

void ERROR_exit_module();
void ERROR_set_failure_code(int32_t code);
void general_fault_handler(int signal_number, int code);
void ERROR_ask_statistics(int32_t* notes, int32_t* errors, int32_t* internal_errors);

// A routine run once on every fatal path (a raised error, a collapse, a caught signal,
// termination included) before the process ends: the file-channel layer registers one that
// closes every channel still open with abandon. It may run in signal context, so it must
// use only async-signal-safe calls.
using ErrorAbandonRoutine = void (*)();
void ERROR_set_abandon_routine(ErrorAbandonRoutine fn);

// Creates the system log named after the program (start-up step).
void SYS__create_logfile(const char* program_name);

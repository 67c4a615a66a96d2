// Error module: notes and errors of the services, the system log, caught signals and the
// fatal end of a run.
#pragma once

#include <csetjmp>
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

// Routines run once each on every fatal path (a raised error, a collapse, a caught signal,
// termination included) before the process ends, the last registered first: the
// file-channel layer registers one that stops the child programs still running and closes
// every channel still open with abandon; a program adds one for the scratch files of its
// run. They may run in signal context, so they must use only async-signal-safe calls. A
// routine is registered once however often it is added; at most 8 are kept.
using ErrorAbandonRoutine = void (*)();
void ERROR_add_abandon_routine(ErrorAbandonRoutine fn);

// Creates the system log named after the program (start-up step).
void SYS__create_logfile(const char* program_name);
// Names the system log in `directory` (the temporary directory when null) and opens it;
// works once per process.
void SYS__open_logfile(const char* directory, const char* program_name);

// Ends the process from a signal handler with `status`: runs the abandon routines, then ends
// the system log as the exit routine does (deleted, or kept with its end line and summary),
// with async-signal-safe calls only, and leaves through _exit. Used for the termination and
// hang-up signals.
[[noreturn]] void ERROR_exit_from_signal(int status);

// The text of asctime ("Www Mmm dd hh:mm:ss yyyy\n") for seconds since 1970-01-01 00:00:00
// of the clock to be shown; async-signal-safe. Returns the length written into `out`.
size_t ERROR__format_asctime(long long local_seconds, char* out, size_t room);

// 1 while the process is ending through a fatal path or handling a caught signal: a further
// fault must then end the process at once.
int ERROR_ask_fatal_in_progress();

// Enquiries and hooks that no program of the suite uses.
using ErrorSuppressor = int (*)(int32_t number);
using ErrorNoteHandler = void (*)(const char* file, int line, const char* format, va_list args);
using ErrorDebugHandler = void (*)(int32_t failure_code, int32_t value);
// An error handler: called with the failure code and the value it was set with.
using ErrorHandlerFn = void (*)(int32_t failure_code, intptr_t value);

void ERROR_set_error_suppressor(ErrorSuppressor fn);
int32_t ERROR_ask_log_file_status();
int ERROR_ask_traceback();
const char* ERROR_ask_system_log();
FILE* ERROR_ask_system_log_stream();
int32_t ERROR_ask_failure_code();
int32_t ERROR_ask_signal_code();
int32_t ERROR_ask_exception_type();
// Copies the last error's source file (256 bytes) and message (4096 bytes) into the
// buffers and its line into `line`; returns the message length plus 1.
int32_t ERROR_ask_last_error(char* file, char* message, int32_t* line);

int32_t ERROR_set_handler(ErrorHandlerFn fn, intptr_t value);
int32_t ERROR_set_escape_handler(ErrorHandlerFn fn, intptr_t value);
void ERROR_cancel_handler(int32_t depth);
void ERROR_set_note_handler(ErrorNoteHandler fn);
void ERROR_cancel_note_handler();
void ERROR_set_debug_handler(ErrorDebugHandler fn, int32_t value);
ErrorDebugHandler ERROR_ask_debug_handler(int32_t* value);

void ERROR_escape(const char* file, int line, int32_t code);
void ERROR_exception(const char* file, int line, int32_t code, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void ERROR_vexception(const char* file, int line, int32_t code, const char* format, va_list args);
void ERROR_user_abort(const char* file, int line);
void ERROR_reraise();
void ERROR_acknowledge_handled();
[[noreturn]] void ERROR_longjump(std::jmp_buf* buffer);
// Handler routines whose value is a std::jmp_buf*: they resume there.
void ERROR__default_handler(int32_t failure_code, intptr_t value);
void ERROR_longjump_handler(int32_t failure_code, intptr_t value);

void ERROR_log_file_to_stream(int32_t count, FILE* stream);
void ERROR_log_file_to_stdout();

// Error module: notes and errors of the services, the system log, caught signals and the
// fatal end of a run.
#include "syss/error/error.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "syss/error/platform/trace_back.h"
#include "syss/mddi/clock.h"
#include "syss/mddi/posix.h"
#include "syss/shar/env.h"

// Null until a log is opened or the first output falls back to stderr, and null again after
// ERROR_exit_module. Code that writes into it directly has to allow for both.
FILE* ERROR_system_log = nullptr;

namespace {

constexpr int kMaxHandlers = 1024;
constexpr int kMessageSize = 4096;

struct HandlerEntry {
  ErrorHandlerFn fn;
  int kind;  // 1 escapes and errors, 2 errors only
  // Handed to fn unchanged. For ERROR_longjump_handler it is the address of a jmp_buf, which must
  // stay valid for as long as the handler is set.
  intptr_t value;
};

int g_state = 0;  // 0 not started, 1 without log, 2 with log
// What becomes of the log at the end: 2 keeps it if a note or an error was counted, 3 only if an
// error was, other values keep it. 0 makes ERROR_exit_module return at once, which is also how a
// finished end is marked.
int32_t g_keep = 0;
bool g_summary = false;
int32_t g_errors = 0, g_notes = 0, g_internal = 0, g_rewinds = 0;
int32_t g_failure_code = 0, g_signal_code = 0, g_exception_kind = 0;
char g_last_file[256] = "";
int g_last_line = -1;
char g_last_message[kMessageSize] = "";
// g_pending stays true after an error that was counted, and g_acknowledged records that its count
// has been taken back. Together they let ERROR_acknowledge_handled lower g_errors once for each
// such error.
bool g_pending = false, g_acknowledged = false;
bool g_traceback = false;
char g_log_name[256] = "";
FILE* g_log_file = nullptr;  // the log file as opened (ERROR_system_log may be stderr)
int g_log_fd = -1;
bool g_writing_header = false;
bool g_logfile_named = false;

ErrorSuppressor g_suppressor = nullptr;
ErrorNoteHandler g_note_handler = nullptr;
ErrorSignalResetter g_resetter = nullptr;
ErrorSignalHandler g_signal_handler = nullptr;
ErrorDebugHandler g_debug_handler = nullptr;
int32_t g_debug_value = 0;
// The abandon routines, run last registered first, each at most once.
constexpr int kMaxAbandonRoutines = 8;
ErrorAbandonRoutine g_abandon[kMaxAbandonRoutines] = {};
volatile sig_atomic_t g_abandon_count = 0;

// A stack whose top is entry g_handler_depth - 1. The depth returned when a handler is set counts
// from 1 and is what ERROR_cancel_handler expects.
HandlerEntry g_handlers[kMaxHandlers];
int g_handler_depth = 0;
int g_handler_runs = 0;

// Caught signals, in the order they are installed; the hang-up ends a run as termination
// does.
constexpr int kSignals[6] = {SIGINT, SIGILL, SIGTERM, SIGSEGV, SIGABRT, SIGHUP};

int g_collapse_depth = 0;
int g_trace_depth = 0;
// Once this is set, a caught signal is no longer reported: signal_entry runs the remaining abandon
// routines and leaves.
volatile sig_atomic_t g_fatal_in_progress = 0;
volatile sig_atomic_t g_exit_running = 0;

// Clock of the end-of-session line in signal context, fixed when the log is opened.
bool g_clock_fixed = false;
std::time_t g_clock_value = 0;
long g_utc_offset = 0;

const char* const kSeparatorText =
    "\n________________________________________________________________________________\n\n";

void separator() { std::fputs(kSeparatorText, stderr); }

void line_of(char c, int n, FILE* f) {
  for (int i = 0; i < n; ++i) std::fputc(c, f);
  std::fputc('\n', f);
}

// Every abandon routine is run at most once, the last registered first.
void run_abandon_once() {
  while (g_abandon_count > 0) {
    const int k = g_abandon_count - 1;
    // The count is lowered before the routine is called. If the routine itself ends the run, or a
    // signal arrives while it works, the nested call goes on with the next routine instead of
    // starting this one again.
    g_abandon_count = k;
    if (ErrorAbandonRoutine fn = g_abandon[k]) fn();
  }
}

// Set by signal_entry while a signal is handled. It makes fatal_exit leave by _exit and makes a
// second signal end the run at once. It is cleared when the handling returns or when
// ERROR_longjump resumes the program.
volatile sig_atomic_t g_in_signal = 0;

[[noreturn]] void fatal_exit(int status) {
  g_fatal_in_progress = 1;
  run_abandon_once();
  // From a signal handler the end is made without the C library's exit: its buffers may be
  // what the signal interrupted (a console write blocked on a full pipe, for one).
  if (g_in_signal) _exit(status);
  std::fflush(stdout);
  // std::exit runs the atexit list, and ERROR_init_module_no_log_file has put ERROR_exit_module
  // there, so an open log gets its end line or is removed on this path too.
  std::exit(status);
}

bool keep_log() {
  switch (g_keep) {
    case 2: return g_notes > 0 || g_errors > 0;
    case 3: return g_errors > 0;
    default: return true;
  }
}

// ---- formatting without the C library, for signal context ----

struct FixedText;
void put_asctime(FixedText& t, long long local_seconds);

// A text buffer on the stack that needs no allocation and no stdio. Text beyond 512 characters is
// dropped silently, and no terminating null is stored, so users must go by n.
struct FixedText {
  char buf[512];
  size_t n = 0;
  void put(const char* s) {
    while (*s && n < sizeof buf) buf[n++] = *s++;
  }
  void put_char(char c) {
    if (n < sizeof buf) buf[n++] = c;
  }
  // Digits are collected lowest first in d and then put out backwards. The value 7 with width 2
  // and pad '0' gives one digit, one pad character and so "07"; a number wider than width is
  // written in full.
  void put_int(long v, int width = 0, char pad = ' ') {
    char d[24];
    int k = 0;
    bool neg = v < 0;
    // The sign is removed in unsigned arithmetic because negating the smallest long as a signed
    // value would overflow.
    unsigned long u = neg ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    // The body runs at least once, so that zero gives the digit "0" and not an empty text.
    do {
      d[k++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (neg) d[k++] = '-';
    for (int i = k; i < width; ++i) put_char(pad);
    while (k > 0) put_char(d[--k]);
  }
  // write may take only part of the text, so the loop goes on from the first byte not yet written.
  // An interrupted call is repeated; on another failure, or when nothing is taken, the rest is
  // given up, since there is nowhere to report it.
  void write_to(int fd) const {
    size_t done = 0;
    while (done < n) {
      ssize_t w = ::write(fd, buf + done, n - done);
      if (w <= 0) {
        if (w < 0 && errno == EINTR) continue;
        return;
      }
      done += static_cast<size_t>(w);
    }
  }
};

}  // namespace

// The text of asctime ("Www Mmm dd hh:mm:ss yyyy\n") for a time given as seconds since
// 1970-01-01 00:00:00 of the clock to be shown (UTC plus the local offset), made without the
// C library so that it can be used in signal context.
size_t ERROR__format_asctime(long long local_seconds, char* out, size_t room) {
  if (room == 0) return 0;
  FixedText t;
  put_asctime(t, local_seconds);
  // One byte is held back for the terminating null, so a short buffer gets a cut but terminated
  // text. The full text for a four-digit year is 25 characters and needs room for 26.
  size_t n = t.n < room - 1 ? t.n : room - 1;
  std::memcpy(out, t.buf, n);
  out[n] = '\0';
  return n;
}

namespace {

void put_asctime(FixedText& t, long long local_seconds) {
  static const char* const kDays[7] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  long long s = local_seconds;
  // Division rounds toward zero in C++, so negative times are rounded down by hand. For -1 second
  // this gives day -1 and a remainder of 86399, which is 23:59:59 on the day before 1970-01-01.
  long long days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  long long rem = s - days * 86400;
  // Day 0 was a Thursday, hence the order of kDays. Adding 7 before the second remainder keeps the
  // index from going negative: day -1 gives 6, Wednesday.
  int weekday = static_cast<int>(((days % 7) + 7) % 7);
  // Civil date from a day count (days since 1970-01-01).
  long long z = days + 719468;
  // Days are now counted from 1 March of year 0, so that a leap day is the last day of its year,
  // and are split into 400-year spans of 146097 days. Day 0 gives z 719468, era 4, doe 135080, yoe
  // 369 and doy 306; from these follow mp 10, day 1, month 1 and year 1969, which the step for
  // January and February below raises to 1970.
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long year = yoe + era * 400;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  long long day = doy - (153 * mp + 2) / 5 + 1;
  long long month = mp < 10 ? mp + 3 : mp - 9;
  // The counted year begins in March, so January and February still carry the number of the year
  // before.
  if (month <= 2) ++year;
  t.put(kDays[weekday]);
  t.put_char(' ');
  t.put(kMonths[month - 1]);
  t.put_int(static_cast<long>(day), 3);
  t.put_char(' ');
  t.put_int(static_cast<long>(rem / 3600), 2, '0');
  t.put_char(':');
  t.put_int(static_cast<long>(rem % 3600 / 60), 2, '0');
  t.put_char(':');
  t.put_int(static_cast<long>(rem % 60), 2, '0');
  t.put_char(' ');
  t.put_int(static_cast<long>(year));
  t.put_char('\n');
}

void put_plural(FixedText& t, int32_t count) {
  if (count != 1) t.put_char('s');
}

// Shared by the normal end and the end from a signal, which is why it fills a FixedText instead of
// printing.
void put_summary(FixedText& t) {
  for (int i = 0; i < 50; ++i) t.put_char('=');
  t.put("\nThere were ");
  t.put_int(g_notes);
  t.put(" note");
  put_plural(t, g_notes);
  t.put(" and ");
  t.put_int(g_errors);
  t.put(" error");
  put_plural(t, g_errors);
  t.put(" during this run\nPlease see log file in ");
  t.put(g_log_name);
  t.put_char('\n');
  for (int i = 0; i < 50; ++i) t.put_char('=');
  t.put_char('\n');
}

// The local time as asctime gives it (with its newline). The broken-down local time read
// back as if it were UTC gives the seconds of the clock to be shown.
void local_asctime(char* out, size_t room) {
  std::tm tm = mddi::local_now();
  ERROR__format_asctime(static_cast<long long>(timegm(&tm)), out, room);
}

// ---- log output ----

void ensure_log(const char* warning) {
  if (ERROR_system_log == nullptr) {
    std::fputs(warning, stderr);
    ERROR_system_log = stderr;
  }
}

// The log output of this module passes through here up to the end line, and each call is flushed
// so that the text survives a sudden end. The result is the count from vfprintf, also when the
// flush after it failed.
int vlog(const char* format, va_list args) {
  ensure_log("*** ERROR system never initialised, sending output to stderr ***\n");
  FILE* log = ERROR_system_log;
  int n = std::vfprintf(log, format, args);
  std::fflush(log);
  if (std::ferror(log)) {
    if (g_writing_header) {
      if (log != stderr) std::fclose(log);
      ERROR_system_log = nullptr;
      g_log_file = nullptr;
      g_log_fd = -1;
      // With g_keep at 0 the exit routine run by fatal_exit returns at once and does not touch the
      // stream just closed.
      g_keep = 0;
      line_of('=', 52, stderr);
      std::fputs("Error writing the header information to the log file\n", stderr);
      std::fprintf(stderr, "\"%s\" even though the file could be\n", g_log_name);
      std::fputs("opened. This could be because there is no disk space\n", stderr);
      std::fputs("available. Startup aborted.\n", stderr);
      line_of('=', 52, stderr);
      fatal_exit(1);
    }
    // The error flag of a stream stays set until it is cleared; left alone, it would send each
    // later call into this branch as well.
    std::clearerr(log);
    if (log != stderr) {
      ++g_rewinds;
      // The first 1536 bytes of the log are left as they are and writing goes on over the text
      // that followed them. The message that failed is not written again; the banner marks the
      // place.
      std::fseek(log, 1536, SEEK_SET);
      std::fputc('\n', log);
      line_of('*', 53, log);
      line_of('*', 53, log);
      std::fprintf(log, "** Log file rewound on error (disk full?) %d time%s **\n", g_rewinds,
                   g_rewinds == 1 ? "" : "s");
      line_of('*', 53, log);
      line_of('*', 53, log);
      std::fflush(log);
      std::clearerr(log);
    }
  }
  return n;
}

int log_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
int log_text(const char* format, ...) {
  va_list a;
  va_start(a, format);
  int n = vlog(format, a);
  va_end(a);
  return n;
}

// The two lines of a note, an error or a collapse.
void error_lines(const char* heading, int line, const char* file, const char* message) {
  size_t len = std::strlen(message);
  // One newline at the end of the message is left out because the format adds its own, so callers
  // may pass texts with or without it.
  if (len > 0 && message[len - 1] == '\n') --len;
  log_text("*** %s in line %d of %s\n", heading, line, file ? file : "");
  log_text("+++ %.*s\n", static_cast<int>(len), message);
}

void call_trace_back() {
  ensure_log("*** ERROR system log never initialised, sending output to stderr ***\n");
  // If the trace itself leads to another note or error, the nested call finds the depth at 2 or
  // more and writes a single line, which stops the recursion.
  ++g_trace_depth;
  if (g_trace_depth == 1) {
    ERROR_trace_back(ERROR_system_log);
    std::fflush(ERROR_system_log);
  } else {
    log_text("**** Recursive call to trace back - level %d ****\n", g_trace_depth);
  }
  --g_trace_depth;
}

void install_signal(int signal_number);

extern "C" void signal_entry(int signal_number) {
  if (g_fatal_in_progress || g_in_signal) {
    // A signal while the run is already ending, or while a signal is being handled: end at
    // once.
    run_abandon_once();
    _exit(1);
  }
  // Control comes back here only if the installed signal handler returned 0; the interrupted code
  // then continues. Otherwise the run ends or leaves by ERROR_longjump, which clears the flag
  // itself.
  g_in_signal = 1;
  general_fault_handler(signal_number, 0);
  g_in_signal = 0;
}

// The handlers run on a stack of their own, so that a segmentation fault from an exhausted
// stack is reported too.
alignas(16) char g_signal_stack[128 * 1024];
bool g_signal_stack_set = false;

void install_signal(int signal_number) {
  // One alternate stack serves all the signals, so it is set up by the first call only.
  if (!g_signal_stack_set) {
    g_signal_stack_set = true;
    stack_t st{};
    st.ss_sp = g_signal_stack;
    st.ss_size = sizeof g_signal_stack;
    sigaltstack(&st, nullptr);
  }
  struct sigaction sa {};
  // An interrupt or hang-up that the process was started to ignore (a background job, a
  // run under nohup) stays ignored, as the run time's own start leaves it.
  if ((signal_number == SIGINT || signal_number == SIGHUP) && sigaction(signal_number, nullptr, &sa) == 0 &&
      sa.sa_handler == SIG_IGN)
    return;
  // The query above may have filled sa with the present setting, so it is cleared before the new
  // one is built.
  sa = {};
  sa.sa_handler = signal_entry;
  sigemptyset(&sa.sa_mask);
  // A fault inside the handling of a fault must reach the handler again (it then ends the
  // run at once) rather than be fatal to the process by the blocked signal.
  sa.sa_flags = SA_NODEFER | SA_ONSTACK;
  if (sigaction(signal_number, &sa, nullptr) != 0)
    ERROR_collapse(__FILE__, __LINE__, "Got error trying to set signal handler for %d\n",
                   signal_number);
}

// The text of a fatal error on the error stream, so that the user sees the cause and not
// only the end of the run; nothing when the log is the error stream, which has it already.
void show_cause(const char* message) {
  if (ERROR_system_log == stderr) return;
  size_t len = std::strlen(message);
  if (len > 0 && message[len - 1] == '\n') --len;
  std::fprintf(stderr, "%.*s\n", static_cast<int>(len), message);
}

// Works down the handler stack until a handler leaves by ERROR_longjump; if none does, the run
// ends with status 1. An escape (kind 1) calls just the handlers of kind 1, yet the error handlers
// it passes are taken off too. With an error handler set first and an escape handler above it, an
// escape runs the upper one and, if that returns, drops the lower one uncalled.
[[noreturn]] void run_handlers(int kind) {
  if (kind == 2 && g_debug_handler) g_debug_handler(g_failure_code, g_debug_value);
  while (g_handler_depth > 0) {
    // The entry is taken off before it is called, so an error raised inside a handler goes to the
    // one below it and not back to itself.
    HandlerEntry e = g_handlers[--g_handler_depth];
    int depth_after = g_handler_depth;
    // Counts the entries taken off since the last ERROR_longjump, whether they were called or not;
    // the 101st ends the run.
    if (++g_handler_runs > 100)
      ERROR_collapse(__FILE__, __LINE__,
                     "Too many handlers run without an ERROR_longjump (error handling stuck in a "
                     "loop?)\n");
    if (e.kind == 1 || (e.kind == 2 && kind == 2)) {
      e.fn(g_failure_code, e.value);
      if (g_handler_depth != depth_after) {
        log_text("*** WARNING: Current handler has left handlers set or cancelled too many.\n");
        call_trace_back();
        // Handlers left behind are cut off. If too many were cancelled, the lower depth stands,
        // and the loop goes on with what remains.
        if (g_handler_depth > depth_after) g_handler_depth = depth_after;
      }
    }
  }
  g_fatal_in_progress = 1;
  log_text("Returned from last error handler\n");
  show_cause(g_last_message);
  line_of('=', 52, stderr);
  std::fputs("Failed to handle error condition correctly - exiting\n", stderr);
  line_of('=', 52, stderr);
  run_abandon_once();
  // Called here because fatal_exit leaves by _exit in a signal and so skips the atexit list.
  // Outside a signal the later call from that list finds nothing left to do.
  ERROR_exit_module();
  fatal_exit(1);
}

// The common path of errors, exceptions, escapes and user aborts: it decides whether the event is
// counted and logged, records it for the ask functions and hands over to run_handlers, which does
// not return. With loud false an ordinary number reaches the handlers without a count or a log
// line.
void raise_error(int kind, const char* file, int line, int32_t number, bool loud,
                 const char* format, va_list args) {
  // Taken first, because the suppressor and the log output may change errno before it is written.
  int saved_errno = errno;
  g_pending = true;
  g_acknowledged = false;
  if (number == 0) number = ERROR_INTERNAL_CODE;
  if (number == ERROR_INTERNAL_CODE) ++g_internal;
  bool suppressed = !loud;
  // Signals (negative numbers), internal errors and the numbers 4 and 11 are logged and counted
  // even if the caller asked for quiet, and the suppressor is not consulted for them.
  if (kind == 2 && (number < 0 || number == ERROR_INTERNAL_CODE || number == 4 || number == 11)) {
    suppressed = false;
  } else if (kind == 2 && number != ERROR_USER_ABORT_CODE) {
    if (!suppressed && g_suppressor && g_suppressor(number)) suppressed = true;
  }
  if (kind == 2 && number != ERROR_USER_ABORT_CODE && !suppressed) {
    ++g_errors;
    log_text("errno=%d\n", saved_errno);
  } else {
    // An event that was not counted must not be acknowledged later, or g_errors would be lowered
    // without having been raised.
    g_pending = false;
  }
  // Signals arrive negated. Signal 11 comes in as -11, which forces the logging above, and leaves
  // failure code 11, which ERROR_decode finds in its built-in table.
  int32_t code = number < 0 ? -number : number;
  ERROR_set_failure_code(code);
  if (file == nullptr) file = "";
  size_t flen = std::strlen(file);
  // Of a long path the end is kept, since it holds the file name: from 300 characters the copy
  // starts at offset 45.
  std::snprintf(g_last_file, sizeof g_last_file, "%s", flen > 255 ? file + (flen - 255) : file);
  g_last_line = line;
  g_exception_kind = kind;
  if (format != nullptr)
    std::vsnprintf(g_last_message, sizeof g_last_message, format, args);
  else
    std::snprintf(g_last_message, sizeof g_last_message, "%s",
                  number == ERROR_USER_ABORT_CODE ? "user abort" : "escape");
  if (number == ERROR_INTERNAL_CODE) {
    error_lines("INTERNAL ERROR", line, file, g_last_message);
  } else if (!suppressed) {
    char heading[32];
    std::snprintf(heading, sizeof heading, "ERROR code %d", code);
    error_lines(heading, line, file, g_last_message);
  }
  if (kind == 2 && !suppressed && g_traceback) call_trace_back();
  run_handlers(kind);
}

void raise_va(int kind, const char* file, int line, int32_t number, bool loud,
              const char* format, ...) {
  va_list a;
  va_start(a, format);
  raise_error(kind, file, line, number, loud, format, a);
  va_end(a);
}

// Raises an internal error carrying the last system error and the caller's text.
void system_error_report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void system_error_report(const char* format, ...) {
  // Read before anything else is called. A caller that prints first has to save errno and put it
  // back, as ERROR_init_module does.
  int e = errno;
  char text[kMessageSize];
  const char* what = std::strerror(e);
  int n = what ? std::snprintf(text, sizeof text, "UNIX ERROR: errno %d: %s", e, what)
               : std::snprintf(text, sizeof text, "UNIX ERROR: errno %d", e);
  if (n < 0) n = 0;
  if (n < static_cast<int>(sizeof text)) {
    va_list a;
    va_start(a, format);
    std::vsnprintf(text + n, sizeof text - n, format, a);
    va_end(a);
  }
  // The finished text goes through "%s", so that a percent sign in a file name or system text is
  // not taken as a conversion.
  ERROR_internal(__FILE__, __LINE__, "%s", text);
  fatal_exit(1);
}

// Creates the log file exclusively, never through an existing file or link.
FILE* create_log(const char* name) {
  // O_EXCL makes the call fail when the name exists; ERROR_init_module answers that by removing
  // the file and trying again. O_CLOEXEC keeps the descriptor from being passed on to programs
  // started by exec.
  int fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, "w+");
  if (f == nullptr) {
    ::close(fd);
    ::unlink(name);
    return nullptr;
  }
  // Whole lines reach the file at once, also from modules that write into the stream
  // directly, so that the end of a run from a signal handler finds nothing in the buffer.
  std::setvbuf(f, nullptr, _IOLBF, 0);
  return f;
}

void write_header() {
  // While this is set, a failed write ends the run in vlog instead of rewinding the log: a log
  // that cannot hold its header is of no use.
  g_writing_header = true;
  char user[64];
  const char* who = mddi::cuserid(user);
  char when[64];
  local_asctime(when, sizeof when);
  log_text("*** system log created by %s on %s\n", who ? who : "<username>", when);
  mddi::utsname_rec u;
  mddi::uname(&u);
  log_text("Node Name    :- %s\n", u.nodename);
  log_text("Machine type :- %s\n", u.machine);
  log_text("OS           :- %s %s %s\n", u.sysname, u.release, u.version);
  g_writing_header = false;
}

}  // namespace

// ---- start ----

void ERROR_init_module_no_log_file() {
  // Does its work only from state 0. After this start alone no log is open, and the first output
  // goes to stderr with a warning.
  if (g_state != 0) return;
  g_last_line = -1;
  g_last_file[0] = '\0';
  for (int s : kSignals) install_signal(s);
  g_errors = g_notes = g_internal = 0;
  g_failure_code = g_signal_code = g_exception_kind = 0;
  g_handler_depth = 0;
  g_note_handler = nullptr;
  g_handler_runs = 0;
  // Other values of the variable leave the flag as it was.
  if (const char* t = std::getenv("TRACEBACK")) {
    if (std::strcmp(t, "ON") == 0 || std::strcmp(t, "on") == 0) g_traceback = true;
    if (std::strcmp(t, "OFF") == 0 || std::strcmp(t, "off") == 0) g_traceback = false;
  }
  ERROR_trace_set_output(stderr);
  ERROR_trace_prepare();
  std::atexit(ERROR_exit_module);
  g_state = 1;
}

// Opens the log in up to three tries: the chosen name, the same name after removing what stands
// there, and last "system_log" in the current directory. If all fail the run ends. A second call
// while the log is open does nothing.
void ERROR_init_module() {
  if (g_state == 2) return;
  ERROR_init_module_no_log_file();
  if (g_log_name[0] == '\0') std::snprintf(g_log_name, sizeof g_log_name, "%s", "system_log");
  FILE* f = create_log(g_log_name);
  if (f == nullptr) {
    separator();
    std::fprintf(stderr, "Failed to open the log file \"%s\".\n", g_log_name);
    std::fputs("This could be because the file name is invalid, the directory\n", stderr);
    std::fputs("does not exist or the access rights on the directory\n", stderr);
    std::fputs("will not allow files to be created by you or the file already\n", stderr);
    std::fputs("exists and is not owned by you.\n", stderr);
    separator();
    if (::unlink(g_log_name) != 0) {
      int e = errno;
      separator();
      std::fprintf(stderr, "Tried to delete the existing log file \"%s\", but failed.\n",
                   g_log_name);
      separator();
      // The messages above may have changed errno, and system_error_report reads it for its text.
      errno = e;
      system_error_report("Trying to remove %s\n", g_log_name);
    }
    f = create_log(g_log_name);
    if (f == nullptr) {
      separator();
      std::fprintf(stderr, "Deleted the existing system log file (\"%s\")\n", g_log_name);
      std::fputs("but still failed to recreate it\n", stderr);
      separator();
      // When the name that failed is already the default, there is no other to fall back on.
      if (std::strcmp(g_log_name, "system_log") == 0) fatal_exit(1);
      std::snprintf(g_log_name, sizeof g_log_name, "%s", "system_log");
      f = create_log(g_log_name);
      if (f == nullptr) {
        separator();
        std::fputs("Tried to open the default named system log instead,\n", stderr);
        std::fprintf(stderr, "but failed (default log file was \"%s\").\n", g_log_name);
        std::fputs("This is probably because the access rights on the current directory\n",
                   stderr);
        std::fputs("will not allow files to be created by you.\n", stderr);
        separator();
        fatal_exit(1);
      }
    }
  }
  // A status set before the log is opened is overwritten here, so ERROR_set_log_file_status has to
  // be called afterwards.
  g_keep = 1;
  g_log_file = f;
  g_log_fd = ::fileno(f);
  ERROR_system_log = f;
  // The clock of the end line written from a signal handler.
  const char* fixed = std::getenv("VNRX_TEST_CLOCK");
  g_clock_fixed = fixed != nullptr && fixed[0] != '\0';
  g_clock_value = mddi::now();
  std::tm tm{};
  localtime_r(&g_clock_value, &tm);
  // localtime_r may not be called from a signal handler, so the offset from UTC is worked out now
  // and added later. The end line written from a signal therefore keeps the offset in force at the
  // start of the run.
  g_utc_offset = tm.tm_gmtoff;
  write_header();
  log_text("error was compiled without CHECKING_COMPILE\n");
  ERROR_trace_set_output(ERROR_system_log);
  g_state = 2;
}

void ERROR_set_system_log(const char* name) {
  // A null, empty or too long name (255 characters or more) is ignored and the earlier name stays.
  // Call this before the log is opened, as the same name is used to remove the log at the end.
  if (name == nullptr || name[0] == '\0' || std::strlen(name) >= 255) return;
  std::snprintf(g_log_name, sizeof g_log_name, "%s", name);
}

void ERROR_set_log_file_status(int32_t status) {
  g_keep = status;
  // Setting a status, whatever its value, also asks for the summary on stderr at the end of the
  // run.
  g_summary = true;
}

void ERROR_set_traceback(int flag) { g_traceback = flag != 0; }

void SYS__open_logfile(const char* directory, const char* program_name) {
  if (g_logfile_named) return;
  g_logfile_named = true;
  const char* dir = directory;
  if (dir == nullptr || dir[0] == '\0') {
    dir = std::getenv("TMPDIR");
    if (dir == nullptr || dir[0] == '\0') dir = "/tmp";
  }
  // The low 32 bits of the time as a count of 100 ns since 1601-01-01. The fraction of the
  // second is taken from the system clock when the clock is not pinned for a test, so that
  // runs started within the same second get different logs.
  std::time_t seconds = mddi::now();
  // 11644473600 is the number of seconds from 1601 to 1970. Time 0 gives 116444736000000000 ticks,
  // whose low 32 bits are d53e8000 in hexadecimal, so a program "prog" would get
  // "progd53e8000.syslog".
  uint64_t ticks = (static_cast<uint64_t>(seconds) + 11644473600ULL) * 10000000ULL;
  struct timespec ts {};
  // A pinned clock normally shows a different second than the system clock; the fraction is then
  // left out and the name depends on the pinned time alone.
  if (clock_gettime(CLOCK_REALTIME, &ts) == 0 && ts.tv_sec == seconds)
    ticks += static_cast<uint64_t>(ts.tv_nsec) / 100;
  char name[1024];
  std::snprintf(name, sizeof name, "%s/%s%x.syslog", dir, program_name ? program_name : "",
                static_cast<unsigned>(ticks & 0xffffffffu));
  ERROR_set_system_log(name);
  ERROR_init_module();
  ERROR_set_traceback(1);
  // Has to follow ERROR_init_module, which sets the status to 1. With the variable set the log is
  // kept; without it, the log stays only if errors were counted.
  ERROR_set_log_file_status(ENV_translate_variable("VNRX_KEEP_SYSTEM_LOG") ? 1 : 3);
}

void SYS__create_logfile(const char* program_name) {
  SYS__open_logfile(ENV_translate_variable("VNRX_TMP_DIR"), program_name);
}

// ---- hooks ----

int ERROR_ask_fatal_in_progress() { return g_fatal_in_progress || g_in_signal ? 1 : 0; }

void ERROR_set_signal_resetter(ErrorSignalResetter fn) { g_resetter = fn; }
void ERROR_set_signal_handler(ErrorSignalHandler fn) { g_signal_handler = fn; }
ErrorSignalHandler ERROR_ask_signal_handler() { return g_signal_handler; }
void ERROR_add_abandon_routine(ErrorAbandonRoutine fn) {
  if (fn == nullptr) return;
  for (int k = 0; k < g_abandon_count; ++k)
    if (g_abandon[k] == fn) return;
  if (g_abandon_count < kMaxAbandonRoutines) {
    // The slot is filled before the count is raised, so a signal between the two lines does not
    // find an empty entry. A routine already in the list is not added twice, and one beyond the
    // eighth is dropped without a message.
    g_abandon[g_abandon_count] = fn;
    g_abandon_count = g_abandon_count + 1;
  }
}
void ERROR_set_failure_code(int32_t code) { g_failure_code = code; }
void ERROR_set_error_suppressor(ErrorSuppressor fn) { g_suppressor = fn; }
void ERROR_set_note_handler(ErrorNoteHandler fn) { g_note_handler = fn; }
void ERROR_cancel_note_handler() { g_note_handler = nullptr; }
void ERROR_set_debug_handler(ErrorDebugHandler fn, int32_t value) {
  g_debug_handler = fn;
  g_debug_value = value;
}
ErrorDebugHandler ERROR_ask_debug_handler(int32_t* value) {
  if (value) *value = g_debug_value;
  return g_debug_handler;
}

int32_t ERROR_ask_log_file_status() { return g_keep; }
int ERROR_ask_traceback() { return g_traceback ? 1 : 0; }
const char* ERROR_ask_system_log() { return g_log_name; }
FILE* ERROR_ask_system_log_stream() { return ERROR_system_log; }
int32_t ERROR_ask_failure_code() { return g_failure_code; }
int32_t ERROR_ask_signal_code() { return g_signal_code; }
int32_t ERROR_ask_exception_type() { return g_exception_kind; }

void ERROR_ask_statistics(int32_t* notes, int32_t* errors, int32_t* internal_errors) {
  if (notes) *notes = g_notes;
  if (errors) *errors = g_errors;
  if (internal_errors) *internal_errors = g_internal;
}

// The caller's buffers must hold 256 characters for file and 4096 for message. The result is the
// length of the message with its terminating null; an argument may be null if it is not wanted.
int32_t ERROR_ask_last_error(char* file, char* message, int32_t* line) {
  if (file) std::snprintf(file, 256, "%s", g_last_file);
  if (message) std::snprintf(message, kMessageSize, "%s", g_last_message);
  if (line) *line = g_last_line;
  return static_cast<int32_t>(std::strlen(g_last_message)) + 1;
}

// ---- notes and errors ----

void ERROR_vnote(const char* file, int line, const char* format, va_list args) {
  if (g_note_handler) {
    va_list copy;
    // The handler gets a copy because reading a va_list uses it up, and args is needed again for
    // the log. The handler is called in addition to the log entry, not in place of it.
    va_copy(copy, args);
    g_note_handler(file, line, format, copy);
    va_end(copy);
  }
  char message[kMessageSize];
  std::vsnprintf(message, sizeof message, format, args);
  error_lines("NOTE::", line, file, message);
  ++g_notes;
  if (g_traceback) {
    // The note has been counted already, so the 100th still gets its trace and the 101st is the
    // first without.
    if (g_notes <= 100)
      call_trace_back();
    else
      log_text("  Traceback suppressed after 100 notes\n");
  }
}

void ERROR_vraise(const char* file, int line, int32_t number, const char* format, va_list args) {
  if (number == ERROR_USER_ABORT_CODE) {
    ERROR_internal(file, line, "You must use ERROR_user_abort to generate a user abort");
    return;
  }
  raise_error(2, file, line, number, true, format, args);
}

void ERROR_vinternal(const char* file, int line, const char* format, va_list args) {
  raise_error(2, file, line, ERROR_INTERNAL_CODE, true, format, args);
}

void ERROR_vcollapse(const char* file, int line, const char* format, va_list args) {
  // Ends the run without calling the error handlers. The depth is never lowered: a collapse inside
  // a collapse moves the output to stderr, in case the log is what fails, and a third leaves at
  // once.
  ++g_collapse_depth;
  g_fatal_in_progress = 1;
  if (g_collapse_depth == 2) {
    ERROR_system_log = stderr;
    std::fputs("ERROR: recursive call to ERROR_vcollapse\n", stderr);
    std::fputs("ERROR: sending output to stderr\n", stderr);
  } else if (g_collapse_depth >= 3) {
    run_abandon_once();
    _exit(1);
  }
  // Counted as an error so that a log kept only for errors is kept.
  ++g_errors;
  char message[kMessageSize];
  std::vsnprintf(message, sizeof message, format, args);
  error_lines("COLLAPSE::", line, file, message);
  call_trace_back();
  show_cause(message);
  std::fputs("====================\n", stderr);
  std::fputs("Fatal error detected\n", stderr);
  std::fputs("====================\n", stderr);
  fatal_exit(1);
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

void ERROR_escape(const char* file, int line, int32_t code) {
  raise_va(1, file, line, code, false, nullptr);
}

void ERROR_vexception(const char* file, int line, int32_t code, const char* format,
                      va_list args) {
  // Passed on with loud false: ordinary numbers go to the handlers without a log entry, while
  // those that raise_error always reports are still logged.
  raise_error(2, file, line, code, false, format, args);
}

void ERROR_exception(const char* file, int line, int32_t code, const char* format, ...) {
  va_list a;
  va_start(a, format);
  ERROR_vexception(file, line, code, format, a);
  va_end(a);
}

void ERROR_user_abort(const char* file, int line) {
  raise_va(2, file, line, ERROR_USER_ABORT_CODE, false, nullptr);
}

// For a handler or a resumed program that cannot deal with the error after all. The code and
// message recorded before stay as they are, and the handlers still on the stack are tried next.
void ERROR_reraise() {
  if (g_acknowledged) {
    ++g_errors;
    g_acknowledged = false;
    log_text(">>>> cancelling last error acknowledgement on ERROR_reraise\n");
  }
  run_handlers(g_exception_kind == 1 ? 1 : 2);
}

void ERROR_acknowledge_handled() {
  if (!g_pending) return;
  if (g_acknowledged) {
    ERROR_internal(__FILE__, __LINE__, "You can not acknowledge the same error twice");
    return;
  }
  g_acknowledged = true;
  // The error no longer counts: with status 3, a run whose single error was acknowledged is back
  // at 0 and its log is removed. g_pending stays true, so a second acknowledgement is caught as an
  // internal error.
  --g_errors;
  log_text(">>>> last error successfully handled and acknowledged\n");
}

// ---- error handlers ----

int32_t ERROR_set_handler(ErrorHandlerFn fn, intptr_t value) {
  if (g_state == 0)
    ERROR_collapse(__FILE__, __LINE__,
                   "attempt to set error handler before initialising ERROR module");
  if (g_handler_depth >= kMaxHandlers) {
    ERROR_internal(__FILE__, __LINE__, "trying to set too many error handlers");
    return g_handler_depth;
  }
  g_handlers[g_handler_depth++] = {fn, 2, value};
  return g_handler_depth;
}

int32_t ERROR_set_escape_handler(ErrorHandlerFn fn, intptr_t value) {
  if (g_state == 0)
    ERROR_collapse(__FILE__, __LINE__,
                   "attempt to set exception handler before initialising ERROR module");
  if (g_handler_depth >= kMaxHandlers)
    ERROR_collapse(__FILE__, __LINE__, "trying to set too many error handlers");
  g_handlers[g_handler_depth++] = {fn, 1, value};
  return g_handler_depth;
}

void ERROR_cancel_handler(int32_t depth) {
  if (depth < 1 || depth > g_handler_depth) {
    ERROR_note(__FILE__, __LINE__, "attempt to cancel bad handler %d, should be between 1 and %d",
               depth, g_handler_depth);
    return;
  }
  // Handlers set after this one go with it. With five set, cancelling 3 leaves the first two.
  g_handler_depth = depth - 1;
}

void ERROR_longjump(std::jmp_buf* buffer) {
  g_handler_runs = 0;
  g_in_signal = 0;  // a handler may resume the program from a caught signal
  // The function that filled the buffer with setjmp must still be active. No signal mask needs
  // restoring after a caught signal, because the handlers are installed with an empty mask and
  // SA_NODEFER.
  std::longjmp(*buffer, 1);
}

void ERROR__default_handler(int32_t, intptr_t value) {
  ERROR_longjump(reinterpret_cast<std::jmp_buf*>(value));
}

void ERROR_longjump_handler(int32_t, intptr_t value) {
  ERROR_longjump(reinterpret_cast<std::jmp_buf*>(value));
}

// ---- lprintf and the log's content ----

int lprintf(const char* format, ...) {
  va_list a;
  va_start(a, format);
  int n = vlog(format, a);
  va_end(a);
  return n;
}

void ERROR_log_file_to_stream(int32_t count, FILE* stream) {
  FILE* log = ERROR_system_log;
  if (log == nullptr || log == stderr || stream == nullptr || count <= 0) return;
  std::fflush(log);
  long here = std::ftell(log);
  if (here < 0 || std::fseek(log, 0, SEEK_END) != 0) return;
  long end = std::ftell(log);
  // The copy starts count bytes before the end, or at the start of a shorter log: 10000 bytes and
  // a count of 4000 start at 6000. It may thus begin in the middle of a line.
  long from = end > count ? end - count : 0;
  std::fseek(log, from, SEEK_SET);
  char piece[1024];
  long left = end - from;
  while (left > 0) {
    size_t want = left > 1023 ? 1023 : static_cast<size_t>(left);
    size_t got = std::fread(piece, 1, want, log);
    if (got == 0) break;
    piece[got] = '\0';
    std::fputs(piece, stream);
    left -= static_cast<long>(got);
  }
  // Puts the log back where writing stood. C also requires a repositioning between reading from a
  // stream and writing to it again.
  std::fseek(log, here, SEEK_SET);
}

void ERROR_log_file_to_stdout() { ERROR_log_file_to_stream(4000, stdout); }

// ---- signals ----

void general_fault_handler(int signal_number, int code) {
  g_signal_code = code;
  if (g_resetter) g_resetter();
  bool known = false;
  for (int s : kSignals) known = known || s == signal_number;
  if (!known)
    ERROR_collapse(__FILE__, __LINE__, "trying to reestablish an unknown signal %d",
                   signal_number);
  // The handlers are installed to stay (no reset to the default on delivery), so there is
  // nothing to install again.
  if (g_signal_handler && g_signal_handler(signal_number) == 0) return;
  // The negated number marks the error as a signal for raise_error, which then logs it whatever
  // the suppressor says.
  ERROR_raise(__FILE__, __LINE__, -signal_number, "O/S ERROR: signal %d, code %08x",
              signal_number, static_cast<unsigned>(code));
  fatal_exit(1);
}

// ---- the end of a run ----

void ERROR_exit_module() {
  if (g_state == 0 || g_keep == 0) return;
  g_exit_running = 1;
  bool kept = keep_log();
  // Cleared after keep_log has read it. From here on another call returns at once, also one made
  // by the steps below.
  g_keep = 0;
  if (g_log_file != nullptr) {
    if (!kept) {
      std::fclose(g_log_file);
      ::unlink(g_log_name);
    } else {
      char when[64];
      local_asctime(when, sizeof when);
      std::fprintf(g_log_file, "@@@ End of session %s\n", when);
      std::fclose(g_log_file);
    }
  }
  if (kept && g_summary && (g_notes > 0 || g_errors > 0)) {
    FixedText t;
    put_summary(t);
    std::fflush(stderr);
    std::fwrite(t.buf, 1, t.n, stderr);
    std::fflush(stderr);
  }
  g_log_file = nullptr;
  g_log_fd = -1;
  ERROR_system_log = nullptr;
  // Back to not started: a later ERROR_init_module opens a log again.
  g_state = 0;
  g_exit_running = 0;
}

// The counterpart of ERROR_exit_module for signal context. It takes the same steps on the bare
// descriptor with write, close and unlink, because stdio may have been interrupted halfway and its
// locks may be held.
void ERROR_exit_from_signal(int status) {
  g_fatal_in_progress = 1;
  run_abandon_once();
  // If the normal end is already at work on the log, or is done with it, the file is left alone.
  if (g_exit_running || g_state == 0 || g_keep == 0) _exit(status);
  bool kept = keep_log();
  g_keep = 0;
  if (g_log_fd >= 0) {
    if (!kept) {
      ::close(g_log_fd);
      ::unlink(g_log_name);
    } else {
      FixedText t;
      t.put("@@@ End of session ");
      std::time_t now = g_clock_fixed ? g_clock_value : std::time(nullptr);
      put_asctime(t, now + g_utc_offset);
      // put_asctime has ended the line already; the second newline gives the same blank line that
      // the normal end writes.
      t.put_char('\n');
      t.write_to(g_log_fd);
      ::close(g_log_fd);
    }
  }
  if (kept && g_summary && (g_notes > 0 || g_errors > 0)) {
    FixedText t;
    put_summary(t);
    t.write_to(2);
  }
  _exit(status);
}

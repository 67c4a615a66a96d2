// The error module's routines that the programs do not reach (handlers, acknowledgement,
// log copies), the floating-point reporting modes and set-up, and the trace-back's look-up.
#include <gtest/gtest.h>

#include <fenv.h>
#include <unistd.h>

#include <csetjmp>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "syss/error/error.h"
#include "syss/error/platform/trace_back.h"
#include "syss/mddi/fp.h"

namespace {

// Points the log stream at a scratch file for one test and gives back what was written.
class LogCapture {
 public:
  // Members are initialised in declaration order, so the old stream is saved before the body
  // replaces the global one.
  LogCapture() : saved_(ERROR_system_log), file_(std::tmpfile()) { ERROR_system_log = file_; }
  // The global stream is put back before the scratch file is closed, so ERROR_system_log is never
  // left pointing at a closed file by this class.
  ~LogCapture() {
    ERROR_system_log = saved_;
    std::fclose(file_);
  }
  // Can be called at any point of a test, more than once. It flushes, takes the write position as
  // the length, reads the whole file from the start and then seeks back, so that later log lines
  // go on after the earlier ones.
  std::string text() {
    std::fflush(file_);
    long here = std::ftell(file_);
    std::rewind(file_);
    std::string s(static_cast<size_t>(here), '\0');
    size_t got = std::fread(s.data(), 1, s.size(), file_);
    s.resize(got);
    std::fseek(file_, here, SEEK_SET);
    return s;
  }
  FILE* file() { return file_; }

 private:
  FILE* saved_;
  FILE* file_;
};

// The search moves on by one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Handlers get the address of this buffer as their integer argument and jump through it. The
// function that called setjmp on it must still be running when the raise happens.
std::jmp_buf g_resume;

}  // namespace

// Follows one error through its whole life: raised, caught by a jump, enquired about, and
// acknowledged. The handler stack must be empty on entry, because the first depth and the range in
// the last message are checked as absolute numbers.
TEST(Error, HandlerResumesAndAcknowledgementTakesTheErrorBack) {
  ERROR_init_module_no_log_file();
  LogCapture log;
  int32_t notes0, errors0, internal0;
  // The counts are for the whole process, so the test compares with these starting values rather
  // than with zero.
  ERROR_ask_statistics(&notes0, &errors0, &internal0);
  int32_t depth = ERROR_set_handler(ERROR_longjump_handler, reinterpret_cast<intptr_t>(&g_resume));
  EXPECT_EQ(depth, 1);
  // setjmp gives 0 the first time and the raise runs; the handler's longjmp then returns here with
  // a non-zero value and the block is skipped. The locals read afterwards, such as errors0, were
  // set before setjmp and are not changed in between, so they keep defined values.
  if (setjmp(g_resume) == 0) {
    ERROR_raise("here.cpp", 12, 901, "storage %d", 64);
    FAIL() << "raise returned";
  }
  int32_t notes, errors, internal;
  ERROR_ask_statistics(&notes, &errors, &internal);
  EXPECT_EQ(errors, errors0 + 1);
  EXPECT_EQ(ERROR_ask_failure_code(), 901);
  EXPECT_EQ(ERROR_ask_exception_type(), 2);
  char file[256], message[4096];
  int32_t line = 0;
  EXPECT_EQ(ERROR_ask_last_error(file, message, &line), 11);  // "storage 64" and 1
  EXPECT_STREQ(file, "here.cpp");
  EXPECT_STREQ(message, "storage 64");
  EXPECT_EQ(line, 12);
  ERROR_acknowledge_handled();
  ERROR_ask_statistics(&notes, &errors, &internal);
  // Acknowledging takes the error off the count again, from errors0 + 1 back to errors0.
  EXPECT_EQ(errors, errors0);
  std::string text = log.text();
  EXPECT_NE(text.find("*** ERROR code 901 in line 12 of here.cpp\n+++ storage 64\n"),
            std::string::npos);
  EXPECT_NE(text.find(">>>> last error successfully handled and acknowledged\n"),
            std::string::npos);
  // The handler was taken off the stack when it ran.
  ERROR_cancel_handler(1);
  // An empty stack gives the odd range "between 1 and 0": the upper bound is the number of
  // handlers set, here none.
  EXPECT_NE(log.text().find("attempt to cancel bad handler 1, should be between 1 and 0"),
            std::string::npos);
}

TEST(Error, EscapeReachesOnlyEscapeHandlersAndIsNotCounted) {
  ERROR_init_module_no_log_file();
  LogCapture log;
  int32_t errors0;
  // A null pointer is accepted for each count the caller does not want.
  ERROR_ask_statistics(nullptr, &errors0, nullptr);
  ERROR_set_escape_handler(ERROR_longjump_handler, reinterpret_cast<intptr_t>(&g_resume));
  if (setjmp(g_resume) == 0) {
    ERROR_escape("esc.cpp", 3, 42);
    FAIL() << "escape returned";
  }
  int32_t errors;
  ERROR_ask_statistics(nullptr, &errors, nullptr);
  EXPECT_EQ(errors, errors0);
  char message[4096];
  ERROR_ask_last_error(nullptr, message, nullptr);
  EXPECT_STREQ(message, "escape");
  // Type 1 is an escape, where the raised error in the test above gave type 2.
  EXPECT_EQ(ERROR_ask_exception_type(), 1);
  EXPECT_EQ(log.text(), "");  // quiet: no heading, no errno line
}

namespace {
// Two buffers, so that the place where the jump lands tells which handler ran.
std::jmp_buf g_escape_jump, g_error_jump;

// Which of two handlers catches a raise: 1 an escape handler, set first, 2 an error handler
// set on top of it; the stack is left as it was found.
int catcher(void (*raise)()) {
  // This is the position of the escape handler; the error handler goes one above it. The value is
  // fixed before either setjmp, so it can still be read after a jump.
  int32_t depth = ERROR_set_escape_handler(ERROR_longjump_handler, reinterpret_cast<intptr_t>(&g_escape_jump));
  ERROR_set_handler(ERROR_longjump_handler, reinterpret_cast<intptr_t>(&g_error_jump));
  // Both setjmp calls must be made before raise() runs, as either handler may be the one that
  // jumps.
  if (setjmp(g_escape_jump) != 0) return 1;
  if (setjmp(g_error_jump) != 0) {
    // The error handler came off the stack when it ran, but the escape handler under it is still
    // set, so it is cancelled here by its own position.
    ERROR_cancel_handler(depth);
    return 2;
  }
  raise();
  // Reached only when the raise comes back without a jump. 0 matches neither handler, so the
  // caller's check fails.
  return 0;
}

// Callers take the difference of two calls, because the count runs on through the process and an
// acknowledgement lowers it.
int32_t error_count() {
  int32_t errors = 0;
  ERROR_ask_statistics(nullptr, &errors, nullptr);
  return errors;
}
}  // namespace

// Each row is one kind of raise, run with an escape handler under an error handler. Only the
// escape passes by the upper one. The code -4 comes back as 4, both from the enquiry and in the
// heading, while exceptions and user aborts are caught like errors but neither counted nor logged.
TEST(Error, KindsOfRaiseAndTheHandlersThatCatchThem) {
  ERROR_init_module_no_log_file();
  struct Row {
    const char* what;
    void (*raise)();
    int caught_by;       // 1 the escape handler, 2 the error handler on top of it
    int counted;         // errors counted
    int32_t code;        // failure code
    const char* message;
    const char* logged;  // what the log holds, "" for a quiet raise
  } rows[] = {
      {"escape", [] { ERROR_escape("e.cpp", 1, 42); }, 1, 0, 42, "escape", ""},
      {"error", [] { ERROR_raise("r.cpp", 2, 17, "loud %d", 17); }, 2, 1, 17, "loud 17",
       "errno=0\n*** ERROR code 17 in line 2 of r.cpp\n+++ loud 17\n"},
      {"negative error", [] { ERROR_raise("n.cpp", 3, -4, "signal"); }, 2, 1, 4, "signal",
       "errno=0\n*** ERROR code 4 in line 3 of n.cpp\n+++ signal\n"},
      {"exception", [] { ERROR_exception("x.cpp", 4, 23, "quiet %s", "one"); }, 2, 0, 23, "quiet one", ""},
      {"user abort", [] { ERROR_user_abort("u.cpp", 5); }, 2, 0, 66, "user abort", ""},
  };
  for (const Row& r : rows) {
    // A new capture for each row lets the log be compared as a whole, which also shows that the
    // quiet raises write nothing at all.
    LogCapture log;
    // The log of a loud raise starts with an errno line, so errno is cleared to make that line
    // predictable.
    errno = 0;
    int32_t before = error_count();
    EXPECT_EQ(catcher(r.raise), r.caught_by) << r.what;
    EXPECT_EQ(error_count() - before, r.counted) << r.what;
    EXPECT_EQ(ERROR_ask_failure_code(), r.code) << r.what;
    char message[4096];
    ERROR_ask_last_error(nullptr, message, nullptr);
    EXPECT_STREQ(message, r.message) << r.what;
    EXPECT_EQ(log.text(), r.logged) << r.what;
  }
}

namespace {
// The hooks are plain function pointers and cannot carry state, so what they were called with is
// kept in globals for the test to read.
int32_t g_debug_code = 0, g_debug_value = 0;
void note_debug(int32_t code, int32_t value) {
  g_debug_code = code;
  g_debug_value = value;
}
std::string g_noted;
void note_first(const char* file, int line, const char* format, va_list args) {
  char text[128];
  std::vsnprintf(text, sizeof text, format, args);
  g_noted = std::string(file) + ":" + std::to_string(line) + ":" + text;
}
// A result of 1 asks for the error to be suppressed. Only number 7 is.
int suppress_seven(int32_t number) { return number == 7 ? 1 : 0; }
}  // namespace

// The three hooks are global to the error module, so each one is removed again before the test
// ends.
TEST(Error, SuppressorNoteHandlerAndDebugHandler) {
  ERROR_init_module_no_log_file();
  LogCapture log;
  ERROR_set_error_suppressor(suppress_seven);
  ERROR_set_debug_handler(note_debug, 55);
  int32_t value = 0;
  EXPECT_EQ(ERROR_ask_debug_handler(&value), note_debug);
  // The value given at registration comes back through the pointer and is also what the handler
  // gets as its second argument.
  EXPECT_EQ(value, 55);
  int32_t before = error_count();
  // A suppressed error is neither counted nor written; the debug handler still hears of it.
  EXPECT_EQ(catcher([] { ERROR_raise("s.cpp", 1, 7, "hidden"); }), 2);
  EXPECT_EQ(error_count(), before);
  EXPECT_EQ(g_debug_code, 7);
  EXPECT_EQ(g_debug_value, 55);
  // An internal error is never suppressed.
  EXPECT_EQ(catcher([] { ERROR_internal("s.cpp", 2, "shown"); }), 2);
  // Only the internal error has moved the count; the suppressed one left it at its starting value.
  EXPECT_EQ(error_count(), before + 1);
  // An internal error is raised without a number of its own, and the debug handler hears of it as
  // 65.
  EXPECT_EQ(g_debug_code, 65);
  EXPECT_EQ(log.text().find("hidden"), std::string::npos);
  EXPECT_NE(log.text().find("*** INTERNAL ERROR in line 2 of s.cpp\n+++ shown\n"), std::string::npos);
  // Left in place, the suppressor would also hide every later error 7 in this process.
  ERROR_set_error_suppressor(nullptr);
  ERROR_set_debug_handler(nullptr, 0);
  // The note handler is called first, with the note's own arguments; the note is written.
  ERROR_set_note_handler(note_first);
  ERROR_note("n.cpp", 9, "seen %d", 3);
  EXPECT_EQ(g_noted, "n.cpp:9:seen 3");
  ERROR_cancel_note_handler();
  ERROR_note("n.cpp", 10, "again");
  // The text is still that of the first note, which shows that the cancelled handler was not
  // called, while the note itself still reaches the log.
  EXPECT_EQ(g_noted, "n.cpp:9:seen 3");
  EXPECT_NE(log.text().find("*** NOTE:: in line 10 of n.cpp\n+++ again\n"), std::string::npos);
}

// The count goes up by one at the raise, back at the acknowledgement and up again at the reraise,
// so it ends one above the start.
TEST(Error, ReraiseTakesBackTheAcknowledgementAndRunsTheHandlersAgain) {
  ERROR_init_module_no_log_file();
  LogCapture log;
  int32_t before = error_count();
  EXPECT_EQ(catcher([] { ERROR_raise("r.cpp", 1, 12, "once"); }), 2);
  ERROR_acknowledge_handled();
  EXPECT_EQ(error_count(), before);
  // The handlers of the first raise are gone by now, so catcher sets a new pair for the reraise to
  // find.
  EXPECT_EQ(catcher([] { ERROR_reraise(); }), 2);
  EXPECT_EQ(error_count(), before + 1);
  // The reraise takes no arguments; the code is still the one of the original raise.
  EXPECT_EQ(ERROR_ask_failure_code(), 12);
  EXPECT_NE(log.text().find(">>>> cancelling last error acknowledgement on ERROR_reraise\n"), std::string::npos);
}

namespace {
// Returns instead of jumping and leaves one more copy of itself on the stack, which is the misuse
// that the depth test needs. Elsewhere it only fills a place on the stack and is not run.
void push_and_return(int32_t, intptr_t) {
  ERROR_set_handler(push_and_return, 0);
}
std::jmp_buf g_after_warning;
// The jumping handler lies under the one that misbehaves. The raise runs the upper one first,
// which returns with an extra handler set, and then goes down to the lower one, which jumps back
// here. The result is the lower handler's depth, or -1 if the raise returned.
int handler_left_set() {
  int32_t depth = ERROR_set_handler(ERROR_longjump_handler, reinterpret_cast<intptr_t>(&g_after_warning));
  ERROR_set_handler(push_and_return, 0);
  if (setjmp(g_after_warning) != 0) return depth;
  ERROR_raise("w.cpp", 1, 3, "left set");
  return -1;
}
}  // namespace

// Depths are checked relative to the first one, d. Error and escape handlers share one numbering,
// so the three calls give d, d + 1 and d + 2.
TEST(Error, HandlerStackDepths) {
  ERROR_init_module_no_log_file();
  LogCapture log;
  int32_t d = ERROR_set_handler(push_and_return, 0);
  EXPECT_EQ(ERROR_set_handler(push_and_return, 0), d + 1);
  EXPECT_EQ(ERROR_set_escape_handler(push_and_return, 0), d + 2);
  // Cancelling a position also removes all above it, here d + 1 and d + 2, so the next handler set
  // gets d + 1 again.
  ERROR_cancel_handler(d + 1);  // cut to d entries
  EXPECT_EQ(ERROR_set_handler(push_and_return, 0), d + 1);
  // Only d + 1 handlers are set, so d + 3 is out of range: the call is reported in the log
  // together with the allowed range.
  ERROR_cancel_handler(d + 3);
  EXPECT_NE(log.text().find("attempt to cancel bad handler " + std::to_string(d + 3) +
                            ", should be between 1 and " + std::to_string(d + 1)),
            std::string::npos);
  // Takes off the rest of this test's handlers, so that the next part starts at the depth where
  // the test began.
  ERROR_cancel_handler(d);
  // A handler that comes back with a handler of its own left set: a warning, the stack is
  // cut back, and the next handler down catches the error.
  int32_t depth = handler_left_set();
  EXPECT_EQ(depth, d);
  EXPECT_EQ(count_of(log.text(), "*** WARNING: Current handler has left handlers set or cancelled too many.\n"), 1);
  // Getting d once more proves that nothing was left behind, neither the jumping handler nor the
  // extra copy.
  EXPECT_EQ(ERROR_set_handler(push_and_return, 0), d);
  ERROR_cancel_handler(d);
}

namespace {
// The calls go past the room on the stack, and the refusal ends the process. The test shows that
// the limit is met by the 1025th call at the latest.
void too_many_error_handlers() {
  ERROR_init_module_no_log_file();
  for (int i = 0; i < 1025; ++i) ERROR_set_handler(push_and_return, 0);
}
// Too many escape handlers end in a collapse, not in an internal error as with error handlers, so
// the expected texts differ.
void too_many_escape_handlers() {
  ERROR_init_module_no_log_file();
  for (int i = 0; i < 1025; ++i) ERROR_set_escape_handler(push_and_return, 0);
}
// Leaves out the module's start on purpose, so it must run in a process where no earlier test has
// made that call.
void handler_before_start() { ERROR_set_handler(push_and_return, 0); }
void escape_handler_before_start() { ERROR_set_escape_handler(push_and_return, 0); }
}  // namespace

TEST(Error, HandlerStackLimitsAndStart) {
  // This style runs the test program anew for each child. A child that was merely forked would
  // inherit a module already started by earlier tests, and the two calls before the start would
  // not fail.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process for each
  EXPECT_EXIT(too_many_error_handlers(), testing::ExitedWithCode(1),
              "INTERNAL ERROR in line [0-9]+ of .*\n\\+\\+\\+ trying to set too many error handlers");
  EXPECT_EXIT(too_many_escape_handlers(), testing::ExitedWithCode(1),
              "COLLAPSE:: in line [0-9]+ of .*\n\\+\\+\\+ trying to set too many error handlers(.|\n)*Fatal error detected");
  EXPECT_EXIT(handler_before_start(), testing::ExitedWithCode(1),
              "attempt to set error handler before initialising ERROR module");
  EXPECT_EXIT(escape_handler_before_start(), testing::ExitedWithCode(1),
              "attempt to set exception handler before initialising ERROR module");
}

// The settings are global, so the status and the trace-back switch are read first and put back
// after the check.
TEST(Error, Enquiries) {
  ERROR_init_module_no_log_file();
  int32_t keep = ERROR_ask_log_file_status();
  int traceback = ERROR_ask_traceback();
  ERROR_set_log_file_status(2);
  EXPECT_EQ(ERROR_ask_log_file_status(), 2);
  ERROR_set_traceback(1);
  EXPECT_EQ(ERROR_ask_traceback(), 1);
  ERROR_set_traceback(traceback);
  ERROR_set_log_file_status(keep);
  EXPECT_EQ(ERROR_ask_system_log_stream(), ERROR_system_log);
  ERROR_set_system_log(std::string(255, 'x').c_str());  // too long: ignored
  // The name still fits below the length that was refused, so the 255 characters were not taken
  // over.
  EXPECT_EQ(std::strlen(ERROR_ask_system_log()) < 255, true);
  ERROR_set_system_log("");
  EXPECT_EQ(std::strlen(ERROR_ask_system_log()) < 255, true);
  {
    LogCapture log;
    // The log gets 4100 letters and a line end, then 5 more characters, 4106 in all. Only the last
    // 4000 are copied out: 3994 letters, the line end and "tail" with its own.
    lprintf("%s\n", std::string(4100, 'a').c_str());
    lprintf("tail\n");
    testing::internal::CaptureStdout();
    ERROR_log_file_to_stdout();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.size(), 4000u);
    EXPECT_EQ(out.substr(out.size() - 5), "tail\n");
  }
}

namespace {
// The first call takes the error back and the second finds it already acknowledged. The handler
// came off when it ran, so nothing catches the internal error and the process ends with code 1.
void acknowledge_twice() {
  ERROR_init_module_no_log_file();
  ERROR_set_handler(ERROR_longjump_handler, reinterpret_cast<intptr_t>(&g_resume));
  if (setjmp(g_resume) == 0) ERROR_raise("a.cpp", 1, 5, "first");
  ERROR_acknowledge_handled();
  ERROR_acknowledge_handled();
}

// An exit routine takes no arguments, so the two paths have to be global.
char g_dir[64];
char g_log[128];
void remove_scratch() {
  // The file goes first, because rmdir removes only an empty directory.
  std::remove(g_log);
  rmdir(g_dir);
}

// One note and two errors, each error resumed by a handler; then a normal end.
void note_and_two_errors() {
  // mkdtemp replaces the X's in place, so the pattern is copied into a buffer that can be written
  // to.
  std::snprintf(g_dir, sizeof g_dir, "/tmp/errortest.XXXXXX");
  // Code 3 tells a failed set-up apart from the 0 that the test expects.
  if (mkdtemp(g_dir) == nullptr) std::exit(3);
  std::snprintf(g_log, sizeof g_log, "%s/unitc66d0000.syslog", g_dir);
  // Exit routines run in the reverse order of their registration. Registered before the log is
  // opened, this one comes last, when the log file is no longer needed.
  std::atexit(remove_scratch);  // runs after the error module's exit routine
  // The clock and the keep setting are fixed before the log is opened, so that values from the
  // caller's environment cannot change the result.
  setenv("VNRX_TEST_CLOCK", "1700000000", 1);
  unsetenv("VNRX_KEEP_SYSTEM_LOG");
  SYS__open_logfile(g_dir, "unit");
  ERROR_note("n.cpp", 1, "one note");
  for (int i = 0; i < 2; ++i) {
    // A handler is used up by the error it catches, so each pass sets a new one.
    ERROR_set_handler(ERROR_longjump_handler, reinterpret_cast<intptr_t>(&g_resume));
    if (setjmp(g_resume) == 0) ERROR_raise("e.cpp", 2, 7, "error %d", i);
  }
  // Ends through exit and not _exit, so that the exit routines run and the summary is written.
  std::exit(0);
}

// The number has a routine of its own, ERROR_user_abort; given to ERROR_raise it is turned into an
// internal error.
void raise_user_abort_number() {
  ERROR_init_module_no_log_file();
  ERROR_raise("x.cpp", 1, ERROR_USER_ABORT_CODE, "not like this");
}
}  // namespace

TEST(Error, SecondAcknowledgementIsAnInternalError) {
  EXPECT_EXIT(acknowledge_twice(), testing::ExitedWithCode(1),
              "You can not acknowledge the same error twice(.|\n)*"
              "Failed to handle error condition correctly - exiting");
}

TEST(Error, SummaryCountsOneNoteAndTwoErrors) {
  // A fresh process, so that the counts are those of this test alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The counts choose the word form, "1 note" but "2 errors", and the text stands between two rows
  // of 50 equal signs.
  EXPECT_EXIT(note_and_two_errors(), testing::ExitedWithCode(0),
              "={50}\nThere were 1 note and 2 errors during this run\nPlease see log file in "
              "/tmp/errortest\\.[A-Za-z0-9]+/unitc66d0000\\.syslog\n={50}\n");
}

TEST(Error, RaiseOfTheUserAbortNumberIsAnInternalError) {
  EXPECT_EXIT(raise_user_abort_number(), testing::ExitedWithCode(1),
              "INTERNAL ERROR in line [0-9]+ of .*\n\\+\\+\\+ You must use ERROR_user_abort "
              "to generate a user abort");
}

TEST(Error, LogTailCopiedToAStream) {
  LogCapture log;
  lprintf("first line\n");
  lprintf("second line\n");
  FILE* out = std::tmpfile();
  // 12 is the length of "second line" with its line end, so the copy starts exactly at the second
  // line.
  ERROR_log_file_to_stream(12, out);
  std::rewind(out);
  char buf[64] = {};
  size_t got = std::fread(buf, 1, sizeof buf - 1, out);
  std::fclose(out);
  EXPECT_EQ(std::string(buf, got), "second line\n");
  lprintf("third\n");  // the log position was restored
  // Had the position been left where the copy began, "third" would have overwritten the second
  // line.
  EXPECT_EQ(log.text(), "first line\nsecond line\nthird\n");
}

// 205 messages are enough to pass both limits: the notes stop after 9 and the shorter log lines
// after 199.
TEST(FloatingPoint, ModeTwoNotesNineAndLogsOneHundredNinetyNine) {
  LogCapture log;
  // The call returns the mode that was in force, which is put back at the end for the tests that
  // follow.
  int32_t old = VNFPE_force_note_flag(FPE_MODE_NOTE);
  for (int i = 0; i < 205; ++i) VNFPE_message("Floating Point Overflow");
  std::string text = log.text();
  EXPECT_EQ(count_of(text, "+++ Floating Point Overflow\n"), 9);
  EXPECT_EQ(count_of(text, ">>> FPE error: Floating Point Overflow\n"), 199);
  VNFPE_force_note_flag(old);
}

namespace {
int g_method2_calls = 0;
// Answers no in the place of method 3, so that the text is handed to method 2 instead.
bool refuse(int32_t, const char* const*) { return false; }
// Counts only a call with exactly one text, the expected one, so a wrong hand-over leaves the
// count at 0.
void take(const char* const* texts, int32_t count) {
  if (count == 1 && std::strcmp(texts[0], "Floating Point Divide by Zero") == 0) ++g_method2_calls;
}
}  // namespace

TEST(FloatingPoint, ModesOneAndThree) {
  LogCapture log;
  int32_t old = VNFPE_force_note_flag(FPE_MODE_IGNORE);
  VNFPE_message("Floating Point Divide by Zero");
  EXPECT_EQ(log.text(), "");
  VNFPE_force_note_flag(FPE_MODE_NOTE_AND_HAND_OVER);
  TSERR_register_output_methods(nullptr, take, refuse);
  VNFPE_message("Floating Point Divide by Zero");
  EXPECT_EQ(count_of(log.text(), "+++ Floating Point Divide by Zero\n"), 1);
  EXPECT_EQ(g_method2_calls, 1);  // method 3 answered no
  // The methods are global as well, so they are taken out before the test ends.
  TSERR_register_output_methods(nullptr, nullptr, nullptr);
  // Disabling keeps the mode to restore; enabling gives it back.
  VNFPE_disable_fpe_errors();
  // The only way to read the mode here is to set one. Setting ignore while errors are disabled
  // leaves the kept mode alone, as the check after enabling shows.
  EXPECT_EQ(VNFPE_force_note_flag(FPE_MODE_IGNORE), FPE_MODE_IGNORE);
  VNFPE_enable_fpe_errors();
  EXPECT_EQ(VNFPE_force_note_flag(old), FPE_MODE_NOTE_AND_HAND_OVER);
}

namespace {
// Runs in the child of a death test, so the fatal mode does not reach the other tests.
void fatal_mode_message() {
  VNFPE_force_note_flag(FPE_MODE_FATAL);
  VNFPE_message("Floating Point Stack Check");
}
}  // namespace

TEST(FloatingPoint, ModeFourIsAFatalError) {
  EXPECT_EXIT(fatal_mode_message(), testing::ExitedWithCode(1),
              "ERROR code 8 in line [0-9]+ of .*\n\\+\\+\\+ Floating Point Stack Check");
}

TEST(FloatingPoint, SetUpTrapsTheRightExceptionsAndReadsTheModeOnce) {
  // fpinit arms traps for the whole thread. The environment is saved here and put back after each
  // fpinit, or later arithmetic in this program could be stopped by a signal.
  fenv_t saved;
  fegetenv(&saved);
  setenv("VNRX_CONTINUE_ON_FPE", "3 ", 1);  // only the exact one-character values count
  fpinit();
  int traps = fegetexcept();
  EXPECT_EQ(traps & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  // Underflow and inexact stay masked; an inexact trap would fire on almost every rounded result.
  EXPECT_EQ(traps & (FE_UNDERFLOW | FE_INEXACT), 0);
#if defined(__x86_64__)
  // The denormal exception is not among the flags that fegetexcept reports, so its mask bit is
  // read from the register itself. A clear bit means that the exception traps.
  unsigned mxcsr;
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  EXPECT_EQ(mxcsr & 0x100u, 0u) << "denormal operand unmasked";
#endif
  fesetenv(&saved);
  // The value "3 " with its trailing blank was not accepted, so the mode is still to note.
  EXPECT_EQ(VNFPE_force_note_flag(FPE_MODE_NOTE), FPE_MODE_NOTE);
  setenv("VNRX_CONTINUE_ON_FPE", "1", 1);
  fpinit();  // re-arms, but does not read the variable again
  fesetenv(&saved);
  // If the second fpinit had read the variable, the mode would no longer be the one set just
  // above.
  EXPECT_EQ(VNFPE_force_note_flag(FPE_MODE_NOTE), FPE_MODE_NOTE);
  unsetenv("VNRX_CONTINUE_ON_FPE");
}

namespace {
// Without inlining the routine keeps a frame and a symbol of its own, which the trace-back must
// find by name.
__attribute__((noinline)) void traced_routine_for_test(FILE* out) {
  ERROR_trace_back(out);
  asm volatile("");  // keeps the call from being a tail call
}
}  // namespace

TEST(TraceBack, NamesOurRoutinesInTheLineFormat) {
  FILE* out = std::tmpfile();
  traced_routine_for_test(out);
  std::rewind(out);
  char line[1024];
  // Only the first line, level 1, is compared, since the deeper levels belong to the test library.
  // The pattern leaves room before the routine's name for the qualifier of the unnamed namespace.
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  std::fclose(out);
  // Level 1 is the routine that asked for the trace-back.
  EXPECT_TRUE(testing::internal::RE::PartialMatch(
      line, testing::internal::RE("^\\[ 1\\] [0-9a-f]{8,}  .*traced_routine_for_test\\(_IO_FILE\\*\\) \\+0x[0-9a-f]+ +\\(unit_error\\)\n$")))
      << line;
}

TEST(TraceBack, LookUpOfKnownAndUnknownAddresses) {
  char module[256], object[256], routine[256];
  int32_t line;
  uint32_t offset;
  // Four bytes past the entry is still inside the routine, so the look-up must name it and give
  // the distance 4.
  GetSymbolInfo(reinterpret_cast<uintptr_t>(&ERROR_collapse) + 4, module, object, routine, &line,
                &offset);
  // This is the name of the test program itself, so renaming the program breaks this check and the
  // trace-back pattern above.
  EXPECT_STREQ(module, "unit_error");
  EXPECT_STREQ(routine, "ERROR_collapse(char const*, int, char const*, ...)");
  EXPECT_EQ(offset, 4u);
  EXPECT_EQ(line, 0);
  // Address 16 lies in no loaded module: the texts come back empty and the offset 0, not left
  // unset.
  GetSymbolInfo(16, module, object, routine, &line, &offset);
  EXPECT_STREQ(module, "");
  EXPECT_STREQ(routine, "");
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(GetModuleForPC(16), nullptr);
  const TraceModule* m = GetModuleForPC(reinterpret_cast<uintptr_t>(&ERROR_collapse));
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->base_name, "unit_error");
}

TEST(TraceBack, WithoutAStreamNothingIsWritten) {
  // With no default stream and a null argument there is nowhere to write. The former stream is
  // returned and put back below.
  FILE* saved = ERROR_trace_set_output(nullptr);
  ERROR_trace_back(nullptr);  // must simply return
  ERROR_trace_set_output(saved);
  char out[64];
  // The result is 0 for a name that was decoded and 1 for one that is not in mangled form, which
  // is copied unchanged.
  EXPECT_EQ(ERROR_cxx_demangle("_ZN4post5setupEi", out, sizeof out), 0);
  EXPECT_STREQ(out, "post::setup(int)");
  EXPECT_EQ(ERROR_cxx_demangle("MAIN__", out, sizeof out), 1);
  EXPECT_STREQ(out, "MAIN__");
}

TEST(Error, AsctimeTextWithoutTheCLibrary) {
  // The end line written from a signal handler must read as the C library's asctime.
  const long long times[] = {0, -1, 951782400 /* 2000-02-29 */, 1700000000, 1704067199,
                             4107542400 /* 2100-03-01 */, 86399, 1234567890};
  // The times sit on the edges of the calendar: the epoch and the second before it, the last
  // second of a day and of a year, the leap day of 2000, and the first of March 2100, a year
  // without a leap day.
  for (long long t : times) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    // The time is broken down as UTC, so the expected text does not depend on the machine's time
    // zone.
    gmtime_r(&tt, &tm);
    char want[64], got[64];
    asctime_r(&tm, want);
    ERROR__format_asctime(t, got, sizeof got);
    EXPECT_STREQ(got, want) << t;
  }
}

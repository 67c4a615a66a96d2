#include "syss/shar/start.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "syss/cfix/fm.h"
#include "syss/error/decode.h"
#include "syss/error/error.h"
#include "syss/mach/mach.h"
#include "syss/mddi/fp.h"
#include "syss/no/text.h"
#include "syss/shar/arg.h"
#include "syss/shar/cmsg.h"
#include "syss/shar/env.h"
#include "syss/sm/sm.h"

// The run time keeps the process arguments here.
extern "C" {
extern int xargc;
extern char** xargv;
}

namespace {
bool g_init_main = false;
bool g_init_basics = false;
bool g_init_args = false;
int g_argc = -1;
char** g_argv = nullptr;
}  // namespace

void SYS_set_process_arguments(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
}

void SYS_init_basics() {
  if (g_init_basics) return;
  g_init_basics = true;
  MACH_init_module();
  MACH_set_checking_from_env("VNRX_CHECKING_LEVEL");
  fpinit();
  ERROR_init_module_no_log_file();
  SM_init_module();
  RT_HASH_init_module();
  RDEBUG_init_module();
  ENV_init_module();
  ENV_vn_init();
  RDEBUG_init_debug_flags(ENV_translate_variable("VNRX_DEBUG"));
  CMSG_init_module();
  ERROR_register_decoder_fn(SYS_ERRNO_BASE, 5000, SYS_decode_error, nullptr);
  ERROR_set_signal_resetter(fpinit);
  TEXT_init_module();
  OM_set_session_codeset(TEXT_cs_get_codeset());
}

void arg_ftn_init_module() {
  if (g_init_args) return;
  g_init_args = true;
  // The arguments are the argument vector as the shell split it: every element is one
  // argument, so a quoted name with blanks stays whole and nothing is dropped for length.
  int argc = g_argc >= 0 ? g_argc : xargc;
  char** argv = g_argc >= 0 ? g_argv : xargv;
  if (argv == nullptr) argc = 0;
  char** vector = static_cast<char**>(SM_alloc_persistent(
      static_cast<int32_t>(sizeof(char*)) * (argc > 0 ? argc : 1)));
  for (int i = 0; i < argc; ++i) vector[i] = SM_string_copy_persistent(argv[i]);
  ARG_init_module(argc, vector);
}

// The termination and hang-up signals end the run, which has not done its job: status 1,
// the run's files abandoned, the system log ended as at a normal end. They arrive in signal
// context, so the end is made with async-signal-safe calls only.
int SYS__signal_handler(int signal_number) {
  if (signal_number == SIGTERM || signal_number == SIGHUP) ERROR_exit_from_signal(1);
  return 1;
}

void SYS__handle_kill() { ERROR_set_signal_handler(SYS__signal_handler); }

int32_t sys_ftn_init_main() {
  if (g_init_main) return 0;
  g_init_main = true;
  SYS_init_basics();
  arg_ftn_init_module();
  SYS__create_logfile(ARG_get_program_name());
  int32_t status = 0;
  fm1900(status);
  SYS__handle_kill();
  return status;
}

void mdexit() {}

void SYS_end_run() {
  fm1901();
  mdexit();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(0);
}

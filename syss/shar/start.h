// Start-up and exit of the services.
#pragma once

#include <cstdint>

// Starts every service module in its fixed order; a second call returns 0 at once.
// Returns 0, or the negative status of the file-channel layer's start.
int32_t sys_ftn_init_main();
void SYS_init_basics();
void arg_ftn_init_module();
void SYS__handle_kill();
int SYS__signal_handler(int signal_number);
// Machine-dependent exit hook: the last call of every main program.
void mdexit();
// Ends the run in order with status 0 from wherever it is called, as a program's normal end
// does: the file-channel layer is stopped (every channel still open is closed), the exit
// hook is called, the console is flushed, and the process exits through exit(), so that the
// exit routines (the system log's, the run time's closing of units) run.
[[noreturn]] void SYS_end_run();

// The process arguments as the run time received them (set before MAIN__ is entered).
void SYS_set_process_arguments(int argc, char** argv);

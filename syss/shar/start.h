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

// The process arguments as the run time received them (set before MAIN__ is entered).
void SYS_set_process_arguments(int argc, char** argv);

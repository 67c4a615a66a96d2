// Trace-back of the call chain for the system log: one line a call frame, naming the routine
// from the program's own symbols (its dynamic symbols, the programs being linked with
// -rdynamic, and the symbol table of its file for routines that are not exported) and the
// loaded module it belongs to.
#pragma once

#include <cstdint>
#include <cstdio>

// One loaded module (the program or a shared library).
struct TraceModule {
  uintptr_t base;           // lowest address of its loaded segments
  uintptr_t size;           // span of the loaded segments
  uintptr_t bias;           // load bias: run-time address minus the address in the file
  char file_name[256];      // full file name
  const char* base_name;    // points into file_name, after the last '/'
};

// Stores the stream for later trace-backs; returns it.
FILE* ERROR_trace_set_output(FILE* stream);
// Writes the trace-back of the caller into `stream`, or into the stored stream when null;
// without any stream nothing is written.
void ERROR_trace_back(FILE* stream);

// The module holding `address`, or nullptr.
const TraceModule* GetModuleForPC(uintptr_t address);
// The names of a code address; each text buffer holds 256 characters. Texts empty and
// numbers 0 when nothing is known. The offset is taken from the routine's start, or from the
// module's start when no routine is known.
void GetSymbolInfo(uintptr_t address, char* module_name, char* object_name, char* routine_name,
                   int32_t* line, uint32_t* offset);

// The routine name of an address (256 characters); 0 when found, 1 when not.
int ERROR_routine_name(uintptr_t address, char* routine_name);
int ERROR_special_routine_name(uintptr_t address, char* routine_name);
// Up to `count` return addresses of the caller's frames, the caller's own return address
// first; returns how many were stored.
int ERROR_get_stack(uintptr_t* addresses, int count);
// The return address one frame above the caller.
uintptr_t ERROR_address_of_caller();
// The range and file name (256 characters) of the n-th module of the list (from 0);
// 0 when it exists, 1 when not.
int ERROR_get_shared_library_range(int n, uintptr_t* start, uintptr_t* end, char* file_name);
// Adds a module to the list (nothing when it is already there or the list is full).
void ERROR_note_module_loaded(const char* file_name, uintptr_t base, uintptr_t size);
bool ERROR_shared_library_unloaded();
// Turns a C++ symbol name of this platform's encoding into readable text (at most size - 1
// characters); returns 0, or 1 when the name is not an encoded C++ name (then copied as is).
int ERROR_cxx_demangle(const char* name, char* out, int size);

// Loads what the first trace-back needs, so that a trace-back from a signal handler finds it
// ready (the module list, the unwinder).
void ERROR_trace_prepare();

// Argument module: the program's argument list, its switches and positional arguments.
#pragma once

#include <cstdint>

#include "syss/shar/cmsg.h"

constexpr int32_t ARG_SWITCH_NOT_FOUND = 1045000;
constexpr int32_t ARG_BUFFER_TOO_SMALL = 1045001;
constexpr int32_t ARG_ARGUMENT_NOT_FOUND = 1045002;

// Module routines (zero-terminated texts). The vector is kept, not copied.
void ARG_init_module(int32_t count, char** vector);
int32_t ARG_get_count();
// Value of the switch `name`, abbreviable down to `minimum` characters: status 0 with the
// text after the separator, 1 for a switch without a value (nullptr), or
// ARG_SWITCH_NOT_FOUND (nullptr).
const char* ARG_get_switch(const char* name, int32_t minimum, int32_t* status);
// The index-th element (from 0, element 0 included) that does not begin with '-'.
const char* ARG_get_argument(int32_t index);
const char* ARG_get_program_name();
void ARG_get_argv(int32_t* count, char*** vector);

// Wrappers for the translated routines: names and values as counted strings; the status is
// the function value.
int32_t arg_ftn_get_count();
int32_t arg_ftn_get_switch(const cmsg& name, int32_t minimum, int32_t size, int32_t& length,
                           char* chars);
template <int N>
int32_t arg_ftn_get_switch(const cmsg& name, int32_t minimum, cmsg_n<N>& value) {
  return arg_ftn_get_switch(name, minimum, N, value.length, value.chars);
}
int32_t arg_ftn_get_argument(int32_t index, int32_t size, int32_t& length, char* chars);
template <int N>
int32_t arg_ftn_get_argument(int32_t index, cmsg_n<N>& value) {
  return arg_ftn_get_argument(index, N, value.length, value.chars);
}

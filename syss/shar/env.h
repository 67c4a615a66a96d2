// Environment module: configuration variables from the process environment and the
// environment definition file vnrx_env.dat.
#pragma once

#include <cstdint>

#include "syss/shar/cmsg.h"

// Statuses of the module.
constexpr int32_t ENV_NO_TRANSLATION = 1035000;
constexpr int32_t ENV_BUFFER_TOO_SMALL = 1035001;
constexpr int32_t ENV_IF_WITHOUT_ENDIF = 1035002;
constexpr int32_t ENV_EXTRA_ENDIF = 1035003;
constexpr int32_t ENV_RECURSIVE_INCLUDE = 1035004;
constexpr int32_t ENV_INCLUDE_NOT_FOUND = 1035005;
constexpr int32_t ENV_NOT_INITIALIZED = 1035006;
constexpr int32_t ENV_SET_FAILED = 1035007;
constexpr int32_t ENV_FILE_NOT_FOUND = 1035008;
constexpr int32_t ENV_NULL_POINTER = 1035009;
constexpr int32_t ENV_ROOT_DIR_NOT_SET = 1035010;
constexpr int32_t ENV_NO_CLOSE_BRACE = 1035011;
constexpr int32_t ENV_NO_CLOSE_QUOTE = 1035012;

// Expansion of "$" references stops after this many replacements, or when the text grows
// beyond ENV_MAX_EXPANDED_LENGTH: a definition that refers to itself, directly or through
// others, then counts as not expandable instead of growing without end.
constexpr int32_t ENV_MAX_EXPANSIONS = 256;
constexpr int32_t ENV_MAX_EXPANDED_LENGTH = 32768;

// First call only: registers the decoder of the module's statuses.
void ENV_init_module();
// Reads the environment definition file: the first that opens of the file named by
// VNRX_ENV_FILE, vnrx_env.dat in the current directory, in HOME, in VNRX_ROOT_DIR.
void ENV_vn_init();
// Loads one definition file: 0 after a complete load, ENV_FILE_NOT_FOUND when it cannot
// be opened. Every other problem ends the run through the error module.
int32_t ENV_load_file(const char* path);
// The value of a variable (process environment first, then the definitions), or nullptr
// when it is defined nowhere. VNRX_ROOT_DIR defined nowhere ends the run.
const char* ENV_translate_variable(const char* name);
// The form for the translated routines: name and value counted strings.
void env_ftn_translate_variable(const cmsg& name, const int32_t& size, cmsg& value,
                                int32_t& status);
// A new text (transient storage) with every "$NAME" and "${NAME}" replaced by its value,
// or nullptr when a "${" has no "}" or the expansion does not end. status is 0, or
// ENV_NO_TRANSLATION when a reference was not defined (it is then removed).
char* ENV_expand_name(const char* text, int32_t* status);

// Routines the programs do not call.
int32_t ENV_set_variable(const char* name, const char* value);
using EnvFilter = int (*)(const char* name);
using EnvPrinter = int (*)(const char* format, ...);
// Lists the process environment and the definitions (filter and printer optional; the
// default printer is the system log).
void ENV_print_filtered(EnvFilter filter, EnvPrinter printer);
void ENV_print_all(EnvPrinter printer);
// There is no registry on this host: always nullptr.
char* ENV_translate_registry_variable(const char* key, const char* subkey, const char* value_name);

// Bookkeeping of ENV_translate_variable: the number of names recorded as answered from
// the process environment (which 0) or as asked for and not found (which 1).
int32_t ENV__ask_recorded_count(int which);
// Forgets the definitions read and the names recorded, so that a test driver can load
// definition files one after another, each over an empty set.
void ENV__forget_definitions();

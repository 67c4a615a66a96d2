// Storage manager: areas of blocks carved, with boundary tags and segregated free lists,
// from chunks of the base storage manager's pools. Area 0 is the system transient area
// (SM_alloc), area 1 the system persistent area (SM_alloc_persistent); further areas are
// created by name and can be freed whole.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int32_t SM_TRANSIENT_AREA = 0;
constexpr int32_t SM_PERSISTENT_AREA = 1;

// Error numbers of the module.
constexpr int32_t SM_INVALID_ADDRESS = 901;
constexpr int32_t SM_BAD_SIZE = 902;
constexpr int32_t SM_OUT_OF_MEMORY = 903;
constexpr int32_t SM_ALREADY_FREE = 904;
constexpr int32_t SM_BAD_MARK = 905;
constexpr int32_t SM_BAD_TRAILER = 906;
constexpr int32_t SM_OVERWRITTEN = 907;
constexpr int32_t SM_FREE_BLOCK = 908;
constexpr int32_t SM_BAD_TYPE = 909;
constexpr int32_t SM_PERSISTENT_BLOCK = 910;
constexpr int32_t SM_TRANSIENT_BLOCK = 911;
constexpr int32_t SM_BAD_STATE = 912;
constexpr int32_t SM_ZERO_SIZE = 913;
constexpr int32_t SM_CORRUPTED = 914;
constexpr int32_t SM_NOT_INITIALISED = 915;
constexpr int32_t SM_INIT_FAILURE = 916;
constexpr int32_t SM_EXTRA_TRANSIENT = 917;
constexpr int32_t SM_EXTRA_PERSISTENT = 918;
constexpr int32_t SM_FREE_CHAIN_CORRUPT = 919;
constexpr int32_t SM_BAD_AREA = 920;
constexpr int32_t SM_SYSTEM_AREA = 921;
constexpr int32_t SM_WRONG_AREA = 922;
constexpr int32_t SM_BAD_OPTION = 923;
constexpr int32_t SM_ASSERTION = 924;
constexpr int32_t SM_FREE_DISABLED = 925;
constexpr int32_t SM_INCONSISTENT_FREE = 926;

// Options of SM_set_option / SM_ask_option.
constexpr int32_t SM_OPTION_C = 0;
constexpr int32_t SM_OPTION_P = 1;
constexpr int32_t SM_OPTION_F = 2;

// The error routine: error number, the block concerned (or nullptr) and a number.
using SmErrorRoutine = void (*)(int32_t error, const void* block, int32_t number);

// Start-up.
bool SM_init(SmErrorRoutine routine);
void SM_init_module();
SmErrorRoutine SM_change_error_handler(SmErrorRoutine routine);

// Areas.
int32_t SM_create_area(const char* name, int32_t growth);
void SM_free_area(int32_t area);
const char* SM_ask_area_name(int32_t area);
int32_t SM_ask_area(const void* block);
int32_t SM_ask_bsm_pool(int32_t area);
void SM_enable_general_free(int32_t area, bool flag);
void SM_free_all_in_area(int32_t area);
int32_t SM_next_area(int32_t area);

// Blocks.
void* SM_alloc(int32_t size);
void* SM_alloc_persistent(int32_t size);
void* SM_alloc_in_area(int32_t area, int32_t size);
void* SM_memalign(int32_t area, int32_t alignment, int32_t size);
void SM_free(void* block);
void SM_free_in_area(int32_t area, void* block);
void* SM_realloc(void* block, int32_t size);
void* SM_realloc_persistent(void* block, int32_t size);
void* SM_realloc_in_area(int32_t area, void* block, int32_t size);
void* SM_calloc(int32_t count, int32_t size);
void* SM_calloc_persistent(int32_t count, int32_t size);
void* SM_crealloc(void* block, int32_t size);
void* SM_crealloc_persistent(void* block, int32_t size);
int32_t SM_length(const void* block);
bool SM_is_transient(const void* address);
// 3 none, 2 transient, 1 another area, 0 after an error.
int32_t SM_ask_type(const void* block);

// Texts.
char* SM_string_copy(const char* text);
char* SM_string_copy_persistent(const char* text);
char* SM_string_copy_in_area(int32_t area, const char* text);
char* SM_string_ncopy(const char* text, int32_t n);
char* SM_string_ncopy_persistent(const char* text, int32_t n);
char* SM_string_append(char* text, const char* tail);
char* SM_string_nappend(char* text, const char* tail, int32_t n);

// Marks of the transient chain.
int32_t SM_set_mark();
void SM_free_to_mark(int32_t mark);
void SM_free_all_transient();
void SM_attach_to_mark(void* block, int32_t mark);
void SM_attach_to_same_mark(void* block, const void* other);
void SM_attach_to_previous_mark(void* block);

// Options and checks.
void SM_set_option(int32_t option, bool value);
bool SM_ask_option(int32_t option);
bool SM_ask_check_on_free();
void SM_set_check_on_free();
void SM_validate(const void* block);
void SM_validate_all();
void SM_reset_allocator();
void SM_zero_allocators();
void SM_ask_top_allocators(int32_t count, void** callers, int32_t* blocks, int32_t* bytes);
void SM_ask_top_allocators_in_area(int32_t area, int32_t count, void** callers, int32_t* blocks,
                                   int32_t* bytes);
void SM_ask_top_size_allocators(int32_t count, void** callers, int32_t* blocks, int32_t* bytes);

// Internal data of an area (for the checks and the reports).
struct SmAreaData {
  int32_t max_in_use, in_use, with_overhead, n_allocs, n_frees, n_whole_free_chunks;
  int32_t bsm_pool, extra, index, initial_growth, growth;
  bool in_use_flag, transient_links, general_free;
  int32_t list_count;  // free-list heads, list 0 unused, list 33 the large list
};
bool SM__ask_area_internal_data(int32_t area, SmAreaData* data, int32_t* descriptor_size,
                                int32_t* heads_size);

// Statistics.
struct SmStatistics {
  int32_t persistent_max_in_use, persistent_in_use, persistent_with_overhead;
  int32_t persistent_max_from_bsm, persistent_from_bsm, persistent_allocs, persistent_frees;
  int32_t transient_max_in_use, transient_in_use, transient_with_overhead;
  int32_t transient_max_from_bsm, transient_from_bsm, transient_allocs, transient_frees;
};
void SM_ask_statistics(SmStatistics* out);
void SM_ask_area_statistics(int32_t area, SmStatistics* out);
// Kind 0 persistent (all areas but 0), 1 transient (area 0); state 0 in use, 1 free.
void SM_ask_current_usage(int32_t buckets, const int32_t* bounds, int32_t* counts,
                          int32_t* largest, int32_t kind, int32_t state);
void SM_ask_area_current_usage(int32_t buckets, const int32_t* bounds, int32_t* counts,
                               int32_t* largest, int32_t area, int32_t state);
using SmPrintFn = int (*)(FILE* stream, const char* format, ...);
void SM_custom_print_statistics(FILE* stream, SmPrintFn print);
void SM_custom_print_area_statistics(FILE* stream, SmPrintFn print, int32_t area);
void SM_print_statistics();
void SM_print_terse_statistics();
void SM_print_top_allocators();
void SM_print_top_allocators_in_area(int32_t area);
void SM_print_top_transient_users();

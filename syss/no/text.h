// Text and code-set module, debug tokens, stack-debug state and hash tables.
#pragma once

#include <cstdint>
#include <cstdio>

// ---- Error numbers --------------------------------------------------------------------
constexpr int32_t RT_HASH_CANNOT_CREATE = 1470001;
constexpr int32_t RT_HASH_CANNOT_DELETE = 1470002;
constexpr int32_t RT_HASH_EXISTING_KEY = 1470003;
constexpr int32_t RT_HASH_MISSING_KEY = 1470004;
constexpr int32_t RT_HASH_CORRUPT_TABLE = 1470005;
constexpr int32_t RT_HASH_VALID_TABLE = 1470006;
constexpr int32_t RT_HASH_KEY_TOO_LONG = 1470007;
constexpr int32_t RT_HASH_NO_COMPARATOR = 1470008;
constexpr int32_t RT_HASH_NOT_INITIALIZED = 1470009;
constexpr int32_t RT_HASH_NOT_3DVEC = 1470010;

constexpr int32_t TEXT_NO_TRANSLATION = 1510000;
constexpr int32_t TEXT_BAD_LEAD_BYTE = 1510001;
constexpr int32_t TEXT_LONG_UTF8 = 1510002;
constexpr int32_t TEXT_NON_ASCII_REPLACE = 1510003;
constexpr int32_t TEXT_LOCALE_NOT_SUPPORTED = 1510004;
constexpr int32_t TEXT_BUFFER_OVERWRITTEN = 1510005;
constexpr int32_t TEXT_NULL_POINTER = 1510006;
constexpr int32_t TEXT_EXTRACT_PAST_END = 1510007;

// ---- Locale and code set --------------------------------------------------------------
// Sets the locale of the run from the user's environment, numbers staying in the C
// locale, and returns the code-set number of the run (0 code page 437, 1 850 or 1252,
// 3 932, 8 866, 10 852, 11 862, -1 any other). The code page text goes to *text.
int32_t TEXT_cs_get_codeset(const char** text = nullptr);
// The OEM code page of a locale name ("de_DE.UTF-8" gives "850"), as this host maps the
// user's locale onto the code pages of the suite's files.
const char* TEXT_oem_code_page(const char* locale_name);
int32_t TEXT_code_page_to_codeset(const char* code_page);
void OM_set_session_codeset(int32_t codeset);
int32_t OM_ask_session_codeset();
void OM_set_file_codeset(int32_t codeset);
int32_t OM_ask_file_codeset();
void OM_convert_8bit_string_read(char* text);
char* OM_convert_8bit_string_write(char* text);
void TEXT_cs_init_8bit();

// ---- Text module ----------------------------------------------------------------------
void TEXT_init_module();
char* TEXT_init_string(const char* text);
void TEXT_free(char* text);
int32_t TEXT_count_characters(const char* text);
int32_t TEXT_strlen(const char* text);
char* TEXT_copy(const char* text);
char* TEXT_append(char* first, const char* second);
char* TEXT_truncate(const char* text, int32_t n);
int32_t TEXT_strspn(const char* text, const char* set);
int32_t TEXT_strcspn(const char* text, const char* set);
// Position (0-based) of `inner` in `text`, or -1.
int32_t TEXT_find_string(const char* text, const char* inner);
int32_t TEXT_strcmp(const char* a, const char* b);
char* TEXT_to_locale(const char* text);
int32_t TEXT_atoi(const char* text);
double TEXT_ator(const char* text);
int32_t TEXT_to_rune(const char* text, bool* found);
// Replaces every `from` by `to` (both 7-bit); 0, or TEXT_NON_ASCII_REPLACE when refused.
int32_t TEXT_replace_ascii(char* text, char from, char to);
bool TEXT_is_ascii(const char* text);
const char* TEXT_skip_characters(const char* text, int32_t n);
void TEXT_null_terminate(char* text, int32_t n);
int32_t TEXT_extract_characters(const char* text, int32_t offset, int32_t n, char** out);
char* TEXT_format_string(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool TEXT_error_raise_error(bool verbose);

// ---- Debug tokens (inert) -------------------------------------------------------------
struct RdebugList {
  int32_t count;
  const char** tokens;
};
void RDEBUG_init_module();
void RDEBUG_register_token(const char* token);
void RDEBUG_set_flag(const char* token, int32_t value);
void RDEBUG_free_list(RdebugList* list);
void RDEBUG_init_debug_flags(const char* flags);
int32_t RDEBUG_ask_flag(const char* token);
void RDEBUG_get_list(RdebugList* list);
int32_t RDEBUG_ask_hash_debug();

// ---- Stack-debug state ----------------------------------------------------------------
struct StkdbgState {
  bool shredding;
  int32_t values[3];
};
extern StkdbgState STKDBG__global_state;
void STKDBG_init_module();
void STKDBG_set_shredding_state(bool flag);

// ---- Hash tables ----------------------------------------------------------------------
// Key types: 0 text (up to 255 characters), 1, 4 and 5 one 32-bit word, 2 three single
// reals, 3 three double reals, 6 four 32-bit words. Data types: 0, 1 and 4 four bytes,
// 2 twelve, 3 twenty-four.
struct RtHashTable;
using RtHashComparator = int (*)(const void* key_a, const void* key_b);
using RtHashDeleter = void (*)(void* key, void* data, void* user);
using RtHashVisitor = int (*)(const void* key, void* data, void* user);

void RT_HASH_init_module();
RtHashTable* RT_HASH_create_table(int32_t key_type, int32_t data_type, RtHashComparator comparator,
                                  RtHashDeleter deleter, void* user, int32_t expected_keys,
                                  int32_t chain_length);
void RT_HASH_delete_table(RtHashTable* table);
void RT_HASH_add_key(RtHashTable* table, const void* key, const void* data);
void RT_HASH_add_key_quietly(RtHashTable* table, const void* key, const void* data);
void RT_HASH_change_data(RtHashTable* table, const void* key, const void* data);
void RT_HASH_delete_key(RtHashTable* table, const void* key);
void RT_HASH_delete_key_quietly(RtHashTable* table, const void* key);
int32_t RT_HASH_is_key_present(RtHashTable* table, const void* key);
int32_t RT_HASH_find_key(RtHashTable* table, const void* key, void* data_out);
void RT_HASH_iterate_table(RtHashTable* table, RtHashVisitor visitor, void* user);
void RT_HASH_iterate_sorted_table(RtHashTable* table, RtHashVisitor visitor, void* user);
void RT_HASH_rewind_table(RtHashTable* table);
// The next entry of the cursor: 1 with its key and data pointers, 0 at the end.
int32_t RT_HASH_get_next(RtHashTable* table, const void** key, void** data);
int32_t RT_HASH_ask_key_type(const RtHashTable* table);
int32_t RT_HASH_ask_data_type(const RtHashTable* table);
int32_t RT_HASH_ask_number_of_keys(const RtHashTable* table);
int32_t RT_HASH_ask_bucket_count(const RtHashTable* table);
// Statistics on the system log (to_log) or the console.
void RT_HASH_print_statistics(const RtHashTable* table, bool to_log);
void RT_HASH_print_all_statistics(bool to_log);
// Keys of a table of key type 3 within `distance` of `point`: their count, and a list
// (transient storage, three doubles a key) in *keys when keys is given.
int32_t RT_HASH_ask_3d_ball(RtHashTable* table, const double point[3], double distance,
                            double** keys);
// The hash of a key and its bucket for a bucket count (the table's rule).
uint32_t RT_HASH_hash_key(int32_t key_type, const void* key);
int32_t RT_HASH_bucket_of(uint32_t hash, int32_t bucket_count);

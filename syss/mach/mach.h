// Machine module: the host description, the table of machine formats whose binary files
// the suite may meet, the checking level, and conversions between two machine formats.
#pragma once

#include <cstdint>

struct MachRepresentation {
  int32_t byte_order;   // 0 most significant byte first, 1 least significant first
  int32_t single_real;  // 0 IEEE 754, 1 VAX F, 2 hexadecimal
  int32_t double_real;  // 0 IEEE 754, 1 VAX D, 2 hexadecimal
  int32_t characters;   // 0 ASCII, 1 EBCDIC
  char tag[5];
};

constexpr int MACH_TABLE_ROWS = 16;
constexpr int32_t MACH__local_machine = 15;

extern MachRepresentation MACH_representations[MACH_TABLE_ROWS];
extern const char* MACH_machine_name;
extern const char* MACH_OS;
extern int32_t MACH__checking_level;
extern int32_t MACH__source;
extern int32_t MACH__dest;
extern int32_t MACH_max_alignment;
extern int32_t MACH_struct_alignment;
extern int32_t MACH_union_alignment;
extern int32_t MACH_stack_grows_up;
extern void* MACH__stack_base;

struct MachTypeInfo {
  int32_t alignment;
  int32_t size;
};
extern MachTypeInfo MACH_type_information[12];

void MACH_init_module();
void MACH_convert_dummy();
const char* MACH_set_checking_from_env(const char* name);
int32_t MACH_set_conversion(int32_t source_row, int32_t dest_row);
void MACH_get_conversion(int32_t source[4], int32_t dest[4]);
int32_t MACH_ask_page_size();
int32_t MACH_ask_allocation_size();
int32_t MACH_ask_local_machine();
const char* MACH_ask_username();
const char* MACH_ask_program_name();
void MACH_set_program_name(const char* name);
int64_t MACH_ask_physical_memory();
void MACH_ask_swap_details(int64_t* total, int64_t* available, int32_t* flag);

// Conversions from the current source format to the current destination format.
uint16_t MACH_convert_short(uint16_t value);
void MACH_convert_shorts(int32_t count, uint16_t* values);
int32_t MACH_convert_int(int32_t value);
void MACH_convert_ints(int32_t count, int32_t* values);
char MACH_convert_char(char c);
void MACH_convert_chars(int32_t count, char* chars);
void MACH_convert_string(char* text);
// Reals are passed as the raw bytes of the source representation and come back as the
// raw bytes of the destination representation (4 bytes single, 8 bytes double).
void MACH_convert_float(void* value);
void MACH_convert_floats(int32_t count, void* values);
void MACH_convert_double(void* value);
void MACH_convert_doubles(int32_t count, void* values);

// Wrappers for the translated routines.
int32_t mach_ftn_is_unix();
int32_t mach_ftn_is_vms();
int32_t mach_ftn_is_little_endian(int32_t row);
int32_t mach_ftn_is_big_endian(int32_t row);
int32_t mach_ftn_local();
int32_t mach_ftn_dg_fmt();
int32_t mach_ftn_dec_fmt();
int32_t mach_ftn_ibm_fmt();
int32_t mach_ftn_big_ieee_fmt();
int32_t mach_ftn_little_ieee_fmt();
int32_t mach_ftn_ascii();
void mach_ftn_set_revision(int32_t revision);
int32_t mach_ftn_get_revision();
void mach_ftn_set_source(int32_t row);
int32_t mach_ftn_get_source();
void mach_ftn_set_dest(int32_t row);
int32_t mach_ftn_get_dest();
int32_t mach_ftn_set_conversion();
void mach_ftn_convert_char(char& c);
void mach_ftn_convert_chars(int32_t count, char* chars);
void mach_ftn_convert_int(int32_t& value);
void mach_ftn_convert_short(uint16_t& value);
void mach_ftn_convert_shorts(int32_t count, uint16_t* values);
void mach_ftn_convert_float(void* value);
void mach_ftn_convert_floats(int32_t count, void* values);
void mach_ftn_convert_double(void* value);

// Clock: local date and time of now (hour 0-23, month 1-12, four-digit year).
void clkdr(int32_t& hour, int32_t& minute, int32_t& second, int32_t& month, int32_t& day,
           int32_t& year);

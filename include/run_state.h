// State areas of the postprocessor run: run counters and modes, the ISO 4343 reader, the
// merging lathe, the turret position words and the file names of the run.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "syss/shar/cmsg.h"

// Run counters and modes: rows of elements whose fields the post commands and the motion
// processor define by element number (1-based).
constexpr int kIppmscSize = 100;
constexpr int kLppmscSize = 160;
constexpr int kRppmscSize = 500;

struct ippmsc_area {
  int32_t element[kIppmscSize];
  int32_t& at(int k) { assert(k >= 1 && k <= kIppmscSize); return element[k - 1]; }
};
struct lppmsc_area {
  int32_t element[kLppmscSize];  // 0 false, 1 true (a few fields hold small integers)
  int32_t& at(int k) { assert(k >= 1 && k <= kLppmscSize); return element[k - 1]; }
};
struct rppmsc_area {
  double element[kRppmscSize];
  double& at(int k) { assert(k >= 1 && k <= kRppmscSize); return element[k - 1]; }
};
// Known elements of the run rows.
constexpr int kIppmscOpWords = 54;      // 54..67: the 14 word codes of the OP command
constexpr int kRppmscMessageCount = 1;  // numbered messages issued
constexpr int kRppmscTapeLength = 2;    // NC characters written / 120 (feet)
// The tool list of the run: the count of tools loaded (it goes on past 200) and, for the
// first 200, the tool or turret-face number and the machining minutes of each.
constexpr int kToolListSize = 200;
constexpr int kIppmscToolCount = 1;
constexpr int kRppmscToolNumbers = 3;    // 3..202
constexpr int kRppmscToolMinutes = 203;  // 203..402

struct ppmsc2_area {
  char address_names[6][12];  // saved C(9), C(10), C(11), C(15), C(16), C(17)
  char cl_file_name[132];     // the -CLF value, replaced by the name as found
};

// ISO 4343 reader state.
struct isoint_area {
  int32_t new_statement;       // 1 the next call begins a new statement
  int32_t table_selector;      // 2 1 major table, 2 minor table
  int32_t token_kind;          // 3
  int32_t next_token_kind;     // 4
  char token_text[20];         // 5..9 the characters of the current token
  int32_t token_length;        // 10
  int32_t cl_file_type;        // 11 21 binary CL file, 96 ISO 4343 text
  int32_t word_code;           // 12
  int32_t statement_code;      // 13
  int32_t tool_count;          // 14
  int32_t tool_numbers[100];   // 15..114, -1 at start
  int32_t scan_position;       // 115 0-based column of the next character
  char card[80];               // 116..135
  int32_t item_pointer;        // 136
  int32_t statement_sequence;  // 137
  int32_t end_point_sequence;  // 138
  int32_t chord_count;         // 139
  int32_t chord_counter;       // 140
  int32_t skip;                // 141
};

struct isorel_area {
  double token_value;          // 1
  double tool_values[100][6];  // 2..601 per tool, -939.0 (not given) at start
  double zero_tolerance;       // 602 1.0e-10
  double movarc[64];           // 603..666 MOVARC work area
  double chord_tolerance;      // 667 set from the input units
};

// The ISO reader's statement state beside isoint and isorel: the full text and the value of
// the current number token (a number may run over the 20 characters of the token text), a
// card read after MOVARC that was not its GOTO and begins the next statement, with its
// sequence number, and whether the statement just built is a text command (the rest of its
// card is its text). Plain data: it can be saved and put back whole.
struct isostm_area {
  char number_text[81];      // up to the 80 columns of a card
  double number_value;
  bool card_pending;
  bool text_statement;
  int32_t pending_sequence;
};
static_assert(std::is_trivially_copyable_v<isostm_area>);

// Merging lathe: operation table, positions, times and flags.
constexpr int kMaxOperations = 100;
struct imrgdt_area {
  int32_t operation_number[kMaxOperations];  // 1..100
  int32_t head[kMaxOperations];              // 101..200
  int32_t kind[kMaxOperations];              // 201..300
  int32_t role[kMaxOperations];              // 301..400
  int32_t current_entry;                     // 401
  int32_t entry_count;                       // 402
  int32_t pair;                              // 403
  int32_t first_entry;                       // 404
  int32_t second_entry;                      // 405
  int32_t operation_state;                   // 406
  int32_t wait;                              // 407
  int32_t phase;                             // 408
  int32_t done_count;                        // 409
  int32_t last_entry;                        // 410
};
struct tmrgdt_area {
  int32_t head_position[2];                  // CL file position of each head
  int32_t op_position[kMaxOperations];       // position of each entry's OP record
};
struct rmrgdt_area {
  double head_time[2];  // machining time of each head since the last OP record
  double base_time;     // machining time of the run up to the last OP record
};
struct lmrgdt_area {
  int32_t synchronisation;  // OP/ON, OP/OFF, OP/n in mode 1
  int32_t rpm_given;
  int32_t surface_given;
};

// Turret position words: their vocabulary codes and their texts.
struct tur1_area { int32_t codes[6]; };
struct tur2_area { char words[6][6]; };

// File names of the run.
struct filenm_area {
  cmsg cl_file;    // the CL file that is read
  cmsg listing;    // C(2) without trailing blanks
  cmsg nc_output;  // C(3) without trailing blanks
};
struct file2_area { char mdf_name[132]; };
struct file3_area {
  char scratch_mdf[132];
  char scratch_cl[132];
  char scratch_iso[132];
};

static_assert(sizeof(isoint_area) == 141 * 4);
static_assert(sizeof(isorel_area) == 667 * 8);
static_assert(sizeof(imrgdt_area) == 410 * 4);
static_assert(sizeof(ppmsc2_area) == 204);
static_assert(std::is_trivially_copyable_v<ippmsc_area> && std::is_trivially_copyable_v<rppmsc_area>);

extern ippmsc_area ippmsc;
extern lppmsc_area lppmsc;
extern rppmsc_area rppmsc;
extern ppmsc2_area ppmsc2;
extern isoint_area isoint;
extern isorel_area isorel;
extern isostm_area isostm;
extern imrgdt_area imrgdt;
extern tmrgdt_area tmrgdt;
extern rmrgdt_area rmrgdt;
extern lmrgdt_area lmrgdt;
extern tur1_area tur1;
extern tur2_area tur2;
extern filenm_area filenm;
extern file2_area file2;
extern file3_area file3;

// MACRO and CALL expansion: the macro definitions of a source, the macro library files
// that its CALL statements name, the replacement of every CALL by its macro's body, and the
// removal of stretches of statements (macro definitions, INDEX markers).
#pragma once

#include <cstdint>

#include "cams/clf_rec.h"
#include "cams/cmem.h"

// A macro definition.
struct CLF_mac {
  CLF_line* first;  // the statement after the MACRO statement
  CLF_line* last;   // the last statement before TERMAC (null for an empty body)
  char parameter[CLF_MAX_FIELDS][CLF_WORD];  // entry 0 "MACRO"
  char value[CLF_MAX_FIELDS][CLF_WORD];      // default values; entry 0 the macro's name
  int32_t number;  // 1, 2, 3 ... in the order the macros are collected
  int32_t count;   // entries used
  CLF_mac* next;
};

// Collects the source's definitions (appended to the macro list); 0, or -1 when one is
// faulty.
int32_t CLF_macread(CLF_line* list, const CLF_syn* syns, CMEM_pool* pool, CLF_mac** macros,
                    int32_t err_channel);
// Brings in the library macros of CALL statements that name no known macro: -1 on failure,
// else the sum of 1 (an included library holds CALL), 2 (SYN), 4 (INDEX or COPY).
int32_t CLF_macincl(CLF_line** list, CLF_mac** macros, const CLF_syn* syns, CMEM_pool* pool,
                    int32_t err_channel);
// Replaces every CALL statement by its macro's body; 0, or -1 when a CALL was not expanded.
int32_t CLF_callexp(CLF_line** list, const CLF_syn* syns, const CLF_mac* macros, CMEM_pool* pool,
                    int32_t err_channel);
// Removes every stretch from a statement of the start word to the next of the end word (that
// statement alone when the two are equal); the new head of the list.
CLF_line* CLF_grbrem(CLF_line* list, const char* start_word, const char* end_word,
                     const CLF_syn* syns);

// CL source reader and statement parser: the statement list of kept source lines, the
// assembled statement, its major word and its fields, and the synonym list.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "cams/cmem.h"

constexpr int CLF_LINE_TEXT = 152;
constexpr int CLF_STMT_TEXT = 1000;
constexpr int CLF_WORD = 132;
constexpr int CLF_MAX_FIELDS = 50;
constexpr int CLF_HEAD = 150;

// One kept source line.
struct CLF_line {
  char text[CLF_LINE_TEXT];  // from the first non-blank character, trailing cut made
  int32_t number;            // the line's number in the source
  CLF_line* next;
};

// An assembled statement.
struct CLF_stmt {
  char text[CLF_STMT_TEXT];  // at most 999 characters
  int32_t number;            // number of the statement's first line
  CLF_line* next;            // the first line of the next statement, or null
  int32_t too_long;          // 1 when the joined lines did not fit the text
};

struct CLF_major {
  char name[CLF_WORD];     // the name before "=", empty when none
  char major[CLF_WORD];    // the major word
  char synonym[CLF_WORD];  // the synonym as written, when the major word came through one
};

struct CLF_fields {
  char head[CLF_HEAD];
  char word[CLF_MAX_FIELDS][CLF_WORD];
  char value[CLF_MAX_FIELDS][CLF_WORD];
  char synonym[CLF_MAX_FIELDS][CLF_WORD];
  int32_t count;
};

struct CLF_syn {
  char word[9];      // the vocabulary word, at most 8 characters
  char synonym[11];  // at most 10 characters
  int32_t number;    // running number over the whole list, from 1
  CLF_syn* next;
};

int32_t CLF_recread(int32_t channel, CMEM_pool* pool, CLF_line** list, int32_t err_channel);
void CLF_getstmt(CLF_stmt* stmt, const CLF_line* line);
int32_t CLF_getmajor(const CLF_line* line, const CLF_syn* syns, CLF_major* major, CLF_stmt* stmt);
int32_t CLF_getfields(const CLF_stmt* stmt, const CLF_syn* syns, const CLF_major* major,
                      int32_t position, int32_t check, CLF_fields* fields, int32_t err_channel);
// Rewrites the statement text from the fields; 0, or -1 when it would not fit.
int32_t CLF_recbld(const CLF_fields* fields, CLF_stmt* stmt);
// 0 none, 1 MACRO or CALL present, 2 COPY or INDEX present, 3 both; -1 after a message
// when a synonym pair does not fit its entry.
int32_t CLF_synread(CLF_line** list, CMEM_pool* pool, CLF_syn** syns, int32_t err_channel);

// One statement of a walk over the list: assembled, its major word and where its fields
// begin.
struct CLF_parsed {
  CLF_stmt stmt;
  CLF_major major;
  int32_t position;
};
// Parses the statement that begins at the line node; the line node after the statement.
CLF_line* CLF_parse(CLF_line* node, const CLF_syn* syns, CLF_parsed* parsed);

// Appends new line nodes from the pool holding a statement text to the chain *head .. *tail
// (both null for an empty chain): each takes the next 148 characters, followed by "$" when
// at least 148 were left (so a text of exactly 148 characters gives a second, empty node);
// every node carries the number.
void CLF_textlines(const char* text, int32_t number, CMEM_pool* pool, CLF_line** head, CLF_line** tail);
// The last line node of the statement that begins at first and is followed by next.
CLF_line* CLF_lastline(CLF_line* first, const CLF_line* next);
// Whether the statements of the major word are text statements for the field split: their
// one field is the whole rest of the statement.
bool CLF_textfields(const char* major);
// Whether the word is one of the list.
bool CLF_inlist(const char* word, std::initializer_list<const char*> list);
// Whether the major word, or the synonym it was written as, is the word.
bool CLF_ismajor(const CLF_major* major, const char* word);

// Whether a line is dropped by the reader (blank, comment or display-only line); the text
// starts at the line's first non-blank character.
bool CLF_dropped_line(const char* text);

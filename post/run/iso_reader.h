// The ISO 4343 CL card reader: reads APT-like statements from 80-column card images and
// builds from each the record that a binary CL file would hold for it (post command,
// motion, circle, multi-axis record or FINI), so that everything after the reader is the
// same for both kinds of CL input. The reader's state is in the areas isoint, isorel and
// isostm (include/run_state.h), its look-ahead notes in isonts.
//
// A record is 256 32-bit words in the binary layout: word 1 the length (0 here), word 2
// the card sequence of the statement, word 3 the class times 1000, word 4 the subtype, and
// the items from word 5 on, 8 bytes each.
#pragma once

#include <cstdint>
#include <string_view>

#include "include/run_state.h"

// Token kinds.
constexpr int32_t kIsoTokInvalid = 0, kIsoTokEnd = 1, kIsoTokWord = 2, kIsoTokNumber = 3,
                  kIsoTokComma = 4, kIsoTokSlash = 5, kIsoTokEqual = 6;
// The most items a statement gives: the record reader splits at most 63 items into words and
// values, so a longer statement is cut there (with the bad-statement status).
constexpr int32_t kIsoMaxItems = 63;
// Card width and the columns of the statement.
constexpr int32_t kIsoCardWidth = 80;
constexpr int32_t kIsoStatementColumns = 72;

// Builds the next record from the text of the CL channel (iclrdt.cl_channel) and its item
// count. A read failure or the end of the text prints "FILE READ ERROR " and "RECORD WILL
// BE SET TO A FINI " and gives a FINI record.
void isord(int32_t* record, int32_t& item_count);
// The same for a caller that knows that the words of record from clear_words on are 0: only
// the words before it (at least kIsoRecordWords, every word the reader writes) are cleared.
constexpr int32_t kIsoRecordWords = 4 + 2 * kIsoMaxItems;
void isord(int32_t* record, int32_t& item_count, int32_t clear_words);

// Reads the next card into isoint.card; mode 1 also reads its sequence number from columns
// 73 to 80 (not a number there: the previous sequence plus 1). Columns 73 to 80 are then
// blanked and the scan starts at column 1. status is negative on a read failure.
void nxtiso(int32_t mode, int32_t& status, int32_t& sequence);
// The value of a number's text on a card: an optional sign, digits and at most one point,
// at least one digit (false for any other text). Both signs are taken and there is no
// length limit; the value is the double nearest the number.
bool iso_number_value(const char* text, int32_t length, double& value);
// Class and upper-cased code of the character at the scan position (class 11 past column 80).
void nxtchr(int32_t& character_class, int32_t& character);
// Scans the next token from the scan position: which 1 makes it the current token (kind,
// text and value), 2 only notes its kind as the next-token kind. A word or number noted as
// the next token is not consumed; a delimiter is.
void nxttok(int32_t which);
// The current token: its kind, its code (words) or value (numbers), and the kind of the
// token after it.
void gettok();
// Code of the current word in the major table (table selector 1) or the minor table (2).
void intcod();
// The items of a post-command statement; status -1 for a bad statement.
void pstwrd(int32_t* record, int32_t& item_count, int32_t& status);
// The values of a GOTO or FROM statement; status -1 for a bad statement.
void gotosb(int32_t* record, int32_t& item_count, int32_t& status);
// MOVARC: a circle record, or one chord point (then the end point) per call.
void movarc(int32_t* record, int32_t& item_count, int32_t& status);
// Appends one item: kind 3 a value, any other kind the word. Returns -1 (and appends
// nothing) when the statement already holds kIsoMaxItems items, else 0.
int32_t upvpo(int32_t kind, int32_t word, double value, int32_t* record, int32_t& item_count);
// Inserts one item after item position (0 inserts it first; a position past the last item
// appends it). Returns -1 when the statement is full, else 0.
int32_t shvpo(int32_t kind, int32_t word, double value, int32_t* record, int32_t& item_count,
              int32_t position);

// ---- The ISO text file's lines ------------------------------------------------------
// Over the file-channel layer's text channels (iso_text_channel.cpp). Lines come back
// without their line end (a CR before the LF and a final Ctrl-Z dropped), at most
// kIsoLineRoom characters; the end of the text is status -23.
// The caller's line holds kIsoLineRoom characters: the channel writes the line into it as
// it gives it, with no copy between.
constexpr int32_t kIsoLineRoom = 264;  // the longest line a text channel returns
void iso_text_open(std::string_view name, int32_t& channel, int32_t& status);
void iso_text_read_line(int32_t channel, char* line, int32_t& length, int32_t& status);
void iso_text_close(int32_t& channel, int32_t& status);

// ---- Services of other modules (iso_links.cpp) ------------------------------------------
// Numbered message n about the current CL record (field 0: the record as a whole).
void iso_pp_error(int32_t n, int32_t field);
// Machine X, Y and Z of a CL point taken with the current tool axis.
void iso_cnvxyz(const double* point, double* machine);

// A test can watch the numbered messages of the reader: an installed hook receives each one
// as it is given, before it goes to pp_error. No program installs one.
struct IsoMessage {
  int32_t number;
  int32_t field;
  int32_t record_number;
};
using IsoMessageHook = void (*)(const IsoMessage& message);
void iso_set_message_hook(IsoMessageHook hook);  // nullptr (the start value): none

// The look-ahead of the run: iso_note_statement notes the statement in progress with the
// text position noted, and iso_restore_statement puts back the newest state noted with that
// position (nothing when none is kept), so that reading ahead leaves no trace. The tool
// table is not part of it.
void iso_note_statement(int32_t position);
void iso_restore_statement(int32_t position);
void iso_forget_statements();

// The notes of the look-ahead: the statement state noted with a text position. The most
// recent kIsoNotes are kept; a position is looked up from the newest note back, so a
// look-ahead that returns to the position it noted finds its own note.
struct IsoStatementNote {
  int32_t position;
  isoint_area ints;  // the tool table part is not put back
  double token_value;
  double movarc[64];
  int32_t multi_axis_item;  // L(587)
  int32_t multi_axis;
  int32_t reals_per_point;
  isostm_area statement;
  // The reader's count of changes of the MOVARC work area when movarc was copied (0: not
  // copied as a look-ahead note): a note of the same count holds the area as it is.
  uint64_t movarc_version;
};
constexpr int kIsoNotes = 32;
// The statement state of the reader alone (a note's fields but its position), taken and put
// back whole: a merging lathe keeps one for each head.
void iso_take_statement(IsoStatementNote& n);
void iso_put_statement(const IsoStatementNote& n);
struct isonts_area {
  IsoStatementNote note[kIsoNotes];
  int32_t count;  // notes made, the newest at (count - 1) % kIsoNotes
};
extern isonts_area isonts;

// Puts the reader back to its start state for a new text (tests and tools only: a run gets
// it from the defaults).
void iso_reader_reset();

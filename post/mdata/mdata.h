// Machine data: the start table of the character items, the default values of every item
// and the start values of the postprocessor state areas, and the word order of the block.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "include/machine_data.h"
#include "include/run_state.h"
#include "syss/shar/cmsg.h"

// Fills the start table chrcom from the lengths of the character items:
// start(1) = 1, start(k+1) = start(k) + length of C(k), so start(1110) = 24965.
void intchr();

// Length of C(k) by the layout of the character items, k = 1..1109 (0 outside).
int32_t c_item_layout_length(int k);

// A sum of machine-data items taken in 64 bits and held within the 32 bits of an item: items
// of any size in a file cannot overflow the arithmetic of the load.
inline int32_t held_item(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Sets the defaults of the machine data and the start values of the state areas.
// Mode 0 at program start; any other value before another machine data file is loaded
// within a run, which keeps the items and state fields that only mode 0 sets.
void intdat(int32_t mode);
// Where intdat in a mode other than 0 holds the machine data and the file names while it
// sets the defaults, to put back the items that only mode 0 sets.
struct mdkept_area {
  icomon_area i;
  rcomon_area r;
  mcomon_area m;
  lcomon_area l;
  ccomon_area c;
  filenm_area names;
};
extern mdkept_area mdkept;

// The printer variable and the punch device name (24 characters each).
void intdev(std::span<char> printer, std::span<char> punch);

// Defaults of the 600 function codes, their text lengths, the run-time states, the group
// codes, the word-order count and the word order.
void funcos();

// Word order: positions I(6549..7223) from the ranks of the word addresses and the code
// types, then the order list I(7224..7898) (colsor).
void vldmap();
void colsor();

// The C item of the machine data that the defaults put first: the CL file name that the
// name "POST" gives with the binary CL file type.
inline constexpr const char* kDefaultClFile = "post.clf";

// ---------------------------------------------------------------------------------------
// Machine data files: the binary MDF and the MDFA text.

// A binary MDF record: N (data words + 3), type (1 I, 2 R, 3 C, 4 L, 5 M, 6 H), index,
// then at most 66 data words.
constexpr int32_t kMdfMaxData = 66;
constexpr int32_t kMdfMaxLine = 264;          // characters of an MDFA line
constexpr int32_t kMdfInvalidRecord = -9999;  // redmdf: the record was passed over
constexpr int32_t kMdfEndOfFile = -23;        // the file layer's end of file
constexpr int32_t kMdfBadFormat = -38;        // a record header that cannot be read as one
constexpr int32_t kMdfTruncated = -157;       // the file ends inside a record or a line
constexpr int32_t kMdfFileType = 26;          // binary MDF
constexpr int32_t kMdfaFileType = 4;          // MDFA text

// Where redmdf reads from: 32-bit words and 16-bit halfwords in the machine format of
// binary files. Each read returns 0, the file layer's -23 at end of file (nothing read),
// or another negative status.
struct MdfWordSource {
  virtual int32_t read_words(int32_t* words, int32_t count) = 0;
  virtual int32_t read_halfwords(int16_t* halves, int32_t count) = 0;
  // The first word of a record: 0, -23 at end of file (no byte left), or -157 when the file
  // ends within the word.
  virtual int32_t read_record_start(int32_t& word) = 0;
 protected:
  ~MdfWordSource() = default;
};
// Where the MDFA converter reads its lines and writes its records.
struct MdfaLineSource {
  // One line (at most the buffer's size, the rest of a longer line skipped): 0 with its
  // length, -23 at end of text, or another negative status.
  virtual int32_t read_line(std::span<char> buffer, int32_t& length) = 0;
 protected:
  ~MdfaLineSource() = default;
};
struct MdfRecordSink {
  virtual int32_t write_words(const int32_t* words, int32_t count) = 0;  // 0 or negative
 protected:
  ~MdfRecordSink() = default;
};

// The next record of a binary MDF (word or old halfword form). status 0: type, index,
// count (data words kept) and data are set; texts (types 3, 4, 6) without the characters
// of code 127 and above, repacked. -23 end of file; -9999 an invalid record (a real record
// whose double is NaN, infinite or denormal too), passed over;
// -38 a record length that no record can have; -157 the file ends inside a record;
// another negative value a read error of the source.
void redmdf(MdfWordSource& source, int32_t& count, int32_t& type, int32_t& index,
            std::span<int32_t, kMdfMaxData> data, int32_t& status);

// Parsers of one MDFA line of `length` characters (the text blank-padded to it). index
// and the data words are returned; the result is 0, or 1 when the index is not a decimal
// number of at most 9 digits (the line is then invalid and nothing else is set).
int32_t getint(std::string_view text, int32_t length, int32_t& index,
               std::span<int32_t, kMdfMaxData> data, int32_t& words);
int32_t getrel(std::string_view text, int32_t length, int32_t& index,
               std::span<int32_t, kMdfMaxData> data, int32_t& words);
int32_t getlgi(std::string_view text, int32_t length, int32_t& index,
               std::span<int32_t, kMdfMaxData> data, int32_t& words);
int32_t getchr(std::string_view text, int32_t length, int32_t& index,
               std::span<int32_t, kMdfMaxData> data, int32_t& words);

// Converts MDFA lines into binary MDF records, with the converter's console messages, each
// followed by the line it is about: " LINE n OF " and the name of the text (the name left
// out when empty). Returns 0 at the end of the text, else the failing read or write status
// (reported with poster); the caller then abandons what was written.
int32_t mdfa_convert(MdfaLineSource& lines, MdfRecordSink& records, std::string_view name = {});

// Files: the binary MDF opened through the file-channel layer (mode 0 read, 1 replace),
// the channel or the negative status in channel and status; " ERROR OPENING MDF FILE "
// and the status text unless quiet.
void opnmdf(int32_t mode, const cmsg& name, int32_t& channel, int32_t quiet, int32_t& status);
// redmdf on an open channel.
void redmdf(int32_t& channel, int32_t& count, int32_t& type, int32_t& index,
            std::span<int32_t, kMdfMaxData> data, int32_t& status);
// The MDFA named by the first text into the binary MDF named by the second (both
// blank-padded, 132 characters). Failures are reported on the console; the binary MDF
// is then abandoned (not created, or left as it was). Returns 0 when the binary MDF was
// written, else the negative status of the failure.
int32_t mdfa2b(std::string_view mdfa_name, std::string_view mdf_name);

// ---------------------------------------------------------------------------------------
// Loading.

// Stores one record over the machine data by the load's rules (the header, history
// lines and indexes outside an item's range are passed over).
void mdf_store_record(int32_t type, int32_t index, std::span<const int32_t> data, int32_t count);
// Reads every record of the source and stores it: 0 at end of file, else the negative
// status of the failed read (" ERROR READING MDF FILE" unless unattended, with the record's
// number and the file's name on the next line when the name is given).
int32_t mdf_load_records(MdfWordSource& source);
int32_t mdf_load_records(int32_t& channel, std::string_view name = {});  // an open binary MDF
// What the load does after the records: listing widths, upgrade, axis lists, the head
// of a production centre, metric M items, the coordinate mode and the sequence number.
void mdf_after_load();

void ppinit(const cmsg& name, int32_t& status);
// Holds the digits and decimals of every word format to what the block builder writes,
// with a console message naming each item changed (a step of the load).
void bound_number_formats();
void initcm();
void cnvmdf();
void intlst();
void pcdata(int32_t head);
void spncnv();

// The TURRET handler's flag in lppmsc (the run areas are defined by element number).
constexpr int kLppmscTurretHandled = 130;

// Routines and a run field of the block output that the load, the function-code table and
// intdat use; the block output sits above the machine data, so a program installs them at
// start (connect_output_to_machine_data, before its first intdat). While a slot is empty
// the load builds the end of block from the machine data by the same rules, leaves the
// coordinate mode L(438) as loaded and has no sequence block counter to set, a numbered
// message is written on the console as its text, and intdat starts no output run.
struct MdataOutputRoutines {
  void (*addeob)(std::span<char> text, int32_t& n) = nullptr;
  void (*absout)(int32_t flag) = nullptr;
  void (*incout)(int32_t flag) = nullptr;
  void (*pp_error)(int32_t number, int32_t field) = nullptr;
  int32_t* sequence_block_counter = nullptr;  // blocks since the last sequence number
  // The block output's run state set with the defaults: mode 0 at program start, the mode
  // of intdat (a reload within the run) otherwise.
  void (*run_start)(int32_t mode) = nullptr;
};
extern MdataOutputRoutines mdata_output;

// ---------------------------------------------------------------------------------------
// Function-code table and column layout.

void confun();
void ut530(int32_t w, double value, int32_t n);
void ut520(int32_t a, int32_t b);
void colset();
void mxaddr();
void filset(int32_t r, int32_t column, int32_t& width);
void hedset(int32_t r, int32_t column, int32_t width, std::span<char> line);
void fhdset(int32_t n, int32_t column, int32_t width, std::span<char> line);

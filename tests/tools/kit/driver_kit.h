// What the test drivers share: starting and ending a driver as a suite program does, reading
// numbers and machine-data item settings from the command line, the NC output and listing
// files of the settings nc= and listing=, loading a machine data text, and number and CL item
// texts for printing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "post/output/block_sink.h"
#include "post/output/output_run.h"
#include "syss/shar/cmsg.h"

namespace kit {

// ---- Start and end

// Starts the services; on success gives the command-line arguments (after the program name).
// When the file system does not start, prints "ERROR INITIALIZING FILE SYSTEM" and returns
// false: the driver then ends at once with status 0, as a suite program does.
bool start(std::vector<std::string>& args);
// The command-line arguments after the program name.
std::vector<std::string> arguments();
// With no arguments, prints the usage lines and gives 2; else 0.
int usage_if_none(const std::vector<std::string>& args, std::initializer_list<std::string_view> usage);
// Closes the file system, flushes the console and ends with rc (returns 0 for rc 0).
int finish(int rc);
// Does the requests in order. At the first one that is not done, prints the complaint and
// the request and gives 2; 0 when all were done.
int run_requests(const std::vector<std::string>& requests, bool (*run)(const std::string&),
                 std::string_view complaint);

// ---- Numbers, each read from the whole text

// An int as std::from_chars reads it (an optional '-' and decimal digits).
bool parse_int(std::string_view s, int& out);
// A real as std::from_chars reads it (no leading blank or '+').
bool parse_real(std::string_view s, double& out);
// A real as strtod reads it (leading blanks and '+' too); it must be finite.
bool parse_c_real(std::string_view s, double& out);
// An integer as strtol reads it (leading blanks and '+' too), within 32 bits.
bool parse_c_int(std::string_view s, int& out);
// A real as parse_c_real reads it, cut to its integer part, which must fit 32 bits.
bool parse_c_real_as_int(std::string_view s, int& out);

// The comma-separated values of a text, each read by one; an empty text is one empty value.
template <class T>
bool parse_list(std::string_view s, std::vector<T>& out, bool (*one)(std::string_view, T&)) {
  out.clear();
  for (;;) {
    const size_t comma = s.find(',');
    T v{};
    if (!one(s.substr(0, comma), v)) return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    s.remove_prefix(comma + 1);
  }
}

// ---- Machine-data items

// How many items an area has (I, R, M, L, C, H); 0 for any other letter.
int item_count(char area);
// "n" or "a..b": the first and last item number.
bool parse_item_range(std::string_view s, int& first, int& last);

// How a driver reads the value of an item setting.
struct ItemSyntax {
  const char* areas;                         // the areas that may be set
  bool ranges;                               // X(a..b)=v sets every item of the range
  bool (*integer)(std::string_view, int&);   // I items, and L items when logical_numbers
  bool (*real)(std::string_view, double&);   // R and M items
  bool logical_letters;                      // L takes T (1) and F (0)
  bool logical_numbers;                      // L takes what an I item takes
};
// Whole numbers and reals as from_chars reads them; L a number.
inline constexpr ItemSyntax kExactItems{"IRMLC", false, parse_int, parse_real, false, true};
// Numbers as the C library reads them, I and L cut to their integer part; L also T or F;
// ranges.
inline constexpr ItemSyntax kScriptItems{"IRMLC", true, parse_c_real_as_int, parse_c_real, true, true};

// Sets items a..b of an area to a value text (C: one item only, the text as it stands).
bool set_items(char area, int first, int last, std::string_view value, const ItemSyntax& syntax);
// Whether s has the form of an item setting X(...)=... of one of the syntax's areas.
bool is_item_setting(std::string_view s, const ItemSyntax& syntax);
// An item setting X(n)=v (or X(a..b)=v where the syntax has ranges); false when s is not one
// or its numbers or value do not read.
bool apply_item_setting(std::string_view s, const ItemSyntax& syntax);

// ---- NC output and listing files of a run over a CL file

// The settings nc=FILE and listing=FILE; false when s is neither. ok is false for an empty
// name.
bool output_file_setting(std::string_view s, bool& ok);
// Messages go to the console; the listing and the NC output only when named (the output
// items are cleared otherwise). When open, the named files are opened. The block output then
// writes through these files.
void start_output_files(bool open);
// Closes the NC output and the listing when open.
void close_output_files();

// Opens a binary CL file as the run's CL channel at its start; false with the status when it
// does not open.
bool open_cl(const char* name, int32_t& status);
// Closes the run's CL channel when open.
void close_cl();
// The record loop (contrl) over the open CL file, then "contrl status S major word W".
void record_loop();

// ---- Machine data

// Gives the machine data the block output's routines, as a program does at start (before
// its first intdat, which then starts the output run).
void install_output_routines();
// For a driver that sets the machine data without loading a file: the steps of a
// machine-data load that the block builder relies on (the sequence counter, the width the
// listing's leading columns take and the width left for the NC text, the largest sequence
// number and the first one). After load_mdfa it does nothing: the load made these steps
// itself, in their place among the load's other steps.
void block_builder_load_steps();
// A column layout of the NC text in the listing: the sequence number at 2, the G codes at 8,
// X at 12, Y at 24, Z at 36 and the feed at 48.
void column_layout();
// Loads a machine data text over the machine data as vpo does: converted into the binary
// file scratch_name in VNRX_TMP_DIR (else the current directory), loaded by ppinit (the
// records and then the load's own steps), and the scratch file deleted. Gives the status of
// the load.
int32_t load_mdfa(const std::string& name, const std::string& scratch_name);

// A name as a counted string, and padded to 132 characters.
cmsg counted(std::string_view name);
std::string padded(std::string_view name);

// ---- Texts

// The shortest text that reads back as v (std::to_chars).
std::string real_text(double v);
// real_text with ".0" added where it shows no point, exponent or "inf"/"nan".
std::string real_text_with_point(double v);
// v with the given number of decimals.
std::string fixed(double v, int decimals);
// s without its trailing blanks.
std::string trimmed(std::string_view s);
// A CL record item (two 32-bit words): W<code> for a vocabulary word (first word 0, second 1
// to 1200), '<8 characters>' when all eight bytes are printable, else the double in
// real_format (a printf format).
std::string item_text(const int32_t* w, const char* real_format = "%.6f");

// ---- Block output

// A block sink that prints each NC record as NC[...], each listing line as LS[...] and each
// numbered message as "MSG n field"; the date and time come from the clock.
class PrintingSink : public BlockSink {
 public:
  void nc_record(std::string_view text) override;
  void listing_line(std::string_view text) override;
  void message(int32_t n, int32_t field) override;
  void date_time(std::span<char, 9> date, std::span<char, 8> time) override;
};

// ---- The CL file read ahead

// CL records read ahead from a list (set_cl_look_ahead): a position is an index into the
// list; rdahed gives the record there and steps on, a FINI record past the end (or at a
// position outside the list). reads counts the calls of rdahed.
class RecordList : public ClLookAhead {
 public:
  std::vector<ClAheadRecord> records;
  int32_t at = 0;
  int32_t reads = 0;
  int32_t getpos() override { return at; }
  void setpos(int32_t p) override { at = p; }
  void rdahed(ClAheadRecord& r) override;
};

}  // namespace kit

// The switches of vpo and the files of a run: the machine data file, the CL file (a CL
// source converted by pathcvt), the names of the NC output and the listing, the unit
// factors and the scratch names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "syss/shar/cmsg.h"

// The state of the run's files that the switch reader keeps between its calls.
struct swfile_area {
  bool first_call_done = false;
  std::string o_prefix = "-o=";
  std::string tmp_dir;  // VNRX_TMP_DIR as translated, empty when undefined
  bool defo_present = false;
  std::string defo;
  std::string mdf_short;
  // Kept from mode 0.
  std::string cl_short;
  std::string cl_extension;  // lower case, "" when none
  std::string cl_naming;     // the CL name for naming the outputs
  bool cl_in_scratch_dir = false;
  std::string own_scratch_cl;  // the file that this run had pathcvt make
  // The reservation of the scratch base name: a lock file created exclusively, removed at
  // the end of the run (and at exit, once the removal is registered).
  char reservation[L_SPEC + 8] = {};
  bool release_registered = false;
  // Scratch files of this run that an abandoned run (a fatal error, a signal) removes with
  // the reservation: the scratch MDF while it exists, the CL file that pathcvt makes until
  // the run's end has dealt with it. Plain text, read in signal context.
  char made_mdf[L_SPEC + 8] = {};
  char made_cl[L_SPEC + 8] = {};
};
extern swfile_area swfile;

// Mode 0 at program start; 1 loads the MDF named in file2; 2 re-reads the MDF named by
// -MDF; 3 like 1 without the console line. Status 0, -1, the locator's or the loader's.
void swread(int32_t mode, int32_t& status);
// Opens the CL file: mode 0 for reading, 1 for replacing; type 96 text, 21 binary. The
// channel or the negative status goes into both channel and status.
void opnclf(int32_t mode, const cmsg& name, int32_t& channel, int32_t& status, int32_t type);

// True when name is the scratch CL or ISO file that this run had pathcvt make.
bool swread_is_own_scratch_cl(std::string_view name);
// Gives up the scratch names of the run (the reservation of the base name).
void swread_release_scratch();

// Pieces of the naming rules, exposed for tests.
namespace swread_detail {
// The suffix that a template (80 columns, blank-padded) expands to; date "DD MON YY",
// time "HH:MM".
std::string expand_suffix(std::string_view templ, std::string_view date, std::string_view time,
                          std::string_view mdf_short, std::string_view cl_short);
// The scratch base from the login name and the clock.
std::string scratch_base(std::string_view login, int32_t hour, int32_t minute, int32_t second);
// Whether a switch value matches a keyword (case-insensitive over the keyword; exact
// length when exact_length).
bool keyword(std::string_view value, std::string_view word, bool exact_length);
// The name without the extension ext when ext occurs after the last separator.
std::string output_base(std::string_view name, std::string_view ext);
// The CL name for naming: from start on, up to the first CL extension after the last
// separator.
std::string cl_naming_name(std::string_view name, size_t start);
// The first call's set-up (argument prefix, scratch names) and the CL-file step of
// mode 0 on their own: status 0, -1 or the locator's.
int32_t find_cl_file_step();
}  // namespace swread_detail

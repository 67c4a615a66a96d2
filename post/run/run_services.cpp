/*
 * Sets the version number and text, stops the file layer and writes the framed console texts.
 * vernum works from kProgramVersion, while the banners and the help text take their version from C
 * item 489, so they show whatever that item holds when they are called.
 */
#include "post/run/run_services.h"

#include <cstring>
#include <string>

#include "include/machine_data.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/text_helpers.h"

void vernum(std::span<char> text) {
  revcom = kProgramVersion;
  // 1300 gives "13" + "." + "0", and its last digit 0 is left off: "13.0"; 1312 would give
  // "13.1.2". The indexing needs a version of at least two digits.
  std::string digits = std::to_string(kProgramVersion);
  // All digits but the last two, ".", the next-to-last, and ".last" unless it is 0.
  std::string v = digits.substr(0, digits.size() - 2) + "." + digits[digits.size() - 2];
  if (digits.back() != '0') v += std::string(".") + digits.back();
  // Blanks go in first so that a short text leaves no old characters behind it; a text longer than
  // the field is cut, and no terminating null is added.
  std::memset(text.data(), ' ', text.size());
  std::memcpy(text.data(), v.data(), std::min(v.size(), text.size()));
}

void sysset() {}
void syscls() {}

// The caller gets no status back: a negative one shows only on the console, and with L(694) set it
// is dropped.
void logoff() {
  int32_t status = 0;
  fm1901(status);
  if (status < 0 && L(694) == 0) {
    con::write_line(" ERROR DISCONNECTING FROM FILE SYSTEM ");
    poster(status);
  }
}

namespace {
const std::string kStars45(45, '*');

// Built anew at each call, so a later change of the item is picked up.
std::string version_line() { return "VPO VERSION " + std::string(C_view(489)); }
}  // namespace

void vpo_start_banner() {
  con::write_line("\n " + kStars45);
  con::write_line(version_line());
  con::write_line("POSTPROCESSING");
  con::write_line(kStars45 + "\n");
}

// The flag selects only the wording; the frame is the same for both outcomes.
void vpo_end_banner(bool finished) {
  con::write_line("\n " + kStars45);
  con::write_line(finished ? "POSTPROCESSING FINISHED" : "POSTPROCESSING ABORTED");
  con::write_line(kStars45);
}

void vpo_help_text() {
  static const char* const kLines[] = {
      " ",
      "Command Line formats:",
      "---------------------",
      ">vpo [-h]       Provide help on running vpo",
      ">vpo -MDF=f1 -CLF=f2 [-O=(f3/PTP/NONE) -L=(f4/LPT/TERM/NONE)",
      "     -ET=(ON/OFF) -EL=(ON/OFF) -UNITS=(IN/MM/ININ/MMMM/INMM/MMIN) ",
      "     -FMT=(COL/PACK/TLLST) -COM=(YES/NO)]",
      " ",
      "Symbols/nomenclature in the switches:",
      "-------------------------------------",
      "1. The choices are separated by (/).",
      "2. The fields/switches in [] are optional. MDF[A] defines the default",
      "   action.",
      "3. f1: mdf[a] file_spec[extension]. Valid extensions are .mdfa/.mdf.",
      "   Search Hierarchy if no extension specified: .mdfa, then .mdf.",
      "4. f2: cl(s/f) file_spec[extension]. Valid extensions: .cls/.clf/.iso.",
      "   Search Hierarchy if no extension specified: .cls, .clf, .iso.",
      "5. f3: NC output file_spec[extension]: MDF[A] defines the valid",
      "   extension.",
      "6. f4: NC list file_spec[extension]: MDF[A] defines the valid",
      "   extension.",
      "7. PTP: Output to tape punch; LPT: Output to line printer;",
      "   TERM: Output to terminal; NONE: No output; YES/ON: Activate;",
      "   OFF/NO: Suppress; -ET: errors to console; -EL: errors to listing;",
      "   IN/MM: Inch/millimeters(vpo input/input-output unit couplets);",
      "   COL: Columnar listing format; PACK: Packed listing format;",
      "   TLLST: List only the tools.",
      " ",
  };
  con::write_line("\n " + kStars45);
  con::write_line(version_line());
  con::write_line(kStars45 + "\n");
  for (const char* line : kLines) con::write_line(line);
  // The closing row has 50 stars, not the 45 of the frame above.
  con::write_line(std::string(50, '*'));
  con::write_line(" ");
}

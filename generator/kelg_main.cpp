// kelg's help text, its main menu and the rename of the file being edited.
#include <array>
#include <string>

#include "generator/kelg.h"
#include "generator/kelg_files.h"
#include "generator/menu_kit.h"
#include "generator/screens.h"
#include "include/machine_data.h"
#include "include/mdf_snapshot.h"
#include "post/mdata/mdata.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/mach/mach.h"
#include "syss/shar/text_helpers.h"

namespace {

constexpr int kMenuWidth = 50;
constexpr int kMainItems = 14;
constexpr int kFileTerminate = 14;

// The main menu literal: the title (whose characters 27 to 50 show the MDFA name) and the
// fourteen items (item 1 the machine type, set before each display).
std::string g_main_menu = text_array(
    kMenuWidth, {"     GENERATE MDFA   FILE", "", "MACHINE TOOL COORDINATE AXES VALIDITY",
                 "PREPARATORY, AUXILIARY, AND EVENT CODE FORMATS", "MACHINE TOOL MOTION CONTROL",
                 "POSTPROCESSOR COMMANDS", "LISTING AND PUNCH CONTROL", "LISTING COMMENTARY DATA",
                 "INITIAL CODES", "RUN TIME OPTIONS", "EDIT WORD ADDRESS CHARACTER OUTPUT SEQUENCE",
                 "OUTPUT FILE VALIDATION", "PRINT MDF SUMMARY", "RENAME FILE", "FILE/TERMINATE"});

// I(1) from 0 to 3 picks one of the first four texts. The production center is not a value of
// I(1): I(1300) = 1 with L(693) false selects it, and this is tested first, so it wins whatever
// I(1) holds.
const char* machine_type_text() {
  static const char* const kTexts[] = {"MACHINE TOOL TYPE - LATHE", "MACHINE TOOL TYPE - MILL",
                                       "MACHINE TOOL TYPE - PUNCH", "MACHINE TOOL TYPE - EDM",
                                       "MACHINE TOOL TYPE - PRODUCTION CENTER"};
  if (I(1300) == 1 && !L(693)) return kTexts[4];
  // A machine type that no screen sets (a damaged file) names no type.
  if (I(1) < 0 || I(1) > 3) return "MACHINE TOOL TYPE";
  return kTexts[I(1)];
}

// The MDFA path without blanks (strip).
std::string squeezed_path() {
  // strip closes up the text in place and lowers n, but leaves the size of s alone, hence the cut
  // to n afterwards.
  std::string s(imdfcm.mdacms.view());
  int32_t n = static_cast<int32_t>(s.size());
  strip(s, n);
  return s.substr(0, static_cast<size_t>(n));
}

// Runs the chosen screen, then sets next, the item genmdf offers at the following display: choice
// 3 gives 4. An unknown choice opens nothing.
void open_screen(int32_t choice, int32_t& cont, int32_t& next) {
  switch (choice) {
    case 1: mchtyp(); break;
    case 2: axs100(); break;
    case 3: fmt100(); break;
    case 4: mot100(); break;
    case 5: commds(); break;
    case 6: ioset(); break;
    case 7: cmntry(); break;
    case 8: hed100(); break;
    case 9: runtim(); break;
    case 10: colord(); break;
    case 11: val100(); break;
    case 12: dsplay(); break;
    case 13: nammdf(); break;
    case kFileTerminate:
      // A mode of 0 or more makes flemdf interactive; it then takes the path from imdfcm.mdacms
      // and ignores the name, so an empty one will do. It clears cont when the user ends the
      // session.
      flemdf(kFileTerminate, std::span<const char>(), cont);
      // Editing goes on after a save, so the menu starts over at item 1.
      if (cont) choice = 0;
      break;
    default: break;
  }
  next = choice + 1;
  // Items 11 to 13 are not offered in sequence: after item 10, next is 11 and becomes 14.
  if (next >= 11 && next <= 14) next = kFileTerminate;
  if (next > kFileTerminate) next = kFileTerminate;
}

}  // namespace

void kelg_help_text() {
  const std::string sw = mach_ftn_is_vms() ? "/" : "-";
  const std::string version(C_view(489));
  // The heading shows the version with its blanks, while the sample file names need it without
  // them.
  std::string bare = version;
  int32_t n = static_cast<int32_t>(bare.size());
  strip(bare, n);
  bare.resize(static_cast<size_t>(n));
  const std::string stars(52, '*');
  con::write_line("\f");
  con::write_line(stars);
  // The fixed text takes 41 columns, so the closing star lines up with the 52 stars when C(489)
  // has 11 characters.
  con::write_line("* MACHINE DATA FILE GENERATION PROGRAM V" + version + "*");
  con::write_line(stars);
  con::write_line(" ");
  con::write_line(" >kelg " + sw + "h (provide help on running kelg)");
  con::write_line(" ");
  con::write_line(" >kelg (start kelg session: create/edit mdfa)");
  con::write_line(" ");
  con::write_line(" >kelg millx[.mdf[a]] (start kelg session: create/edit millx.mdf[a])");
  con::write_line(" ");
  con::write_line(" >kelg " + sw + "ou=mill_" + bare + "[.mdfa] millx[.mdf[a]]");
  con::write_line(" (write current version mill_" + bare + ".mdfa using millx.mdf[a])");
  con::write_line(stars);
  con::write_line(" ");
}

void genmdf() {
  int32_t next = 1;
  int32_t cont = 1;
  while (cont) {
    // The path is taken anew on each pass, because a rename or a save may have changed it.
    const std::string path = squeezed_path();
    // The replacement has exactly the length it replaces. Entries are found by their offset, so
    // another length would shift every item after the title.
    if (!path.empty()) g_main_menu.replace(26, 24, kelg_files::padded(path, 24));
    g_main_menu.replace(kMenuWidth, kMenuWidth, kelg_files::padded(machine_type_text(), kMenuWidth));
    int32_t choice = 0;
    es(kMainItems, g_main_menu, next, 1, choice, kMenuWidth);
    open_screen(choice, cont, next);
  }
}

// Asks until a name is free or the user accepts an existing one. Each try is stored in the shared
// path fields before the check, so the last name entered is the one that stays.
void nammdf() {
  const std::string menu =
      text_array(kMenuWidth, {"NAME ALREADY EXISTS. DELETE EXISTING MDFA?", "YES", "NO"});
  for (;;) {
    std::string name;
    while (name.empty()) {
      con::write_line("ENTER NEW NAME FOR CURRENT MDFA: ");
      std::array<char, 80> answer;
      answer.fill(' ');
      const con::Answer a = con::read_record(answer);
      // The rename has no default: at the end of the input the run ends.
      if (a == con::Answer::End) con::end_run_at_end_of_input();
      // An answer that could not be read counts as empty, as does a line of blanks, and the
      // question is repeated.
      int32_t n = a == con::Answer::Read ? static_cast<int32_t>(answer.size()) : 0;
      strip(answer, n);
      name.assign(answer.data(), static_cast<size_t>(n));
    }
    // A point anywhere in the name suppresses the default: mill becomes mill.mdfa, mill.old stays.
    if (name.find('.') == std::string::npos) name += ".mdfa";
    kelg_files::put_field(cmdfcm.mdapth, name);
    // Characters 26 to 50 of C(6) carry the start of the file name, from which revision_line takes
    // the name for the history.
    kelg_files::put_field(C(6).subspan(25, 25), name);
    // The counted form must follow the text form, since genmdf and flemdf read the path from it.
    cmsg_ftn_convert_char_to_cmsg(std::string_view(cmdfcm.mdapth, kMdfPathLength), kMdfPathLength,
                                  imdfcm.mdacms);
    int32_t exists = 1;
    fm1500(counted(std::string_view(cmdfcm.mdapth, kMdfPathLength)), kMdfaFileType, exists);
    // fm1500 gives 0 for a file that exists, so any other value means the name is free.
    if (exists != 0) return;
    int32_t choice = 0;
    es(2, menu, 0, 1, choice, kMenuWidth);
    // YES only accepts the name; the file on disk stays until a save replaces it.
    if (choice == 1) return;
  }
}

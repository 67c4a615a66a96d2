// Stand-ins of the editing screens that this build of kelg does not have: each says so on
// the console and returns, leaving the machine data as it was.
#include <string>

#include "generator/screens.h"
#include "syss/console/console.h"

namespace {

void not_built(const char* screen) {
  con::write_line(std::string("THE SCREEN ") + screen + " IS NOT PART OF THIS BUILD");
}

}  // namespace

// Chooses the machine type (lathe, mill, punch press, wire EDM, production centre).
void mchtyp() { not_built("MACHINE TOOL TYPE"); }
// Sets which coordinate axes the machine has and their word addresses.
void axs100() { not_built("MACHINE TOOL COORDINATE AXES VALIDITY"); }
// Edits the formats of the G, M and event codes.
void fmt100() { not_built("PREPARATORY, AUXILIARY, AND EVENT CODE FORMATS"); }
// The motion menu: modality, rapid, linear, circular motion and deceleration.
void mot100() { not_built("MACHINE TOOL MOTION CONTROL"); }
// The post-command menu and the screen of each command.
void commds() { not_built("POSTPROCESSOR COMMANDS"); }
// Listing layout, punch codes and the output files.
void ioset() { not_built("LISTING AND PUNCH CONTROL"); }
// The commentary lines of the listing.
void cmntry() { not_built("LISTING COMMENTARY DATA"); }
// The codes written at the start of the program.
void hed100() { not_built("INITIAL CODES"); }
// The run-time options of vpo.
void runtim() { not_built("RUN TIME OPTIONS"); }
// The order in which the words of a block are written.
void colord() { not_built("EDIT WORD ADDRESS CHARACTER OUTPUT SEQUENCE"); }
// Which words and codes are valid for output.
void val100() { not_built("OUTPUT FILE VALIDATION"); }
// Shows or prints the summary of the machine data.
void dsplay() { not_built("PRINT MDF SUMMARY"); }

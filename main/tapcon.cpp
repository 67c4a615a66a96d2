// tapcon: the tape translator. A menu of eight operations on MCD text files and tape images:
// punching text onto tape or into an image, reading a tape or an image back into text, and
// verifying a punched tape against a text file. No machine data file is loaded: the tape-code
// items start at zero and change only through the end-of-block screen and the operations.
#include <cstdlib>
#include <string>
#include <string_view>

#include "generator/eob_screen.h"
#include "generator/menu_kit.h"
#include "include/machine_data.h"
#include "post/mdata/mdata.h"
#include "post/output/nc_files.h"
#include "post/run/run_services.h"
#include "syss/console/console.h"
#include "syss/mach/mach.h"
#include "syss/shar/start.h"
#include "syss/shar/text_helpers.h"
#include "tape/tape.h"

namespace {

constexpr int32_t kNameLength = 80;
constexpr int32_t kTextType = 31;

void say(std::string_view text) { con::write_text(text); }

std::string_view trimmed(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// What the run keeps from one choice to the next.
struct Run {
  bool devices = false;  // a tape punch and reader exist (VMS and Unix hosts)
  std::string version;
  char punch_device[kDeviceNameLength];
  char reader_device[kDeviceNameLength];
  std::string tape_text;  // the text read from the tape for a verification
  int32_t selected = 0;   // the code set chosen before a read
  int32_t current = 0;    // the code set handed to the reader, which may change it
};

void draw_menu(const Run& run) {
  esclr(1);
  say("       TAPCON VERSION " + run.version);
  say(" ");
  say("1. PUNCH a EIA or ISO MCD* text file");
  say("2. CONVERT a EIA or ISO MCD* text file to a MCD* binary file");
  say("3. PUNCH a 7-bit MCD* text file");
  say("4. CONVERT a 7-bit MCD* text file to a binary file");
  say("5. READ in a EIA, ISO, or 7-bit MCD* tape to a text file");
  say("6. CONVERT a EIA, ISO, or 7-bit MCD* binary file to a text file");
  say("7. VERIFY a EIA, ISO, or 7-bit MCD* tape against a text file");
  say("8. EXIT from TAPCON");
  say(" ");
  say(" MCD* = Machine Control Data (EIA, ISO, or 7-bit format)");
  say("\"binary\" refers to the punched tape image.");
  say(" ");
}

// The selection, read "(BN,I4)"; an answer that does not read asks again with the prompt
// alone. False at the end of standard input.
bool read_selection(int32_t& selection) {
  for (;;) {
    say("Enter selection: ");
    selection = 0;
    const con::Answer a = con::read_formatted("(BN,I4)", 4, selection);
    if (a == con::Answer::End) return false;
    if (a == con::Answer::Read) return true;
  }
}

// A file name read "(A80)"; false at the end of standard input.
bool read_name(std::string& name) { return con::read_text(name, kNameLength); }

void read_answer() {
  std::string answer;
  con::read_text(answer, 1);
}

// The code set a read starts from, by the tape-code items: 7-bit over EIA over ISO.
int32_t code_set_of_items() {
  int32_t code_set = kCodeIso;
  if (L(414) != 0) code_set = kCodeEia;
  if (L(579) != 0) code_set = kCodeSevenBit;
  return code_set;
}

// Choices 1 to 4: punching onto tape (1, 3) or converting into an image (2, 4).
bool punch_choice(const Run& run, int32_t selection) {
  say(" ");
  say(" Enter the EIA or ISO MCD text input file name: ");
  std::string text;
  if (!read_name(text)) return false;
  if (selection == 1 || selection == 3) {
    punch(trimmed(text), std::string_view(run.punch_device, kDeviceNameLength), selection);
    return true;
  }
  say(" Enter the MCD binary output file name: ");
  std::string image;
  if (!read_name(image)) return false;
  punch(trimmed(text), image, selection);
  return true;
}

// Choices 5 and 7: a tape read into a text file, and a tape verified against a text file.
// Sets changed when the tape showed another code set.
bool tape_choice(Run& run, int32_t selection, bool& changed) {
  run.current = run.selected;
  say(" Enter the MCD file name: ");
  std::string name;
  if (!read_name(name)) return false;
  const int32_t noted = run.current;
  const std::string_view reader(run.reader_device, kDeviceNameLength);
  if (selection == 7) {
    int32_t channel = -1, status = 0;
    ppopen(0, trimmed(name), channel, status, 0);
    if (channel < 0) {
      say(" ERROR OPENING FILE - " + name);
      poster(status);
      return true;
    }
    ppclos(channel);
    say("    Verifying tape against file " + std::string(trimmed(name)));
    xlnca(run.tape_text, reader, run.current, kFromReader);
    if (run.current == noted) vftape(trimmed(name), run.tape_text, run.current);
  } else {
    say("    Reading tape into file " + std::string(trimmed(name)));
    xlnca(trimmed(name), reader, run.current, kFromReader);
  }
  if (run.current != noted) {
    say(" Parity selection changed to match tape;");
    say(" Start tape over");
    say(" Enter RETURN to continue ");
    read_answer();
    changed = true;
  }
  return true;
}

// Choice 6: a tape image converted into a text file.
bool image_choice(Run& run, bool& changed) {
  say(" Enter the EIA, ISO, or 7-bit MCD binary input file name: ");
  std::string image;
  if (!read_name(image)) return false;
  run.current = run.selected;
  const int32_t noted = run.current;
  say(" Enter the MCD text output file name: ");
  std::string text;
  if (!read_name(text)) return false;
  xlnca(trimmed(text), image, run.current, kFromImage);
  if (run.current != noted) {
    say(" Parity changed to match binary file");
    changed = true;
  }
  return true;
}

// Does one selection; false when the run ends (choice 8, or the end of standard input).
bool choose(Run& run, int32_t selection) {
  if (!run.devices && selection % 2 != 0) {
    say(" ");
    say("**currently not supported [<CR> to continue]**");
    read_answer();
    return true;
  }
  if (selection <= 2) {
    L(414) = L(417) = L(418) = 0;
    for (int k = 748; k <= 752; ++k) L(k) = 0;
  } else if (selection <= 4) {
    L(579) = 0;
  }
  if (selection == 8) return false;
  if (selection >= 1 && selection <= 4) return punch_choice(run, selection);
  if (selection > 7) return true;
  eobset();
  run.selected = code_set_of_items();
  bool changed = false;
  bool going_on = true;
  if (selection == 5 || selection == 7) going_on = tape_choice(run, selection, changed);
  else if (selection == 6) going_on = image_choice(run, changed);
  if (changed) {
    run.selected = run.current;
    L(414) = run.current == kCodeEia ? 1 : 0;
    L(579) = run.current == kCodeSevenBit ? 1 : 0;
  }
  return going_on;
}

void menu_loop(Run& run) {
  for (;;) {
    draw_menu(run);
    int32_t selection = 0;
    if (!read_selection(selection)) return;
    if (!choose(run, selection)) return;
  }
}

}  // namespace

extern "C" int MAIN__() {
  Run run;
  run.devices = mach_ftn_is_vms() != 0 || mach_ftn_is_unix() != 0;
  char version[6];
  vernum(version);
  run.version = std::string(trimmed(std::string_view(version, sizeof version)));
  intchr();
  tape_screens.end_of_block = eobset;
  // A run that cannot start ends with status 1: it has done nothing of what was asked.
  int rc = 0;
  if (sys_ftn_init_main() < 0) {
    say("ERROR INITIALIZING FILE SYSTEM");
    rc = 1;
  } else {
    sysset();
    setdev(run.punch_device, run.reader_device);
    if (xmswrd() < 0) {
      say("ERROR IN COMMAND STRING");
      rc = 1;
    } else {
      char name[kNameLength];
      int32_t status = 0;
      kx4569("TAPEVERIFY", kTextType, name, status);
      if (status < 0) poster(status);
      run.tape_text = std::string(trimmed(std::string_view(name, sizeof name)));
      menu_loop(run);
    }
  }
  logoff();
  mdexit();
  con::flush();
  if (rc != 0) std::exit(rc);
  return 0;
}

// The program's second entry: runs the main program.
int tapcon() {
  MAIN__();
  return 0;
}

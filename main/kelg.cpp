// kelg: the machine-data generator. Reads its command line (-H help, -OU=name batch
// rewrite, at most one MDF or MDFA name), then runs passes: each sets the defaults, takes
// the default snapshot, loads or creates one file and runs the main menu; with -OU the one
// pass loads the file and writes it as an MDFA of the current version under the new name.
#include <array>
#include <cstdlib>
#include <string>

#include "generator/kelg.h"
#include "generator/kelg_files.h"
#include "generator/menu_kit.h"
#include "include/machine_data.h"
#include "post/mdata/mdata.h"
#include "post/run/run_services.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/mach/mach.h"
#include "syss/shar/arg.h"
#include "syss/shar/start.h"
#include "syss/shar/text_helpers.h"

namespace {

constexpr int kNameLength = 132;

// A switch: 0 with a value, 1 without, any other status absent (a value of more than 132
// characters too).
int32_t switch_status(const char* name, int32_t minimum, cmsg& value) {
  return arg_ftn_get_switch(counted(name), minimum, value);
}

bool present(int32_t status) { return status == 0 || status == 1; }

// Ends the run as every path of the program does; a run that did not do its job ends with
// a non-zero status.
int end_run(bool done) {
  mdexit();
  con::flush();
  if (!done) std::exit(1);
  return 0;
}

}  // namespace

extern "C" int MAIN__() {
  // Services that do not start: the status text of a negative status, and a run that did
  // nothing.
  const int32_t start = sys_ftn_init_main();
  if (start != 0) {
    poster(start);
    return end_run(false);
  }
  sysset();
  esclr(1);
  const char sw = mach_ftn_is_vms() ? '/' : '-';
  intchr();
  vernum(C(489));
  std::string start_menu = text_array(24, {"     KELG VERSION", "EDIT AN MDFA/MDF", "CREATE NEW MDFA", "TERMINATE"});
  start_menu.replace(18, 6, C_view(489).substr(0, 6));

  cmsg value;
  if (present(switch_status("H", 1, value))) {
    kelg_help_text();
    return end_run(true);
  }
  int32_t plain = arg_ftn_get_count();
  cmsg ou_value;
  const int32_t ou = switch_status("OU", 2, ou_value);
  if (plain > 1 || (plain == 0 && present(ou))) {
    con::write_line(std::string("***INVALID COMMAND LINE, GET HELP (>kelg ") + sw + "h)");
    return end_run(false);
  }

  bool pass = true;
  bool done = true;
  int32_t clear = 1;
  std::array<char, kNameLength> name;
  std::array<char, kNameLength> output;
  while (pass) {
    int32_t mode = 0;
    if (plain == 0) {
      do es(3, start_menu, 0, clear, mode, 24);
      while (mode < 1 || mode > 3);
    } else {
      cmsg argument;
      arg_ftn_get_argument(1, argument);
      cmsg_ftn_convert_cmsg_to_char(argument, name.data(), kNameLength);
      mode = 0;
      if (ou == 0) {
        pass = false;
        mode = -1;
        cmsg_ftn_convert_cmsg_to_char(ou_value, output.data(), kNameLength);
      }
      plain = 0;
    }
    if (mode >= 3) {
      pass = false;
      continue;
    }
    intdat(0);
    vernum(C(489));
    intchr();
    intmdf();
    int32_t status = 0;
    getmdf(mode, status, name);
    if (status == 0 && mode == -1) {
      int32_t cont = 1;
      done = flemdf(-1, output, cont);
    } else if (status == 0) {
      genmdf();
      clear = 1;
    } else {
      clear = 0;
      if (mode == -1) done = false;
    }
  }
  logoff();
  return end_run(done);
}

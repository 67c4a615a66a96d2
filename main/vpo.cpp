// vpo: the postprocessor. Reads the machine data file and the CL file named on the command
// line, processes the machine's home position as an initial FROM, runs the record loop
// that suits the machine, writes the NC output and the listing, and reports the outcome.
#include <cstdlib>
#include <cstring>
#include <string>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/output/messages.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "post/motion/motion.h"
#include "post/output/listing_pages.h"
#include "post/output/nc_files.h"
#include "post/run/main_loop.h"
#include "generator/eob_screen.h"
#include "post/run/merge.h"
#include "post/run/run_services.h"
#include "post/run/run_sink.h"
#include "post/run/switches.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/arg.h"
#include "syss/shar/start.h"
#include "syss/shar/text_helpers.h"
#include "tape/tape.h"

namespace {

// Whether a required switch is given with a value (any abbreviation down to one letter).
bool has_value(const char* name) {
  cmsg value;
  return arg_ftn_get_switch(counted(name), 1, value) == 0;
}

// The machine's home position as the first FROM of the run. A FROM with L(838) and RESET
// handled writes a preset block, here the program's first block: the start-up codes go on
// before it, as before any record, so that it carries them as a first block does.
void initial_from() {
  if (lclrdt.startup_pending != 0 && L(838) != 0 && I(766) == 1) strtup();
  imtdat.reals_per_point = (M(53) != 0.0 || M(54) != 0.0) ? 6 : 3;
  const double home[6] = {M(50), M(51), M(52), M(53), M(54), M(55)};
  cnvbck(home, rmtdat.cl_point);
  for (int k = 0; k < imtdat.reals_per_point; ++k) rclrdt.values[2 + k] = rmtdat.cl_point[k];
  iclrdt.record[2] = kRecordMotion;
  iclrdt.record[3] = 3;
  iclrdt.record_class = kClassMotion;
  iclrdt.item_count = 8;
  imtdat.point_index = 0;
  pp_motion();
  lmtdat.from_seen = 0;
  imtdat.reals_per_point = 3;
}

// The machine-data load ends with steps of the block output (the end of block of a start
// line, the coordinate mode of the loaded file, the sequence block counter, the numbered
// messages of the function-code table); the machine data sits below the block output, so
// the program connects them before the first load.
bool g_listing_ready = false;  // the first load is over: the run's listing is open

// A numbered message of the load. The first load runs before the listing is opened: its
// messages go only to the console then (by L(435)), not to a listing that does not exist
// yet, whose first page would otherwise be spent.
void load_message(int32_t number, int32_t field) {
  if (g_listing_ready) {
    pp_error(number, field);
    return;
  }
  const int32_t listing = I(749);
  I(749) = 0;
  pp_error(number, field);
  I(749) = listing;
}

void connect_load_output() {
  connect_output_to_machine_data();
  mdata_output.pp_error = load_message;
}

// Closes the run's files: 0, or the negative status of a listing that did not reach the
// printer.
int32_t close_run_files() {
  // The CL file, and the scratch CL file that this run had made from a CL source.
  const std::string cl_name = filenm.cl_file.str();
  ppclos(iclrdt.cl_channel);
  if (swread_is_own_scratch_cl(cl_name)) {
    int32_t s = 0;
    fm1510(filenm.cl_file, isoint.cl_file_type, s);
  }
  int32_t status = 0;
  if (I(749) == 1) ppclos(iclrdt.listing_channel);
  else if (I(749) == 2) status = lpccls(I(751));
  if (I(750) > 0) ppclos(iclrdt.nc_channel);
  return status;
}

}  // namespace

// The run of vpo from the start of the services to the close of the file system: the run
// status (0 for a run that did its job). The process's exit is MAIN__'s.
int32_t vpo_run() {
  g_listing_ready = false;
  // Output to a punch asks for the end-of-block codes through the punch's screen.
  tape_screens.end_of_block = eobset;
  int32_t run_status = sys_ftn_init_main();
  bool files_opened = false;
  if (run_status < 0) {
    con::write_line("ERROR INITIALIZING FILE SYSTEM");
  } else {
    run_status = 0;
    connect_load_output();
    sysset();
    intdat(0);
    vernum(C(489));
    if (!has_value("MDF") || !has_value("CLF")) {
      vpo_help_text();
      mdexit();
      con::flush();
      return 0;
    }
    {
      cmsg value;
      if (arg_ftn_get_switch(counted("R"), 1, value) == 0) {
        std::string v = value.str().substr(0, 3);
        for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        L(694) = v == "BLK" ? 0 : 1;
      }
    }
    if (L(694) == 0) vpo_start_banner();

    swread(0, run_status);
    g_listing_ready = true;
    if (run_status != 0) {
      con::write_line("ERROR READING INPUT ARGUMENTS");
    } else {
      int32_t status = 0;
      opnclf(0, filenm.cl_file, iclrdt.cl_channel, status, isoint.cl_file_type);
      if (status < 0) {
        poster(status);
        run_status = status;
      } else {
        files_opened = true;
        getpos(iclrdt.cl_channel, iclrdt.cl_start_position);
        // The initial FROM writes through the run's sink like any record: the preset block
        // of a FROM goes into the NC output and the listing.
        connect_post_words();
        cl_look_ahead_connect();
        run_sink_connect();
        initial_from();
        if (I(1166) == 0) {
          contrl(run_status);
        } else if (I(1166) == 1) {
          intmrg();
          contrl(run_status);
        } else {
          intmrg();
          mrgcnt(run_status);
        }
        // A listing that was not printed fails the run (its spool file is kept).
        if (const int32_t closed = close_run_files(); closed != 0 && run_status == 0) run_status = closed;
        if (run_status == 0 && I(750) == 2) {
          punch(filenm.nc_output.view(), C_view(422), L(579) != 0 ? 3 : 1);
          delvn(filenm.nc_output.view());
        }
      }
    }
    if (!files_opened && swread_is_own_scratch_cl(filenm.cl_file.str())) {
      // A converted CL file that could not be read is not left behind either.
      int32_t s = 0;
      fm1510(filenm.cl_file, isoint.cl_file_type, s);
    }
    swread_release_scratch();
  }
  logoff();
  if (L(694) == 0) vpo_end_banner(run_status == 0);
  syscls();
  fm1901();
  mdexit();
  con::flush();
  return run_status;
}

extern "C" int MAIN__() {
  // An aborted run ends with a non-zero exit status.
  if (vpo_run() != 0) std::exit(1);
  return 0;
}

// The program's second entry: runs the main program.
int vpo() {
  MAIN__();
  return 0;
}

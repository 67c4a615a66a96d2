// The files, machine data and block output of a driver's run.
#include "tests/tools/kit/driver_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "post/mdata/mdata.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"
#include "post/run/cl_channel.h"
#include "post/run/main_loop.h"
#include "syss/console/console.h"

namespace kit {

namespace {
// Filled by output_file_setting and used by start_output_files, so the settings must be read
// first. An empty name means the file was not asked for.
std::string nc_name, listing_name;
bool machine_data_loaded = false;  // load_mdfa has loaded a file

}  // namespace

// The result tells whether s is one of the two settings, and ok whether its name can be used. When
// the result is false, ok is not touched.
bool output_file_setting(std::string_view s, bool& ok) {
  if (s.rfind("nc=", 0) == 0) {
    nc_name = s.substr(3);
    ok = !nc_name.empty();
    return true;
  }
  if (s.rfind("listing=", 0) == 0) {
    listing_name = s.substr(8);
    ok = !listing_name.empty();
    return true;
  }
  return false;
}

void start_output_files(bool open) {
  L(435) = 1;
  L(436) = listing_name.empty() ? 0 : 1;
  // Naming a file does not switch its item on: a positive value stays only if there is a name, and
  // zero stays zero. This happens even when open is false.
  if (I(750) > 0 && nc_name.empty()) I(750) = 0;
  if (I(749) > 0 && listing_name.empty()) I(749) = 0;
  int32_t status = 0;
  if (open && !nc_name.empty()) ppopen(1, nc_name, iclrdt.nc_channel, status, 0);
  if (open && !listing_name.empty()) ppopen(1, listing_name, iclrdt.listing_channel, status, 0);
  set_block_sink(&file_block_sink());
}

void close_output_files() {
  if (iclrdt.nc_channel >= 0) ppclos(iclrdt.nc_channel);
  if (iclrdt.listing_channel >= 0) ppclos(iclrdt.listing_channel);
}

bool open_cl(const char* name, int32_t& status) {
  int32_t channel = -1;
  status = 0;
  clf_open(name, channel, status);
  if (status < 0) return false;
  // The run's channel is replaced only after a successful open; a failed one leaves the previous
  // channel and start position in place.
  iclrdt.cl_channel = channel;
  getpos(channel, iclrdt.cl_start_position);
  return true;
}

void close_cl() {
  int32_t status = 0;
  if (iclrdt.cl_channel >= 0) clf_close(iclrdt.cl_channel, status);
}

void record_loop() {
  int32_t status = 0;
  contrl(status);
  con::write_line("contrl status " + std::to_string(status) + " major word " + std::to_string(iclrdt.major_word));
}

void install_output_routines() { connect_output_to_machine_data(); }

void block_builder_load_steps() {
  if (machine_data_loaded) return;
  // One below I(135): a value of 1 starts the counter at 0.
  outrun.block_counter = I(135) - 1;
  initcm();  // the load's own step: listing value columns and their start column
  // Zero counts as not set. With I(184) = 4 the limit becomes 10^4 - 1 = 9999; a value already
  // given is kept.
  if (R(1204) == 0.0) R(1204) = std::pow(10.0, I(184)) - 1.0;
  // Starts the register one R(1210) below R(1211), so that adding R(1210) once gives R(1211): 10
  // and 5 start it at 5. Current and last output value are set alike, and only if the current one
  // is zero.
  if (xcomon.cur(46) == 0.0) xcomon.cur(46) = xcomon.out(46) = R(1211) - R(1210);
}

void column_layout() {
  I(438 + 46) = 2;
  // Goes through the 600 function codes and gives column 8 to those of type 1; the others keep
  // their column.
  for (int n = 1; n <= 600; ++n)
    if (I(4673 + n) == 1) I(5948 + n) = 8;
  I(438 + 1) = 12;
  I(438 + 2) = 24;
  I(438 + 3) = 36;
  I(438 + 24) = 48;
}

int32_t load_mdfa(const std::string& name, const std::string& scratch_name) {
  const char* dir = std::getenv("VNRX_TMP_DIR");
  // An empty VNRX_TMP_DIR is treated like an unset one; otherwise the path would start at the root
  // directory.
  const std::string binary = std::string(dir != nullptr && *dir != '\0' ? dir : ".") + "/" + scratch_name;
  mdfa2b(padded(name), padded(binary));
  int32_t status = 0;
  ppinit(counted(binary), status);
  // The scratch file is deleted whatever the status, but only after ppinit has had its turn with
  // it.
  std::remove(binary.c_str());
  // Once set, the flag stays set, even if a later load fails. After a failed first load,
  // block_builder_load_steps still does its work.
  if (status == 0) machine_data_loaded = true;
  return status;
}

// The leading :: is needed: without it the function would call itself without end.
cmsg counted(std::string_view name) { return ::counted(name); }

std::string padded(std::string_view name) { return cmsg_to_padded(name, 132); }

void PrintingSink::nc_record(std::string_view text) { con::write_text("NC[" + std::string(text) + "]"); }
void PrintingSink::listing_line(std::string_view text) { con::write_text("LS[" + std::string(text) + "]"); }
void PrintingSink::message(int32_t n, int32_t field) {
  con::write_text("MSG " + std::to_string(n) + " " + std::to_string(field));
}
void PrintingSink::date_time(std::span<char, 9> date, std::span<char, 8> time) { clock_date_time(date, time); }

void RecordList::rdahed(ClAheadRecord& r) {
  ++reads;
  // The position moves only when a record is given. Past the end, or at a negative position, each
  // call gives a FINI record again and still counts in reads.
  if (at >= 0 && at < static_cast<int32_t>(records.size())) {
    r = records[static_cast<size_t>(at++)];
    return;
  }
  r = ClAheadRecord{};
  r.record[2] = kRecordFini;
}

}  // namespace kit

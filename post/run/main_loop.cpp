// Record loop, start-up codes, look-ahead and end of program.
#include "post/run/main_loop.h"

#include <algorithm>

#include "include/machine_data.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/run_flags.h"
#include "post/run/cl_channel.h"
#include "post/run/cl_input.h"
#include "post/run/dispatch.h"
#include "post/commands/handlers.h"
#include "post/commands/run_links.h"
#include "post/run/iso_reader.h"
#include "post/run/locator.h"
#include "post/run/run_services.h"
#include "post/run/switches.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"
#include "post/run/run_sink.h"
#include "syss/shar/text_helpers.h"

namespace {
constexpr int32_t kCodePartno = 1045;
}  // namespace

void contrl(int32_t& status) {
  status = 0;
  connect_post_words();
  cl_look_ahead_connect();
  run_sink_connect();
  while (contrl_record(status) && status == 0) {
  }
}

bool contrl_record(int32_t& status) {
  clread();
  // Until the start-of-program lines are written the start-up codes go on before every
  // record but a PARTNO record itself (the dispatcher writes PARTNO's command number over
  // the code, so the records after it pass).
  if (lclrdt.startup_pending != 0 && iclrdt.major_word != kCodePartno) strtup();
  switch (iclrdt.record_class) {
    case kClassPost:
      ppcom(status);
      break;
    case kClassMotion:
      if (lppmsc.at(runflag::kCompensationStartPending) != 0 && lppmsc.at(runflag::kCompensationOn) != 0 &&
          I(958) == 4) {
        udtout(7, 0);
        udtout(7, 1);
        agicut(1);
        lppmsc.at(runflag::kCompensationStartPending) = 0;
      } else {
        pp_motion();
      }
      break;
    case kClassFini:
      fini();
      return false;
    default:
      break;
  }
  return true;
}

void strtup() {
  flgset(L(416) != 0 ? 121 : 120, 1);
  flgset(L(438) != 0 ? 117 : 116, 1);
  flgset(430, 1);
}

namespace {
constexpr int32_t kIsoTextFileType = 96;  // isoint.cl_file_type of ISO 4343 text
}

void getpos(int32_t channel, int32_t& position) {
  int32_t status = 0;
  clf_position(channel, position, status);
  if (status < 0) poster(status);
  if (status >= 0 && isoint.cl_file_type == kIsoTextFileType) iso_note_statement(position);
}

void setpos(int32_t channel, int32_t position) {
  int32_t status = 0;
  clf_set_position(channel, position, status);
  if (status < 0) poster(status);
  if (status >= 0 && isoint.cl_file_type == kIsoTextFileType) iso_restore_statement(position);
}

void rdahed(int32_t* record, double* values, int32_t* words, int32_t* counts, int32_t& minor_word_count,
            int32_t& item_count) {
  gpread(iclrdt.cl_channel, record, item_count);
  // The split reads the caller's record as it stands: the 4 header words and the 63
  // items it can take are 130 words (a copy of the first 128 would cut the 63rd item).
  cldata(record, item_count, values, words, counts, minor_word_count);
}

namespace {
class ClFileLookAhead final : public ClLookAhead {
 public:
  int32_t getpos() override {
    int32_t position = 0;
    ::getpos(iclrdt.cl_channel, position);
    return position;
  }
  void setpos(int32_t position) override { ::setpos(iclrdt.cl_channel, position); }
  void rdahed(ClAheadRecord& a) override { ::rdahed(a); }
};
ClFileLookAhead cl_file_look_ahead;
}  // namespace

void cl_look_ahead_connect() { set_cl_look_ahead(&cl_file_look_ahead); }

void connect_post_words() {
  runlnk = {swread, pp02, sysset};
  set_from_preset(reset);
  set_program_stop(stop);
  set_cl_reader(clread);
}

void fini() {
  if (I(8008) == 0) return;
  for (int r = 1; r <= kNumRegisters; ++r) {
    xcomon.out(r) = xcomon.cur(r);
    L(kRegisterFlag + r) = 0;
  }
  udtout(2, 0);
  udtout(2, 1);
  if (I(1634) == 1) {
    flgset(I(8008) == 1 ? 242 : 243, 0);
    if (L(687) != 0) stevnt(8, 0, C_view(408));
    setup(31, 31, 1);
  }
  udtout(2, 2);

  tape_end();
}

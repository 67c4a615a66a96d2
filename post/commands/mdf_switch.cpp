// Another machine data file within the run: MACH names it, the machining-mode words switch
// to the paired file. The NC output and the listing stay open; MACH keeps the settings of
// the open output files, the mode switch keeps the run's counters.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/run_flags.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"
#include "post/commands/words.h"
#include "post/commands/handlers.h"
#include "post/commands/mode_words.h"
#include "post/commands/run_links.h"
#include "syss/console/console.h"
#include "syss/shar/cmsg.h"
#include "syss/shar/text_helpers.h"

namespace {
// The defaults, then the file named for the switch (mode as intdat and swread take it). The
// spindle stays as it is through the reload: a turning spindle keeps its speed in force, so
// that the per-revolution feeds and the listing's RPM column go on from it.
void reload(int32_t mode, int32_t& status) {
  const double speed = xcomon.speed_in_force;
  runlnk.sysset();
  intdat(mode);
  runlnk.swread(mode, status);
  if (lspndt.on) xcomon.speed_in_force = speed;
}

// The items MACH keeps across the reload.
struct Kept {
  std::vector<int32_t> ints;
  std::vector<int32_t> logicals;
  std::vector<std::string> texts;
};
constexpr int32_t kKeptI[] = {136, 589, 1752, 1686, 1687, 1036, 1037, 1038, 1039, 1041, 1042, 1043, 1044,
                              2144, 7904, 749, 750};
constexpr int32_t kKeptL[] = {579, 414, 417, 418, 748, 750, 751, 752, 448, 459, 462, 757,
                              435, 436, 415, 416, 413, 437};
std::vector<int32_t> kept_c() {
  std::vector<int32_t> c = {424, 422, 6, 112, 1105, 419, 420};
  for (int k = 95; k <= 102; ++k) c.push_back(k);
  for (int k = 1095; k <= 1104; ++k) c.push_back(k);
  return c;
}

Kept save_for_mach() {
  Kept k;
  for (int32_t n : kKeptI) k.ints.push_back(I(n));
  for (int32_t n : kKeptL) k.logicals.push_back(L(n));
  for (int32_t n : kept_c()) k.texts.emplace_back(C_view(n));
  return k;
}

void restore_for_mach(const Kept& k) {
  size_t i = 0;
  for (int32_t n : kKeptI) I(n) = k.ints[i++];
  i = 0;
  for (int32_t n : kKeptL) L(n) = k.logicals[i++];
  i = 0;
  for (int32_t n : kept_c()) C_set(n, k.texts[i++]);
}

// The travel of the axes that the end report prints, and the tool in use: run figures that
// a switch of machine data must not restart, so that the end report covers the whole run.
struct RunFigures {
  double min_travel[5], max_travel[5], travel_reference[2];
  int32_t travel_pending[2];
  int32_t tool_in_use;
};

RunFigures save_figures() {
  RunFigures f{};
  std::copy_n(rmtdat.min_travel, 5, f.min_travel);
  std::copy_n(rmtdat.max_travel, 5, f.max_travel);
  std::copy_n(rmtdat.rotary_travel_reference, 2, f.travel_reference);
  std::copy_n(lmtdat.rotary_travel_pending, 2, f.travel_pending);
  f.tool_in_use = ippmsc.at(runflag::kToolNumber);
  return f;
}

void restore_figures(const RunFigures& f) {
  std::copy_n(f.min_travel, 5, rmtdat.min_travel);
  std::copy_n(f.max_travel, 5, rmtdat.max_travel);
  std::copy_n(f.travel_reference, 2, rmtdat.rotary_travel_reference);
  std::copy_n(f.travel_pending, 2, lmtdat.rotary_travel_pending);
  ippmsc.at(runflag::kToolNumber) = f.tool_in_use;
}

// The unit factors of the run. MACH keeps the input and output units whatever the new file
// says, so the factors derived from them stay as they were: the switch reader derives them
// again from the new file's units, which are then put back.
struct UnitFactors {
  double length, inch, mm, surface_1, surface_2, chord_tolerance;
};

UnitFactors save_units() {
  return {rclrdt.length_factor,    rclrdt.inch_factor,      rclrdt.mm_factor,
          rclrdt.surface_factor_1, rclrdt.surface_factor_2, isorel.chord_tolerance};
}

void restore_units(const UnitFactors& u) {
  rclrdt.length_factor = u.length;
  rclrdt.inch_factor = u.inch;
  rclrdt.mm_factor = u.mm;
  rclrdt.surface_factor_1 = u.surface_1;
  rclrdt.surface_factor_2 = u.surface_2;
  isorel.chord_tolerance = u.chord_tolerance;
}

void set_file2(const std::string& name) {
  std::fill(std::begin(file2.mdf_name), std::end(file2.mdf_name), ' ');
  std::copy_n(name.begin(), std::min(name.size(), sizeof file2.mdf_name), file2.mdf_name);
}
}  // namespace

void pp_mach(int32_t& status) {
  status = 0;
  // 1. The text of the record, within a 132-character field.
  std::array<char, 132> text;
  text.fill(' ');
  // The text is read from the record itself, as for the other text commands: the ISO
  // reader gives text records an item count of 0.
  unpack(std::span<const int32_t>(iclrdt.record, kClRecordWords), std::span<char, 132>(text).first<66>());
  const std::string_view field(text.data(), text.size());
  const std::string name = trim_ends(field);
  // A MACH without a name (also the record the ISO reader makes of a major word it does
  // not know) is no switch: the command is refused and the run goes on.
  if (name.empty()) { refuse_command(); return; }

  // 2. The name as given, then with ".mdfa", then with ".mdf".
  static const char* const kExtensions[] = {"", ".mdfa", ".mdf"};
  for (const char* ext : kExtensions) {
    cmsg out;
    runlnk.pp02(counted(name + ext), out, status);
    if (status >= 0) {
      set_file2(name + ext);
      status = 0;
      break;
    }
  }
  // 3. Not found.
  if (status != 0) {
    if (!L(694)) con::write_line(" ERROR OPENING MDF[A] FILE " + std::string(field));
    poster(status);
    return;
  }
  // 4. The reload, the open files' settings kept, and the run figures of the end report.
  const Kept kept = save_for_mach();
  const RunFigures figures = save_figures();
  const UnitFactors units = save_units();
  reload(1, status);
  // The load converts the new file's lengths (the M items) to the output units it names;
  // the run keeps its own output units, so a file of the other units is converted again.
  const bool loaded_metric = L(416) != 0;
  restore_for_mach(kept);
  restore_figures(figures);
  restore_units(units);
  if (status == 0 && loaded_metric != (L(416) != 0)) {
    const double f = L(416) != 0 ? 25.4 : 1.0 / 25.4;
    for (int k = 1; k <= kNumM; ++k) M(k) *= f;
  }
}

void chgmdf(int32_t mode, int32_t& status) {
  struct Counters {
    double messages = 0, tape = 0, machining_time = 0;
    double numbers[kToolListSize] = {}, minutes[kToolListSize] = {};
    int32_t tools = 0, printer = 0;
  } saved;
  RunFigures figures{};
  const bool keep = mode != 3;
  if (keep) {
    saved.messages = rppmsc.at(kRppmscMessageCount);
    saved.tape = rppmsc.at(kRppmscTapeLength);
    for (int i = 0; i < kToolListSize; ++i) {
      saved.numbers[i] = rppmsc.at(kRppmscToolNumbers + i);
      saved.minutes[i] = rppmsc.at(kRppmscToolMinutes + i);
    }
    saved.tools = ippmsc.at(kIppmscToolCount);
    figures = save_figures();
    saved.machining_time = rmtdat.machining_time;
    saved.printer = I(751);
  }
  reload(mode, status);
  if (keep) {
    rppmsc.at(kRppmscMessageCount) = saved.messages;
    rppmsc.at(kRppmscTapeLength) = saved.tape;
    for (int i = 0; i < kToolListSize; ++i) {
      rppmsc.at(kRppmscToolNumbers + i) = saved.numbers[i];
      rppmsc.at(kRppmscToolMinutes + i) = saved.minutes[i];
    }
    ippmsc.at(kIppmscToolCount) = saved.tools;
    restore_figures(figures);
    rmtdat.machining_time = saved.machining_time;
    I(751) = saved.printer;
  }
}

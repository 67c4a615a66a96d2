// Start values of the postprocessor state areas.
//
// An area marked "kept" below is left as it is by a reload within a run (mode 1) in the
// elements named; every other element of such an area is cleared in both modes before the
// start values are set. The areas without kept elements get their start values again in
// both modes, their other elements unchanged.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "include/cl_record.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/state_start.h"

namespace {

// Clears an area but for the kept element ranges (1-based, in elements of the given width).
struct Range { int first, last; };
template <typename Area, size_t N>
void clear_but(Area& area, int width, bool keep, const Range (&kept)[N]) {
  static_assert(std::is_trivially_copyable_v<Area>);
  Area saved = area;
  std::memset(&area, 0, sizeof area);
  if (!keep) return;
  auto* to = reinterpret_cast<unsigned char*>(&area);
  const auto* from = reinterpret_cast<const unsigned char*>(&saved);
  for (const Range& r : kept) {
    const size_t a = static_cast<size_t>(r.first - 1) * static_cast<size_t>(width);
    const size_t b = static_cast<size_t>(r.last) * static_cast<size_t>(width);
    std::memcpy(to + a, from + a, b - a);
  }
}

void blank(char* text, size_t n) { std::memset(text, ' ', n); }
void put(char* field, size_t n, const char* text) {
  blank(field, n);
  std::memcpy(field, text, std::min(n, std::strlen(text)));
}

}  // namespace

void set_state_start_values(int32_t mode) {
  const bool reload = mode != 0;

  // Current CL record: all of it is kept by a reload (the channels, the unit factors).
  if (!reload) {
    std::memset(&iclrdt, 0, sizeof iclrdt);
    iclrdt.cl_channel = iclrdt.listing_channel = iclrdt.nc_channel = iclrdt.spare_channel = -1;
    lclrdt.startup_pending = 1;
    std::memset(&rclrdt, 0, sizeof rclrdt);
    rclrdt.length_factor = 1.0;
    rclrdt.inch_factor = 1.0;
    rclrdt.mm_factor = 0.039370078740157;
    rclrdt.surface_factor_1 = 1.0;
    rclrdt.surface_factor_2 = 1.0;
  }

  // ISO 4343 reader.
  isoint.new_statement = 1;
  std::fill(std::begin(isoint.tool_numbers), std::end(isoint.tool_numbers), -1);
  for (auto& tool : isorel.tool_values) std::fill(std::begin(tool), std::end(tool), -939.0);
  isorel.zero_tolerance = 1.0e-10;

  // Run counters and modes.
  {
    constexpr Range kept[] = {{1, 1}, {23, 28}};
    clear_but(ippmsc, 4, reload, kept);
    constexpr struct { int k; int32_t v; } start[] = {
        {2, 84},   {3, 85},   {4, 86},   {5, 271},  {6, 272},  {7, 229},  {8, 141},  {9, 140},
        {10, 8},   {12, 84},  {13, 85},  {14, 86},  {15, 140}, {16, 141}, {18, 1023}, {19, 72},
        {20, 71},  {21, 152}, {22, 54},  {29, 84},  {30, 85},  {31, 86},  {32, 141}, {33, 140},
        {34, 142}, {35, 84},  {36, 85},  {37, 86},  {38, 140}, {39, 141}, {40, 86},  {41, 272},
        {42, 229}, {45, 81},  {46, 159}, {47, 228}, {48, 229}, {49, 60},  {50, 59},  {51, 148},
        {52, 149}, {53, 230}, {57, 115}, {58, 505}, {59, 78},  {60, 513}, {61, 162}, {62, 71},
        {63, 72},  {64, 66},  {65, 181}, {66, 135}, {67, 161}};
    for (const auto& s : start) ippmsc.at(s.k) = s.v;
  }
  {
    constexpr Range kept[] = {{116, 119}, {121, 121}};
    clear_but(lppmsc, 4, reload, kept);
    for (int k : {9, 10, 16, 19, 102}) lppmsc.at(k) = 1;
    if (!reload) lppmsc.at(121) = 1;
  }
  {
    constexpr Range kept[] = {{1, 402}, {405, 416}};
    clear_but(rppmsc, 8, reload, kept);
    if (!reload) rppmsc.at(416) = 1.0;
    rppmsc.at(418) = 4.0;
    rppmsc.at(420) = 1.0;
    rppmsc.at(421) = 9.0;
    rppmsc.at(427) = 1.0;
    rppmsc.at(431) = 100.0;
  }
  if (!reload) blank(ppmsc2.cl_file_name, sizeof ppmsc2.cl_file_name);

  // Output registers: the register values are kept by a reload.
  {
    constexpr Range kept[] = {{1, 150}};
    clear_but(xcomon, 8, reload, kept);
    xcomon_touch_all();
    if (!reload) {
      for (int r = 24; r <= 75; ++r) {
        if (r == 46) continue;  // the sequence number
        xcomon.cur(r) = -1.0;
        xcomon.out(r) = -1.0;
      }
    }
    xcomon.speed_in_force = xcomon.time_feed = 360000.0;
  }

  // Listing header.
  if (!reload) blank(headr1.part_name, sizeof headr1.part_name);
  blank(headr1.page, sizeof headr1.page);
  static const char* const kLabels[10] = {"RECNO", "ABS-X", "ABS-Y", "ABS-Z", "ABS-A",
                                          "ABS-B", "",      "FEED",  "RPM",   "MIN"};
  for (int c = 0; c < 10; ++c) put(headr1.labels[c], 5, kLabels[c]);
  blank(headr1.spare, sizeof headr1.spare);
  {
    constexpr Range kept[] = {{1, 2}};
    clear_but(headr2, 4, reload, kept);
    headr2.block_lines = 1;
    constexpr int32_t kLengths[10] = {5, 5, 5, 5, 5, 5, 5, 4, 3, 3};
    std::copy(std::begin(kLengths), std::end(kLengths), headr2.label_lengths);
  }
  if (!reload) {
    blank(timdt.time, sizeof timdt.time);
    blank(timdt.date, sizeof timdt.date);
  }

  // Merging lathe: one operation on head 1 until the pre-scan fills the table. The table is
  // built once per run, so a machine-data switch within the run (a reload) keeps it.
  if (!reload) {
    std::fill(std::begin(imrgdt.head), std::end(imrgdt.head), 1);
    std::fill(std::begin(imrgdt.kind), std::end(imrgdt.kind), 1);
    std::fill(std::begin(imrgdt.role), std::end(imrgdt.role), 1);
    imrgdt.current_entry = 1;
    imrgdt.first_entry = imrgdt.second_entry = 1;
    imrgdt.last_entry = 1;
  }

  // Motion state.
  {
    constexpr Range kept[] = {{3, 3}};
    clear_but(imtdat, 4, reload, kept);
    if (!reload) imtdat.reals_per_point = 3;
    constexpr int32_t kRotateWords[10] = {141, 140, 177, 1, 66, 60, 59, 218, 208, 68};
    std::copy(std::begin(kRotateWords), std::end(kRotateWords), imtdat.rotate_words);
    imtdat.wrap_rotary_axis = 2;
    imtdat.wrap_linear_axis = 2;
  }
  {
    constexpr Range kept[] = {{31, 31}};
    clear_but(lmtdat, 4, reload, kept);
    lmtdat.feed_restate = 1;
    lmtdat.rotary_reposition = 1;
  }
  {
    constexpr Range kept[] = {{1, 38}, {42, 53}, {56, 58}, {149, 153}};
    clear_but(rmtdat, 8, reload, kept);
    if (!reload) {
      rmtdat.cl_point[5] = 1.0;
      rmtdat.prev_cl_point[5] = 1.0;
      rmtdat.from_point[5] = 1.0;
    }
    rmtdat.clearance[2] = 1.0;  // the clearance plane normal (0, 0, 1)
    rmtdat.wrap_diameter = 10.0;
    rmtdat.wrap_step = 359.999;
    rmtdat.edm_data[8] = 1.0;
    rmtdat.edm_data[16] = -1.0;
  }

  // Canned cycles.
  {
    constexpr int32_t kCycle[11] = {72, 71, 163, 82, 168, 151, 158, 92, 222, 1089, 187};
    constexpr int32_t kDrill[9] = {279, 97, 153, 288, 92, 256, 173, 294, 293};
    constexpr int32_t kBore[6] = {279, 97, 278, 289, 158, 317};
    constexpr int32_t kTap[3] = {60, 59, 279};
    constexpr int32_t kParameters[14] = {144, 280, 281, 295, 73, 74, 315, 316, 52, 205, 237, 279, 97, 1};
    std::copy(std::begin(kCycle), std::end(kCycle), icycdt.cycle_words);
    std::copy(std::begin(kDrill), std::end(kDrill), icycdt.drill_words);
    std::copy(std::begin(kBore), std::end(kBore), icycdt.bore_words);
    std::copy(std::begin(kTap), std::end(kTap), icycdt.tap_words);
    icycdt.position_code = 1;
    std::copy(std::begin(kParameters), std::end(kParameters), icycdt.parameter_words);
    rcycdt.feed = 10.0;
    rcycdt.rapto = 0.1;
    rcycdt.nibble_step = 0.1;
    rcycdt.nodrag_shift = 0.1 * rclrdt.inch_factor;
  }

  // Spindle.
  {
    ispndt.range = 1;
    constexpr int32_t kWords[17] = {0, 23, 59, 60, 71, 72, 78, 79, 114, 115, 145, 246, 505, 88, 53, 148, 149};
    std::copy(std::begin(kWords), std::end(kWords), ispndt.words);
    rspndt.word_value = 10.0;
    rspndt.rpm = 10.0;
  }

  // Wire EDM: the wire along the tool axis (0, 0, 1).
  redmdt.wire_direction[2] = 1.0;

  // Circle state: cleared in both modes.
  std::memset(&icircl, 0, sizeof icircl);
  std::memset(&lcircl, 0, sizeof lcircl);
  std::memset(&rcircl, 0, sizeof rcircl);
  rcircl.spare = 1.0;

  // Turret position words.
  constexpr int32_t kTurretCodes[6] = {148, 149, 94, 150, 24, 8};
  std::copy(std::begin(kTurretCodes), std::end(kTurretCodes), tur1.codes);
  static const char* const kTurretWords[6] = {"FRONT", "REAR", "SIDE", "SADDLE", "RIGHT", "LEFT"};
  for (int k = 0; k < 6; ++k) put(tur2.words[k], 6, kTurretWords[k]);
}

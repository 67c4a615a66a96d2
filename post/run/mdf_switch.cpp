// Another machine data file within the run: MACH names it, the machining-mode words switch
// to the paired file. The NC output and the listing stay open; MACH keeps the settings of
// the open output files, the mode switch keeps the run's counters.
#include <sys/stat.h>
#include <unistd.h>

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
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"
#include "post/run/dispatch.h"
#include "post/run/handlers.h"
#include "post/run/mode_words.h"
#include "post/run/run_services.h"
#include "syss/console/console.h"
#include "syss/shar/cmsg.h"
#include "syss/shar/text_helpers.h"

// The switch reader and the file locator come from post/run/switches and locator; until
// they are in the tree, the stand-ins below take their place.
#if __has_include("post/run/switches.h") && __has_include("post/run/locator.h")
#include "post/run/locator.h"
#include "post/run/switches.h"
#define VNRX_SWITCH_READER_PRESENT 1
#else
void pp02(const cmsg& name_in, cmsg& name_out, int32_t& status);
#endif

namespace {
std::string trimmed(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return std::string(text.substr(b, e - b));
}

[[maybe_unused]] bool ends_with_mdfa(const std::string& name) {
  if (name.size() < 5) return false;
  std::string tail = name.substr(name.size() - 5);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".mdfa";
}
}  // namespace

#ifndef VNRX_SWITCH_READER_PRESENT
// STAND-IN for the file locator (the switches work brings the real one): the name as
// given, when it is a readable, non-empty regular file. -1 not found, -5 empty or a
// directory.
__attribute__((weak)) void pp02(const cmsg& name_in, cmsg& name_out, int32_t& status) {
  const std::string name = name_in.str();
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0 || ::access(name.c_str(), R_OK) != 0) { status = -1; return; }
  if (!S_ISREG(st.st_mode) || st.st_size == 0) { status = -5; return; }
  name_out = name_in;
  status = 0;
}


// STAND-IN for the switch reader's modes 1 and 2 (the switches work brings the real one):
// loads the machine data file named in file2 (mode 1) or again the one loaded at the start
// (mode 2, the name kept from the first call), turning an MDFA text into a scratch MDF
// first; mode 1 reports "**USING name**" on the console and as the first line of a new
// listing page.
__attribute__((weak)) void swread(int32_t mode, int32_t& status) {
  static std::string first_name;
  std::string name = trimmed(std::string_view(file2.mdf_name, sizeof file2.mdf_name));
  if (first_name.empty() && mode != 2) first_name = name;
  if (mode == 2) name = first_name;
  status = -1;
  if (name.empty()) return;
  cmsg mdf;
  std::string scratch;
  if (ends_with_mdfa(name)) {
    const char* dir = std::getenv("VNRX_TMP_DIR");
    scratch = std::string(dir != nullptr && dir[0] != '\0' ? dir : "/tmp") + "/vnrx_switch_" +
              std::to_string(::getpid()) + ".mdf";
    ::unlink(scratch.c_str());
    mdfa2b(cmsg_to_padded(name, 132), cmsg_to_padded(scratch, 132));
    cmsg_ftn_convert_char_to_cmsg(scratch, 132, mdf);
  } else {
    cmsg_ftn_convert_char_to_cmsg(name, 132, mdf);
  }
  ppinit(mdf, status);
  if (!scratch.empty()) ::unlink(scratch.c_str());
  if (status != 0 || mode != 1) return;
  const std::string line = "**USING " + name + "**";
  if (I(749) < 3) con::write_line(line);
  headr2.line_counter = I(136);
  prnter(line);
}
#endif  // VNRX_SWITCH_READER_PRESENT

namespace {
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

void set_file2(const std::string& name) {
  std::fill(std::begin(file2.mdf_name), std::end(file2.mdf_name), ' ');
  std::copy_n(name.begin(), std::min(name.size(), sizeof file2.mdf_name), file2.mdf_name);
}
}  // namespace

void pp_mach(int32_t& status) {
  status = 0;
  // 1. The text of the record, within a 132-character field.
  std::array<char, 66> text{};
  const size_t words = std::min<size_t>(kClRecordWords, 4 + 2 * static_cast<size_t>(std::max(0, iclrdt.item_count)));
  unpack(std::span<const int32_t>(iclrdt.record, words), std::span<char, 66>(text));
  const std::string name = trimmed(std::string_view(text.data(), text.size()));
  // A MACH without a name (also the record the ISO reader makes of a major word it does
  // not know) is no switch: the command is refused and the run goes on.
  if (name.empty()) { refuse_command(); return; }

  // 2. The name as given, then with ".mdfa", then with ".mdf".
  static const char* const kExtensions[] = {"", ".mdfa", ".mdf"};
  for (const char* ext : kExtensions) {
    cmsg in, out;
    cmsg_ftn_convert_char_to_cmsg(name + ext, 132, in);
    pp02(in, out, status);
    if (status >= 0) {
      set_file2(out.str());
      status = 0;
      break;
    }
  }
  // 3. Not found.
  if (status != 0) {
    if (!L(694)) con::write_line(" ERROR OPENING MDF[A] FILE " + cmsg_to_padded(name, 132));
    poster(status);
    return;
  }
  // 4. The reload, the open files' settings kept.
  const Kept kept = save_for_mach();
  sysset();
  intdat(1);
  swread(1, status);
  restore_for_mach(kept);
}

void chgmdf(int32_t mode, int32_t& status) {
  struct Counters {
    double messages = 0, tape = 0, machining_time = 0;
    double numbers[kToolListSize] = {}, minutes[kToolListSize] = {};
    int32_t tools = 0, printer = 0;
  } saved;
  const bool keep = mode != 3;
  if (keep) {
    saved.messages = rppmsc.at(kRppmscMessageCount);
    saved.tape = rppmsc.at(kRppmscTapeLength);
    for (int i = 0; i < kToolListSize; ++i) {
      saved.numbers[i] = rppmsc.at(kRppmscToolNumbers + i);
      saved.minutes[i] = rppmsc.at(kRppmscToolMinutes + i);
    }
    saved.tools = ippmsc.at(kIppmscToolCount);
    saved.machining_time = rmtdat.machining_time;
    saved.printer = I(751);
  }
  sysset();
  intdat(mode);
  swread(mode, status);
  if (keep) {
    rppmsc.at(kRppmscMessageCount) = saved.messages;
    rppmsc.at(kRppmscTapeLength) = saved.tape;
    for (int i = 0; i < kToolListSize; ++i) {
      rppmsc.at(kRppmscToolNumbers + i) = saved.numbers[i];
      rppmsc.at(kRppmscToolMinutes + i) = saved.minutes[i];
    }
    ippmsc.at(kIppmscToolCount) = saved.tools;
    rmtdat.machining_time = saved.machining_time;
    I(751) = saved.printer;
  }
}

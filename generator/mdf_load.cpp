// Loading a machine data file in kelg: the default snapshot, finding the file by the name
// given or asked for, checking that it may be created or edited, reading its records over
// the defaults by kelg's own storing rules, the units of the data and the metric values of
// a new file.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "generator/kelg.h"
#include "generator/kelg_files.h"
#include "generator/menu_kit.h"
#include "include/machine_data.h"
#include "include/mdf_snapshot.h"
#include "post/mdata/mdata.h"
#include "post/run/locator.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/text_helpers.h"

using kelg_files::put_field;

namespace {

constexpr double kMmPerInch = 25.4;

// The path fields: blank-padded text and counted form together.
void set_paths(std::string_view mdfa, std::string_view binary) {
  put_field(cmdfcm.mdapth, mdfa);
  put_field(cmdfcm.binpth, binary);
  cmsg_ftn_convert_char_to_cmsg(std::string_view(cmdfcm.mdapth, kMdfPathLength), kMdfPathLength,
                                imdfcm.mdacms);
  cmsg_ftn_convert_char_to_cmsg(std::string_view(cmdfcm.binpth, kMdfPathLength), kMdfPathLength,
                                imdfcm.bincms);
}

// The file locator on a name: true when it is found; the name becomes the located file's
// full specification then, else stays as given.
bool locate(std::string& name) {
  cmsg found;
  int32_t status = -1;
  pp02(counted(name), found, status);
  if (status == 0) name = found.str();
  return status == 0;
}

bool located(const std::string& name) {
  std::string copy = name;
  return locate(copy);
}

// The name of a file to edit or create, asked on the console. A read error asks again; at
// the end of input the name stays blank.
void ask_name(int32_t mode, std::span<char> name) {
  for (;;) {
    if (mode == 1) {
      con::write_line("FILE NAME (default extension:1st=mdfa, 2nd=mdf)");
      con::write_line("MDFA/MDF TO EDIT?");
    } else {
      con::write_line("FILE NAME (default extension: mdfa)");
      con::write_line("MDFA TO CREATE?");
    }
    std::fill(name.begin(), name.end(), ' ');
    const con::Answer a = con::read_record(name);
    if (a == con::Answer::Read) return;
    if (a == con::Answer::End) {
      std::fill(name.begin(), name.end(), ' ');
      return;
    }
  }
}

// The text of a text record: its data words as characters, without the zero bytes that fill
// the last word of a text converted from an MDFA line (the item is blank-padded instead).
std::string_view record_text(const std::array<int32_t, kMdfMaxData>& data, int32_t count) {
  const int32_t words = std::clamp<int32_t>(count, 0, kMdfMaxData);
  std::string_view text(reinterpret_cast<const char*>(data.data()), static_cast<size_t>(4 * words));
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  return text;
}

// Stores one record by the rules of kelg's load: history lines into the next free line
// (next_history, 1-based; lines after the 999th are dropped), character items but C(111)
// and those above C(1109), the other items as every load stores them.
void store_record(int32_t type, int32_t index, const std::array<int32_t, kMdfMaxData>& data,
                  int32_t count, int32_t& next_history) {
  const std::string_view text = record_text(data, count);
  if (type == 6 || (type == 3 && index > 1107 && I(8005) < 1300)) {
    if (next_history <= kNumH) {
      put_field(H(next_history), text.substr(0, kHistoryLength));
      ++next_history;
    }
  } else if (type == 3) {
    // C(111) always keeps its default: the file's version text is not taken from a file.
    if (index != 111 && index <= kNumC) C_set(index, text);
  } else {
    mdf_store_record(type, index, data, count);
  }
}

// Hands each machine-data area and its snapshot, with the size of both, to copy.
template <class Copy>
void each_snapshot_area(Copy copy) {
  copy(icomon.item, imdfcm.isnap, sizeof imdfcm.isnap);
  copy(rcomon.item, rmdfcm.rsnap, sizeof rmdfcm.rsnap);
  copy(mcomon.item, rmdfcm.msnap, sizeof rmdfcm.msnap);
  copy(lcomon.item, lmdfcm.lsnap, sizeof lmdfcm.lsnap);
  copy(ccomon.text, cmdfcm.csnap, sizeof cmdfcm.csnap);
}

// The snapshot back into the machine data: a file is always read over the pure defaults.
void restore_snapshot() {
  each_snapshot_area([](void* area, const void* snap, size_t n) { std::memcpy(area, snap, n); });
}

// Reads the records of the binary MDF opened on channel over the machine data and closes it
// (deleting it when it is the temporary one). A failed open fails as the first read does.
// Returns 0 at its end, else the failing status.
int32_t read_records(int32_t channel, const cmsg& binary, bool temporary) {
  std::array<int32_t, kMdfMaxData> data;
  data.fill(0);
  int32_t next_history = 1;
  int32_t status = channel < 0 ? channel : 0;
  while (status == 0) {
    int32_t count = 0, type = 0, index = 0;
    data.fill(0);
    redmdf(channel, count, type, index, data, status);
    if (status == kMdfEndOfFile) {
      status = 0;
      break;
    }
    if (status == kMdfInvalidRecord || (status == 0 && index == 0)) {
      status = 0;
      continue;
    }
    if (status == 0) store_record(type, index, data, count, next_history);
  }
  if (status < 0) {
    con::write_line(" ERROR READING MDF[A] FILE");
    std::string line(reinterpret_cast<const char*>(data.data()), 4 * kMdfMaxData);
    std::replace(line.begin(), line.end(), '\0', ' ');
    con::write_line(" " + line);
    poster(status);
  }
  if (channel >= 0) {
    int32_t s = 0;
    fm1400(channel, kelg_files::kKeep, s);
  }
  if (temporary) {
    int32_t s = 0;
    fm1510(binary, kMdfFileType, s);
  }
  return status;
}

// The MDFA converted into a new temporary binary MDF, whose name becomes binpth. False
// when no temporary file could be made or the conversion failed (its file is deleted).
bool convert_mdfa() {
  std::string temporary;
  int32_t channel = kelg_files::create_temporary_mdf(temporary);
  if (channel < 0) {
    poster(channel);
    return false;
  }
  int32_t s = 0;
  fm1400(channel, kelg_files::kKeep, s);
  set_paths(trim_right(std::string_view(cmdfcm.mdapth, kMdfPathLength)), temporary);
  if (s >= 0 && mdfa2b(std::string_view(cmdfcm.mdapth, kMdfPathLength),
                       std::string_view(cmdfcm.binpth, kMdfPathLength)) == 0)
    return true;
  fm1510(counted(temporary), kMdfFileType, s);
  return false;
}

void units_menu(int32_t mode) {
  static const std::string menu = text_array(45, {"       SELECT THE INPUT DATA TYPE",
                                                  "ALL DATA VALUES ARE ENTERED IN INCH UNITS",
                                                  "ALL DATA VALUES ARE ENTERED ON METRIC UNITS"});
  int32_t choice = 0;
  xlint(L(756), choice);
  const int32_t before = L(756);
  es(2, menu, choice, 1, choice, 45);
  xintl(choice, L(756));
  if (mode == 1 && L(756) != before) {
    con::write_line("WARNING: VERIFY ALL DIMENSIONAL DATA IN MDFA");
    con::write_line("(SWITCHING INCH/METRIC MAY CAUSE DATA TRUNCATION)");
  }
}

}  // namespace

void intmdf() {
  each_snapshot_area([](const void* area, void* snap, size_t n) { std::memcpy(snap, area, n); });
}

void getmdf(int32_t& mode, int32_t& status, std::span<char> name) {
  status = -1;
  std::array<char, kMdfPathLength> field;
  if (mode == 1 || mode == 2) {
    ask_name(mode, field);
  } else {
    put_field(field, std::string_view(name.data(), name.size()));
  }
  int32_t n = kMdfPathLength;
  strip(field, n);
  const std::string given(field.data(), static_cast<size_t>(n));

  // The kind of file by its extension, or by the file found for the name without one. The
  // extension keeps the spelling it was given in: file names are case-sensitive here.
  size_t at = 0;
  const kelg_files::Extension kind = kelg_files::find_extension(given, at);
  std::string base = given.substr(0, at);
  std::string extension;
  bool binary = false;
  if (kind == kelg_files::Extension::None) {
    binary = !located(base + ".mdfa") && located(base + ".mdf");
    extension = binary ? ".mdf" : ".mdfa";
  } else {
    binary = kind == kelg_files::Extension::Mdf;
    const size_t length = binary ? 4 : 5;
    extension = given.substr(at, length) + given.substr(at + length, 5);
  }
  if (mode == 0) mode = located(base + extension) ? 1 : 2;

  std::string mdfa = binary ? base + ".mdfa" : base + extension;
  std::string bin = binary ? base + extension : std::string();
  const bool mdfa_found = locate(mdfa);
  const bool bin_found = binary && locate(bin);
  set_paths(mdfa, bin);
  const std::string& shown = binary ? bin : mdfa;

  if (mode == 2) {
    if (binary || mdfa_found) {
      con::write_line("**" + shown + "**");
      con::write_line(binary ? "**.mdf CANNOT BE CREATED**" : "**FILE EXISTS, CANNOT CREATE**");
      return;
    }
    con::write_line("**creating " + shown + "**");
  } else {
    if (!(binary ? bin_found : mdfa_found)) {
      con::write_line("**" + shown + "**");
      con::write_line("**FILE DOES NOT EXIST, CANNOT EDIT**");
      return;
    }
    if (mode == 1) con::write_line("**editing " + shown + "**");
    if (!binary && !convert_mdfa()) {
      con::write_line(" ERROR READING MDF[A] FILE");
      return;
    }
  }

  restore_snapshot();
  if (mode != 2) {
    int32_t channel = -1;
    const cmsg bin_name = counted(imdfcm.bincms.view());
    fm1000(bin_name, kelg_files::kReadAccess, kMdfFileType, channel);
    if (read_records(channel, bin_name, !binary) != 0) return;
    cnvmdf();
  }
  if (mode != -1) units_menu(mode);
  if (!L(756)) {
    if (mode == 2) {
      intmet();
    } else {
      for (int k = 1; k <= kNumM; ++k) M(k) *= kMmPerInch;
    }
  }
  put_field(C(6).subspan(25, 25), std::string_view(cmdfcm.mdapth, 25));
  for (int k = 1; k <= 600; ++k)
    if (I(kCodeTextLength + k) == 0) I(kCodeValid + k) = 0;
  status = 0;
}

void intmet() {
  L(415) = 1;
  L(416) = 1;
  struct MValue { int first, last; double value; };
  static const MValue kM[] = {
      {1, 1, 100.0},    {2, 2, 10000.0},   {3, 3, 1.0},      {4, 4, 99.99},   {5, 5, 0.01},
      {6, 6, 10000.0},  {7, 9, 0.0},       {10, 10, 500.0},  {11, 11, 9999.999},
      {12, 12, 0.001},  {13, 20, 0.0},     {21, 21, 99.99999}, {22, 22, 0.00001},
      {23, 27, 0.0},    {40, 40, 0.01},    {41, 41, 0.001},  {42, 42, 999.99},
      {43, 43, 0.01},   {44, 44, 0.0},     {45, 45, 10.0},   {46, 46, 10000.0},
      {47, 48, 0.0},    {55, 55, 0.019}};
  for (const MValue& v : kM)
    for (int k = v.first; k <= v.last; ++k) M(k) = v.value;
  for (int k = 28; k <= 39; ++k) M(k) = k % 2 == 0 ? 10000.0 : -10000.0;

  struct IValue { int first, last; int32_t value; };
  static const IValue kI[] = {
      {10, 10, 5},    {12, 12, 5},    {14, 14, 5},    {11, 11, 0},    {15, 15, 0},
      {13, 13, 2},    {193, 193, 5},  {214, 227, 3},  {229, 229, 3},  {232, 233, 5},
      {234, 236, 3},  {237, 237, 0},  {267, 267, 3},  {268, 268, 0},  {274, 275, 3},
      {612, 614, 3},  {618, 618, 0},  {980, 980, 5},  {1030, 1030, 5}, {1078, 1078, 4}};
  for (const IValue& v : kI)
    for (int k = v.first; k <= v.last; ++k) I(k) = v.value;
}

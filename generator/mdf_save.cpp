// Saving the machine data as an MDFA in kelg: FILE/TERMINATE and the batch save of -OU
// (flemdf) write the header, every item that differs from the default snapshot (C(111) in
// any case) and the history lines into a temporary binary MDF, which mdfb2a turns into the
// MDFA text; the MDFA replaces an existing file only when the whole conversion succeeded.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>

#include "generator/kelg.h"
#include "generator/kelg_files.h"
#include "generator/menu_kit.h"
#include "include/machine_data.h"
#include "include/mdf_snapshot.h"
#include "post/mdata/mdata.h"
#include "post/output/listing_pages.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/env.h"
#include "syss/shar/text_helpers.h"
#include "syss/vn02/number_fields.h"

using kelg_files::kAbandon;
using kelg_files::kKeep;
using kelg_files::kReadAccess;
using kelg_files::kReplaceAccess;
using kelg_files::padded;

namespace {

// Characters of a real's text with 10 decimals: room for the sign, the 309 integer digits of
// the largest double, the point and the decimals, so that no value is cut.
constexpr int kRealField = 1 + 309 + 1 + 10;

// ---- MDFA lines

std::string digits_of(int32_t value) {
  char field[12];
  xintc(value, field);
  return std::string(trim_right(std::string_view(field, sizeof field)));
}

// A real with 10 decimals, its trailing zeros cut but one more character kept.
std::string real_text(double value) {
  std::array<char, kRealField> field;
  xrealc(value, 10, field);
  const std::string_view text = trim_right(std::string_view(field.data(), field.size()));
  size_t n = text.size();
  while (n > 0 && text[n - 1] == '0') --n;
  return std::string(text.substr(0, std::min(n + 1, text.size())));
}

// The value of a text line: its trailing blanks cut, one character after the comma kept.
// A value that ends with a comma gets a blank after it: a C or H line that ends with a
// comma is read as continued on the next line.
std::string text_value(std::string_view text) {
  std::string v(trim_right(text));
  if (v.empty() || v.back() == ',') v += ' ';
  return v;
}

// ---- The binary MDF being written

struct RecordWriter {
  int32_t channel;
  int32_t status = 0;

  // One record: its header words and the data words; false after a failed write.
  bool put(int32_t type, int32_t index, const int32_t* data, int32_t count) {
    std::array<int32_t, 3 + kMdfMaxData> words{};
    words[0] = count + 3;
    words[1] = type;
    words[2] = index;
    std::memcpy(words.data() + 3, data, sizeof(int32_t) * static_cast<size_t>(count));
    fm1201(channel, count + 3, words.data(), status);
    return status >= 0;
  }
  // A text record: the characters packed four to a word, the last word blank-filled.
  bool put_text(int32_t type, int32_t index, std::string_view text) {
    std::array<int32_t, kMdfMaxData> data;
    std::memset(data.data(), ' ', sizeof data);
    const size_t n = std::min(text.size(), sizeof data);
    std::memcpy(data.data(), text.data(), n);
    return put(type, index, data.data(), static_cast<int32_t>((n + 3) / 4));
  }
  bool put_double(int32_t type, int32_t index, double value) {
    int32_t data[2];
    std::memcpy(data, &value, sizeof value);
    return put(type, index, data, 2);
  }
};

// The line of a failed record write and the status text.
void write_failed(const std::string& what, int32_t status) {
  con::write_line(" Error writing MDF " + what);
  poster(status);
}

std::string real_shown(double value) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

std::string item_shown(char letter, int k, const std::string& value) {
  return std::string("data: ") + letter + "(" + std::to_string(k) + ") = " + value;
}

bool c_item_differs(int k) {
  const int from = chrcom.start[k - 1] - 1;
  return std::memcmp(ccomon.text + from, cmdfcm.csnap + from, static_cast<size_t>(C_length(k))) != 0;
}

// The header, the items that differ from the snapshot and the history lines. Stops at the
// first failed write (reported with its status); false then.
bool write_records(RecordWriter& out) {
  std::string header = "$$KELG REL = ";
  header += trim_right(C_view(490));
  header += L(756) ? ", DATA UNITS = inches" : ", DATA UNITS = millimeters";
  if (!out.put_text(3, 0, header)) {
    write_failed("header", out.status);
    return false;
  }
  for (int k = 1; k <= kNumI; ++k)
    if (I(k) != imdfcm.isnap[k - 1] && !out.put(1, k, &I(k), 1)) {
      write_failed(item_shown('I', k, std::to_string(I(k))), out.status);
      return false;
    }
  for (int k = 1; k <= kNumR; ++k)
    if (R(k) != rmdfcm.rsnap[k - 1] && !out.put_double(2, k, R(k))) {
      write_failed(item_shown('R', k, real_shown(R(k))), out.status);
      return false;
    }
  for (int k = 1; k <= kNumC; ++k)
    if ((k == 111 || c_item_differs(k)) && !out.put_text(3, k, C_view(k))) {
      write_failed(item_shown('C', k, std::string(C_view(k))), out.status);
      return false;
    }
  for (int k = 1; k <= kNumL; ++k) {
    if (L(k) == lmdfcm.lsnap[k - 1]) continue;
    const char* word = L(k) ? "T   " : "F   ";
    int32_t data = 0;
    std::memcpy(&data, word, 4);
    if (!out.put(4, k, &data, 1)) {
      write_failed(item_shown('L', k, std::to_string(data)), out.status);
      return false;
    }
  }
  for (int k = 1; k <= kNumM; ++k)
    if (M(k) != rmdfcm.msnap[k - 1] && !out.put_double(5, k, M(k))) {
      write_failed(item_shown('M', k, real_shown(M(k))), out.status);
      return false;
    }
  for (int k = 1; k <= kNumH && static_cast<unsigned char>(H(k)[0]) > ' '; ++k)
    if (!out.put_text(6, k, std::string_view(H(k).data(), kHistoryLength))) {
      write_failed("history #" + std::to_string(k), out.status);
      return false;
    }
  return true;
}

// ---- The dialogue of FILE/TERMINATE

// A text without any blank (strip).
std::string squeezed(std::string_view text) {
  std::string s(text);
  int32_t n = static_cast<int32_t>(s.size());
  strip(s, n);
  return s.substr(0, static_cast<size_t>(n));
}

// The title of the FILE/TERMINATE menus with the first 22 characters of the path.
std::string menu_title(std::string_view path) {
  return padded("     FILE/TERMINATE    FILE", 28) + padded(path, 22);
}

// A two-item menu without a default, shown until the answer is 1 or 2.
int32_t ask_two(const std::string& title, const char* first, const char* second, int32_t clear) {
  const std::string menu = text_array(50, {title, first, second});
  int32_t choice = 0;
  do es(2, menu, 0, clear, choice, 50);
  while (choice != 1 && choice != 2);
  return choice;
}

// The revision comment: asked until the answer compares greater than blanks (its first
// character that is not a blank is above a blank). It has no default: at the end of the
// input the run ends.
std::string ask_comment() {
  for (;;) {
    con::write_line("REVISION COMMENT[24 characters <CR>]?");
    std::array<char, kHistoryLength> answer;
    answer.fill(' ');
    const con::Answer a = con::read_record(answer);
    if (a == con::Answer::End) con::end_run_at_end_of_input();
    if (a != con::Answer::Read) continue;
    const std::string_view text(answer.data(), answer.size());
    const size_t first = text.find_first_not_of(' ');
    if (first != std::string_view::npos && static_cast<unsigned char>(text[first]) > ' ')
      return std::string(text);
  }
}

void add_revision_line(std::string_view date, std::string_view time) {
  const std::string comment = ask_comment();
  cmsg login;
  int32_t status = 0;
  fm1920(12, login, status);
  int32_t free_line = 0;
  for (int k = 1; k <= kNumH && free_line == 0; ++k)
    if (H(k)[0] == ' ') free_line = k;
  const char* previous = free_line == 1 ? nullptr : H(free_line == 0 ? kNumH : free_line - 1).data();
  store_history_line(revision_line(previous, status >= 0 ? login.view() : std::string_view(), date,
                                   time, C_view(490), C_view(6), comment));
}

void not_saved(std::string_view path) { con::write_line("**" + std::string(path) + " NOT SAVED**"); }

// Writes the MDFA of the path through a new temporary binary MDF. In an interactive save
// the user is asked before an existing file is replaced (and may name another one, which
// path and title then hold) and, with VNRX_VPO_REV_HISTORY, for a revision comment.
bool save(bool interactive, std::string& path, std::string& title) {
  std::string temporary;
  RecordWriter out{kelg_files::create_temporary_mdf(temporary)};
  if (out.channel < 0) {
    poster(out.channel);
    not_saved(path);
    return false;
  }
  kelg_files::put_field(cmdfcm.binpth, temporary);
  cmsg_ftn_convert_char_to_cmsg(temporary, kMdfPathLength, imdfcm.bincms);
  colset();
  I(8005) = revcom;
  C_set(490, C_view(489));
  std::array<char, 9> date;
  std::array<char, 5> time;
  dtetme(date, time);
  C_set(112, std::string_view(date.data(), date.size()));

  if (interactive) {
    int32_t exists = 1;
    fm1500(counted(path), kMdfaFileType, exists);
    if (exists == 0 && ask_two("NAME ALREADY EXISTS. OVERWRITE?", "YES", "NO", 1) == 2) {
      nammdf();
      path = squeezed(imdfcm.mdacms.view());
      title = menu_title(path);
    }
    con::write_line("SAVING " + title.substr(28, 22));
    if (ENV_translate_variable("VNRX_VPO_REV_HISTORY") != nullptr)
      add_revision_line(std::string_view(date.data(), date.size()), std::string_view(time.data(), time.size()));
  }

  int32_t status = 0;
  if (!write_records(out)) {
    fm1400(out.channel, kAbandon, status);
    not_saved(path);
    return false;
  }
  fm1400(out.channel, kKeep, status);
  if (status < 0) {
    poster(status);
    not_saved(path);
    return false;
  }
  const int32_t converted = mdfb2a(temporary, path);
  fm1510(counted(temporary), kMdfFileType, status);
  if (converted != 0) {
    not_saved(path);
    return false;
  }
  return true;
}

// The name up to its first character that is not above a blank, for the messages.
std::string_view message_name(std::string_view name) {
  size_t n = 0;
  while (n < name.size() && static_cast<unsigned char>(name[n]) > ' ') ++n;
  return name.substr(0, n);
}

void open_failed(std::string_view name, const char* reason, int32_t status) {
  con::write_line("*********" + std::string(message_name(name)) + "*********");
  con::write_line(reason);
  poster(status);
}

// The lines of the binary MDF on its channel into the MDFA on its channel: 0 at the end
// of the binary file, else the status that ended the conversion.
int32_t convert_records(int32_t binary, int32_t text) {
  std::array<int32_t, kMdfMaxData> data;
  int32_t version = 0;
  for (;;) {
    int32_t count = 0, type = 0, index = 0, status = 0;
    redmdf(binary, count, type, index, data, status);
    if (status == kMdfEndOfFile) return 0;
    if (status == kMdfInvalidRecord) continue;
    if (status < 0) return status;
    const std::string index_digits = digits_of(index);
    if (index_digits.empty()) {
      con::write_line(" BAD DATA, NULL INDEX");
      return 1;
    }
    if (type == 1 && index == 8005) version = data[0];
    const std::string line = mdfa_line(type, index, std::span<const int32_t>(data.data(), data.size()),
                                       count, version);
    if (line.empty()) {
      con::write_line(" INVLAID RECORD FORMAT IN MDF FILE");
      con::write_line(" RECORD " + padded(index_digits, 5) + " WILL BE IGNORED");
      continue;
    }
    if (line == " ") {
      con::write_line(" VALUE TOO LONG FOR AN MDFA LINE: " + std::string(type == 2 ? "R(" : "M(") +
                      index_digits + ")");
      return 1;
    }
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    fm1210(text, static_cast<int32_t>(line.size()), line.data(), status);
    if (status < 0) return status;
  }
}

}  // namespace

std::string mdfa_line(int32_t type, int32_t index, std::span<const int32_t> data, int32_t count,
                      int32_t version) {
  const size_t words = static_cast<size_t>(std::clamp<int32_t>(count, 0, static_cast<int32_t>(data.size())));
  const std::string_view text(reinterpret_cast<const char*>(data.data()), 4 * words);
  std::string line;
  switch (type) {
    case 1:
      line = "I" + digits_of(index) + "," + digits_of(data[0]);
      break;
    case 2:
    case 5: {
      double value = 0.0;
      if (words >= 2) std::memcpy(&value, data.data(), sizeof value);
      line = (type == 2 ? "R" : "M") + digits_of(index) + "," + real_text(value);
      break;
    }
    case 3:
      if (index > 1107 && version < 1300) line = "H" + digits_of(index - 1107) + "," + text_value(text);
      else line = "C" + digits_of(index) + "," + text_value(text);
      break;
    case 4: {
      const std::string_view t = text.substr(0, 2);
      const char* value = t.find_first_of("Tt") != std::string_view::npos   ? "T"
                          : t.find_first_of("Ff") != std::string_view::npos ? "F"
                                                                            : " ";
      line = "L" + digits_of(index) + "," + value;
      break;
    }
    case 6:
      line = "H" + digits_of(index) + "," + text_value(text);
      break;
    default:
      return std::string();
  }
  // A real too long for a line (a value of some 250 integer digits or more) cannot be
  // written: cutting it would write another value.
  if ((type == 2 || type == 5) && line.size() > kMdfMaxLine) return std::string(1, ' ');
  line.resize(std::min<size_t>((line.size() + 3) / 4 * 4, kMdfMaxLine), ' ');
  return line;
}

std::string revision_line(const char* previous, std::string_view login, std::string_view date,
                          std::string_view time, std::string_view version,
                          std::string_view c6, std::string_view comment) {
  int32_t number = 1;
  if (previous != nullptr) {
    number = (previous[0] - '0') * 100 + (previous[1] - '0') * 10 + (previous[2] - '0') + 1;
    if (number < 1 || number > 999) number = 1;
  }
  std::string line(3, '0');
  const std::string digits = std::to_string(number);
  line.replace(3 - digits.size(), digits.size(), digits);
  line += ' ';
  line += padded(login, 9);
  const std::string d = padded(date, 9);
  line += " " + d.substr(0, 2) + d.substr(3, 3) + d.substr(7, 2) + " " + padded(time, 5) + " ";
  line += padded(squeezed(version), 6);
  const std::string name = padded(c6, 50);
  const size_t point = name.find('.', 26);
  line += padded(point != std::string::npos && point <= 35 ? name.substr(25, point - 25) : name.substr(25, 10), 10);
  line += ' ';
  line += padded(comment, 24);
  line += ' ';
  return line;
}

int32_t store_history_line(std::string_view line) {
  for (int k = 1; k <= kNumH; ++k)
    if (H(k)[0] == ' ') {
      kelg_files::put_field(H(k), line);
      return k;
    }
  std::memmove(hcomon.line[0], hcomon.line[1], sizeof hcomon.line[0] * (kNumH - 1));
  kelg_files::put_field(H(kNumH), line);
  return kNumH;
}

bool flemdf(int32_t mode, std::span<const char> name, int32_t& cont) {
  const bool interactive = mode >= 0;
  std::string path;
  int32_t choice = 1;
  if (interactive) {
    path = squeezed(imdfcm.mdacms.view());
    choice = ask_two(menu_title(path), "SAVE CURRENT MDFA", "DO NOT SAVE MDFA", 1);
  } else {
    path = squeezed(std::string_view(name.data(), name.size()));
    size_t at = 0;
    switch (kelg_files::find_extension(path, at)) {
      case kelg_files::Extension::Mdfa:
        break;
      case kelg_files::Extension::Mdf:
        con::write_line("**" + path + "**");
        con::write_line("**.mdf CANNOT BE CREATED**");
        return false;
      case kelg_files::Extension::None:
        path += ".mdfa";
        break;
    }
    kelg_files::put_field(C(6).subspan(25, 25), path);
    kelg_files::put_field(cmdfcm.mdapth, path);
    cmsg_ftn_convert_char_to_cmsg(path, kMdfPathLength, imdfcm.mdacms);
  }

  std::string title = menu_title(path);
  const bool saved = choice == 1 && save(interactive, path, title);
  if (interactive &&
      ask_two(title, "CONTINUE EDITING CURRENT MDFA", "TERMINATE EDITING SESSION", 0) == 2)
    cont = 0;
  return saved;
}

int32_t mdfb2a(std::string_view binary_name, std::string_view mdfa_name) {
  int32_t binary = -1;
  fm1000(counted(binary_name), kReadAccess, kMdfFileType, binary);
  if (binary < 0) {
    open_failed(binary_name, " **BINARY MDF NOT FOUND**", binary);
    return binary;
  }
  int32_t text = -1;
  fm1010(counted(mdfa_name), kReplaceAccess, kMdfaFileType, text);
  int32_t status = 0;
  if (text < 0) {
    const int32_t failed = text;
    fm1400(binary, kKeep, status);
    open_failed(mdfa_name, " **ASCII MDFA OPEN ERROR**", failed);
    return failed;
  }
  fm1441(text, 8, kMdfMaxLine, status);

  const int32_t converted = convert_records(binary, text);
  fm1400(binary, kKeep, status);
  if (converted != 0) {
    // An early end: the MDFA is abandoned, so that a file of that name keeps its content.
    fm1400(text, kAbandon, status);
    poster(converted);
    return converted;
  }
  fm1400(text, kKeep, status);
  if (status < 0) poster(status);
  return status < 0 ? status : 0;
}

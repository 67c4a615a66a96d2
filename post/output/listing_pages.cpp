// Listing pages: the page header, the title page, the tool list, the end report, the
// number text of the report and the date and time of the run.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/output/listing_internal.h"
#include "post/output/output_areas.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "syss/mach/mach.h"
#include "syss/shar/arg.h"
#include "syss/shar/env.h"
#include "syss/vn02/number_fields.h"
#include "syss/shar/text_helpers.h"

using namespace outfiles;

lsthdr_area lsthdr;
static_assert(sizeof lsthdr.part_seen == sizeof headr1.part_name && sizeof lsthdr.mdf_seen == sizeof file2.mdf_name);

namespace {

constexpr int kLine = kListingColumns;

std::string_view c_trimmed(int k) { return trim_right(C_view(k)); }

// A text field of a state area: up to its first NUL (an area not yet filled holds zero
// bytes), trailing blanks dropped.
std::string_view field_text(const char* field, size_t size) {
  const void* nul = std::memchr(field, '\0', size);
  const size_t n = nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - field) : size;
  return trim_right(std::string_view(field, n));
}

std::string_view after_last_separator(std::string_view name) {
  const size_t p = name.find_last_of("/\\");
  return p == std::string_view::npos ? name : name.substr(p + 1);
}

// One line written as a listing line of the page: counted.
void header_line(std::string_view text) {
  listing_to_destination(listing_line(text));
  headr2.line_counter += 1;
}

// ---- The header lines, built for each machine-data file and part name -------------------


int listing_width() { return std::clamp(I(589), 1, kLine); }

void build_header_lines(std::string_view mdf) {
  lsthdr_area& h = lsthdr;
  std::memset(h.mdf, ' ', sizeof h.mdf);
  if (!mdf.empty()) std::memcpy(h.mdf, mdf.data(), std::min(mdf.size(), sizeof h.mdf));
  h.built = true;
  const int w = listing_width();
  h.width = w;
  const std::string_view part(h.part_name, static_cast<size_t>(h.part_length));
  std::string file(after_last_separator(mdf));
  file += ", V";
  file += c_trimmed(490);
  file += ", ";
  file += c_trimmed(112);
  const std::string_view machine = trim_right(C_view(6).substr(0, 24));
  const int m = static_cast<int>(part.size());
  const int l = static_cast<int>(machine.size());
  const int hl = static_cast<int>(file.size());
  std::string one, two;
  if (hl + l + m + 12 < w - 19) {
    one = std::string(part) + " :: " + std::string(machine) + " :: " + file + " :: ";
  } else if (l + m + 8 < w - 19) {
    one = std::string(part) + " :: " + std::string(machine) + " :: ";
    two = file;
  } else {
    const int room = std::max(0, w - 24);
    one = std::string(part.substr(0, static_cast<size_t>(std::min(m, room)))) + " :: ";
    two = std::string(machine) + " :: " + file;
  }
  h.line1 = LineBuffer();
  h.line2 = LineBuffer();
  h.line1.put(1, one, w);
  h.line2.put(1, two, w);
  h.line1.put(w - 19, std::string("VPO V") + std::string(c_trimmed(489)), std::max(w - 9, 0));
}

// The heading of the listing value columns (blank when no column is printed).
LineBuffer value_column_heading() {
  LineBuffer line;
  int col = I(8107);
  for (int c = 1; c <= 10; ++c) {
    if (L(386 + c) == 0) continue;
    int source = c;
    if (c == 3 && I(1) == 0) source = 4;  // a lathe heads column 3 as column 4
    std::string label;
    int length = std::clamp(headr2.label_lengths[source - 1], 0, 5);
    if (source == 5 || source == 6) {
      label = "ABS-" + std::string(c_trimmed(source == 5 ? 25 : 26));
      length = std::clamp(headr2.label_lengths[source - 1], 0, static_cast<int>(label.size()));
    } else {
      label.assign(headr1.labels[source - 1], 5);
    }
    label.resize(static_cast<size_t>(length));
    if (I(590 + c) < length) I(590 + c) = length;
    const int width = std::max(I(590 + c), 0);
    const int spare = width - length;
    line.put(col + (spare + 1) / 2, label);
    col += width + std::max(I(641), 0);
  }
  return line;
}

// The inputs of value_column_heading as they are now; false when a name is too long to be
// kept.
bool heading_inputs(HeadingInputs& in) {
  in = HeadingInputs{};  // every byte: the members leave no padding
  in.first = I(8107);
  in.machine = I(1);
  in.spacing = I(641);
  for (int c = 1; c <= 10; ++c) {
    in.printed[c - 1] = L(386 + c);
    in.widths[c - 1] = I(590 + c);
  }
  std::memcpy(in.label_lengths, headr2.label_lengths, sizeof in.label_lengths);
  std::memcpy(in.labels, headr1.labels, sizeof in.labels);
  for (int k = 0; k < 2; ++k) {
    const std::string_view name = c_trimmed(25 + k);
    if (name.size() > sizeof in.names[k]) return false;
    in.name_lengths[k] = static_cast<int32_t>(name.size());
    if (!name.empty()) std::memcpy(in.names[k], name.data(), name.size());
  }
  return true;
}

// The heading of the value columns, made again only when its inputs changed: made from the
// same inputs it is the same, and the widths it raised to the labels' lengths are already
// at least those, so that making it again would change nothing.
const LineBuffer& kept_value_column_heading() {
  lsthdr_area& h = lsthdr;
  HeadingInputs now;
  const bool known = heading_inputs(now);
  if (!known || !h.heading_known || !(now == h.heading_inputs)) {
    h.heading = value_column_heading();
    h.heading_known = known && heading_inputs(h.heading_inputs);
    return h.heading;
  }
#ifdef VNRX_CHECK_TRACKING
  // The check build: the heading made again must be the kept one and leave the widths.
  const LineBuffer fresh = value_column_heading();
  HeadingInputs after;
  heading_inputs(after);
  if (std::memcmp(fresh.c, h.heading.c, sizeof fresh.c) != 0 || !(after == h.heading_inputs)) {
    std::fprintf(stderr, "listing: the kept heading of the value columns is not that of its inputs\n");
    std::abort();
  }
#endif
  return h.heading;
}

// ---- Block letters of the title page -----------------------------------------------------

struct TitleGlyphs {
  char rows[kTitleRows][kTitleColumns];
  TitleGlyphs() {
    std::memset(rows, ' ', sizeof rows);
    for (int r = 0; r < kTitleRows; ++r) {
      // V: two strokes 8 wide that close in by one column every second row.
      const int s = r / 2;
      fill(r, 0, s, s + 7, 'V');
      fill(r, 0, 19 - s, 26 - s, 'V');
      // P: the stem, and a bowl of rows 1..12 whose outer corners are cut.
      fill(r, 1, 0, 7, 'P');
      if (r <= 2) fill(r, 1, 0, 23 + r, 'P');
      else if (r <= 8) fill(r, 1, 19, 26, 'P');
      else if (r <= 11) fill(r, 1, 0, 34 - r, 'P');
      // O: strokes on all four sides, each corner cut by three, two and one columns.
      if (r <= 2) fill(r, 2, 3 - r, 23 + r, 'O');
      else if (r >= 17) fill(r, 2, r - 16, 42 - r, 'O');
      else {
        fill(r, 2, 0, 7, 'O');
        fill(r, 2, 19, 26, 'O');
      }
    }
  }
  void fill(int row, int glyph, int from, int to, char letter) {
    for (int k = from; k <= to; ++k) rows[row][glyph * 28 + k] = letter;
  }
};

const TitleGlyphs& glyphs() {
  static const TitleGlyphs g;
  return g;
}

// The CL file as the title page names it.
std::string title_cl_file() {
  const std::string_view name = filenm.cl_file.view();
  int32_t status = 0;
  const char* defo = ARG_get_switch("DEFO", 4, &status);
  if (status == 0 || status == 1) {
    std::string text = defo != nullptr ? defo : "";
    const std::string_view base = after_last_separator(name);
    std::string upper(base);
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const char* ext : {".CLS", ".CLF", ".ISO"}) {
      const size_t p = upper.find(ext);
      if (p != std::string::npos) {
        text += base.substr(p, 4);
        break;
      }
    }
    return text;
  }
  std::string text(name);
  const char* tmp = ENV_translate_variable("VNRX_TMP_DIR");
  if (tmp != nullptr && *tmp != '\0') {
    const size_t p = text.find(tmp);
    if (p != std::string::npos) {
      size_t n = std::strlen(tmp);
      if (p + n < text.size() && (text[p + n] == '/' || text[p + n] == '\\' || text[p + n] == ':')) ++n;
      text.erase(p, n);
    }
  }
  return text;
}

// Two columns, right-aligned, no leading zero.
void two_columns(int value, char* out) {
  value = std::abs(value) % 100;
  out[0] = value >= 10 ? static_cast<char>('0' + value / 10) : ' ';
  out[1] = static_cast<char>('0' + value % 10);
}

// A report figure: digits, decimals, leading zeros removed, point as asked.
std::string report_number(double value, int32_t digits, int32_t decimals, int32_t point) {
  char field[24];
  int32_t total = digits, overflow = 0;
  xlrcs(value, total, decimals, 2, point, field, overflow);
  return std::string(trim_right(std::string_view(field, sizeof field)));
}

void new_paper_page() {
  headr2.page_number += 1;
  store_page_text();
}

}  // namespace

namespace outfiles {

void reset_header_lines() { lsthdr = lsthdr_area(); }

void store_page_text() {
  std::memset(headr1.page, ' ', sizeof headr1.page);
  xintc(headr2.page_number, std::span<char>(headr1.page, sizeof headr1.page));
}

}  // namespace outfiles

std::string_view title_row(int row) {
  if (row < 1 || row > kTitleRows) return {};
  return std::string_view(glyphs().rows[row - 1], kTitleColumns);
}

void dtetme(std::span<char> date, std::span<char> time) {
  static const char kMonths[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  int32_t hour = 0, minute = 0, second = 0, month = 0, day = 0, year = 0;
  clkdr(hour, minute, second, month, day, year);
  char d[9], t[8];
  std::memset(d, ' ', sizeof d);
  std::memset(t, ' ', sizeof t);
  two_columns(day, d);
  if (month >= 1 && month <= 12) std::memcpy(d + 3, kMonths + 3 * (month - 1), 3);
  two_columns(year, d + 7);
  two_columns(hour, t);
  t[2] = ':';
  two_columns(minute, t + 3);
  for (size_t k = 0; k < date.size(); ++k) date[k] = k < sizeof d ? d[k] : ' ';
  for (size_t k = 0; k < time.size(); ++k) time[k] = k < sizeof t ? t[k] : ' ';
}

void header() {
  headr2.page_number += 1;
  store_page_text();
  if (headr2.page_number == 1) {
    if (I(749) != 3) title();
  } else {
    listing_form_feed();
  }
  lsthdr_area& h = lsthdr;
  // The part name and the machine-data file as the last header found them, byte for byte:
  // the part is not new and the header lines hold (they were built, or found to hold, for
  // these names then).
  const bool names_unchanged = h.started && std::memcmp(h.part_seen, headr1.part_name, sizeof h.part_seen) == 0 &&
                               std::memcmp(h.mdf_seen, file2.mdf_name, sizeof h.mdf_seen) == 0;
#ifdef VNRX_CHECK_TRACKING
  if (names_unchanged &&
      (!h.built ||
       field_text(headr1.part_name, sizeof headr1.part_name) !=
           std::string_view(h.part_name, static_cast<size_t>(h.part_length)) ||
       field_text(file2.mdf_name, sizeof file2.mdf_name) != trim_right(std::string_view(h.mdf, sizeof h.mdf)))) {
    std::fprintf(stderr, "listing: the header lines kept for the names seen are not those of the names\n");
    std::abort();
  }
#endif
  if (!names_unchanged) {
    // The part name of the page is the one PARTNO gave last: a new part's pages carry its name.
    const std::string_view part = field_text(headr1.part_name, sizeof headr1.part_name);
    const bool new_part = !h.started || part != std::string_view(h.part_name, static_cast<size_t>(h.part_length));
    if (new_part) {
      if (!part.empty()) std::memcpy(h.part_name, part.data(), part.size());
      h.part_length = static_cast<int>(part.size());
      h.started = true;
    }
    const std::string_view mdf = field_text(file2.mdf_name, sizeof file2.mdf_name);
    if (!h.built || new_part || mdf != trim_right(std::string_view(h.mdf, sizeof h.mdf))) build_header_lines(mdf);
    std::memcpy(h.part_seen, headr1.part_name, sizeof h.part_seen);
    std::memcpy(h.mdf_seen, file2.mdf_name, sizeof h.mdf_seen);
  }
  const int w = h.width;
  char page[5 + sizeof headr1.page] = {'P', 'A', 'G', 'E', ' '};
  std::memcpy(page + 5, headr1.page, sizeof headr1.page);
  h.line1.put(w - 7, std::string_view(page, sizeof page), w);
  header_line(h.line1.view(w));
  if (!h.line2.blank()) header_line(h.line2.view(w));
  if (L(413) == 0) header_line(c_trimmed(7));
  if (L(437) != 0) {
    const LineBuffer& heading = kept_value_column_heading();
    if (!heading.blank()) header_line(heading.view());
  }
}

void title() {
  if (I(749) != 1 && I(749) != 2) return;
  for (int r = 1; r <= kTitleRows; ++r) listing_to_paper(listing_line(title_row(r)));
  for (int k = 0; k < 5; ++k) listing_to_paper(" ");
  dtetme(timdt.date, timdt.time);
  const std::string cl = title_cl_file();
  const std::string_view mdf = field_text(file2.mdf_name, sizeof file2.mdf_name);
  const std::string lines[7] = {
      "VPO EXECUTION DATE " + std::string(trim_right(std::string_view(timdt.date, 9))),
      "VPO EXECUTION TIME " + std::string(trim_right(std::string_view(timdt.time, 8))),
      "VPO VERSION        " + std::string(c_trimmed(489)),
      "MDF[A] VERSION     " + std::string(c_trimmed(490)),
      "CL FILE            " + cl,
      "MDF FILE           " + std::string(mdf.substr(0, 100)),
      "MDF FILE DATE      " + std::string(c_trimmed(112)),
  };
  for (const std::string& line : lines) {
    listing_to_paper(listing_line(line));
    listing_to_paper(" ");
  }
  listing_form_feed();
}

void tlprnt(std::string_view line) {
  if (page_full() && I(749) > 0) {
    headr2.line_counter = 0;
    new_paper_page();
    listing_form_feed();
  }
  listing_to_destination(listing_line(line));
  headr2.line_counter += 1;
}

void toolst() {
  if (I(1) == 3) return;
  if ((first_listing_line_pending() || page_full()) && I(749) > 0) {
    new_paper_page();
    if (headr2.page_number == 1) {
      if (I(749) != 3 && L(834) == 0) title();
    } else {
      listing_form_feed();
    }
    headr2.line_counter = 0;
  }
  const std::string stars9(9, '*');
  tlprnt(stars9 + std::string(9, ' ') + "TOOL LIST" + std::string(9, ' ') + stars9);
  tlprnt(" ");
  const int count = std::min(ippmsc.at(kIppmscToolCount), kToolListSize);
  const int digits = std::clamp(I(164), 0, 23);
  for (int k = 1; k <= count; ++k) {
    LineBuffer line;
    line.put(1, "TOOL NUMBER");
    char number[24];
    double tool = rppmsc.at(kRppmscToolNumbers + k - 1);
    int32_t total = I(164), overflow = 0;
    xlrcs(tool, total, I(239), I(314), L(37), std::span<char>(number, static_cast<size_t>(digits + 1)),
          overflow);
    line.put(15, std::string_view(number, static_cast<size_t>(digits + 1)));
    const int part = 15 + digits + 1;  // first column of the minutes part
    line.put_ending(part + 10, report_number(rppmsc.at(kRppmscToolMinutes + k - 1), 8, 2, 1));
    line.put(part + 15, "MINUTES");
    tlprnt(line.view(part + 21));
  }
  tlprnt(" ");
  tlprnt(std::string(45, '*'));
}

void xrealc1(double value, int32_t d, std::span<char> text) {
  xrealc(value, d, text);
  const int32_t code = I(8014);
  const char point = code >= 0 && code <= 255 ? static_cast<char>(code) : ' ';
  for (char& ch : text)
    if (ch == '.') ch = point;
}

void endmsg() {
  const std::string stars(72, '*');
  if (I(136) - headr2.line_counter < 20) {
    if (I(749) == 3) {
      prnter(" ");
    } else {
      headr2.line_counter = 0;
      prnter(std::string_view("\f", 1));
    }
  }
  prnter(" ");
  prnter(stars);
  prnter(" ");
  if (I(1166) == 0) {
    LineBuffer report;
    report.put(3, "MACHINE TIME =         MINUTES");
    report.put_ending(3 + 21, report_number(rmtdat.machining_time, 6, 2, 1));
    const double feet = rppmsc.at(kRppmscTapeLength);
    if (L(416) != 0) {
      report.put(35, "TAPE USED =         MM");
      report.put_ending(35 + 16, report_number(feet * 304.8, 6, 0, 1));
    } else {
      report.put(35, "TAPE USED =         FEET");
      report.put_ending(35 + 18, report_number(feet, 6, 2, 1));
    }
    report.put(62, "ERRORS    ");
    report.put(62 + 7, report_number(rppmsc.at(kRppmscMessageCount), 3, 0, 0), 71);
    prnter(report.view(71));
    prnter(" ");
    prnter("  COORDINATE AXIS TRAVEL - MINIMUM         MAXIMUM         TOTAL");
    auto axis_line = [](int r, double minimum, double maximum, double total) {
      LineBuffer line;
      const int letters = std::clamp(I(kRegisterNameLength + r), 0, 12);
      line.put(5, trim_right(C_view(kRegisterName + r).substr(0, static_cast<size_t>(letters))), 32);
      const int decimals = I(kRegisterDecimals + r);
      char field[16];
      const double values[3] = {minimum, maximum, total};
      for (int k = 0; k < 3; ++k) {
        xrealc1(values[k], decimals, field);
        line.put(33 + 16 * k, std::string_view(field, sizeof field));
      }
      prnter(line.view(71));
    };
    for (int r : {1, 2, 3, 7, 8, 9}) {
      if (I(kRegisterValid + r) != 1) continue;
      const int axis = r <= 3 ? r - 1 : 2;  // addresses 7 to 9 travel with the third axis
      const double lo = rmtdat.min_travel[axis], hi = rmtdat.max_travel[axis];
      axis_line(r, lo, hi, std::fabs(hi - lo));
    }
    for (int k = 1; k <= 2; ++k) {
      const int r = (I(1) == 3 ? 20 : 16) + k;
      if (I(kRegisterValid + r) != 1) continue;
      double lo = rmtdat.min_travel[2 + k], hi = rmtdat.max_travel[2 + k];
      const double total = std::fabs(hi - lo);
      const int mode = I(1291 + k);
      if (mode == 1) {
        lo = lo < -360.0 ? 360.0 : lo + 360.0;
        if (hi > 360.0) hi = 360.0;
      } else if (mode == 7) {
        lo = lo > 360.0 ? 360.0 : 360.0 - lo;
        hi = hi < -360.0 ? 360.0 : std::fabs(hi);
      }
      axis_line(r, lo, hi, total);
    }
  }
  prnter(" ");
  prnter(stars);
  rppmsc.at(kRppmscMessageCount) = 0.0;
  rppmsc.at(kRppmscTapeLength) = 0.0;
}

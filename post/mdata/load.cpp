// Loading a binary MDF over the defaults and turning the loaded data into the form the
// run works with: the listing widths, the upgrade of files written by older versions,
// the axis lists, the head of a production centre, metric M items, the coordinate mode
// and the first sequence number.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/mdata/mdf_channel.h"
#include "syss/console/console.h"
#include "syss/shar/cmsg.h"
#include "syss/shar/text_helpers.h"

MdataOutputRoutines mdata_output;

namespace {

constexpr double kMmPerInch = 25.4;

void copy_c(int to, int from) { C_set(to, C_view(from)); }

bool c_equals(int k, std::string_view text) {
  std::string_view v = C_view(k);
  const size_t last = v.find_last_not_of(' ');
  return v.substr(0, last == std::string_view::npos ? 0 : last + 1) == text;
}

bool c_blank(int k) { return C_view(k).find_first_not_of(' ') == std::string_view::npos; }

// The text of a text record: count words of four characters, trailing characters of
// code 0 and above 127 dropped.
std::string_view record_text(std::span<const int32_t> data, int32_t count, std::array<char, 4 * kMdfMaxData>& buf) {
  const int32_t words = std::clamp<int32_t>(count, 0, kMdfMaxData);
  std::memcpy(buf.data(), data.data(), static_cast<size_t>(4 * words));
  int32_t n = 4 * words;
  while (n > 0 && (buf[n - 1] == '\0' || static_cast<unsigned char>(buf[n - 1]) > 127)) --n;
  return std::string_view(buf.data(), static_cast<size_t>(n));
}

// The end of block appended to text after column n, by the rules of the block output
// (used while the output library has not installed its own routine).
void end_of_block(std::span<char> text, int32_t& n) {
  auto put = [&](std::string_view s) {
    for (char ch : s)
      if (n < static_cast<int32_t>(text.size())) text[n++] = ch;
  };
  auto c_part = [&](int k, int32_t count) {
    put(C_view(k).substr(0, static_cast<size_t>(std::clamp<int32_t>(count, 0, C_length(k)))));
  };
  for (int32_t j = 0; j < I(1686); ++j) put(" ");
  if (L(687) && !L(812)) put("$");
  if (L(579)) return;
  if (L(414)) {
    if (L(749) || L(750) || L(751) || L(752)) c_part(424, I(1752));
    else put("<EOB>");
    return;
  }
  if (L(417) && L(418)) put("<CR><LF>");
  else if (L(418)) put("<LF>");
  else if (L(417)) put("<CR>");
  else c_part(424, I(1752));
}

// Step 12 of the upgrade of a file without a version: the start line built from the
// old start-of-program items.
void build_start_line() {
  std::array<char, 80> line;
  line.fill(' ');
  int32_t n = 0;
  auto put = [&](std::string_view s) {
    for (char ch : s)
      if (n < static_cast<int32_t>(line.size())) line[n++] = ch;
  };
  auto c_part = [&](int k, int32_t count) {
    put(C_view(k).substr(0, static_cast<size_t>(std::clamp<int32_t>(count, 0, C_length(k)))));
  };
  if (L(461)) put("<SEQNO>");
  if (L(460)) {
    if (L(414)) c_part(101, I(1043));
    else c_part(99, I(1041));
  }
  put("<PROGID><PARTNO,1,");
  put(I(1040) >= 1 && I(1040) <= 66 ? std::to_string(I(1040)) : std::string("4"));
  put(">");
  if (L(460)) {
    if (L(414)) c_part(102, I(1044));
    else c_part(100, I(1042));
  }
  if (mdata_output.addeob != nullptr) mdata_output.addeob(line, n);
  else end_of_block(line, n);
  C_set(1094 + I(7904), std::string_view(line.data(), line.size()));
}

// The version text of C(490) from a version number above 0: 1300 gives "13.0" and 1034
// gives "10.3.4".
void version_text(int32_t version) {
  std::string digits = std::to_string(version);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  const size_t k = digits.size();
  std::string text = digits.substr(0, k - 2) + "." + digits[k - 2];
  if (digits[k - 1] != '0') text += std::string(".") + digits[k - 1];
  C_set(490, text);
}

}  // namespace

void mdf_store_record(int32_t type, int32_t index, std::span<const int32_t> data, int32_t count) {
  if (index <= 0) return;  // the header, and indexes no item has
  codes_may_be_on();  // the record may be one of the code table
  word_order_written();  // or of the word order
  std::array<char, 4 * kMdfMaxData> buf;
  switch (type) {
    case 1:
      if (index <= kNumI) I(index) = data[0];
      break;
    case 2:
      if (index <= kNumR) std::memcpy(&R(index), data.data(), sizeof(double));
      break;
    case 5:
      if (index <= kNumM) std::memcpy(&M(index), data.data(), sizeof(double));
      break;
    case 3: {
      if (!(index <= 1107 || (index <= kNumC && I(8005) >= 1300))) break;
      C_set(index, record_text(data, count, buf));
      if (index <= 3) {
        cmsg& name = index == 1 ? filenm.cl_file : index == 2 ? filenm.listing : filenm.nc_output;
        cmsg_ftn_convert_char_to_cmsg(C_view(index), L_SPEC, name);
      }
      break;
    }
    case 4: {
      if (index > kNumL) break;
      std::string_view t = record_text(data, count, buf).substr(0, 2);
      if (t.find_first_of("Tt") != std::string_view::npos) L(index) = 1;
      else if (t.find_first_of("Ff") != std::string_view::npos) L(index) = 0;
      break;
    }
    default:  // history lines are not part of the loaded data
      break;
  }
}

namespace {

// The record loop over either kind of source. A failed read names the record it failed on
// and the file (when its name is given).
template <class Source>
int32_t load_records(Source& source, std::string_view name) {
  std::array<int32_t, kMdfMaxData> data;
  for (int32_t record = 1;; ++record) {
    int32_t count = 0, type = 0, index = 0, status = 0;
    data.fill(0);
    redmdf(source, count, type, index, data, status);
    if (status == kMdfEndOfFile) return 0;
    if (status == kMdfInvalidRecord) continue;
    if (status < 0) {
      if (!L(694)) {
        con::write_line(" ERROR READING MDF FILE");
        con::write_line(name.empty() ? std::string(" ")
                                     : " RECORD " + std::to_string(record) + " OF " + std::string(name));
      }
      poster(status);
      return status;
    }
    mdf_store_record(type, index, data, count);
  }
}

}  // namespace

int32_t mdf_load_records(MdfWordSource& source) { return load_records(source, {}); }
int32_t mdf_load_records(int32_t& channel, std::string_view name) { return load_records(channel, name); }

namespace {

// The number formats that the block builder writes words with: the digits and decimals of
// the 75 word addresses, and the pairs that the run copies into them (the feed word's
// formats by feed mode, the spindle word's by speed kind, the thread lead words').
struct FormatPair { int digits, decimals; };
constexpr FormatPair kCopiedFormats[] = {
    {10, 11},   {12, 13},   {14, 15},   {16, 17},   {1290, 1291},  // feed: IPM, IPR, inverse, DPM, extended
    {699, 703}, {700, 704}, {701, 705},                             // spindle: RPM, SFM, SMM
    {979, 980}, {1029, 1030}, {1077, 1078}};                        // thread leads
// The most digits a word's number field holds with its point.
constexpr int32_t kMostFormatDigits = 11;

// One item held to first..last; a value outside gets a message naming the item.
void bound_item(int n, int32_t first, int32_t last) {
  const int32_t v = I(n);
  if (v >= first && v <= last) return;
  I(n) = v < first ? first : last;
  con::write_line("");
  con::write_line("FORMAT ITEM I(" + std::to_string(n) + ") = " + std::to_string(v) + " OUT OF RANGE " +
                  std::to_string(first) + " TO " + std::to_string(last) + ". ASSUMED " + std::to_string(I(n)) + ".");
  con::write_line("");
}

void bound_format(FormatPair f) {
  bound_item(f.digits, 0, kMostFormatDigits);
  bound_item(f.decimals, 0, I(f.digits));
}

}  // namespace

// Every number format is held to what the block builder can write: 0 to 11 digits, and
// decimals from 0 to the digits. A format outside (from a damaged or hand-written file)
// would make the rounding overflow or place the point where the digits are not.
void bound_number_formats() {
  for (int r = 1; r <= kNumRegisters; ++r) bound_format({kRegisterDigits + r, kRegisterDecimals + r});
  for (const FormatPair& f : kCopiedFormats) bound_format(f);
}

void mdf_after_load() {
  initcm();
  cnvmdf();
  bound_number_formats();
  intlst();
  if (headr2.line_counter == 0) headr2.line_counter = I(136);
  if (I(1300) == 1) {
    pcdata(2);
    I(1) = 1;
  }
  if (L(416))
    for (int k = 1; k <= kNumM; ++k) M(k) *= kMmPerInch;
  if (L(438)) {
    if (mdata_output.incout != nullptr) mdata_output.incout(0);
  } else if (mdata_output.absout != nullptr) {
    mdata_output.absout(0);
  }
  if (xcomon.cur(46) == 0.0) {
    xcomon.cur(46) = R(1211) - R(1210);
    xcomon.out(46) = R(1211) - R(1210);
  }
  if (I(1) != 2) I(1424) = 0;
}

void ppinit(const cmsg& name, int32_t& status) {
  codes_may_be_on();
  intchr();
  int32_t channel = -1;
  opnmdf(0, name, channel, 1, status);
  std::string opened(name.view());
  if (status < 0) {
    cmsg translated;
    const int32_t tst = mdf_channel::translate_logical(name, 0, translated);
    if (tst >= 0) opnmdf(0, translated, channel, 1, status);
    if (tst >= 0) opened = translated.str();
    if (status < 0) {
      if (!L(694)) {
        con::write_line(" ERROR OPENING MDF FILE");
        std::string line = " " + std::string(tst >= 0 ? translated.view() : name.view());
        line.resize(1 + 264, ' ');
        con::write_line(line);
      }
      poster(status);
      return;
    }
  }
  status = mdf_load_records(channel, opened);
  // The channel is closed on every path; a read channel is kept.
  const int32_t cst = mdf_channel::close(channel, 0);
  if (status < 0) return;
  if (cst < 0) {
    if (!L(694)) con::write_line(" ERROR CLOSING VN FILE ");
    poster(cst);
  }
  mdf_after_load();
  status = 0;
}

void initcm() {
  if (mdata_output.sequence_block_counter != nullptr) *mdata_output.sequence_block_counter = I(135) - 1;
  I(8106) = 0;
  if (I(591) > 7) {
    I(591) = 7;
    I(601) = 6;
  }
  int64_t columns = 0;
  for (int k = 10; k >= 1; --k)
    if (L(386 + k)) columns += int64_t{I(590 + k)} + I(641);
  I(8106) = held_item(columns);
  I(8107) = held_item(std::max<int64_t>(1, int64_t{I(589)} - I(8106) - 1));
}

void spncnv() {
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 6; ++j) {
      R(1128 + 10 * i + j) = R(79 + 6 * i + j);
      R(79 + 6 * i + j) = -939.0;
    }
  for (int j = 1; j <= 6; ++j) {
    R(1159 + j) = R(38 + j);
    R(38 + j) = -1.0;
  }
}

namespace {

// The upgrade of a file of the first layout (before version 1): the items that moved, the
// spindle table (spncnv), the punch device names, the event codes, the start line, the
// spindle-axis address names and the function-code table (confun).
void upgrade_first_layout() {
  // The function-code table below is formed with the word formats: they are held to what
  // the block builder writes first.
  bound_number_formats();
  if (I(129) >= 0) {
    for (int k = 1429; k <= 1465; ++k) I(k) = I(129);
    I(129) = -1;
  }
  if (R(86) != -939.0) spncnv();
  if (!c_equals(85, "*******")) {
    std::span<char> to = C(421);
    std::string_view from = C_view(85);
    std::copy_n(from.begin(), std::min<size_t>({7, to.size(), from.size()}), to.begin());
    std::span<char> to2 = C(422);
    std::string_view from2 = C_view(86);
    std::copy_n(from2.begin(), std::min<size_t>({5, to2.size(), from2.size()}), to2.begin());
    C_set(86, "*****");
    C_set(85, "*******");
  }
  if (!L(687)) I(937) = 2;
  if (I(134) != -999) {
    R(1210) = I(134);
    R(1211) = I(1699);
    I(134) = -999;
  }
  if (R(1207) != -999.0) {
    M(49) = R(1207);
    R(1207) = -999.0;
  }
  if (I(56) < 4) I(889) = 1;
  I(1287) = I(1263);
  if (!L(697)) I(1688) = I(1689) = I(1690) = I(1162);
  if (R(1159) == 0.0) R(1159) = 1.0;
  if (I(1035) == 4) {
    I(7904) = 0;
  } else {
    C_set(1095, "<RWS>");
    I(7904) = 1;
  }
  if (L(459)) {
    L(459) = 0;
    I(7904) += 1;
    build_start_line();
  }
  for (int k = 1; k <= 4; ++k)
    if (I(1690 + k) != 1) R(1193 + k) = -1.0;
  if (I(1079) == 0) I(1079) = 3;
  const int32_t a = I(1079);
  if (a >= 1 && a <= 3) {  // the spindle axis: X, Y or Z
    copy_c(307 + a, 19);
    copy_c(310 + a, 18);
    copy_c(313 + a, 20);
    copy_c(341 + a, 21);
    copy_c(344 + a, 22);
    I(kRegisterColumn + a) = I(449);
  }
  for (int i = 1; i <= 2; ++i) {
    I(8005 + i) = I(1061);
    if (I(2148 + i) == 0) I(2148 + i) = I(1060);
    if (I(2150 + i) == 0) I(2150 + i) = I(1063);
  }
  confun();
  ut520(3, 7);
  ut520(4, 8);
}

// Before 1037: the compensation codes of a wire EDM, the preset code G92.
void upgrade_to_1037() {
  if (I(958) == 4) {
    I(3584) = I(3585) = I(3586) = 1;
    I(3580) = I(3582) = I(3583) = 0;
    I(1105) = I(1107) = I(1108) = 1;
  }
  if (!L(599) && c_blank(925)) {
    C_set(925, "G92");
    I(3905) = 1;
  }
}

// Before 1052: the 7-bit punch flag from the tape-code items, and the event codes.
void upgrade_to_1052() {
  L(579) = !(L(749) || L(414) || L(417) || L(418) || L(748) || L(750) || L(751) || L(752));
  if (L(687)) {
    I(937) = 1;
    I(197) = 0;
    I(272) = 0;
    I(347) = 4;
    I(422) = 3;
    I(572) = 3;
    L(70) = 0;
    L(220) = 1;
    C_set(67, "( )");
  }
}

// Before 1108: the spindle axis and its validity, the axis validity items, the circle-centre
// words, the coolant codes, the axis-motion order and the G codes 162 to 165.
void upgrade_to_1108(int32_t v) {
  if (I(1079) == 0) I(1079) = 3;
  if (I(56) == 4 && I(1079) >= 1 && I(1079) <= 75) I(889) = I(kRegisterValid + I(1079));
  I(882) = I(883) = 1;
  if (I(1) == 1) I(884) = 1;
  if (L(568) && L(574)) I(882) = I(883) = I(884) = 2;
  if (I(940) != 1) {
    if (L(574) && !L(568)) {
      I(940) = 1;
      copy_c(70, 12);
      I(200) = I(142);
      I(275) = I(217);
      I(350) = I(292);
      I(425) = I(367);
      I(500) = I(442);
      I(575) = I(517);
      L(73) = L(15);
      L(223) = L(165);
      L(539) = L(481);
    } else if (L(568) || L(745) || L(746)) {
      I(940) = 1;
    }
  }
  if (I(1048) == 1) {
    I(916) = 1;
    I(3381) = 1;
  } else {
    I(3589) = I(3590) = 0;
    I(3381) = 0;
    I(916) = 2;
  }
  I(2170) = I(1032);
  if (I(1706) == 1) for (int k = 2935; k <= 2938; ++k) I(k) = 0;
  else if (I(1706) == 2) for (int k = 2935; k <= 2938; ++k) I(k) = 1;
  if (v > 0) {
    ut520(162, 600);
    ut520(164, 162);
    ut520(165, 164);
    ut520(163, 165);
    ut520(600, 163);
  }
}

// Before 1200: the sequence item I(8012), the head codes of a machine that does not merge,
// the rotary travel rules and flags, the spindle-range placement.
void upgrade_to_1200() {
  if (I(1076) > 5) {
    I(8012) = I(1076);
    I(1076) = 1;
  } else {
    I(8012) = 1;
  }
  if (I(1166) == 0) I(3908) = I(3742) = I(3909) = I(3743) = 0;
  if (I(1292) < 1 || I(1292) > 8) I(1292) = 2;
  if (I(1293) < 1 || I(1293) > 8) I(1293) = 2;
  for (int j = 1; j <= 2; ++j) L(7 + j) = R(7 + 2 * j) <= 360.0 && R(8 + 2 * j) >= 0.0;
  if (L(438)) {
    if (I(1050) == 1) L(103) = L(104) = 1;
    else if (I(1050) == 2) L(103) = L(104) = 0;
  }
  I(8013) = L(582) ? 3 : 1;
}

}  // namespace

void cnvmdf() {
  int32_t kept = I(8005);
  if (kept == 1) kept = 1030;
  else if (kept == 2) kept = 1034;
  const int32_t v = kept == 1060 ? 1108 : kept;  // the version the steps test

  if (v < 1100 && I(1300) == 1 && !L(693)) I(1) = 1;

  if (v <= 0) upgrade_first_layout();

  if (v < 1036 && I(1) != 0) I(1166) = 0;
  if (v >= 1 && v <= 1036) I(3384) = (I(807) == 1 && L(475) && !L(476)) ? 1 : 0;

  if (v < 1037) upgrade_to_1037();

  if (v < 1050)
    for (int k = 3573; k <= 3575; ++k) I(k) = 2 - I(k);

  if (v < 1052) upgrade_to_1052();

  if (v < 1101) {
    ut520(418, 445);
    C_set(938, "");
  }

  if (v < 1108) upgrade_to_1108(v);

  const bool suppression_kept = v >= 1052 && v <= 1109;
  for (int n = 1; n <= 75; ++n) {
    if (I(kRegisterZeros + n) == -1) I(kRegisterZeros + n) = suppression_kept ? 3 : 0;
    if (I(363 + n) == -1) I(363 + n) = suppression_kept ? 2 : 0;
  }

  if (v < 1110) {
    I(1193) = (I(3906) == 1 || I(3740) == 1) ? 1 : 2;
    I(1194) = (I(3907) == 1 || I(3741) == 1) ? 1 : 2;
    I(3393) = (I(643) == 1 || I(717) == 1) ? 1 : 0;
  }

  if (v < 1111) {
    if (v >= 1040) I(8011) = 1;
    if (v >= 1108 && !L(756)) M(55) = 0.019;
  }

  if (v < 1200) upgrade_to_1200();

  lppmsc.at(kLppmscTurretHandled) = 1;
  if (v < 1300) {
    lppmsc.at(kLppmscTurretHandled) = L(777);
    L(777) = 1;
    if (I(137) <= 0) I(137) = 1;
    if (I(7900) <= 0) I(7900) = 1;
  }

  if (v >= 1108 && !L(756))
    for (int k = 1; k <= kNumM; ++k) M(k) /= kMmPerInch;

  I(8005) = kept;

  if (kept > 0) {
    version_text(kept);
  } else {
    std::string t;
    for (char ch : C_view(111))
      if (ch != ' ') t += ch;
    if (!t.empty()) t.insert(1, ".");
    C_set(490, t);
    C_set(111, "***");
  }
}

void pcdata(int32_t head) {
  if (head != 1 && head != 2) return;
  codes_may_be_on();
  const int h = head;
  for (int j = 1; j <= 6; ++j) {
    I(kRegisterValid + j) = I(1295 + 7 * h + j);
    copy_c(kRegisterName + j, 258 + 8 * h + j);
  }
  I(895) = I(1302 + 7 * h);
  I(1032) = I(1394 + h);
  if (I(1302) == 2) {
    if (h == 2) {
      for (int k = 0; k < 4; ++k) ut520(130 + k, 122 + k);
      for (int k = 0; k < 6; ++k) ut520(176 + k, 166 + k);
      for (int k = 0; k < 6; ++k) {
        R(1139 + k) = R(965 + k);
        R(1149 + k) = R(971 + k);
      }
    } else {
      for (int k = 0; k < 4; ++k) ut520(126 + k, 122 + k);
      for (int k = 0; k < 6; ++k) ut520(186 + k, 166 + k);
      for (int k = 0; k < 6; ++k) {
        R(1139 + k) = R(953 + k);
        R(1149 + k) = R(959 + k);
      }
    }
  }
  I(707) = I(1391 + h);
  copy_c(110, 266 + 8 * h);
  L(554) = L(558 + h);
  L(553) = L(560 + h);
  L(475) = L(562 + h);
  I(1061) = I(8005 + h);
  I(1060) = I(2148 + h);
  I(1063) = I(2150 + h);
  colset();
}

void intlst() {
  auto set3 = [](int first, int32_t a, int32_t b, int32_t c) {
    ippmsc.at(first) = a;
    ippmsc.at(first + 1) = b;
    ippmsc.at(first + 2) = c;
  };
  if (I(1) == 0) {
    for (int first : {29, 12, 35}) {
      ippmsc.at(first) = 86;
      ippmsc.at(first + 1) = 84;
    }
    set3(2, 86, 84, -1);
    set3(5, 229, 271, -1);
    for (int k : {31, 14, 37}) ippmsc.at(k) = -1;
  } else {
    for (int first : {29, 12, 35}) set3(first, 84, 85, 86);
    set3(2, 84, 85, 86);
    set3(5, 271, 272, 229);
    const int32_t third = I(6) == 1 ? 86 : I(6) == 2 ? 229 : I(6) == 3 ? 272 : -1;
    for (int k : {31, 14, 37}) ippmsc.at(k) = third;
  }
  ippmsc.at(51) = ippmsc.at(55) = I(1181);
  ippmsc.at(52) = ippmsc.at(56) = I(1182);
  ispndt.words[15] = I(1181);  // elements 17 and 18
  ispndt.words[16] = I(1182);

  if (I(1) != 0 || (I(1300) == 1 && I(1685) == 1)) {
    auto message = [](const char* text) {
      con::write_line("");
      con::write_line(text);
      con::write_line("");
    };
    const bool fourth_invalid = I(2) < 0 || (I(2) == 0 && (I(983) == 1 || I(983) == 4));
    auto three_axes = [] {
      I(1032) = 7;
      I(2) = I(3) = 0;
    };
    if (I(1032) >= 8 && I(1032) <= 11) {
      if (fourth_invalid) {
        message("4TH AXIS NOT VALID. DEFAULTING TO 3 AXIS");
        three_axes();
      } else if (I(3) != 0) {
        message("5TH AXIS VALID. INVALIDATE IT FOR 4 AXIS OUTPUT.");
        I(3) = 0;
      }
    } else if (I(1032) > 11) {
      if (fourth_invalid) {
        message("4TH AXIS NOT VALID. DEFAULTING TO 3 AXIS");
        three_axes();
      } else if (I(3) == 0) {
        message("5TH AXIS NOT VALID. DEFAULTING TO 3 AXIS");
        three_axes();
      }
    }
    I(2170) = I(1032);
  }
  if (I(1) != 2) I(1425) = 2;

  for (int i = 1; i <= 2; ++i) {
    int32_t code = -1;
    if (I(1 + i) != 0) {
      const char c = C_view(24 + i)[0];
      code = c == 'A' ? 140 : c == 'B' ? 141 : c == 'C' ? 142 : I(1 + i) + 139;
    }
    imtdat.rotate_words[i - 1] = code;  // element 5 + i
    ippmsc.at(31 + i) = code;
    ippmsc.at(14 + i) = code;
    ippmsc.at(37 + i) = code;
    ippmsc.at(7 + i) = code;
  }

  const int saved[6] = {9, 10, 11, 15, 16, 17};
  for (int s = 0; s < 6; ++s) {
    std::string_view name = C_view(saved[s]);
    std::fill(std::begin(ppmsc2.address_names[s]), std::end(ppmsc2.address_names[s]), ' ');
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 12), ppmsc2.address_names[s]);
  }
  if (L(454)) {
    const int from = L(438) ? 3 : 0;
    for (int s = 0; s < 3; ++s) C_set(9 + s, std::string_view(ppmsc2.address_names[from + s], 12));
  }

  if (I(129) >= 0)
    for (int k = 1429; k <= 1465; ++k) I(k) = I(129);
  ippmsc.at(11) = I(1480);
  I(1162) = I(1480) == 2 ? I(1689) : I(1480) == 3 ? I(1690) : I(1688);
  if (R(1204) == 0.0) R(1204) = std::pow(10.0, std::clamp(I(184), 0, 15)) - 1.0;
  lmtdat.polar_mode = I(1300) == 1 && I(1) == 1 && I(1301) == 2;
  if (L(465)) I(905) = 2;
  for (int n = 1; n <= 600; ++n)
    if (I(kCodeTextLength + n) == 0) I(kCodeValid + n) = 0;
  if (I(1) == 3 && I(1709) == 1) {
    L(730) = 0;
    I(892) = 2;
  }
  colset();
}

// The function-code table derived from the machine data after a load (texts built from
// the items that hold the code numbers, validity, modality, group flags), copying one
// code's entry into another slot, and the column layout of the block and the listing's
// column-heading line C(7).
#include <algorithm>
#include <array>
#include <string_view>

#include "include/machine_data.h"
#include "post/mdata/mdata.h"
#include "syss/console/console.h"
#include "syss/shar/text_helpers.h"
#include "syss/vn02/number_fields.h"

namespace {

// Derives the function-code table from the machine data and lays out the columns of the block.
// confun builds the code texts through ut530, overrides validity, modality and group flags from
// their switch items, and ends with colset. colset has mxaddr settle the name lengths, then walks
// the entries in the order held in I(7223 + p), giving each address or set of codes that share a
// place a start column and writing the heading line. Each step reads items that the earlier ones
// have set, so their order matters. ut520 copies one entry without a new layout.
constexpr int kNumCodes = 600;
constexpr int kNumGroups = 100;
constexpr int kNumAddresses = 75;
constexpr int kNumEntries = 675;
constexpr int kCodeNumberItems = 500;  // codes that may take their number from an item
constexpr int32_t kMessageGroupRange = 122;

// Codes whose number is held by a machine-data item: a run of codes first..last maps to
// the items item, item + 1, ...; a positive item is I(item), a negative one R(-item).
struct CodeItemRun {
  int16_t first, last;
  int16_t item;
};
// Run {18, 54, 18} gives code 18 the number in I(18) and code 54 the one in I(54); {3, 4, -858}
// takes codes 3 and 4 from R(858) and R(859). A code in no run, such as 14, keeps the text it had.
constexpr CodeItemRun kCodeItems[] = {
    {1, 2, -7},       {3, 4, -858},     {5, 6, -921},     {7, 8, -917},     {9, 9, -915},
    {10, 10, -919},   {11, 11, -916},   {12, 12, -920},   {13, 13, -1081},  {15, 15, -1082},
    {16, 16, 29},     {17, 17, -845},   {18, 54, 18},     {55, 58, -80},    {59, 68, 1404},
    {69, 69, -1205},  {100, 100, -72},  {101, 101, -71},  {102, 102, -70},  {103, 104, -5},
    {105, 105, -4},   {106, 106, -1203}, {107, 107, -106}, {108, 108, -68},  {109, 109, -67},
    {110, 110, -69},  {111, 113, 1388}, {114, 115, -45},  {116, 116, -64},  {117, 117, -66},
    {118, 119, 1711}, {120, 121, -118}, {122, 122, -899}, {123, 125, -896}, {126, 126, 1335},
    {127, 127, 1331}, {128, 128, 1329}, {129, 129, 1333}, {130, 130, 1336}, {131, 131, 1332},
    {132, 132, 1330}, {133, 133, 1334}, {154, 154, -24},  {155, 155, -23},  {156, 159, -25},
    {160, 160, -22},  {161, 161, -21},  {162, 162, 1296}, {163, 163, 1294}, {164, 164, 1297},
    {165, 165, 1295}, {166, 175, -1160}, {176, 181, 1317}, {186, 191, 1323}, {200, 201, -928},
    {202, 203, -1079}, {204, 204, -60}, {205, 205, -1077}, {206, 207, -841}, {208, 208, -844},
    {209, 209, -843}, {210, 210, 1675}, {211, 211, 1677}, {212, 212, 1679}, {213, 213, 1681},
    {214, 214, 1683}, {215, 215, -1194}, {216, 216, -1196}, {217, 218, -37}, {219, 222, -52},
    {223, 223, -114}, {224, 224, -113}, {225, 226, -933}, {227, 238, -900}, {239, 241, -57},
    {242, 242, -63},  {243, 243, -75},  {244, 244, -73},  {245, 245, -76},  {246, 249, -108},
    {252, 252, -851}, {253, 258, -1187}, {259, 259, 948}, {260, 262, -938}, {263, 264, -930},
    {265, 266, -949}, {267, 267, 1176}, {268, 268, 1178}, {269, 269, -1087}, {270, 270, -1138},
    {271, 271, -1209}, {272, 272, -18}, {273, 282, 1414}, {400, 400, 1676}, {401, 401, 1678},
    {402, 402, 1680}, {403, 404, 1682}, {405, 405, -1195}, {406, 410, -1197}, {411, 411, -47},
    {412, 412, -65},  {413, 413, -914}, {414, 417, -98},  {418, 418, -104}, {419, 419, -103},
    {420, 420, -105}, {421, 421, -925}, {422, 424, -935}, {426, 428, -1085}, {429, 429, -1091},
    {430, 430, -1138}, {431, 431, -1208}, {432, 432, -29}, {433, 433, 1175}, {434, 434, 1177},
    {435, 435, 1179}, {436, 436, 1210}, {437, 438, 1212},
};

int32_t& validity(int n) { return I(kCodeValid + n); }
int32_t& text_length(int n) { return I(kCodeTextLength + n); }
int32_t& code_type(int n) { return I(kCodeType + n); }
int32_t& group(int n) { return I(kCodeGroup + n); }
int32_t& modality(int n) { return I(kCodeModality + n); }
int32_t& code_column(int n) { return I(5948 + n); }
// The reference lets a caller change the word order, so word_order_written is called on each
// access; writing I(6548 + e) directly would leave that call out.
int32_t& position(int e) {
  word_order_written();
  return I(6548 + e);
}

// The console line is fixed text whatever the number; it fits because build_code, the one caller,
// passes only kMessageGroupRange.
void message(int32_t number) {
  if (mdata_output.pp_error != nullptr) mdata_output.pp_error(number, 0);
  else con::write_line("FUNCTIONAL OUTPUT GROUP OUT OF RANGE");
}

// The word address whose format the G codes of a functional group take: 0 when the
// group has none (a group above 45 would need an address above 75).
int32_t g_code_address(int32_t g) {
  // These groups are picked out before the general rule, by which group 2 takes address 32, group
  // 11 address 41 and group 45 address 75. So groups 1, 2, 18 and 20 share one format, and groups
  // 11 and 19 another.
  if (g == 1 || g == 18 || g == 20) return 32;
  if (g == 19) return 41;
  if (g < 1 || g > kNumAddresses - 30) return 0;
  return 30 + g;
}

// The text of code n from a number with the format of its type and group.
void build_code(int n, double value) {
  // The number -1 marks a code as not in use. Only the validity drops; the old text and length
  // stay in the entry.
  if (value == -1.0) {
    validity(n) = 0;
    return;
  }
  if (code_type(n) == 1) {
    const int32_t w = g_code_address(group(n));
    if (w == 0) {
      validity(n) = 0;
      message(kMessageGroupRange);
      return;
    }
    validity(n) = 1;
    ut530(w, value, n);
  } else if (code_type(n) == 2) {
    validity(n) = 1;
    ut530(31, value, n);
  } else {
    // Other types have no address to take a format from, so the text is emptied as well.
    validity(n) = 0;
    C_set(kCodeText + n, "");
    text_length(n) = 0;
  }
}

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Characters of a text without its blanks.
int32_t packed_length(std::string_view s) {
  return static_cast<int32_t>(std::count_if(s.begin(), s.end(), [](char c) { return c != ' '; }));
}

// The group is checked before it indexes the flags, and a flag counts only when it is exactly 1.
bool code_laid_out(int n) {
  if (validity(n) != 1) return false;
  const int32_t g = group(n);
  return g >= 1 && g <= kNumGroups && I(kGroupInUse + g) == 1;
}

// A column width from a sum of machine-data items, taken in 64 bits and held within one
// image length either way: a wider column lies past the image just the same (see
// inside_image), and items of any size cannot overflow the sum or the column count.
int32_t bounded_width(int64_t width) {
  return static_cast<int32_t>(std::clamp<int64_t>(width, -kBlockImageLength, kBlockImageLength));
}

// The widest column an address needs for one of its alternative formats of `digits`.
int32_t alternative_width(int r, int32_t digits) {
  // One letter, 7 digits, no trailing text and a decimal point give 9. Unlike filset, this adds
  // neither I(1687) nor the place that depends on I(363 + r).
  return bounded_width(int64_t{I(kRegisterNameLength + r)} + digits + packed_length(C_view(112 + r)) +
                       (L(kRegisterPoint + r) ? 1 : 0));
}

}  // namespace

void ut530(int32_t w, double value, int32_t n) {
  // Arguments out of range leave the entry as it was. The validity is not touched here either way,
  // so callers set it themselves.
  if (w < 1 || w > kNumAddresses || n < 1 || n > kNumCodes) return;
  std::array<char, 12 + 24> text;
  text.fill(' ');
  const int32_t letters = std::clamp<int32_t>(I(kRegisterNameLength + w), 0, C_length(kRegisterName + w));
  std::copy_n(C_view(kRegisterName + w).begin(), letters, text.begin());
  double v = value;
  // Working copies of the value and the digit count go to xlrcs, so the register's own format item
  // cannot be changed through these arguments.
  int32_t total = I(kRegisterDigits + w), overflow = 0;
  xlrcs(v, total, I(kRegisterDecimals + w), I(kRegisterZeros + w), L(kRegisterPoint + w), std::span<char>(text.data() + letters, 24), overflow);
  int32_t count = static_cast<int32_t>(text.size());
  strip(text, count);
  C_set(kCodeText + n, std::string_view(text.data(), static_cast<size_t>(count)));
  // Held to the size of the text item, so that the recorded length never exceeds what the item can
  // store.
  text_length(n) = std::min(count, C_length(kCodeText + n));
}

void ut520(int32_t a, int32_t b) {
  if (a < 1 || a > kNumCodes || b < 1 || b > kNumCodes) return;
  const int32_t g = group(a);
  if (validity(a) == 1 && g >= 1 && g <= kNumGroups) {
    const int32_t in_force = I(kCodeInForce + g);
    // Texts are compared, not code numbers, so another code with the same text stays in force. The
    // test must come before the copy: if b itself is in force, copying first would make the texts
    // equal and the group would not be cleared.
    if (in_force >= 1 && in_force <= kNumCodes && C_view(kCodeText + in_force) != C_view(kCodeText + a))
      I(kCodeInForce + g) = 0;
  }
  C_set(kCodeText + b, C_view(kCodeText + a));
  validity(b) = validity(a);
  code_type(b) = code_type(a);
  modality(b) = modality(a);
  group(b) = group(a);
  text_length(b) = text_length(a);
  // The column goes along because no layout is run here.
  code_column(b) = code_column(a);
}

void confun() {
  // Must come before the loop below, which reads I(1675) to I(1678) for codes 210, 400, 211 and
  // 401.
  if (I(1300) == 1)
    for (int k = 0; k < 4; ++k) I(1675 + k) = I(1388 + k);

  for (const CodeItemRun& run : kCodeItems) {
    for (int n = run.first; n <= run.last && n <= kCodeNumberItems; ++n) {
      const int offset = n - run.first;
      const double v = run.item > 0 ? static_cast<double>(I(run.item + offset)) : R(-run.item + offset);
      build_code(n, v);
    }
  }

  if (L(687)) {
    const int codes[6] = {3, 4, 7, 8, 5, 6};
    const int items[6] = {858, 859, 917, 918, 921, 922};
    // These are the same items as in kCodeItems, so the numbers stay and only the format changes,
    // to that of address 41. The validity found by the loop stands.
    for (int k = 0; k < 6; ++k) ut530(41, R(items[k]), codes[k]);
    validity(430) = 0;
  }

  if (L(554)) validity(123) = validity(124) = 0;
  for (int k = 1; k <= 10; ++k) {
    if (L(554) && k <= I(707)) {
      // R(896) and R(897) are also the numbers of codes 123 and 124, which L(554) switches off;
      // here they are added to a number per range. With R(1160) = 40 and R(896) = 3, code 134 gets
      // 43.
      ut530(31, R(1159 + k) + R(896), 133 + k);
      ut530(31, R(1159 + k) + R(897), 143 + k);
      validity(133 + k) = validity(143 + k) = 1;
    } else {
      // Ranges not in use still get a text, from 10 * k in place of the item, but are not valid: k
      // = 2 with R(896) = 3 gives 23.
      ut530(31, 10.0 * k + R(896), 133 + k);
      ut530(31, 10.0 * k + R(897), 143 + k);
      validity(133 + k) = validity(143 + k) = 0;
    }
  }

  if (I(1161) == 2) {
    // The loop has already built code 239 from R(57) by its former type and group, so this rebuild
    // has to follow it.
    code_type(239) = 1;
    validity(239) = 1;
    ut530(32, R(57), 239);
  }

  // Every flag is cleared and only groups 1 to 20 are set again, so groups 21 to 100 stay at 0 in
  // this step.
  for (int g = 1; g <= kNumGroups; ++g) I(kGroupInUse + g) = 0;
  // An item of 1 gives flag 1 and an item of 2 gives 0. Groups 1 and 2 take their items crosswise,
  // I(910) and I(909); groups 3 to 10 follow in order from I(911) to I(918).
  I(kGroupInUse + 1) = 2 - I(910);
  I(kGroupInUse + 2) = 2 - I(909);
  for (int g = 3; g <= 10; ++g) I(kGroupInUse + g) = 2 - I(908 + g);
  I(kGroupInUse + 19) = 2 - I(919);
  I(kGroupInUse + 11) = (I(807) == 1 && L(475) && !L(476)) ? 1 : 0;
  // colset lays out address 25 only when I(903) is 1, so this takes that address out of the block.
  if (I(807) != 1) I(903) = 2;
  I(kGroupInUse + 12) = I(806) == 1;
  I(kGroupInUse + 13) = I(842) == 1 && I(2) != 0 && I(1292) == 3;
  I(kGroupInUse + 14) = I(842) == 1 && I(3) != 0 && I(1293) == 3;
  I(kGroupInUse + 15) = I(807) == 1 && I(1061) == 1 && L(477);
  I(kGroupInUse + 16) = I(809) == 1 && L(468);
  // With I(851) = 1, an I(1161) of 1 switches on group 17, 2 group 18, and 3 both.
  I(kGroupInUse + 17) = (I(851) == 1 && I(1161) % 2 != 0) || (I(809) == 1 && L(556));
  I(kGroupInUse + 18) = (I(851) == 1 && I(1161) >= 2) || (I(809) == 1 && L(681));
  I(kGroupInUse + 20) = I(717) == 1;

  // From here on switch items replace the validity that build_code gave these codes. Both forms
  // turn 1 into 1 and 2 into 0, but an item of 0 gives 0 by the remainder and 2 by the
  // subtraction.
  validity(103) = I(987) % 2;
  validity(104) = I(988) % 2;
  validity(105) = I(989) % 2;
  validity(100) = 2 - I(1400);
  validity(101) = 2 - I(1399);
  validity(102) = 2 - I(1398);

  // Modality items hold 1 or 2 for a modality of 0 or 1.
  for (int n : {3, 4, 7, 8}) modality(n) = I(1033) - 1;
  modality(102) = I(1749) - 1;
  modality(101) = I(1750) - 1;
  modality(100) = I(1751) - 1;
  for (int n : {1, 9, 10, 13, 14, 15, 16}) modality(n) = I(1669) - 1;
  for (int n : {2, 11, 12}) modality(n) = I(1670) - 1;

  for (int k = 0; k < 3; ++k) {
    const int32_t a = I(995 + k), b = I(1112 + k);
    // 1 switches the code on, 2 or 3 off; with another value the result of build_code stands.
    if (a == 1) validity(260 + k) = 1;
    else if (a == 2 || a == 3) validity(260 + k) = 0;
    if (b == 1) validity(422 + k) = 1;
    else if (b == 2 || b == 3) validity(422 + k) = 0;
  }

  vldmap();
  // Has to come last: the layout depends on the validity, types, group flags and text lengths set
  // above.
  colset();
}

void mxaddr() {
  // Lengths are only raised, never cut, so a register's column has room for the longest of its
  // alternative names. The range check matters for the addresses taken from I(1361) to I(1385),
  // which are data.
  auto raise = [](int r, int k) {
    if (r >= 1 && r <= kNumAddresses) I(kRegisterNameLength + r) = std::max(I(kRegisterNameLength + r), packed_length(C_view(k)));
  };
  if (I(1300) == 1) {
    for (int k = 267; k <= 282; ++k) {
      // The 16 names are two sets of 8: C(267) to C(272) go to addresses 1 to 6, C(273) to 17 and
      // C(274) to 25, and C(275) starts again at address 1.
      const int j = (k - 267) % 8 + 1;
      raise(j <= 6 ? j : j == 7 ? 17 : 25, k);
    }
  }
  for (int a = 1; a <= 3; ++a) {
    if (I(1129 + a) != 1) continue;
    raise(11, 307 + a);
    raise(10, 310 + a);
    raise(12, 313 + a);
    raise(13, 341 + a);
    raise(14, 344 + a);
  }
  if (I(812) == 1) {
    raise(19, 92);
    raise(19, 94);
    raise(22, 93);
    if (I(1166) == 2) raise(22, 266);
  }
  for (int k = 0; k < 3; ++k) {
    if (validity(103 + k) != 1) continue;
    raise(24, 105 + k);
    if (I(1166) == 2) raise(24, 263 + k);
  }
  if (L(684) && I(830) == 1) raise(24, 400);
  if (I(1060) == 1) raise(25, 109);
  if (I(1063) == 1) raise(25, 110);
  if (I(765) == 1)
    for (int k = 1; k <= 25; ++k) raise(I(1360 + k), 283 + k);
  if (I(935) == 1) {
    // This length is set outright rather than raised, so an earlier longer one does not survive.
    // With L(569), L(593), I(1643) = 2 and I(1644) = 3 it ends as 3.
    I(kRegisterNameLength + 57) = 1;
    if (L(569)) I(kRegisterNameLength + 57) = I(1643);
    if (L(593)) I(kRegisterNameLength + 57) = std::max(I(kRegisterNameLength + 57), I(1644));
  }
}

void filset(int32_t r, int32_t column, int32_t& width) {
  I(kRegisterColumn + r) = column;
  std::string_view trailing = C_view(112 + r);
  // In this mode one common trailing text, C(416) or, if that is blank, C(417), replaces the
  // register's own.
  if (I(1048) == 5) trailing = blank(C_view(416)) ? C_view(417) : C_view(416);
  // For example, 7 digits, 1 letter, I(1687) = 1, no trailing text, I(363 + r) = 1 and a decimal
  // point give 11.
  width = bounded_width(int64_t{I(kRegisterDigits + r)} + I(kRegisterNameLength + r) + I(1687) + packed_length(trailing) +
                        (I(363 + r) != 2 ? 1 : 0) + (L(kRegisterPoint + r) ? 1 : 0));
}

namespace {

// The first letters of an address name into the heading line from a 1-based column:
// at most the width, at least one letter, nothing past the line.
void put_letters(int r, int32_t column, int32_t width, std::span<char> line) {
  // The width has the last word: a width of 0 or less writes no letter at all.
  const int32_t letters = std::min(std::max<int32_t>(I(kRegisterNameLength + r), 1), width);
  std::string_view name = C_view(kRegisterName + r);
  for (int32_t j = 0; j < letters && j < static_cast<int32_t>(name.size()); ++j) {
    const int64_t at = static_cast<int64_t>(column) - 1 + j;
    if (at >= 0 && at < static_cast<int64_t>(line.size())) line[static_cast<size_t>(at)] = name[j];
  }
}

// A start column that keeps a word of the given width inside the block image.
int32_t inside_image(int32_t column, int32_t width) {
  // In an image of 80 columns a word 10 wide can start at 71 at the latest, so column 75 becomes
  // 71. A word wider than the image starts at 1.
  const int32_t last = kBlockImageLength - std::max(width, 1) + 1;
  return std::clamp(column, 1, std::max(last, 1));
}

}  // namespace

void hedset(int32_t r, int32_t column, int32_t width, std::span<char> line) {
  put_letters(r, column, width, line);
}

void fhdset(int32_t n, int32_t column, int32_t width, std::span<char> line) {
  // Codes have no address name of their own, so the heading borrows the name of address 32 for
  // type 1 and of 31 for the others.
  put_letters(code_type(n) == 1 ? 32 : 31, column, width, line);
}

void colset() {
  I(601) = 6;
  for (int c = 2; c <= 4; ++c) I(600 + c) = I(139);
  for (int c = 5; c <= 7; ++c) I(600 + c) = I(155);
  I(608) = I(10);
  I(609) = L(411) ? 5 : I(699);
  I(610) = 4;
  I(611) = 0;
  for (int c = 2; c <= 4; ++c) I(610 + c) = I(214);
  for (int c = 5; c <= 7; ++c) I(610 + c) = I(230);
  I(618) = I(11);
  I(619) = 0;
  I(620) = 2;
  I(591) = I(601) + 1;
  // Summed in 64 bits, so that an item near the int32 limit cannot overflow before held_item gets
  // it.
  for (int c = 2; c <= 7; ++c) I(590 + c) = held_item(int64_t{I(600 + c)} + 2);
  for (int c = 8; c <= 10; ++c) I(590 + c) = held_item(int64_t{I(600 + c)} + 1);

  // Must run before the walk, as filset and alternative_width add the name lengths into the
  // widths.
  mxaddr();

  std::span<char> heading = C(7);
  std::fill(heading.begin(), heading.end(), ' ');
  const bool lathe = I(1) == 0;
  if (lathe) {
    // The exchange lasts only for this layout and is undone at the end. A return added in between
    // would leave the word order swapped, and the next call would swap it back.
    std::swap(position(1), position(2));
    std::swap(position(4), position(5));
  }
  colsor();
  int32_t column = 1;
  // The slash takes column 1, so the words start at 2.
  if (I(788) == 1) {
    heading[0] = '/';
    column = 2;
  }

  const int32_t count = std::clamp<int32_t>(I(7901), 0, kNumEntries);
  for (int p = 1; p <= count; ++p) {
    const int32_t e = I(7223 + p);
    if (e < 1 || e > kNumEntries) continue;
    if (e <= kNumAddresses) {
      const int r = e;
      // Addresses 33 to 41 serve as the formats of G code groups 3 to 11 and get no column of
      // their own; the codes are placed through their entries above 75.
      if (I(kRegisterValid + r) != 1 || (r >= 33 && r <= 41)) continue;
      int32_t width = 0;
      if (r == 24 || r == 25 || r == 30) {
        if (r == 24) C_set(kRegisterName + 24, C_view(105));
        if (r == 25) C_set(kRegisterName + 25, C_view(110));
        const int32_t switch_item = r == 24 ? I(902) : r == 25 ? I(903) : I(908);
        if (switch_item != 1) continue;
        // The address has several formats but one column, which must fit the widest. Formats of 6
        // and 8 digits with one letter, a point and no trailing text give 10.
        auto consider = [&](int32_t digits) { width = std::max(width, alternative_width(r, digits)); };
        if (r == 24) {
          for (int k = 0; k < 3; ++k)
            if (validity(103 + k) == 1) consider(I(10 + 2 * k));
        } else if (r == 25) {
          if (I(1057) == 1) consider(I(699));
          if (I(1060) == 1) consider(I(700));
          if (I(1063) == 1) consider(I(701));
        } else {
          const int32_t mode = I(1026);
          if (mode == 1 || mode == 3) consider(I(1022));
          if (mode == 2 || mode == 3) consider(I(1024));
          if (mode == 4) consider(I(1163));
        }
        I(kRegisterColumn + r) = inside_image(column, width);
      } else {
        filset(r, column, width);
        if (r == 19 && I(897) == 1) {
          if (I(734) == 1 || I(735) == 1) width = std::max(width, alternative_width(r, I(1077)));
          if (I(740) == 1) width = std::max(width, alternative_width(r, I(979)));
          if (I(742) == 1) width = std::max(width, alternative_width(r, I(1029)));
        }
        // Replaces the raw column stored by filset, now that the width is final.
        I(kRegisterColumn + r) = inside_image(column, width);
      }
      hedset(r, column, width, heading);
      // A negative width, possible from negative items, must not move the next word back over this
      // one.
      column += std::max(width, 0);
      continue;
    }

    const int n = e - kNumAddresses;
    if (!code_laid_out(n)) continue;
    int32_t width = bounded_width(int64_t{text_length(n)} + I(1687));
    const int32_t g = group(n), type = code_type(n);
    // When only one code of a type goes into a block, all its groups can share a place.
    const bool one_per_block = (type == 1 && I(137) == 1) || (type == 2 && I(7900) == 1);
    std::array<int, kNumEntries + 1> sharing;
    int shared = 0;
    sharing[shared++] = n;
    int q = p + 1;
    for (; q <= count; ++q) {
      const int32_t e2 = I(7223 + q);
      if (e2 >= 1 && e2 <= kNumAddresses) break;
      if (e2 < 1 || e2 > kNumEntries) continue;
      const int n2 = e2 - kNumAddresses;
      if (!code_laid_out(n2)) continue;  // codes not valid are passed over
      // Codes of groups 3, 3 and 5 in a row give one column for the first two and a new one for
      // the third, unless one_per_block holds and the types match.
      if (group(n2) != g && !(one_per_block && code_type(n2) == type)) break;
      sharing[shared++] = n2;
      width = std::max(width, bounded_width(int64_t{text_length(n2)} + I(1687)));
    }
    const int32_t start = inside_image(column, width);
    // Each sharing code gets the same start, worked out from the widest text among them; with its
    // own width a short code could start further right near the end of the image.
    for (int k = 0; k < shared; ++k) code_column(sharing[k]) = start;
    fhdset(n, column, width, heading);
    column += std::max(width, 0);
    // The loop's own step then lands on the entry that ended the scan: stopping at q = 13 sets p
    // to 12, and the next pass takes 13. Entries passed over in between are not laid out, so none
    // is lost.
    p = q - 1;
  }

  if (lathe) {
    std::swap(position(1), position(2));
    std::swap(position(4), position(5));
  }
}

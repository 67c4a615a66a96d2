// Program, text and user words: PARTNO, PPRINT, INSERT, DISPLY, TMARK, SEQNO, END and
// REWIND, TIME and USERCM.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "post/commands/words.h"
#include "post/commands/handlers.h"
#include "post/commands/handlers_words.h"
#include "post/commands/mode_words.h"
#include "post/commands/handlers_tools.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "syss/shar/text_helpers.h"
#include "syss/vn02/number_fields.h"

namespace {

// Handles program text, sequence numbers, restart points, program ends, machining time and
// user-defined words. Text is unpacked from the current record into a buffer of 66 characters,
// listed, and built up in the shared block image before it goes to the NC file; the other commands
// set registers and flags that setup or code_block turn into blocks. The image is blanked before
// and after each use because its end is found by looking for blanks. Startup output still pending
// is written before a text block, and a program end that reloads the machine data makes it pending
// again.
constexpr int kText = 66;
// The word code kIncr and the text length kText are both 66 but have nothing to do with each
// other.
constexpr int32_t kOn = 71, kOff = 72, kAuto = 88, kNext = 162, kIncr = 66, kNow = 161;

double value(int j) { return rclrdt.values[j - 1]; }

// The text of the current text record, and its length up to the last non-blank.
int32_t record_text(std::array<char, kText>& text) {
  unpack(std::span<const int32_t>(iclrdt.record, kClRecordWords), std::span<char, kText>(text));
  int32_t n = kText;
  while (n > 0 && text[static_cast<size_t>(n - 1)] == ' ') --n;
  // A blank record gives 0, on which the callers write nothing to the NC file.
  return n;
}

// Tape letters of the characters of codes 43 to 57 and 65 to 90: six rows for EIA, then
// six for ISO. Every other character is blank on tape.
struct TapeLetter { char ch; const char* eia; const char* iso; };
constexpr TapeLetter kLetters[] = {
    {'+', "1/II/1", " FOOF "}, {',', "11AA01", "  LLD "}, {'-', "11II11", "  OO  "},
    {'.', "111AA1", "   LL "}, {'/', "-A/981", "HLFCA "}, {'0', "IRRRI1", "OIIIO "},
    {'1', "0/00+1", "DFDDN "}, {'2', "/R0 I1", "FIDBO "}, {'3', "I0-R/1", "ODHIF "},
    {'4', "-AJI-1", "HLJOH "}, {'5', "I8/R/1", "OAFIF "}, {'6', "/8YR/1", "FAGIF "},
    {'7', "I0 881", "ODBAA "}, {'8', "/R/R/1", "FIFIF "}, {'9', "/R+-Y1", "FINHG "},
    {'A', "/RIRR1", "FIOII "}, {'B', "YRYRY1", "GIGIG "}, {'C', "+888+1", "NAAAN "},
    {'D', "YRRRY1", "GIIIG "}, {'E', "I8Y8I1", "OAGAO "}, {'F', "I8Y881", "OAGAA "},
    {'G', "+8HR/1", "NAMIF "}, {'H', "RRIRR1", "IIOII "}, {'I', "/////1", "FFFFF "},
    {'J', "---R/1", "HHHIF "}, {'K', "RZ9ZR1", "IECEI "}, {'L', "8888I1", "AAAAO "},
    {'M', "RIRRR1", "IOIII "}, {'N', "RQHRR1", "IKMII "}, {'O', "/RRR/1", "FIIIF "},
    {'P', "YRY881", "GIGAA "}, {'Q', "/RRH+1", "FIIMN "}, {'R', "YRYZR1", "GIGEI "},
    {'S', "+8/-Y1", "NAFHG "}, {'T', "I////1", "OFFFF "}, {'U', "RRRR/1", "IIIIF "},
    {'V', "RRR1/1", "III F "}, {'W', "RRRIR1", "IIIOI "}, {'X', "R//RR1", "IFFII "},
    {'Y', "RR///1", "IIFFF "}, {'Z', "I0 8I1", "ODBAO "},
};

const char* tape_rows(char ch, bool eia) {
  for (const TapeLetter& t : kLetters)
    if (t.ch == ch) return eia ? t.eia : t.iso;
  // Characters outside the table, lower-case letters among them, still give six characters, which
  // partsb needs because it copies six for each one.
  return eia ? "111111" : "      ";
}

void clear_image() {
  std::span<char> image = block_image();
  std::fill(image.begin(), image.end(), ' ');
}

// The text block of PPRINT and DISPLY: the collected bracketed text after the sequence
// number, control strings for the brackets, end of block.
void comment_block(std::string_view text) {
  if (lclrdt.startup_pending) initsb();
  clear_image();
  std::span<char> image = block_image();
  if (outrun.optional_skip) image[0] = '/';
  nsub();
  // Finds the end of what nsub left in the image, so that the text follows it directly; an empty
  // image gives 0.
  int32_t at = kText;
  while (at > 0 && image[static_cast<size_t>(at - 1)] == ' ') --at;
  for (char ch : text) {
    // Longer text is cut here, which keeps the last eight positions of the image free for what
    // follows the text.
    if (at >= kBlockImageLength - 8) break;
    image[static_cast<size_t>(at++)] = ch;
  }
  int32_t n = at;
  prepun(n);
  addeob(image, n);
  // Leading blanks are neither written nor counted as tape.
  int32_t first = 0;
  while (first < n && image[static_cast<size_t>(first)] == ' ') ++first;
  // The tape length grows even when I(750) keeps the block out of the NC file.
  add_tape_length(n - first);
  if (I(750) > 0 && n > first)
    gpwrit(iclrdt.nc_channel, std::string_view(image.data() + first, static_cast<size_t>(n - first)), n - first, 1);
  clear_image();
}

void print_text(bool as_comment) {
  std::array<char, kText> text;
  const int32_t n = record_text(text);
  // The listing gets the text as it was programmed, before brackets are looked at and whether or
  // not an NC block follows.
  prnter(std::string_view(text.data(), static_cast<size_t>(n)));
  if (!as_comment && I(2144) == 0) return;
  if (n == 0) return;
  // The comment form: the text in brackets, its own brackets dropped.
  char work[kText + 2];
  int32_t m = 0;
  if (as_comment) {
    work[m++] = '(';
    for (int32_t j = 0; j < n; ++j)
      if (text[static_cast<size_t>(j)] != '(' && text[static_cast<size_t>(j)] != ')') work[m++] = text[static_cast<size_t>(j)];
    // Leaves room for the closing bracket within 66 characters: a full text of 66 without brackets
    // makes 67 with the opening one, is cut to 65 and ends at 66, so 64 of its characters remain.
    m = std::min<int32_t>(m, kText - 1);
    while (m > 0 && work[m - 1] == ' ') --m;
    work[m++] = ')';
  } else {
    std::memcpy(work, text.data(), static_cast<size_t>(n));
    m = n;
  }
  // The bracketed parts, each bracket included.
  char collected[kText + 2];
  int32_t c = 0;
  bool open = false;
  // Text outside brackets is dropped: A(B)C(D) collects (B)(D). The order of the three tests
  // matters, since the opening bracket must switch collecting on before it is copied and the
  // closing one must be copied before it switches it off.
  for (int32_t j = 0; j < m; ++j) {
    const char ch = work[j];
    if (ch == '(') open = true;
    if (open) collected[c++] = ch;
    if (ch == ')') open = false;
  }
  // A bracket left open refuses the whole text for the NC file, although it is already in the
  // listing. The comment form cannot get here, because it writes its own closing bracket.
  if (open) { pp_error(113, 1); return; }
  if (c == 0) return;
  comment_block(std::string_view(collected, static_cast<size_t>(c)));
}

// Listing text of TMARK, 16 characters.
void tmark_line(std::string_view text) {
  char line[16];
  std::fill(std::begin(line), std::end(line), ' ');
  std::copy_n(text.begin(), std::min<size_t>(text.size(), 16), line);
  int n = 16;
  while (n > 0 && line[n - 1] == ' ') --n;
  prnter(std::string_view(line, static_cast<size_t>(n)));
}

// The state of a restart point after a tool change note: the full position, the spindle
// and coolant restated, the tool word's block. spindle_flag and coolant_flag are the items
// that ask for the spindle and the coolant (one pair on a lathe, another on a mill).
void restart_state() {
  if (L(773)) L(589) = 0;
  L(703) = 1;
  L(700) = 0;
  const bool lathe = I(1) == 0 || L(709);
  // Such a lathe takes just the flags set above: no words are forced and no block is written.
  if (lathe && L(761)) return;
  L(893) = 1;
  L(894) = 1;
  if (!lathe) {
    const int32_t third = spindle_axis_register();
    // A raised register flag has the word written at the restart even if its value has not
    // changed.
    L(kRegisterFlag + third) = 1;
    if (I(895) == 1 && I(2) != 0 && I(983) != 5) L(kRegisterFlag + 17) = 1;
    if (I(896) == 1 && I(3) != 0) L(kRegisterFlag + 18) = 1;
  }
  const bool spindle_flag = lathe ? L(767) : L(715);
  const bool coolant_flag = lathe ? L(765) : L(713);
  if (spindle_flag && lspndt.on) {
    // The direction code and the speed word are asked for before the setup call below. A spindle
    // that is not running is left alone.
    flgset(122, 1);
    if (I(667) >= 1 && I(667) <= kNumRegisters) L(kRegisterFlag + I(667)) = 1;
  }
  align_in_command();
  setup(26, 26, 1);
  // L(918) is used up here and passed on as L(797), so the exchange happens once for each time it
  // is set.
  if (L(445) && L(918)) { L(918) = 0; L(797) = 1; }
  if (coolant_flag && toolrun.coolant_on) {
    // The coolant code in force becomes "coolant on" without a block of its own.
    const int32_t g = I(kCodeGroup + 161);
    if (g >= 1 && g <= 100) I(kCodeInForce + g) = 161;
  }
}

// The largest number that fits the digits of I(184): 4 digits give 9999.
double ten_to_digits() { return std::pow(10.0, I(184)) - 1.0; }

}  // namespace

void partsb() {
  std::array<char, kText> text;
  const int32_t n = record_text(text);
  // The name takes all 66 characters with their trailing blanks. This and the line counter are set
  // before the early return, so they hold even when no tape text is written.
  std::memcpy(headr1.part_name, text.data(), kText);
  headr2.line_counter = I(136);
  if (L(448) || I(750) <= 0 || n == 0) return;
  const bool eia = L(414) == 1;
  char out[22 * 6];
  // Each row holds up to 22 characters of six, 132 in all: a text of 50 goes out as rows of 132,
  // 132 and 36.
  for (int32_t from = 0; from < n; from += 22) {
    const int32_t count = std::min<int32_t>(22, n - from);
    for (int32_t j = 0; j < count; ++j) std::memcpy(out + 6 * j, tape_rows(text[static_cast<size_t>(from + j)], eia), 6);
    gpwrit(iclrdt.nc_channel, std::string_view(out, static_cast<size_t>(6 * count)), 6 * count, 1);
    add_tape_length(6 * count);
  }
}

// I(2143), switched by DISPLY/ON and DISPLY/OFF, puts the whole text in brackets. Without it the
// bracketed parts alone go out, and then only if I(2144) is not 0.
void pprint() { print_text(I(2143) == 1); }

void insert() {
  std::array<char, kText> text;
  const int32_t n = record_text(text);
  if (n == 0) return;
  if (lclrdt.startup_pending) initsb();
  clear_image();
  std::span<char> image = block_image();
  if (outrun.optional_skip) image[0] = '/';
  nsub();
  int32_t at = 132;
  strip(image, at);
  // Unlike PPRINT, the text is put in whole, whether or not it has brackets.
  std::copy_n(text.begin(), n, image.begin() + at);
  int32_t length = at + n;
  if (I(749) > 0) {
    // The text is listed before prepun and addeob change the image, on at most two lines: with a
    // width of 72, a length of 90 gives 72 and 18. The clamp keeps a bad width from being 0 or
    // going past the 132 columns.
    const int32_t width = std::clamp<int32_t>(I(589), 1, 132);
    prnter(std::string_view(image.data(), static_cast<size_t>(std::min(length, width))));
    if (length > width) prnter(std::string_view(image.data() + width, static_cast<size_t>(std::min(length - width, width))));
  }
  if (L(757)) prepun(length);
  addeob(image, length);
  add_tape_length(length);
  if (I(750) > 0 && length > 0) gpwrit(iclrdt.nc_channel, std::string_view(image.data(), static_cast<size_t>(length)), length, 1);
  clear_image();
}

void disply() {
  // The switching forms write nothing themselves; they set how later PPRINT records are treated.
  if (iclrdt.minor_word_count == 1 && iclrdt.item_count == 1 && word_at(2) == kOn) { I(2143) = 1; return; }
  if (iclrdt.minor_word_count == 1 && iclrdt.item_count == 1 && word_at(2) == kOff) { I(2143) = 0; return; }
  print_text(true);
}

void tmark() {
  const int32_t minors = iclrdt.minor_word_count;
  const int32_t lead = value_count_at(1);
  enum { kNone, kPlain, kNumber, kAutoForm } form = kNone;
  if (minors == 0 && lead == 0) form = kPlain;
  else if (lead >= 1) form = kNumber;
  else if (minors == 1 && word_at(2) == kAuto && value_count_at(2) == 0) form = kAutoForm;
  if (form == kNone) { pp_error(6, 0); return; }
  // With four digits 9999 passes and 10000 does not. The negated test also refuses a value that is
  // not a number, before anything has been changed.
  if (form == kNumber && !(value(1) <= ten_to_digits())) { pp_error(9, 0); return; }
  udtout(6, 0);
  udtout(6, 1);
  if (form == kPlain) {
    tmark_line("TMARK/");
    lmtdat.full_position = 1;
    if (I(1753) == 1) I(1753) = 2;
    if (lmtdat.cycle) lmtdat.cycle_start = 1;
    if (outrun.sequence_on && L(836)) outrun.tool_change_character = 1;
  } else if (form == kNumber) {
    const double n = value(1);
    outrun.kept_counter = n;
    // The current and the last output value are set alike, so the register holds no change of its
    // own still to be written.
    xcomon.cur(46) = n;
    xcomon.out(46) = n;
    outrun.explicit_sequence = 1;
    outrun.forced_sequence = 1;
    char digits[24];
    std::fill(std::begin(digits), std::end(digits), ' ');
    // Copies are passed because xlrcs takes these arguments by reference; the programmed number
    // and the digit count I(184) must not change.
    double v = n;
    int32_t total = I(184), overflow = 0;
    xlrcs(v, total, 0, 2, 0, digits, overflow);
    char line[32] = "TMARK/";
    int len = 6;
    for (char ch : digits)
      if (ch != ' ' && len < 16) line[len++] = ch;
    tmark_line(std::string_view(line, static_cast<size_t>(len)));
    lmtdat.full_position = 1;
    if (I(1753) == 1) I(1753) = 2;
    if (L(836)) outrun.tool_change_character = 1;
  } else {
    // This form does not set full_position itself, so restart_state follows only when an earlier
    // command or one of the calls in between has set it.
    tmark_line("TMARK/AUTO");
    rwstop(1);
  }
  tool_change_slot_words(kTmarkSlots);
  // The note of a tool change, by this TMARK or a LOAD or TURRET whose motion has not
  // come yet.
  if (lmtdat.full_position) restart_state();
  hwords.restart_point = 1;
}

void seqno() {
  const int32_t lead = value_count_at(1);
  if (lead >= 1 && value(1) > ten_to_digits()) { pp_error(9, 0); return; }
  const int32_t w = iclrdt.minor_word_count >= 1 ? word_at(2) : 0;
  const int32_t after = iclrdt.minor_word_count >= 1 ? value_count_at(2) : 0;
  const int32_t v2 = lead + 1;  // first value after the first minor word
  switch (w) {
    case kOff: outrun.sequence_on = 0; return;
    case kOn: outrun.sequence_on = 1; return;
    case kAuto: outrun.record_number_mode = 1; return;
    case kNext:
      outrun.forced_sequence = 1;
      if (after == 1) {
        // The running number has to be kept before register 46 takes the given one. Without a
        // value NEXT just forces a number and the count goes on.
        outrun.kept_counter = xcomon.cur(46);
        xcomon.cur(46) = value(v2);
        outrun.explicit_sequence = 1;
      }
      return;
    case kIncr:
      if (after < 1) break;
      // An increment beyond the sequence number's digits would put every block back to the
      // start number.
      if (!(std::fabs(value(v2)) <= ten_to_digits())) { pp_error(9, 2); return; }
      R(1210) = value(v2);
      // The register is left one step short of the start, using the increment just stored: 100
      // with an increment of 10 leaves 90, and one step brings it to 100.
      if (lead >= 1) xcomon.cur(46) = value(1) - R(1210);
      if (after >= 2) I(135) = whole_part(value(v2 + 1));
      // The counter starts one below I(135); the test avoids an overflow at the smallest integer.
      outrun.block_counter = I(135) > INT32_MIN ? I(135) - 1 : I(135);
      return;
    default: break;
  }
  // A start number alone uses the increment in force: 200 with an increment of 5 leaves 195.
  if (w != kIncr && lead == 1) { xcomon.cur(46) = value(1) - R(1210); return; }
  pp_error(6, 0);
}

void endsb(int32_t kind, int32_t& status) {
  status = 0;
  // The high-speed mode is ended before the look-ahead, so these two lines go out even when the
  // end itself is then passed over.
  if (hwords.high_speed_on && I(8015) == 1) {
    txtout("G01", 3);
    txtout("G05P0", 5);
    hwords.high_speed_on = 0;
  }
  // What follows in the CL file (past source references); without a CL file open nothing
  // follows, as at its end.
  const int32_t channel = iclrdt.cl_channel;
  ClLookAhead& cl = cl_look_ahead();
  int32_t position = 0;
  ClAheadRecord next;
  // The record starts as the end of the file, which is what the tests below see when no channel is
  // open.
  next.record[2] = kRecordFini;
  next.record[3] = 0;
  if (channel >= 0) {
    // Reading ahead moves the file position, so each way out from here must call back(), or the
    // records looked at would be lost to the main reading.
    position = cl.getpos();
    do cl.rdahed(next); while (next.record_class() == kClassSource);
  }
  const auto back = [&]() { if (channel >= 0) cl.setpos(position); };
  const bool next_fini = next.record_class() == kClassFini;
  const bool next_partno = next.record_class() == kClassPost && next.major_word() == 1045;
  const bool next_end = next.record_class() == kClassPost && next.major_word() == 1;
  // When the file ends next and I(8008) is set, no end block is written here and the registers and
  // codes stay untouched.
  if (next_fini && I(8008) != 0) { back(); return; }

  for (int r = 1; r <= kNumRegisters; ++r) {
    // Words still waiting are dropped by putting back the last output values and clearing the
    // flags, so that they cannot slip into the end block.
    xcomon.cur(r) = xcomon.out(r);
    L(kRegisterFlag + r) = 0;
  }
  int32_t saved_codes[600];
  for (int n = 1; n <= 600; ++n) {
    // The 600 active marks are put aside and cleared so that the end block carries its own code
    // alone; they return once the machine data has been dealt with.
    saved_codes[n - 1] = I(kCodeActive + n);
    I(kCodeActive + n) = 0;
  }
  udtout(2, 0);
  udtout(2, 1);
  if (I(1634) == 1) code_block(kind == 1 ? 242 : 243, 0, 31, 31, 408);
  udtout(2, 2);

  int32_t reload = 0;
  // A REWIND followed directly by END leaves closing and reloading to that END, so the tape is not
  // closed twice.
  if (!(kind == 2 && next_end)) {
    if (next_fini || next_partno) {
      tape_end();
      if (next_partno) reload = 1;  // the file named for the switch, the run's figures kept
    } else {
      leader(M(24));
      // With metric output these items are divided by 25.4 before chgmdf runs, so 254 becomes 10.
      if (L(416)) for (int m = 1; m <= 98; ++m) M(m) /= 25.4;
      reload = 2;
    }
  }
  back();
  if (reload != 0) {
    chgmdf(reload, status);
    // The next section needs its startup output again; the first text block or INSERT after this
    // finds the flag and calls initsb.
    lclrdt.startup_pending = 1;
  }
  hwords.new_section = 1;
  for (int n = 1; n <= 600; ++n) I(kCodeActive + n) = saved_codes[n - 1];
  // The marks were written back straight into the array, so this call has to follow the restore.
  codes_may_be_on();
}

void timesb() {
  const bool merged = I(1166) == 2 || I(1166) == 3;
  const int32_t lead = value_count_at(1);
  const int32_t entry = ippmsc.at(kIppmscToolCount);  // the tool in use
  const bool listed = entry >= 1 && entry <= kToolListSize;
  const int32_t e = imrgdt.current_entry;
  // An operation entry out of range counts as the first head. The result is an index, 0 or 1.
  const int32_t head = (e >= 1 && e <= kMaxOperations ? imrgdt.head[e - 1] : 1) == 2 ? 1 : 0;
  // The minutes added (a value before the minor words) and the factor of SCALE.
  const double added = lead >= 1 ? value(1) : 0.0;
  double f = 1.0;
  bool scale = false;
  for (int32_t k = 2; k <= iclrdt.minor_word_count + 1; ++k) {
    if (word_at(k) != 25 || value_count_at(k) < 1) continue;
    int32_t v = 1;
    for (int32_t j = 1; j < k; ++j) v += value_count_at(j);
    f = value(v);
    scale = true;
    // The first SCALE word with a value wins; later ones are not read.
    break;
  }
  if (lead >= 1 || scale) {
    // Every time the record changes stays a number in reach, or the command is ignored:
    // the new times are worked out first and taken only when each of them is.
    double head_time[2] = {rmrgdt.head_time[0], rmrgdt.head_time[1]};
    double base_time = rmrgdt.base_time;
    double total = rmtdat.machining_time;
    double tool = listed ? rppmsc.at(kRppmscToolMinutes + entry - 1) : 0.0;
    bool sound = magnitude_in_reach(added) && magnitude_in_reach(f);
    if (sound) {
      if (merged) {
        // The minutes go to one head, the factor to everything. With base 10, heads 20 and 30, 5
        // minutes added to the first and a factor of 2, the heads become 50 and 60, the base 20
        // and the total 80, since the heads run side by side and the longer one counts.
        head_time[head] += added;
        head_time[0] *= f;
        head_time[1] *= f;
        base_time *= f;
        total = base_time + std::max(head_time[0], head_time[1]);
      } else {
        // Minutes are added before scaling: 40 plus 5 with a factor of 2 gives 90.
        total = (total + added) * f;
      }
      tool = (tool + added) * f;
      sound = magnitude_in_reach(head_time[0]) && magnitude_in_reach(head_time[1]) &&
              magnitude_in_reach(base_time) && magnitude_in_reach(total) && magnitude_in_reach(tool);
      for (int32_t j = 1; sound && j <= kToolListSize; ++j)
        if (j != entry) sound = magnitude_in_reach(rppmsc.at(kRppmscToolMinutes + j - 1) * f);
    }
    if (!sound) { pp_error(9, 0); return; }
    if (merged) {
      rmrgdt.head_time[0] = head_time[0];
      rmrgdt.head_time[1] = head_time[1];
      rmrgdt.base_time = base_time;
    }
    rmtdat.machining_time = total;
    // The tool in use is left out because its new time also holds the added minutes. When it is
    // not in the list, no index matches it and every entry is scaled.
    for (int32_t j = 1; j <= kToolListSize; ++j)
      if (j != entry) rppmsc.at(kRppmscToolMinutes + j - 1) *= f;
    if (listed) rppmsc.at(kRppmscToolMinutes + entry - 1) = tool;
  }
  const bool now = (iclrdt.minor_word_count >= 1 && word_at(2) == kNow) ||
                   (iclrdt.minor_word_count >= 2 && word_at(3) == kNow);
  // A record without items lists the time; one with items does so only if NOW is its first or
  // second minor word.
  if (iclrdt.item_count != 0 && !now) return;
  char label[33] = "  MACHINE TIME =         MINUTES";
  char digits[24];
  std::fill(std::begin(digits), std::end(digits), ' ');
  int32_t width = 6, overflow = 0;
  double listed_time = rmtdat.machining_time;
  xlrcs(listed_time, width, 2, 2, 1, std::span<char>(digits, 7), overflow);
  // The total takes back what xlrcs left in the variable passed by reference.
  rmtdat.machining_time = listed_time;
  // The decimal point goes to column 20 of the label (column 22 of the line).
  int32_t point = -1;
  for (int j = 0; j < 7; ++j)
    if (digits[j] == static_cast<char>(I(8014))) { point = j; break; }
  // Without a decimal point character the place is taken as two before the first blank, and never
  // below 0: 1250 gives index 2.
  if (point < 0) point = std::max(0, static_cast<int>(std::find(digits, digits + 7, ' ') - digits) - 2);
  for (int32_t j = 0; j <= point + 2 && j < 7; ++j) {
    // For 12.50 the point is at index 2, so the digits fill columns 19 to 23, inside the gap
    // between the equals sign and MINUTES.
    const int32_t col = 2 + 19 - point + j;  // 0-based column of the line
    if (col >= 2 && col < 30) label[col] = digits[j];
  }
  prnter(std::string_view(label, 32));
}

void usersb() {
  const int32_t last = iclrdt.minor_word_count + 1;
  int32_t v = value_count_at(1) + 1;  // first value of the word at position k
  for (int32_t k = 2; k <= last; ++k) {
    const int32_t w = word_at(k);
    int32_t j = 0;
    for (int32_t s = 1; s <= 25; ++s)
      if (I(1336 + s) == w && w != 0) { j = s; break; }
    // An unknown word ends the record, but blocks already written for the words before it stand.
    if (j == 0) { pp_error(3, k); return; }
    const int32_t n = value_count_at(k);
    int32_t state = 1;
    // A state word is looked for only when the user word has no values of its own; it is then
    // stepped over. With none, state 1 applies.
    if (n == 0 && k < last) {
      const int32_t s = word_at(k + 1);
      const int32_t st = s == kOn ? 1 : s == kOff ? 2 : s == 8 ? 3 : s == 24 ? 4 : 0;
      if (st != 0) { state = st; ++k; }
    }
    // This is the same item that state 1 reads below, as 951 + 25 is 976, so a single value is
    // both stored and output at once. For j = 3 that is R(979), while state 2 reads R(1004).
    if (n >= 1) R(976 + j) = value(v);
    const int32_t r = I(1361 + j);
    // Without a register the value is still stored but nothing is output; the value index must
    // move on all the same.
    if (r < 1 || r > kNumRegisters) { v += n; continue; }
    if (n < 2) {
      // A word still waiting in the register is written first, or the new value would replace it.
      if (L(kRegisterFlag + r)) setup(r, r, 1);
      C_set(kRegisterName + r, C_view(282 + j));
      xcomon.cur(r) = R(951 + 25 * state + j);
      L(kRegisterFlag + r) = 1;
    } else {
      // Several values fill neighbouring registers from r upward; those past the last register are
      // dropped.
      for (int32_t i = 0; i < n && r + i <= kNumRegisters; ++i) {
        if (L(kRegisterFlag + r + i)) setup(r + i, r + i, 1);
        xcomon.cur(r + i) = value(v + i);
        L(kRegisterFlag + r + i) = 1;
      }
    }
    v += n;
    // NEXT skips the setup call, so the word stays flagged and can go out with a later block.
    if (k < last && word_at(k + 1) == kNext) { ++k; continue; }
    setup(r, r, 1);
  }
}

// NC output and listing files: open, write and close both, the line printer, and the
// listing-line writer that starts a new page when one is full.
#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <string>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/output/block_sink.h"
#include "post/output/channel_io.h"
#include "post/output/listing_internal.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output_areas.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/env.h"
#include "syss/shar/text_helpers.h"

outwrt_area outwrt;

namespace outfiles {
namespace {

ChannelIo* g_io = nullptr;

bool unattended() { return L(694) != 0; }

void console_text(std::string_view text) { con::write_text(text); }

}  // namespace

ChannelIo& channel_io() { return g_io != nullptr ? *g_io : default_channel_io(); }

ChannelIo* set_channel_io(ChannelIo* io) {
  ChannelIo* previous = g_io;
  g_io = io;
  return previous;
}

std::string_view listing_line(std::string_view text) {
  std::string_view t = trim_right(text);
  if (t.size() > 132) t = t.substr(0, 132);
  if (t.empty()) return std::string_view(" ", 1);
  return t;
}

// The longest line copied to go out in one write: longer lines are written as given.
constexpr size_t kEndedLineRoom = 256;

namespace {
// Copies text to to; true when every code of it is 1 to 127 and none is a line feed (as
// plain_line tells), tested sixteen codes at a time as they are copied.
[[gnu::always_inline]] inline bool copy_plain(char* to, std::string_view text) {
  const size_t n = text.size();
  const char* from = text.data();
  size_t k = 0;
#ifdef __SSE2__
  if (n >= 16) {
    // As signed bytes, the codes 0 and 128 to 255 are those below 1.
    const __m128i one = _mm_set1_epi8(1), lf = _mm_set1_epi8('\n');
    __m128i bad = _mm_setzero_si128();
    auto move = [&](size_t at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), v);
      bad = _mm_or_si128(bad, _mm_or_si128(_mm_cmpgt_epi8(one, v), _mm_cmpeq_epi8(v, lf)));
    };
    for (; k + 16 <= n; k += 16) move(k);
    // The last few codes: the sixteen that end the text.
    if (k < n) move(n - 16);
    return _mm_movemask_epi8(bad) == 0;
  }
#endif
  bool plain = true;
  for (; k < n; ++k) {
    to[k] = from[k];
    plain = plain && from[k] > 0 && from[k] != '\n';
  }
  return plain;
}
// What became of a line offered to the output buffer (put_ended_in_room).
enum class InRoom { kTaken, kNotPlain, kNoRoom };
// With the default routines, line and a line feed after it copied with its check straight
// into the output buffer of the channel, as the channel layer would copy them there, where
// that has room for them: kTaken. A line with codes that are dropped (kNotPlain) and a line
// without room (kNoRoom) are left to the caller, the buffer as it was.
[[gnu::always_inline]] inline InRoom put_ended_in_room(int32_t channel, std::string_view line) {
  if (g_io != nullptr) return InRoom::kNoRoom;
  const int32_t length = static_cast<int32_t>(line.size()) + 1;
  char* at = nullptr;
  UdFcb* u = fm_ended_line_room(channel, length, at);
  if (u == nullptr) return InRoom::kNoRoom;
  if (!copy_plain(at, line)) return InRoom::kNotPlain;
  at[line.size()] = '\n';
  udLineTaken(*u, length);
  return InRoom::kTaken;
}
}  // namespace

void listing_to_destination(std::string_view text) {
  switch (I(749)) {
    case 1: {
      // A listing line is copied with its line feed after it, so that it goes out in one
      // write; a line with codes that are dropped goes the way that drops them.
      if (text.size() > kEndedLineRoom) {
        gpwrit(iclrdt.listing_channel, text, static_cast<int32_t>(text.size()), 0);
        break;
      }
      const InRoom put = put_ended_in_room(iclrdt.listing_channel, text);
      if (put == InRoom::kTaken) break;
      char ended[kEndedLineRoom + 1];
      if (put == InRoom::kNotPlain || !copy_plain(ended, text)) {
        gpwrit(iclrdt.listing_channel, text, static_cast<int32_t>(text.size()), 0);
        break;
      }
      ended[text.size()] = '\n';
      gpwrit_plain_ended(iclrdt.listing_channel, std::string_view(ended, text.size() + 1), 0);
      break;
    }
    case 2: lpcout(I(751), text, static_cast<int32_t>(text.size())); break;
    case 3: con::write_line(text); break;
    default: break;
  }
}

void listing_to_paper(std::string_view text) {
  if (I(749) == 1 || I(749) == 2) listing_to_destination(text);
}

void listing_form_feed() { listing_to_paper(std::string_view("\f", 1)); }

bool first_listing_line_pending() { return outwrt.first_line_pending; }

bool page_full() { return I(136) > 0 && headr2.line_counter >= I(136); }

}  // namespace outfiles

using namespace outfiles;

void output_start_run() {
  outwrt.first_line_pending = true;
  reset_header_lines();
}

// ---- Opening and closing -----------------------------------------------------------------

void ppopen(int32_t mode, std::string_view name, int32_t& channel, int32_t& status, int32_t type) {
  const std::string_view file = trim_right(name);
  int32_t result;
  if (mode != 0 && mode != 1) {
    result = -174;  // not an open mode of this routine
  } else {
    const int32_t access = mode == 0 ? kAccessRead : kAccessReplace;
    if (type == 0)
      result = channel_io().open_text(file, access, kTypeText);
    else if (type == kTypeIsoCl)
      result = channel_io().open_text(file, access, kTypeIsoCl);
    else
      result = channel_io().open_binary(file, access, type);
  }
  channel = result;
  status = result;
  if (result >= 0) return;
  const bool is_listing = file == trim_right(C_view(2));
  const bool is_nc = !is_listing && file == trim_right(C_view(3));
  if (!is_listing && !is_nc) return;
  // A run cannot go on without an output it was asked for (swread ends it), so the file is
  // named also in an unattended run; poster leaves the status text out there.
  console_text(" ERROR OPENING VN FILE ");
  console_text(std::string(" ") + std::string(file));
  poster(result);
  if (is_listing) {
    I(749) = 0;
    L(436) = 0;
  } else {
    I(750) = 0;
  }
}

void ppclos(int32_t& channel) {
  const int32_t status = channel_io().close(channel, 0);
  channel = -1;
  if (status >= 0 || unattended()) return;
  console_text(" ERROR CLOSING VN FILE ");
  poster(status);
  console_text(" ENTER RETURN TO CONTINUE");
  std::string answer;
  con::read_text(answer, 1);
}

void lpcopn(int32_t& channel, std::string_view variable, int32_t& result) {
  const std::string name(trim_right(variable));
  cmsg variable_name, translated;
  cmsg_ftn_convert_char_to_cmsg(name, L_SPEC, variable_name);
  int32_t env_status = 0;
  env_ftn_translate_variable(variable_name, L_SPEC, translated, env_status);
  const std::string value_text = translated.str();
  const char* value = env_status == 0 ? value_text.c_str() : nullptr;
  if (value == nullptr) {
    console_text("**DEVICE " + name + " UNDEFINED" + "**");
    console_text("");
    channel = -1;
    result = 2;
    return;
  }
  const int32_t opened = channel_io().open_text(value, kAccessPrintAtClose, kTypePrinter);
  if (opened >= 0) {
    console_text(std::string("**PRINT QUEUE = ") + value + "**");
    console_text("");
    channel = opened;
    result = 1;
    return;
  }
  if (!unattended()) {
    console_text("**ERROR OPENING " + name + "= " + value + "**");
    console_text("");
    poster(opened);
  }
  channel = -1;
  result = 2;
}

int32_t lpccls(int32_t& channel) {
  const std::string spool = channel_io().file_name(channel);
  const int32_t status = channel_io().close(channel, 0);
  channel = -1;
  if (status >= 0) return 0;
  if (!unattended()) {
    console_text(" ERROR CLOSING LINE PRINTER");
    poster(status);
  }
  // The print did not take the listing: the spool file is all there is of it, so its name
  // is given also in an unattended run.
  int32_t exists = -1;
  if (!spool.empty()) fm1500(counted(spool), 0, exists);
  if (exists == 0) console_text("**LISTING NOT PRINTED, KEPT IN " + spool + "**");
  return status;
}

// ---- Writing -------------------------------------------------------------------------------

namespace {
// The length of the leading part of text whose codes are all 1 to 127. Eight characters
// are tested at a time: a byte of 0 borrows into its top bit when 1 is taken from it, and
// a byte of 128 or more has its top bit set already.
size_t plain_prefix(std::string_view text) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL, kTops = 0x8080808080808080ULL;
  size_t k = 0;
  for (; k + 8 <= text.size(); k += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + k, sizeof w);
    if (((w - kOnes) | w) & kTops) break;
  }
  while (k < text.size() && text[k] > 0) ++k;
  return k;
}

// True when every code of text is 1 to 127 and none is a line feed.
bool plain_line(std::string_view text) {
  size_t k = 0;
#ifdef __SSE2__
  // Sixteen codes at a time, both tests in one pass.
  // As signed bytes, the codes 0 and 128 to 255 are those below 1.
  const __m128i one = _mm_set1_epi8(1), lf = _mm_set1_epi8('\n');
  for (; k + 16 <= text.size(); k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi8(one, v), _mm_cmpeq_epi8(v, lf))) != 0) return false;
  }
  // The last few codes of a long line: the sixteen that end it.
  if (k < text.size() && text.size() >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + text.size() - 16));
    return _mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi8(one, v), _mm_cmpeq_epi8(v, lf))) == 0;
  }
#endif
  for (; k < text.size(); ++k)
    if (text[k] <= 0 || text[k] == '\n') return false;
  return true;
}

void write_failed(int32_t status, int32_t which) {
  if (status >= 0 || unattended()) return;
  const cmsg& file = which == 0 ? filenm.listing : filenm.nc_output;
  console_text(std::string(" ERROR WRITING TO VN FILE ") + std::string(file.view()));
  poster(status);
}
}  // namespace

void gpwrit(int32_t channel, std::string_view text, int32_t n, int32_t which) {
  if (n < 0) n = 0;
  if (static_cast<size_t>(n) < text.size()) text = text.substr(0, static_cast<size_t>(n));
  // Only the codes 1 to 127 go to the file; the others are dropped and the rest close up.
  const size_t keep = plain_prefix(text);
  std::string_view line = text;
  if (keep < text.size()) {
    outwrt.filtered.clear();
    for (char c : text)
      if (c > 0) outwrt.filtered.push_back(c);
    line = outwrt.filtered;
  }
  write_failed(channel_io().write_line(channel, line), which);
}

namespace {
// The NC record text (its last character a line feed that ends it) written as gpwrit writes
// it without that line feed: in the output buffer where it has room, a line of codes 1 to
// 127 without a line feed in one write, any other the way that drops its codes.
[[gnu::always_inline]] inline void write_ended(int32_t channel, std::string_view text, int32_t which) {
  if (text.empty()) return gpwrit(channel, text, 0, which);
  const std::string_view line = text.substr(0, text.size() - 1);
  using outfiles::InRoom;
  const InRoom put = outfiles::put_ended_in_room(channel, line);
  if (put == InRoom::kTaken) return;
  if (put == InRoom::kNotPlain || !plain_line(line)) return gpwrit(channel, line, static_cast<int32_t>(line.size()), which);
  gpwrit_plain_ended(channel, text, which);
}
}  // namespace

void gpwrit_plain_ended(int32_t channel, std::string_view text, int32_t which) {
  // The default routines are called straight: the NC records and listing lines that have
  // no room in the output buffer come here.
  write_failed(g_io == nullptr ? default_write_ended_line(channel, text) : g_io->write_ended_line(channel, text), which);
}

void lpcout(int32_t channel, std::string_view text, int32_t n) {
  if (n < 0) n = 0;
  if (static_cast<size_t>(n) < text.size()) text = text.substr(0, static_cast<size_t>(n));
  const int32_t status = channel_io().write_line(channel, text);
  if (status < 0 && !unattended()) {
    console_text(" ERROR WRITING TO LINE PRINTER");
    poster(status);
  }
}

namespace {
// The page header before the first listing line of the run and on a full page.
void header_when_due() {
  if (outwrt.first_line_pending || page_full()) {
    outwrt.first_line_pending = false;
    if (I(749) > 0) {
      headr2.line_counter = 0;
      header();
    }
  }
}

// The blanks between the parts of a listing line, sixteen a move: as many as 15 more
// are written after those columns (to has room for them).
constexpr size_t kLinePartsSlack = 16;
// The parts of a listing line laid side by side into to (values_from + values.size()
// characters, and room for kLinePartsSlack after the value columns' start); true when every
// code of the line is 1 to 127 and none is a line feed.
[[gnu::always_inline]] inline bool lay_line_parts(char* to, std::string_view block, size_t values_from,
                                                  std::string_view values) {
  const bool block_plain = copy_plain(to, block);
#ifdef __SSE2__
  // The blanks first written past the value columns' start are written over by them.
  const __m128i blanks = _mm_set1_epi8(' ');
  for (size_t k = block.size(); k < values_from; k += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), blanks);
#else
  std::memset(to + block.size(), ' ', values_from - block.size());
#endif
  return copy_plain(to + values_from, values) && block_plain;
}
}  // namespace

void prnter(std::string_view text) {
  if (L(834) != 0) return;
  header_when_due();
  listing_to_destination(listing_line(text));
  headr2.line_counter += 1;
}

void prnter_parts(std::string_view block, size_t values_from, std::string_view values) {
  if (L(834) != 0) return;
  header_when_due();
  const size_t length = values_from + values.size();
  // With the default routines, a line of at most the listing's 132 columns is laid straight
  // into the listing file's output buffer where that has room for it untrimmed (and for the
  // last move of the blanks between its parts), and taken
  // when it is plain (a longer one goes below, to be cut as listing_line cuts it, and so
  // does a block text that reaches into the value columns).
  if (I(749) == 1 && g_io == nullptr && length <= static_cast<size_t>(kListingColumns) &&
      block.size() <= values_from) {
    char* at = nullptr;
    const size_t room = std::max(length + 1, values_from + kLinePartsSlack);
    if (UdFcb* u = fm_ended_line_room(iclrdt.listing_channel, static_cast<int32_t>(room), at); u != nullptr) {
      // The blanks trimmed off are plain: the trimmed line is plain when the whole one is.
      const bool plain = lay_line_parts(at, block, values_from, values);
      // The line trimmed: up to the last of the values that is not a blank, or where they
      // are all blanks, as the blanks between the parts, to the block text trimmed.
      const size_t values_kept = trim_right(values).size();
      size_t kept = values_kept != 0 ? values_from + values_kept : trim_right(block).size();
      if (kept == 0) at[kept++] = ' ';
      if (plain) {
        at[kept] = '\n';
        udLineTaken(*u, static_cast<int32_t>(kept) + 1);
        headr2.line_counter += 1;
        return;
      }
    }
  }
  char line[BlockSink::kLinePartsLength];
  listing_to_destination(listing_line(BlockSink::parts_line(line, block, values_from, values)));
  headr2.line_counter += 1;
}

// ---- The block builder's sink ------------------------------------------------------------

namespace {

class FileBlockSink final : public BlockSink {
 public:
  void nc_record(std::string_view text) override {
    gpwrit(iclrdt.nc_channel, text, static_cast<int32_t>(text.size()), 1);
  }
  void nc_record_ended(std::string_view text) override { write_ended(iclrdt.nc_channel, text, 1); }
  void listing_line(std::string_view text) override { prnter(text); }
  void listing_line_parts(std::string_view block, size_t values_from, std::string_view values) override {
    prnter_parts(block, values_from, values);
  }
  void message(int32_t n, int32_t field) override { pp_error(n, field); }
  void date_time(std::span<char, 9> date, std::span<char, 8> time) override { dtetme(date, time); }
};

}  // namespace

BlockSink& file_block_sink() {
  static FileBlockSink sink;
  return sink;
}

// What goes around the words of a block: the end of block of the tape code, the squeezing
// of blanks, the sequence number and the control-out and control-in codes.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/output_state.h"
#include "post/output/output.h"
#include "post/output/output_areas.h"

namespace {

// s after the first n characters of text, as much of it as text has room for.
void append(std::span<char> text, int32_t& n, std::string_view s) {
  if (n < 0 || n >= static_cast<int32_t>(text.size())) return;
  const size_t count = std::min(s.size(), text.size() - static_cast<size_t>(n));
  copy_text(text.data() + n, s.data(), count);
  n += static_cast<int32_t>(count);
}

// The first length characters of C(k), nothing for a length below 1.
std::string_view c_prefix(int k, int32_t length) {
  const std::string_view t = C_view(k);
  return t.substr(0, static_cast<size_t>(std::clamp(length, 0, static_cast<int32_t>(t.size()))));
}

// addeob's work, inline where every block's record is finished.
[[gnu::always_inline]] inline void add_end_of_block(std::span<char> text, int32_t& n) {
  n = std::clamp(n, 0, static_cast<int32_t>(text.size()));
  if (I(1686) > 0) {
    const int32_t blanks = std::min(I(1686), static_cast<int32_t>(text.size()) - n);
    std::memset(text.data() + n, ' ', static_cast<size_t>(blanks));
    n += blanks;
  }
  if (L(687) && !L(812)) append(text, n, "$");
  if (L(579)) return;
  if (L(414)) {
    if (L(749) || L(750) || L(751) || L(752)) append(text, n, c_prefix(424, I(1752)));
    else append(text, n, std::string_view(ccomon_text(kEobTokenPos, kEobTokenLength).data(), kEobTokenLength));
    return;
  }
  const std::string_view cr(ccomon_text(kCrTokenPos, kCrTokenLength).data(), kCrTokenLength);
  const std::string_view lf(ccomon_text(kLfTokenPos, kLfTokenLength).data(), kLfTokenLength);
  static_assert(kCrTokenLength == 4 && kLfTokenLength == 4);
  if (L(417) && L(418)) {
    if (static_cast<int32_t>(text.size()) - n >= 8) {
      // Both tokens with room for them: two moves of four characters.
      std::memcpy(text.data() + n, cr.data(), 4);
      std::memcpy(text.data() + n + 4, lf.data(), 4);
      n += 8;
    } else {
      append(text, n, cr);
      append(text, n, lf);
    }
  } else if (L(418)) append(text, n, lf);
  else if (L(417)) append(text, n, cr);
  else append(text, n, c_prefix(424, I(1752)));
}

}  // namespace

void addeob(std::span<char> text, int32_t& n) { add_end_of_block(text, n); }

void strspc(std::span<char> text, int32_t& n, int32_t k) {
  const int32_t end = std::clamp(n, 0, static_cast<int32_t>(text.size()));
  const int32_t keep = std::max(k, 0);
  int32_t from = 0;
  while (from < end && text[static_cast<size_t>(from)] == ' ') ++from;
  // Up to the first blank after the leading ones the text only moves down.
  const void* blank = std::memchr(text.data() + from, ' ', static_cast<size_t>(end - from));
  const int32_t first_blank = blank != nullptr ? static_cast<int32_t>(static_cast<const char*>(blank) - text.data()) : end;
  int32_t to = first_blank - from, run = 0;
  if (from > 0) std::memmove(text.data(), text.data() + from, static_cast<size_t>(to));
  for (int32_t j = first_blank; j < end; ++j) {
    const char ch = text[static_cast<size_t>(j)];
    if (ch == ' ') {
      if (run++ >= keep) continue;
    } else {
      run = 0;
    }
    text[static_cast<size_t>(to++)] = ch;
  }
  if (to < end) std::memset(text.data() + to, ' ', static_cast<size_t>(end - to));
  n = std::max(to, 1);
}

namespace {

// The squeeze of finish_block: characters are written at to as they are read; leading
// blanks are dropped, and of every later run of blanks the first keep are kept.
struct Squeeze {
  char* to;
  int32_t keep;
  int32_t run = 0;
  bool started = false;
  void chars(const char* p, const char* e) {
    for (; p < e; ++p) {
      const char ch = *p;
      if (ch == ' ') {
        if (!started || run++ >= keep) continue;
      } else {
        run = 0;
        started = true;
      }
      *to++ = ch;
    }
  }
  // A run of count known blanks.
  void blanks(int32_t count) {
    if (!started || count <= 0) return;
    if (run < keep) {
      const int32_t emit = std::min(keep - run, count);
      for (int32_t j = 0; j < emit; ++j) *to++ = ' ';
    }
    run += count;
  }
  // Columns p .. p + count - 1 (count >= 1): a run without blanks is copied whole.
  void columns(const char* p, int32_t count) {
    if (count > 16 || count < 4 || has_blank(p, count)) {
      chars(p, p + count);
      return;
    }
    move_short(to, p, static_cast<size_t>(count));
    to += count;
    run = 0;
    started = true;
  }
  // Whether any of the count (4 to 16) characters at p is a blank.
  static bool has_blank(const char* p, int32_t count) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL, kBlanks = 0x2020202020202020ULL;
    auto blank_in = [&](uint64_t w) {
      w ^= kBlanks;
      return ((w - kOnes) & ~w & kHigh) != 0;
    };
    if (count >= 8) {
      uint64_t a, b;
      std::memcpy(&a, p, 8);
      std::memcpy(&b, p + count - 8, 8);
      return blank_in(a) || blank_in(b);
    }
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + count - 4, 4);
    return blank_in(static_cast<uint64_t>(a) << 32 | b);
  }
};

int32_t finished_length(const char* to, std::span<char> out) {
  if (to == out.data()) {
    out[0] = ' ';
    return 1;
  }
  return static_cast<int32_t>(to - out.data());
}

}  // namespace

int32_t finish_block(const char* image, int32_t n, std::span<char> out, int32_t k) {
  n = std::clamp(n, 0, static_cast<int32_t>(out.size()));
  // The end of block goes after the block's place in out, as addeob would put it after the
  // copied words; the squeeze then reads the words from the image and the end of block
  // from out, and writes out from its start: it never writes ahead of what it reads.
  int32_t end = n;
  add_end_of_block(out, end);
  Squeeze squeeze{out.data(), std::max(k, 0)};
  squeeze.chars(image, image + n);
  squeeze.chars(out.data() + n, out.data() + end);
  return finished_length(squeeze.to, out);
}

namespace {

// Calls f(from, to) for each of the runs within the first n columns (from at least 1, to at
// most n, the runs left empty by that passed over) by rising first column, runs of the same
// first column in the order they were noted. The builder notes the words by rising column
// but for the sequence number, noted last and laid before them: runs in either order are
// taken as they lie, any other order is sorted first.
template <typename F>
void each_run_by_column(std::span<const ImageSegment> runs, int32_t n, F f) {
  const size_t m = std::min(runs.size(), static_cast<size_t>(imgtrk_area::kMaxSegments));
  auto first = [](const ImageSegment& r) { return std::max<int16_t>(r.from, 1); };
  auto visit = [&](const ImageSegment& r) {
    const int16_t from = first(r);
    const int16_t to = static_cast<int16_t>(std::min<int32_t>(r.to, n));
    if (from <= to) f(from, to);
  };
  size_t j = 1;
  while (j + 1 < m && first(runs[j]) >= first(runs[j - 1])) ++j;
  if (m <= 1 || (j + 1 >= m && first(runs[m - 1]) >= first(runs[m - 2]))) {
    for (size_t k = 0; k < m; ++k) visit(runs[k]);
    return;
  }
  if (j + 1 >= m && first(runs[m - 1]) < first(runs[0])) {
    visit(runs[m - 1]);
    for (size_t k = 0; k + 1 < m; ++k) visit(runs[k]);
    return;
  }
  // Any other order: sorted by insertion, which keeps runs of one first column in order.
  ImageSegment sorted[imgtrk_area::kMaxSegments];
  int count = 0;
  for (const ImageSegment& r : runs.first(m)) {
    const int16_t from = first(r);
    const int16_t to = static_cast<int16_t>(std::min<int32_t>(r.to, n));
    if (from > to) continue;
    int i = count++;
    for (; i > 0 && sorted[i - 1].from > from; --i) sorted[i] = sorted[i - 1];
    sorted[i] = ImageSegment{from, to};
  }
  for (int i = 0; i < count; ++i) f(sorted[i].from, sorted[i].to);
}

}  // namespace

int32_t finish_block(const char* image, int32_t n, std::span<const ImageSegment> runs, std::span<char> out,
                     int32_t k) {
  n = std::clamp(n, 0, static_cast<int32_t>(out.size()));
  int32_t end = n;
  add_end_of_block(out, end);
  // The runs within the first n columns, by first column, overlapping ones joined: a run's
  // columns before the first not yet read are passed over.
  int32_t column = 1;  // the first column not yet read
  if (k <= 0) {
    // No blank is kept: the record is the characters of the runs and of the end of block
    // but their blanks, a run without blanks moved whole. Nothing is written ahead of what
    // is read: the runs hold at least as many characters as are written from them, and the
    // end of block lies after the n columns.
    char* to = out.data();
    auto take = [&to](const char* p, int32_t count) {
      if (count >= 4 && count <= 16 && !Squeeze::has_blank(p, count)) {
        move_short(to, p, static_cast<size_t>(count));
        to += count;
        return;
      }
      for (const char* e = p + count; p < e; ++p)
        if (*p != ' ') *to++ = *p;
    };
    each_run_by_column(runs, n, [&](int32_t run_from, int32_t run_to) {
      const int32_t from = std::max(run_from, column);
      if (from > run_to) return;
      take(image + from - 1, run_to - from + 1);
      column = run_to + 1;
    });
    if (end > n) take(out.data() + n, end - n);
    return finished_length(to, out);
  }
  Squeeze squeeze{out.data(), k};
  each_run_by_column(runs, n, [&](int32_t run_from, int32_t run_to) {
    const int32_t from = std::max(run_from, column);
    if (from > run_to) return;
    squeeze.blanks(from - column);
    squeeze.columns(image + from - 1, run_to - from + 1);
    column = run_to + 1;
  });
  squeeze.blanks(n + 1 - column);
  // The end of block lies ahead of what is written: a run of it without blanks is moved
  // whole as well (after a word the run of blanks is 0, as at the start of a word).
  if (end > n && squeeze.started && squeeze.run == 0) squeeze.columns(out.data() + n, end - n);
  else squeeze.chars(out.data() + n, out.data() + end);
  return finished_length(squeeze.to, out);
}

namespace {

// Whether the count characters at p (none for a count below 1) are all blanks: up to 16 in
// two overlapping moves.
bool all_blanks(const char* p, int count) {
  constexpr uint64_t kBlanks = 0x2020202020202020ULL;
  if (count <= 0) return true;
  if (count >= 8 && count <= 16) {
    uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + count - 8, 8);
    return ((a ^ kBlanks) | (b ^ kBlanks)) == 0;
  }
  if (count >= 4 && count < 8) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + count - 4, 4);
    return ((a ^ static_cast<uint32_t>(kBlanks)) | (b ^ static_cast<uint32_t>(kBlanks))) == 0;
  }
  for (int j = 0; j < count; ++j)
    if (p[j] != ' ') return false;
  return true;
}

// The sequence number word as put lays it, where it takes the common way: an address of
// letters and a number of whole units written with all its digits (no point, neither end's
// zeros suppressed), the number positive and below 10^8, no characters after it, nothing
// in its columns and no first-column character due. There the number's text is its units'
// digits with zeros before them: the rounding to 0 decimals leaves a whole number, which the
// number format takes as its units. name is the address name C(8 + 46). false, with nothing
// changed, where put must lay it.
bool put_sequence_word(std::string_view name) {
  constexpr int r = 46;
  const int32_t digits = I(kRegisterDigits + r);
  if (L(161 + r) || digits < 1 || digits > 12 || I(kRegisterDecimals + r) != 0 || L(kRegisterPoint + r) ||
      I(kRegisterZeros + r) == 1 || I(kRegisterZeros + r) == 2 || L(86 + r) || L(477 + r) || outrun.first_column)
    return false;
  const double v = rnd_units(xcomon.cur_value(r));
  if (!(v >= 1.0 && v < 1e8)) return false;
  const uint64_t units = static_cast<uint64_t>(v);
  if (units >= kTenTo[static_cast<size_t>(std::min(digits, 19))]) return false;
  char word[32];
  int len = std::clamp(static_cast<int>(I(kRegisterNameLength + r)), 0, static_cast<int>(name.size()));
  if (len > 8) return false;
  if (name.size() >= 8) std::memcpy(word, name.data(), 8);
  else std::memcpy(word, name.data(), static_cast<size_t>(len));
  while (len > 0 && word[len - 1] == ' ') --len;
  if (I(363 + r) == 0) word[len++] = '+';
  // The digits: the last of the eight places of the units, or all eight after zeros where
  // the number has more (the word has room for eight characters past its end).
  const uint64_t places = digit_bytes(static_cast<uint32_t>(units));
  if (digits <= 8) {
    whole_places_text(places, digits, word + len);
  } else {
    std::memcpy(word + len, "0000", 4);
    whole_places_text(places, 8, word + len + digits - 8);
  }
  len += digits;

  const int start = std::max(2, static_cast<int>(I(kRegisterColumn + r)));
  const int end = start + len - 1;
  if (end > kBlockImageLength) return false;
  std::span<char> image = block_image_noted();
  if (!all_blanks(&image[static_cast<size_t>(start - 1)], std::min(end, static_cast<int>(imgtrk.used_to)) - start + 1))
    return false;
  xcomon.cur(r) = v;
  note_image_segment(start, end);
  copy_text(&image[static_cast<size_t>(start - 1)], word, static_cast<size_t>(len));
  note_image_columns(1);
  return true;
}

#ifdef VNRX_CHECK_TRACKING
// The check build: the word put_sequence_word laid must be what put lays from the same
// state. The state before is put back and put lays the word again over it.
void check_sequence_word(const char (&image_before)[kBlockImageLength], const imgtrk_area& track_before,
                         double value_before) {
  std::span<char> image = block_image_noted();
  char laid[kBlockImageLength];
  std::memcpy(laid, image.data(), sizeof laid);
  const imgtrk_area track_laid = imgtrk;
  const double value_laid = xcomon.cur_value(46);
  std::memcpy(image.data(), image_before, sizeof laid);
  imgtrk = track_before;
  xcomon.cur(46) = value_before;
  const auto messages = bldbuf.word_messages;
  int32_t first = 0;
  const bool placed = put(46, first);
  bool same = placed && bldbuf.word_messages == messages && std::memcmp(laid, image.data(), sizeof laid) == 0 &&
              track_laid.used_to == imgtrk.used_to && track_laid.segment_count == imgtrk.segment_count &&
              std::bit_cast<uint64_t>(value_laid) == std::bit_cast<uint64_t>(xcomon.cur_value(46));
  for (int k = 0; same && k < std::max(imgtrk.segment_count, 0); ++k)
    same = track_laid.segment[k].from == imgtrk.segment[k].from && track_laid.segment[k].to == imgtrk.segment[k].to;
  if (!same) {
    std::fprintf(stderr, "sequence number: the word laid directly differs from the one put lays\n");
    std::abort();
  }
}
#endif

}  // namespace

void nsub() {
  if (I(924) != 1) return;
  const std::string_view ordinary = C_view(88);
  bool due_by_flag = false;
  std::string_view letter = ordinary;
  if (outrun.tool_change_character) {
    outrun.tool_change_character = 0;
    letter = C_view(87);
    if ((I(1166) == 2 || I(1166) == 3) &&
        std::memcmp(outrun.head_sequence_names[0], outrun.head_sequence_names[1], 12) != 0)
      letter = ordinary;
    due_by_flag = outrun.sequence_on || C_view(87) != C_view(88);
  }
  // The letter becomes the address name C(54), blank-padded (as C_set puts it), in one move
  // where the name has room for it and is no longer than 16 characters.
  const std::span<char> name = C(kRegisterName + 46);
  if (letter.size() <= name.size() && name.size() <= 16) {
    char padded[16];
    std::memset(padded, ' ', sizeof padded);
    copy_short(padded, letter.data(), static_cast<int>(letter.size()));
    copy_text(name.data(), padded, name.size());
  } else {
    C_set(kRegisterName + 46, letter);
  }
  const bool due = outrun.sequence_on || outrun.forced_sequence || due_by_flag;
  if (due) {
    bool numbered = true;
    if (!outrun.explicit_sequence) {
      if (outrun.record_number_mode) {
        xcomon.cur(46) = iclrdt.record_number;
      } else if (++outrun.block_counter >= I(135)) {
        xcomon.cur(46) += R(1210);
        outrun.block_counter = 0;
      } else {
        numbered = false;
      }
      if (numbered && xcomon.cur(46) > R(1204)) xcomon.cur(46) = R(1211);
    }
    if (numbered) {
#ifdef VNRX_CHECK_TRACKING
      static char image_before[kBlockImageLength];
      std::memcpy(image_before, block_image_noted().data(), sizeof image_before);
      const imgtrk_area track_before = imgtrk;
      const double value_before = xcomon.cur_value(46);
#endif
      if (put_sequence_word(std::string_view(name.data(), name.size()))) {
#ifdef VNRX_CHECK_TRACKING
        check_sequence_word(image_before, track_before, value_before);
#endif
      } else {
        int32_t first = 0;
        put(46, first);
      }
      xcomon.out(46) = xcomon.cur(46);
    }
  }
  if (outrun.explicit_sequence) xcomon.cur(46) = outrun.kept_counter;
  outrun.explicit_sequence = 0;
  outrun.forced_sequence = 0;
}

void prepun(int32_t& n) {
  std::span<char> image = block_image();
  const int32_t end = std::clamp(n, 0, kBlockImageLength);
  const bool eia = L(414) != 0;
  const int32_t out_length = eia ? I(1043) : I(1041);
  const int32_t in_length = eia ? I(1044) : I(1042);
  const std::string_view control_out = c_prefix(eia ? 101 : 99, out_length);
  const std::string_view control_in = c_prefix(eia ? 102 : 100, in_length);
  // The text is rebuilt from a copy, since a control string can be longer than its bracket.
  char copy[kBlockImageLength];
  std::memcpy(copy, image.data(), static_cast<size_t>(end));
  std::fill(image.begin(), image.end(), ' ');
  int32_t to = 0;
  bool open = false;
  auto closing = [&]() {
    if (in_length > 0) append(image, to, control_in);
    else if (in_length == 0) append(image, to, " ");
    else append(image, to, ")");
  };
  for (int32_t j = 0; j < end; ++j) {
    const char ch = copy[j];
    if (ch == '(' && out_length > 0) {
      append(image, to, control_out);
      open = true;
    } else if (ch == ')') {
      closing();
      open = false;
    } else {
      append(image, to, std::string_view(&ch, 1));
    }
  }
  if (open) closing();
  n = to;
}

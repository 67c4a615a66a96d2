// CL record input.
#include "post/run/cl_input.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/run/cl_channel.h"
#include "post/run/iso_reader.h"
#include "post/run/main_loop.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"
#include "syss/cfix/cfi.h"
#include "syss/console/console.h"
#include "syss/shar/text_helpers.h"

clproc_area clproc;

namespace {

constexpr int32_t kIsoClFileType = 96;
// The exponent (biased) of 2^-332, below which an item's value is read as 0.
constexpr uint64_t kSmallestExponent = 1023 - 332;
// The exponent (biased) of 2^49, from which on an item's value is not a plain value.
constexpr uint64_t kExponentAbovePlain = 1023 + 49;

// Item k (1-based) of a record: its two 32-bit halves and its 8 bytes as a double.
inline const int32_t* item_words(const int32_t* record, int32_t k) { return record + 4 + 2 * (k - 1); }
// An item that is a vocabulary word: a first half 0 and a code from 1 to kClMaxWordCode.
inline bool word_item(const int32_t* w) { return w[0] == 0 && w[1] >= 1 && w[1] <= kClMaxWordCode; }
// The 8 bytes of item k as a value. A value smaller in magnitude than 2^-332 (about 1e-100)
// becomes 0.0: the run traps on a denormal operand, and the squares and products of a value
// that small (a tool-axis component of 1e-154 squared) are denormal; no CL value is that
// small. The test is made on the exponent bits, since even a comparison of a denormal traps.
inline double item_double(const int32_t* record, int32_t k) {
  uint64_t bits;
  std::memcpy(&bits, item_words(record, k), sizeof bits);
  if (((bits >> 52) & 0x7FF) < kSmallestExponent) bits &= 0x8000000000000000ull;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// First value (1-based) of values first..n that is NaN, infinite or beyond kMaxClValue; 0 if
// none.
int32_t first_bad_value(const double* v, int32_t first, int32_t n) {
  for (int32_t i = first; i <= n; ++i)
    if (!cl_value_in_reach(v[i - 1])) return i;
  return 0;
}

// The number of values that cldata split from the current record.
int32_t split_value_count() {
  int32_t n = 0;
  for (int32_t j = 0; j <= iclrdt.minor_word_count && j < kClSlots; ++j) n += iclrdt.value_counts[j];
  return n;
}

// First item (1-based) of items first..last of a record that is a bad value; 0 if none (a
// vocabulary word reads as a value below 2^-332, 0).
int32_t bad_item_value(const int32_t* record, int32_t first, int32_t last) {
  for (int32_t k = first; k <= last; ++k)
    if (!cl_value_in_reach(item_double(record, k))) return k;
  return 0;
}

// First item (1-based) of a record that reads as a vocabulary word; 0 if none.
int32_t first_word_item(const int32_t* record, int32_t item_count) {
  const int32_t n = std::clamp(item_count, 0, kClMaxSplitItems);
  for (int32_t k = 1; k <= n; ++k) {
    if (word_item(item_words(record, k))) return k;
  }
  return 0;
}

inline void set_item_double(int32_t* record, int32_t k, double v) {
  std::memcpy(record + 4 + 2 * (k - 1), &v, sizeof v);
}

bool length_in_format(int32_t length) {
  // A record of three words has no subtype: the FINI record that pathcvt writes.
  if (length == kClMinRecordBytes - 4) return true;
  return length >= kClMinRecordBytes && length <= kClMaxRecordBytes && (length - kClMinRecordBytes) % 8 == 0;
}

// Words of the current record (iclrdt.record) and slots of its split (iclrdt.words,
// iclrdt.value_counts) that may hold something but 0: every word from record_dirty_end on
// and every slot from slot_dirty_end on is 0, so that clearing what lies past a new record
// or split need not go beyond them. The ends are set when the first record is read and
// split, where the whole record and all slots are cleared, and from then on only grow.
// Only the readers here write past the record's header and its slots, and each leaves
// nothing but 0 from the end it notes on; any other writer writes a header word (below 4),
// a 0, or puts back a copy of the whole area taken after the first record was read, which
// has nothing but 0 past the ends of its own time, and so past the grown ones. The ISO
// reader writes no word from kIsoRecordWords on. A failed read may leave words of a broken
// record anywhere: the whole record is cleared from then on.
int32_t record_dirty_end = kClRecordWords;
int32_t slot_dirty_end = kClSlots;
bool record_end_set = false;
bool slot_end_set = false;
constexpr int32_t kClHeaderWords = 4;

#ifdef VNRX_CHECK_TRACKING
void check_zero(const int32_t* from, const int32_t* end, const char* what) {
  for (const int32_t* p = from; p < end; ++p) {
    if (*p != 0) {
      std::fprintf(stderr, "CL input: %s word %d past the end is %d, not 0\n", what,
                   static_cast<int>(p - from), static_cast<int>(*p));
      std::abort();
    }
  }
}
#endif

// Clears the words from first to last (last within the area that ends at area_end, whose
// words past last are 0): a short stretch by a fixed number of words at once, which may run
// on over some of the words that are 0.
inline void clear_words(int32_t* first, int32_t* last, int32_t* area_end) {
  constexpr ptrdiff_t kAtOnce = 16;
  if (last - first <= kAtOnce && area_end - first >= kAtOnce) {
    std::memset(first, 0, kAtOnce * sizeof *first);
  } else {
    std::fill(first, last, 0);
  }
}

// Clears the split slots (words and value counts) up to end.
inline void clear_slots(int32_t* words, int32_t* counts, int32_t end) {
  clear_words(words, words + end, words + kClSlots);
  clear_words(counts, counts + end, counts + kClSlots);
}

// Notes that the current record's split wrote slots 1 to written, the slots past them 0.
inline void note_slots_written(const int32_t* words, const int32_t* counts, int32_t written) {
#ifdef VNRX_CHECK_TRACKING
  check_zero(words + written, words + kClSlots, "word slot");
  check_zero(counts + written, counts + kClSlots, "value count slot");
#else
  (void)words;
  (void)counts;
#endif
  slot_dirty_end = slot_end_set ? std::max(slot_dirty_end, written) : written;
  slot_end_set = true;
}

// Clears the words of record past its length (bytes): the whole rest of a record the
// reader does not track, the words up to the tracked end of the current record.
void clear_past_record(int32_t* record, int32_t length) {
  const int32_t from = length / 4;
  if (record != iclrdt.record) {
    std::fill(record + from, record + kClRecordWords, 0);
    return;
  }
  if (from < record_dirty_end) clear_words(record + from, record + record_dirty_end, record + kClRecordWords);
#ifdef VNRX_CHECK_TRACKING
  check_zero(record + from, record + kClRecordWords, "record");
#endif
  if (!record_end_set) {
    record_end_set = true;
    record_dirty_end = std::max(from, kClHeaderWords);
  } else {
    record_dirty_end = std::max(record_dirty_end, from);
  }
}

// Moves 64 bytes as four 16-byte pieces, by name (a 64-byte copy may be made a string
// move, which counts a word at a time).
inline void move_64_bytes(const char* from, int32_t* to) {
  const __m128i* source = reinterpret_cast<const __m128i*>(from);
  __m128i* target = reinterpret_cast<__m128i*>(to);
  const __m128i a = _mm_loadu_si128(source), b = _mm_loadu_si128(source + 1);
  const __m128i c = _mm_loadu_si128(source + 2), d = _mm_loadu_si128(source + 3);
  _mm_storeu_si128(target, a);
  _mm_storeu_si128(target + 1, b);
  _mm_storeu_si128(target + 2, c);
  _mm_storeu_si128(target + 3, d);
}

// Puts a record of length bytes, whole in the channel's buffer at `at` (available bytes
// there), in the current record, the words past it cleared as clear_past_record clears
// them. A record of up to 64 (or 128) bytes with as many in the buffer is moved as 64 (128)
// bytes, and the 16 words from its end on cleared at once, where those reach the tracked
// end: the bytes moved past the record are among them.
inline void put_current_record(const char* at, int32_t available, int32_t length) {
  int32_t* record = iclrdt.record;
  const int32_t from = length / 4;
  constexpr int32_t kShortWords = 16;
  constexpr int32_t kShortBytes = 4 * kShortWords;
  const bool moved = record_dirty_end <= from + kShortWords &&
                     ((length <= kShortBytes && available >= kShortBytes) ||
                      (length <= 2 * kShortBytes && available >= 2 * kShortBytes));
  if (moved) {
    move_64_bytes(at, record);
    if (length > kShortBytes) move_64_bytes(at + kShortBytes, record + kShortWords);
    __m128i* past = reinterpret_cast<__m128i*>(record + from);
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(past, zero);
    _mm_storeu_si128(past + 1, zero);
    _mm_storeu_si128(past + 2, zero);
    _mm_storeu_si128(past + 3, zero);
  } else {
    std::memcpy(record, at, static_cast<size_t>(length));
    clear_past_record(record, length);
    return;
  }
#ifdef VNRX_CHECK_TRACKING
  check_zero(record + from, record + kClRecordWords, "record");
#endif
  record_dirty_end = std::max(record_dirty_end, from);
}

void read_failed(int32_t status, int32_t* record, int32_t& item_count) {
  if (record == iclrdt.record) record_dirty_end = kClRecordWords;
  con::write_line("FILE READ ERROR ");
  con::write_line("RECORD WILL BE SET TO A FINI ");
  poster(status);  // prints nothing when unattended
  record[0] = kClMinRecordBytes;
  record[2] = kRecordFini;
  record[3] = 0;
  item_count = 0;
}

}  // namespace

bool cl_processing_on() { return clproc.processing; }
void cl_set_processing(bool on) { clproc.processing = on; }

namespace {

// Reads the next record of a binary CL file; run is what the channel's buffer holds from
// the record on (nothing where the channel could not be found for it). True where the record
// was taken from the run, which then follows it; false where the channel's reads were used
// and the run is left behind.
bool read_binary_record(int32_t channel, FmBufferedRun& run, int32_t* record, int32_t& item_count) {
  int32_t status = 0;
  int32_t length = 0;
  // Most records are whole in the channel's buffer: taken from there in one piece (the
  // length word and the rest, rounded up to whole words as a read of them is).
  bool taken = false;
  if (run.available >= 4) {
    std::memcpy(&length, run.at, 4);
    if (length_in_format(length)) {
      const int32_t bytes = 4 + (length - 4 + 3) / 4 * 4;
      if (run.available >= bytes) {
        std::memcpy(record, run.at, static_cast<size_t>(bytes));
        clf_take_run(run, bytes);
        taken = true;
      }
    }
  }
  if (!taken) {
    clf_read_words(channel, 1, record, status);
    if (status != 0) { read_failed(status, record, item_count); return false; }
    length = record[0];
    // The length is checked before the rest is read: the record buffer holds 1024 bytes.
    if (!length_in_format(length)) { read_failed(CFI_INVALID_FILE_FORMAT, record, item_count); return false; }
    clf_read_bytes(channel, length - 4, record + 1, status);
    if (status != 0) { read_failed(status, record, item_count); return false; }
  }
  // Only the end record may go without its subtype word.
  if (length < kClMinRecordBytes && record[2] != kRecordFini) {
    read_failed(CFI_INVALID_FILE_FORMAT, record, item_count);
    return taken;
  }
  // Words past the record are cleared, so that a short record never shows the items of an
  // earlier one.
  clear_past_record(record, length);
  item_count = ((length - 4 + 1) / 2 - 6) / 4;
  return taken;
}

// A source reference read from the run but not yet put in the current record: its words.
// A source reference is always followed by another record within clread; the next record
// read whole (all its words written, the rest cleared to the tracked end) leaves the record
// as it would be had the reference been put there first, which then needs no copy. Only a
// read by the channel, which may fail and leave words of the record as they are, needs it
// put there first.
// A reference of up to 2 items is held (the reference to a source line holds its number
// and text).
constexpr int32_t kHeldBytes = 32;
struct HeldReference {
  bool held = false;
  int32_t length = 0;
  int32_t words[kHeldBytes / 4];
};

// A record at `at` (available bytes there) of the common kind, with items only (16 bytes and 8
// for each item, within the largest record), whole in the buffer; its length in bytes.
inline bool whole_item_record(const char* at, int32_t available, int32_t& length) {
  if (available < kClMinRecordBytes) return false;
  std::memcpy(&length, at, 4);
  return length >= kClMinRecordBytes && length <= kClMaxRecordBytes && (length & 7) == 0 && available >= length;
}

// Holds the source reference of length bytes at `at`, with kHeldBytes there: the bytes past
// the reference that come with it are never put in the record.
inline void hold_reference(HeldReference& held, const char* at, int32_t length) {
  std::memcpy(held.words, at, kHeldBytes);
  held.length = length;
  held.held = true;
}

// Puts a held source reference in the current record as read_binary_record would. A
// reference is held only once the first record was read, so the record's end is tracked.
void put_held_reference(HeldReference& held) {
  if (!held.held) return;
  held.held = false;
  std::memcpy(iclrdt.record, held.words, static_cast<size_t>(held.length));
  clear_past_record(iclrdt.record, held.length);
}

// The common record of a binary file read into the current record once the first record
// was: whole in the buffer where the run found it, with items only (16 bytes and 8 for each
// item). The same as read_binary_record does for it, without its other cases; false, with
// nothing done, for any other record. A source reference of no items (16 bytes) is held.
inline bool take_current_record(FmBufferedRun& run, HeldReference& held) {
  int32_t length;
  if (!record_end_set || !whole_item_record(run.at, run.available, length)) return false;
  iclrdt.record_position = run.position;
  if (length <= kHeldBytes && run.available >= kHeldBytes) {
    int32_t cls_word;
    std::memcpy(&cls_word, run.at + 8, 4);
    if (cls_word / 1000 == kClassSource) {
      hold_reference(held, run.at, length);
      clf_take_run(run, length);
      iclrdt.item_count = (length - kClMinRecordBytes) / 8;
      return true;
    }
  }
  held.held = false;
  put_current_record(run.at, run.available, length);
  clf_take_run(run, length);
  iclrdt.item_count = (length - kClMinRecordBytes) / 8;
  return true;
}

// The position of the next record (as getpos notes it) and the record, into the current
// record (or a source reference held: see HeldReference). From a binary file both come from one lookup of the channel, or none: run, where
// known, is what the channel's buffer holds from the record on, as the record before it was
// taken from there with nothing done on the channel since.
void read_current_record(FmBufferedRun& run, bool& run_known, HeldReference& held) {
  const int32_t channel = iclrdt.cl_channel;
  if (isoint.cl_file_type == kIsoClFileType) {
    getpos(channel, iclrdt.record_position);
    gpread(channel, iclrdt.record, iclrdt.item_count);
    return;
  }
  if (!run_known) {
    run_known = clf_buffered_run(channel, run);
  } else {
#ifdef VNRX_CHECK_TRACKING
    FmBufferedRun now;
    if (!clf_buffered_run(channel, now) || now.at != run.at || now.available != run.available ||
        now.position != run.position) {
      std::fprintf(stderr, "CL input: the kept buffer run (position %d, %d bytes) is not the channel's\n",
                   static_cast<int>(run.position), static_cast<int>(run.available));
      std::abort();
    }
#endif
  }
  if (run_known && take_current_record(run, held)) return;
  put_held_reference(held);
  if (run_known) {
    iclrdt.record_position = run.position;  // the position getpos notes of a binary channel
  } else {
    getpos(channel, iclrdt.record_position);
    run = FmBufferedRun{};
  }
  run_known = read_binary_record(channel, run, iclrdt.record, iclrdt.item_count) && run_known;
}

}  // namespace

void gpread(int32_t channel, int32_t* record, int32_t& item_count) {
  if (isoint.cl_file_type == kIsoClFileType) {
    if (record != iclrdt.record) {
      isord(record, item_count);
    } else {
      // The ISO reader writes no word from kIsoRecordWords on: it need clear no more than
      // those before it and those an earlier record reached.
      isord(record, item_count, record_end_set ? std::max(record_dirty_end, kIsoRecordWords) : kClRecordWords);
#ifdef VNRX_CHECK_TRACKING
      check_zero(record + kIsoRecordWords, record + kClRecordWords, "ISO record");
#endif
      record_dirty_end = record_end_set ? std::max(record_dirty_end, kIsoRecordWords) : kIsoRecordWords;
      record_end_set = true;
    }
    iclrdt.record_number = record[1];
    return;
  }
  FmBufferedRun run;
  if (!clf_buffered_run(channel, run)) run = FmBufferedRun{};
  (void)read_binary_record(channel, run, record, item_count);
}

void cldata(const int32_t* record, int32_t item_count, double* values, int32_t* words, int32_t* counts,
            int32_t& minor_word_count) {
  // The slots of the current record's split are cleared up to their tracked end, those of
  // any other split whole.
  const bool tracked = words == iclrdt.words && counts == iclrdt.value_counts;
  clear_slots(words, counts, tracked ? slot_dirty_end : kClSlots);
  const int32_t n = std::clamp(item_count, 0, kClMaxSplitItems);
  const int32_t* w = item_words(record, 1);
  // The values before the first word (in most records all items) in a loop of their own.
  int32_t k = 1;
  for (; k <= n && !word_item(w); ++k, w += 2) values[k - 1] = item_double(record, k);
  int32_t j = 1;      // slot of the word the values belong to
  int32_t m = k - 1;  // values after that word so far
  int32_t i = k - 1;  // values so far
  for (; k <= n; ++k, w += 2) {
    if (word_item(w)) {
      // The values of the slot before are all counted.
      if (m != 0) counts[j - 1] = m;
      ++j;
      words[j - 1] = w[1];
      m = 0;
    } else {
      values[i] = item_double(record, k);
      ++i;
      ++m;
    }
  }
  if (m != 0) counts[j - 1] = m;
  minor_word_count = j - 1;
  if (tracked) note_slots_written(words, counts, j);
}

namespace {

// The points of the values split from a motion record (n of them) scaled to output units,
// and each tool axis of a multi-axis point made unit.
inline void scale_points(int32_t n, double length_factor) {
  double* v = rclrdt.values;
  if (imtdat.reals_per_point != 6) {
    for (int32_t i = 3; i <= n - 2; i += 3) {
      v[i - 1] *= length_factor;
      v[i] *= length_factor;
      v[i + 1] *= length_factor;
    }
    return;
  }
  for (int32_t i = 3; i <= n - 2; i += 6) {
    v[i - 1] *= length_factor;
    v[i] *= length_factor;
    v[i + 1] *= length_factor;
    if (i + 5 <= n) {
      int32_t ok = 0;
      untv3(v + i + 2, ok, v + i + 2);
      if (ok == 0) pp_error(101, 0);
    }
  }
}

// The motion record in the current record split, checked and its points scaled; false
// where it is reported and skipped.
bool take_motion_record(double length_factor) {
  int32_t* record = iclrdt.record;
  cldata(record, iclrdt.item_count, rclrdt.values, iclrdt.words, iclrdt.value_counts, iclrdt.minor_word_count);
  // A motion record holds values only, and the motion routines count its items as
  // values: an item that reads as a vocabulary word (a corrupt file) is reported and
  // the record skipped.
  if (iclrdt.minor_word_count != 0) {
    pp_error(9, first_word_item(record, iclrdt.item_count));
    return false;
  }
  // The points are taken from the values that were split (a record of values only
  // has as many as items, at most 63); nothing past them is scaled.
  const int32_t n = split_value_count();
  // A value no machine can reach (a corrupt file) is reported and the record
  // skipped before any arithmetic is done on it.
  if (const int32_t bad = first_bad_value(rclrdt.values, 3, n); bad != 0) {
    pp_error(9, bad);
    return false;
  }
  scale_points(n, length_factor);
  return true;
}

// An item whose value is 0 (either sign) or whose exponent lies from 2^-332 to below 2^49:
// not a vocabulary word (a word's 8 bytes read as a number below 2^-1022), read as it
// stands (no value below 2^-332) and within kMaxClValue (1e15, above 2^49).
inline bool plain_value(uint64_t bits) {
  constexpr uint64_t kExponentsBelow2To49 = kExponentAbovePlain - kSmallestExponent;
  return (bits << 1) == 0 || ((bits >> 52) & 0x7FF) - kSmallestExponent < kExponentsBelow2To49;
}

// Whether the four items whose first words are at w are all plain values (plain_value),
// taken on the two halves of their bits: the high half with the sign cleared holds an
// exponent from 2^-332 to below 2^49 as a range of its own, and a 0 has both halves 0 (a high
// half of 0 with a low half not 0 is a denormal, not plain). Only moves and integer
// operations touch the bits.
inline bool four_plain_items(const int32_t* w) {
  const __m128i sign_off = _mm_set1_epi32(0x7FFFFFFF);
  const __m128i below = _mm_set1_epi32(static_cast<int32_t>(kSmallestExponent << 20) - 1);
  const __m128i above = _mm_set1_epi32(static_cast<int32_t>(kExponentAbovePlain << 20));
  const __m128 a = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w)));
  const __m128 b = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4)));
  const __m128i high = _mm_and_si128(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))), sign_off);
  const __m128i low = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m128i in_range = _mm_and_si128(_mm_cmpgt_epi32(high, below), _mm_cmpgt_epi32(above, high));
  const __m128i zero = _mm_cmpeq_epi32(_mm_or_si128(high, low), _mm_setzero_si128());
  const bool plain = _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(in_range, zero))) == 0xF;
#ifdef VNRX_CHECK_TRACKING
  bool each = true;
  for (int j = 0; j < 4; ++j) {
    uint64_t bits;
    std::memcpy(&bits, w + 2 * j, sizeof bits);
    each = each && plain_value(bits);
  }
  if (each != plain) {
    std::fprintf(stderr, "CL input: four items taken as %s values, one by one they are %s\n",
                 plain ? "plain" : "not all plain", each ? "plain" : "not all plain");
    std::abort();
  }
#endif
  return plain;
}

// take_motion_record for the current record, split in one pass where every item is a plain
// value, as nearly every motion record is: cldata would give every item as a value, in
// slot 1 and no minor word, and no value can be out of reach. Any other record goes the
// full way. The values written before the first item that is not plain are those of items
// before any word, which cldata writes alike.
bool take_plain_motion_record(double length_factor) {
  const int32_t n = std::clamp(iclrdt.item_count, 0, kClMaxSplitItems);
  const int32_t* w = item_words(iclrdt.record, 1);
  double* values = rclrdt.values;
  // Four items at a time while four are left, each group moved once it is found plain; the
  // rest one at a time.
  int32_t k = 0;
  for (; k + 4 <= n; k += 4) {
    if (!four_plain_items(w + 2 * k)) return take_motion_record(length_factor);
    std::memcpy(values + k, w + 2 * k, 16);
    std::memcpy(values + k + 2, w + 2 * k + 4, 16);
  }
  for (; k < n; ++k) {
    uint64_t bits;
    std::memcpy(&bits, w + 2 * k, sizeof bits);
    if (!plain_value(bits)) return take_motion_record(length_factor);
    std::memcpy(values + k, &bits, sizeof bits);
  }
  int32_t* words = iclrdt.words;
  int32_t* counts = iclrdt.value_counts;
  clear_slots(words, counts, slot_dirty_end);
  if (n != 0) counts[0] = n;
  iclrdt.minor_word_count = 0;
  note_slots_written(words, counts, 1);
  scale_points(n, length_factor);
  return true;
}

// How a quick read of the records in the channel's buffer ended.
enum class QuickRead {
  kMotion,   // a motion record was read and split: the record for the record loop
  kSkipped,  // a motion record was reported and skipped
  kLeft,     // a record the quick read does not take comes next
};

// Reads on from the channel's buffer (run) as clread reads on, while processing is on and
// the records are source references of up to 2 items and motion records, whole in the
// buffer: the records of a toolpath. The run is taken past the records read; a source
// reference read last and not put in the current record is held.
QuickRead read_toolpath_records(FmBufferedRun& run, HeldReference& held, double length_factor) {
  const char* at = run.at;
  int32_t available = run.available;
  const char* source = nullptr;  // the last source reference read, in the buffer
  int32_t source_length = 0;
  for (;;) {
    int32_t length;
    if (!whole_item_record(at, available, length)) break;
    int32_t head[4];
    std::memcpy(head, at, sizeof head);
    const int32_t cls = head[2] / 1000;
    if (cls == kClassSource) {
      // Its number only: its position, item count and class, which the record loop notes
      // of every record, are those of the record read after it before anything looks at
      // them (the next record read, or the end record that a failed read gives).
      if (length > kHeldBytes || available < kHeldBytes) break;
      iclrdt.record_number = head[3];
      source = at;
      source_length = length;
      at += length;
      available -= length;
      continue;
    }
    if (cls != kClassMotion) break;
    iclrdt.record_position = run.position + static_cast<int32_t>(at - run.at);
    put_current_record(at, available, length);
    iclrdt.item_count = (length - kClMinRecordBytes) / 8;
    iclrdt.record_class = cls;
    clf_take_run(run, static_cast<int32_t>(at - run.at) + length);
    return take_plain_motion_record(length_factor) ? QuickRead::kMotion : QuickRead::kSkipped;
  }
  clf_take_run(run, static_cast<int32_t>(at - run.at));
  if (source != nullptr) hold_reference(held, source, source_length);
  return QuickRead::kLeft;
}

// clread from where the quick read left off, every kind of record: run, where known, is
// what the channel's buffer holds from the next record on; held a source reference read
// last. The run is found once for a stretch of records that only set a number or a flag:
// nothing else is done on the channel between them. Kept out of clread, so that the quick
// read goes without this loop's set-up.
[[gnu::noinline]] void read_on(FmBufferedRun run, bool run_known, HeldReference held) {
  int32_t* record = iclrdt.record;
  const double length_factor = rclrdt.length_factor;
  bool run_kept = run_known;
  for (;;) {
    run_known = run_known && run_kept;
    run_kept = false;
    read_current_record(run, run_known, held);
    const int32_t* head = held.held ? held.words : record;
    const int32_t cls = head[2] / 1000;
    const int32_t subtype = head[3];
    iclrdt.record_class = cls;
    if (cls == kClassFini) return;  // ends the run even inside an ignored stretch
    if (cls == kClassPost && subtype == kCodeRestor) { clproc.processing = true; run_kept = true; continue; }
    if (cls == kClassPost && subtype == kCodeIgnore) { clproc.processing = false; run_kept = true; continue; }
    if (!clproc.processing) { run_kept = true; continue; }

    switch (cls) {
      case kClassSource:
        iclrdt.record_number = subtype;
        run_kept = true;
        continue;
      case kClassPost:
        // A value no handler can take is refused by the dispatcher (ppcom), for either input.
        iclrdt.major_word = subtype;
        cldata(record, iclrdt.item_count, rclrdt.values, iclrdt.words, iclrdt.value_counts, iclrdt.minor_word_count);
        return;
      case kClassCircle:
        // Centre, axis and radius (items 6 to 12) that no circle can have (a corrupt file)
        // are reported and the record skipped: the motion after it goes out as ordinary moves.
        if (const int32_t bad = subtype == 2 ? bad_item_value(record, 6, 12) : 0; bad != 0) {
          pp_error(9, bad);
          continue;
        }
        if (subtype == 2) {
          for (int k = 0; k < 3; ++k) {
            rcircl.centre[k] = item_double(record, 6 + k) * length_factor;
            rcircl.axis[k] = item_double(record, 9 + k);
          }
          rcircl.radius = item_double(record, 12) * length_factor;
          lmtdat.circle = 1;
        }
        continue;
      case kClassMotion:
        if (!take_plain_motion_record(length_factor)) continue;
        return;
      case kClassToolShape: {
        const int32_t n = iclrdt.item_count;
        if (const int32_t bad = bad_item_value(record, 1, n); bad != 0) {
          pp_error(9, bad);
          continue;
        }
        for (int32_t k = 1; k <= n; ++k) set_item_double(record, k, item_double(record, k) * length_factor);
        double* field = nullptr;
        int32_t size = 0;
        if (subtype == 4) { field = rcircl.tool_shape_a; size = 4; }
        if (subtype == 5) { field = rcircl.tool_shape_b; size = 4; }
        if (subtype == 6) { field = rcircl.tool_shape; size = 7; }
        // The fields hold 4, 4 and 7 values: a longer record fills the field and no more.
        for (int32_t k = 1; field != nullptr && k <= std::min(n, size); ++k) field[k - 1] = item_double(record, k);
        continue;
      }
      case kClassMultiAxis: {
        // A record without an item leaves the mode as it is.
        const int32_t flag = iclrdt.item_count >= 1 ? item_words(record, 1)[1] : -1;
        if (flag == 0) {
          lmtdat.multi_axis = 0;
          imtdat.reals_per_point = 3;
        } else if (flag == 1) {
          L(587) = 1;
          lmtdat.multi_axis = 1;
          imtdat.reals_per_point = 6;
        }
        continue;
      }
      default:
        continue;
    }
  }
}

}  // namespace

void clread() {
  FmBufferedRun run;
  HeldReference held;
  bool run_known = false;
  if (isoint.cl_file_type != kIsoClFileType && record_end_set && clproc.processing &&
      clf_buffered_run(iclrdt.cl_channel, run)) {
    const QuickRead read = read_toolpath_records(run, held, rclrdt.length_factor);
    if (read == QuickRead::kMotion) return;
    run_known = read == QuickRead::kLeft;
  }
  read_on(run, run_known, held);
}

// The NC block builder: spreading the due G and M codes over blocks, laying words and
// codes into the block image, the listing line with its value columns, and writing the
// block to the NC output and the listing.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "post/output/output_areas.h"
#include "syss/vn02/number_fields.h"

bldbuf_area bldbuf;

namespace {

constexpr int kCodes = 600;
constexpr int kEntries = kNumRegisters + kCodes;
constexpr int kMaxWord = 17;
// The widest number field of a word (digits and point) that has outgrown its format.
constexpr int kWideNumber = 24;
constexpr int kListingSize = kBuilderListingSize;

// The width of a listing line in the column arithmetic, at least 1 and at most the 132
// characters that a listing line holds.
int listing_width() { return std::clamp(static_cast<int>(I(589)), 1, kListingLineLength); }

// At least 1 code per block, whatever the machine data says.
int per_block(int32_t item) { return item > 0 ? item : 1; }

bool code_valid(int n) { return I(kCodeValid + n) == 1; }
bool code_active(int n) { return I(kCodeActive + n) == 1; }

// Codes n .. n + kCodeRun - 1 (n + kCodeRun - 1 <= kCodes): is any of them on?
constexpr int kCodeRun = 24;
static_assert(kCodes % kCodeRun == 0);
bool any_active(int n) {
  const int32_t* active = &I(kCodeActive + n);
  int on = 0;
  for (int k = 0; k < kCodeRun; ++k) on |= active[k] == 1;
  return on != 0;
}
bool group_in_use(int n) {
  const int g = I(kCodeGroup + n);
  return g >= 1 && g <= 100 && I(kGroupInUse + g) == 1;
}
int word_order_length() { return std::clamp(static_cast<int>(I(7901)), 0, kEntries); }

// The code in force of group 5 (the rapid group) is in this block.
bool rapid_group_active() {
  const int n = I(kCodeInForce + 5);
  return n >= 1 && n <= kCodes && code_active(n);
}

// Register 24 takes the rapid feed format and value of the feed mode I(1028).
void rapid_feed_word() {
  switch (I(1028)) {
    case 1: I(162) = I(10); I(237) = I(11); xcomon.cur(24) = M(2); break;
    case 2: I(162) = I(12); I(237) = I(13); xcomon.cur(24) = M(4); break;
    case 3: I(162) = I(14); I(237) = I(15); xcomon.cur(24) = R(923); break;
    case 4: I(162) = I(16); I(237) = I(17); xcomon.cur(24) = R(1); break;
    default: break;
  }
}

// The lathe, production-centre and mirror rules of a due word; true when they applied.
bool apply_axis_rules(int r) {
  double& c = xcomon.cur(r);
  double& o = xcomon.out(r);
  const bool second = outrun.second_turret != 0;
  bool changed = false;
  auto both = [&](double f) { c *= f; o *= f; changed = true; };
  auto current = [&](double f) { c *= f; changed = true; };
  if (I(1) == 0) {
    if (r == 2 || r == 5) {
      if (diameter_register(r)) both(2.0);
      if ((!L(585) && L(433)) || (L(585) && second)) both(-1.0);
    } else if (r == 1 || r == 4) {
      if ((!L(735) && L(734)) || (L(735) && second)) both(-1.0);
    }
  } else if (I(1) == 1 && I(1300) > 0) {
    const bool turning = lmtdat.polar_mode != 0;
    const bool spindle_pair = (r == 10 || r == 11);
    if (r == 1 || r == 2 || r == 4 || (spindle_pair && I(1079) == 1)) {
      if (spindle_pair ? turning && L(747) : diameter_register(r)) current(2.0);
      if (turning) {
        if (L(585) && second) current(-1.0);
        if (!L(585) && L(433)) current(-1.0);
      }
    } else if (turning && (r == 3 || r == 6 || (spindle_pair && I(1079) == 3))) {
      if (!L(735) && L(734)) current(-1.0);
      if (L(735) && second) current(-1.0);
    }
  } else if (I(1) != 0 && I(1300) == 0) {
    if (((r == 1 || r == 4) && L(753)) || ((r == 2 || r == 5) && L(754)) || ((r == 3 || r == 6) && L(755)))
      both(-1.0);
  }
  return changed;
}

// A message given while words and codes are laid into the image (counted, see output).
void word_message(int32_t n, int32_t field) {
  ++bldbuf.word_messages;
  block_sink().message(n, field);
}


// The registers r (bit r of the mask) whose item p[r - 1] is not 0, or with equal_to set
// whose item equals value: sixteen items a step in vector registers where the machine has
// them.
struct RegisterMask {
  uint64_t bits[2] = {};
  bool test(int r) const { return ((bits[r >> 6] >> (r & 63)) & 1u) != 0; }
  bool none() const { return (bits[0] | bits[1]) == 0; }
  RegisterMask operator&(const RegisterMask& o) const {
    RegisterMask m;
    m.bits[0] = bits[0] & o.bits[0];
    m.bits[1] = bits[1] & o.bits[1];
    return m;
  }
  // Calls f(r) for each register of the mask, in rising order.
  template <typename F>
  void each(F f) const {
    for (int w = 0; w < 2; ++w)
      for (uint64_t b = bits[w]; b != 0; b &= b - 1) f(w * 64 + std::countr_zero(b));
  }
};
RegisterMask register_items(const int32_t* p, bool equal_to = false, int32_t value = 0) {
  RegisterMask m;
  int k = 0;
#ifdef __SSE2__
  // Sixteen items a step: their four compares packed into sixteen bytes, one bit each.
  const __m128i v = _mm_set1_epi32(equal_to ? value : 0);
  const uint64_t flip = equal_to ? 0 : 0xFFFF;
  auto compare = [&](int at) { return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), v); };
  auto sixteen = [&](int at) {
    const __m128i lo = _mm_packs_epi32(compare(at), compare(at + 4));
    const __m128i hi = _mm_packs_epi32(compare(at + 8), compare(at + 12));
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)))) ^ flip;
  };
  // Items 0 .. 63 are registers 1 .. 64 (bit 64 is bit 0 of the second word), items 64 ..
  // 71 registers 65 .. 72.
  const uint64_t h0 = sixteen(0), h1 = sixteen(16), h2 = sixteen(32), h3 = sixteen(48);
  const __m128i eight = _mm_packs_epi32(compare(64), compare(68));
  const uint64_t h4 = (static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(eight, eight)))) ^ flip) & 0xFF;
  // Items 72 .. 74 (registers 73 .. 75): bits 1 .. 3 of the four items from item 71 on.
  const uint64_t h5 = ((static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(compare(71))))) ^
                        (flip & 0xF)) >> 1) & 0x7;
  m.bits[0] = h0 << 1 | h1 << 17 | h2 << 33 | h3 << 49;
  m.bits[1] = h3 >> 15 | h4 << 1 | h5 << 9;
  k = 75;
  static_assert(kNumRegisters == 75);
#endif
  for (; k < kNumRegisters; ++k) {
    const bool on = equal_to ? p[k] == value : p[k] != 0;
    const int r = k + 1;
    if (on) m.bits[r >> 6] |= 1ULL << (r & 63);
  }
#ifdef VNRX_CHECK_TRACKING
  // The check build: the mask against a test of every item.
  for (int r = 1; r <= kNumRegisters; ++r) {
    if (m.test(r) != (equal_to ? p[r - 1] == value : p[r - 1] != 0)) {
      std::fprintf(stderr, "register mask: register %d is wrong\n", r);
      std::abort();
    }
  }
#endif
  return m;
}

// Register r's items of the integer and logical areas, I(n + r) as i[n] and L(n + r) as l[n]
// (n + r within the area): each read at a fixed offset from one place.
struct RegisterItems {
  const int32_t* i;
  const int32_t* l;
  explicit RegisterItems(int r) : i(&I(1) + (r - 1)), l(&L(1) + (r - 1)) {}
};

bool third_axis(int r) {
  return (r == 3 && I(6) == 1) || (r == 9 && I(6) == 2) || (r == 8 && I(6) == 3);
}

// The number format of register r's word as kept, made again where an item differs (the
// items given are those of register r).
bldbuf_area::WordNumber& word_number(int r, int32_t digits, int32_t d, int32_t zeros, int32_t point_flag) {
  bldbuf_area::WordNumber& f = bldbuf.word_number[r - 1];
  const int32_t code = I(8014);
  if ((f.digits ^ digits) | (f.decimals ^ d) | (f.zeros ^ zeros) | (f.point_flag ^ point_flag) | (f.point_code ^ code)) {
    f.digits = digits;
    f.decimals = d;
    f.zeros = zeros;
    f.point_flag = point_flag;
    f.point_code = code;
    // As xlrcs_text takes them for the word's field of 12.
    using F = bldbuf_area::WordNumber;
    f.point = point_character(code);
    const QuickFormat format = quick_format(digits, 12, d, zeros, point_flag != 0, f.point);
    f.kind = format.kind == QuickFormat::kCoordinate    ? F::kCoordinate
             : format.kind == QuickFormat::kWholePlaces ? F::kWholePlaces
                                                        : F::kGeneral;
    const int32_t fit = format.digits;
    f.places = static_cast<int8_t>(f.kind == F::kGeneral ? 0 : fit);
    // Units of 10^8 or more are written another way.
    f.below = f.kind == F::kGeneral ? 0 : std::min<uint64_t>(kTenTo[static_cast<size_t>(fit)], 100000000);
  }
  return f;
}

// The number of register r's word for value v, as xlrcs_text writes it into out: the
// coordinates' format and the whole places directly, where the kept format f says it is one
// of them. digits, d, zeros and point_flag are register r's items; units, where not
// kNoUnits, the units quick_units gives for v (those of setup's rounding that gave v).
int32_t number_text(const bldbuf_area::WordNumber& f, [[maybe_unused]] int r, double v, int32_t digits, int32_t d, int32_t zeros,
                    int32_t point_flag, uint64_t units, char* out) {
#ifdef VNRX_CHECK_TRACKING
  uint64_t found = 0;
  if (units != kNoUnits && f.kind != bldbuf_area::WordNumber::kGeneral && (!quick_units(v, d, found) || found != units)) {
    std::fprintf(stderr, "word %d: the units kept from the rounding are not those of its value\n", r);
    std::abort();
  }
#endif
  if (f.kind != bldbuf_area::WordNumber::kGeneral && (units != kNoUnits || quick_units(v, d, units)) && units < f.below) {
    const uint64_t places = digit_bytes(static_cast<uint32_t>(units));
    const int32_t n = f.kind == bldbuf_area::WordNumber::kCoordinate ? coordinate_text(places, d, f.point, out)
                                                                     : whole_places_text(places, f.places, out);
#ifdef VNRX_CHECK_TRACKING
    char full[32];
    const int32_t m = xlrcs_text(v, I(kRegisterDigits + r), d, I(kRegisterZeros + r), L(kRegisterPoint + r), 12, full);
    if (m != n || std::memcmp(full, out, static_cast<size_t>(n)) != 0) {
      std::fprintf(stderr, "word %d: the number in the kept format is not the one xlrcs_text writes\n", r);
      std::abort();
    }
#endif
    return n;
  }
  return xlrcs_text(v, digits, d, zeros, point_flag, 12, out);
}

// Whether register r's word takes "/" before its address.
bool takes_slash(int r) { return L(573) && (r == 1 || r == 2 || third_axis(r)); }

// The text of register r's word before its sign, "/" where it takes one (slash) and the
// address without the blanks after it, into word (16 characters of it may be written); its
// length.
int address_text(int r, bool slash, char* word) {
  int len = 0;
  if (slash) word[len++] = '/';
  const std::string_view name = C_view(kRegisterName + r);
  const int letters = std::clamp(static_cast<int>(I(kRegisterNameLength + r)), 0, static_cast<int>(name.size()));
  // An address of up to 8 letters in one move (the name item is at least that long).
  if (letters <= 8 && name.size() >= 8) std::memcpy(word + len, name.data(), 8);
  else std::memcpy(word + len, name.data(), static_cast<size_t>(letters));
  len += letters;
  while (len > 0 && word[len - 1] == ' ') --len;
  return len;
}

// address_text from the text kept in f where its items are unchanged (made again where one
// differs); an address of more than eight characters is made each time.
[[gnu::always_inline]] inline int kept_address_text(bldbuf_area::WordNumber& f, int r, const RegisterItems& items,
                                                    char* word) {
  const bool slash = takes_slash(r);
  const std::string_view name = C_view(kRegisterName + r);
  const int32_t letters = items.i[kRegisterNameLength];
  if (name.size() < 8) return address_text(r, slash, word);
  uint64_t bytes;
  std::memcpy(&bytes, name.data(), 8);
  if (!f.address_known || bytes != f.name || letters != f.letters || slash != f.slash) {
    if (std::clamp(static_cast<int>(letters), 0, static_cast<int>(name.size())) > 8) {
      f.address_known = false;
      return address_text(r, slash, word);
    }
    f.address_length = static_cast<int8_t>(address_text(r, slash, f.address));
    f.name = bytes;
    f.letters = letters;
    f.slash = slash;
    f.address_known = true;
  }
  std::memcpy(word, f.address, 16);
#ifdef VNRX_CHECK_TRACKING
  char fresh[16];
  const int n = address_text(r, takes_slash(r), fresh);
  if (n != f.address_length || std::memcmp(fresh, word, static_cast<size_t>(n)) != 0) {
    std::fprintf(stderr, "word %d: the kept address is not the one the items give\n", r);
    std::abort();
  }
#endif
  return f.address_length;
}

bool put_word(int r) {
  const RegisterItems items(r);
  // The items the word's address and quick number take are read before any character of
  // the word is written, once.
  const int32_t digits = items.i[kRegisterDigits];
  const bool general = items.l[161] != 0;
  if (!general && digits == 0) return false;
  const int d = items.i[kRegisterDecimals];
  const int32_t zeros = items.i[kRegisterZeros], point_flag = items.l[kRegisterPoint];
  bldbuf_area::WordNumber& f = word_number(r, digits, d, zeros, point_flag);
  char word[48];
  int len = kept_address_text(f, r, items, word);
  if (len == 0 && digits == 0) return false;

  // The value is read without marking the register: only its rounding here writes it.
  double cur = xcomon.cur_value(r);
  // The value setup's rounding left under these decimals, where rounding it again is known
  // to give it back, is not rounded again; its units are those of that rounding.
  const RememberedPair& rounded = regrnd.pair[r - 1];
  uint64_t units = kNoUnits;
  // The rules compared a half at a time (rule_key(d, 0)): a copy of d kept aside and read
  // back widened to make the whole word would wait for its narrower write.
  if (static_cast<uint32_t>(rounded.rules >> 32) != static_cast<uint32_t>(d) ||
      static_cast<uint32_t>(rounded.rules) != kRuleKnown || std::bit_cast<uint64_t>(cur) != std::bit_cast<uint64_t>(rounded.cur) ||
      !rounding_settles(cur, d)) {
    cur = rnd(cur, d);
    xcomon.cur(r) = cur;
  } else {
    units = rounded.units;
#ifdef VNRX_CHECK_TRACKING
    if (std::bit_cast<uint64_t>(rnd(cur, d)) != std::bit_cast<uint64_t>(cur)) {
      std::fprintf(stderr, "word %d: the value taken as rounded changes when rounded\n", r);
      std::abort();
    }
#endif
  }
  // An increment is rounded too, so that two equal rounded values never give "-0".
  const bool increment = items.l[86] != 0;
  const double v = increment ? rnd(cur - xcomon.out_value(r), d) : cur;
  if (increment) units = kNoUnits;
  const int sign_mode = items.i[363];
  bool plus = false;
  if (v >= 0.0 && sign_mode == 0) { word[len++] = '+'; plus = true; }
  if (v < 0.0 && sign_mode < 2) word[len++] = '-';
  if (v == 0.0 && items.l[236]) {
    if (plus) word[len - 1] = '-';
    else word[len++] = '-';
  }
  // The number: the common case in one step, what that does not cover through xlrcs.
  const int32_t quick = general ? -1 : number_text(f, r, v, digits, d, zeros, point_flag, units, word + len);
  if (quick >= 0) len += quick;
  if (!general && quick < 0) {
    char field[kWideNumber];
    double magnitude = v;
    int32_t total = I(kRegisterDigits + r);
    int32_t overflow = 0;
    xlrcs(magnitude, total, d, I(kRegisterZeros + r), L(kRegisterPoint + r), std::span<char>(field, 12), overflow);
    if (overflow) {
      word_message(81, r);
      // The number cut to its leading digits would read as another value on the control:
      // it is written with every whole digit it needs, or, when not even the widest field
      // holds them, the word is not written.
      for (int32_t wider = I(kRegisterDigits + r) + 1; overflow && wider < kWideNumber; ++wider) {
        magnitude = v;
        total = wider;
        xlrcs(magnitude, total, d, I(kRegisterZeros + r), L(kRegisterPoint + r), field, overflow);
      }
      if (overflow) return false;
    }
    int a = 0, b = std::clamp(static_cast<int>(total), 0, kWideNumber);
    while (a < b && field[a] == ' ') ++a;
    while (b > a && field[b - 1] == ' ') --b;
    for (int j = a; j < b; ++j) word[len++] = field[j];
  }
  // The word holds at most kMaxWord characters; only its trailing characters are cut for
  // that, never the address or the number.
  if (items.l[477]) {
    for (char ch : C_view(112 + r))
      if (ch != ' ' && len < kMaxWord) word[len++] = ch;
  }
  if (len == 0) return false;

  std::span<char> image = block_image_noted();
  const int start = std::max(2, static_cast<int>(items.i[kRegisterColumn]));  // column 1 is kept for "/"
  const int end = std::min(start + len - 1, kBlockImageLength);
  if (start > end) return false;
  // Only the columns in use can hold another word's text: those after them are blanks.
  bool over = false;
  if (start <= imgtrk.used_to)
    for (int c = start; c <= std::min(end, static_cast<int>(imgtrk.used_to)); ++c) over = over || image[c - 1] != ' ';
  note_image_segment(start, end);
  if (over) word_message(77, 0);
  copy_text(&image[start - 1], word, static_cast<size_t>(end - start + 1));
  return true;
}

bool put_code(int n) {
  const int length = std::clamp(static_cast<int>(I(kCodeTextLength + n)), 0, 24);
  if (length == 0) return false;
  const int need = length + std::max(0, static_cast<int>(I(1687)));
  std::span<char> image = block_image_noted();
  int run = 0;
  for (int c = std::max(1, static_cast<int>(I(5948 + n))); c <= kBlockImageLength; ++c) {
    run = image[c - 1] == ' ' ? run + 1 : 0;
    if (run == need) {
      const int at = c - need + 1;
      note_image_segment(at, at + length - 1);
      std::memcpy(&image[at - 1], C_view(kCodeText + n).data(), static_cast<size_t>(length));
      return true;
    }
  }
  // No room anywhere: the code is dropped rather than written over another word.
  word_message(77, 0);
  return false;
}

// Text into columns from..to (1-based) of a value line, cut or blank-padded.
void value_columns(int from, int to, const char* text, int text_length, std::span<char> line) {
  const int lo = std::max(from, 1), hi = std::min(to, kListingLineLength);
  if (lo > hi) return;
  const int width = hi - lo + 1;
  if (text_length == 12 && lo == from && width >= 4 && width <= 12) {
    // The common column, no wider than its text: the first width characters in two
    // overlapping moves.
    move_short(&line[lo - 1], text, static_cast<size_t>(width));
    return;
  }
  // Columns lo .. last_text take text[lo - from ..], the rest up to hi blanks.
  const int last_text = std::min(hi, from + std::max(text_length, 0) - 1);
  int c = lo;
  if (last_text >= lo) {
    std::memcpy(&line[lo - 1], text + (lo - from), static_cast<size_t>(last_text - lo + 1));
    c = last_text + 1;
  }
  if (c <= hi) std::memset(&line[c - 1], ' ', static_cast<size_t>(hi - c + 1));
}

// As long as the block image, so that any run of it can be compared in one go.
constexpr std::array<char, kBlockImageLength> kBlankRun = [] {
  std::array<char, kBlockImageLength> a{};
  a.fill(' ');
  return a;
}();

// The column of the last character of the image that is neither a blank nor a NUL, 0
// when there is none. A typical block fills only its first few dozen columns, so the
// blank tail is skipped 32 columns at a time; only the chunk holding the last character
// is looked at column by column.
// blank_from is set to the 0-based start of the tail that holds nothing but blanks.
int used_length(const char* image, int hint, int& blank_from) {
  constexpr uint64_t kBlanks = 0x2020202020202020ULL;
  auto blank_chunk = [](const char* p) {
    uint64_t w[4];
    std::memcpy(w, p, sizeof w);
    return ((w[0] ^ kBlanks) | (w[1] ^ kBlanks) | (w[2] ^ kBlanks) | (w[3] ^ kBlanks)) == 0;
  };
  // Long runs are compared with memcmp first, which does many columns an instruction;
  // every step is a multiple of 32 columns, so blank_from comes out the same.
  auto blank_run = [](const char* p, int length) {
    return std::memcmp(p, kBlankRun.data(), static_cast<size_t>(std::min(length, kBlockImageLength))) == 0;
  };
  int c = kBlockImageLength;
  // Blocks tend to be as long as those before: the tail from hint (where the blank tail
  // of the longer of the last two blocks began) is tested first, in one go.
  if (hint >= 0 && hint < c && (c - hint) % 32 == 0 && blank_run(image + hint, c - hint)) c = hint;
  while (c >= 512 && blank_run(image + c - 512, 512)) c -= 512;
  while (c >= 128 && blank_run(image + c - 128, 128)) c -= 128;
  while (c >= 32 && blank_chunk(image + c - 32)) c -= 32;
  blank_from = c;
  for (; c >= 1; --c)
    if (image[c - 1] != ' ' && image[c - 1] != '\0') return c;
  return 0;
}

// The used length (as used_length gives it) of an image whose columns from used_to + 1 on
// are blanks. The check build makes sure they are.
int noted_length(const char* image, int used_to) {
#ifdef VNRX_CHECK_TRACKING
  if (std::memcmp(image + used_to, kBlankRun.data(), static_cast<size_t>(kBlockImageLength - used_to)) != 0) {
    std::fprintf(stderr, "block image: a column after %d was written without being noted\n", used_to);
    std::abort();
  }
#endif
  int c = used_to;
  while (c >= 1 && (image[c - 1] == ' ' || image[c - 1] == '\0')) --c;
  return c;
}

// What put does once a word or code is placed: the optional skip "/" before the block's
// first, the first-column character.
[[gnu::always_inline]] inline bool placed_in_image(int32_t& first) {
  std::span<char> image = block_image_noted();
  note_image_columns(1);
  if (first == 1 && outrun.optional_skip) {
    image[0] = '/';
    note_image_segment(1, 1);
  }
  if (outrun.first_column) {
    image[0] = C_view(1106)[0];
    note_image_segment(1, 1);
    outrun.first_column = 0;
  }
  first = 0;
  return true;
}
}  // namespace

bool put(int32_t entry, int32_t& first) {
  bool placed = false;
  if (entry >= 1 && entry <= kNumRegisters) placed = put_word(entry);
  else if (entry > kNumRegisters && entry <= kEntries) placed = put_code(entry - kNumRegisters);
  return placed && placed_in_image(first);
}

namespace {
// The 12 characters of listing value column c for value, in the column's format.
void column_text_full(double value, int c, char (&text)[12]) {
  char field[11];
  double magnitude = value;
  int32_t n = I(600 + c);
  int32_t overflow = 0;
  xlrcs(magnitude, n, I(610 + c), I(630 + c), L(418 + c), field, overflow);
  n = std::clamp(static_cast<int>(n), 0, 11);
  int b = 0;
  for (int j = 0; j < n; ++j) b += field[j] == ' ';
  std::memset(text, ' ', sizeof text);
  int k = 0;
  auto copy = [&](int count) {
    for (int j = 0; j < count && k < 12; ++j) text[k++] = field[j];
  };
  const int mode = I(620 + c);
  if (mode <= 1) {
    k = b;
    text[k++] = value < 0.0 ? '-' : ' ';
    copy(n - b);
  } else if (mode == 2) {
    if (b == 0) { k = 1; copy(n); }
    else { k = b; copy(n - b); }
  } else {
    k = b + 1;  // the position between the blanks and the digits stays blank
    copy(n - b);
  }
}

// The same from the number in one step (xlrcs_text), where that gives it: xlrcs's field is
// then that number followed by blanks up to the field's length, so its blanks are those
// after the number. A blank point would be a blank within the number: left to the full way.
void column_text(double value, int c, char (&text)[12]) {
  const int32_t code = I(8014);
  const bool with_point = L(418 + c) != 0;
  char number[32];
  const int32_t length = code > ' ' && code <= 255
                             ? xlrcs_text(value, I(600 + c), I(610 + c), I(630 + c), L(418 + c), 11, number)
                             : -1;
  // The field's length as xlrcs leaves it: the digits that fit, and the point.
  const int32_t digits = std::min<int32_t>(I(600 + c), with_point ? 10 : 11);
  const int n = std::clamp(with_point ? digits + 1 : digits, 0, 11);
  if (length < 0 || length > n) {
    column_text_full(value, c, text);
    return;
  }
  const int b = n - length;
  std::memset(text, ' ', sizeof text);
  int k = 0;
  const int mode = I(620 + c);
  if (mode <= 1) {
    k = b;
    text[k++] = value < 0.0 ? '-' : ' ';
  } else if (mode == 2) {
    k = b == 0 ? 1 : b;
  } else {
    k = b + 1;
  }
  std::memcpy(text + k, number, static_cast<size_t>(std::min(length, 12 - k)));
}


// Does the layout of the value columns still hold: are the items it was made from unchanged?
bool value_layout_holds() {
  const bldbuf_area::ValueLayout& v = bldbuf.value_layout;
  const bool scalars_same = v.known & (I(1) == v.machine) & (I(8107) == v.first) & (I(8014) == v.point);
#ifdef __SSE2__
  const __m128i flags = _mm_or_si128(items_differ<10>(&L(387), v.printed), items_differ<10>(&L(419), v.points));
  const __m128i differ = _mm_or_si128(items_differ<51>(&I(591), v.formats), flags);
  return scalars_same & (_mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF);
#else
  return scalars_same && std::equal(v.formats, v.formats + 51, &I(591)) &&
         std::equal(v.printed, v.printed + 10, &L(387)) && std::equal(v.points, v.points + 10, &L(419));
#endif
}

// The layout of the value columns from the items as they are; every column's text is made
// again in the new formats.
void make_value_layout() {
  bldbuf_area::ValueLayout& v = bldbuf.value_layout;
  std::memcpy(v.formats, &I(591), sizeof v.formats);
  std::memcpy(v.printed, &L(387), sizeof v.printed);
  std::memcpy(v.points, &L(419), sizeof v.points);
  v.machine = I(1);
  v.first = I(8107);
  v.point = I(8014);
  v.places = 0;
  v.printed_columns = 0;
  const int32_t code = I(8014);
  int s = std::max(1, static_cast<int>(I(8107)));
  for (int c = 1; c <= 10; ++c) {
    if (!L(386 + c)) continue;
    const int e = s + I(590 + c) + I(641);
    bldbuf_area::ValueLayout::Place p{};
    p.column = c;
    p.from = s;
    p.to = e;
    if (I(1) == 0 && c == 2) {
      p.from = e + 1;
      p.to = e + I(592) + I(641) + 1;
    } else if (I(1) == 0 && c == 3) {
      p.from = s - I(593) - I(641);
      p.to = s;
    }
    // The column's format as column_text reads it, the digits as xlrcs cuts them to the
    // field of 11 characters: a quick column (its leading zeros suppressed, at most 8
    // digits, no fewer than its decimals) has its text made from them.
    bldbuf_area::ValueLayout::ColumnRecipe& r = v.recipe[c - 1];
    r = bldbuf_area::ValueLayout::ColumnRecipe{};
    const bool with_point = L(418 + c) != 0;
    const int32_t digits = std::min<int32_t>(I(600 + c), with_point ? 10 : 11);
    const int32_t decimals = I(610 + c);
    const int32_t mode = I(620 + c);
    if (code > ' ' && code <= 255 && I(630 + c) == 2 && digits >= 1 && digits <= 8 && decimals >= 0 &&
        decimals <= digits) {
      r.below = kTenTo[static_cast<size_t>(digits)];
      r.decimals = static_cast<int8_t>(decimals);
      r.end = static_cast<int8_t>(std::clamp(with_point ? digits + 1 : digits, 0, 11));
      r.with_point = with_point;
      // With the point, the whole digits shown are the first 8 - decimals places after the
      // leading zeros, at least one without decimals.
      r.hidden_most = static_cast<int8_t>(!with_point || decimals == 0 ? 7 : 8 - decimals);
      r.digit_chars = static_cast<int8_t>(with_point ? 9 : 8);
      r.sign_place = mode <= 1;
      r.left_when_short = mode == 2;
      r.point = static_cast<char>(code);
    }
    v.printed_columns |= 1u << (c - 1);
    v.place[v.places++] = p;
    s = e;
  }
  // The columns of the line each place keeps: value_columns fills columns max(from, 1) ..
  // min(to, 132) of each in turn, a later one over an earlier one.
  int owner[kListingLineLength];
  std::fill(std::begin(owner), std::end(owner), -1);
  for (int k = 0; k < v.places; ++k) {
    const int lo = std::max(v.place[k].from, 1), hi = std::min(v.place[k].to, kListingLineLength);
    for (int x = lo; x <= hi; ++x) owner[x - 1] = k;
  }
  v.incremental = true;
  for (int k = 0; k < v.places; ++k) {
    const bldbuf_area::ValueLayout::Place& p = v.place[k];
    const int first = static_cast<int>(std::find(std::begin(owner), std::end(owner), k) - std::begin(owner));
    int last = first;
    while (last < kListingLineLength && owner[last] == k) ++last;
    if (first == kListingLineLength) continue;
    // Kept columns in two runs, or beyond the text's 12 characters (where value_columns
    // writes blanks): the line is made whole each time.
    if (std::find(std::begin(owner) + last, std::end(owner), k) != std::end(owner) || first - (p.from - 1) < 0 ||
        last - (p.from - 1) > 12)
      v.incremental = false;
    bldbuf_area::ValueLayout::ColumnRecipe& r = v.recipe[p.column - 1];
    r.own_from = static_cast<int16_t>(first);
    r.own_count = static_cast<int16_t>(last - first);
    r.from_text = static_cast<int16_t>(first - (p.from - 1));
  }
  // A line made whole each time is not kept: its places keep no columns.
  if (!v.incremental)
    for (int k = 0; k < v.places; ++k) {
      bldbuf_area::ValueLayout::ColumnRecipe& r = v.recipe[v.place[k].column - 1];
      r.own_from = r.own_count = 0;
    }
  std::memset(v.line, ' ', sizeof v.line);
  v.known = true;
  bldbuf.columns_known = 0;
}

// The value line from every column's kept text, as value_columns places them.
void whole_value_line(std::span<char> line) {
  const bldbuf_area::ValueLayout& v = bldbuf.value_layout;
  std::memset(line.data(), ' ', line.size());
  for (int k = 0; k < v.places; ++k) {
    const bldbuf_area::ValueLayout::Place& p = v.place[k];
    value_columns(p.from, p.to, bldbuf.value_column[p.column - 1].text, 12, line);
  }
}

// The text of a quick column for units below 10^digits (digits at most 8), as column_text
// makes it from xlrcs's number: the whole digits without leading zeros, the point and all
// the decimals (without decimals at least the one whole digit); without the point the
// digits of the units, at least one. The number is right-aligned in the field, after it one
// blank, the sign (mode 1 or less) in the place before it; in mode 2 a number shorter than
// the field lies one place further left. So the number ends at the field's last place (one
// before it in that case of mode 2), and its eight digit places are laid there at once, the
// leading zeros not shown made blanks, the decimals moved one place on for the point.
void quick_column_text(const bldbuf_area::ValueLayout::ColumnRecipe& r, uint64_t units, bool negative,
                       char (&text)[12]) {
  constexpr uint64_t kBlanks = 0x2020202020202020ULL;
  const uint64_t places = digit_bytes(static_cast<uint32_t>(units));
  const uint64_t digits = places + 0x3030303030303030ULL;
  const int zeros = places != 0 ? std::countr_zero(places) / 8 : 8;  // the zero places before the first digit
  const int hidden = std::min(zeros, static_cast<int>(r.hidden_most));
  const int length = r.digit_chars - hidden;
  const uint64_t hide = (1ULL << (8 * hidden)) - 1;
  const uint64_t shown = (digits & ~hide) | (kBlanks & hide);
  const int end = r.end - (r.left_when_short && length != r.end ? 1 : 0);
  // The text is characters 8 .. 19 of the buffer: room for the digit places before it.
  char buffer[32];
  std::memset(buffer, ' ', sizeof buffer);
  if (!r.with_point) {
    std::memcpy(buffer + 1 + end, &shown, 8);
  } else {
    const int d = r.decimals;
    std::memcpy(buffer + end, &shown, 8);
    buffer[8 + end - d] = r.point;
    if (d > 0) {
      const uint64_t decimals_text = d >= 8 ? digits : (digits >> (8 * (8 - d))) | (kBlanks << (8 * d));
      std::memcpy(buffer + 9 + end - d, &decimals_text, 8);
    }
  }
  if (r.sign_place && negative) buffer[8 + end - length] = '-';
  std::memcpy(text, buffer + 8, sizeof text);
}

// The value columns c (bit c - 1) whose value has the bits kept in seen.
uint32_t columns_unchanged(const double* values, const uint64_t* seen) {
  uint32_t same = 0;
#ifdef __SSE2__
  // Two values a step: equal when both halves of each are.
#pragma GCC unroll 5
  for (int k = 0; k < 10; k += 2) {
    const __m128i halves = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + k)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(seen + k)));
    const __m128i both = _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
    same |= static_cast<uint32_t>(_mm_movemask_pd(_mm_castsi128_pd(both))) << k;
  }
#else
  for (int k = 0; k < 10; ++k) same |= static_cast<uint32_t>(std::bit_cast<uint64_t>(values[k]) == seen[k]) << k;
#endif
  return same;
}
}  // namespace

namespace {
// putcm's work but for the value line: the kept texts and line brought up to the values, and
// the value line's text where it is. A line kept whole (incremental) is read where it is
// kept, and the value line is left as it was; else the value line is made.
const char* value_line_text() {
  xcomon.listing[0] = iclrdt.record_number;
  if (!value_layout_holds()) make_value_layout();
  bldbuf_area::ValueLayout& v = bldbuf.value_layout;
  // Only the printed columns whose value differs from the one their text was made from.
  const uint32_t unchanged = columns_unchanged(xcomon.listing, bldbuf.column_value);
  uint32_t due = v.printed_columns & ~(bldbuf.columns_known & unchanged);
  bldbuf.columns_known |= due;
  for (; due != 0; due &= due - 1) {
    const int c = std::countr_zero(due) + 1;
    const bldbuf_area::ValueLayout::ColumnRecipe& r = v.recipe[c - 1];
    const double value = xcomon.listing[c - 1];
    bldbuf_area::ValueColumn& column = bldbuf.value_column[c - 1];
    // A magnitude below the smallest shown comes out of binary_units as 0 units, as
    // quick_units gives it.
    uint64_t units = 0;
    if (r.below != 0 && binary_units(std::fabs(value), r.decimals, units) && units < r.below)
      quick_column_text(r, units, value < 0.0, column.text);
    else
      column_text(value, c, column.text);
    bldbuf.column_value[c - 1] = std::bit_cast<uint64_t>(value);
    // The line columns the place keeps take the new text.
    const int n = r.own_count;
    if (n >= 4) move_short(v.line + r.own_from, column.text + r.from_text, static_cast<size_t>(n));
    else
      for (int j = 0; j < n; ++j) v.line[r.own_from + j] = column.text[r.from_text + j];
  }
#ifdef VNRX_CHECK_TRACKING
  for (int k = 0; k < v.places; ++k) {
    const int c = v.place[k].column;
    const double value = xcomon.listing[c - 1];
    char fresh[12];
    column_text_full(value, c, fresh);
    if (std::memcmp(fresh, bldbuf.value_column[c - 1].text, sizeof fresh) != 0 ||
        bldbuf.column_value[c - 1] != std::bit_cast<uint64_t>(value)) {
      std::fprintf(stderr, "listing: the kept text of value column %d is not that of its value\n", c);
      std::abort();
    }
  }
#endif
  if (v.incremental) {
#ifdef VNRX_CHECK_TRACKING
    char whole[kListingLineLength];
    whole_value_line(whole);
    if (std::memcmp(whole, v.line, sizeof whole) != 0) {
      std::fprintf(stderr, "listing: the kept value line is not that of its columns\n");
      std::abort();
    }
#endif
    return v.line;
  }
  std::span<char> line = listing_value_line();
  whole_value_line(line);
  return line.data();
}
}  // namespace

void putcm() {
  const char* text = value_line_text();
  std::span<char> line = listing_value_line();
  if (text != line.data()) std::memcpy(line.data(), text, line.size());
}

namespace {

// A block's listing given in parts (format_block with parts asked for): text_rows lines of
// the block text alone, then a line of the rest of the block text and, from values_from on,
// the value columns' text. value_line_written: the value line was written (putcm's way, or
// as the value columns' text where their line is not kept whole) and is to be blanked.
struct ListingParts {
  bool made = false;
  bool value_line_written = false;
  // Set when made.
  int text_rows;
  int values_from;
  const char* values;
  int values_length;
};

// format, with the listing text and its value columns built only when with_values is set:
// a block written with the listing off needs no listing text, only the record number the
// value columns start with. With parts given, a block listed with its value columns is
// given in parts instead (the listing text is not built), and the value line, where
// written, is left for the caller to blank.
void format_block(int32_t& n, int32_t& w, bool with_values, ListingParts* parts = nullptr) {
  std::span<char> image = block_image_noted();
  int length = 0;
  if (imgtrk.used_to < kBlockImageLength) {
    // Only the columns the builder wrote may hold text: the block ends within them.
    length = noted_length(image.data(), imgtrk.used_to);
    bldbuf.image_blank_from = imgtrk.used_to;
  } else {
    const int last_blank_from = bldbuf.image_blank_from;
    length = used_length(image.data(), std::max(last_blank_from, bldbuf.before_last_blank_from), bldbuf.image_blank_from);
    bldbuf.before_last_blank_from = last_blank_from;
  }
  n = w = length;
  const int width = listing_width();
  headr2.block_lines = w / width + 1;
  if (L(413) && n > 0) {
    strspc(image, n, I(1687));
    w = n;
    // The text now lies in columns 1 .. n, blanks after it.
    if (imgtrk.segment_count >= 0) {
      imgtrk.segment_count = 0;
      note_image_segment(1, n);
    }
  }
  // Only what the last block wrote is blanked again: the rest of the buffer is blank. A
  // block written without a listing leaves the listing text as it is: nothing reads it.
  note_image_columns(n);  // strspc may have moved text within the block's columns
  if (!with_values) {
    if (L(437)) xcomon.listing[0] = iclrdt.record_number;
    w = std::min(w, static_cast<int32_t>(kListingSize));
    return;
  }
  // The value columns go on the block's last line from column start on, or on a line of
  // their own after it when the block text reaches that column.
  const int start = std::clamp(static_cast<int>(I(8107)), 1, width);
  int row = n > 0 ? (n - 1) / width : 0;
  if (n - row * width >= start) ++row;
  const int base = row * width;
  if (L(437) && parts != nullptr && base + width <= kListingSize) {
    parts->made = true;
    parts->text_rows = row;
    parts->values_from = start - 1;
    const char* values = value_line_text();
    parts->value_line_written = values == listing_value_line().data();
    parts->values = values + start - 1;
    parts->values_length = width - start + 1;
    w = base + width;
    return;
  }
  std::memset(bldbuf.listing_text, ' ', static_cast<size_t>(bldbuf.listing_dirty));
  std::memcpy(bldbuf.listing_text, image.data(), static_cast<size_t>(n));
  bldbuf.listing_dirty = n;
  if (L(437)) {
    putcm();
    if (parts != nullptr) parts->value_line_written = true;
    if (base + width > kListingSize) return;  // no room for a further listing line
    std::span<char> values = listing_value_line();
    for (int c = start; c <= width; ++c) bldbuf.listing_text[base + c - 1] = values[c - 1];
    bldbuf.listing_dirty = std::max(bldbuf.listing_dirty, base + width);
    w = base + width;
  }
  w = std::min(w, static_cast<int32_t>(kListingSize));
}

}  // namespace

void format(int32_t& n, int32_t& w) { format_block(n, w, true); }

std::string_view listing_text(int32_t w) {
  return std::string_view(bldbuf.listing_text, static_cast<size_t>(std::clamp(w, 0, kListingSize)));
}

namespace {

// The registers that output lays into one block: their values before the axis rules (put
// back where a rule changed them) and which of them were placed.
struct BlockWords {
  double kept[kNumRegisters];
  // The last-output values as they were before the axis rules: a block that turns out
  // empty records nothing, so they are put back as well.
  double kept_out[kNumRegisters];
  bool changed[kNumRegisters] = {};
  bool done[kNumRegisters] = {};
  void restore() {
    for (int r = 1; r <= kNumRegisters; ++r) {
      if (!changed[r - 1]) continue;
      xcomon.cur(r) = kept[r - 1];
      xcomon.out(r) = kept_out[r - 1];
    }
  }
};

// The registers that may be written (I(878 + r) = 1). The machine data seldom changes them:
// the mask is made again only when the items differ from those it was made from.
RegisterMask valid_registers() {
  const int32_t* valid = &I(kRegisterValid + 1);
  if (!bldbuf.valid_known || !same_items<kNumRegisters>(valid, bldbuf.valid_seen)) {
    const RegisterMask made = register_items(valid, true, 1);
    bldbuf.valid_mask[0] = made.bits[0];
    bldbuf.valid_mask[1] = made.bits[1];
    std::memcpy(bldbuf.valid_seen, valid, sizeof bldbuf.valid_seen);
    bldbuf.valid_known = true;
  }
  RegisterMask mask;
  mask.bits[0] = bldbuf.valid_mask[0];
  mask.bits[1] = bldbuf.valid_mask[1];
  return mask;
}

// The words due: the registers flagged (flagged, the mask of the output flags) that may be
// written, but the sequence number.
RegisterMask due_words(const RegisterMask& flagged) {
  RegisterMask m = flagged & valid_registers();
  m.bits[0] &= ~(1ULL << 46);
  return m;
}

// The word order as the walk over its first kNumRegisters entries meets the registers.
void make_walk_order(bldbuf_area::WalkOrder& w) {
  w = bldbuf_area::WalkOrder{};
  w.known = true;
  w.writes = wrdtrk.writes;
  w.count = I(7901);
  w.rising_order = true;
  const int words = std::min(word_order_length(), kNumRegisters);
  int last = 0;
  for (int e = 1; e <= words; ++e) {
    const int p = I(7223 + e);
    if (p < 1 || p > kEntries) continue;
    const int r = I(6548 + p);
    if (r < 1 || r > kNumRegisters || w.walk_at[r] != 0) continue;
    w.walk_at[r] = static_cast<int16_t>(e);
    w.met[r >> 6] |= 1ULL << (r & 63);
    if (r < last) w.rising_order = false;
    last = r;
  }
}

const bldbuf_area::WalkOrder& walk_order() {
  bldbuf_area::WalkOrder& w = bldbuf.walk_order;
  if (!w.known || w.writes != wrdtrk.writes || w.count != I(7901)) make_walk_order(w);
#ifdef VNRX_CHECK_TRACKING
  // The check build: the kept order against one made from the items now.
  bldbuf_area::WalkOrder fresh;
  make_walk_order(fresh);
  if (fresh.rising_order != w.rising_order || fresh.met[0] != w.met[0] || fresh.met[1] != w.met[1] ||
      std::memcmp(fresh.walk_at, w.walk_at, sizeof w.walk_at) != 0) {
    std::fprintf(stderr, "word order: written without being noted\n");
    std::abort();
  }
#endif
  return w;
}

// The registers an axis rule may change in this block (apply_axis_rules): on a machine that
// mirrors axes without turning (neither a lathe nor a production centre), the pairs whose
// mirror item is on; on a lathe or production centre every register, the rules being
// looked at word by word. Laying words in changes none of the items the rules read.
RegisterMask axis_rule_registers() {
  RegisterMask m;
  if (I(1) == 0 || (I(1) == 1 && I(1300) > 0)) {
    m.bits[0] = m.bits[1] = ~0ULL;
  } else if (I(1) != 0 && I(1300) == 0) {
    const uint64_t pairs[3] = {1ULL << 1 | 1ULL << 4, 1ULL << 2 | 1ULL << 5, 1ULL << 3 | 1ULL << 6};
    m.bits[0] = (L(753) ? pairs[0] : 0) | (L(754) ? pairs[1] : 0) | (L(755) ? pairs[2] : 0);
  }
  return m;
}

// One due word laid in: its values kept, the axis rules applied (where they may change
// it), the word placed.
[[gnu::always_inline]] inline bool lay_word(BlockWords& b, int r, const RegisterMask& ruled, int32_t& first) {
  b.done[r - 1] = true;
  // Read without marking the register: the rules and the word mark it where they write it,
  // and every register written after the block is marked.
  b.kept[r - 1] = xcomon.cur_value(r);
  b.kept_out[r - 1] = xcomon.out_value(r);
  if (ruled.test(r)) {
    b.changed[r - 1] = apply_axis_rules(r);
  } else {
#ifdef VNRX_CHECK_TRACKING
    // The check build: the rules, applied, must leave the word as it is.
    if (apply_axis_rules(r) || std::bit_cast<uint64_t>(xcomon.cur(r)) != std::bit_cast<uint64_t>(b.kept[r - 1]) ||
        std::bit_cast<uint64_t>(xcomon.out(r)) != std::bit_cast<uint64_t>(b.kept_out[r - 1])) {
      std::fprintf(stderr, "word %d: an axis rule changed a register taken as left alone\n", r);
      std::abort();
    }
#endif
    b.changed[r - 1] = false;
  }
  // As put(r, first), without its test of the entry.
  return put_word(r) && placed_in_image(first);
}

// Lays the due words and the codes that are on into the block image, in the word order;
// true when anything was placed. Once all due words are placed the rest of the word entries
// would only be passed over, as laying a word in changes no output flag. After a message
// the walk goes on entry by entry to the end, as the pass over every entry went, so that
// the words and codes after it are laid in as that pass laid them whatever the message's
// way does (the check in registers_written finds no flag written there). codes_found_off:
// the codes were found all off, so that none needs clearing.
bool lay_words_and_codes(BlockWords& b, const RegisterMask& flagged, bool codes_off, int32_t& first,
                         bool& codes_found_off) {
  // The due words not yet laid in: a word laid in changes no output flag, so that without
  // a message meanwhile every word laid in is one of them.
  RegisterMask words_due = due_words(flagged);
  // Without due words the rules are not worked out ahead: a word laid in after a message
  // goes through them all.
  RegisterMask ruled;
  ruled.bits[0] = ruled.bits[1] = ~0ULL;
  if (!words_due.none()) ruled = axis_rule_registers();
  const unsigned messages_before = bldbuf.word_messages;
  bool any = false;
  const int entries = word_order_length();
  int e = 1;
  const bldbuf_area::WalkOrder& order = walk_order();
  if (order.rising_order) {
    // Where the order meets the registers in rising order, the walk lays in the due words
    // it meets in rising order of register and passes over every other entry: the due
    // words are taken so, until a message makes the walk go on entry by entry after the
    // word that gave it.
    RegisterMask met;
    met.bits[0] = order.met[0];
    met.bits[1] = order.met[1];
    bool message = false;
    (words_due & met).each([&](int r) {
      if (message) return;
      if (lay_word(b, r, ruled, first)) any = true;
      if (bldbuf.word_messages != messages_before) {
        message = true;
        e = order.walk_at[r] + 1;
      }
    });
    if (!message) e = kNumRegisters + 1;
  }
  for (; e <= entries; ++e) {
    if (e <= kNumRegisters) {
      if (words_due.none() && bldbuf.word_messages == messages_before) {
        e = kNumRegisters;  // on to the codes
        continue;
      }
      const int p = I(7223 + e);
      if (p < 1 || p > kEntries) continue;
      const int r = I(6548 + p);
      if (r < 1 || r > kNumRegisters || b.done[r - 1]) continue;
      if (!L(kRegisterFlag + r) || I(kRegisterValid + r) != 1 || r == 46) continue;
      words_due.bits[r >> 6] &= ~(1ULL << (r & 63));
      if (lay_word(b, r, ruled, first)) any = true;
    } else {
      // The codes follow the words: with none of them on, the rest of the walk is idle.
      if (e == kNumRegisters + 1 && (codes_off || function_codes_all_off())) {
        codes_found_off = true;
        break;
      }
      const int n = e - kNumRegisters;
      // Few codes are due in a block: a run of codes none of which is on is passed over
      // whole, which is what testing each of them would do.
      if ((n - 1) % kCodeRun == 0 && e + kCodeRun - 1 <= entries && !any_active(n)) {
        e += kCodeRun - 1;
        continue;
      }
      if (code_active(n) && code_valid(n) && group_in_use(n) && put(e, first)) any = true;
    }
  }
  return any;
}

// The listing's block time. The time since the last block belongs to the block that carries
// the move or the command: the code-only blocks written ahead of it (mode 0) show no time
// and leave it to that block.
void block_time(int32_t mode) {
  if (mode == 0) {
    xcomon.listing[9] = 0.0;
  } else {
    double block_time = rnd(rmtdat.machining_time - outrun.last_time_total, 2);
    xcomon.listing[9] = std::min(block_time, 99.99);
    outrun.last_time_total = rmtdat.machining_time;
  }
}

// The block laid out, ended and written: one NC record (two past 264 characters) and the
// listing lines; then the image and, where the block wrote it, the listing value line are
// blanked.
void write_block() {
  int32_t n = 0, w = 0;
  ListingParts parts;
  format_block(n, w, I(749) > 0, &parts);
  const int32_t n_text = n;
  const int blank_from = bldbuf.image_blank_from;
  // The block is finished in a buffer with room for the end of block after a full image:
  // words, end of block and squeeze in one pass.
  std::span<char> image = block_image_noted();
  const std::span<char> block(bldbuf.nc_block, sizeof bldbuf.nc_block);
#ifdef VNRX_CHECK_TRACKING
  // The check build finishes the block also step by step (copy, addeob, strspc).
  char steps[sizeof bldbuf.nc_block];
  int32_t steps_n = n;
  std::memcpy(steps, image.data(), static_cast<size_t>(n));
  addeob(std::span<char>(steps, sizeof steps), steps_n);
  strspc(std::span<char>(steps, sizeof steps), steps_n, I(1686));
#endif
  const std::span<const ImageSegment> runs(imgtrk.segment, static_cast<size_t>(std::max(imgtrk.segment_count, 0)));
  n = imgtrk.segment_count >= 0 ? finish_block(image.data(), n, runs, block, I(1686))
                                 : finish_block(image.data(), n, block, I(1686));
#ifdef VNRX_CHECK_TRACKING
  if (steps_n != n || std::memcmp(steps, bldbuf.nc_block, static_cast<size_t>(n)) != 0) {
    std::fprintf(stderr, "NC block: the one-pass record differs from the step-by-step one\n");
    std::abort();
  }
#endif

  add_tape_length(n);
  if (I(750) > 0 && n > 0) {
    const std::string_view text(bldbuf.nc_block, static_cast<size_t>(n));
    if (n <= 264) {
      // The record goes out with the line feed after it, in one write.
      bldbuf.nc_block[n] = '\n';
      block_sink().nc_record_ended(std::string_view(bldbuf.nc_block, static_cast<size_t>(n) + 1));
    } else {
      block_sink().nc_record(text.substr(0, 264));
      block_sink().nc_record(text.substr(264));
    }
  }
  if (I(749) > 0 && parts.made) {
    // The lines of the listing text: the block text a line at a time, blank-padded, its last
    // line (or a line of their own) with the value columns.
    std::string_view text(image.data(), static_cast<size_t>(n_text));
    for (int k = 0; k < parts.text_rows; ++k) {
      const size_t width = static_cast<size_t>(listing_width());
      block_sink().listing_line_parts(text.substr(0, std::min(width, text.size())), width, std::string_view());
      text.remove_prefix(std::min(width, text.size()));
    }
    block_sink().listing_line_parts(text, static_cast<size_t>(parts.values_from),
                                    std::string_view(parts.values, static_cast<size_t>(parts.values_length)));
  } else if (I(749) > 0) {
    const int width = listing_width();
    const std::string_view text = listing_text(w);
    for (int k = 0; k * width < static_cast<int>(text.size()); ++k)
      block_sink().listing_line(text.substr(static_cast<size_t>(k * width), static_cast<size_t>(width)));
  }
  // format found the image blank from blank_from on; only the part before it is cleared.
  std::fill(image.begin(), image.begin() + blank_from, ' ');
  note_image_blank();
  // The value line is blank but where this block wrote it.
  std::span<char> values = listing_value_line();
  if (parts.value_line_written) std::fill(values.begin(), values.end(), ' ');
#ifdef VNRX_CHECK_TRACKING
  if (std::any_of(values.begin(), values.end(), [](char c) { return c != ' '; })) {
    std::fprintf(stderr, "listing: the value line is not blank after a block that did not write it\n");
    std::abort();
  }
#endif
}

// Every register that was due gets its value back (where an axis rule changed it) and
// counts as written. flagged is the mask of the output flags made before the words were
// laid in: nothing from there to here writes an output flag (laying words and codes in,
// the messages, the feed word, the sequence number and the text of a with-event, the
// block's end and its write), so that it is the mask of the flags now.
void registers_written(const BlockWords& b, const RegisterMask& flagged) {
  // The flags L(312) .. L(386) are seldom on: they are cleared only when one is.
  static constexpr int32_t kNone[kNumRegisters] = {};
  if (!same_items<kNumRegisters>(&L(311 + 1), kNone)) std::memset(&L(311 + 1), 0, sizeof kNone);
  double* cur = xcomon.current;
  double* last = xcomon.last;
  int32_t* due = &L(kRegisterFlag + 1);
#ifdef VNRX_CHECK_TRACKING
  // The check build: the mask kept against one made from the flags now.
  const RegisterMask now = register_items(due);
  if (now.bits[0] != flagged.bits[0] || now.bits[1] != flagged.bits[1]) {
    std::fprintf(stderr, "output flags: changed while the block was laid in and written\n");
    std::abort();
  }
#endif
  flagged.each([&](int r) {
    const int k = r - 1;
    const double value = b.changed[k] ? b.kept[k] : cur[k];
    cur[k] = value;
    last[k] = value;
    due[k] = 0;
  });
  // Every register written is marked as xcomon_touch marks one.
  xcotrk.touched[0] |= flagged.bits[0];
  xcotrk.touched[1] |= flagged.bits[1];
}

}  // namespace

void output(int32_t mode) {
  bool codes_off = bldbuf.codes_known_off;
  bldbuf.codes_known_off = false;
  if (lclrdt.startup_pending) {
    initsb();
    codes_off = false;
  }
  if (L(690) || L(691)) supres();

  BlockWords words;
  int32_t first = 1;
  bool codes_found_off = false;
  const RegisterMask flagged = register_items(&L(kRegisterFlag + 1));
  const bool any = lay_words_and_codes(words, flagged, codes_off, first, codes_found_off);
  // Feed word with every block.
  if (I(1162) == 3 && any && !L(922) && !L(916)) {
    I(162) = I(10);
    I(237) = I(11);
    xcomon.cur(24) = 200.0;
    put(24, first);
  }
  if (!any) {
    words.restore();
    return;
  }
  block_time(mode);
  if (mode == 1 && L(792) && outrun.with_event_count > 0) udtwth();
  else nsub();
  write_block();
  registers_written(words, flagged);
  // Nothing after the walk turns a code on: codes found all off then need no clearing.
  if (!codes_found_off) std::memset(&I(kCodeActive + 1), 0, kCodes * sizeof(int32_t));
}

namespace {

// The G and M codes due in the block, counted (the G word register 32 and the M word
// register 31 count as one each when due).
void count_due_codes(bool all_off, int& n_g, int& n_m) {
  n_g = n_m = 0;
  if (!all_off) {
    // Counted without branches, one straight pass over the three code tables.
    const int32_t* valid = &I(kCodeValid + 1);
    const int32_t* active = &I(kCodeActive + 1);
    const int32_t* type = &I(kCodeType + 1);
    for (int k = 0; k < kCodes; ++k) {
      const int due = (valid[k] == 1) & (active[k] == 1);
      n_g += due & (type[k] == 1);
      n_m += due & (type[k] == 2);
    }
  }
  if (L(924)) ++n_g;  // the G word, register 32
  if (L(923)) ++n_m;  // the M word, register 31
}

// One of the code blocks written ahead of the block: the registers and the event name are
// put aside, the first share_g G codes and share_m M codes due (in the word order) are
// switched on alone, the G and M words go in when the codes leave room, and the block is
// written with no time (output mode 0); then what was put aside comes back, less the codes
// and words this block took.
void early_code_block(int share_g, int share_m) {
  double saved_value[kNumRegisters];
  int32_t saved_flag[kNumRegisters];
  for (int r = 1; r <= kNumRegisters; ++r) {
    if (r == 46) continue;
    saved_value[r - 1] = xcomon.cur(r);
    saved_flag[r - 1] = L(kRegisterFlag + r);
    xcomon.cur(r) = xcomon.out(r);
    L(kRegisterFlag + r) = 0;
  }
  char saved_event[12];
  std::memcpy(saved_event, C(67).data(), sizeof saved_event);
  int32_t saved_active[kCodes];
  for (int n = 1; n <= kCodes; ++n) {
    saved_active[n - 1] = I(kCodeActive + n);
    I(kCodeActive + n) = 0;
  }

  int taken_g = 0, taken_m = 0;
  const int entries = word_order_length();
  for (int p = 1; p <= entries; ++p) {
    const int e = I(7223 + p);
    if (e <= kNumRegisters || e > kEntries) continue;
    const int n = e - kNumRegisters;
    if (!code_valid(n) || saved_active[n - 1] != 1) continue;
    const int type = I(kCodeType + n);
    if (type == 1 && taken_g < share_g) {
      I(kCodeActive + n) = 1;
      codes_may_be_on();
      ++taken_g;
      saved_active[n - 1] = 0;
    } else if (type == 2 && taken_m < share_m) {
      I(kCodeActive + n) = 1;
      codes_may_be_on();
      ++taken_m;
      saved_active[n - 1] = 0;
    }
  }
  if (taken_g < share_g) {
    xcomon.cur(32) = saved_value[31];
    L(kRegisterFlag + 32) = saved_flag[31];
    saved_flag[31] = 0;
  }
  if (taken_m < share_m) {
    xcomon.cur(31) = saved_value[30];
    L(kRegisterFlag + 31) = saved_flag[30];
    saved_flag[30] = 0;
  }
  if (rapid_group_active() && I(1703) == 1 && I(902) == 1 && lmtdat.rapid && !lmtdat.rapid_feed_word &&
      taken_g > 0) {
    rapid_feed_word();
    L(916) = 1;
    saved_value[23] = xcomon.cur(24);
    saved_flag[23] = 0;
  }
  if (L(687)) stevnt(8, 0, C_view(408));
  output(0);

  for (int r = 1; r <= kNumRegisters; ++r) {
    if (r == 46) continue;
    xcomon.cur(r) = saved_value[r - 1];
    L(kRegisterFlag + r) = saved_flag[r - 1];
  }
  std::memcpy(C(67).data(), saved_event, sizeof saved_event);
  for (int n = 1; n <= kCodes; ++n) I(kCodeActive + n) = saved_active[n - 1];
  codes_may_be_on();
}

// The start-up codes (units, absolute or incremental, code 430) due in the program's first
// block, while block delete is on: they go out first in code blocks of their own without
// the block-delete character, so that a control that skips the deleted blocks still reads
// its units and coordinate mode. The other codes due wait for the block itself.
void startup_codes_undeleted() {
  static constexpr int kStartupCodes[] = {120, 121, 116, 117, 430};
  int32_t held[kCodes];
  for (int n = 1; n <= kCodes; ++n) {
    held[n - 1] = I(kCodeActive + n);
    I(kCodeActive + n) = 0;
  }
  int n_g = 0, n_m = 0;
  for (const int n : kStartupCodes) {
    if (held[n - 1] != 1 || !code_valid(n)) continue;
    const int type = I(kCodeType + n);
    if (type != 1 && type != 2) continue;
    I(kCodeActive + n) = 1;
    codes_may_be_on();
    held[n - 1] = 0;
    ++(type == 1 ? n_g : n_m);
  }
  const int32_t skip = outrun.optional_skip;
  outrun.optional_skip = 0;
  const int max_g = per_block(I(137));
  const int max_m = per_block(I(7900));
  while (n_g > 0 || n_m > 0) {
    const int g = std::min(n_g, max_g), m = std::min(n_m, max_m);
    early_code_block(g, m);
    n_g -= g;
    n_m -= m;
  }
  outrun.optional_skip = skip;
  for (int n = 1; n <= kCodes; ++n) I(kCodeActive + n) = held[n - 1];
  codes_may_be_on();
}

// SELECT with a tool change pending: a block without the tool-change code and the
// register-27 word first.
void select_block_first() {
  const int g = I(kCodeGroup + 204);
  const int held = g >= 1 && g <= 100 ? I(kCodeInForce + g) : 0;
  int32_t held_active = 0;
  if (held >= 1 && held <= kCodes) {
    held_active = I(kCodeActive + held);
    I(kCodeActive + held) = 0;
  }
  const int32_t held_27 = L(kRegisterFlag + 27);
  L(kRegisterFlag + 27) = 0;
  output(1);
  if (held >= 1 && held <= kCodes) I(kCodeActive + held) = held_active;
  codes_may_be_on();
  L(kRegisterFlag + 27) = held_27;
}

}  // namespace

void gmsort() {
  if (lclrdt.startup_pending && outrun.optional_skip) startup_codes_undeleted();
  const bool all_off = function_codes_all_off();
  int n_g = 0, n_m = 0;
  count_due_codes(all_off, n_g, n_m);
  const int max_g = per_block(I(137));
  const int max_m = per_block(I(7900));
  const int blocks_g = (max_g + n_g - 1) / max_g;
  const int blocks_m = (max_m + n_m - 1) / max_m;
  const int last_g = n_g > 0 ? n_g - (blocks_g - 1) * max_g : 0;
  const int last_m = n_m > 0 ? n_m - (blocks_m - 1) * max_m : 0;
  int blocks = std::max(blocks_g, blocks_m);
  // Only the last block is written: the codes stay as they were counted.
  bool codes_unchanged = blocks <= 1;

  // The codes beyond what one block takes go out in blocks of their own first, the last
  // block of each kind taking what is left.
  int share_g = 0, share_m = 0;
  while (blocks > 1) {
    share_g = blocks == blocks_g ? last_g : (blocks < blocks_g ? max_g : share_g);
    share_m = blocks == blocks_m ? last_m : (blocks < blocks_m ? max_m : share_m);
    --blocks;
    early_code_block(share_g, share_m);
  }

  if (rapid_group_active() && I(1703) == 1 && I(902) == 1) {
    L(916) = 1;
    if (lmtdat.rapid && !lmtdat.rapid_feed_word) rapid_feed_word();
  }
  if (L(797) && iclrdt.major_word == 126) {
    select_block_first();
    codes_unchanged = false;
  }
  // The tool and adjust words held for the spindle-axis move go out with it.
  if (L(797) && L(795) && !(L(465) && L(443))) {
    L(797) = 0;
    L(918) = 1;
  }
  if (L(443) && L(796) && L(795) && I(1469) < 3) {
    L(796) = 0;
    L(919) = 1;
  }
  L(795) = 0;
  bldbuf.codes_known_off = all_off && codes_unchanged;
  output(1);
}

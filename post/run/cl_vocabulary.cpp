// The CL vocabulary tables of the ISO 4343 card reader.
#include "post/run/cl_vocabulary.h"

#include <array>

namespace {

// Turns a CL word into its numeric code through two fixed tables, one for major and one for minor
// words. Each table has a parallel array of packed 6-character keys built at compile time, and a
// lookup packs the incoming word the same way, so words are compared as single integers. A repeat
// of the previous word is answered from a small per-table memory; otherwise the keys are scanned
// in table order.
constexpr std::array<ClWord, 56> kMajor{{
    {"AIR", 1011},    {"AUXFUN", 1022}, {"MOVARC", -4},   {"CLAMP", 1074},  {"CLRSRF", 1057},
    {"COOLNT", 1030}, {"CUTCOM", 1007}, {"CYCLE", 1054},  {"DELAY", 1010},  {"END", 1},
    {"FEDRAT", 1009}, {"FINI", -1},     {"FROM", -3},     {"GOTO", -2},     {"HEAD", 1101},
    {"INSERT", 1046}, {"LEADER", 1013}, {"LIMIT", 1023},  {"LINTOL", 1067}, {"LOAD", 1075},
    {"MODE", 1087},   {"MOVE", 17},     {"MULTAX", -5},   {"OFSTNO", 1087}, {"OPSKIP", 1012},
    {"OPSTOP", 3},    {"ORIGIN", 1027}, {"PARTNO", 1045}, {"PIVOTZ", 1017}, {"PPRINT", 1044},
    {"PREFUN", 1048}, {"RAPID", 5},     {"RESET", 1005},  {"RETRCT", 7},    {"REWIND", 1006},
    {"ROTABL", 1066}, {"ROTATE", 1066}, {"SELECT", 1101}, {"SEQNO", 1019},  {"SPINDL", 1031},
    {"STOP", 2},      {"SWITCH", 1101}, {"THREAD", 1036}, {"TIME", 1088},   {"TMARK", 1005},
    {"TOOLNO", 1025}, {"TRANS", 1037},  {"TURRET", 1033}, {"UNITS", 1065},  {"TOL", 1186},
    {"GOHOME", 17},   {"COUPLE", 1087}, {"SYNCTR", 1077}, {"DISPLY", 1021}, {"MACH", 1199},
    {"MACHIN", 1015},
}};

// Several words may share a code, such as OFF and NOMORE with 72 or CLEAR and RAPTO with 280, so a
// code does not lead back to one word. The array size must match the number of entries: a
// shortfall would leave null words for the key builder.
constexpr std::array<ClWord, 82> kMinor{{
    {"AAXIS", 140},  {"ABSOL", 218},  {"ATANGL", 1},   {"AUTO", 88},    {"BAXIS", 141},
    {"BORE", 278},   {"BRKCHP", 288}, {"CAXIS", 142},  {"CCLW", 59},    {"CIRCUL", 77},
    {"CLEAR", 280},  {"CLW", 60},     {"CSINK", 256},  {"CSS", 319},    {"DEEP", 153},
    {"DEPTH", 281},  {"DIAMET", 173}, {"DRILL", 163},  {"DWELL", 279},  {"FACE", 81},
    {"FLOOD", 89},   {"FRONT", 148},  {"HOLDIA", 293}, {"INCR", 66},    {"LEFT", 8},
    {"LINEAR", 76},  {"LOCK", 114},   {"MAXRPM", 79},  {"MILL", 151},   {"MIST", 90},
    {"NOMORE", 72},  {"OFF", 72},     {"ON", 71},      {"ORIENT", 246}, {"OSETNO", 159},
    {"PERMIN", 501}, {"PERREV", 504}, {"POSX", 84},    {"POSY", 85},    {"POSZ", 86},
    {"RADIUS", 23},  {"RANGE", 145},  {"REAM", 82},    {"REAR", 149},   {"RETURN", 295},
    {"REV", 97},     {"RIGHT", 24},   {"ROTREF", 68},  {"RPM", 78},     {"SADDLE", 150},
    {"SIDE", 94},    {"TABLE", 177},  {"TAP", 168},    {"THRU", 152},   {"TLANGL", 294},
    {"TOOL", 226},   {"TURN", 80},    {"WAXIS", 229},  {"XAXIS", 84},   {"XYPLAN", 33},
    {"YAXIS", 85},   {"YZPLAN", 37},  {"ZAXIS", 86},   {"ZXPLAN", 41},  {"INCHES", 303},
    {"MM", 301},     {"DECR", 65},    {"LOW", 63},     {"MEDIUM", 61},  {"HIGH", 62},
    {"SFM", 115},    {"SMM", 505},    {"STEP", 92},    {"BOTH", 83},    {"HIGH", 62},
    {"LOW", 63},     {"MAIN", 513},   {"RAM", 500},    {"RAPOUT", 330}, {"NOREVR", 329},
    {"RAPTO", 280},  {"MANUAL", 158},
}};

constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A word as the lookup compares it: its first 6 characters in upper case, padded with
// blanks (so trailing blanks do not count), as one number.
constexpr uint64_t word_key(std::string_view word) {
  uint64_t key = 0;
  // The first character ends up in the highest of the six bytes used: "on" gives 0x4F4E20202020.
  // Characters past the sixth are ignored, so SPINDLE finds SPINDL. The unsigned char cast keeps a
  // byte above 127 from sign-extending over the characters already packed.
  for (size_t i = 0; i < 6; ++i) key = key << 8 | static_cast<unsigned char>(i < word.size() ? upper(word[i]) : ' ');
  return key;
}

template <size_t N>
constexpr std::array<uint64_t, N> keys_of(const std::array<ClWord, N>& table) {
  std::array<uint64_t, N> keys{};
  for (size_t k = 0; k < N; ++k) keys[k] = word_key(table[k].word);
  return keys;
}
constexpr auto kMajorKeys = keys_of(kMajor);
constexpr auto kMinorKeys = keys_of(kMinor);

// The code of the first entry of the table with the word's key, 0 for none. The tables
// never change, so the last word looked up in each is kept with its code: a toolpath
// names the same word card after card.
struct LastLookup {
  // A key fills only 48 bits, so all ones can match no word and the first lookup always scans.
  uint64_t key = ~0ULL;
  int32_t code = 0;
};
template <size_t N>
int32_t lookup(const std::array<ClWord, N>& table, const std::array<uint64_t, N>& keys, LastLookup& last,
               std::string_view word) {
  const uint64_t key = word_key(word);
  if (key == last.key) return last.code;
  int32_t code = 0;
  for (size_t k = 0; k < N; ++k) {
    if (keys[k] == key) {
      code = table[k].code;
      break;
    }
  }
  // A miss is kept too, with code 0, so a repeated unknown word also skips the scan.
  last = {key, code};
  return code;
}
// One memory per table: with a shared one, looking up STOP as a major word (2) would make the next
// minor lookup of STOP return 2 instead of 0.
LastLookup last_major, last_minor;

}  // namespace

std::span<const ClWord> cl_major_words() { return kMajor; }
std::span<const ClWord> cl_minor_words() { return kMinor; }
// Found codes can be negative, as MOVARC gives -4, so test for a miss with 0, not with a sign
// check.
int32_t cl_major_code(std::string_view word) { return lookup(kMajor, kMajorKeys, last_major, word); }
int32_t cl_minor_code(std::string_view word) { return lookup(kMinor, kMinorKeys, last_minor, word); }

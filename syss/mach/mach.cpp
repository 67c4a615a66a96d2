/*
 * Converts integers, characters and reals from one machine's binary format to another's, and
 * answers questions about the host. MACH_set_conversion takes two rows of MACH_representations and
 * keeps their codes in g_source and g_dest, which the conversions then consult. Reals of unlike
 * formats go through Unpacked: unpack turns the source bytes into sign, exponent and mantissa, and
 * pack rounds these into the destination layout. MACH_init_module must run before a conversion is
 * chosen, because it fills the table and resets the choice. That choice is shared by the whole
 * process, so changing it affects every caller.
 */
#include "syss/mach/mach.h"

#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <cstring>
#include <ctime>

#include "syss/error/error.h"
#include "syss/mach/ebcdic_tables.h"
#include "syss/mddi/posix.h"

namespace {

// The order of the rows matters: callers pass row numbers, and the mach_ftn_*_fmt functions return
// fixed ones.
const MachRepresentation kRepresentations[MACH_TABLE_ROWS] = {
    {0, 0, 0, 0, "    "}, {0, 0, 0, 0, "UNX "}, {1, 1, 1, 0, "DEC "}, {0, 0, 0, 0, "UNX "},
    {0, 0, 0, 0, "UNX "}, {0, 0, 0, 0, "UNX "}, {0, 0, 0, 0, "UNX "}, {1, 0, 0, 0, "ULT "},
    {0, 0, 0, 0, "UNX "}, {0, 2, 2, 0, "DG  "}, {0, 2, 2, 1, "IBM "}, {0, 0, 0, 0, "UNX "},
    {1, 0, 0, 0, "ULT "}, {1, 0, 0, 0, "ULT "}, {1, 0, 0, 0, "ULT "}, {1, 0, 0, 0, "ULT "},
};

bool g_initialised = false;
// Both sides start with equal codes, so conversions change nothing until a different pair is
// chosen.
int32_t g_source[4] = {1, 0, 0, 0};
int32_t g_dest[4] = {1, 0, 0, 0};
int32_t g_revision = 0;
char g_program_name[129] = "*** Program name not known ***";
char g_username[65] = "";
bool g_username_fetched = false;

// The order of the four codes is relied on elsewhere by index: 0 byte order, 1 single real, 2
// double real, 3 characters.
void codes_of(int32_t row, int32_t out[4]) {
  const MachRepresentation& r = MACH_representations[row];
  out[0] = r.byte_order;
  out[1] = r.single_real;
  out[2] = r.double_real;
  out[3] = r.characters;
}

bool orders_differ() { return g_source[0] != g_dest[0]; }

// ---- reals: unpacked sign, binary exponent and a 64-bit mantissa -------------------
// value = (-1)^sign * mant * 2^(exp - 64), with mant normalised so that bit 63 is set
// (mant / 2^64 in [0.5, 1)); zero has mant == 0.
struct Unpacked {
  int sign = 0;
  // Example: 1.0 is held as mant = 2^63 and exp = 1, since 2^63 * 2^(1 - 64) = 1.
  int exp = 0;
  uint64_t mant = 0;
};

// Builds the value by shifts, most significant byte first, so the result does not depend on the
// byte order of the host.
uint64_t load_bytes(const unsigned char* p, int n, bool big_endian) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) {
    int k = big_endian ? i : n - 1 - i;
    v = (v << 8) | p[k];
  }
  return v;
}

void store_bytes(unsigned char* p, int n, bool big_endian, uint64_t v) {
  for (int i = 0; i < n; ++i) {
    int k = big_endian ? n - 1 - i : i;
    p[k] = static_cast<unsigned char>(v & 0xff);
    v >>= 8;
  }
}

// VAX reals sit in memory as little-endian 16-bit words, most significant word first.
uint64_t load_vax(const unsigned char* p, int n) {
  uint64_t v = 0;
  // Each word gives its high byte from the odd address. The bytes 80 40 00 00 become 0x40800000,
  // which unpack reads as exponent 129 and fraction 0, the value 1.0.
  for (int w = 0; w < n / 2; ++w) v = (v << 16) | (static_cast<uint64_t>(p[2 * w + 1]) << 8) | p[2 * w];
  return v;
}
void store_vax(unsigned char* p, int n, uint64_t v) {
  for (int w = n / 2 - 1; w >= 0; --w) {
    p[2 * w] = static_cast<unsigned char>(v & 0xff);
    p[2 * w + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
    v >>= 16;
  }
}

void normalise(Unpacked& u) {
  // Zero has no top bit to find, so without this return the loop below would not end.
  if (u.mant == 0) return;
  while ((u.mant & (uint64_t{1} << 63)) == 0) {
    u.mant <<= 1;
    --u.exp;
  }
}

// Field widths of each kind: total bytes, exponent bits, fraction bits (stored).
struct Layout {
  int bytes, exp_bits, frac_bits;
};
// IEEE and VAX fractions leave out their leading 1 bit, so they hold one bit more than frac_bits.
// Hexadecimal fractions are stored whole, which is why unpack and pack treat them apart.
Layout layout(int kind, bool dbl) {
  switch (kind) {
    case 0: return dbl ? Layout{8, 11, 52} : Layout{4, 8, 23};
    case 1: return dbl ? Layout{8, 8, 55} : Layout{4, 8, 23};
    default: return dbl ? Layout{8, 7, 56} : Layout{4, 7, 24};
  }
}

Unpacked unpack(const unsigned char* p, int kind, int byte_order, bool dbl) {
  Layout L = layout(kind, dbl);
  uint64_t bits;
  if (kind == 1) bits = load_vax(p, L.bytes);
  else if (kind == 2) bits = load_bytes(p, L.bytes, true);
  else bits = load_bytes(p, L.bytes, byte_order == 0);
  Unpacked u;
  int total = L.bytes * 8;
  u.sign = static_cast<int>((bits >> (total - 1)) & 1);
  int e = static_cast<int>((bits >> L.frac_bits) & ((1u << L.exp_bits) - 1));
  uint64_t f = bits & ((uint64_t{1} << L.frac_bits) - 1);
  if (kind == 0) {
    int emax = (1 << L.exp_bits) - 1;
    int bias = emax / 2;
    if (e == emax) ERROR_internal(__FILE__, __LINE__, "IEEE Infinity and NaN not supported");
    if (e == 0) {
      if (f == 0) return Unpacked{u.sign, 0, 0};
      // A denormal has no hidden bit, so normalise must shift it up. The smallest single has f =
      // 1, giving mant = 2^41 and exp = -126, then 2^63 and -148 after 22 shifts.
      u.mant = f << (64 - L.frac_bits);  // 0.f * 2^(1-bias)
      u.exp = 1 - bias;
    } else {
      u.mant = ((uint64_t{1} << L.frac_bits) | f) << (63 - L.frac_bits);  // 1.f = 0.1f * 2
      u.exp = e - bias + 1;
    }
  } else if (kind == 1) {
    // Exponent 0 with a clear sign is zero whatever the fraction holds; with the sign set it is no
    // number at all.
    if (e == 0) {
      if (u.sign) ERROR_internal(__FILE__, __LINE__, "Invalid VAX D number - reserved operand");
      return Unpacked{0, 0, 0};
    }
    u.mant = ((uint64_t{1} << L.frac_bits) | f) << (63 - L.frac_bits);  // 0.1f
    u.exp = e - 128;
  } else {
    if (f == 0) return Unpacked{u.sign, 0, 0};
    u.mant = f << (64 - L.frac_bits);  // 0.f, base-16 exponent
    // One step of the base-16 exponent is four binary steps. For 0x41100000, e is 65 and the
    // fraction 0x100000, so mant is 2^60 with exp 4; normalise makes that 2^63 with exp 1, again
    // 1.0.
    u.exp = 4 * (e - 64);
  }
  normalise(u);
  return u;
}

// Rounds the mantissa to `keep` significant bits (counted from bit 63), to nearest.
uint64_t round_to(uint64_t mant, int keep, int& exp) {
  if (keep >= 64) return mant;
  int drop = 64 - keep;
  uint64_t half = uint64_t{1} << (drop - 1);
  uint64_t r = mant >> drop;
  // An exact half rounds up in magnitude, not to the even neighbour.
  if ((mant & ((uint64_t{1} << drop) - 1)) >= half) ++r;
  // With keep = 24, a mantissa of all ones rounds to 2^24, which needs 25 bits. It is halved to
  // 2^23 and the exponent goes up by one to keep the value.
  if (r >> keep) {  // carried into a new bit
    r >>= 1;
    ++exp;
  }
  return r;  // `keep` bits, top bit set
}

void overflow(int exp) {
  ERROR_internal(__FILE__, __LINE__, "Floating point conversion overflow - exponent %d\n", exp);
}

void pack(unsigned char* p, Unpacked u, int kind, int byte_order, bool dbl) {
  Layout L = layout(kind, dbl);
  int total = L.bytes * 8;
  uint64_t sign = static_cast<uint64_t>(u.sign) << (total - 1);
  uint64_t bits = 0;
  if (u.mant == 0) {
    // A VAX zero must drop the sign, because a set sign with exponent 0 is the reserved operand.
    // The other two kinds keep a negative zero.
    bits = kind == 1 ? 0 : sign;
  } else if (kind == 0) {
    int emax = (1 << L.exp_bits) - 1;
    int bias = emax / 2;
    int exp = u.exp;
    uint64_t m = round_to(u.mant, L.frac_bits + 1, exp);
    int e = exp - 1 + bias;
    // Tested after rounding, since the carry can lift the largest values out of range. The code
    // emax itself is kept for infinities and NaNs.
    if (e >= emax) overflow(exp);
    if (e <= 0) {  // gradual underflow to a denormal or zero
      // A denormal counts units of 2^(1 - bias - frac_bits). For the single 2^-128, exp is -127
      // and e is -1, so shift is 42 and f is 2^63 >> 42 = 2^21 units of 2^-149.
      int shift = 64 - L.frac_bits - e;
      uint64_t f = 0;
      if (shift < 64) {
        f = u.mant >> shift;
        if ((u.mant >> (shift - 1)) & 1) ++f;  // may become the smallest normal number
      } else if (shift == 64 && (u.mant >> 63)) {
        // Shifting a 64-bit value by 64 is undefined, so this case stands apart. The value is at
        // least half the smallest denormal and rounds up to it; with larger shifts the result is
        // zero.
        f = 1;
      }
      bits = sign | f;
    } else {
      // The mask removes the leading 1, which is implied by a nonzero exponent field.
      bits = sign | (static_cast<uint64_t>(e) << L.frac_bits) | (m & ((uint64_t{1} << L.frac_bits) - 1));
    }
  } else if (kind == 1) {
    int exp = u.exp;
    uint64_t m = round_to(u.mant, L.frac_bits + 1, exp);
    int e = exp + 128;
    // Unlike IEEE, the highest exponent code, 255, holds ordinary numbers.
    if (e > 255) overflow(exp);
    // There are no denormals here, so a value too small for exponent 1 becomes zero without a
    // report.
    if (e <= 0) bits = 0;
    else bits = sign | (static_cast<uint64_t>(e) << L.frac_bits) | (m & ((uint64_t{1} << L.frac_bits) - 1));
  } else {
    // Base 16: the exponent must be a multiple of 4, so the fraction may carry up to
    // three leading zero bits.
    int exp = u.exp;
    // Integer division cuts towards zero, so the two signs need different forms to round up. For
    // 1.0, exp = 1 gives e16 = 1 and lead = 3; the single fraction is then 2^63 >> 43 = 0x100000,
    // and the result 0x41100000.
    int e16 = exp >= 0 ? (exp + 3) / 4 : -((-exp) / 4);  // ceil(exp / 4)
    int lead = 4 * e16 - exp;
    int shift = 64 - L.frac_bits + lead;
    uint64_t f = u.mant >> shift;
    if ((u.mant >> (shift - 1)) & 1) ++f;
    // Rounding overflowed the fraction to 2^frac_bits. Dropping one hexadecimal digit and raising
    // the exponent by one keeps the value.
    if (f >> L.frac_bits) {
      f >>= 4;
      ++e16;
    }
    int e = e16 + 64;
    if (e > 127) overflow(exp);
    // Exponent code 0 is valid with a nonzero fraction here, so the test is below 0, not at 0 as
    // for VAX.
    if (e < 0) bits = 0;
    else bits = sign | (static_cast<uint64_t>(e) << L.frac_bits) | f;
  }
  if (kind == 1) store_vax(p, L.bytes, bits);
  else if (kind == 2) store_bytes(p, L.bytes, true, bits);
  else store_bytes(p, L.bytes, byte_order == 0, bits);
}

void convert_real(void* value, bool dbl) {
  int skind = dbl ? g_source[2] : g_source[1];
  int dkind = dbl ? g_dest[2] : g_dest[1];
  // Both codes are checked before use, since layout would take an unknown kind for hexadecimal.
  // The value then stays as it was.
  if (skind < 0 || skind > 2) {
    ERROR_internal(__FILE__, __LINE__, dbl ? "Unknown double representation %d" : "Unknown float representation %d", skind);
    return;
  }
  if (dkind < 0 || dkind > 2) {
    ERROR_internal(__FILE__, __LINE__, dbl ? "Unknown output double representation %d" : "Unknown output float representation %d", dkind);
    return;
  }
  auto* p = static_cast<unsigned char*>(value);
  int n = dbl ? 8 : 4;
  // Equal formats are not unpacked, so IEEE infinities and NaNs pass through here, while unpack
  // reports them on the way to another format.
  if (skind == dkind) {
    // Same format: IEEE values only change byte order; VAX and hexadecimal reals have one
    // layout of their own.
    if (skind == 0 && orders_differ())
      for (int i = 0; i < n / 2; ++i) std::swap(p[i], p[n - 1 - i]);
    return;
  }
  Unpacked u = unpack(p, skind, g_source[0], dbl);
  pack(p, u, dkind, g_dest[0], dbl);
}

}  // namespace

MachRepresentation MACH_representations[MACH_TABLE_ROWS];
const char* MACH_machine_name = "Intel x86/Windows NT";
const char* MACH_OS = "ix86wnt";
int32_t MACH__checking_level = 0;
int32_t MACH__source = MACH__local_machine;
int32_t MACH__dest = MACH__local_machine;
int32_t MACH_max_alignment = 8;
int32_t MACH_struct_alignment = 1;
int32_t MACH_union_alignment = 1;
int32_t MACH_stack_grows_up = 0;
void* MACH__stack_base = nullptr;
// Ten entries are filled by MACH_init_module; the last two stay zero.
MachTypeInfo MACH_type_information[12];

void MACH_init_module() {
  // Later calls do nothing, so they do not disturb a conversion chosen since the first.
  if (g_initialised) return;
  g_initialised = true;
  // Must come before MACH_set_conversion below, which reads the codes from this copy.
  std::memcpy(MACH_representations, kRepresentations, sizeof kRepresentations);
  static const MachTypeInfo kTypes[10] = {{1, 1}, {1, 1}, {2, 2}, {4, 4}, {4, 4},
                                          {4, 4}, {8, 8}, {1, 1}, {2, 8}, {4, 4}};
  std::memset(MACH_type_information, 0, sizeof MACH_type_information);
  std::memcpy(MACH_type_information, kTypes, sizeof kTypes);
  MACH_max_alignment = 8;
  MACH_struct_alignment = 1;
  MACH_union_alignment = 1;
  MACH_stack_grows_up = 0;
  volatile char near_frame = 0;
  // Marks roughly where the stack stood at the first call. The variable is gone after the return,
  // so the address may be compared but not read through.
  MACH__stack_base = const_cast<char*>(&near_frame);
  MACH_set_conversion(MACH__local_machine, MACH__local_machine);
  MACH__checking_level = 0;
}

void MACH_convert_dummy() { MACH_init_module(); }

// Returns the variable's text, or null when it is not set. The level changes for exactly "0", "1"
// or "2"; a text such as "10" is returned but leaves the level alone.
const char* MACH_set_checking_from_env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return nullptr;
  if (v[0] >= '0' && v[0] <= '2' && v[1] == '\0') MACH__checking_level = v[0] - '0';
  return v;
}

// Returns 1 when the two formats differ in some code and 0 when they agree. A row outside the
// table also gives 0 and leaves the former conversion in force.
int32_t MACH_set_conversion(int32_t source_row, int32_t dest_row) {
  if (source_row < 0 || source_row >= MACH_TABLE_ROWS || dest_row < 0 || dest_row >= MACH_TABLE_ROWS)
    return 0;
  codes_of(source_row, g_source);
  codes_of(dest_row, g_dest);
  // Replaces the row by the first one with the same codes, so the row read back may differ from
  // the one passed. With the table as initialised, row 15 becomes 7 and row 4 becomes 0.
  auto find_row = [](const int32_t codes[4], int32_t& out) {
    for (int32_t r = 0; r < MACH_TABLE_ROWS - 1; ++r) {
      int32_t c[4];
      codes_of(r, c);
      if (std::memcmp(c, codes, sizeof c) == 0) {
        out = r;
        return;
      }
    }
  };
  find_row(g_source, MACH__source);
  find_row(g_dest, MACH__dest);
  return std::memcmp(g_source, g_dest, sizeof g_source) != 0 ? 1 : 0;
}

void MACH_get_conversion(int32_t source[4], int32_t dest[4]) {
  std::memcpy(source, g_source, sizeof g_source);
  std::memcpy(dest, g_dest, sizeof g_dest);
}

int32_t MACH_ask_page_size() { return static_cast<int32_t>(sysconf(_SC_PAGESIZE)); }
// Linux maps memory in page units; the allocation granularity is the page size.
int32_t MACH_ask_allocation_size() { return MACH_ask_page_size(); }
int32_t MACH_ask_local_machine() { return MACH__local_machine; }

const char* MACH_ask_username() {
  if (!g_username_fetched) {
    // Set before the lookup, so a failed one is not repeated and the name stays empty.
    g_username_fetched = true;
    const char* n = mddi::cuserid(nullptr);
    // The buffer starts as zeros and its last byte is not written, so a name cut to 64 characters
    // still ends properly.
    if (n) std::strncpy(g_username, n, sizeof g_username - 1);
  }
  return g_username;
}
const char* MACH_ask_program_name() { return g_program_name; }
// Null keeps the present name; longer names are cut to 128 characters.
void MACH_set_program_name(const char* name) {
  if (name == nullptr) return;
  std::strncpy(g_program_name, name, sizeof g_program_name - 1);
  g_program_name[sizeof g_program_name - 1] = '\0';
}
int64_t MACH_ask_physical_memory() {
  return static_cast<int64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}
// Each result is optional: a null pointer skips it.
void MACH_ask_swap_details(int64_t* total, int64_t* available, int32_t* flag) {
  // Total and available memory that can be committed: physical pages stand for the page file.
  if (total) *total = MACH_ask_physical_memory();
  if (available) *available = static_cast<int64_t>(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
  if (flag) *flag = 0;
}

uint16_t MACH_convert_short(uint16_t value) {
  return orders_differ() ? static_cast<uint16_t>((value >> 8) | (value << 8)) : value;
}
void MACH_convert_shorts(int32_t count, uint16_t* values) {
  for (int32_t i = 0; i < count; ++i) values[i] = MACH_convert_short(values[i]);
}
// Swapping is its own inverse, so the same call serves both directions between two byte orders.
int32_t MACH_convert_int(int32_t value) {
  if (!orders_differ()) return value;
  return static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(value)));
}
void MACH_convert_ints(int32_t count, int32_t* values) {
  for (int32_t i = 0; i < count; ++i) values[i] = MACH_convert_int(values[i]);
}
char MACH_convert_char(char c) {
  if (g_source[3] == g_dest[3]) return c;
  // The sets differ at this point, so the destination's code alone decides the direction.
  const unsigned char* t = g_dest[3] == 1 ? mach_tables::kAsciiToEbcdic : mach_tables::kEbcdicToAscii;
  return static_cast<char>(t[static_cast<unsigned char>(c)]);
}
void MACH_convert_chars(int32_t count, char* chars) {
  for (int32_t i = 0; i < count; ++i) chars[i] = MACH_convert_char(chars[i]);
}
// Works in place up to the terminating zero, which is left unconverted.
void MACH_convert_string(char* text) {
  for (; *text; ++text) *text = MACH_convert_char(*text);
}
void MACH_convert_float(void* value) { convert_real(value, false); }
// Steps by bytes, so the values need no particular alignment.
void MACH_convert_floats(int32_t count, void* values) {
  for (int32_t i = 0; i < count; ++i) convert_real(static_cast<char*>(values) + 4 * i, false);
}
void MACH_convert_double(void* value) { convert_real(value, true); }
void MACH_convert_doubles(int32_t count, void* values) {
  for (int32_t i = 0; i < count; ++i) convert_real(static_cast<char*>(values) + 8 * i, true);
}

int32_t mach_ftn_is_unix() { return 0; }
int32_t mach_ftn_is_vms() { return 0; }
// Row 0 and rows outside the table give 0 here and in the big-endian test, so a 0 does not prove
// the opposite order.
int32_t mach_ftn_is_little_endian(int32_t row) {
  return (row > 0 && row < MACH_TABLE_ROWS && MACH_representations[row].byte_order == 1) ? 1 : 0;
}
int32_t mach_ftn_is_big_endian(int32_t row) {
  return (row >= 1 && row < MACH_TABLE_ROWS && MACH_representations[row].byte_order == 0) ? 1 : 0;
}
int32_t mach_ftn_local() { return MACH__local_machine; }
// These five are row numbers of kRepresentations and must follow any change in its order.
int32_t mach_ftn_dg_fmt() { return 9; }
int32_t mach_ftn_dec_fmt() { return 2; }
int32_t mach_ftn_ibm_fmt() { return 10; }
int32_t mach_ftn_big_ieee_fmt() { return 4; }
int32_t mach_ftn_little_ieee_fmt() { return 7; }
// A character code as in MachRepresentation, not a row number.
int32_t mach_ftn_ascii() { return 0; }
void mach_ftn_set_revision(int32_t revision) { g_revision = revision; }
int32_t mach_ftn_get_revision() { return g_revision; }
// Stores the row unchecked; conversions keep the old format until mach_ftn_set_conversion is
// called.
void mach_ftn_set_source(int32_t row) { MACH__source = row; }
int32_t mach_ftn_get_source() { return MACH__source; }
void mach_ftn_set_dest(int32_t row) { MACH__dest = row; }
int32_t mach_ftn_get_dest() { return MACH__dest; }
// On success both stored rows are replaced by the first rows with equal codes.
int32_t mach_ftn_set_conversion() { return MACH_set_conversion(MACH__source, MACH__dest); }
void mach_ftn_convert_char(char& c) { c = MACH_convert_char(c); }
void mach_ftn_convert_chars(int32_t count, char* chars) { MACH_convert_chars(count, chars); }
void mach_ftn_convert_int(int32_t& value) { value = MACH_convert_int(value); }
void mach_ftn_convert_short(uint16_t& value) { value = MACH_convert_short(value); }
void mach_ftn_convert_shorts(int32_t count, uint16_t* values) { MACH_convert_shorts(count, values); }
void mach_ftn_convert_float(void* value) { MACH_convert_float(value); }
void mach_ftn_convert_floats(int32_t count, void* values) { MACH_convert_floats(count, values); }
void mach_ftn_convert_double(void* value) { MACH_convert_double(value); }

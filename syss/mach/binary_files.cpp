// The record walks of vn2mcon's conversions.
#include "syss/mach/binary_files.h"

#include <cstdint>
#include <cstring>

#include "include/cl_record.h"
#include "syss/mach/mach.h"

namespace {

int32_t get_int(const unsigned char* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// An int32 of the source file as a local value.
int32_t source_int(const unsigned char* p, bool swap_in) {
  int32_t v = get_int(p);
  return swap_in ? static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(v))) : v;
}

void convert_int_at(unsigned char* p) {
  int32_t v = MACH_convert_int(get_int(p));
  std::memcpy(p, &v, 4);
}

// A text item: 6 characters and 2 blanks of padding.
bool padded_text(const unsigned char* p) { return p[6] == ' ' && p[7] == ' '; }

}  // namespace

// Binary CL file: records of a length word (bytes), sequence, class*1000, subtype, then
// 8-byte items: a vocabulary word (int32 0 and a code 1..1200), a text (6 + 2 characters in
// the text records) or an IEEE double; and the FINI record of three words, without subtype.
//
// The items of the text records (PPRINT, PARTNO, INSERT, DISPLY, MACH) other than a
// vocabulary word (DISPLY/ON) are text, whatever characters they hold. A MACHIN record
// starts with the text items of the machine's name and goes on with the values and words of
// its other fields: its text is the leading run of padded text items.
std::string MACH_convert_cl_file(std::vector<unsigned char>& d, bool swap_in) {
  size_t pos = 0;
  while (pos < d.size()) {
    if (d.size() - pos < 12) return std::string("truncated record at byte " + std::to_string(pos));
    int32_t len = source_int(&d[pos], swap_in);
    // The FINI record that pathcvt writes.
    if (len == 12 && source_int(&d[pos + 8], swap_in) == kRecordFini) {
      for (int w = 0; w < 3; ++w) convert_int_at(&d[pos + 4 * w]);
      pos += 12;
      continue;
    }
    if (len < 16 || len > 1024 || (len - 16) % 8 != 0 || pos + static_cast<size_t>(len) > d.size())
      return std::string("invalid record length " + std::to_string(len) + " at byte " + std::to_string(pos));
    int32_t cls = source_int(&d[pos + 8], swap_in);
    int32_t sub = source_int(&d[pos + 12], swap_in);
    bool text_record = cls == kRecordPost && (sub == 1044 || sub == 1045 || sub == 1046 || sub == 1021 ||
                                       sub == 1199);
    bool name_text = cls == kRecordPost && sub == 1015;
    for (int w = 0; w < 4; ++w) convert_int_at(&d[pos + 4 * w]);
    for (size_t it = pos + 16; it < pos + static_cast<size_t>(len); it += 8) {
      int32_t first = source_int(&d[it], swap_in);
      int32_t second = source_int(&d[it + 4], swap_in);
      bool word = first == 0 && second >= 1 && second <= 1200;
      name_text = name_text && !word && padded_text(&d[it]);
      if (word) {
        convert_int_at(&d[it]);
        convert_int_at(&d[it + 4]);
      } else if (text_record || name_text) {
        MACH_convert_chars(8, reinterpret_cast<char*>(&d[it]));
      } else {
        MACH_convert_double(&d[it]);
      }
    }
    pos += static_cast<size_t>(len);
  }
  return std::string();
}

// Binary machine data file: records of N (words, header included), type, index and data:
// type 1 an integer, 2 and 5 a double in two words, 3 and 6 characters, 4 one character.
std::string MACH_convert_mdf_file(std::vector<unsigned char>& d, bool swap_in) {
  if (d.size() % 4 != 0) return std::string("file length is not a multiple of 4");
  size_t pos = 0;
  while (pos < d.size()) {
    if (d.size() - pos < 12) return std::string("truncated record at byte " + std::to_string(pos));
    int32_t n = source_int(&d[pos], swap_in);
    if (n > 32767) return std::string("records of halfwords are not converted");
    if (n < 3 || pos + 4 * static_cast<size_t>(n) > d.size())
      return std::string("invalid record length " + std::to_string(n) + " at byte " + std::to_string(pos));
    int32_t type = source_int(&d[pos + 4], swap_in);
    for (int w = 0; w < 3; ++w) convert_int_at(&d[pos + 4 * w]);
    size_t data = pos + 12, end = pos + 4 * static_cast<size_t>(n);
    switch (type) {
      case 1:
        for (size_t p = data; p < end; p += 4) convert_int_at(&d[p]);
        break;
      case 2:
      case 5:
        for (size_t p = data; p + 8 <= end; p += 8) MACH_convert_double(&d[p]);
        break;
      case 3:
      case 4:
      case 6:
        MACH_convert_chars(static_cast<int32_t>(end - data), reinterpret_cast<char*>(&d[data]));
        break;
      default:
        return std::string("invalid record type " + std::to_string(type) + " at byte " + std::to_string(pos));
    }
    pos = end;
  }
  return std::string();
}


// vn2mcon: converts the suite's binary files between machine formats.
//
// The file-channel layer runs it when VNRX_MACHINE_FORMAT names a foreign machine format:
//   vn2mcon -FILET:<code> -BATCH -SOURCE:<format> -DEST:<format> -IN:<file> -OUT:<copy>
//   vn2mcon -FILET:<code> -BATCH -DEST:<format> -SOURCE:<format> -TEMPLATE:<file>
// The first form writes a converted copy, the second converts the file in place (through a
// temporary renamed over it). File codes: 1 binary CL file, 3 binary machine data file.
// Formats are names of the machine-format table, matched over the shorter of the two names.
// Exit status 0 on success, 1 on failure (with a message on the error stream).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "include/cl_record.h"
#include "syss/mach/mach.h"

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "vn2mcon: %s\n", message.c_str());
  std::exit(1);
}

int find_format(const std::string& name) {
  if (name.empty()) return -1;
  for (int row = 0; row < MACH_TABLE_ROWS; ++row) {
    std::string tag(MACH_representations[row].tag, 4);
    size_t n = std::min(name.size(), tag.size());
    if (n > 0 && name.compare(0, n, tag, 0, n) == 0) return row;
  }
  return -1;
}

bool read_file(const std::string& path, std::vector<unsigned char>& data) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Writes the data under a temporary name beside the target and renames it over the target,
// so that a failed run never leaves a half-written file under the target's name.
bool write_file(const std::string& path, const std::vector<unsigned char>& data) {
  std::string tmp = path + ".vn2mconXXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  bool ok = done == data.size() && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(name.data(), path.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  return ok;
}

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

// Binary CL file: records of a length word (bytes), sequence, class*1000, subtype, then
// 8-byte items: a vocabulary word (int32 0 and a code 1..1200), a text (6 + 2 characters in
// the text records) or an IEEE double.
//
// The items of the text records (PPRINT, PARTNO, INSERT, DISPLY, MACH) other than a
// vocabulary word (DISPLY/ON) are text, whatever characters they hold. A MACHIN record
// starts with the text items of the machine's name and goes on with the values and words of
// its other fields: its text is the leading run of padded text items.
void convert_cl(std::vector<unsigned char>& d, bool swap_in) {
  size_t pos = 0;
  while (pos < d.size()) {
    if (d.size() - pos < 16) fail("truncated record at byte " + std::to_string(pos));
    int32_t len = source_int(&d[pos], swap_in);
    if (len < 16 || len > 1024 || (len - 16) % 8 != 0 || pos + static_cast<size_t>(len) > d.size())
      fail("invalid record length " + std::to_string(len) + " at byte " + std::to_string(pos));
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
}

// Binary machine data file: records of N (words, header included), type, index and data:
// type 1 an integer, 2 and 5 a double in two words, 3 and 6 characters, 4 one character.
void convert_mdf(std::vector<unsigned char>& d, bool swap_in) {
  if (d.size() % 4 != 0) fail("file length is not a multiple of 4");
  size_t pos = 0;
  while (pos < d.size()) {
    if (d.size() - pos < 12) fail("truncated record at byte " + std::to_string(pos));
    int32_t n = source_int(&d[pos], swap_in);
    if (n > 32767) fail("records of halfwords are not converted");
    if (n < 3 || pos + 4 * static_cast<size_t>(n) > d.size())
      fail("invalid record length " + std::to_string(n) + " at byte " + std::to_string(pos));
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
        fail("invalid record type " + std::to_string(type) + " at byte " + std::to_string(pos));
    }
    pos = end;
  }
}

std::string switch_value(int argc, char** argv, const char* name, bool* given = nullptr) {
  size_t n = std::strlen(name);
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (a[0] != '-' || strncasecmp(a + 1, name, n) != 0) continue;
    char sep = a[1 + n];
    if (sep != '\0' && sep != ':' && sep != '=') continue;
    if (given) *given = true;
    return sep == '\0' ? std::string() : std::string(a + 2 + n);
  }
  if (given) *given = false;
  return std::string();
}

}  // namespace

int main(int argc, char** argv) {
  MACH_init_module();
  std::string filet = switch_value(argc, argv, "FILET");
  std::string source = switch_value(argc, argv, "SOURCE");
  std::string dest = switch_value(argc, argv, "DEST");
  std::string in = switch_value(argc, argv, "IN");
  std::string out = switch_value(argc, argv, "OUT");
  std::string templ = switch_value(argc, argv, "TEMPLATE");
  if (filet != "1" && filet != "3") fail("unknown file code -FILET:" + filet);
  int src = find_format(source), dst = find_format(dest);
  if (src < 0) fail("unknown machine format -SOURCE:" + source);
  if (dst < 0) fail("unknown machine format -DEST:" + dest);
  std::string from, to;
  if (!templ.empty()) {
    from = to = templ;
  } else if (!in.empty() && !out.empty()) {
    from = in;
    to = out;
  } else {
    fail("give -IN and -OUT, or -TEMPLATE");
  }
  std::vector<unsigned char> data;
  if (!read_file(from, data)) fail("cannot read " + from);
  // Header words are read in the source byte order to walk the records.
  bool swap_in = MACH_representations[src].byte_order != MACH_representations[MACH__local_machine].byte_order;
  MACH_set_conversion(src, dst);
  if (filet == "1") convert_cl(data, swap_in);
  else convert_mdf(data, swap_in);
  if (!write_file(to, data)) fail("cannot write " + to);
  return 0;
}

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

#include "syss/mach/binary_files.h"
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
  const std::string wrong = filet == "1" ? MACH_convert_cl_file(data, swap_in) : MACH_convert_mdf_file(data, swap_in);
  if (!wrong.empty()) fail(wrong);
  if (!write_file(to, data)) fail("cannot write " + to);
  return 0;
}

// Trace-back of a fatal error over what Linux offers a program about itself: the unwinder
// (backtrace), the dynamic symbols of the loaded modules (dladdr; the programs are linked
// with -rdynamic so that their own routines are named), the symbol table of a module's file
// for routines that are not exported, and the C++ demangler. No line numbers are read, so the
// " Line %d" part of a frame's text is never written.
#include "syss/error/platform/trace_back.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxLevels = 1000;
constexpr int kMaxModules = 128;

FILE* g_output = nullptr;
TraceModule g_modules[kMaxModules];
int g_module_count = 0;
bool g_modules_built = false;
void* g_frames[kMaxLevels];
// Buffer of the demangler, allocated once; the demangler may enlarge it.
char* g_demangle_buffer = nullptr;
size_t g_demangle_size = 0;

void copy_text(char* dst, const char* src, size_t room) {
  if (room == 0) return;
  size_t n = std::strlen(src);
  if (n >= room) n = room - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

void add_module(const char* file_name, uintptr_t base, uintptr_t size, uintptr_t bias) {
  for (int i = 0; i < g_module_count; ++i)
    if (g_modules[i].base == base) return;
  if (g_module_count == kMaxModules) return;
  TraceModule& m = g_modules[g_module_count++];
  m.base = base;
  m.size = size;
  m.bias = bias;
  copy_text(m.file_name, file_name, sizeof m.file_name);
  const char* slash = std::strrchr(m.file_name, '/');
  m.base_name = slash ? slash + 1 : m.file_name;
}

int add_loaded_module(dl_phdr_info* info, size_t, void*) {
  uintptr_t low = UINTPTR_MAX, high = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    if (start < low) low = start;
    if (start + ph.p_memsz > high) high = start + ph.p_memsz;
  }
  if (low >= high) return 0;
  char name[256];
  if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
    copy_text(name, info->dlpi_name, sizeof name);
  } else {
    // The program itself is listed without a name.
    ssize_t n = ::readlink("/proc/self/exe", name, sizeof name - 1);
    name[n > 0 ? n : 0] = '\0';
  }
  add_module(name, low, high - low, info->dlpi_addr);
  return 0;
}

void build_module_list() {
  if (g_modules_built) return;
  g_modules_built = true;
  dl_iterate_phdr(add_loaded_module, nullptr);
}

// The base name of a file name, cut at its first '.'.
void short_name(const char* file_name, char* out, size_t room) {
  const char* slash = std::strrchr(file_name, '/');
  copy_text(out, slash ? slash + 1 : file_name, room);
  if (char* dot = std::strchr(out, '.')) *dot = '\0';
}

// The file of a module mapped for reading its symbol table; kept for the length of one
// trace-back and released after it.
struct MappedFile {
  const TraceModule* module = nullptr;
  const unsigned char* data = nullptr;
  size_t size = 0;
};
MappedFile g_mapped;

void release_mapped() {
  if (g_mapped.data != nullptr) ::munmap(const_cast<unsigned char*>(g_mapped.data), g_mapped.size);
  g_mapped = MappedFile{};
}

bool map_module(const TraceModule* m) {
  if (g_mapped.module == m) return g_mapped.data != nullptr;
  release_mapped();
  g_mapped.module = m;
  int fd = ::open(m->file_name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(sizeof(ElfW(Ehdr)))) {
    void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      g_mapped.data = static_cast<const unsigned char*>(p);
      g_mapped.size = static_cast<size_t>(st.st_size);
    }
  }
  ::close(fd);
  return g_mapped.data != nullptr;
}

// The routine of the module's symbol table that holds the file address; its name and start.
bool symtab_lookup(const TraceModule* m, uintptr_t file_address, const char** name,
                   uintptr_t* start) {
  if (!map_module(m)) return false;
  const unsigned char* d = g_mapped.data;
  size_t size = g_mapped.size;
  const auto* eh = reinterpret_cast<const ElfW(Ehdr)*>(d);
  if (std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_shentsize != sizeof(ElfW(Shdr)))
    return false;
  if (eh->e_shoff == 0 || eh->e_shoff + eh->e_shnum * sizeof(ElfW(Shdr)) > size) return false;
  const auto* sh = reinterpret_cast<const ElfW(Shdr)*>(d + eh->e_shoff);
  for (int i = 0; i < eh->e_shnum; ++i) {
    if (sh[i].sh_type != SHT_SYMTAB || sh[i].sh_link >= eh->e_shnum) continue;
    const ElfW(Shdr)& strs = sh[sh[i].sh_link];
    if (sh[i].sh_offset + sh[i].sh_size > size || strs.sh_offset + strs.sh_size > size) return false;
    const auto* sym = reinterpret_cast<const ElfW(Sym)*>(d + sh[i].sh_offset);
    size_t count = sh[i].sh_size / sizeof(ElfW(Sym));
    for (size_t k = 0; k < count; ++k) {
      if (ELF64_ST_TYPE(sym[k].st_info) != STT_FUNC || sym[k].st_value == 0) continue;
      if (file_address < sym[k].st_value || file_address >= sym[k].st_value + sym[k].st_size)
        continue;
      if (sym[k].st_name >= strs.sh_size) return false;
      *name = reinterpret_cast<const char*>(d + strs.sh_offset + sym[k].st_name);
      *start = sym[k].st_value;
      return std::memchr(*name, '\0', strs.sh_size - sym[k].st_name) != nullptr;
    }
  }
  return false;
}

bool g_in_trace_back = false;

}  // namespace

FILE* ERROR_trace_set_output(FILE* stream) {
  g_output = stream;
  return stream;
}

void ERROR_trace_prepare() {
  build_module_list();
  // The first unwind loads the unwinder's tables; do it here rather than in a signal handler.
  void* one[2];
  (void)backtrace(one, 2);
  if (g_demangle_buffer == nullptr) {
    g_demangle_size = 1024;
    g_demangle_buffer = static_cast<char*>(std::malloc(g_demangle_size));
    if (g_demangle_buffer == nullptr) g_demangle_size = 0;
  }
}

const TraceModule* GetModuleForPC(uintptr_t address) {
  build_module_list();
  for (int i = 0; i < g_module_count; ++i) {
    const TraceModule& m = g_modules[i];
    if (m.base <= address && address < m.base + m.size) return &m;
  }
  return nullptr;
}

int ERROR_cxx_demangle(const char* name, char* out, int size) {
  if (size <= 0) return 1;
  out[0] = '\0';
  if (name == nullptr) return 1;
  if (name[0] == '_' && name[1] == 'Z') {
    int status = -1;
    if (g_demangle_buffer == nullptr) ERROR_trace_prepare();
    if (g_demangle_buffer != nullptr) {
      char* r = abi::__cxa_demangle(name, g_demangle_buffer, &g_demangle_size, &status);
      if (status == 0 && r != nullptr) {
        g_demangle_buffer = r;
        copy_text(out, r, static_cast<size_t>(size));
        return 0;
      }
    }
  }
  copy_text(out, name, static_cast<size_t>(size));
  return 1;
}

void GetSymbolInfo(uintptr_t address, char* module_name, char* object_name, char* routine_name,
                   int32_t* line, uint32_t* offset) {
  module_name[0] = object_name[0] = routine_name[0] = '\0';
  *line = 0;
  *offset = 0;
  const TraceModule* m = GetModuleForPC(address);
  if (m == nullptr) return;
  short_name(m->file_name, module_name, 256);
  *offset = static_cast<uint32_t>(address - m->base);
  Dl_info info{};
  // A return address can lie just past the end of a routine that ends in a call.
  uintptr_t probe = address > m->base ? address - 1 : address;
  if (dladdr(reinterpret_cast<void*>(probe), &info) != 0 && info.dli_sname != nullptr &&
      info.dli_saddr != nullptr) {
    ERROR_cxx_demangle(info.dli_sname, routine_name, 256);
    *offset = static_cast<uint32_t>(address - reinterpret_cast<uintptr_t>(info.dli_saddr));
    return;
  }
  const char* name = nullptr;
  uintptr_t start = 0;
  if (symtab_lookup(m, probe - m->bias, &name, &start)) {
    ERROR_cxx_demangle(name, routine_name, 256);
    *offset = static_cast<uint32_t>(address - m->bias - start);
  }
  if (!g_in_trace_back) release_mapped();
}

int ERROR_routine_name(uintptr_t address, char* routine_name) {
  char module[256], object[256];
  int32_t line;
  uint32_t offset;
  GetSymbolInfo(address, module, object, routine_name, &line, &offset);
  return routine_name[0] != '\0' ? 0 : 1;
}

int ERROR_special_routine_name(uintptr_t address, char* routine_name) {
  return ERROR_routine_name(address, routine_name);
}

__attribute__((noinline)) int ERROR_get_stack(uintptr_t* addresses, int count) {
  if (count <= 0) return 0;
  int n = backtrace(g_frames, kMaxLevels);
  int stored = 0;
  for (int i = 1; i < n && stored < count; ++i)
    addresses[stored++] = reinterpret_cast<uintptr_t>(g_frames[i]);
  return stored;
}

__attribute__((noinline)) uintptr_t ERROR_address_of_caller() {
  void* frames[3];
  int n = backtrace(frames, 3);
  return n >= 3 ? reinterpret_cast<uintptr_t>(frames[2]) : 0;
}

int ERROR_get_shared_library_range(int n, uintptr_t* start, uintptr_t* end, char* file_name) {
  build_module_list();
  if (n < 0 || n >= g_module_count) return 1;
  const TraceModule& m = g_modules[n];
  *start = m.base;
  *end = m.base + m.size;
  if (file_name) copy_text(file_name, m.file_name, 256);
  return 0;
}

void ERROR_note_module_loaded(const char* file_name, uintptr_t base, uintptr_t size) {
  build_module_list();
  add_module(file_name ? file_name : "", base, size, base);
}

bool ERROR_shared_library_unloaded() { return true; }

__attribute__((noinline)) void ERROR_trace_back(FILE* stream) {
  if (stream == nullptr) stream = g_output;
  if (stream == nullptr) return;
  build_module_list();
  int n = backtrace(g_frames, kMaxLevels);
  g_in_trace_back = true;
  // Level 0 is this routine itself and is not written. An unwinder that is wrapped (as by
  // the address sanitizer) may add frames of its own before it.
  int first = 1;
  for (int i = 0; i < n && i < 4; ++i) {
    Dl_info info{};
    if (dladdr(static_cast<char*>(g_frames[i]) - 1, &info) != 0 &&
        info.dli_saddr == reinterpret_cast<void*>(&ERROR_trace_back)) {
      first = i + 1;
      break;
    }
  }
  for (int level = 1; first + level - 1 < n; ++level) {
    uintptr_t address = reinterpret_cast<uintptr_t>(g_frames[first + level - 1]);
    if (address == 0) break;
    char module[256], object[256], routine[256];
    int32_t line;
    uint32_t offset;
    GetSymbolInfo(address, module, object, routine, &line, &offset);
    char text[512];
    int len = std::snprintf(text, sizeof text, "%s%s%s", object, object[0] ? "\\" : "", routine);
    if (len < 0) len = 0;
    if (line != 0 && len < static_cast<int>(sizeof text))
      len += std::snprintf(text + len, sizeof text - len, " Line %d", line);
    if (offset != 0 && len < static_cast<int>(sizeof text))
      std::snprintf(text + len, sizeof text - len, " +0x%x", offset);
    std::fprintf(stream, "[%2d] %08lx  %-50s (%s)\n", level, static_cast<unsigned long>(address),
                 text, module);
  }
  g_in_trace_back = false;
  release_mapped();
}

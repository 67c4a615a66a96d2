// The store file of the registry layer (format in registry.h).
#include "registry/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace registry::store {

namespace {

constexpr std::string_view root_name = "HKEY_USERS";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_left(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  s = trim_left(s);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

bool same_path(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!same_name(a[i], b[i])) return false;
  return true;
}

// True when `path` is `key` or a key above it.
bool leads_to(const std::vector<std::string>& path, const std::vector<std::string>& key) {
  if (path.size() > key.size()) return false;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (!same_name(path[i], key[i])) return false;
  return true;
}

KeyEntry* find_key(Store& store, const std::vector<std::string>& path) {
  for (KeyEntry& key : store.keys)
    if (same_path(key.path, path)) return &key;
  return nullptr;
}

const KeyEntry* find_key(const Store& store, const std::vector<std::string>& path) {
  return find_key(const_cast<Store&>(store), path);
}

bool holds_line_break(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

std::string format_key_line(const std::vector<std::string>& path) {
  std::string line = "[";
  line += root_name;
  for (const std::string& name : path) {
    line += '\\';
    line += name;
  }
  line += ']';
  return line;
}

std::string hex_byte(unsigned char b) {
  static const char digits[] = "0123456789abcdef";
  return {digits[b >> 4], digits[b & 15]};
}

bool parse_hex_byte(std::string_view token, unsigned char& b) {
  if (token.size() != 2) return false;
  unsigned v = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + 2, v, 16);
  if (ec != std::errc() || end != token.data() + 2) return false;
  b = static_cast<unsigned char>(v);
  return true;
}

bool parse_dword(std::string_view text, std::uint32_t& v) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  return ec == std::errc() && end == text.data() + text.size();
}

// Reads the whole file; false with errno set when it cannot. A store that is not a regular
// file (a directory, a pipe that would wait for a writer) is refused.
bool read_file(const std::string& file, std::string& text) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool stated = ::fstat(fd, &st) == 0;
  if (!stated || !S_ISREG(st.st_mode)) {
    int err = !stated ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = err;
    return false;
  }
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      errno = err;
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads one line of the store into `store`; the text of the fault when it is not well formed.
std::string parse_line(Store& store, std::size_t index) {
  std::string_view line = trim_left(store.lines[index]);
  if (line.empty() || line.front() == '#') return {};
  KeyEntry* key = store.keys.empty() ? nullptr : &store.keys.back();

  if (line.front() == '[') {
    line = trim(line);
    if (line.back() != ']' || line.size() < 2) return "a key line must end with ']'";
    std::string_view inner = line.substr(1, line.size() - 2);
    std::size_t cut = inner.find('\\');
    if (!same_name(inner.substr(0, cut), root_name))
      return "the key " + std::string(inner) + " is not under HKEY_USERS";
    KeyEntry entry;
    if (cut != std::string_view::npos) {
      std::string rest(inner.substr(cut + 1));
      if (!append_path(rest.c_str(), entry.path))
        return "the key " + std::string(inner) + " has an empty name";
    }
    if (const KeyEntry* twin = find_key(store, entry.path))
      return "the key " + std::string(inner) + " is named twice (also on line " +
             std::to_string(twin->key_line + 1) + ")";
    entry.key_line = index;
    entry.last_line = index;
    store.keys.push_back(std::move(entry));
    return {};
  }

  if (line.substr(0, 6) == "access" && (line.size() == 6 || is_blank(line[6]))) {
    if (!key) return "an access line before any key line";
    if (key->access_line != 0)
      return "a second access line for the key (also on line " +
             std::to_string(key->access_line + 1) + ")";
    std::string_view word = trim(line.substr(6));
    Grant grant;
    if (word == "all") grant = Grant::all;
    else if (word == "read") grant = Grant::read;
    else if (word == "none") grant = Grant::none;
    else return "unknown access '" + std::string(word) + "' (all, read or none)";
    key->grant = grant;
    key->access_line = index;
    key->last_line = index;
    return {};
  }

  if (line.front() == '"') {
    if (!key) return "a value line before any key line";
    std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos) return "a value name without its closing quote";
    Value value;
    value.name = std::string(line.substr(1, close - 1));
    value.line = index;
    std::string_view rest = line.substr(close + 1);
    if (rest.empty() || !is_blank(rest.front())) return "a value name must be followed by its type";
    rest = trim_left(rest);
    std::size_t end = 0;
    while (end < rest.size() && !is_blank(rest[end])) ++end;
    std::string_view type = rest.substr(0, end);
    std::string_view data = end < rest.size() ? rest.substr(end + 1) : std::string_view();
    if (type == "sz" || type == "expand_sz") {
      value.type = type == "sz" ? string_type : expandable_string_type;
      value.data.assign(data.begin(), data.end());
      value.data.push_back(0);
    } else if (type == "dword") {
      value.type = dword_type;
      std::uint32_t v = 0;
      if (!parse_dword(trim(data), v)) return "a dword value must be a number of 32 bits";
      for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<unsigned char>(v >> (8 * i)));
    } else if (type == "binary") {
      value.type = binary_type;
      data = trim(data);
      while (!data.empty()) {
        std::size_t gap = 0;
        while (gap < data.size() && !is_blank(data[gap])) ++gap;
        unsigned char b = 0;
        if (!parse_hex_byte(data.substr(0, gap), b))
          return "binary data must be hex bytes separated by blanks";
        value.data.push_back(b);
        data = trim_left(data.substr(gap));
      }
    } else {
      return "unknown value type '" + std::string(type) + "' (sz, expand_sz, dword or binary)";
    }
    for (const Value& other : key->values)
      if (same_name(other.name, value.name))
        return "the value \"" + value.name + "\" is named twice in its key (also on line " +
               std::to_string(other.line + 1) + ")";
    key->values.push_back(std::move(value));
    key->last_line = index;
    return {};
  }

  return "not a key, access, value or comment line";
}

}  // namespace

Status load(Store& store, std::string& problem) {
  const char* file = std::getenv(store_variable);
  if (file == nullptr || *file == '\0') {
    problem = std::string("the registry store is not named: set ") + store_variable +
              " to the path of its file";
    return store_failed;
  }
  store.file = file;
  std::string text;
  if (!read_file(store.file, text)) {
    problem = "cannot read the registry store " + store.file + ": " + std::strerror(errno);
    return store_failed;
  }
  if (!text.empty() && text.back() == '\x1a') text.pop_back();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    store.lines.push_back(std::move(line));
    start = end + 1;
  }
  for (std::size_t i = 0; i < store.lines.size(); ++i) {
    std::string fault;
    if (store.lines[i].size() > max_line)
      fault = "the line is longer than " + std::to_string(max_line) + " characters";
    else if (store.lines[i].find('\0') != std::string::npos)
      fault = "the line holds a NUL byte";
    else
      fault = parse_line(store, i);
    if (!fault.empty()) {
      problem = "registry store " + store.file + ", line " + std::to_string(i + 1) + ": " + fault;
      return store_corrupt;
    }
  }
  return success;
}

Status save(const Store& store, std::string& problem) {
  std::string text;
  for (const std::string& line : store.lines) {
    text += line;
    text += '\n';
  }
  int err = 0;
  std::string temp;
  char* real = ::realpath(store.file.c_str(), nullptr);
  if (real == nullptr) {
    err = errno;
  } else {
    std::string target = real;
    std::free(real);
    std::size_t slash = target.rfind('/');
    temp = target.substr(0, slash + 1) + ".registry-store.XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
      err = errno;
      temp.clear();
    } else {
      struct stat st;
      bool ok = ::stat(target.c_str(), &st) == 0 && ::fchmod(fd, st.st_mode & 07777) == 0 &&
                write_all(fd, text) && ::fsync(fd) == 0;
      if (!ok) err = errno;
      if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
      }
      if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
      }
      if (ok) return success;
      ::unlink(temp.c_str());
    }
  }
  problem = "cannot write the registry store " + store.file + ": " + std::strerror(err);
  return store_failed;
}

bool append_path(const char* path, std::vector<std::string>& names) {
  if (path == nullptr || *path == '\0') return true;
  std::string_view rest = path;
  for (;;) {
    std::size_t cut = rest.find('\\');
    std::string_view name = rest.substr(0, cut);
    if (name.empty() || holds_line_break(name)) return false;
    names.emplace_back(name);
    if (cut == std::string_view::npos) return true;
    rest.remove_prefix(cut + 1);
  }
}

bool exists(const Store& store, const std::vector<std::string>& path) {
  if (path.empty()) return true;
  for (const KeyEntry& key : store.keys)
    if (leads_to(path, key.path)) return true;
  return false;
}

Grant grant_of(const Store& store, const std::vector<std::string>& path) {
  const KeyEntry* key = find_key(store, path);
  return key ? key->grant : Grant::all;
}

const Value* find_value(const Store& store, const std::vector<std::string>& path,
                        std::string_view name) {
  const KeyEntry* key = find_key(store, path);
  if (key == nullptr) return nullptr;
  for (const Value& value : key->values)
    if (same_name(value.name, name)) return &value;
  return nullptr;
}

bool value_line(std::string_view name, std::uint32_t type, const unsigned char* data,
                std::uint32_t size, std::string& line) {
  if (name.find('"') != std::string_view::npos || holds_line_break(name)) return false;
  line = "\"" + std::string(name) + "\" ";
  switch (type) {
    case string_type:
    case expandable_string_type: {
      std::string_view text(reinterpret_cast<const char*>(data), size);
      text = text.substr(0, text.find('\0'));
      if (holds_line_break(text)) return false;
      line += type == string_type ? "sz" : "expand_sz";
      if (!text.empty()) {
        line += ' ';
        line += text;
      }
      break;
    }
    case dword_type: {
      if (size != 4) return false;
      std::uint32_t v = data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24;
      line += "dword " + std::to_string(v);
      break;
    }
    case binary_type:
      line += "binary";
      for (std::uint32_t i = 0; i < size; ++i) line += " " + hex_byte(data[i]);
      break;
    default:
      return false;
  }
  return line.size() <= max_line;
}

bool add_key(Store& store, const std::vector<std::string>& path) {
  std::string line = format_key_line(path);
  if (line.size() > max_line) return false;
  if (!store.lines.empty() && !trim(store.lines.back()).empty()) store.lines.emplace_back();
  store.lines.push_back(std::move(line));
  KeyEntry entry;
  entry.path = path;
  entry.key_line = store.lines.size() - 1;
  entry.last_line = entry.key_line;
  store.keys.push_back(std::move(entry));
  return true;
}

void put_value(Store& store, const std::vector<std::string>& path, std::string_view name,
               const std::string& line) {
  KeyEntry* key = find_key(store, path);
  if (key == nullptr) {
    // A key without a line of its own lies above a key that has one, whose line is longer.
    add_key(store, path);
    key = &store.keys.back();
  }
  for (const Value& value : key->values)
    if (same_name(value.name, name)) {
      store.lines[value.line] = line;
      return;
    }
  store.lines.insert(store.lines.begin() + static_cast<std::ptrdiff_t>(key->last_line) + 1, line);
}

}  // namespace registry::store

// The store file of the registry layer: reading and checking it, the changes the calls make
// to its lines, and writing it back through a temporary. The format is given in registry.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "registry/registry.h"

namespace registry::store {

enum class Grant { none, read, all };

struct Value {
  std::string name;
  std::uint32_t type = 0;
  std::vector<unsigned char> data;  // as a query returns them: a string with its NUL
  std::size_t line = 0;             // index in Store::lines
};

struct KeyEntry {
  std::vector<std::string> path;  // the names below HKEY_USERS
  Grant grant = Grant::all;
  std::size_t key_line = 0;     // indices in Store::lines: the key line,
  std::size_t access_line = 0;  // its access line (0: none, the key line being before it)
  std::size_t last_line = 0;    // and the last of its lines
  std::vector<Value> values;
};

struct Store {
  std::string file;                // the path as the setting names it
  std::vector<std::string> lines;  // the text, one line each, without its line end
  std::vector<KeyEntry> keys;      // the keys that have a line of their own, in file order
};

// The longest line the store holds.
inline constexpr std::size_t max_line = 65536;

// Reads and checks the store the setting names: `store_failed` when it cannot be read,
// `store_corrupt` when a line is not well formed, each with `problem` saying why.
Status load(Store& store, std::string& problem);

// Writes the lines of `store` over its file through a temporary renamed over it;
// `store_failed` with `problem` when that fails, the file then being as it was.
Status save(const Store& store, std::string& problem);

// Appends the names of the '\'-separated `path` to `names`; false for an empty name or one
// the store cannot hold.
bool append_path(const char* path, std::vector<std::string>& names);

bool exists(const Store& store, const std::vector<std::string>& path);
Grant grant_of(const Store& store, const std::vector<std::string>& path);
const Value* find_value(const Store& store, const std::vector<std::string>& path,
                        std::string_view name);

// The store line of a value; false when the name or the data cannot be held.
bool value_line(std::string_view name, std::uint32_t type, const unsigned char* data,
                std::uint32_t size, std::string& line);

// Adds a key line for `path` at the end of the text; false when the line would be too long.
bool add_key(Store& store, const std::vector<std::string>& path);

// Puts the value line `line` of `name` in the key `path`: over the value's line when it has
// one, else after the key's last line (a key without a line of its own first gets one).
void put_value(Store& store, const std::vector<std::string>& path, std::string_view name,
               const std::string& line);

}  // namespace registry::store

// The registry calls over the store file (contract in registry.h). Each call reads the store
// afresh, so that the file is the registry: what one call writes, the next one reads.
#include "registry/registry.h"

#include <cstring>
#include <vector>

#include "registry/store.h"

namespace registry {

namespace {

struct OpenKey {
  bool in_use = false;
  std::vector<std::string> path;  // the names below HKEY_USERS
  Access access = Access::read;
};

// Slot 0 is HKEY_USERS as given from the start: usable to open the keys under it and to
// read; changes need HKEY_USERS opened for all access.
std::vector<OpenKey> open_keys{OpenKey{true, {}, Access::read}};

std::string last_problem;

const OpenKey* find_handle(Key key) {
  int slot = static_cast<int>(key);
  if (slot < 0 || static_cast<std::size_t>(slot) >= open_keys.size()) return nullptr;
  return open_keys[slot].in_use ? &open_keys[slot] : nullptr;
}

Key new_handle(std::vector<std::string> path, Access access) {
  std::size_t slot = 1;
  while (slot < open_keys.size() && open_keys[slot].in_use) ++slot;
  if (slot == open_keys.size()) open_keys.emplace_back();
  open_keys[slot] = OpenKey{true, std::move(path), access};
  return static_cast<Key>(slot);
}

bool grants(store::Grant grant, Access access) {
  return access == Access::all ? grant == store::Grant::all : grant != store::Grant::none;
}

Status store_fault(Status status, std::string problem) {
  last_problem = std::move(problem);
  return status;
}

Status load(store::Store& s) {
  std::string problem;
  Status status = store::load(s, problem);
  return status == success ? success : store_fault(status, std::move(problem));
}

Status save(const store::Store& s) {
  std::string problem;
  Status status = store::save(s, problem);
  return status == success ? success : store_fault(status, std::move(problem));
}

Status open_or_create(Key parent, const char* subkey, Access access, Key* opened, bool create) {
  if (opened == nullptr) return invalid_parameter;
  const OpenKey* from = find_handle(parent);
  if (from == nullptr) return invalid_handle;
  std::vector<std::string> path = from->path;
  Access from_access = from->access;
  if (!store::append_path(subkey, path)) return invalid_parameter;
  store::Store s;
  if (Status status = load(s); status != success) return status;
  if (store::exists(s, path)) {
    if (!grants(store::grant_of(s, path), access)) return access_denied;
  } else {
    if (!create) return not_found;
    std::vector<std::string> above = path;
    while (!store::exists(s, above)) above.pop_back();
    if (from_access != Access::all || store::grant_of(s, above) != store::Grant::all)
      return access_denied;
    if (!store::add_key(s, path)) return invalid_parameter;
    if (Status status = save(s); status != success) return status;
  }
  *opened = new_handle(std::move(path), access);
  return success;
}

}  // namespace

Status open_key(Key parent, const char* subkey, Access access, Key* opened) {
  return open_or_create(parent, subkey, access, opened, false);
}

Status create_key(Key parent, const char* subkey, Access access, Key* opened) {
  return open_or_create(parent, subkey, access, opened, true);
}

Status query_value(Key key, const char* name, std::uint32_t* type, unsigned char* data,
                   std::uint32_t* size) {
  const OpenKey* open = find_handle(key);
  if (open == nullptr) return invalid_handle;
  if (data != nullptr && size == nullptr) return invalid_parameter;
  store::Store s;
  if (Status status = load(s); status != success) return status;
  if (!store::exists(s, open->path)) return key_deleted;
  const store::Value* value = store::find_value(s, open->path, name ? name : "");
  if (value == nullptr) return not_found;
  if (type != nullptr) *type = value->type;
  auto length = static_cast<std::uint32_t>(value->data.size());
  if (data != nullptr) {
    if (*size < length) {
      *size = length;
      return more_data;
    }
    std::memcpy(data, value->data.data(), length);
  }
  if (size != nullptr) *size = length;
  return success;
}

Status set_value(Key key, const char* name, std::uint32_t type, const unsigned char* data,
                 std::uint32_t size) {
  const OpenKey* open = find_handle(key);
  if (open == nullptr) return invalid_handle;
  if (open->access != Access::all) return access_denied;
  if (data == nullptr && size > 0) return invalid_parameter;
  std::string_view value_name = name ? name : "";
  std::string line;
  if (!store::value_line(value_name, type, data, size, line)) return invalid_parameter;
  std::vector<std::string> path = open->path;
  store::Store s;
  if (Status status = load(s); status != success) return status;
  if (!store::exists(s, path)) return key_deleted;
  store::put_value(s, path, value_name, line);
  return save(s);
}

Status close_key(Key key) {
  if (key == Key::users) return success;
  if (find_handle(key) == nullptr) return invalid_handle;
  open_keys[static_cast<std::size_t>(key)] = OpenKey{};
  return success;
}

const std::string& store_problem() { return last_problem; }

}  // namespace registry

// The registry as dispchk sees it on this host: keys under HKEY_USERS with named values, kept
// in one text file, the store, whose path the environment variable DISPCHK_REGISTRY_FILE
// names.
//
// The calls keep the contract of the Windows registry calls they stand for: each returns
// `success` or the status number Windows gives for the same failure, so that a message that
// shows the number reads the same on both hosts. Two failures are the store's own: a store
// that cannot be read or written (`store_failed`) and one that is not well formed
// (`store_corrupt`); `store_problem` then says what went wrong.
//
// The store is a text file, one entry a line; a line whose first non-blank character is '#'
// is a comment, blank lines are ignored:
//   [HKEY_USERS\.DEFAULT\Software\Hummingbird\eXceed]   a key, named by its whole path
//   access read                                         what opening the key grants: all
//                                                       (without the line), read or none
//   "HomeDir" sz /opt/exceed                            a value: quoted name, type, data
// Types: sz and expand_sz hold the text to the end of the line, dword a decimal number (or
// 0x and hex digits), binary hex bytes separated by blanks. A key named in the file exists
// with every key above it; HKEY_USERS always exists, and a section [HKEY_USERS] gives its
// access. Key and value names match without regard to letter case, as the registry's do.
//
// Opening a key for `Access::read` needs a grant of read or all, for `Access::all` the grant
// all; setting a value needs a handle opened for all; creating a key needs a handle opened
// for all and the grant all on the nearest key above it that exists.
//
// Each change is written at once and keeps the rest of the file as it stands (comments,
// order, layout): the new text goes to a temporary file beside the store (".registry-store."
// and six characters), which is renamed over it, so that a failed write leaves the store as
// it was. A store named through a symbolic link is written where the link points.
#pragma once

#include <cstdint>
#include <string>

namespace registry {

using Status = int;
inline constexpr Status success = 0;
inline constexpr Status not_found = 2;           // no such key or value
inline constexpr Status access_denied = 5;
inline constexpr Status invalid_handle = 6;
inline constexpr Status invalid_parameter = 87;  // a name or data that the store cannot hold
inline constexpr Status more_data = 234;         // the buffer is too small for the data
inline constexpr Status store_corrupt = 1009;    // the store file is not well formed
inline constexpr Status store_failed = 1016;     // the store file cannot be read or written
inline constexpr Status key_deleted = 1018;      // the key of an open handle is no longer there

// The environment variable that names the store file.
inline constexpr const char* store_variable = "DISPCHK_REGISTRY_FILE";

enum class Access { read, all };

// Value types, numbered as the registry numbers them.
enum ValueType : std::uint32_t {
  string_type = 1,
  expandable_string_type = 2,
  binary_type = 3,
  dword_type = 4,
};

// A key handle. `Key::users` is HKEY_USERS, open from the start and never closed.
enum class Key : int { none = -1, users = 0 };

// Opens the key `subkey` (a path of names separated by '\'; null or empty: the key itself)
// under `parent`.
Status open_key(Key parent, const char* subkey, Access access, Key* opened);

// Opens the key `subkey` under `parent`, creating it (and the keys above it) when missing.
Status create_key(Key parent, const char* subkey, Access access, Key* opened);

// Reads the value `name` of `key`. `type` (when not null) receives the type, even when the
// data do not fit. With `data`, `*size` is the room in `data` on entry and the length of the
// data on return; `more_data` when the room is too small. Without `data`, `*size` (when
// `size` is not null) receives the length. A string value comes with its terminating NUL.
Status query_value(Key key, const char* name, std::uint32_t* type, unsigned char* data,
                   std::uint32_t* size);

// Sets the value `name` of `key` to the `size` bytes at `data`. A string value is kept up to
// its first NUL byte and may hold no line break; a dword value is 4 bytes.
Status set_value(Key key, const char* name, std::uint32_t type, const unsigned char* data,
                 std::uint32_t size);

Status close_key(Key key);

// What went wrong with the store in the most recent call that failed for the store's sake
// (empty when none has).
const std::string& store_problem();

}  // namespace registry

// File names of kelg: the temporary binary MDF through which files are read and saved,
// the extension of a machine data name, and the text forms the file layer takes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "syss/shar/cmsg.h"

namespace kelg_files {

// Access codes and close dispositions of the file channels.
constexpr int32_t kReadAccess = 1;
constexpr int32_t kCreateNew = 2;      // a new file, made exclusively
constexpr int32_t kReplaceAccess = 3;  // replace through a temporary file
constexpr int32_t kKeep = 0;
constexpr int32_t kAbandon = 1;

// A blank-padded fixed field set from a text (cut to the field).
void put_field(std::span<char> field, std::string_view text);
// The first k characters of a text, blank-padded when it is shorter.
std::string padded(std::string_view text, size_t k);

// Where the name part of a path starts: after its last '/' or '\' (0 when there is none).
size_t after_last_separator(std::string_view name);

// The extension of a machine data name, looked for after the last separator only: an
// MDFA (".mdfa" or ".MDFA"), else a binary MDF (".mdf" or ".MDF"), else none. at is the
// position of its point in the name.
enum class Extension { None, Mdfa, Mdf };
Extension find_extension(std::string_view name, size_t& at);

// Creates a new temporary binary MDF for writing: the login name followed by "_tmpmd_f"
// and ".mdf", in VNRX_TMP_DIR when it is defined, else in the current directory. The file
// is made exclusively, so a file of that name left by another run is neither followed nor
// replaced: the next free name is taken instead (a number after "_tmpmd_f"). Returns the
// open channel, with its name in path, or the negative status of the failure.
int32_t create_temporary_mdf(std::string& path);

}  // namespace kelg_files

// Finding the converter's files by name: the name as given, an environment variable that
// names the file, the two library prefixes, the "mach" directory of VNRX_BASE_DIR for the
// suite's own files and the installation directory VNRX_ROOT_DIR.
#pragma once

#include <cstdint>

constexpr int CLF_NAME_MAX = 132;

// 0 when found (found holds its name, at least CLF_NAME_MAX + 1 bytes); -1 not found;
// -5 for an empty name, a name ending in a separator or naming a directory.
int32_t CLF_locate(const char* name, char* found);

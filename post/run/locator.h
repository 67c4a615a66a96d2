// The file locator: turns a file name as a user types it into the name of an existing
// file, through the library prefixes, environment variables and the installation's
// directories.
#pragma once

#include <cstdint>

#include "syss/shar/cmsg.h"

// Status 0: the file exists and name_out is its name; -1 not found; -5 the name is empty,
// ends with a separator or names a directory; a negative status of the existence test in
// the machine-data directory. name_out is always set.
void pp02(const cmsg& name_in, cmsg& name_out, int32_t& status);

// What the locator settles on its first call: the host, its separator and the prefix
// characters of the libraries.
struct locstt_area {
  bool settled = false;
  bool unix_host = false;
  char separator = '/';
  char first_prefix = '$';
  char second_prefix = '!';
};
extern locstt_area locstt;

// The prefix characters that stand for VNRX_LIB1 and VNRX_LIB2 (settled on the first call
// of pp02 from VNRX_OPTION).
char pp02_first_prefix();
char pp02_second_prefix();

// The routines of the run (post/run) that the post words call back when they load another
// machine data file (MACH, the machining-mode words, END and REWIND before a new part): the
// switch reader, which loads the file and names the output files again, the file locator and
// the console set-up. The run fills the area before its first record (connect_post_words in
// post/run/main_loop.h). Until it does, the locator finds nothing and a load fails with
// status -1.
#pragma once

#include <cstdint>

#include "syss/shar/cmsg.h"

struct runlnk_area {
  void (*swread)(int32_t mode, int32_t& status);
  void (*pp02)(const cmsg& name_in, cmsg& name_out, int32_t& status);
  void (*sysset)();
};

extern runlnk_area runlnk;

// Routines of neighbouring modules that the postprocessor run calls: the machine-data
// loader, the NC output and listing files, the motion processor and the record loop (their
// own headers), the merged loop of a merging lathe (merge.h), and the tape punch, which
// pending_iface.cpp stands in for with weak definitions that do the least a run needs. A
// weak definition in a static library can keep the module's own object from being linked,
// so the module that brings one of these routines deletes its stand-in.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "post/mdata/mdata.h"
#include "post/motion/motion.h"
#include "post/output/listing_pages.h"
#include "post/output/nc_files.h"
#include "post/run/main_loop.h"
#include "post/run/merge.h"
#include "syss/shar/cmsg.h"

// Tape punch: the NC output text onto the punch named by device; mode 3 7-bit ASCII.
void punch(std::string_view file_name, std::string_view device, int32_t mode);
void delvn(std::string_view file_name);

// Routines of neighbouring modules that the postprocessor run calls: the machine-data
// loader, the NC output and listing files, the motion processor and the record loop (their
// own headers), and the merged loop and the tape punch, which pending_iface.cpp stands in
// for with weak definitions that do the least a run needs. A weak definition in a static
// library can keep the module's own object from being linked, so the module that brings one
// of these routines deletes its stand-in.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "post/mdata/mdata.h"
#include "post/motion/motion.h"
#include "post/output/listing_pages.h"
#include "post/output/nc_files.h"
#include "post/run/main_loop.h"
#include "syss/shar/cmsg.h"

// The merged loop.
void intmrg();
void mrgcnt(int32_t& status);
// The per-head state of a merging lathe: saved into, or restored from, head 1's or 2's areas.
void savmrg(int32_t head);
void resmrg(int32_t head);

// Tape punch: the NC output text onto the punch named by device; mode 3 7-bit ASCII.
void punch(std::string_view file_name, std::string_view device, int32_t mode);
void delvn(std::string_view file_name);

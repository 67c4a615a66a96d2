// Routines of neighbouring modules that the postprocessor run calls: the machine-data
// loader, the NC output and listing files and the motion processor (their own headers), the
// CL record loop, the merged loop and the tape punch. pending_iface.cpp gives the ones
// not yet in the tree a weak stand-in that does the least a run needs. A weak definition in
// a static library would keep the module's own object from being linked at all, so a group
// is declared and stood in for only while its module's file is missing; once it is there,
// the module's header is used and its definitions are linked.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "post/mdata/mdata.h"
#include "post/motion/motion.h"
#include "post/output/listing_pages.h"
#include "post/output/nc_files.h"
#include "syss/shar/cmsg.h"

#if __has_include("post/run/main_loop.h")
#define VNRX_HAVE_RECORD_LOOP 1
#include "post/run/main_loop.h"
#else
// The CL record loop and look-ahead position.
void contrl(int32_t& status);
void getpos(int32_t channel, int32_t& position);
#endif
// The merged loop.
void intmrg();
void mrgcnt(int32_t& status);

// Tape punch: the NC output text onto the punch named by device; mode 3 7-bit ASCII.
void punch(std::string_view file_name, std::string_view device, int32_t mode);
void delvn(std::string_view file_name);

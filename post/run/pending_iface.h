// Routines of neighbouring modules that the postprocessor run calls: the machine-data
// loader, the NC output and listing files, the CL record loop, the motion processor and the
// tape punch. pending_iface.cpp gives each a weak stand-in that does the least a run
// needs. A weak definition in a static library would keep the
// module's own object from being linked at all, so each group is declared and stood in for
// only while its module's file is not in the tree; once it is, the module's header is
// used and its definitions are linked.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "syss/shar/cmsg.h"

#if __has_include("post/mdata/load.cpp")
#define VNRX_HAVE_MDF_LOADER 1
#include "post/mdata/mdata.h"
#else
// Machine data: MDFA text into a binary MDF (both names blank-padded, 132 characters);
// failures are reported on the console.
void mdfa2b(std::string_view mdfa_name, std::string_view mdf_name);
// Loads the binary MDF over the defaults: status 0, or the negative status of the failed
// open or read.
void ppinit(const cmsg& name, int32_t& status);
#endif

#if __has_include("post/output/nc_files.h") && __has_include("post/output/listing_pages.h")
#define VNRX_HAVE_OUTPUT_FILES 1
#include "post/output/listing_pages.h"
#include "post/output/nc_files.h"
#else
// NC output and listing files.
void ppopen(int32_t mode, std::string_view name, int32_t& channel, int32_t& status, int32_t type);
void ppclos(int32_t& channel);
void lpcopn(int32_t& channel, std::string_view variable, int32_t& result);
void lpccls(int32_t& channel);
void prnter(std::string_view text);
// The date (9 characters, "DD MON YY") and the time (8 characters, "HH:MM") of now.
void dtetme(std::span<char> date, std::span<char> time);
#endif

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

// Motion processor.
#if __has_include("post/run/motion_iface.h")
#define VNRX_HAVE_MOTION_IFACE 1
#include "post/run/motion_iface.h"
#else
void pp_motion();
#endif
// Machine point with its tool axis (6 values) into part coordinates of the set-up.
void cnvbck(const double* machine_point, double* part_point);

// Tape punch: the NC output text onto the punch named by device; mode 3 7-bit ASCII.
void punch(std::string_view file_name, std::string_view device, int32_t mode);
void delvn(std::string_view file_name);

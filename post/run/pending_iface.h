// Routines of neighbouring modules that the postprocessor run calls: the machine-data
// loader, the NC output and listing files, the CL record loop, the motion processor, the
// tape punch and the child-program services. pending_iface.cpp gives each a weak stand-in
// that does the least a run needs; the module's own definition replaces it at link time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "syss/shar/cmsg.h"

// Machine data: MDFA text into a binary MDF (both names blank-padded, 132 characters);
// failures are reported on the console.
void mdfa2b(std::string_view mdfa_name, std::string_view mdf_name);
// Loads the binary MDF over the defaults: status 0, or the negative status of the failed
// open or read.
void ppinit(const cmsg& name, int32_t& status);

// NC output and listing files.
void ppopen(int32_t mode, std::string_view name, int32_t& channel, int32_t& status, int32_t type);
void ppclos(int32_t& channel);
void lpcopn(int32_t& channel, std::string_view variable, int32_t& result);
void lpccls(int32_t& channel);
void prnter(std::string_view text);
// The date (9 characters, "DD MON YY") and the time (8 characters, "HH:MM") of now.
void dtetme(std::span<char> date, std::span<char> time);

// The CL record loop and the merged loop.
void contrl(int32_t& status);
void getpos(int32_t channel, int32_t& position);
void intmrg();
void mrgcnt(int32_t& status);

// Motion processor.
void pp_motion();
// Machine point with its tool axis (6 values) into part coordinates of the set-up.
void cnvbck(const double* machine_point, double* part_point);

// Tape punch: the NC output text onto the punch named by device; mode 3 7-bit ASCII.
void punch(std::string_view file_name, std::string_view device, int32_t mode);
void delvn(std::string_view file_name);

// Child programs: clear the argument list, append one argument, start a child (mode 3:
// the program as given, waited for), forget an ended child.
void fm2310(int32_t& status);
void fm2320(const int32_t& unused, const cmsg& text, int32_t& status);
void fm2300(const int32_t& mode, const cmsg& program, const cmsg& argument_text, int32_t& pid,
            int32_t& exit_status, int32_t& status);
void fm2301(const int32_t& pid, int32_t& status);

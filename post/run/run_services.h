// Small routines of the postprocessor run that the other programs link too: the program
// version, the console unit set-up and stopping the file layer.
#pragma once

#include <cstdint>
#include <span>

// The program's data-layout version.
constexpr int32_t kProgramVersion = 1300;

// Sets the version number (revcom) and writes the version text ("13.0") blank-padded into
// the field.
void vernum(std::span<char> text);
// Console unit set-up and close (only a VMS host has work to do).
void sysset();
void syscls();
// Stops the file-channel layer; a failure is reported unless the run is unattended.
void logoff();

// The console texts of vpo: the help text, the start banner and the end banner.
void vpo_help_text();
void vpo_start_banner();
void vpo_end_banner(bool finished);

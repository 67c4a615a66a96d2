// Floating-point set-up of the services: the exceptions that trap, the reporting of a
// floating-point exception by the mode VNRX_CONTINUE_ON_FPE chooses, and the TSERR hooks.
#pragma once

#include <cstdint>

#include "syss/shar/cmsg.h"

// Clears the pending exception flags, makes invalid operation, division by zero, overflow
// and (where the processor has it) denormal operand trap, and installs the handler of the
// floating-point signal. The first call reads VNRX_CONTINUE_ON_FPE from the process
// environment. Called at start-up and again at the start of every caught signal.
void fpinit();

// Reporting modes.
constexpr int32_t FPE_MODE_IGNORE = 1;
constexpr int32_t FPE_MODE_NOTE = 2;
constexpr int32_t FPE_MODE_NOTE_AND_HAND_OVER = 3;
constexpr int32_t FPE_MODE_FATAL = 4;

// Reports one floating-point exception by the mode.
void VNFPE_message(const char* text);
// The same for a counted text (at most 132 characters are taken).
void fpe_message(const cmsg& text);
// Sets the mode; returns the previous one.
int32_t VNFPE_force_note_flag(int32_t mode);
void VNFPE_disable_fpe_errors();
void VNFPE_enable_fpe_errors();
double int_overflow_to_zero(double value);
void double_nan_to_zero();

// Output methods of TSERR.
struct tserr_text {
  int32_t length;
  char text[133];
};
using TserrMethod1 = void (*)(const tserr_text& text);
using TserrMethod2 = void (*)(const char* const* texts, int32_t count);
using TserrMethod3 = bool (*)(int32_t count, const char* const* texts);
void TSERR_register_output_methods(TserrMethod1 m1, TserrMethod2 m2, TserrMethod3 m3);
// Gives the texts to method 3, else to method 2; severity 2 then ends the process with 1.
void TSERR_report_error(int32_t severity, const char* const* texts, int32_t count, int32_t code);
void tserr(const int32_t& severity, const int32_t& length, const char* text);

// The punch end-of-block screens: the tape code (EIA with odd parity, ISO with even parity,
// or 7-bit ASCII) and the end of block that goes with it, a user-defined string included.
// kelg reaches them from its listing and punch control screen; tapcon shows them before it
// turns a tape image back into text, and the punch routine when nothing names the code.
#pragma once

// Afterwards exactly one of L(414) (EIA), L(579) (7-bit) or neither (ISO) holds; for EIA
// and ISO one end-of-block kind is set, with its text C(424) and length I(1752).
void eobset();

// What the machine-state, text, macro and positioning words share: their run state hwords
// (include/post_words.h) and its start.
#pragma once

#include <cstdint>

#include "include/post_words.h"

// Start values (program start).
void hwords_start();

// The unit factors of the run (rclrdt, and the chord tolerance of the ISO reader) from the
// input and output units L(415) and L(416).
void convrt();

// Start values of the postprocessor state areas (part of intdat).
#pragma once

#include <cstdint>

// Mode 0 at program start; any other mode keeps the fields that only mode 0 sets.
void set_state_start_values(int32_t mode);

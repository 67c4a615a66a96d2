// File-channel layer: channels over the operating-system file layer.
#pragma once

#include <cstdint>

// Starts the layer; the status is 0 or negative.
void fm1900(int32_t& status);
// Stops the layer: every channel still open is closed with abandon. A second stop does
// nothing.
void fm1901();

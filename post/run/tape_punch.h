// The tape punch routines that vpo calls for output to a punch (I(750) = 2), which the
// Windows build refuses before the run: the punch and the deletion of the punched NC text.
// Stand-ins (tape_punch.cpp), each with what the full routine does.
#pragma once

#include <cstdint>
#include <string_view>

// The full routine turns the NC output text into a tape image and punches it on the device
// named by device; mode 3 forces 7-bit ASCII, 1 takes the code set from the machine data.
// Here it punches nothing.
void punch(std::string_view file_name, std::string_view device, int32_t mode);
// Deletes a file through the file layer. The full routine also reports a failure (" ERROR
// DELETING VN FILE " and the name, unless unattended); here a failure is silent.
void delvn(std::string_view file_name);

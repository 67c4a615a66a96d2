// The start of the fuzz targets of vpo's readers: the services started as vpo starts them,
// the block output's steps of a machine-data load connected as vpo connects them, the
// defaults of the machine data set, and the numbered messages on the console only (no
// listing, no NC output).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

void start_postprocessor();

// A binary file of the run: a CL file or a machine data file.
enum class BinaryFile { cl, mdf };

// Gives read() the bytes as a file of the work directory in the local byte order, then again
// as a file written in the other byte order (IEEE reals, ASCII), converted to the local format
// first as vn2mcon converts it for a run on this host (not when the conversion refuses it).
void read_in_both_byte_orders(const uint8_t* data, size_t size, BinaryFile kind,
                              void (*read)(const std::string& path));

}  // namespace fuzz

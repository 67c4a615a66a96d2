// The start of the fuzz targets of vpo's readers: the services started as vpo starts them,
// the block output's steps of a machine-data load connected as vpo connects them, the
// defaults of the machine data set, and the numbered messages on the console only (no
// listing, no NC output).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

void start_postprocessor();

// The bytes of a binary CL file (cl_file) or MDF written in the other byte order (IEEE reals,
// ASCII), converted to the local format as vn2mcon converts them for a run on this host;
// false when the conversion refuses the file.
bool convert_foreign_file(const uint8_t* data, size_t size, bool cl_file, std::vector<unsigned char>& converted);

}  // namespace fuzz

// The conversion of the suite's binary files between machine formats that vn2mcon makes:
// the records of a binary CL file or of a binary machine data file are walked in the byte
// order of the source, and each word, real and text of them is converted by the conversion
// that MACH_set_conversion set.
#pragma once

#include <string>
#include <vector>

// swap_in: the byte order of the source is not the local one. Both give an empty text when
// the whole file was converted, else what is wrong with it (the file is then converted only
// in part and must not be used).
std::string MACH_convert_cl_file(std::vector<unsigned char>& data, bool swap_in);
std::string MACH_convert_mdf_file(std::vector<unsigned char>& data, bool swap_in);

// Fuzz target of the binary machine data file loader: the input is a binary MDF, loaded over
// the defaults as vpo loads it (the records, then the load's own steps and tables): first as
// a file in the local byte order, then as a file in the other byte order, converted to the
// local one first as vn2mcon converts it (a file that the conversion refuses is not loaded).
#include <cstdint>

#include "post/mdata/mdata.h"
#include "syss/shar/cmsg.h"
#include "tests/fuzz/kit/areas.h"
#include "tests/fuzz/kit/fuzz_kit.h"
#include "tests/fuzz/kit/postprocessor.h"

namespace {

void load(const std::string& path) {
  fuzz::put_back_areas();
  cmsg name;
  cmsg_ftn_convert_char_to_cmsg(path, L_SPEC, name);
  int32_t status = 0;
  ppinit(name, status);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_postprocessor();
  fuzz::take_areas();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input;
  fuzz::read_in_both_byte_orders(data, size, fuzz::BinaryFile::mdf, load);
  return 0;
}

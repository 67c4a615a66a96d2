// Fuzz target of the binary CL record reader: the input is a binary CL file. It is read as
// vpo reads it, record by record to its FINI (or the end of the file), with the state-only
// records taken in and the rest split into words and values: first as a file in the local
// byte order, then as a file in the other byte order, converted to the local one first as
// vn2mcon converts it (a file that the conversion refuses is not read).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "post/mdata/mdata.h"
#include "post/run/cl_channel.h"
#include "post/run/cl_input.h"
#include "post/run/main_loop.h"
#include "tests/fuzz/kit/areas.h"
#include "tests/fuzz/kit/fuzz_kit.h"
#include "tests/fuzz/kit/postprocessor.h"

namespace {

// Reads the CL file to its end as the record loop would.
void read_all(const std::string& path) {
  fuzz::put_back_areas();
  int32_t status = 0;
  clf_open(path, iclrdt.cl_channel, status);
  if (status < 0) return;
  getpos(iclrdt.cl_channel, iclrdt.cl_start_position);
  // Every record takes at least 12 bytes of the file: a reader that gives more records than
  // that does not come to the end of the file.
  const size_t most = fuzz::read_file(path).size() / 12 + 1;
  size_t records = 0;
  do {
    clread();
    if (++records > most) {
      std::fprintf(stderr, "==fuzz== more records than the file can hold\n");
      std::abort();
    }
  } while (iclrdt.record_class != kClassFini);
  clf_close(iclrdt.cl_channel, status);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_postprocessor();
  fuzz::take_areas();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input;
  fuzz::read_in_both_byte_orders(data, size, fuzz::BinaryFile::cl, read_all);
  return 0;
}

// Fuzz target of the ISO 4343 CL card reader: the input is an ISO 4343 CL text, read as vpo
// reads it, statement by statement to its FINI (or the end of the text), through the record
// reader that takes in the state-only records and splits the rest into words and values.
#include <cstdint>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/run/cl_input.h"
#include "post/run/iso_reader.h"
#include "tests/fuzz/kit/areas.h"
#include "tests/fuzz/kit/fuzz_kit.h"
#include "tests/fuzz/kit/postprocessor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_postprocessor();
  isoint.cl_file_type = 96;
  isorel.chord_tolerance = 0.0005;
  iso_reader_reset();
  fuzz::take_areas();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input;
  fuzz::put_back_areas();
  const std::string path = fuzz::write_file("input.iso", data, size);
  int32_t status = 0;
  iso_text_open(path, iclrdt.cl_channel, status);
  if (status < 0) return 0;
  // A reader that never comes to its end shows as a hang.
  do clread();
  while (iclrdt.record_class != kClassFini);
  iso_text_close(iclrdt.cl_channel, status);
  return 0;
}

// Fuzz target of the machine data text loader: the input is an MDFA text, converted into a
// scratch binary MDF and loaded over the defaults as vpo loads it (the records, then the
// load's own steps and tables).
#include <cstdint>
#include <cstdio>

#include "post/mdata/mdata.h"
#include "syss/shar/cmsg.h"
#include "tests/fuzz/kit/areas.h"
#include "tests/fuzz/kit/fuzz_kit.h"
#include "tests/fuzz/kit/postprocessor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_postprocessor();
  fuzz::take_areas();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input;
  fuzz::put_back_areas();
  const std::string text = fuzz::write_file("input.mdfa", data, size);
  const std::string binary = fuzz::work_path("scratch.mdf");
  mdfa2b(cmsg_to_padded(text, 132), cmsg_to_padded(binary, 132));
  cmsg name;
  cmsg_ftn_convert_char_to_cmsg(binary, L_SPEC, name);
  int32_t status = 0;
  ppinit(name, status);
  std::remove(binary.c_str());
  return 0;
}

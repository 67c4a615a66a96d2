/*
 * Prepares the process for fuzzing vpo's readers and hands each input to a reader in up to two
 * forms. start_postprocessor() must run first, since it makes the work directory that the input
 * files are written to. The reader is called once on the raw bytes and once more on a converted
 * copy if the conversion succeeds.
 */
#include "tests/fuzz/kit/postprocessor.h"

#include <vector>

#include "include/machine_data.h"
#include "post/mdata/mdata.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "syss/mach/binary_files.h"
#include "syss/mach/mach.h"
#include "tests/fuzz/kit/fuzz_kit.h"

namespace fuzz {

void start_postprocessor() {
  start("vpo");
  mdata_output.addeob = addeob;
  mdata_output.absout = absout;
  mdata_output.incout = incout;
  mdata_output.sequence_block_counter = &outrun.block_counter;
  intdat(0);
  L(435) = 1;
  I(749) = 0;
  I(750) = 0;
}

namespace {

// Gives the first table row whose byte order differs from the local one and whose real and
// character codes are all 0. Without such a row it gives the local machine itself.
int32_t foreign_machine_format() {
  const int32_t local_order = MACH_representations[MACH__local_machine].byte_order;
  for (int32_t row = 0; row < MACH_TABLE_ROWS; ++row) {
    const MachRepresentation& r = MACH_representations[row];
    if (r.byte_order != local_order && r.double_real == 0 && r.single_real == 0 && r.characters == 0) return row;
  }
  return MACH__local_machine;
}

}  // namespace

void read_in_both_byte_orders(const uint8_t* data, size_t size, BinaryFile kind,
                              void (*read)(const std::string& path)) {
  const bool cl = kind == BinaryFile::cl;
  read(write_file(cl ? "input.clf" : "input.mdf", data, size));
  static const int32_t foreign = foreign_machine_format();
  std::vector<unsigned char> converted(data, data + size);
  MACH_set_conversion(foreign, MACH__local_machine);
  const bool done = (cl ? MACH_convert_cl_file(converted, true) : MACH_convert_mdf_file(converted, true)).empty();
  // Set back before the second read, so that the foreign setting does not last into that read or
  // the next input.
  MACH_set_conversion(MACH__local_machine, MACH__local_machine);
  // The conversion works on the copy in place; an empty result means that it was accepted.
  if (done) read(write_file(cl ? "converted.clf" : "converted.mdf", converted.data(), converted.size()));
}

}  // namespace fuzz

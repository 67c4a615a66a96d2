// Fuzz target of pathcvt's CL source reader and statement parser, through the writers: the
// input is a CL source, converted as pathcvt converts it into the kind its header line names
// (none: the binary CL file; "$$ISO", "$$BCL", "$$ACL": ISO 4343, RS-494 BCL or ACL), with
// the vocabulary files the suite ships and two library macros. The output and the error unit are files of the work
// directory, removed after each input.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "cams/clf_clcntrl.h"
#include "cams/clf_files.h"
#include "tests/fuzz/kit/fuzz_kit.h"

namespace {

// The output kind the header line names, as pathcvt reads it: the first five characters
// after leading blanks and control characters.
int32_t kind_of(int32_t source) {
  char line[clf_files::kLineLimit + 1];
  int32_t length = 0;
  if (clf_files::read_line(source, line, length) != 0 || clf_files::rewind(source) != 0) return -1;
  int32_t k = 0;
  while (k < length && static_cast<unsigned char>(line[k]) <= ' ') ++k;
  const std::string head(line + k, static_cast<size_t>(length - k < 5 ? length - k : 5));
  return head == "$$BCL" ? CLF_KIND_BCL : head == "$$ISO" ? CLF_KIND_ISO : head == "$$ACL" ? CLF_KIND_ACL : CLF_KIND_APT;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start("pathcvt");
  setenv("VNRX_APT_VOC", fuzz::copy_source_file("data/apt.voc", "apt.voc").c_str(), 1);
  setenv("VNRX_ISO_VOC", fuzz::copy_source_file("data/iso.voc", "iso.voc").c_str(), 1);
  setenv("VNRX_BCL_VOC", fuzz::copy_source_file("data/bcl.voc", "bcl.voc").c_str(), 1);
  // Library macros: one in the directory of VNRX_LIB1 (CALL/$HOLE), one in VNRX_ROOT_DIR.
  const std::string lib = fuzz::work_path("lib");
  mkdir(lib.c_str(), 0700);
  fuzz::copy_source_file("tests/e2e/pathcvt/macro_library/files/lib/hole.cls", "lib/hole.cls");
  fuzz::copy_source_file("tests/e2e/pathcvt/macro_library/files/root/peck.cls", "peck.cls");
  setenv("VNRX_LIB1", lib.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input;
  const std::string path = fuzz::write_file("input.cls", data, size);
  int32_t source = clf_files::open_text_read(path.c_str());
  if (source < 0) return 0;
  const int32_t kind = kind_of(source);
  if (kind < 0) {
    clf_files::close(source, 0);
    return 0;
  }
  const std::string out_name = fuzz::work_path(kind <= CLF_KIND_BCL ? "output.clf" : "output.iso");
  int32_t out = kind <= CLF_KIND_BCL ? clf_files::create_binary_replace(out_name.c_str())
                                     : clf_files::create_text_replace(out_name.c_str());
  int32_t err = clf_files::create_text_replace(fuzz::work_path("errors.log").c_str());
  const int32_t status = CLF_clcntrl(source, out, err, kind, 0);
  if (source >= 0) clf_files::close(source, 0);
  clf_files::close(out, status < 0 ? 1 : 0);
  clf_files::close(err, 1);
  clf_files::remove(out_name.c_str());
  return 0;
}

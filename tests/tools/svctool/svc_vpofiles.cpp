// Sub-command for the CL-file step of vpo's run files (the step after the machine data).
#include <string>

#include "include/machine_data.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/run/switches.h"
#include "syss/shar/arg.h"
#include "tests/tools/svctool/svctool.h"

namespace {

std::string field(const char* f, size_t n) {
  std::string s(f, n);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// clfile: runs the CL-file step on the -CLF switch of the command line and shows what it
// decided: status, CL file type, the file to read, the name as found, the scratch names
// and whether the file to read is the run's own scratch file.
int run_clfile(const std::vector<std::string>&) {
  intdat(0);
  int32_t status = swread_detail::find_cl_file_step();
  svc_print("STATUS " + std::to_string(status) + " TYPE " + std::to_string(isoint.cl_file_type));
  svc_print("READ [" + filenm.cl_file.str() + "] C1 [" + field(C_view(1).data(), C_view(1).size()) + "]");
  svc_print("FOUND [" + field(ppmsc2.cl_file_name, sizeof ppmsc2.cl_file_name) + "]");
  svc_print("SCRATCH [" + field(file3.scratch_mdf, 132) + "] [" + field(file3.scratch_cl, 132) +
            "] [" + field(file3.scratch_iso, 132) + "]");
  svc_print(std::string("OWN ") + (swread_is_own_scratch_cl(filenm.cl_file.view()) ? "yes" : "no"));
  swread_release_scratch();
  return 0;
}

// swread: runs swread in mode 0 on the switches of the command line and shows its status
// and the items the switches set.
int run_swread(const std::vector<std::string>&) {
  intdat(0);
  int32_t status = 0;
  swread(0, status);
  svc_print("STATUS " + std::to_string(status));
  std::string items;
  for (int k : {694, 435, 436, 413, 834, 437, 415, 416})
    items += " L(" + std::to_string(k) + ")=" + (L(k) ? "T" : "F");
  for (int k : {749, 750}) items += " I(" + std::to_string(k) + ")=" + std::to_string(I(k));
  svc_print("ITEMS" + items);
  swread_release_scratch();
  return 0;
}

SvcRegistrar r2({"swread", "swread -MDF=.. -CLF=.. [switches]  vpo's switches and run files", run_swread});
SvcRegistrar r({"clfile", "clfile -CLF=NAME    the CL-file step of vpo's run files", run_clfile});

}  // namespace

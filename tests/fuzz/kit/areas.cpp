/*
 * Snapshots the postprocessor's global state once and restores it before an input is read, so that
 * one fuzz input does not see what an earlier one left behind. One list of globals generates the
 * snapshot's members, the copy out and the copy back, which keeps the three in step. take_areas
 * must run before put_back_areas.
 */
#include "tests/fuzz/kit/areas.h"

#include <memory>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/merge_areas.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/post_words.h"
#include "include/run_state.h"
#include "post/commands/run_links.h"
#include "post/commands/words.h"
#include "post/mdata/mdata.h"
#include "post/motion/circles.h"
#include "post/motion/motion.h"
#include "post/motion/motion_areas.h"
#include "post/output/output_areas.h"
#include "post/output/output_run.h"
#include "post/run/cl_input.h"
#include "post/run/iso_reader.h"
#include "post/run/locator.h"
#include "post/run/merge.h"
#include "post/run/switches.h"

// A global missing from this list keeps its value from one input to the next. An entry must be a
// copy-assignable object at global scope.
#define FUZZ_AREAS(X)                                                                               \
  X(icomon) X(rcomon) X(ccomon) X(chrcom) X(lcomon) X(mcomon) X(hcomon) X(revcom) X(iclrdt) X(rclrdt) \
  X(lclrdt) X(rmtdat) X(imtdat) X(lmtdat) X(cmoton) X(icircl) X(lcircl) X(rcircl) X(icycdt) X(lcycdt) \
  X(rcycdt) X(ispndt) X(lspndt) X(rspndt) X(ledmdt) X(redmdt) X(ippmsc) X(lppmsc) X(rppmsc) X(ppmsc2) \
  X(isoint) X(isorel) X(isostm) X(imrgdt) X(tmrgdt) X(rmrgdt) X(lmrgdt) X(imrsav) X(lmrsav) X(rmrsav) \
  X(cmrsav) X(tur1) X(tur2) X(filenm) X(file2) X(file3) X(toolrun) X(hwords) X(xcomon) X(headr1)      \
  X(headr2) X(timdt) X(outwrt) X(outrun) X(regrnd) X(msgtab) X(lsthdr) X(strlin) X(bldbuf) X(invtxs)  \
  X(adjsel) X(mdkept) X(clproc) X(mrgscn) X(isonts) X(locstt) X(swfile) X(wrdfnd) X(runlnk)  \
  X(mdata_output) X(circle_output) X(pqflags) X(rndfct) X(thread_check_area)    \
  X(nurbs_curve) X(isosav)

namespace fuzz {

namespace {
struct Saved {
// The member takes the global's own name, so the leading :: is needed to reach the global's type.
#define FUZZ_MEMBER(a) decltype(::a) a;
  FUZZ_AREAS(FUZZ_MEMBER)
#undef FUZZ_MEMBER
};
std::unique_ptr<Saved> g_saved;
}  // namespace

void take_areas() {
  // A later call reuses the allocation and overwrites the earlier snapshot.
  if (!g_saved) g_saved = std::make_unique<Saved>();
#define FUZZ_TAKE(a) g_saved->a = ::a;
  FUZZ_AREAS(FUZZ_TAKE)
#undef FUZZ_TAKE
}

void put_back_areas() {
// Dereferences g_saved without a null check.
#define FUZZ_PUT(a) ::a = g_saved->a;
  FUZZ_AREAS(FUZZ_PUT)
#undef FUZZ_PUT
}

}  // namespace fuzz

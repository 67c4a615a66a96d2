/*
 * Runs one conversion as a fixed chain: read the vocabulary, read the source into a list of lines,
 * collect synonyms, expand macros, expand COPY statements, then hand the list to the writer of the
 * requested kind. The stages share one memory pool and may replace the head of the list, so it is
 * tested for null again after steps that can empty it. A failing stage leaves through fail, which
 * frees the pool.
 */
#include "cams/clf_clcntrl.h"

#include <cstdio>
#include <cstring>

#include "cams/clf_aclclf.h"
#include "cams/clf_aptclf.h"
#include "cams/clf_bclclf.h"
#include "cams/clf_copy.h"
#include "cams/clf_files.h"
#include "cams/clf_isoclf.h"
#include "cams/clf_locate.h"
#include "cams/clf_macro.h"
#include "cams/clf_rec.h"
#include "cams/clf_voc.h"
#include "cams/cmem.h"
#include "syss/sm/sm.h"

namespace {

// Returns -1 so that a stage can report, clean up and leave in one statement; nothing taken from
// the pool may be used afterwards.
int32_t fail(const char* message, int32_t& source, CMEM_pool* pool, int32_t err) {
  CLF_errline(err, "%s", message);
  if (source >= 0) clf_files::close(source, 0);
  CMEM_free_pool(pool, __LINE__, __FILE__);
  return -1;
}

}  // namespace

int32_t CLF_clcntrl(int32_t& source, int32_t out, int32_t err, int32_t kind, int32_t feed) {
  SM_init_module();
  CMEM_pool* pool = CMEM_create_pool(32, "CLF_clcntrl", __LINE__, __FILE__);
  char voc_name[CLF_NAME_MAX + 1] = "";
  int32_t voc_channel = CLF_vocopen(kind, voc_name);
  if (voc_channel < 0) return fail("*** voc file not found ***", source, pool, err);
  CLF_voc* voc = nullptr;
  int32_t status = CLF_vocread(voc_channel, pool, &voc, err);
  clf_files::close(voc_channel, 0);
  if (status < 0) {
    char text[CLF_NAME_MAX + 20];
    std::snprintf(text, sizeof text, "*** %s error ***", voc_name);
    return fail(text, source, pool, err);
  }
  // These two writers are given the source channel as well, so it stays open until they have
  // returned.
  const bool rs494 = kind == CLF_KIND_BCL || kind == CLF_KIND_ACL;
  CLF_line* list = nullptr;
  status = CLF_recread(source, pool, &list, err);
  if (list == nullptr) return fail("*** clsf contains no NC commands ***", source, pool, err);
  if (!rs494) clf_files::close(source, 0);
  if (status < 0) return fail("*** clsf error ***", source, pool, err);
  CLF_syn* syns = nullptr;
  const int32_t scan = CLF_synread(&list, pool, &syns, err);
  if (list == nullptr) return fail("*** clsf contains no NC commands ***", source, pool, err);
  if (scan < 0) return fail("*** clsf error ***", source, pool, err);
  // A scan of 1 or 3 calls for macro expansion, 2 or 3 for COPY expansion; 0 skips both.
  int32_t copy = scan;
  if (scan == 1 || scan == 3) {
    CLF_mac* macros = nullptr;
    if (CLF_macread(list, syns, pool, &macros, err) < 0)
      return fail("*** inline macro error ***", source, pool, err);
    copy = 0;
    // Bit 1 asks for another pass, bit 2 for a new synonym scan whose result replaces copy, and
    // bit 4 marks COPY work. A result of 3 rescans and repeats; 4 sets copy to 2 and ends the
    // loop.
    for (int32_t included = 1; included & 1;) {
      included = CLF_macincl(&list, &macros, syns, pool, err);
      if (included < 0) return fail("*** lib macro error ***", source, pool, err);
      if (included & 2) copy = CLF_synread(&list, pool, &syns, err);
      else if (included & 4) copy = 2;
      if (copy < 0) return fail("*** lib macro error ***", source, pool, err);
      if (list == nullptr) return fail("*** clsf contains no NC commands ***", source, pool, err);
    }
    if (CLF_callexp(&list, syns, macros, pool, err) < 0) return fail("*** call mac error ***", source, pool, err);
    list = CLF_grbrem(list, "MACRO", "TERMAC", syns);
    if (list == nullptr) return fail("*** clsf contains no NC commands ***", source, pool, err);
    // Restores the COPY request of the first scan, which was cleared before the include passes.
    if (scan == 3) copy |= 2;
  }
  if (copy == 2 || copy == 3) {
    if (CLF_cpyexp(&list, syns, pool, err) < 0) return fail("*** copy statement error ***", source, pool, err);
    // The INDEX markers can go only now, since CLF_cpyexp finds its stretches by them.
    list = CLF_grbrem(list, "INDEX", "INDEX", syns);
    if (list == nullptr) return fail("*** clsf contains no NC commands ***", source, pool, err);
  }
  if (rs494) {
    int32_t n = 0;
    // Copied statements carry the number of their original, while the BCL writer derives its
    // sequence numbers from these, so the lines are numbered afresh from 1. The writer's messages
    // then show the new numbers.
    for (CLF_line* l = list; l; l = l->next) l->number = ++n;
  }
  switch (kind) {
    case CLF_KIND_BCL: status = CLF_bclclf(list, voc, syns, source, out, feed, err); break;
    case CLF_KIND_ISO: status = CLF_isoclf(list, voc, syns, out, err); break;
    case CLF_KIND_ACL: status = CLF_aclclf(list, voc, syns, source, out, feed, err); break;
    default: status = CLF_aptclf(list, voc, syns, out, err); break;
  }
  if (rs494) clf_files::close(source, 0);
  if (status < 0) return fail("*** clsf error ***", source, pool, err);
  CMEM_free_pool(pool, __LINE__, __FILE__);
  return 0;
}

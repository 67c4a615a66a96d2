#include "cams/clf_clcntrl.h"

#include <cstdio>
#include <cstring>

#include "cams/clf_aptclf.h"
#include "cams/clf_files.h"
#include "cams/clf_locate.h"
#include "cams/clf_rec.h"
#include "cams/clf_voc.h"
#include "cams/cmem.h"
#include "syss/sm/sm.h"

namespace {

int32_t fail(const char* message, int32_t& source, CMEM_pool* pool, int32_t err) {
  CLF_errline(err, "%s", message);
  if (source >= 0) clf_files::close(source, 0);
  CMEM_free_pool(pool, __LINE__, __FILE__);
  return -1;
}

}  // namespace

int32_t CLF_clcntrl(int32_t& source, int32_t out, int32_t err, int32_t kind, int32_t) {
  SM_init_module();
  CMEM_pool* pool = CMEM_create_pool(32, "CLF_clcntrl", __LINE__, __FILE__);
  if (kind != CLF_KIND_APT) {
    // The ISO 4343, BCL and ACL writers are not part of this build.
    static const char* names[4] = {"", "BCL", "ISO 4343", "ACL"};
    char text[80];
    std::snprintf(text, sizeof text, "*** %s output is not available ***",
                  kind > 0 && kind < 4 ? names[kind] : "this");
    return fail(text, source, pool, err);
  }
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
  CLF_line* list = nullptr;
  status = CLF_recread(source, pool, &list, err);
  if (list == nullptr) return fail("*** clsf contains no NC commands ***", source, pool, err);
  if (kind == CLF_KIND_APT || kind == CLF_KIND_ISO) clf_files::close(source, 0);
  if (status < 0) return fail("*** clsf error ***", source, pool, err);
  CLF_syn* syns = nullptr;
  int32_t scan = CLF_synread(&list, pool, &syns, err);
  if (list == nullptr) return fail("*** clsf contains no NC commands ***", source, pool, err);
  if (scan < 0) return fail("*** clsf error ***", source, pool, err);
  if (scan != 0) {
    // MACRO, CALL, COPY and INDEX are expanded by stages that are not part of this build.
    return fail(scan & 1 ? "*** MACRO and CALL statements are not available ***"
                         : "*** COPY and INDEX statements are not available ***",
                source, pool, err);
  }
  status = CLF_aptclf(list, voc, syns, out, err);
  if (status < 0) return fail("*** clsf error ***", source, pool, err);
  CMEM_free_pool(pool, __LINE__, __FILE__);
  return 0;
}

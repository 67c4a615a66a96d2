// Weak stand-ins for the routines of pending_iface.h. Each does the least a run needs and
// gives way to the module's own definition when that is linked.
#include "post/run/pending_iface.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "include/machine_data.h"
#include "syss/cfix/fm.h"
#include "syss/mach/mach.h"
#include "syss/shar/text_helpers.h"

#define VNRX_WEAK __attribute__((weak))

#if !defined(VNRX_HAVE_MDF_LOADER)
// Without the loader no machine data file can be read: the load is reported as failed.
VNRX_WEAK void mdfa2b(std::string_view, std::string_view) {}
VNRX_WEAK void ppinit(const cmsg&, int32_t& status) { status = -1; }
#endif

#if !defined(VNRX_HAVE_OUTPUT_FILES)
VNRX_WEAK void ppopen(int32_t mode, std::string_view name, int32_t& channel, int32_t& status,
                      int32_t type) {
  cmsg n;
  cmsg_ftn_convert_char_to_cmsg(name, L_SPEC, n);
  const int32_t access = mode == 0 ? 1 : 3;
  if (type == 0 || type == 96) {
    fm1010(n, access, type == 0 ? 60 : 96, channel);
  } else {
    fm1000(n, access, type, channel);
  }
  status = channel;
}

VNRX_WEAK void ppclos(int32_t& channel) {
  int32_t status = 0;
  if (channel >= 0) fm1400(channel, 0, status);
  channel = -1;
}

VNRX_WEAK void lpcopn(int32_t& channel, std::string_view, int32_t& result) {
  channel = -1;
  result = 2;
}

VNRX_WEAK void lpccls(int32_t& channel) { ppclos(channel); }

VNRX_WEAK void prnter(std::string_view) {}

VNRX_WEAK void dtetme(std::span<char> date, std::span<char> time) {
  int32_t hour = 0, minute = 0, second = 0, month = 1, day = 1, year = 2000;
  clkdr(hour, minute, second, month, day, year);
  static const char kMonths[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  char d[16];
  char t[16];
  std::snprintf(d, sizeof d, "%2d %.3s %02d", day % 100, kMonths + 3 * ((month - 1) % 12),
                year % 100);
  std::snprintf(t, sizeof t, "%2d:%2d", hour % 100, minute % 100);
  for (size_t i = 0; i < date.size(); ++i) date[i] = i < std::strlen(d) ? d[i] : ' ';
  for (size_t i = 0; i < time.size(); ++i) time[i] = i < std::strlen(t) ? t[i] : ' ';
}
#endif

#if !defined(VNRX_HAVE_RECORD_LOOP)
// Without the record loop the run ends as after FINI.
VNRX_WEAK void contrl(int32_t& status) { status = 0; }
VNRX_WEAK void getpos(int32_t, int32_t& position) { position = 0; }
#endif
VNRX_WEAK void intmrg() {}
VNRX_WEAK void mrgcnt(int32_t& status) { status = 0; }

#if !defined(VNRX_HAVE_MOTION_IFACE)
VNRX_WEAK void pp_motion() {}
#endif
VNRX_WEAK void cnvbck(const double* machine_point, double* part_point) {
  for (int k = 0; k < 6; ++k) part_point[k] = machine_point[k];
}

VNRX_WEAK void punch(std::string_view, std::string_view, int32_t) {}
VNRX_WEAK void delvn(std::string_view file_name) {
  cmsg n;
  cmsg_ftn_convert_char_to_cmsg(file_name, L_SPEC, n);
  int32_t status = 0;
  fm1510(n, 0, status);
}

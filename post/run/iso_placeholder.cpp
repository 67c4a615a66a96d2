// STAND-IN for the ISO 4343 CL text reader: every call gives a FINI record, so a run on ISO
// input ends at once instead of reading text as binary records. Delete this file when the
// reader is in the tree.
#include "post/run/iso_iface.h"
#include "post/run/placeholder_log.h"

void isord(int32_t* record, int32_t& item_count) {
  placeholder_note("isord");
  record[0] = 0;
  record[1] = 0;
  record[2] = 14000;
  record[3] = 0;
  item_count = 0;
}

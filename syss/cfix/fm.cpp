#include "syss/cfix/fm.h"

void fm1900(int32_t& status) { status = 0; }
void fm1901() {}

#include "syss/mddi/fp.h"

void fpinit() {}

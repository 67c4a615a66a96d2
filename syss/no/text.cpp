#include "syss/no/text.h"

void RT_HASH_init_module() {}
void RDEBUG_init_module() {}
void RDEBUG_init_debug_flags(const char*) {}
void TEXT_init_module() {}
const char* TEXT_cs_get_codeset() { return "C"; }
void OM_set_session_codeset(const char*) {}

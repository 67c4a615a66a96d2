// Text and code-set module, hash tables and debug tokens.
#pragma once

void RT_HASH_init_module();
void RDEBUG_init_module();
void RDEBUG_init_debug_flags(const char* flags);
void TEXT_init_module();
const char* TEXT_cs_get_codeset();
void OM_set_session_codeset(const char* codeset);

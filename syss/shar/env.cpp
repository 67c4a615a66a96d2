#include "syss/shar/env.h"

#include <cstdlib>

void ENV_init_module() {}
void ENV_vn_init() {}
const char* ENV_translate_variable(const char* name) { return std::getenv(name); }

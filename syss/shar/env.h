// Environment module: configuration variables from the process environment and the
// environment definition file.
#pragma once

#include <cstdint>

void ENV_init_module();
// Reads the environment definition file.
void ENV_vn_init();
// The value of a variable, or nullptr when it is defined nowhere.
const char* ENV_translate_variable(const char* name);

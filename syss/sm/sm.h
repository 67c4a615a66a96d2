// Storage manager: areas of blocks over operating-system memory.
#pragma once

#include <cstdint>

void SM_init_module();
void* SM_alloc(int32_t size);
void* SM_alloc_persistent(int32_t size);
void* SM_realloc_persistent(void* block, int32_t size);
void SM_free(void* block);
char* SM_string_copy_persistent(const char* text);

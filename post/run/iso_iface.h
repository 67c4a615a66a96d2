// The ISO 4343 CL text reader, which builds the next record in the binary record layout
// (word 1, the length, 0). iso_placeholder.cpp stands in for it until it is in the tree.
#pragma once

#include <cstdint>

void isord(int32_t* record, int32_t& item_count);

// Field tables of the postprocessor state areas, for printing them by element number.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

struct StateField {
  const char* name;
  size_t offset;     // bytes from the start of the area
  size_t count;      // number of items
  size_t item_size;  // bytes of one item (characters of one text)
  char kind;         // 'i' integer or logical, 'r' real, 't' text, 's' counted string
};

struct StateArea {
  const char* name;
  const void* base;
  size_t size;
  size_t width;  // bytes of one element of the area
  std::vector<StateField> fields;
};

const std::vector<StateArea>& state_areas();
const StateArea* find_state_area(std::string_view name);

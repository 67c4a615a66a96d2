// The state of the postprocessor between inputs: the shared data areas of include/ and the
// areas of its modules, taken whole once and put back whole before each input, so that an
// input starts from the state the areas were taken in and not from what the last one left.
#pragma once

namespace fuzz {

void take_areas();
void put_back_areas();

}  // namespace fuzz

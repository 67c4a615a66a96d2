// The mode words and the machine-data switch within a run.
#pragma once

#include <cstdint>

void stmill(int32_t& status);
void stturn(int32_t& status);
void stpun(int32_t& status);
void stlasr(int32_t& status);
void starc(int32_t& status);
// Writes the mode-change codes of machining mode m (1 mill, 2 turn, 3 punch, 4 laser, 5 arc).
void stpcgm(int32_t m);
// The rotary repositioning words at position k (COMBIN, the retract word, the index word);
// the word after them is at position k + 1. stret's used: the positions it took after k.
void stcom(int32_t k);
void stret(int32_t k, int32_t& used);
void stindx(int32_t k);

// Loads another machine data file within the run: mode 1 the file named in file2, 2 the
// file of the -MDF switch again, 3 as 1 without keeping the run's counters.
void chgmdf(int32_t mode, int32_t& status);

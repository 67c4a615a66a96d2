// Which stand-in routines of the motion processor (standins.cpp) a run reached, for tests:
// an installed hook receives each call as text ("punset(2)", "agicut(1)", "edmmsb 3 1.500000")
// as it is made. No program installs one, and without a hook the stand-ins make no text, so
// a run keeps nothing of their calls.
#pragma once

#include <string_view>

using StandinHook = void (*)(std::string_view call);

// nullptr (the start value) removes the hook.
void set_standin_hook(StandinHook hook);

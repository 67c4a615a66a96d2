// Record of the calls that the stand-in routines (block output, numbered messages, motion
// processor, post-command handlers not built yet) receive, so that the record loop and the
// dispatcher can be checked by what they ask for. Goes away with the stand-ins.
#pragma once

#include <string>
#include <vector>

void placeholder_note(std::string text);
// The calls noted since the last clear, oldest first.
const std::vector<std::string>& placeholder_calls();
void placeholder_clear();
// Also hands every call, as it is noted, to echo (nullptr: none), so that a driver can show
// it in order with the console output.
void placeholder_echo(void (*echo)(const std::string& text));

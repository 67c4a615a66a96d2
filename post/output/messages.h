// Numbered messages: the table of the 129 texts and pp_error.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

constexpr int kMessageCount = 129;
constexpr int kMessageLength = 132;
// Message n (1..129) about the current CL record; field 0 means no field number, any other
// value f prints the field number f - 1. A number outside 1..129 is an internal error.
void pp_error(int32_t n, int32_t field);
// The 132-character entry n (1..129) of the message table.
std::string_view message_text(int32_t n);

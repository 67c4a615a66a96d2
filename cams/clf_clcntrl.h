// Conversion driver: one CL source, already open, into one CL file, already open.
#pragma once

#include <cstdint>

// Output kinds.
constexpr int32_t CLF_KIND_APT = 0;
constexpr int32_t CLF_KIND_BCL = 1;
constexpr int32_t CLF_KIND_ISO = 2;
constexpr int32_t CLF_KIND_ACL = 3;

// 0 when the writer succeeded, -1 otherwise (after a line on the error channel). The source
// channel is closed on return; the output channel stays open.
int32_t CLF_clcntrl(int32_t& source_channel, int32_t output_channel, int32_t error_channel,
                    int32_t kind, int32_t feed_flag);

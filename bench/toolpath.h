// A realistic 3-axis milling job of a given number of points, written as a binary CL file,
// as ISO 4343 CL text or as CL source for pathcvt. The three forms carry the same
// statements in the same order: the part name, three tools (roughing raster at several
// Z levels, a spiral semi-finish, a finishing raster over a curved surface), each with its
// tool change, spindle, coolant, feeds and rapid moves, and the end of the file. The
// five-axis form of the binary file (tool_axes) switches MULTAX on after the part name and
// gives every point the normal of the surface below it as its tool axis.
#pragma once

#include <cstdint>
#include <cstdio>

namespace bench {

enum class ClKind { Binary, Iso, Source };

struct ClOptions {
  ClKind kind = ClKind::Binary;
  int64_t points = 1000000;   // GOTO points in the whole file
  int32_t per_record = 1;     // binary only: points per motion record (1 to 20)
  bool tool_axes = false;     // binary only: MULTAX points with the surface normal
};

struct ClCounts {
  int64_t statements = 0;  // statements of the job (one line of the CL source each)
  int64_t points = 0;      // GOTO points written
  int64_t records = 0;     // binary records, or ISO cards
  int64_t bytes = 0;
};

// Writes the job to an open file; false when a write failed.
bool write_cl(std::FILE* out, const ClOptions& options, ClCounts& counts);

// A job of post commands alone, as a binary CL file: the part name, then CYCLE/DRILL,0.5,
// IPM,10.0,0.1 and CYCLE/OFF in turn until there are `commands` of them (each with its
// source-line record), and the end of the file. No command moves the tool, so vpo's peak
// memory on the job shows what a post command leaves behind. counts.statements counts the commands written.
bool write_post_commands(std::FILE* out, int64_t commands, ClCounts& counts);

}  // namespace bench

// The length of a move and the time of a block (discal, setime) as inline bodies, for the
// linear block that takes both on every point without two more calls, and for their own
// definitions in machining_time.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"

namespace machining_time {

constexpr double kDegreesToRadians = 0.01745329251994328;

// The time of a block added to the totals (timadd).
[[gnu::always_inline]] inline void add_time(double t) {
  int32_t tool;
  if (I(1166) == 2 || I(1166) == 3) {
    const int head = lppmsc.at(runflag::kSecondHead) ? 1 : 0;
    rmrgdt.head_time[head] += t;
    rmtdat.machining_time = rmrgdt.base_time + std::max(rmrgdt.head_time[0], rmrgdt.head_time[1]);
    tool = ippmsc.at(runflag::kToolNumber);
  } else {
    rmtdat.machining_time += t;
    tool = ippmsc.at(runflag::kToolNumber);
  }
  if (tool >= 1 && tool <= 200) rppmsc.at(runflag::kToolTimes + tool - 1) += t;
}

// The distance of the point v from the axis 1 (X), 2 (Y) or 3 (Z) through the origin, from
// the origin for any other axis: the coordinate along the axis taken as 0, whose square adds
// nothing (+0 to a sum of squares), so it is left out.
[[gnu::always_inline]] inline double radius_about(const double* v, int32_t axis) {
  switch (axis) {
    case 1: return std::sqrt(v[1] * v[1] + v[2] * v[2]);
    case 2: return std::sqrt(v[0] * v[0] + v[2] * v[2]);
    case 3: return std::sqrt(v[0] * v[0] + v[1] * v[1]);
    default: return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  }
}

// The lengths along the rotary moves of the block (part, 0 for an axis that does not turn)
// for the spindle axis k.
[[gnu::always_inline]] inline void rotary_parts(int32_t k, double* part) {
#pragma GCC unroll 2
  for (int j = 0; j < 2; ++j) {
    const double delta = rmtdat.rotary_travel[j];
    if (delta == 0.0) continue;
    const int32_t kind = I(4 + j);
    const int32_t axis = I(2 + j);
    if (kind == 0 || kind == 1) {
      if (I(2132) == 0) {
        double rho;
        if (lmtdat.wrap) {
          rho = rmtdat.wrap_diameter;
        } else {
          rho = (radius_about(rmtdat.cl_point, axis) + radius_about(rmtdat.prev_cl_point, axis)) / 2.0;
        }
        rmtdat.rotary_feed_radius = rho;
        part[j] = std::fabs(delta * rho * kDegreesToRadians);
      } else if (R(1211 + j + 1) != 0.0) {
        part[j] = std::fabs(delta) / R(1211 + j + 1);
      }
    } else if (kind == 2 || kind == 3) {
      if (I(2132) == 0) {
        const double along = k >= 1 && k <= 3 ? rmtdat.tool_offset[k - 1] : 0.0;
        const double rho = I(2134) == 0 ? along + M(44) : M(44);
        part[j] = std::fabs(delta * rho * kDegreesToRadians);
      } else if (R(1211 + j + 1) != 0.0) {
        part[j] = std::fabs(delta) / R(1211 + j + 1);
      }
    }
  }
}

// The travel from D (the start) to a in part coordinates: both ends converted back with
// their rotary angles. Out of line: the common case needs none of its room.
void part_travel(const double* a, double* D);

// discal: the length of the move from b to a (see motion.h).
[[gnu::always_inline]] inline void move_length(int32_t mode, const double* a, const double* b, double& d) {
  double D[3] = {b[0], b[1], b[2]};
  const int32_t k = I(1079);
  if (k >= 1 && k <= 3) D[k - 1] = rmtdat.last_axis[k - 1];
  if (I(2131) == 0 || mode != 0) {
    for (int j = 0; j < 3; ++j) D[j] = a[j] - D[j];
  } else {
    part_travel(a, D);
  }
  if (mode != 0) {
    if (mode == 1) D[1] = D[2] = 0.0;
    else if (mode == 2) D[0] = D[2] = 0.0;
    else if (mode == 3) D[0] = D[1] = 0.0;
    else if (mode == 4 && k >= 1 && k <= 3) D[k - 1] = 0.0;
  }
  if (I(1032) == 2) D[2] = 0.0;
  const double ll = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
  rmtdat.move_length = ll;
  d = ll;
  if (mode != 0) return;
  // Without rotary travel in the block both parts are 0, and each kind of length below is the
  // square root of 0 + ll * ll: ll itself where its square is a normal number (the rounded
  // square root of a rounded square gives the value back in binary arithmetic), and 0 for 0.
  const bool turns = rmtdat.rotary_travel[0] != 0.0 || rmtdat.rotary_travel[1] != 0.0;
  // Quiet compares: a length that is not a number takes the full way, as before, and traps
  // nowhere here.
  if (!turns && (ll == 0.0 || (std::isgreaterequal(ll, 0x1p-500) && std::islessequal(ll, 0x1p500)))) return;
  double part[2] = {0.0, 0.0};
  if (turns) rotary_parts(k, part);
  switch (I(2133)) {
    case 1: d = ll; break;
    case 2: {
      const double big = std::max(part[0], part[1]);
      d = std::sqrt(big * big + ll * ll);
      break;
    }
    default: d = std::sqrt(part[0] * part[0] + part[1] * part[1] + ll * ll); break;
  }
  rmtdat.move_length = d;
}

// setime: the time of the block by its kind, added to the totals.
[[gnu::always_inline]] inline void block_time() {
  double t = 0.0;
  const int32_t type = icycdt.cycle_type;
  if (type >= 6 && type <= 9) {
    puntim(t);
  } else if (lppmsc.at(runflag::kTimeMode)) {
    cytime(t);
  } else if (lmtdat.rapid) {
    if (M(6) > 0.0) t = rmtdat.move_length / M(6);
  } else if (lspndt.css && I(1028) == 2) {
    sfmtim(t);
  } else if (time_feed() > 0.0) {
    t = rmtdat.move_length / time_feed();
  } else if (M(6) > 0.0) {
    t = rmtdat.move_length / M(6);
  }
  add_time(t);
}

}  // namespace machining_time

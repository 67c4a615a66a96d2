// The blocks of a linear move (linmot) as an inline body, for the dispatcher that makes one
// on nearly every point without a further call, and for linmot itself in moves.cpp.
#pragma once

#include <cmath>
#include <cstdint>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"

namespace linear_moves {

// Force flag of the third linear axis written with selector t (1 Z, 2 W, 3 V).
inline int32_t& third_flag(int32_t t) { return L(kRegisterFlag + third_axis_register(t)); }

struct Axes {
  bool move[3] = {false, false, false};
  int n = 0;
};

inline void force_moving(const Axes& a, int32_t t) {
  if (a.move[0]) L(893) = 1;
  if (a.move[1]) L(894) = 1;
  if (a.move[2]) third_flag(t) = 1;
}

inline void clear_linear(int32_t t) {
  L(893) = 0;
  L(894) = 0;
  third_flag(t) = 0;
}

// The rotary choice of the codes with a 5th axis: the clamp kind of the block and whether
// a clamp call is due when no rotary axis turns.
inline void rotary_choice(bool fourth, bool fifth, bool fallback) {
  if (fourth && fifth) aclamp(3);
  else if (fourth) aclamp(1);
  else if (fifth) aclamp(2);
  else if (fallback) aclamp(4);
}

// linmot: the blocks of a linear move in the axis-motion order (see motion.h).
[[gnu::always_inline]] inline void linear_move(int32_t x, int32_t y, int32_t t, int32_t r) {
  align();
  if (lmtdat.cycle) {
    if (x == 0) L(893) = 0;
    if (y == 0) L(894) = 0;
    if (t == 0) L(895) = L(900) = L(901) = 0;
  }
  const int32_t tsel = t == 0 ? I(6) : t;  // the third axis's address when t is 0
  const double e = power_of_ten(-(I(214) + 2));
  Axes a;
  // An axis moves when it may and it is forced or travels at least M(41) from its last
  // position (the spindle axis from its last axis value).
  const int32_t spindle = I(1079);
  const double tolerance = M(41);
  auto moves = [&](int k, bool allowed, int32_t forced) {
    if (!allowed) return false;
    const double ref = k + 1 == spindle ? rmtdat.last_axis[k] : rmtdat.prev_output_point[k];
    return std::fabs(rmtdat.output_point[k] - ref) + e >= tolerance || forced != 0;
  };
  a.move[0] = moves(0, x == 1, L(893));
  a.move[1] = moves(1, y == 1, L(894));
  a.move[2] = moves(2, t != 0, third_flag(tsel));
  a.n = int{a.move[0]} + int{a.move[1]} + int{a.move[2]};
  bool may4 = false, may5 = false;
  if (I(1) != 0) {
    if ((r == 1 || r == 3) && I(895) == 1 && I(2) != 0) {
      may4 = true;
      if (I(2159) == 1) L(909) = 1;
    }
    if ((r == 2 || r == 3) && I(896) == 1 && I(3) != 0) {
      may5 = true;
      if (I(2160) == 1) L(910) = 1;
    }
  }
#pragma GCC unroll 3
  for (int k = 0; k < 3; ++k) {
    const double v = rmtdat.output_point[k];
    if (v < rmtdat.min_travel[k]) rmtdat.min_travel[k] = v;
    else if (v > rmtdat.max_travel[k]) rmtdat.max_travel[k] = v;
  }
  int32_t order = I(1032);
  if (order < 1 || order > 15) {
    // An axis-motion order the machine data cannot have: the move is not lost, it is
    // written with all axes in one block.
    block_sink().message(8, 0);
    order = 7;
  }
  if (order >= 1 && order <= 7) {
    // The rotary axes first, each in a block of its own, without the linear axes' force
    // flags (put back after them: with no rotary axis to move they stay as they are).
    if (may4 || may5) {
      const int32_t saved[3] = {L(893), L(894), third_flag(tsel)};
      clear_linear(tsel);
      if (may4) {
        rotset(1);
        if (L(909)) {
          aclamp(1);
          linout(0, 0, 0);
        }
      }
      if (may5) {
        rotset(2);
        if (L(910)) {
          aclamp(2);
          linout(0, 0, 0);
        }
      }
      L(893) = saved[0];
      L(894) = saved[1];
      third_flag(tsel) = saved[2];
    }
    const bool mx = a.move[0], my = a.move[1], mt = a.move[2];
    switch (order) {
      case 1:
        L(894) = 0;
        third_flag(tsel) = 0;
        if (mx) { aclamp(4); linout(x, 0, 0); }
        if (my) { L(894) = 1; aclamp(4); linout(0, y, 0); }
        if (mt) { third_flag(tsel) = 1; aclamp(4); linout(0, 0, t); }
        break;
      case 2:
        if (mx || my) { aclamp(4); linout(x, y, 0); }
        break;
      case 3:
        third_flag(tsel) = 0;
        if (mx || my) { aclamp(4); linout(x, y, 0); }
        if (mt) { third_flag(tsel) = 1; aclamp(4); linout(0, 0, t); }
        break;
      case 4:
        L(894) = 0;
        if (mx || mt) { aclamp(4); linout(x, 0, t); }
        if (my) { L(894) = 1; aclamp(4); linout(0, y, 0); }
        break;
      case 5:
        L(893) = 0;
        if (my || mt) { aclamp(4); linout(0, y, t); }
        if (mx) { L(893) = 1; aclamp(4); linout(x, 0, 0); }
        break;
      case 6:
        if (a.n == 3) {
          third_flag(tsel) = 0;
          aclamp(4);
          linout(x, y, 0);
          third_flag(tsel) = 1;
          linout(0, 0, t);
        } else if (a.n > 0) {
          aclamp(4);
          linout(x, y, t);
        }
        break;
      case 7:
        if (a.n > 0) { aclamp(4); linout(x, y, t); }
        break;
    }
  } else if (order >= 8 && order <= 15) {
    bool fourth = false, fifth = false;
    if (may4) {
      rotset(1);
      fourth = L(909) != 0;
    }
    if (may5) {
      rotset(2);
      fifth = L(910) != 0;
    }
    const int m = a.n + (fourth ? 1 : 0) + (fifth ? 2 : 0);
    switch (order) {
      case 8:
        third_flag(tsel) = 0;
        aclamp(fourth ? 1 : 4);
        if (a.move[0] || a.move[1] || fourth) linout(x, y, 0);
        if (a.move[2]) { aclamp(4); third_flag(tsel) = 1; linout(0, 0, t); }
        break;
      case 9:
        clear_linear(tsel);
        if (fourth) { aclamp(1); linout(0, 0, 0); }
        if (a.n > 0) { aclamp(4); force_moving(a, tsel); linout(x, y, t); }
        break;
      case 10:
        if (fourth && a.n == 3) {
          aclamp(1);
          third_flag(tsel) = 0;
          linout(x, y, 0);
          aclamp(4);
          third_flag(tsel) = 1;
          linout(0, 0, t);
        } else if (a.n > 0 || fourth) {
          aclamp(fourth ? 1 : 4);
          linout(x, y, t);
        }
        break;
      case 11:
        if (a.n > 0 || fourth) { aclamp(fourth ? 1 : 4); linout(x, y, t); }
        break;
      case 12:
        clear_linear(tsel);
        rotary_choice(fourth, fifth, false);
        if (fourth || fifth) linout(0, 0, 0);
        if (a.n > 0) { aclamp(4); force_moving(a, tsel); linout(x, y, t); }
        break;
      case 13:
        if (m > 3) {
          rotary_choice(fourth, fifth, false);
          clear_linear(tsel);
          linout(0, 0, 0);
          if (a.n > 0) aclamp(4);
          force_moving(a, tsel);
          linout(x, y, t);
        } else if (m > 0) {
          rotary_choice(fourth, fifth, true);
          linout(x, y, t);
        }
        break;
      case 14:
        if (m == 6) {
          aclamp(2);
          clear_linear(tsel);
          L(909) = 0;
          linout(0, 0, 0);
          aclamp(1);
          L(909) = 1;
          L(893) = L(894) = 1;
          third_flag(tsel) = 1;
          linout(x, y, t);
        } else if (m > 0) {
          rotary_choice(fourth, fifth, true);
          linout(x, y, t);
        }
        break;
      case 15:
        if (m > 0) { rotary_choice(fourth, fifth, true); linout(x, y, t); }
        break;
    }
  }
  L(573) = 0;
  if (L(814)) rtrdhd();
}

}  // namespace linear_moves

// Linear and rapid moves: which axes move, and the blocks of a move in the order the
// machine allows (the axis-motion order I(1032)); a rapid in one block or in two (the
// spindle axis apart from the plane axes).
#include <cmath>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/shar/byte_helpers.h"

namespace {

// Force flag of the third linear axis written with selector t (1 Z, 2 W, 3 V).
int32_t& third_flag(int32_t t) { return L(kRegisterFlag + third_axis_register(t)); }

struct Axes {
  bool move[3] = {false, false, false};
  int n = 0;
};

void force_moving(const Axes& a, int32_t t) {
  if (a.move[0]) L(893) = 1;
  if (a.move[1]) L(894) = 1;
  if (a.move[2]) third_flag(t) = 1;
}

void clear_linear(int32_t t) {
  L(893) = 0;
  L(894) = 0;
  third_flag(t) = 0;
}

// The rotary choice of the codes with a 5th axis: the clamp kind of the block and whether
// a clamp call is due when no rotary axis turns.
void rotary_choice(bool fourth, bool fifth, bool fallback) {
  if (fourth && fifth) aclamp(3);
  else if (fourth) aclamp(1);
  else if (fifth) aclamp(2);
  else if (fallback) aclamp(4);
}

}  // namespace

void linmot(int32_t x, int32_t y, int32_t t, int32_t r) {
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

void rapmot() {
  imtdat.rapid_moves = 0;
  lmtdat.rapid = 1;
  if (L(687)) {
    lmtdat.event_rapid = 1;
    lmtdat.rapid = 0;
  }
  const int32_t k = I(1079) >= 1 && I(1079) <= 3 ? I(1079) : 3;
  double* out = rmtdat.output_point;
  if (L(1) && I(1) != 0) {
    const double s = 1.0 - 2.0 * I(2157);
    rmtdat.rapid_spindle_travel = (out[k - 1] - rmtdat.last_axis[k - 1]) * s;
    const double rounded[3] = {rnd(out[0], I(214)), rnd(out[1], I(215)), rnd(out[2], I(216))};
    discal(4, rounded, rmtdat.prev_output_point, rmtdat.rapid_plane_distance);
    if (rmtdat.rapid_spindle_travel > 0.0) {
      // Retract: the spindle axis first.
      double kept = 0.0;
      const bool aside = I(2159) == 1 || I(2160) == 1;
      if (aside) {
        kept = rmtdat.rapid_plane_distance;
        rmtdat.rapid_plane_distance = 0.0;
      }
      if (L(689)) rmtdat.corner_cosine = 0.0;
      if (lmtdat.full_position) lmtdat.spindle_block = 1;
      synout(I(8010));
      zout(out[k - 1]);
      lmtdat.spindle_block = 0;
      if (L(689)) lmtdat.corner_again = 1;
      if (lmtdat.full_position) {
        lmtdat.full_position = 0;
        lmtdat.full_position_in_rapid = 1;
      }
      if (lmtdat.full_position_in_rapid) {
        if (k != 1) L(893) = 1;
        if (k != 2) L(894) = 1;
        if (k != 3) third_flag(I(6)) = 1;
        if (L(724)) {
          if (I(895) == 1) L(909) = 1;
          if (I(896) == 1) L(910) = 1;
        }
      }
      if (aside) rmtdat.rapid_plane_distance = kept;
      synout(I(8010));
      xyout(out);
    } else {
      // Plunge: the plane first.
      if (L(689)) rmtdat.corner_cosine = 0.0;
      lmtdat.spindle_block = 0;
      synout(I(8010));
      xyout(out);
      if (L(689)) lmtdat.spindle_block = 1;
      if (lmtdat.full_position) {
        lmtdat.full_position = 0;
        lmtdat.full_position_in_rapid = 1;
      }
      if (lmtdat.full_position_in_rapid) {
        if (k == 1) L(893) = 1;
        else if (k == 2) L(894) = 1;
        else third_flag(I(6)) = 1;
      }
      rmtdat.rapid_plane_distance = 0.0;
      synout(I(8010));
      zout(out[k - 1]);
      lmtdat.spindle_block = 0;
    }
    lmtdat.full_position_in_rapid = 0;
  } else {
    if (L(689)) slomot();
    synout(I(8010));
    linmot(1, 1, I(6), 3);
  }
  rmtdat.last_axis[k - 1] = out[k - 1];
  rmtdat.machine_point[k - 1] = out[k - 1];
  movf(6, rmtdat.cl_point, rmtdat.prev_cl_point);
  movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
  movf(3, out, rmtdat.prev_output_point);
  clrflg();
}

void xyout(const double* p) {
  if (lmtdat.full_position && lmtdat.full_position_in_rapid && std::fabs(rmtdat.rapid_plane_distance) < M(41))
    return;
  lmtdat.rapid = 1;
  int32_t f[3] = {0, 0, 0};
  for (int k = 1; k <= 3; ++k) {
    if (k == I(1079)) continue;
    rmtdat.output_point[k - 1] = p[k - 1];
    f[k - 1] = 1;
  }
  linmot(f[0], f[1], f[2], 3);
  ++imtdat.rapid_moves;
}

void zout(double v) {
  const bool both = lmtdat.full_position && lmtdat.full_position_in_rapid;
  if ((both && std::fabs(rmtdat.rapid_spindle_travel) < M(41)) || I(6) == 0) return;
  lmtdat.rapid = 1;
  const int32_t r = (!both && rmtdat.rapid_plane_distance < M(41)) ? 3 : 0;
  const int32_t k = I(1079) >= 1 && I(1079) <= 3 ? I(1079) : 3;
  rmtdat.output_point[k - 1] = v;
  linmot(k == 1 ? 1 : 0, k == 2 ? 1 : 0, k == 3 ? I(6) : 0, r);
  ++imtdat.rapid_moves;
}

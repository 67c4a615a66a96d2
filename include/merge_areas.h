// Per-head save areas of a merging lathe: what each of the two heads keeps of the motion
// state, the run rows, the machine data, the output registers, the address names and the
// function codes while the other head's records are processed. Plain data, copied whole;
// savmrg fills a head's set, resmrg puts it back (post/run/merge.cpp).
#pragma once

#include <cstdint>
#include <type_traits>

#include "include/motion_state.h"
#include "include/output_state.h"

// Elements of the run rows that belong to a head (1-based element numbers). The axis code
// lists and the feed state (ippmsc 2..6, 11, 12..22, 29..34), the tool in use of the head
// (ippmsc 68), the run reals of the feed and spindle (rppmsc), the pending absolute and
// incremental output switches (lppmsc 101, 108), the thread and feed flags and the feed per
// revolution of the programmed feed (lppmsc 134).
inline constexpr int kMergeSavedIppmsc[] = {29, 30, 31, 32, 33, 34, 11, 2,  3,  4,  5,  6,
                                            12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 68};
inline constexpr int kMergeSavedRppmsc[] = {411, 412, 413, 414, 415, 416, 405, 406, 407, 408,
                                            409, 430, 422, 423, 424, 425, 439, 440};
inline constexpr int kMergeSavedLppmsc[] = {101, 108, 15, 98, 16, 17, 21, 8, 9, 134};
inline constexpr int kMergeSavedIppmscCount = sizeof kMergeSavedIppmsc / sizeof kMergeSavedIppmsc[0];
inline constexpr int kMergeSavedRppmscCount = sizeof kMergeSavedRppmsc / sizeof kMergeSavedRppmsc[0];
inline constexpr int kMergeSavedLppmscCount = sizeof kMergeSavedLppmsc / sizeof kMergeSavedLppmsc[0];
inline constexpr int kFunctionGroups = 100;
inline constexpr int kAddressNameLength = 12;

// Integers of one head.
struct imrsav_head {
  int32_t rapid_moves;                       // imtdat element 2
  int32_t run[kMergeSavedIppmscCount];       // ippmsc, in the order of kMergeSavedIppmsc
  int32_t dwell_kind;                        // I(1028)
  int32_t adjust_number;                     // R(49), truncated
  int32_t item_83;                           // R(83), truncated
  int32_t adjust_maximum;                    // R(34), truncated
  int32_t adjust_minimum;                    // R(35), truncated
  int32_t run_427;                           // rppmsc element 427, truncated
  int32_t code_in_force[kFunctionGroups];    // I(7904 + g) of each functional group g
  int32_t code_active[kFunctionGroups];      // I(5273 + code) of that code (0 when none)
  icircl_area circle_area;                   // the circle set-up of the head
};

// Logicals of one head (0 or 1).
struct lmrsav_head {
  int32_t circle;               // lmtdat 1
  int32_t restate_motion_code;  // lmtdat 17
  int32_t circles_suppressed;   // lmtdat 2
  int32_t feed_restate;         // lmtdat 6
  int32_t rapid;                // lmtdat 14
  int32_t thread;               // lmtdat 5
  int32_t from_seen;            // lmtdat 7
  int32_t run[kMergeSavedLppmscCount];  // lppmsc, in the order of kMergeSavedLppmsc
  int32_t incremental;          // L(438)
  int32_t item_430;             // L(430)
  int32_t output_flags[kNumRegisters];  // L(893..967)
  int32_t home_defined;         // GOHOME: the home point of this head is defined
  lcircl_area circle_area;      // the circle's straight pieces and its helix shift
};

// Reals of one head.
struct rmrsav_head {
  double cl_point[6];
  double machine_point[5];
  double prev_cl_point[6];
  double prev_machine_point[5];
  double from_point[6];          // rmtdat 23..28
  double output_point[3];        // rmtdat 29..31
  double prev_output_point[3];   // rmtdat 34..36
  double tool_offset[3];         // rmtdat 39..41
  double origin[3];              // rmtdat 42..44
  double trans[3];               // rmtdat 45..47
  double run[kMergeSavedRppmscCount];  // rppmsc, in the order of kMergeSavedRppmsc
  double feed;                   // M(1)
  double register_current[kNumRegisters];
  double register_last[kNumRegisters];
  rcircl_area circle_area;       // the circle record and the prepared circle of the head
};

// Address names of one head (blank-padded, 12 characters each but C(88), 1).
struct cmrsav_head {
  char register_names[kNumRegisters][kAddressNameLength];  // C(9..83)
  char feed_names[3][kAddressNameLength];                  // C(105), C(106), C(107)
  char lead_name[kAddressNameLength];                      // C(93), the thread variable lead
  char sequence_letter;                                    // C(88)
};

struct imrsav_area { imrsav_head head[2]; };
struct lmrsav_area { lmrsav_head head[2]; };
struct rmrsav_area { rmrsav_head head[2]; };
struct cmrsav_area { cmrsav_head head[2]; };

static_assert(std::is_trivially_copyable_v<imrsav_area> && std::is_trivially_copyable_v<lmrsav_area> &&
              std::is_trivially_copyable_v<rmrsav_area> && std::is_trivially_copyable_v<cmrsav_area>);

extern imrsav_area imrsav;
extern lmrsav_area lmrsav;
extern rmrsav_area rmrsav;
extern cmrsav_area cmrsav;

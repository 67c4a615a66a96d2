// State areas of the motion processor: motion, circle, cycle, spindle and wire-EDM state.
// Plain data: the merging lathe saves and restores them per head by copying them whole.
// Integers and logicals are 32-bit (a logical holds 0 or 1), reals are doubles; the
// comments give each field's 1-based element number in the area's element width.
#pragma once

#include <cstdint>
#include <type_traits>

struct rmtdat_area {
  double cl_point[6];                 // 1..6 x, y, z, i, j, k in part coordinates
  double machine_point[5];            // 7..11 X, Y, Z, 4th, 5th angle
  double prev_cl_point[6];            // 12..17
  double prev_machine_point[5];       // 18..22
  double from_point[6];               // 23..28 the CL point of the last FROM
  double output_point[5];             // 29..33 the coordinates about to be written
  double prev_output_point[5];        // 34..38
  double tool_offset[3];              // 39..41 set by LOAD and TURRET
  double origin[3];                   // 42..44 set by ORIGIN
  double trans[3];                    // 45..47 set by TRANS
  double move_length;                 // 48
  double last_axis[3];                // 49..51 last X, Y and third-axis values written
  double spindle_axis_end;            // 52
  double machining_time;              // 53 minutes
  double rapid_plane_distance;        // 54
  double rapid_spindle_travel;        // 55
  double retract[3];                  // 56..58 a point that stays (0, 0, 0)
  double clearance[5];                // 59..63 plane normal (3), distance, Z level
  double rotate_direction[2];         // 64..65 0 none, +1/-1 sense, 2 absolute
  double rotary_offset[2];            // 66..67 4th and 5th angle offsets
  double rotary_travel[2];            // 68..69 degrees turned in the block
  double rotate_angle[2];             // 70..71 written by ROTATE
  double wrap_start_angle;            // 72
  double wrap_diameter;               // 73
  double wrap_step;                   // 74 largest rotary step of one wrapped block
  double rotary_feed_radius;          // 75
  double rapid_feed;                  // 76
  double edm_data[48];                // 77..124 wire-EDM lead-in and compensation buffers
  double corner_cosine;               // 125
  double corner_feed;                 // 126
  double direction_now[3];            // 127..129
  double direction_next[3];           // 130..132
  double tool_offset_code;            // 133 T-word value of tool and offset register
  double conversion_offset[2];        // 134..135 angle offsets of the last conversion
  double cycle_value;                 // 136
  double min_travel[5];               // 137..141
  double max_travel[5];               // 142..146
  double rotary_travel_reference[2];  // 147..148
  double unrounded_machine_point[5];  // 149..153 machine point before locking and rounding
};

struct imtdat_area {
  int32_t point_index;          // 1 position of the current point within the record's reals
  int32_t rapid_moves;          // 2 rapid sub-moves made for the current record
  int32_t reals_per_point;      // 3 3 or 6
  int32_t clearance_kind;       // 4 0 none, 1 plane, 2 Z level
  int32_t rotate_reference;     // 5 used by SET and ROTATE
  int32_t rotate_words[10];     // 6..15 ROTATE word list: 4th-axis word, 5th-axis word, TABLE,
                                //   ATANGL, INCR, CLW, CCLW, ABSOL, COMBIN, ROTREF
  int32_t wrap_rotary_axis;     // 16 1 the 4th, 2 the 5th axis
  int32_t wrap_linear_axis;     // 17 1 X, 2 Y, 3 Z
  int32_t rapid_set[3];         // 18..20 used by the feed routines
  int32_t solution_chosen;      // 21 0 none, 1 or 2
  int32_t cutcom_off_position;  // 22 file position of the CUTCOM/OFF found ahead
  int32_t edm_state[8];         // 23..30 wire-EDM compensation state
};

struct lmtdat_area {
  int32_t circle;                  // 1 the motion is a circle
  int32_t circles_suppressed;      // 2 circles written as lines
  int32_t cycle;                   // 3 a canned cycle is in force
  int32_t multi_axis;              // 4 the points carry a tool axis
  int32_t thread;                  // 5 lathe threading is in force
  int32_t feed_restate;            // 6 the feed word is written at the next feed move
  int32_t from_seen;               // 7
  int32_t full_position;           // 8 the next motion writes every axis word
  int32_t rotate_flags[3];         // 9..11
  int32_t wrap;                    // 12
  int32_t cycle_code_check;        // 13
  int32_t rapid;                   // 14
  int32_t cycle_start;             // 15
  int32_t linearisation;           // 16
  int32_t restate_motion_code;     // 17
  int32_t lock[2];                 // 18..19 4th lock, 5th lock
  int32_t rotary_in_block;         // 20
  int32_t rotary_conversion[3];    // 21..23
  int32_t rapid_feed_word;         // 24
  int32_t rapid_letter;            // 25
  int32_t slash;                   // 26
  int32_t event_rapid;             // 27
  int32_t span_given;              // 28
  int32_t corner_again;            // 29
  int32_t spindle_block;           // 30
  int32_t full_position_in_rapid;  // 31
  int32_t head_flags[3];           // 32..34
  int32_t tool_axis_set;           // 35
  int32_t thread_check;            // 36
  int32_t polar_mode;              // 37 production centre in polar coordinates
  int32_t clamp_states[3];         // 38..40
  int32_t rotary_reposition;       // 41 repositioning for a solution change allowed
  int32_t from_record;             // 42
  int32_t rapid_letter_in_force;   // 43
  int32_t from_in_progress;        // 44
  int32_t cutcom_off_ahead;        // 45
  int32_t stan_pending;            // 46
  int32_t edm_compensation[2];     // 47..48
  int32_t rotary_travel_pending[2];  // 49..50
};

struct cmoton_area {
  char rapid_letter[12];  // the rapid letter of the selected rapid set
};

struct icircl_area {
  int32_t plane;        // 1 normal axis of the plane of interpolation, 0 none
  int32_t boundaries;   // 2
  int32_t extra_spans;  // 3
  int32_t state;        // 4 result of the set-up
  int32_t full_turns;   // 5
};

struct lcircl_area {
  int32_t lead_in_line;   // 1
  int32_t lead_out_line;  // 2
  int32_t helix_shift;    // 3
};

struct rcircl_area {
  double tool_shape[7];      // 1..7 tool-shape record of subtype 6
  double centre_m[3];        // 8..10
  double centre[3];          // 11..13 as read
  double axis[3];            // 14..16 as read
  double radius;             // 17 as read
  double radius_used;        // 18
  double quad_points[5][3];  // 19..33 columns 1..5 of three coordinates
  double start_vec_copy[3];  // 34..36
  double start_angle;        // 37
  double start_vec[3];       // 38..40
  double end_vec[3];         // 41..43
  double start_point[6];     // 44..49
  double end_point[6];       // 50..55
  double rise_per_radian;    // 56
  double direction;          // 57 +1 clockwise, -1 counter-clockwise
  double unit_axis[3];       // 58..60
  double span_angle;         // 61
  double end_radius;         // 62
  double tool_shape_a[4];    // 63..66 subtype 4
  double tool_shape_b[4];    // 67..70 subtype 5
  double swept;              // 71
  double spare;              // 72 not read by any routine; 1.0 at start
};

struct icycdt_area {
  int32_t cycle_words[11];     // 1..11 OFF ON DRILL BORE TAP MILL MANUAL STEP SCALOP PUNCH AVOID
  int32_t drill_words[9];      // 12..20 DWELL REV DEEP BRKCHP STEP CSINK CSKDIA TLANGL HOLDIA
  int32_t bore_words[6];       // 21..26 DWELL REV DRAG NODRAG MANUAL BACK
  int32_t tap_words[3];        // 27..29 CLW CCLW DWELL
  int32_t word_index;          // 30
  int32_t value_position;      // 31
  int32_t cycle_type;          // 32
  int32_t position_code;       // 33
  int32_t subtype;             // 34
  int32_t punch_state;         // 35
  int32_t nibble_state;        // 36
  int32_t parameter_words[14];  // 37..50 OPTION RAPTO FEDTO RTRCTO IPM IPR MMPM MMPR TPI
                                //   DIAMTR CAM DWELL REV ATANGL
  int32_t punch_codes[20];     // 51..70
  int32_t saved_nibble_state;  // 71
  int32_t saved_punch_state;   // 72
};

struct lcycdt_area {
  int32_t countersink;        // 1
  int32_t dwell_revolutions;  // 2
  int32_t retract_given;      // 3
  int32_t restart;            // 4
  int32_t dwell_given;        // 5
  int32_t holdia_given;       // 6
  int32_t rtrcto_auto;        // 7
  int32_t cam_given;          // 8
  int32_t punch_angle_given;  // 9
  int32_t retracted;          // 10
  int32_t avoid;              // 11
  int32_t simulated;          // 12
  int32_t rapout;             // 13
  int32_t norevr;             // 14
  int32_t second_clearance;   // 15
  int32_t flag16;             // 16 cleared only
  int32_t iso_clearance;      // 17
};

struct rcycdt_area {
  double feed;              // 1
  double rapto;             // 2
  double fedto;             // 3
  double rtrcto;            // 4
  double holdia;            // 5
  double unused6;           // 6
  double cskdia;            // 7
  double tlangl;            // 8
  double cam;               // 9
  double step[2];           // 10..11
  double dwell;             // 12
  double deep;              // 13
  double tpi;               // 14
  double clearance_level;   // 15 R
  double retract_level;     // 16 T
  double bottom_level;      // 17 F
  double hole[3];           // 18..20
  double nibble_step;       // 21
  double diamtr;            // 22
  double nodrag;            // 23
  double back;              // 24
  double punch_angle;       // 25
  double orient_angle;      // 26
  double nodrag_shift;      // 27
  double iso_clearance;     // 28
};

struct ispndt_area {
  int32_t range;         // 1 1..I(707)
  int32_t words[17];     // 2..18 SPINDL minor words
};

struct lspndt_area {
  int32_t on;            // 1
  int32_t css;           // 2 constant surface speed on
};

struct rspndt_area {
  double unused1;        // 1
  double last_range;     // 2
  double css_radius;     // 3
  double word_value;     // 4 what the S word carries
  double rpm;            // 5
  double unused6;        // 6
  double unused7;        // 7
  double surface_speed;  // 8
};

struct ledmdt_area {
  int32_t inclination_set_up;     // 1
  int32_t inclination_written;    // 2
  int32_t first_block_written;    // 3
  int32_t v_written;              // 4
  int32_t u_written;              // 5
  int32_t wire_height_stated;     // 6
};

struct redmdt_area {
  double move_direction[3];   // 1..3
  double work[3];             // 4..6
  double wire_direction[3];   // 7..9
  double move_vector[3];      // 10..12
  double unit_move[3];        // 13..15
  double angle_work[3];       // 16..18
  double uv_rounded[2];       // 19..20
};

static_assert(sizeof(rmtdat_area) == 153 * 8);
static_assert(sizeof(imtdat_area) == 30 * 4);
static_assert(sizeof(lmtdat_area) == 50 * 4);
static_assert(sizeof(rcircl_area) == 72 * 8);
static_assert(sizeof(icycdt_area) == 72 * 4);
static_assert(sizeof(lcycdt_area) == 17 * 4);
static_assert(sizeof(rcycdt_area) == 28 * 8);
static_assert(sizeof(ispndt_area) == 18 * 4);
static_assert(sizeof(rspndt_area) == 8 * 8);
static_assert(sizeof(redmdt_area) == 20 * 8);
static_assert(std::is_trivially_copyable_v<rmtdat_area> && std::is_standard_layout_v<rmtdat_area>);
static_assert(std::is_trivially_copyable_v<rcircl_area> && std::is_standard_layout_v<rcircl_area>);

extern rmtdat_area rmtdat;
extern imtdat_area imtdat;
extern lmtdat_area lmtdat;
extern cmoton_area cmoton;
extern icircl_area icircl;
extern lcircl_area lcircl;
extern rcircl_area rcircl;
extern icycdt_area icycdt;
extern lcycdt_area lcycdt;
extern rcycdt_area rcycdt;
extern ispndt_area ispndt;
extern lspndt_area lspndt;
extern rspndt_area rspndt;
extern ledmdt_area ledmdt;
extern redmdt_area redmdt;

// Copied whole per head on a merging lathe.
static_assert(std::is_trivially_copyable_v<imtdat_area> && std::is_trivially_copyable_v<lmtdat_area> &&
              std::is_trivially_copyable_v<icycdt_area> && std::is_trivially_copyable_v<lcycdt_area> &&
              std::is_trivially_copyable_v<rcycdt_area> && std::is_trivially_copyable_v<ispndt_area> &&
              std::is_trivially_copyable_v<lspndt_area> && std::is_trivially_copyable_v<rspndt_area> &&
              std::is_trivially_copyable_v<ledmdt_area> && std::is_trivially_copyable_v<redmdt_area> &&
              std::is_trivially_copyable_v<icircl_area> && std::is_trivially_copyable_v<lcircl_area>);

// The post-word handlers that the dispatcher (post/run/dispatch.h) calls, by the names of
// their modules.
//
// What every handler does besides what is said below: it reads the current post-command
// record (iclrdt, rclrdt) through words.h and the machine data; it gives its numbered
// messages with pp_error; it writes its NC blocks through the block builder, setting the
// output registers (xcomon) with their flags L(892 + r), switching function codes on
// (flgset) and writing a block with setup. "r:" names the other areas a handler reads, "w:"
// those it writes (toolrun and hwords are include/post_words.h, outrun the block builder's
// run state, the motion areas include/motion_state.h, the run rows include/run_state.h).
// The handlers that take status set it to 0, or to what a machine-data switch within the
// run gave (the run then ends).
#pragma once

#include <cstdint>

// END (kind 1) and REWIND (kind 2): the high-speed mode left, the end codes and user texts
// of event 2, and by the record after it (read ahead) the end of the tape and a reload of
// the machine data for a new part. r: the CL file ahead. w: hwords.new_section,
// lclrdt.startup_pending; the machine data on a reload.
void endsb(int32_t kind, int32_t& status);
// STOP: the stop code in a code block.
void stop();
// OPSTOP: the optional stop code (or the stop code block-deleted). r, w: outrun.optional_skip
// (for the block alone).
void opstop();
// HELIX: the pitch R(1088) and angle R(1089) of the helical moves from PITCH, ATANGL, REV and
// DEPTH; L(680) when the helix is whole.
void helix();
// RAPID: the next motion is a rapid move. w: lmtdat.rapid (and its event), hwords.rapid_next.
void rapid();
// SWTCH: the switch value (register 28) in a block, or with L(467) for the next block. w:
// lppmsc (switch given).
void swtch();
// RETRCT: a full retract to the tool-change length, a retract plane or a Z value, written as
// a spindle-axis move. r, w: hwords (the retract), rmtdat (the machine and output point).
void rtrct();
// POWER: the power value (register 26) or the power codes.
void powr();
// FLUSH: the flushing codes and pressure (register 25).
void fflush();
// UNLOAD/WIRE: the unload-wire code. w: hwords (wire loaded and threaded).
void unload();
// ZERO: the zero codes, ZERO/n the zero-point code text, and the axis words given. r: the
// axis word lists of ippmsc. w: rmtdat.machine_point, lppmsc (zero code asked for).
void zero();
// USERCM: the user words of the 25 user slots: their values R(977..1001) and states, into
// their registers.
void usersb();
// RESET: the position words preset (all, the axes given or a point), RESET/OFF with its
// offsets, in a code block of register 32. Also the preset block of a FROM (connected by the
// run). r: the axis word lists of ippmsc. w: rmtdat (machine, output and CL points, travel).
void reset();
// GOHOME: the home point (CL or machine coordinates) and a rapid move to it; on a production
// centre the form of the record may switch to turning or milling. r, w: hwords (home), rmtdat.
void gohome(int32_t& status);
// SET/MODE: absolute or incremental output, linear interpolation, the feed mode, coarse or
// fine motion codes, the third-axis word and the machining mode (post/commands/mode_words.h).
// w: lmtdat, icycdt, ippmsc (feed output mode), file2 (the paired machine data file).
void stmode(int32_t& status);
// TMARK: a restart point: its listing line, the tool-change words of its slots and the
// restated spindle, coolant and position. r: lspndt, toolrun. w: lmtdat, hwords.restart_point,
// outrun (sequence character).
void tmark();
// CUTCOM: cutter compensation on, off, left or right, the offset register, the plane and the
// kind of offset value; the codes at once or with the next motion; kind 2 the I, J start-up
// (gecut), a wire EDM the lead-out (agicut) or the look-ahead of its lead-in. r: the CL file
// ahead. w: lppmsc (compensation flags 1, 2, 140, 141, 150..152), lmtdat.cutcom_off_ahead,
// imtdat.cutcom_off_position.
void cutcom();
// FEDRAT: the feed M(1) in output units and whether it is per revolution. w: lppmsc.
void fedrat();
// DELAY: a dwell block of the seconds given or of revolutions of the spindle. r: lspndt and the
// speed in force.
void delay();
// AIR: the air codes on or off.
void air();
// OPSKIP: block delete on or off. w: outrun.optional_skip.
void opskip();
// MCHTOL: the machining tolerance R(1094) and the tolerance step R(1095) for it.
void mchtol();
// PIVOTZ: the pivot length M(44).
void pivotz();
// SEQNO: sequence numbers on, off, from the record numbers, the next number, the increment.
// w: outrun (sequence state), register 46.
void seqno();
// DISPLY: the displayed text (as PPRINT's text block), or the display mode I(2143).
void disply();
// AUXFUN and PREFUN: the M (register 31) or G word (register 32) of the value, in a block.
void auxfun();
void prefun();
// CHECK: the travel limits of the axes named, M(28..39), R(9..12). r: the axis words of
// ippmsc.
void check();
// ORIGIN and TRANS: the origin and the translation of the part coordinates. w: rmtdat.origin,
// rmtdat.trans.
void origin();
void trans();
// COOLNT: the coolant codes, at once or (L(439)) with the spindle-axis move. w: toolrun
// (coolant), lppmsc (coolant on, held).
void coolnt();
// SPINDL: the speed in rpm or a constant surface speed with its maximum, the direction, the
// range, stop, lock and orientation; the speed clamped to the range and taken from the speed
// table; the direction, range and mode codes in as many blocks as the machine allows.
// r: rmtdat (the radius of surface speed). w: ispndt, lspndt, rspndt, toolrun (spindle
// state), the speed in force (spindle_speed).
void spindl();
// TURRET: the face of the active head, the shortest index direction and the index time, the
// tool offsets of the new tool (part coordinates shifted and a preset block, or the motion
// state's tool offsets), the turret word with its direction and change codes, and the face
// in the tool list. r: lppmsc (TURRET handled, second head), lspndt. w: toolrun (turret),
// rmtdat (tool offsets, FROM and CL points), lmtdat.full_position, rppmsc (index direction,
// tool list, time), outrun (sequence character); the lathe offsets M(28..37).
void turret(int32_t& status);
// THREAD: the thread lead, its kind and the finishing values. w: toolrun (thread), lmtdat.
void thread();
// PPRINT: the text as a listing line, or as a comment block of the NC output (I(2143)).
void pprint();
// PARTNO: the part name of the listing header; unless L(448), the name punched in tape
// letters into the NC output. w: headr1.part_name, headr2.line_counter, the tape length.
void partsb();
// INSERT: the text as an NC block of its own (after the sequence number). r: outrun.
void insert();
// SCYCLE (CYCLE): the canned cycle on or off, its type and parameters (cyparm and the cycle
// routines of the motion processor), the cycle codes when the machine has them. w: icycdt,
// lcycdt, rcycdt, lmtdat.cycle, rmtdat.cycle_value.
void scycle();
// CLRSRF: the clearance plane or Z value of the canned cycles. w: rmtdat.clearance,
// imtdat.clearance_kind.
void clrsrf();
// SLOWDN: corner slowdown by the motion processor (AUTO) or by codes. w: lppmsc (slowdown
// asked for, given), hwords.slowdown_by_code.
void slowdn();
// UNITS: the input units L(415) and the unit factors (convrt). w: rclrdt, isorel.
void units();
// ROTATE: the fourth or fifth rotary axis to a programmed angle on a positioning table, an
// index table stepped by codes or a three-digit table. w: rmtdat (target, sense, reference,
// machine and CL points), lmtdat (rotate and combine flags).
void rotate();
// LINTOL: the linearisation tolerance M(40) and linearisation on or off. w: lmtdat.
void lintol();
// SAFETY: the safety codes on or off.
void safety();
// CLAMP: a clamp code of the rotary axes in a block, or automatic clamping on (L(793)) or off
// (aclamp). w: lmtdat.clamp_states.
void clamp();
// LOAD: the tool change of a mill or machining centre: the tool word, the change codes (at
// once or with the next motion), offsets, holders, the tool list and the time of the change;
// LOAD/WIRE on a wire EDM. w: toolrun (LOAD), rmtdat.tool_offset, lmtdat.full_position,
// icycdt.punch_codes, ippmsc (tool in use, tool-change G code), rppmsc (tool list, time),
// outrun (sequence character).
void load();
// STAN: the taper of a wire EDM (edmmsb), at once or with the next motion. w: hwords
// (pending taper), lmtdat.stan_pending.
void stan();
// SET: its sub-words (adjust, mode, switch codes, rotary centre and wrapping, cycle spindle
// axis, reference angles, maximum feeds, wire height, tool axis of a wire EDM, axis lock).
// w: rmtdat, lmtdat, imtdat, ledmdt, lppmsc as each sub-word says.
void set(int32_t& status);
// TIME: machining time added or scaled, and with NOW its listing line. w: rmtdat.machining_time,
// rmrgdt (merged heads), rppmsc (times of the tool list).
void timesb();
// TLSTCK: the tail-stock codes, with a dwell.
void tstock();
// MACALL, MACST, MACND: the subroutine call, start and end words (registers 47 to 50, 60).
// r, w: outrun.sequence_on (off for the block alone where the machine data asks).
void macall();
void macst();
void macnd();
// STLOOP and NDLOOP: loops by sequence numbers, up to 10 deep. r: outrun.sequence_on. w:
// hwords.loop_level, the loop items I(1648..1667).
void stloop();
void ndlpsb();
// SELECT: the next tool ahead of its LOAD, index-table positions, pallets, secondary axis
// moves and the head of a merging lathe (merge_select_head). r: imrgdt. w: toolrun (selection,
// heads), lmtdat.rapid.
void selct();
// MACH: another machine data file within the run (post/commands/mdf_switch.cpp), the settings
// of the open output files and the run's figures kept. w: the machine data, file2, rclrdt,
// isorel (unit factors), the travel and tool in use of rmtdat, lmtdat and ippmsc.
void pp_mach(int32_t& status);

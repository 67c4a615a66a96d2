// The post-word handlers that the dispatcher calls, by the names of their modules.
#pragma once

#include <cstdint>


void endsb(int32_t kind, int32_t& status);  // END (kind 1), REWIND (kind 2)
void stop();
void opstop();
void helix();
void rapid();
void swtch();
void rtrct();
void powr();
void fflush();
void unload();
void zero();
void usersb();
void reset();
void gohome(int32_t& status);
void stmode(int32_t& status);
void tmark();
void cutcom();
void fedrat();
void delay();
void air();
void opskip();
void mchtol();
void pivotz();
void seqno();
void disply();
void auxfun();
void check();
void origin();
void coolnt();
void spindl();
void turret(int32_t& status);
void thread();
void trans();
void pprint();
void partsb();
void insert();
void prefun();
void scycle();
void clrsrf();
void slowdn();
void units();
void rotate();
void lintol();
void safety();
void clamp();
void load();
void stan();
void set(int32_t& status);
void timesb();
void tstock();
void macall();
void macst();
void macnd();
void stloop();
void ndlpsb();
void selct();
void pp_mach(int32_t& status);  // MACH: switch machine data within the run

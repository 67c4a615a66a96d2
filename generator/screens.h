// The editing screens that kelg's main menu opens. Each is called without arguments and
// returns when the user leaves it.
#pragma once

void mchtyp();  // machine type
void axs100();  // machine tool coordinate axes validity
void fmt100();  // preparatory, auxiliary and event code formats
void mot100();  // machine tool motion control
void commds();  // the post commands
void ioset();   // listing and punch control
void cmntry();  // listing commentary data
void hed100();  // initial codes
void runtim();  // run time options
void colord();  // word address character output sequence
void val100();  // output file validation
void dsplay();  // the summary report of the machine data

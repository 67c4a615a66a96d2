// The machine-data generator kelg: its main menu and rename, loading a machine data file
// over the defaults, and saving the machine data as an MDFA text file.
//
// A pass of kelg sets the defaults, takes the default snapshot (intmdf), loads or creates
// one file (getmdf), runs the main menu (genmdf) and saves through FILE/TERMINATE
// (flemdf). A save writes only the items that differ from the snapshot, so the defaults
// of the machine data are part of the MDFA format shared with vpo.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// ---- Main program and main menu

// The help text of the command line, one plain line each.
void kelg_help_text();
// The main menu, until FILE/TERMINATE ends the editing session.
void genmdf();
// Asks for a new MDFA name and makes it the name the next save writes (mdapth, mdacms and
// characters 26 to 50 of C(6)); an existing file of that name is replaced only after a
// YES to the question.
void nammdf();

// ---- Loading

// The default snapshot: I, R, M, L and the whole character area into imdfcm, rmdfcm,
// cmdfcm and lmdfcm.
void intmdf();
// Finds, checks and loads the file of a pass. mode in: 0 the name from the command line
// (becomes 1 when the file exists, else 2), 1 edit and 2 create (the name is asked for),
// -1 batch rewrite (the name given, nothing asked). status out: 0 the data is ready, -1
// nothing is to be edited.
void getmdf(int32_t& mode, int32_t& status, std::span<char> name);
// The metric values of a new file.
void intmet();

// ---- Saving

// FILE/TERMINATE (mode 0 or above, the menu choice) or the batch save of -OU (mode below
// 0, to the given name). cont is set false only when the user ends the editing session.
// Returns true when the MDFA was written.
bool flemdf(int32_t mode, std::span<const char> name, int32_t& cont);
// Converts the binary MDF into a new MDFA (an existing MDFA of that name keeps its content
// unless the conversion completes). Returns 0, or the status of the failure.
int32_t mdfb2a(std::string_view binary_name, std::string_view mdfa_name);

// ---- Pieces of the save with worked examples

// The MDFA line of one binary MDF record (the text blank-padded to a multiple of four
// characters), an empty text for a record of an unknown type, or a single blank for a real
// or M item whose text is longer than a line (its value cannot be written). version is the MDF
// version read so far (from an I(8005) record).
std::string mdfa_line(int32_t type, int32_t index, std::span<const int32_t> data, int32_t count,
                      int32_t version);
// The revision line of a save: its number after the history line before it (nullptr for
// the first line), the login name, the date and time of dtetme, the version text C(490),
// the MDFA name of C(6) and the revision comment.
std::string revision_line(const char* previous, std::string_view login, std::string_view date,
                          std::string_view time, std::string_view version,
                          std::string_view c6, std::string_view comment);
// Stores a history line into the first free line (first character a blank), or into
// H(999) after lines 2 to 999 have moved up when all are in use; returns its index.
int32_t store_history_line(std::string_view line);

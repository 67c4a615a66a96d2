// mdtool requests on machine data files and the derived tables (file_requests.cpp).
#pragma once

#include <string>

// Runs one request; false when it is not one of these.
bool run_file_request(const std::string& req);

// Gives the machine data the block output's routines, as a program does at start.
void install_output_routines();

// The services' test driver: starts the services as a suite program does and prints what
// they see. Sub-commands live in their own files and register themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "syss/shar/cmsg.h"

struct SvcCommand {
  const char* name;
  const char* usage;
  // The positional arguments after the sub-command's name; returns the exit status.
  int (*run)(const std::vector<std::string>& args);
};

void svc_register(const SvcCommand& command);

struct SvcRegistrar {
  explicit SvcRegistrar(const SvcCommand& c) { svc_register(c); }
};

// Console output of the driver (list-directed, through the suite's console module).
void svc_print(const std::string& line);

// An argument as a counted string; one longer than 132 characters gets the length 133, which
// the services refuse.
cmsg to_cmsg(const std::string& s);
// A number argument as strtol reads it (0 when it does not read).
int32_t to_int(const std::string& s);
// The text of a status of the file layer (fm1930).
std::string text_of(int32_t status);
// A status, and its text when it is an error.
std::string outcome(int32_t status);

// The services' test driver: starts the services as a suite program does and prints what
// they see. Sub-commands live in their own files and register themselves.
#pragma once

#include <string>
#include <vector>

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

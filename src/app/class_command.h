#pragma once
#include <string>

#include "app/command_line.h"

namespace numi {

// numi --class-server-setup CONNINFO: the class server's schema and roles made or brought up to
// date, no window. Says what it did (or why it could not) in English; the result is the exit status.
int SetUpClassServerCommand(const CommandLine& commandLine);

}  // namespace numi

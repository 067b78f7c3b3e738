#pragma once
#include <string>

#include "app/command_line.h"

namespace numi {

// numi --class-server-setup CONNINFO: the class server's schema and roles made or brought up to
// date, no window. Says what it did (or why it could not) in English; the result is the exit status.
int SetUpClassServerCommand(const CommandLine& commandLine);

// numi --class-report CONNINFO -o FILE.pdf: the teacher's report (the class's page, then a page
// per child) read from the class server as the class's teacher role, written whole or not at all.
int MakeClassReportFile(const CommandLine& commandLine);

// When the settings name a class server and the progress is kept in a file, the thread that sends
// the answers there starts (Services().Uplink). A connection string with a password in it is not
// used: the password belongs in libpq's password file (mode 0600), and stderr says so.
void StartClassSync();

}  // namespace numi

#pragma once
#include <string>

#include "app/command_line.h"

namespace numi {

// numi --class-server-setup CONNINFO: the class server's schema and roles made or brought up to
// date, no window. Says what it did (or why it could not) in English; the result is the exit status.
int SetUpClassServerCommand(const CommandLine& commandLine);

// numi --class-add CONNINFO --class-name NAME [--child NAME]...: a new class with the teacher's
// list of children, its machines' and its teacher's logins with new random passwords, and a join
// code, printed once for the person who hands them out (numi keeps none of them).
int AddClassCommand(const CommandLine& commandLine);

// numi --class-report CONNINFO -o FILE.pdf: the teacher's report (the class's page, then a page
// per child) read from the class server as the class's teacher role, written whole or not at all.
int MakeClassReportFile(const CommandLine& commandLine);

// The teacher's report on the report screen, read from the server with this connection string (the
// teacher's login, a password only in it); the problem's words, empty when it was shown.
std::string ShowClassReport(const std::string& conninfo);

// When the settings name a class server and the progress is kept in a file, the thread that sends
// the answers there starts (Services().Uplink). A connection string with a password in it is not
// used: the password belongs in libpq's password file (mode 0600), and stderr says so.
void StartClassSync();

}  // namespace numi

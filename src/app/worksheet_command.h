#pragma once
#include <string>

#include "app/command_line.h"

namespace numi {

// Makes the sheet a command line asks for (Action::Worksheet) with no window and no display:
// the content and the settings' language as the program finds them, the PDF written whole or
// not at all. Says what went wrong on stderr, in English; the result is the exit status.
int MakeWorksheetFile(const CommandLine& commandLine, const std::string& programName);

}  // namespace numi

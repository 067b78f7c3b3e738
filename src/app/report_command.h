#pragma once
#include <optional>
#include <string>

#include "app/command_line.h"

namespace numi {

// Makes the parent's report a command line asks for (Action::Report) with no window and no
// display: the progress file and the settings' language as the program finds them, the PDF
// written whole or not at all. A progress file that is not there is not made (one of an older
// numi is brought up to date, as numi itself would).
// Says what went wrong on stderr, in English; the result is the exit status.
int MakeReportFile(const CommandLine& commandLine, const std::string& programName);

// What any report is made with, without a window: the places, the settings, their language (or
// the command line's) and the fonts. A status to end with when that cannot be done (said on stderr).
std::optional<int> SetUpForReport(const CommandLine& commandLine, const std::string& programName);

}  // namespace numi

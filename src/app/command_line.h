#pragma once
#include <string>
#include <vector>

#include "extras/worksheet.h"

namespace numi {

// What the command line asks for. Parsing is kept apart from acting on it, so that every option
// and every mistake can be checked without starting the program.
struct CommandLine {
    enum class Action { Run, Help, Version, Mistake, Worksheet, Report, ClassServerSetup, ClassReport, ClassAdd };
    Action action = Action::Run;
    // A window of its own instead of the whole screen, for a parent trying numi out.
    bool windowed = false;
    // A folder of LANGUAGE/ to start in for this run; empty keeps the saved choice.
    std::string language;
    // For Action::Mistake: what was wrong, for the person who typed it.
    std::string mistake;
    // For Action::Worksheet: the sheet, checked against its kind, and the PDF file to write.
    WorksheetSpec worksheet;
    std::string output;
    // For Action::Report (written to output): the child by name, or every child when empty.
    std::string child;
    // For Action::ClassServerSetup and ClassReport: the class server as libpq takes it
    // ("host=... dbname=... user=... sslmode=verify-full"); its password belongs in libpq's
    // password file, never on the command line.
    std::string conninfo;
    // For Action::ClassAdd: the new class's name and the teacher's list of its children.
    std::string className;
    std::vector<std::string> children;
};

// args are the words after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help, with the program's name as it was started.
std::string UsageText(const std::string& programName);

// The exit status of a command line that could not be understood (as other command-line
// programs use it), so a launcher or a script can tell it from a failure to run.
inline constexpr int kExitUsage = 2;
// A sheet or a report that could not be written (a folder that is not there or not ours, a full disk).
inline constexpr int kExitFailure = 1;

}  // namespace numi

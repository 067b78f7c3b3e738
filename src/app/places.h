#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "platform/install_places.h"

namespace numi {

// What a run does with the settings: a run with a window makes their place (the first time,
// from the installed defaults) and keeps them; a command (a worksheet, a report) only reads
// them and writes nothing, so that it never takes the first start from the window that follows.
enum class RunKind { Window, Command };

// Finds this copy's content beside the program or in its prefix's share/numi/, and the place of
// its settings and log, and puts them into the shared state. The result is what the person who
// started numi must be told: empty when all is well. `fatal` is set when numi cannot run at all
// (no content; a language on the command line that is not installed), and then nothing is written.
struct PlacesReport {
    std::string settingsWarning;           // why the settings will not be kept
    std::filesystem::path settingsAside;   // where a settings file too large to read was moved
    std::string fatal;
};
PlacesReport SetUpPlaces(const std::filesystem::path& programDir, const UserEnvironment& env, RunKind run,
                         const std::string& language = "");

// What a parent reads at the start about the settings (they will not be kept, or a file was
// put aside), in the program's two first languages (no catalogue is loaded yet when it is
// shown); empty when there is nothing to say.
std::string SettingsNote(const PlacesReport& report);

// Answers --help, --version and mistakes on stdout or stderr; nothing for a command line that
// runs the program. The result is the exit status.
std::optional<int> AnswerWithoutRunning(const CommandLine& commandLine, const std::string& programName);

}  // namespace numi

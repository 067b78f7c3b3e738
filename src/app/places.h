#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "platform/install_places.h"

namespace numi {

// Finds this copy's content beside the program or in its prefix's share/numi/, and the place of
// its settings and log, and puts them into the shared state. The result is what the person who
// started numi must be told: empty when all is well. `fatal` is set when numi cannot run at all
// (no content; a language on the command line that is not installed).
struct PlacesReport {
    std::string settingsWarning;
    std::string fatal;
};
PlacesReport SetUpPlaces(const std::filesystem::path& programDir, const UserEnvironment& env,
                         const std::string& language = "");

// What a parent reads when the settings will not be kept, in the program's two first languages
// (no catalogue is loaded yet when it is shown).
std::string SettingsNotKeptMessage(const std::string& reason);

// Answers --help, --version and mistakes on stdout or stderr; nothing for a command line that
// runs the program. The result is the exit status.
std::optional<int> AnswerWithoutRunning(const CommandLine& commandLine, const std::string& programName);

}  // namespace numi

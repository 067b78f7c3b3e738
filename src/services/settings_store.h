#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "services/settings.h"
#include "platform/ini_file.h"

namespace numi {

// One key of data/numi.ini: where it lives, what it fills and its default. The table is in the
// order the keys are read; saveOrder gives the order they are written in.
struct SettingKey {
    const char* section;
    const char* key;
    std::variant<int32_t*, uint8_t*, bool*, std::string*> field;
    int numberDefault;
    const char* textDefault;
    int saveOrder;
};

std::vector<SettingKey> SettingsTable(Settings& settings);

// Fills the fields from the file's values (defaults where absent or not numbers) and
// brings a question count outside 10..40 back to 20. A language given on the command line
// holds for this run, over the file's.
void LoadSettings(const IniFile& ini, Settings& settings, const std::string& languageForThisRun = "");

// Writes every key into the file, keeping whatever else it holds. The old file survives a
// failure untouched. Returns no error on success, else the reason.
std::error_code SaveSettings(const std::filesystem::path& path, const Settings& settings,
                             const std::string& languageForThisRun = "");

// Where the settings in force are kept.
std::filesystem::path SettingsPath();
// The settings in force read from their file (a language given on the command line over the
// file's).
void LoadCurrentSettings();
// The settings in force written to their file, unless this copy does not keep them or they have
// not been read yet (an end that comes that early must not put the defaults in their place).
std::error_code SaveCurrentSettings();

}  // namespace numi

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
// normalises them (NormaliseSettings). A language given on the command line
// holds for this run, over the file's.
// Returns whether a value had to be normalised.
bool LoadSettings(const IniFile& ini, Settings& settings, const std::string& languageForThisRun = "");

// Brings a question count outside 10..40 back to 20, the volumes into 0..100, and a language or
// voice name that cannot name a folder to the default. Returns whether anything changed.
bool NormaliseSettings(Settings& settings);

// Writes every key into the file, keeping whatever else it holds. The old file survives a
// failure untouched. Returns no error on success, else the reason.
std::error_code SaveSettings(const std::filesystem::path& path, const Settings& settings,
                             const std::string& languageForThisRun = "");

// The same over a file already read (its other lines kept); ini then holds what was written.
std::error_code SaveSettingsOver(IniFile& ini, const std::filesystem::path& path, const Settings& settings,
                                 const std::string& languageForThisRun = "");

// Every key of the settings into ini, in memory (what the saves write).
void WriteSettings(IniFile& ini, const Settings& settings, const std::string& languageForThisRun = "");

// Where the settings in force are kept.
std::filesystem::path SettingsPath();
// The settings in force read from their file (a language given on the command line over the
// file's). Returns whether a value had to be normalised.
bool LoadCurrentSettings();
// The settings in force written to their file, unless this copy does not keep them or they have
// not been read yet (an end that comes that early must not put the defaults in their place).
std::error_code SaveCurrentSettings();
// Saved as a change is made (the settings page left, the sound dialog closed, the screen
// switch): a failure goes to stderr, and the settings page shows it until a save succeeds (the
// exit question's save says it too).
std::error_code SaveChangedSettings();
// The language the settings file names (as read at start-up, or as last saved).
std::string SavedLanguage(const std::string& absent);

}  // namespace numi

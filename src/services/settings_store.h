#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "services/shared_state.h"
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

std::vector<SettingKey> SettingsTable(SharedState& state);

// Fills the fields from the file's values (defaults where absent or not numbers) and
// brings a question count outside 10..40 back to 20.
void LoadSettings(const IniFile& ini, SharedState& state);

// Writes every key into the file, keeping whatever else it holds. The old file survives a
// failure untouched. Returns no error on success, else the reason.
std::error_code SaveSettings(const std::filesystem::path& path, SharedState& state);

std::filesystem::path SettingsPath(const SharedState& state);

}  // namespace numi

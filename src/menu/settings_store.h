#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "menu/shared_state.h"
#include "platform/ini_file.h"

namespace numi {

class CheckBox;

// The include-zero switches are the check boxes of the menu themselves, not fields.
struct ZeroSwitches {
    CheckBox* Check_labirynt = nullptr;
    CheckBox* Check_znajdz_kropki = nullptr;
    CheckBox* Check_wiecej_mniej1 = nullptr;
    CheckBox* Check_wiecej_mniej2 = nullptr;
    CheckBox* Check_policz_obrazki = nullptr;
    CheckBox* Check_odejmow_kropek = nullptr;
    CheckBox* Check_odejmowanie = nullptr;
    CheckBox* Check_znajdz_dzialanie_od = nullptr;
    CheckBox* Check_brak_znak1 = nullptr;
    CheckBox* Check_dodaw_kropek = nullptr;
    CheckBox* Check_dodawanie = nullptr;
    CheckBox* Check_znajdz_dzialanie_dod = nullptr;
    CheckBox* Check_zgadula = nullptr;
};

// One key of data/numi.ini: where it lives, what it fills and its default. The table is in the
// order the keys are read; saveOrder gives the order they are written in.
struct SettingKey {
    const char* section;
    const char* key;
    std::variant<int32_t*, uint8_t*, bool*, std::string*, CheckBox*> field;
    int numberDefault;
    const char* textDefault;
    int saveOrder;
};

std::vector<SettingKey> SettingsTable(SharedState& state, const ZeroSwitches& zero);

// Fills the fields and boxes from the file's values (defaults where absent or not numbers) and
// brings a question count outside 10..40 back to 20.
void LoadSettings(const IniFile& ini, SharedState& state, const ZeroSwitches& zero);

// Writes every key into the file, keeping whatever else it holds. The old file survives a
// failure untouched. Returns no error on success, else the reason.
std::error_code SaveSettings(const std::filesystem::path& path, SharedState& state, const ZeroSwitches& zero);

std::filesystem::path SettingsPath(const SharedState& state);

}  // namespace numi

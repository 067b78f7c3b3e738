#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ini_file.h"

namespace numi {

// The texts of one language come from LANGUAGE/<name>/text.ini (the folder name matched without
// regard to case, so LANGUAGE and Language are one folder).

struct TextKey {
    const char* section;
    std::string key;
    const char* fallback;  // what a missing text reads as
};
// Every text the program shows, with its default.
const std::vector<TextKey>& CatalogueKeys();

struct TranslatorInfo {
    std::string name, email, version, info;
};

std::filesystem::path LanguageRoot();
// Settles LanguageDir from LanguageName and returns the entry of the list to select, if any. A
// name that is not a single folder name selects nothing and reads no file.
std::optional<std::string> SetUpLanguage(const std::vector<std::string>& entries);
// Takes the chosen entry as the language (with its translator block) and loads its texts; with no
// entry the texts are loaded from LanguageDir as it stands.
std::optional<TranslatorInfo> ApplyLanguage(const std::optional<std::string>& entry);
// Every text of the catalogue and both remark lists.
void LoadLanguage(const std::filesystem::path& dir);
// The values of the section's keys in file order; three "??!!??" when there are none.
void LoadRemarkList(const IniFile& ini, const std::string& section, std::vector<std::string>& list);

}  // namespace numi

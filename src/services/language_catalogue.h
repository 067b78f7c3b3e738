#pragma once
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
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

// The language the desktop asks for, as a two- or three-letter code ("en" of "en_US.UTF-8"), from
// the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG (in that order, as given) that names one;
// empty for none, and for the C and POSIX locales.
std::string LocaleLanguageCode(const std::vector<std::string>& localeValues);
// The code of an installed catalogue: its [Translator] locale key, else what its folder's name is
// known for (english, polski, ...); empty when neither says.
std::string CatalogueLanguageCode(const std::string& entry);
// The entry whose catalogue speaks the desktop's language, if one does.
std::optional<std::string> CatalogueForLocale(const std::vector<std::string>& localeValues,
                                              const std::vector<std::string>& entries);
// Settles LanguageDir from LanguageName and returns the entry of the list to select, if any. A
// name that is not a single folder name selects nothing and reads no file.
std::optional<std::string> SetUpLanguage(const std::vector<std::string>& entries);
// Takes the chosen entry as the language (with its translator block) and loads its texts; with no
// entry the texts are loaded from LanguageDir as it stands.
std::optional<TranslatorInfo> ApplyLanguage(const std::optional<std::string>& entry);
// Every text of the catalogue and both remark lists.
IniFile LoadLanguage(const std::filesystem::path& dir);
// The same from a catalogue already read. What it lacks reads as the key's default ("?"), or is
// taken from `instead` when one is given (the English built in, for a catalogue that could not
// be used: what little of it could be read still counts).
void LoadLanguageTexts(const IniFile& ini, const IniFile* instead = nullptr);
// Empty when the catalogue last loaded was read; else what to tell the parent (in English, naming
// the file). ApplyLanguage shows it in a message box when the program is running.
const std::string& CatalogueProblem();

// The web page the catalogue names ([oth] www) as an address to open: given without a scheme it
// is an http one. Empty when the catalogue names none, or names something that is no http(s)
// address (a file, a program): nothing else is ever opened.
std::string CatalogueWebAddress();
// The address as the menu shows it: without its scheme.
std::string WebAddressShown(const std::string& address);

// One of the program's own messages ([oth] errorN) in the chosen language, or in the English built
// in when the catalogue has none. %1, %2, ... are replaced by args; an argument the text does not
// place is added on a line of its own, so the file is named whatever a translation says.
std::string Message(const std::string& key, const std::vector<std::string>& args = {});
// A text of the parent's report ([report]), the same way.
std::string ReportText(const std::string& key, const std::vector<std::string>& args = {});
// A text of the class page ([class]), the same way.
std::string ClassText(const std::string& key, const std::vector<std::string>& args = {});
// The text with %1, %2, ... replaced by args, as Message places them.
std::string FillIn(const std::string& text, const std::vector<std::string>& args);
// What a person is told about an error that reached the event boundary: for a picture, which file
// and what to do; else the headline of the catalogue with the technical words.
std::string ErrorMessageFor(const std::exception& e);
// The settings could not be written to path: the file and what to do about that reason.
std::string SaveFailureMessage(const std::filesystem::path& path, std::error_code reason);
// What a parent can do when a file they asked for (a worksheet, a report) could not be saved in
// the folder they chose, by the reason.
std::string SavedFileAdvice(std::error_code reason);

// The values of the section's keys in file order; three "??!!??" when there are none.
void LoadRemarkList(const IniFile& ini, const std::string& section, std::vector<std::string>& list);

}  // namespace numi

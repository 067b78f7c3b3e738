/*
 * Moves the settings between the ini file and the Settings fields, with one table of keys driving
 * both directions. Loading fills a field for each row, normalises the result and only then lays
 * the command line's language over it. Saving writes the rows into an IniFile in memory and then
 * saves that to disk. The functions for the settings in force share the IniFile, path and error
 * kept in Services(), and LoadCurrentSettings has to run before SaveCurrentSettings will write
 * anything.
 */
#include "services/settings_store.h"

#include <algorithm>
#include <cstdio>

#include "platform/paths.h"
#include "services/shared_state.h"


namespace numi {

// Each row holds a pointer into s, so the table must not outlive the Settings it was built from.
// The pointer's type in the variant decides how the key is read and written. Text rows use
// textDefault and the others numberDefault; for a bool, any number but 0 means true.
std::vector<SettingKey> SettingsTable(Settings& s) {
    return {
        {"Zakresy", "liczenie", &s.CountingRange, 10, "", 2},
        {"Zakresy", "wiecej_mniej1_1", &s.ComparePicturesLeftMax, 10, "", 3},
        {"Zakresy", "wiecej_mniej1_2", &s.ComparePicturesRightMax, 10, "", 4},
        {"Zakresy", "wiecej_mniej2_1", &s.CompareNumbersLeftMax, 10, "", 5},
        {"Zakresy", "wiecej_mniej2_2", &s.CompareNumbersRightMax, 10, "", 6},
        {"Zakresy", "waz", &s.SnakeRange, 10, "", 7},
        {"Zakresy", "dodawanie", &s.AdditionRange, 10, "", 8},
        {"Zakresy", "odejmowanie", &s.SubtractionRange, 10, "", 9},
        {"Zakresy", "dod_kropek", &s.DotAdditionRange, 10, "", 10},
        {"Zakresy", "od_kropek", &s.DotSubtractionRange, 10, "", 11},
        {"Zakresy", "znak1", &s.MissingSignRange, 10, "", 12},
        {"Zakresy", "dzial_dod", &s.FindOperationAddRange, 10, "", 13},
        {"Zakresy", "dzial_od", &s.FindOperationSubRange, 10, "", 14},
        {"Zakresy", "labirynt", &s.LabyrinthRange, 10, "", 1},
        {"Zakresy", "zgadula", &s.GuessRange, 10, "", 15},
        {"Zakresy", "liczba_pytan", &s.QuestionCount, 20, "", 16},
        {"Glosnosc", "muzyka_glosnosc", &s.MusicVolume, 50, "", 17},
        {"Glosnosc", "fx_glosnosc", &s.VoiceVolume, 55, "", 18},
        {"Glosnosc", "calkowita_glosnosc", &s.TotalVolume, 70, "", 19},
        {"Zero", "labirynt", &s.Zero.Labyrinth, 0, "", 20},
        {"Zero", "znajdz_kropki", &s.Zero.FindDots, 0, "", 21},
        {"Zero", "wiecej_mniej1", &s.Zero.ComparePictures, 0, "", 22},
        {"Zero", "wiecej_mniej2", &s.Zero.CompareNumbers, 0, "", 23},
        {"Zero", "policz_obrazki", &s.Zero.CountPictures, 0, "", 24},
        {"Zero", "odejmowanie_kropek", &s.Zero.DotSubtraction, 0, "", 25},
        {"Zero", "odejmowanie", &s.Zero.Subtraction, 0, "", 26},
        {"Zero", "znajdz_dzialanie_od", &s.Zero.FindOperationSub, 0, "", 27},
        {"Zero", "brakujacy_znak1", &s.Zero.MissingSign, 0, "", 28},
        {"Zero", "dod_kropek", &s.Zero.DotAddition, 0, "", 29},
        {"Zero", "dodawanie", &s.Zero.Addition, 0, "", 30},
        {"Zero", "znajdz_dzialanie_dod", &s.Zero.FindOperationAdd, 0, "", 31},
        {"Zero", "zgadula", &s.Zero.Guess, 0, "", 32},
        {"inne", "Vocal", &s.VoiceName, 0, "Lumo", 33},
        {"inne", "Language", &s.LanguageName, 0, "polski", 34},
        // Whether the activity log is written; a parent or teacher turns it on in the settings.
        {"inne", "Logi", &s.LoggingOn, 0, "", 35},
        // A large screen is drawn sharp at its own resolution; some parents prefer it to the switch.
        {"inne", "RozdzielczoscPulpitu", &s.KeepDesktopResolution, 1, "", 36},
        {"inne", "PostepObokProgramu", &s.ProgressBesideProgram, 0, "", 37},
        {"inne", "PowrotBledow", &s.MistakesComeBack, 0, "", 38},
        {"klasa", "Serwer", &s.ClassServer, 0, "", 39},
        {"klasa", "KodDolaczenia", &s.ClassJoinCode, 0, "", 40},
    };
}

bool LoadSettings(const IniFile& ini, Settings& state, const std::string& languageForThisRun) {
    for (const SettingKey& k : SettingsTable(state)) {
        std::visit(
            [&](auto* field) {
                using T = std::remove_pointer_t<decltype(field)>;
                // The field's type picks the reader at compile time. A byte field keeps the low 8
                // bits: a question count of 300 arrives as 44, which normalising then turns into
                // 20, while 276 arrives as 20 and passes as valid.
                if constexpr (std::is_same_v<T, std::string>) {
                    *field = ini.ReadString(k.section, k.key, k.textDefault);
                } else if constexpr (std::is_same_v<T, bool>) {
                    *field = ini.ReadBool(k.section, k.key, k.numberDefault != 0);
                } else {
                    *field = static_cast<T>(ini.ReadInteger(k.section, k.key, k.numberDefault));
                }
            },
            k.field);
    }
    bool normalised = NormaliseSettings(state);
    // Set after normalising, so the result speaks only of the file's own values and this name is
    // taken as given.
    if (!languageForThisRun.empty()) state.LanguageName = languageForThisRun;
    return normalised;
}

bool NormaliseSettings(Settings& s) {
    // The copy is what the final comparison measures against. That comparison names just the six
    // fields changed here, so a rule for another field must be added there too, or its correction
    // goes unreported.
    const Settings before = s;
    // Both ends are allowed: 10 and 40 stay, while 9 and 41 become 20 and not the nearest bound.
    // Volumes are clamped instead, so 120 becomes 100.
    if (s.QuestionCount < 10 || s.QuestionCount > 40) s.QuestionCount = 20;
    for (int32_t* volume : {&s.MusicVolume, &s.VoiceVolume, &s.TotalVolume}) *volume = std::clamp(*volume, 0, 100);
    // A name that can never be a folder of LANGUAGE/ or vocal/ ("..", a path) stands for the
    // default; one that may be installed later is left as it is.
    const Settings defaults;
    if (!IsSingleDirectoryName(s.LanguageName)) s.LanguageName = defaults.LanguageName;
    if (!IsSingleDirectoryName(s.VoiceName)) s.VoiceName = defaults.VoiceName;
    return s.QuestionCount != before.QuestionCount || s.MusicVolume != before.MusicVolume ||
           s.VoiceVolume != before.VoiceVolume || s.TotalVolume != before.TotalVolume ||
           s.LanguageName != before.LanguageName || s.VoiceName != before.VoiceName;
}

std::error_code SaveSettings(const std::filesystem::path& path, const Settings& settings,
                             const std::string& languageForThisRun) {
    IniFile ini = IniFile::Load(path, FileKind::Settings);
    return SaveSettingsOver(ini, path, settings, languageForThisRun);
}

std::error_code SaveSettingsOver(IniFile& ini, const std::filesystem::path& path, const Settings& settings,
                                 const std::string& languageForThisRun) {
    // The new values enter ini before the disk is touched, so ini holds them even when Save
    // returns an error.
    WriteSettings(ini, settings, languageForThisRun);
    return ini.Save(path);
}

void WriteSettings(IniFile& ini, const Settings& settings, const std::string& languageForThisRun) {
    // A copy, because the table needs pointers to fields that can be changed. It has to live as
    // long as keys, which point into it.
    Settings state = settings;
    std::vector<SettingKey> keys = SettingsTable(state);
    // A language given on the command line was for one run: the saved choice stays, unless the
    // settings page chose another since.
    if (!languageForThisRun.empty() && state.LanguageName == languageForThisRun)
        keys.erase(std::remove_if(keys.begin(), keys.end(),
                                  [&](const SettingKey& k) {
                                      // The language row is recognised by the address of its
                                      // field, not by its key; get_if gives null for rows of other
                                      // types. With "polski" in the file and another language
                                      // given for this run, dropping the row leaves "polski" in
                                      // ini as it was.
                                      auto* text = std::get_if<std::string*>(&k.field);
                                      return text && *text == &state.LanguageName;
                                  }),
                   keys.end());
    // The rows stand in reading order until here. The labyrinth range, for example, is the
    // fourteenth row but has saveOrder 1, so it is written first.
    std::stable_sort(keys.begin(), keys.end(), [](const SettingKey& a, const SettingKey& b) { return a.saveOrder < b.saveOrder; });
    for (const SettingKey& k : keys) {
        std::visit(
            [&](auto* field) {
                using T = std::remove_pointer_t<decltype(field)>;
                if constexpr (std::is_same_v<T, std::string>) ini.WriteString(k.section, k.key, *field);
                else if constexpr (std::is_same_v<T, bool>) ini.WriteBool(k.section, k.key, *field);
                else ini.WriteInteger(k.section, k.key, static_cast<int>(*field));
            },
            k.field);
    }
}

std::filesystem::path SettingsPath() {
    const ProgramServices& services = Services();
    // An empty SettingsFile means data/numi.ini under the program's folder. Loading and saving
    // both ask here, so they agree on the file as long as SettingsFile does not change between
    // them.
    return services.SettingsFile.empty() ? services.DataPath("numi.ini") : services.SettingsFile;
}

bool LoadCurrentSettings() {
    ProgramServices& services = Services();
    services.SettingsIni = IniFile::Load(SettingsPath(), FileKind::Settings);
    bool normalised = LoadSettings(services.SettingsIni, CurrentSettings(), services.LanguageForThisRun);
    // From here on SaveCurrentSettings may write, since the fields now hold what was loaded and
    // not just their initial values.
    services.SettingsRead = true;
    return normalised;
}

std::error_code SaveCurrentSettings() {
    ProgramServices& services = Services();
    // Returns no error though nothing was written, and leaves SettingsSaveError as it was, so an
    // empty result alone does not prove that a file was saved.
    if (!services.SettingsKept || !services.SettingsRead) return {};
    // Overwritten at each attempt, so a success clears the error of an earlier failure.
    services.SettingsSaveError =
        SaveSettingsOver(services.SettingsIni, SettingsPath(), CurrentSettings(), services.LanguageForThisRun);
    return services.SettingsSaveError;
}

std::error_code SaveChangedSettings() {
    std::error_code error = SaveCurrentSettings();
    // Said where it can be read; the parent sees it on the settings page (SettingsSaveError) and
    // hears of it at the exit question, which saves again.
    if (error) std::fprintf(stderr, "numi: cannot save %s: %s\n", SettingsPath().string().c_str(), error.message().c_str());
    return error;
}

std::string SavedLanguage(const std::string& absent) {
    // Read from the ini and not from CurrentSettings(), whose LanguageName may be the one given
    // for this run only. The caller's absent is the answer when the key is missing.
    return Services().SettingsIni.ReadString("inne", "Language", absent);
}

}  // namespace numi

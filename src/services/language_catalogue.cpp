#include "services/language_catalogue.h"

#include "services/shared_state.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"

namespace numi {
namespace fs = std::filesystem;

const std::vector<TextKey>& CatalogueKeys() {
    static const std::vector<TextKey> keys = [] {
        std::vector<TextKey> k;
        auto numbered = [&k](const char* section, const char* prefix, int count) {
            for (int i = 1; i <= count; ++i) k.push_back({section, prefix + std::to_string(i), "?"});
        };
        numbered("mnu", "mnu", 10);
        numbered("p", "p", 13);
        numbered("oth", "logi", 4);
        numbered("oth", "rmk", 6);
        for (const char* c : {"credits1", "credits2", "credits4", "credits5", "credits6"}) k.push_back({"oth", c, "?"});
        numbered("oth", "str", 5);
        numbered("oth", "l", 9);
        numbered("oth", "d", 6);
        numbered("oth", "o", 6);
        numbered("oth", "m", 5);
        numbered("oth", "dz", 3);
        for (const char* c : {"vclLector", "vclLang", "vclVer", "vclInfo", "lngTranslator"}) k.push_back({"oth", c, ""});
        k.push_back({"oth", "error1", "?"});
        k.push_back({"oth", "error2", "?"});
        // Our own: the settings could not be saved at exit (followed by the file and the reason).
        k.push_back({"oth", "error3", "The settings could not be saved."});
        return k;
    }();
    return keys;
}

fs::path LanguageRoot() { return ResolveNoCase(fs::current_path(), "LANGUAGE"); }

std::optional<std::string> SetUpLanguage(const std::vector<std::string>& entries) {
    SharedState& s = State();
    if (!IsSingleDirectoryName(s.LanguageName)) {
        s.LanguageDir.clear();
        return std::nullopt;
    }
    s.LanguageDir = ResolveNoCase(LanguageRoot(), s.LanguageName).string();
    return [&]() -> std::optional<std::string> {
        for (const std::string& e : entries)
            if (EqualsNoCase(e, s.LanguageName)) return e;
        return std::nullopt;
    }();
}

std::optional<TranslatorInfo> ApplyLanguage(const std::optional<std::string>& entry) {
    SharedState& s = State();
    std::optional<TranslatorInfo> translator;
    if (entry && IsSingleDirectoryName(*entry)) {
        s.LanguageName = *entry;
        s.LanguageDir = ResolveNoCase(LanguageRoot(), *entry).string();
        IniFile ini = IniFile::Load(ResolveNoCase(s.LanguageDir, "text.ini"));
        translator = TranslatorInfo{ini.ReadString("Translator", "name", ""), ini.ReadString("Translator", "email", ""),
                                    ini.ReadString("Translator", "version", ""), ini.ReadString("Translator", "info", "")};
        s.TranslatorName = translator->name;
        s.TranslatorEmail = translator->email;
    }
    LoadLanguage(s.LanguageDir);
    return translator;
}

void LoadLanguage(const fs::path& dir) {
    SharedState& s = State();
    IniFile ini = dir.empty() ? IniFile{} : IniFile::Load(ResolveNoCase(dir, "text.ini"));
    for (const TextKey& k : CatalogueKeys())
        s.Texts[AsciiLower(k.section) + "/" + AsciiLower(k.key)] = ini.ReadString(k.section, k.key, k.fallback);
    LoadRemarkList(ini, "kd", s.PraiseList);
    LoadRemarkList(ini, "kz", s.CorrectionList);
}

void LoadRemarkList(const IniFile& ini, const std::string& section, std::vector<std::string>& list) {
    list.clear();
    for (const std::string& key : ini.Keys(section)) list.push_back(ini.ReadString(section, key, "?!?"));
    if (list.empty()) list.assign(3, "?" "?!!?" "?");
}

}  // namespace numi

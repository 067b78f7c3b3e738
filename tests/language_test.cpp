#include <gtest/gtest.h>

#include <functional>

#include "harness.h"
#include "platform/files.h"
#include "services/shared_state.h"
#include "platform/paths.h"
#include "services/language_catalogue.h"
#include "services/service_startup.h"
#include "toolkit/controls.h"
#include "toolkit/errors.h"
#include "toolkit/message_box.h"
#include "toolkit/picture.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

void MakeLanguage(const fs::path& root, const std::string& name, const std::string& textIni) {
    fs::create_directories(root / name);
    test::WriteFile(root / name / "text.ini", textIni);
}

TEST(LanguageTest, NameDifferingOnlyInCaseSelectsTheFolderAndLoadsIt) {
    test::ResetState();
    test::CurrentDirFixture cwd;
    // The folder itself may be spelled "Language" too.
    MakeLanguage(cwd.dir() / "Language", "English",
                 "[p]\r\np5=Add them up!\r\n[oth]\r\nstr5=Well done\r\nvclVer=Version\r\n"
                 "[Translator]\r\nname= Ann \r\nemail=ann@example.org\r\n");
    MakeLanguage(cwd.dir() / "Language", "polski", "[p]\r\np5=Dodaj!\r\n");
    CurrentSettings().LanguageName = "ENGLISH";
    std::vector<std::string> dirs = ListSubdirectories(LanguageRoot());
    EXPECT_EQ(dirs, (std::vector<std::string>{"English", "polski"}));
    std::optional<std::string> selected = SetUpLanguage(dirs);
    ASSERT_EQ(selected, "English");
    std::optional<TranslatorInfo> translator = ApplyLanguage(selected);
    ASSERT_TRUE(translator);
    EXPECT_EQ(translator->name, "Ann");
    EXPECT_EQ(Services().TranslatorEmail, "ann@example.org");
    EXPECT_EQ(CurrentSettings().LanguageName, "English");
    EXPECT_EQ(Services().Text("p", "p5"), "Add them up!");
    EXPECT_EQ(Services().Text("oth", "str5"), "Well done");
    EXPECT_EQ(Services().Text("oth", "vclVer"), "Version");
    EXPECT_EQ(Services().Text("oth", "vclInfo"), "");  // a description label stays empty
    EXPECT_EQ(Services().Text("p", "p6"), "?");
}

TEST(LanguageTest, RemarkListsKeepFileOrderAndFallBack) {
    test::ResetState();
    IniFile ini = IniFile::Parse("[kd]\na=Great\nx=Super\nb=Yes!\n[kz]\n");
    std::vector<std::string> praise, correction;
    LoadRemarkList(ini, "kd", praise);
    LoadRemarkList(ini, "kz", correction);
    EXPECT_EQ(praise, (std::vector<std::string>{"Great", "Super", "Yes!"}));
    EXPECT_EQ(correction, (std::vector<std::string>(3, "?" "?!!?" "?")));
}

// The English catalogue as installed: what numi speaks when no catalogue of the chosen language
// can be used.
IniFile InstalledEnglish() { return IniFile::Load(test::InstallDir() / "LANGUAGE" / "english" / "text.ini"); }

// Every caption in the English built in, the remarks too.
void ExpectBuiltInEnglish(const std::string& trace) {
    const IniFile english = InstalledEnglish();
    for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{
             {"oth", "str3"}, {"oth", "str4"}, {"oth", "str5"}, {"mnu", "mnu10"}, {"p", "p1"}, {"oth", "lngTranslator"}}) {
        ASSERT_NE(english.ReadString(section, key, ""), "") << key;
        EXPECT_EQ(Services().Text(section, key), english.ReadString(section, key, "")) << trace << ": " << key;
    }
    std::vector<std::string> praise;
    LoadRemarkList(english, "kd", praise);
    EXPECT_EQ(Services().PraiseList, praise) << trace;
}

TEST(LanguageTest, MissingOrUnsafeLanguageGivesTheDefaults) {
    for (const char* name : {"nowhere", "../etc", "a/b"}) {
        test::ResetState();
        test::CurrentDirFixture cwd;
        // A text.ini one level up must not be reached through the name.
        MakeLanguage(cwd.dir(), "etc", "[oth]\nstr5=outside\n");
        fs::create_directories(cwd.dir() / "LANGUAGE" / "polski");
        CurrentSettings().LanguageName = name;
        std::optional<std::string> selected = SetUpLanguage(ListSubdirectories(LanguageRoot()));
        EXPECT_FALSE(selected) << name;
        EXPECT_FALSE(ApplyLanguage(selected)) << name;
        // The defaults are the English built in, never what lies outside LANGUAGE/.
        EXPECT_NE(Services().Text("oth", "str5"), "outside") << name;
        ExpectBuiltInEnglish(name);
    }
}

TEST(LanguageTest, Windows1250CatalogueReadsPolishLetters) {
    test::ResetState();
    test::CurrentDirFixture cwd;
    // "Świetnie!" and "Źle, spróbuj jeszcze raz" in Windows-1250.
    MakeLanguage(cwd.dir() / "LANGUAGE", "polski", "[kd]\r\n1=\x8Cwietnie!\r\n[kz]\r\n1=\x8Fle, spr\xF3\x62uj jeszcze raz\r\n");
    ApplyLanguage(SetUpLanguage(ListSubdirectories(LanguageRoot())));
    EXPECT_EQ(Services().PraiseList, (std::vector<std::string>{"Świetnie!"}));
    EXPECT_EQ(Services().CorrectionList, (std::vector<std::string>{"Źle, spróbuj jeszcze raz"}));
}

// The program's own messages come from the catalogue of the chosen language (English built in
// when there is none), name the file and say what to do; the system's technical words stay out.
TEST(LanguageTest, MessagesSpeakTheChosenLanguageAndNameTheFile) {
    const PictureError picture("data/tlo1.numi", "the PNG data is damaged");
    const std::filesystem::path settings = "/home/ala/numi/data/numi.ini";
    auto saveFailure = [&](std::errc e) { return SaveFailureMessage(settings, std::make_error_code(e)); };
    struct Said {
        std::function<std::string()> make;
        std::vector<std::string> parts;
    };
    const struct {
        const char* language;  // nullptr: no catalogue could be read
        std::vector<Said> messages;
    } cases[] = {
        {"polski",
         {{[&] { return ErrorMessageFor(picture); }, {"Brakuje obrazka data/tlo1.numi", "Zainstaluj numi ponownie"}},
          {[&] { return saveFailure(std::errc::permission_denied); },
           {"Nie udało się zapisać ustawień.", settings.string(), "Pozwól temu użytkownikowi zapisywać"}},
          {[&] { return saveFailure(std::errc::read_only_file_system); }, {settings.string(), "Pozwól temu użytkownikowi"}},
          {[&] { return saveFailure(std::errc::no_space_on_device); }, {settings.string(), "Dysk jest pełny"}},
          {[&] { return saveFailure(std::errc::no_such_file_or_directory); }, {settings.string(), "Sprawdź, czy folder istnieje"}},
          {[&] { return ErrorMessageFor(ToolkitError("Cannot start the event system")); },
           {"Coś poszło nie tak: Cannot start the event system."}}}},
        {"english",
         {{[&] { return ErrorMessageFor(picture); }, {"The picture data/tlo1.numi is missing or damaged", "Reinstall numi"}},
          {[&] { return saveFailure(std::errc::permission_denied); },
           {"The settings could not be saved.", settings.string(), "numi may not write in this folder"}}}},
        {nullptr,
         {{[&] { return ErrorMessageFor(picture); }, {"The picture data/tlo1.numi is missing or damaged", "Reinstall numi"}},
          {[&] { return saveFailure(std::errc::no_space_on_device); },
           {"The settings could not be saved.", settings.string(), "The disk is full."}}}},
    };
    for (const auto& c : cases) {
        test::ResetState();
        LoadLanguage(c.language ? test::InstallDir() / "LANGUAGE" / c.language : std::filesystem::path());
        for (const Said& m : c.messages) {
            std::string shown = m.make();
            for (const std::string& part : m.parts)
                EXPECT_NE(shown.find(part), std::string::npos) << (c.language ? c.language : "none") << ": " << shown;
            for (const char* technical : {"Permission denied", "No space", "PNG data", "Read-only"})
                EXPECT_EQ(shown.find(technical), std::string::npos) << shown;
        }
    }
}

TEST(LanguageTest, ATranslationThatForgetsThePlaceholdersStillNamesTheFile) {
    const std::string english =
        "The picture a.numi is missing or damaged, so it cannot be shown. Reinstall numi to bring it back.";
    const struct {
        const char* text;
        std::string shown;
    } cases[] = {
        {"Obrazek %1 jest zepsuty.", "Obrazek a.numi jest zepsuty.\nb"},
        {"Obrazek jest zepsuty.", "Obrazek jest zepsuty.\na.numi\nb"},
        {"%2 / %1 %3 %", "b / a.numi %3 %"},
        {"%1%1 100%", "a.numia.numi 100%\nb"},
        {"", english + "\nb"},
        {"?", english + "\nb"},
    };
    for (const auto& c : cases) {
        test::ResetState();
        LoadLanguageTexts(IniFile::Parse(std::string("[oth]\nerror4=") + c.text + "\n"));
        EXPECT_EQ(Message("error4", {"a.numi", "b"}), c.shown) << c.text;
    }
}

// A language folder without its text.ini: the parent learns which file is missing and what to do,
// in a box on the screen, instead of a screen of "?".
TEST(LanguageTest, AMissingCatalogueIsExplained) {
    test::HeadlessApp h;
    test::ResetState();
    test::CurrentDirFixture cwd;
    fs::create_directories(cwd.dir() / "LANGUAGE" / "polski");
    MakeLanguage(cwd.dir() / "LANGUAGE", "english", "[oth]\nstr5=Well done\n");
    std::string shown;
    h.At(5, [&] {
        Form* top = h.app().TopForm();
        if (top && top->Name() == "MessageBox") shown = static_cast<Label*>(test::FindControl(*top, "Label_tekst"))->Caption();
    });
    h.KeyAt(10, SDLK_RETURN);
    // Nor is there one beside the program to fall back on.
    Services().ProgramDir = cwd.dir();
    CurrentSettings().LanguageName = "polski";
    ApplyLanguage(SetUpLanguage(ListSubdirectories(LanguageRoot())));
    fs::path file = cwd.dir() / "LANGUAGE" / "polski" / "text.ini";
    EXPECT_EQ(CatalogueProblem(), shown);
    for (const std::string& part : {std::string("\"polski\""), file.string(), std::string("the file is missing"),
                                    std::string("numi shows its own English texts")})
        EXPECT_NE(shown.find(part), std::string::npos) << shown;
    ExpectBuiltInEnglish("missing");

    CurrentSettings().LanguageName = "english";
    ApplyLanguage(SetUpLanguage(ListSubdirectories(LanguageRoot())));
    EXPECT_EQ(CatalogueProblem(), "");
    EXPECT_EQ(Services().Text("oth", "str5"), "Well done");
}

// A catalogue that is there but cannot be used: the captions (the exit question's Yes and No
// among them) are the English built in, and the parent is told which file and what is wrong
// with it, not where to start numi from.
TEST(LanguageTest, ADamagedOrUnreadableCatalogueSpeaksEnglishAndNamesTheFile) {
    const struct {
        const char* what;
        std::function<void(const fs::path& file)> make;
        const char* why;
    } cases[] = {
        {"damaged", [](const fs::path& f) { test::WriteFile(f, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)); },
         "it is damaged"},
        {"truncated to its translator", [](const fs::path& f) { test::WriteFile(f, "[Translator]\r\nname=Ann\r\n[mn"); },
         "it is damaged"},
        {"too large", [](const fs::path& f) { test::WriteFile(f, "[oth]\r\nstr3=Tak\r\n;" + std::string(SizeLimit(FileKind::Catalogue), 'x')); },
         "larger than"},
        {"a folder in its place", [](const fs::path& f) { fs::create_directories(f); }, "not a plain file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ResetState();
        test::CurrentDirFixture cwd;
        test::ProgramDirFixture program;  // beside the program there is no catalogue to fall back on
        const fs::path file = cwd.dir() / "LANGUAGE" / "polski" / "text.ini";
        fs::create_directories(file.parent_path());
        c.make(file);
        CurrentSettings().LanguageName = "polski";
        ApplyLanguage(SetUpLanguage(ListSubdirectories(LanguageRoot())));
        ExpectBuiltInEnglish(c.what);
        const std::string& said = CatalogueProblem();
        for (const std::string& part : {file.string(), std::string(c.why), std::string("numi shows its own English texts")})
            EXPECT_NE(said.find(part), std::string::npos) << said;
        EXPECT_EQ(said.find("from its own folder"), std::string::npos) << said;
        // No translator is shown for a catalogue that could not be used.
        EXPECT_EQ(Services().TranslatorName, "");
    }
}

// An error that reaches the event boundary is shown in the words the program was given for it.
TEST(LanguageTest, ErrorsAtTheEventBoundaryAreWordedByTheCatalogue) {
    test::HeadlessApp h;
    test::ResetState();
    LoadLanguage(test::InstallDir() / "LANGUAGE" / "polski");
    h.app().WordError = ErrorMessageFor;
    std::string shown;
    h.At(5, [&] {
        Form* top = h.app().TopForm();
        if (top && top->Name() == "MessageBox") shown = static_cast<Label*>(test::FindControl(*top, "Label_tekst"))->Caption();
    });
    h.KeyAt(10, SDLK_RETURN);
    h.app().Guard([] { Picture::Load("/nowhere/data/tlo1.numi"); });
    EXPECT_EQ(shown, ErrorMessageFor(PictureError("/nowhere/data/tlo1.numi", "")));
    EXPECT_NE(shown.find("Brakuje obrazka /nowhere/data/tlo1.numi"), std::string::npos) << shown;
}

TEST(LanguageTest, TheLocaleNamesALanguageCode) {
    const struct {
        std::vector<std::string> values;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        std::string code;
    } cases[] = {
        {{"", "", "", "en_US.UTF-8"}, "en"},
        {{"", "", "", "pl_PL.utf8"}, "pl"},
        {{"de_AT:de:en", "", "", "pl_PL.UTF-8"}, "de"},  // the desktop's own list comes first
        {{"", "sr_RS@latin", "", "en_GB"}, "sr"},
        {{"", "", "fil_PH", ""}, "fil"},
        {{"", "C.UTF-8", "", "en_US"}, ""},  // the C locale asks for no language
        {{"", "", "", "POSIX"}, ""},
        {{"", "", "", ""}, ""},
        {{"", "", "", "e1_XX"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LocaleLanguageCode(c.values), c.code) << c.values[3];
}

// A first start follows the desktop's language where a catalogue of it is installed, with a voice
// that speaks it; a later start, or a desktop in another language, keeps what is chosen.
TEST(LanguageTest, AFirstStartTakesTheDesktopsLanguageAndAVoiceThatSpeaksIt) {
    const struct {
        bool firstStart;
        std::string lang;
        std::string language, voice;
    } cases[] = {
        {true, "en_US.UTF-8", "english", "Robin"},
        {true, "pl_PL.UTF-8", "polski", "Lumo"},
        {true, "de_DE.UTF-8", "polski", "Lumo"},  // no German catalogue: the default
        {false, "en_US.UTF-8", "polski", "Lumo"},
    };
    for (const auto& c : cases) {
        test::ResetState();
        test::TempDir home;
        Services().ContentOnly = true;
        Services().SettingsFile = home.path() / "numi.ini";
        Services().FirstStart = c.firstStart;
        Services().Locale = {"", "", "", c.lang};
        StartServices();
        EXPECT_EQ(CurrentSettings().LanguageName, c.language) << c.lang;
        EXPECT_EQ(CurrentSettings().VoiceName, c.voice) << c.lang;
        EXPECT_EQ(Services().VoiceLanguage, c.language) << c.lang;
    }
}

}  // namespace
}  // namespace numi

#include <gtest/gtest.h>

#include "harness.h"
#include "services/shared_state.h"
#include "platform/paths.h"
#include "services/language_catalogue.h"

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
    State().LanguageName = "ENGLISH";
    std::vector<std::string> dirs = ListSubdirectories(LanguageRoot());
    EXPECT_EQ(dirs, (std::vector<std::string>{"English", "polski"}));
    std::optional<std::string> selected = SetUpLanguage(dirs);
    ASSERT_EQ(selected, "English");
    std::optional<TranslatorInfo> translator = ApplyLanguage(selected);
    ASSERT_TRUE(translator);
    EXPECT_EQ(translator->name, "Ann");
    EXPECT_EQ(State().TranslatorEmail, "ann@example.org");
    EXPECT_EQ(State().LanguageName, "English");
    EXPECT_EQ(State().Text("p", "p5"), "Add them up!");
    EXPECT_EQ(State().Text("oth", "str5"), "Well done");
    EXPECT_EQ(State().Text("oth", "vclVer"), "Version");
    EXPECT_EQ(State().Text("oth", "vclInfo"), "");  // a description label stays empty
    EXPECT_EQ(State().Text("p", "p6"), "?");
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

TEST(LanguageTest, MissingOrUnsafeLanguageGivesTheDefaults) {
    for (const char* name : {"nowhere", "../etc", "a/b"}) {
        test::ResetState();
        test::CurrentDirFixture cwd;
        // A text.ini one level up must not be reached through the name.
        MakeLanguage(cwd.dir(), "etc", "[oth]\nstr5=outside\n");
        fs::create_directories(cwd.dir() / "LANGUAGE" / "polski");
        State().LanguageName = name;
        std::optional<std::string> selected = SetUpLanguage(ListSubdirectories(LanguageRoot()));
        EXPECT_FALSE(selected) << name;
        EXPECT_FALSE(ApplyLanguage(selected)) << name;
        EXPECT_EQ(State().Text("oth", "str5"), "?") << name;
        EXPECT_EQ(State().Text("mnu", "mnu10"), "?") << name;
        EXPECT_EQ(State().Text("oth", "lngTranslator"), "") << name;
        EXPECT_EQ(State().PraiseList, (std::vector<std::string>(3, "?" "?!!?" "?"))) << name;
        EXPECT_EQ(State().CorrectionList.size(), 3u) << name;
    }
}

TEST(LanguageTest, Windows1250CatalogueReadsPolishLetters) {
    test::ResetState();
    test::CurrentDirFixture cwd;
    // "Świetnie!" and "Źle, spróbuj jeszcze raz" in Windows-1250.
    MakeLanguage(cwd.dir() / "LANGUAGE", "polski", "[kd]\r\n1=\x8Cwietnie!\r\n[kz]\r\n1=\x8Fle, spr\xF3\x62uj jeszcze raz\r\n");
    ApplyLanguage(SetUpLanguage(ListSubdirectories(LanguageRoot())));
    EXPECT_EQ(State().PraiseList, (std::vector<std::string>{"Świetnie!"}));
    EXPECT_EQ(State().CorrectionList, (std::vector<std::string>{"Źle, spróbuj jeszcze raz"}));
}

}  // namespace
}  // namespace numi

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>

#include "harness.h"
#include "menu/settings_store.h"
#include "toolkit/controls.h"

namespace numi {
namespace {

// The thirteen zero boxes of the menu, standing alone.
struct Boxes {
    std::vector<std::unique_ptr<CheckBox>> owned;
    ZeroSwitches zero;
    Boxes() {
        CheckBox** slots[] = {&zero.Check_labirynt,        &zero.Check_znajdz_kropki,      &zero.Check_wiecej_mniej1,
                              &zero.Check_wiecej_mniej2,   &zero.Check_policz_obrazki,     &zero.Check_odejmow_kropek,
                              &zero.Check_odejmowanie,     &zero.Check_znajdz_dzialanie_od, &zero.Check_brak_znak1,
                              &zero.Check_dodaw_kropek,    &zero.Check_dodawanie,          &zero.Check_znajdz_dzialanie_dod,
                              &zero.Check_zgadula};
        for (CheckBox** slot : slots) {
            owned.push_back(std::make_unique<CheckBox>(nullptr, "box", Rect{}));
            *slot = owned.back().get();
        }
    }
};

SharedState Loaded(const std::string& file, Boxes& boxes) {
    SharedState s;
    LoadSettings(IniFile::Parse(file), s, boxes.zero);
    return s;
}

TEST(SettingsTest, NoFileGivesEveryDefault) {
    Boxes boxes;
    SharedState s;
    s.QuestionCount = 33;
    s.AdditionRange = 77;
    s.VoiceName = "x";
    boxes.zero.Check_dodawanie->SetChecked(true);
    LoadSettings(IniFile::Load("/nonexistent/numi.ini"), s, boxes.zero);
    for (int32_t v : {s.CountingRange, s.ComparePicturesLeftMax, s.ComparePicturesRightMax, s.CompareNumbersLeftMax,
                      s.CompareNumbersRightMax, s.SnakeRange, s.AdditionRange, s.SubtractionRange, s.DotAdditionRange,
                      s.DotSubtractionRange, s.LabyrinthRange})
        EXPECT_EQ(v, 10);
    for (uint8_t v : {s.MissingSignRange, s.FindOperationAddRange, s.FindOperationSubRange, s.GuessRange}) EXPECT_EQ(v, 10);
    EXPECT_EQ(s.QuestionCount, 20);
    EXPECT_EQ(s.MusicVolume, 50);
    EXPECT_EQ(s.VoiceVolume, 55);
    EXPECT_EQ(s.TotalVolume, 70);
    EXPECT_EQ(s.VoiceName, "Lumo");
    EXPECT_EQ(s.LanguageName, "polski");
    for (const auto& box : boxes.owned) EXPECT_FALSE(box->Checked());
}

TEST(SettingsTest, LoadedValuesFollowTheirTypesAndRules) {
    const struct {
        std::string file;
        std::function<int(const SharedState&)> field;
        int expected;
    } cases[] = {
        {"[Zakresy]\nliczba_pytan=5\n", [](auto& s) { return s.QuestionCount; }, 20},
        {"[Zakresy]\nliczba_pytan=266\n", [](auto& s) { return s.QuestionCount; }, 10},  // 266 mod 256
        {"[Zakresy]\nliczba_pytan=41\n", [](auto& s) { return s.QuestionCount; }, 20},
        {"[Zakresy]\nliczba_pytan=40\n", [](auto& s) { return s.QuestionCount; }, 40},
        {"[Zakresy]\nlabirynt=15\n", [](auto& s) { return s.LabyrinthRange; }, 15},
        {"[Zakresy]\nznak1=300\n", [](auto& s) { return s.MissingSignRange; }, 44},  // a byte key
        {"[Zakresy]\ndodawanie=300\n", [](auto& s) { return s.AdditionRange; }, 300},  // taken as read
        {"[Zakresy]\ndodawanie =7\n", [](auto& s) { return s.AdditionRange; }, 7},
        {"[Zakresy]\ndodawanie=siedem\n", [](auto& s) { return s.AdditionRange; }, 10},
        {"[Glosnosc]\nfx_glosnosc=abc\n", [](auto& s) { return s.VoiceVolume; }, 55},
        // The smallest int written negated in hexadecimal: clamped, the rest of the file still read.
        {test::ReadFile(std::filesystem::path(NUMI_FIXTURES_DIR) / "ini-int-min.ini") + "waz=3\n",
         [](auto& s) { return s.CountingRange; }, INT_MAX},
        {test::ReadFile(std::filesystem::path(NUMI_FIXTURES_DIR) / "ini-int-min.ini") + "waz=3\n",
         [](auto& s) { return s.SnakeRange; }, 3},
    };
    for (const auto& c : cases) {
        Boxes boxes;
        EXPECT_EQ(c.field(Loaded(c.file, boxes)), c.expected) << c.file;
    }
}

TEST(SettingsTest, SaveThenLoadReturnsEveryValueWithBooleansAsDigits) {
    test::TempDir dir;
    auto path = dir.path() / "numi.ini";
    Boxes boxes;
    SharedState s;
    int v = 11;
    for (int32_t* f : {&s.CountingRange, &s.ComparePicturesLeftMax, &s.ComparePicturesRightMax, &s.CompareNumbersLeftMax,
                       &s.CompareNumbersRightMax, &s.SnakeRange, &s.AdditionRange, &s.SubtractionRange,
                       &s.DotAdditionRange, &s.DotSubtractionRange, &s.LabyrinthRange, &s.MusicVolume, &s.VoiceVolume,
                       &s.TotalVolume})
        *f = v++;
    for (uint8_t* f : {&s.MissingSignRange, &s.FindOperationAddRange, &s.FindOperationSubRange, &s.GuessRange}) *f = static_cast<uint8_t>(v++);
    s.QuestionCount = 37;
    s.VoiceName = "Kasia";
    s.LanguageName = "english";
    for (size_t i = 0; i < boxes.owned.size(); i += 2) boxes.owned[i]->SetChecked(true);
    ASSERT_FALSE(SaveSettings(path, s, boxes.zero));

    std::string text = test::ReadFile(path);
    EXPECT_NE(text.find("[Zero]\r\nlabirynt=1\r\nznajdz_kropki=0\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Zakresy]\r\nlabirynt=21\r\nliczenie=11\r\n"), 0u) << text;

    Boxes again;
    SharedState r;
    LoadSettings(IniFile::Load(path), r, again.zero);
    IniFile written = IniFile::Load(path);
    for (const SettingKey& k : SettingsTable(s, boxes.zero)) EXPECT_TRUE(written.Value(k.section, k.key)) << k.key;
    EXPECT_EQ(r.CountingRange, 11);
    EXPECT_EQ(r.LabyrinthRange, 21);
    EXPECT_EQ(r.TotalVolume, 24);
    EXPECT_EQ(r.MissingSignRange, 25);
    EXPECT_EQ(r.GuessRange, 28);
    EXPECT_EQ(r.QuestionCount, 37);
    EXPECT_EQ(r.VoiceName, "Kasia");
    EXPECT_EQ(r.LanguageName, "english");
    for (size_t i = 0; i < again.owned.size(); ++i) EXPECT_EQ(again.owned[i]->Checked(), i % 2 == 0) << i;
}

TEST(SettingsTest, PolishNamesSurviveInBothEncodings) {
    Boxes a, b;
    EXPECT_EQ(Loaded("[inne]\nVocal=\xA3\xF3\x64\x9F\n", a).VoiceName, "Łódź");
    EXPECT_EQ(Loaded("\xEF\xBB\xBF[inne]\nVocal=Łódź\n", b).VoiceName, "Łódź");
}

TEST(SettingsTest, AnUnwritableFolderKeepsTheOldFileAndSaysWhy) {
    test::TempDir dir;
    auto path = dir.path() / "numi.ini";
    const std::string old = "[Zakresy]\r\ndodawanie=42\r\n";
    test::WriteFile(path, old);
    chmod(path.c_str(), 0644);
    chmod(dir.path().c_str(), 0555);
    int rc = test::RunUnprivileged([&] {
        Boxes boxes;
        SharedState s;
        s.AdditionRange = 5;
        std::error_code error = SaveSettings(path, s, boxes.zero);
        return error == std::errc::permission_denied ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(test::ReadFile(path), old);
}

}  // namespace
}  // namespace numi

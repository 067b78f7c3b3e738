/*
 * Exercises the settings store through its public calls: text or a file becomes an IniFile,
 * LoadSettings copies that into a Settings, and SaveSettings writes one back to disk. The first
 * tests pin the defaults, the typed parsing and the range rules on values held in memory. The
 * later ones go through a temporary folder, comparing both the raw bytes written and the values
 * read back, since a matching round trip alone would not show the encoding or layout of the file.
 * The last one checks that a failed save leaves the old file as it was.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>

#include "harness.h"
#include "services/settings_store.h"

namespace numi {
namespace {

// The thirteen zero switches in the order the file lists them.
std::vector<bool*> ZeroFields(Settings& s) {
    // The pointers lead into the caller's object, so they are good only while that object lives.
    // Callers rely on the position as well: the round trip sets switches by index and checks them
    // by the same index.
    ZeroSwitches& z = s.Zero;
    return {&z.Labyrinth,  &z.FindDots,    &z.ComparePictures, &z.CompareNumbers, &z.CountPictures,
            &z.DotSubtraction, &z.Subtraction, &z.FindOperationSub, &z.MissingSign, &z.DotAddition,
            &z.Addition,   &z.FindOperationAdd, &z.Guess};
}

// Starts from a fresh Settings, so a key absent from the text shows the default and not a leftover
// of an earlier case.
Settings Loaded(const std::string& file) {
    Settings s;
    LoadSettings(IniFile::Parse(file), s);
    return s;
}

TEST(SettingsTest, NoFileGivesEveryDefault) {
    Settings s;
    // These values differ from the defaults on purpose: the load must overwrite them even when
    // there is no file, and a load that merely left the fields alone would fail below.
    s.QuestionCount = 33;
    s.AdditionRange = 77;
    s.VoiceName = "x";
    s.Zero.Addition = true;
    LoadSettings(IniFile::Load("/nonexistent/numi.ini"), s);
    for (int32_t v : {s.CountingRange, s.ComparePicturesLeftMax, s.ComparePicturesRightMax, s.CompareNumbersLeftMax,
                      s.CompareNumbersRightMax, s.SnakeRange, s.AdditionRange, s.SubtractionRange, s.DotAdditionRange,
                      s.DotSubtractionRange, s.LabyrinthRange})
        EXPECT_EQ(v, 10);
    // The byte-wide ranges need a loop of their own, because a braced list in a range-for must
    // hold a single type.
    for (uint8_t v : {s.MissingSignRange, s.FindOperationAddRange, s.FindOperationSubRange, s.GuessRange}) EXPECT_EQ(v, 10);
    EXPECT_EQ(s.QuestionCount, 20);
    EXPECT_EQ(s.MusicVolume, 50);
    EXPECT_EQ(s.VoiceVolume, 55);
    EXPECT_EQ(s.TotalVolume, 70);
    EXPECT_EQ(s.VoiceName, "Lumo");
    EXPECT_EQ(s.LanguageName, "polski");
    for (bool* zero : ZeroFields(s)) EXPECT_FALSE(*zero);
}

TEST(SettingsTest, LoadedValuesFollowTheirTypesAndRules) {
    // The getter returns int, so byte and 32-bit fields share one table. The question count is cut
    // to a byte before its range is checked: 266 becomes 10 and is accepted, while 5 and 41 fall
    // outside and give the default 20. The byte range has no such check, so 300 simply becomes 300
    // - 256 = 44.
    const struct {
        std::string file;
        std::function<int(const Settings&)> field;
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
        // The file text is printed on failure because it is the only thing that identifies the
        // case.
        EXPECT_EQ(c.field(Loaded(c.file)), c.expected) << c.file;
    }
}

TEST(SettingsTest, SaveThenLoadReturnsEveryValueWithBooleansAsDigits) {
    test::TempDir dir;
    auto path = dir.path() / "numi.ini";
    Settings s;
    // A running counter gives each numeric field its own value, so two keys swapped in the table
    // cannot cancel out. The fourteen 32-bit fields take 11 to 24 and the four bytes 25 to 28; the
    // labyrinth range, eleventh in the list, gets 21.
    int v = 11;
    for (int32_t* f : {&s.CountingRange, &s.ComparePicturesLeftMax, &s.ComparePicturesRightMax, &s.CompareNumbersLeftMax,
                       &s.CompareNumbersRightMax, &s.SnakeRange, &s.AdditionRange, &s.SubtractionRange,
                       &s.DotAdditionRange, &s.DotSubtractionRange, &s.LabyrinthRange, &s.MusicVolume, &s.VoiceVolume,
                       &s.TotalVolume})
        *f = v++;
    for (uint8_t* f : {&s.MissingSignRange, &s.FindOperationAddRange, &s.FindOperationSubRange, &s.GuessRange}) *f = static_cast<uint8_t>(v++);
    // Must stay within the accepted question counts, or the load would replace it with 20 and the
    // round trip would fail.
    s.QuestionCount = 37;
    s.VoiceName = "Kasia";
    s.LanguageName = "english";
    std::vector<bool*> zero = ZeroFields(s);
    // Alternate switches are set, so neighbours differ: index 0 is written as labirynt=1 and index
    // 1 as znajdz_kropki=0.
    for (size_t i = 0; i < zero.size(); i += 2) *zero[i] = true;
    // SaveSettings returns an error code, which converts to false when there was no error.
    ASSERT_FALSE(SaveSettings(path, s));

    std::string text = test::ReadFile(path);
    EXPECT_NE(text.find("[Zero]\r\nlabirynt=1\r\nznajdz_kropki=0\r\n"), std::string::npos) << text;
    // Position 0 matters: nothing, not even a byte order mark, may come before the first section
    // while the names are plain ASCII.
    EXPECT_EQ(text.find("[Zakresy]\r\nlabirynt=21\r\nliczenie=11\r\n"), 0u) << text;

    Settings r;
    LoadSettings(IniFile::Load(path), r);
    IniFile written = IniFile::Load(path);
    // Walks the store's own key table, so a key added there but not written by the save is caught
    // without changing this test.
    for (const SettingKey& k : SettingsTable(s)) EXPECT_TRUE(written.Value(k.section, k.key)) << k.key;
    EXPECT_EQ(r.CountingRange, 11);
    EXPECT_EQ(r.LabyrinthRange, 21);
    EXPECT_EQ(r.TotalVolume, 24);
    EXPECT_EQ(r.MissingSignRange, 25);
    EXPECT_EQ(r.GuessRange, 28);
    EXPECT_EQ(r.QuestionCount, 37);
    EXPECT_EQ(r.VoiceName, "Kasia");
    EXPECT_EQ(r.LanguageName, "english");
    std::vector<bool*> read = ZeroFields(r);
    for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(*read[i], i % 2 == 0) << i;
}

TEST(SettingsTest, PolishNamesSurviveInBothEncodings) {
    // The letter d is spelled \x64 because a plain d after \xF3 would be read as one more
    // hexadecimal digit of that escape.
    EXPECT_EQ(Loaded("[inne]\nVocal=\xA3\xF3\x64\x9F\n").VoiceName, "Łódź");
    EXPECT_EQ(Loaded("\xEF\xBB\xBF[inne]\nVocal=Łódź\n").VoiceName, "Łódź");
}

// Folder names in scripts the old code page lacks come back whole: the file is written as UTF-8
// with its mark once a value needs it, and stays Windows-1250 while none does.
TEST(SettingsTest, NamesInAnyScriptSurviveASave) {
    const struct {
        std::string oldFile, language, voice;
        bool utf8;
    } cases[] = {
        {"", "русский", "Lumo", true},
        {"[inne]\r\nVocal=\xA3\xF3\x64\x9F\r\n", "polski", "Ελληνικά", true},
        {"[inne]\r\nVocal=\xA3\xF3\x64\x9F\r\n", "polski", "Łódź", false},
        {"", "english", "Robin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + " " + c.voice);
        test::TempDir dir;
        auto path = dir.path() / "numi.ini";
        if (!c.oldFile.empty()) test::WriteFile(path, c.oldFile);
        Settings s;
        s.LanguageName = c.language;
        s.VoiceName = c.voice;
        ASSERT_FALSE(SaveSettings(path, s));
        std::string bytes = test::ReadFile(path);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test for the UTF-8 mark.
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, c.utf8);
        if (!c.utf8) {
            // Without the mark the name must lie in the file in Windows-1250 bytes; reading it
            // back correctly would not prove that by itself.
            EXPECT_NE(bytes.find("Vocal=" + Utf8ToWindows1250(c.voice) + "\r\n"), std::string::npos);
        }
        Settings r;
        LoadSettings(IniFile::Load(path), r);
        EXPECT_EQ(r.LanguageName, c.language);
        EXPECT_EQ(r.VoiceName, c.voice);
    }
}

TEST(SettingsTest, AnUnwritableFolderKeepsTheOldFileAndSaysWhy) {
    test::TempDir dir;
    auto path = dir.path() / "numi.ini";
    const std::string old = "[Zakresy]\r\ndodawanie=42\r\n";
    test::WriteFile(path, old);
    chmod(path.c_str(), 0644);
    // Taking write permission from the folder stops new files being created or renamed in it. The
    // save has to run unprivileged, as root would pass over these mode bits.
    chmod(dir.path().c_str(), 0555);
    int rc = test::RunUnprivileged([&] {
        Settings s;
        s.AdditionRange = 5;
        std::error_code error = SaveSettings(path, s);
        // The verdict travels as the return code, 0 for the expected error, and is checked by the
        // caller.
        return error == std::errc::permission_denied ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(test::ReadFile(path), old);
}

}  // namespace
}  // namespace numi

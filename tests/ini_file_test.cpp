#include <gtest/gtest.h>

#include <climits>

#include "harness.h"
#include "platform/files.h"
#include "platform/ini_file.h"

namespace numi {
namespace {

TEST(IniFileTest, IntegersParseWholeOrFallBackToTheDefault) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"7", 7},         {"  42  ", 42},   {"-13", -13},        {"+5", 5},
        {"$1F", 31},      {"0x10", 16},     {"2147483647", 2147483647},
        {"2147483648", -1}, {"12abc", -1},  {"abc", -1},         {"", -1},
        {"1 2", -1},      {"-", -1},        {"$FFFFFFFF", -1 /* the 32-bit pattern of -1 */},
        {"-2147483648", INT_MIN}, {"-2147483649", -1}, {"$80000000", INT_MIN},
        {"-$80000000", INT_MAX /* +2^31 clamped */}, {"-$7FFFFFFF", -INT_MAX}, {"-$FFFFFFFF", 1},
        {"$100000000", -1}, {"99999999999999999999", -1},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::Parse(std::string("[s]\nk=") + c.text + "\n");
        EXPECT_EQ(ini.ReadInteger("s", "k", -1), c.expected) << '"' << c.text << '"';
    }
}

TEST(IniFileTest, NamesMatchWithoutCaseOrSurroundingBlanks) {
    IniFile ini = IniFile::Parse("; comment\r\n[ Zakresy ]\r\n dodawanie = 7\r\nWaz=3\r\n[inne]\r\nLanguage = english \r\n");
    EXPECT_EQ(ini.ReadInteger("zakresy", "DODAWANIE", 0), 7);
    EXPECT_EQ(ini.ReadInteger("ZAKRESY", "waz", 0), 3);
    EXPECT_EQ(ini.ReadString("INNE", "language", "polski"), "english");
    EXPECT_EQ(ini.ReadString("inne", "Vocal", "Lumo"), "Lumo");
    EXPECT_EQ(ini.ReadInteger("missing", "dodawanie", 10), 10);
}

// Found by fuzzing: a byte-order mark in the middle of a file (files pasted together) became part
// of a name, and a line starting with one turned the next save into a different encoding.
TEST(IniFileTest, StrayByteOrderMarksAreNotPartOfNames) {
    const std::string bom = "\xEF\xBB\xBF";
    IniFile ini = IniFile::Parse("[a]\nk=1\n" + bom + "[ " + bom + "Zakresy]\n" + bom + "waz" + bom + " = 3\n");
    EXPECT_EQ(ini.ReadInteger("Zakresy", "waz", 0), 3);

    IniFile odd = IniFile::Parse(" " + bom + "=x]\nk=\xC5\x81\n");
    EXPECT_EQ(odd.encoding(), FileEncoding::Utf8);
    IniFile again = IniFile::Parse(odd.Serialize());
    EXPECT_EQ(again.encoding(), FileEncoding::Utf8);
    EXPECT_EQ(again.Serialize(), odd.Serialize());
}

TEST(IniFileTest, BooleansAreNonZeroNumbers) {
    IniFile ini = IniFile::Parse("[Zero]\na=1\nb=0\nc=5\nd=yes\n");
    EXPECT_TRUE(ini.ReadBool("Zero", "a", false));
    EXPECT_FALSE(ini.ReadBool("Zero", "b", true));
    EXPECT_TRUE(ini.ReadBool("Zero", "c", false));
    EXPECT_TRUE(ini.ReadBool("Zero", "d", true));  // not a number: the default
    EXPECT_FALSE(ini.ReadBool("Zero", "d", false));
}

TEST(IniFileTest, Windows1250AndUtf8FilesReadTheSame) {
    // "Zażółć gęślą jaźń" in Windows-1250 and in UTF-8 with a byte-order mark.
    std::string cp1250 = "[oth]\nstr5=Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1\n";
    std::string utf8 = "\xEF\xBB\xBF[oth]\nstr5=Zażółć gęślą jaźń\n";
    EXPECT_EQ(IniFile::Parse(cp1250).ReadString("oth", "str5", "?"), "Zażółć gęślą jaźń");
    EXPECT_EQ(IniFile::Parse(utf8).ReadString("oth", "str5", "?"), "Zażółć gęślą jaźń");
}

TEST(IniFileTest, WritingKeepsTheFileAndItsEncoding) {
    std::string cp1250 = "; settings\r\n[inne]\r\nVocal=Lumo\r\nOther=\xB9\r\n\r\n[Zakresy]\r\nwaz=3\r\n";
    IniFile ini = IniFile::Parse(cp1250);
    ini.WriteString("INNE", "vocal", "Kasia");
    ini.WriteInteger("inne", "Nowy", 5);
    ini.WriteBool("Zero", "labirynt", true);
    EXPECT_EQ(ini.Serialize(),
              "; settings\r\n[inne]\r\nVocal=Kasia\r\nOther=\xB9\r\nNowy=5\r\n\r\n[Zakresy]\r\nwaz=3\r\n[Zero]\r\nlabirynt=1\r\n");

    IniFile utf = IniFile::Parse("\xEF\xBB\xBF[a]\nk=ą\n");
    utf.WriteString("a", "k", "ę");
    EXPECT_EQ(utf.Serialize(), "\xEF\xBB\xBF[a]\r\nk=ę\r\n");
}

// Found by fuzzing: a value that needs its quotes lost them on the first save and its blanks on
// the next read.
TEST(IniFileTest, ValuesReadTheSameAfterASave) {
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"k=\" Lumo \"", " Lumo "},  {"k='a b'", "a b"},        {"k=\"\"x\"\"", "\"x\""},
        {"k=\"'x'\"", "'x'"},        {"k=\"\"", ""},            {"k=\"", "\""},
        {"k= plain value ", "plain value"}, {"k=\"a\" b", "\"a\" b"}, {"k=\"\t\"", "\t"},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::Parse(std::string("[s]\n") + c.line + "\n");
        ASSERT_EQ(ini.ReadString("s", "k", "?"), c.value) << c.line;
        IniFile again = IniFile::Parse(ini.Serialize());
        EXPECT_EQ(again.ReadString("s", "k", "?"), c.value) << c.line;
        EXPECT_EQ(again.Serialize(), ini.Serialize()) << c.line;
    }
    IniFile written;
    written.WriteString("inne", "Vocal", " Kasia");
    EXPECT_EQ(IniFile::Parse(written.Serialize()).ReadString("inne", "Vocal", ""), " Kasia");
}

TEST(IniFileTest, SaveReplacesTheFileWhole) {
    test::TempDir dir;
    auto path = dir.path() / "numi.ini";
    test::WriteFile(path, "[a]\nk=1\n");
    IniFile ini = IniFile::Load(path);
    ini.WriteInteger("a", "k", 2);
    EXPECT_FALSE(ini.Save(path));
    EXPECT_EQ(IniFile::Load(path).ReadInteger("a", "k", 0), 2);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
    EXPECT_EQ(ini.Save(dir.path() / "no-such-dir" / "numi.ini"), std::errc::no_such_file_or_directory);
}

// What interrupted saves left behind goes at start-up; everything else in the folder stays, and
// so does a temporary file another copy of the program is writing right now.
TEST(IniFileTest, StaleTemporariesOfInterruptedSavesAreRemoved) {
    test::TempDir dir;
    auto path = dir.path() / "numi.ini";
    const struct {
        const char* name;
        bool old;
        bool removed;
    } files[] = {
        {"numi.ini", true, false},         {"numi.ini.a1B2c3", true, true},   {"numi.ini.ZZZZZZ", true, true},
        {"numi.ini.x9y8z7", false, false},  // written a moment ago
        {"numi.ini.a1B2c", true, false},   {"numi.ini.a1B2c34", true, false}, {"numi.ini.a1-2c3", true, false},
        {"numi.ini.bak", true, false},     {"other.ini.a1B2c3", true, false}, {"numi.ini.a1B2c3~", true, false},
    };
    auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& f : files) {
        test::WriteFile(dir.path() / f.name, "x");
        if (f.old) std::filesystem::last_write_time(dir.path() / f.name, longAgo);
    }
    std::filesystem::create_directory(dir.path() / "numi.ini.d1r2c3");  // not a file of ours
    std::filesystem::last_write_time(dir.path() / "numi.ini.d1r2c3", longAgo);
    EXPECT_EQ(RemoveStaleTemporaries(path), 2);
    for (const auto& f : files) EXPECT_EQ(std::filesystem::exists(dir.path() / f.name), !f.removed) << f.name;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "numi.ini.d1r2c3"));
    EXPECT_EQ(RemoveStaleTemporaries(dir.path() / "missing-folder" / "numi.ini"), 0);
}

}  // namespace
}  // namespace numi

namespace numi {
namespace {

// Found by fuzzing: a Windows-1250 file whose first line starts (after a blank) with "ď»ż", the
// bytes of a UTF-8 byte-order mark, was written without the blank and read back as UTF-8, so a
// value written into a section landed in another.
TEST(IniFileTest, AFileKeepsItsEncodingWhenItsFirstBytesLookLikeAMark) {
    for (std::string start : {std::string(" \xEF\xBB\xBF[Infomo\r\nx=\x8E\r\n"), std::string("\xEF\xBB\xBF" "a=1\r\n")}) {
        IniFile ini = IniFile::Parse(start + "[Zakresy]\r\n");
        ini.WriteInteger("Zakresy", "liczenie", -2147483647 - 1);
        IniFile again = IniFile::Parse(ini.Serialize());
        EXPECT_EQ(again.ReadInteger("Zakresy", "liczenie", 0), -2147483647 - 1);
        EXPECT_EQ(again.encoding(), ini.encoding());
    }
}

}  // namespace
}  // namespace numi

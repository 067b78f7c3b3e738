#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "platform/ini_file.h"
#include "platform/text_encoding.h"

namespace numi {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(TextEncodingTest, OneBrokenByteIsOneReplacement) {
    const struct {
        std::string utf8;
        std::string cp1250;  // what Utf8ToWindows1250 makes of it
        std::string valid;   // what ValidUtf8 makes of it
    } cases[] = {
        {"j\xEAzyk polski", "j?zyk polski", "j" + kFffd + "zyk polski"},
        {"\xC5\x81\xC3\xB3\x64\xC5\xBA", "\xA3\xF3\x64\x9F", "Łódź"},  // well formed
        {"ab\xC5", "ab?", "ab" + kFffd},                               // cut short at the end
        {"\xE2\x82x", "??x", kFffd + kFffd + "x"},                     // cut short before a letter
        {"\xC0\xAFz", "??z", kFffd + kFffd + "z"},                     // overlong '/'
        {"\xED\xA0\x80!", "???" "!", kFffd + kFffd + kFffd + "!"},        // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", "????", kFffd + kFffd + kFffd + kFffd},   // beyond U+10FFFF
        {"\xBF\xBF", "??", kFffd + kFffd},                             // lone continuation bytes
        {"\xE4\xB8\xAD\xF0\x9F\x98\x80 ok", "?? ok", "\xE4\xB8\xAD\xF0\x9F\x98\x80 ok"},  // not in the code page
        {"p\xF3\xA0\x80\x80", "p", "p\xF3\xA0\x80\x80"},  // a lone tag character is invisible
        {"\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xBF!", "?!",  // a flag with its tags
         "\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xBF!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWindows1250(c.utf8), c.cp1250) << c.utf8;
        EXPECT_EQ(ValidUtf8(c.utf8), c.valid) << c.utf8;
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.utf8)));
    }
    // Bytes Windows-1250 leaves undefined.
    EXPECT_EQ(Windows1250ToUtf8("a\x81" "b\x98"), "a" + kFffd + "b" + kFffd);
}

// The Polish catalogue as real text: the same lines in UTF-8 without a byte-order mark and in
// Windows-1250 must each be recognised for what they are and read alike.
TEST(TextEncodingTest, RealPolishTextIsRecognisedInBothEncodings) {
    std::ifstream in(std::filesystem::path(NUMI_SOURCE_DIR) / "content/LANGUAGE/polski/text.ini", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string utf8 = ss.str().substr(3);  // without its byte-order mark
    ASSERT_TRUE(IsValidUtf8(utf8));
    ASSERT_NE(utf8.find("Tłumacz"), std::string::npos);
    std::string cp1250 = Utf8ToWindows1250(utf8);
    ASSERT_EQ(std::count(cp1250.begin(), cp1250.end(), '?'), std::count(utf8.begin(), utf8.end(), '?'))
        << "the catalogue holds only letters of the code page";

    DecodedText fromUtf8 = DecodeTextFile(utf8);
    DecodedText fromCp1250 = DecodeTextFile(cp1250);
    EXPECT_EQ(fromUtf8.encoding, FileEncoding::Utf8);
    EXPECT_EQ(fromCp1250.encoding, FileEncoding::Windows1250);
    EXPECT_EQ(fromUtf8.utf8, utf8);
    EXPECT_EQ(fromCp1250.utf8, utf8);

    // Line by line too: no single line of the Windows-1250 catalogue passes for UTF-8.
    std::istringstream lines(cp1250);
    for (std::string line; std::getline(lines, line);)
        EXPECT_NE(DecodeTextFile(line).encoding, FileEncoding::Utf8) << Windows1250ToUtf8(line);
    EXPECT_EQ(DecodeTextFile("[inne]\nVocal=Lumo\n").encoding, FileEncoding::Windows1250);
}

// A settings file written by a Linux editor: the capitals whose second UTF-8 byte Windows-1250
// leaves undefined (Ł, Ń, Ę, ...) come back unchanged after a save.
TEST(TextEncodingTest, Utf8SettingsWithoutMarkSurviveASave) {
    test::TempDir dir;
    auto path = dir.path() / "numi.ini";
    const std::string original = "[inne]\r\nVocal=ŁŃĘ Żółw\r\nLanguage=polski\r\n";
    test::WriteFile(path, original);
    IniFile ini = IniFile::Load(path);
    EXPECT_EQ(ini.encoding(), FileEncoding::Utf8);
    EXPECT_EQ(ini.ReadString("inne", "Vocal", ""), "ŁŃĘ Żółw");
    ini.WriteString("inne", "Language", "english");
    ASSERT_FALSE(ini.Save(path));
    EXPECT_EQ(test::ReadFile(path), "[inne]\r\nVocal=ŁŃĘ Żółw\r\nLanguage=english\r\n");
}

}  // namespace
}  // namespace numi

/*
 * Checks two rules for file names: a path written with either slash and in any letter case finds
 * the entry as it is spelled on disk, and a language or voice name must be one plain directory
 * name.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "platform/paths.h"

namespace numi {
namespace {

TEST(PathsTest, OldStylePathsFindFilesWhateverTheirCase) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Data" / "Sub");
    test::WriteFile(dir.path() / "Data" / "Sub" / "Tlo1.NUMI", "x");
    const struct {
        const char* written;
        std::filesystem::path found;
    } cases[] = {
        {"data\\sub\\tlo1.numi", dir.path() / "Data" / "Sub" / "Tlo1.NUMI"},
        {"DATA/SUB/TLO1.numi", dir.path() / "Data" / "Sub" / "Tlo1.NUMI"},
        {"data\\numi.ini", dir.path() / "Data" / "numi.ini"},  // not there yet: created beside
        {"nothing/here.txt", dir.path() / "nothing" / "here.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveNoCase(dir.path(), c.written), c.found) << c.written;
}

TEST(PathsTest, LanguageAndVoiceNamesAreOneDirectory) {
    for (const char* good : {"polski", "english", "Lumo", "Łódź 2"}) EXPECT_TRUE(IsSingleDirectoryName(good)) << good;
    for (const char* bad : {"", ".", "..", "../etc", "a/b", "a\\b", "/abs"}) EXPECT_FALSE(IsSingleDirectoryName(bad)) << bad;
}

}  // namespace
}  // namespace numi

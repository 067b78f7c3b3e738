/*
 * Checks how the user's documents and desktop folders are found: first the reading of
 * user-dirs.dirs text by itself, with a made-up home path, then the whole search over temporary
 * home and config folders. The second test changes those folders between calls with the same
 * environment, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "platform/user_folders.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

TEST(UserFoldersTest, TheDesktopsOwnNamesForItsFolders) {
    const struct {
        const char* file;
        fs::path expected;
    } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n", "/home/ala/Dokumenty"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Pulpit\"\nXDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Moje dokumenty/\"\n", "/home/ala/Moje dokumenty/"},
        // A folder the desktop has none of is named as the home folder itself.
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/ala/"},
        // Not the file's format: nothing named.
        {"XDG_DOCUMENTS_DIR=$HOME/Dokumenty\n", ""},
        {"XDG_DOCUMENTS_DIR=\"relative/place\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(UserDirFromFile(c.file, "XDG_DOCUMENTS_DIR", "/home/ala"), c.expected);
    }
}

TEST(UserFoldersTest, OnlyFoldersThatAreThereAreOffered) {
    test::TempDir home, config;
    fs::create_directories(home.path() / "Dokumenty");
    test::WriteFile(config.path() / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\nXDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n");
    UserEnvironment env{home.path().c_str(), config.path().c_str(), nullptr};
    SaveFolders f = FindSaveFolders(env);
    EXPECT_EQ(f.home, home.path());
    EXPECT_EQ(f.documents, home.path() / "Dokumenty");
    // The file names Pulpit, but no such folder was made, so the answer is an empty path.
    EXPECT_EQ(f.desktop, fs::path());
    // Without the file: the English names, where they are.
    fs::create_directories(home.path() / "Desktop");
    fs::remove(config.path() / "user-dirs.dirs");
    f = FindSaveFolders(env);
    // Dokumenty still exists, but with the file gone nothing points to it.
    EXPECT_EQ(f.documents, fs::path());
    EXPECT_EQ(f.desktop, home.path() / "Desktop");
    // An environment with nothing filled in gives an empty home.
    EXPECT_EQ(FindSaveFolders(UserEnvironment{}).home, fs::path());
}

}  // namespace
}  // namespace numi

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/places.h"
#include "harness.h"
#include "platform/files.h"
#include "platform/install_places.h"
#include "platform/paths.h"
#include "services/language_catalogue.h"
#include "services/settings_store.h"
#include "services/shared_state.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

TEST(InstallPlacesTest, SettingsPlaceFollowsLayoutAndEnvironment) {
    const ContentPlace portable{"/opt/numi", false};
    const ContentPlace installed{"/usr/share/numi", true};
    const struct {
        const char* what;
        ContentPlace content;
        bool writable;
        UserEnvironment env;
        std::string file, logDir;  // file empty: not kept
    } cases[] = {
        {"portable tree that can be written", portable, true, {"/home/ala"}, "/opt/numi/data/numi.ini", ""},
        {"portable tree on a read-only medium", portable, false, {"/home/ala"}, "/home/ala/.config/numi/numi.ini",
         "/home/ala/.local/state/numi"},
        // Even where root could write into the prefix, the packaged tree stays as installed.
        {"installed", installed, true, {"/home/ala"}, "/home/ala/.config/numi/numi.ini", "/home/ala/.local/state/numi"},
        {"XDG folders", installed, false, {"/home/ala", "/cfg", "/st"}, "/cfg/numi/numi.ini", "/st/numi"},
        {"relative XDG folders are ignored", installed, false, {"/home/ala", "cfg", "st"},
         "/home/ala/.config/numi/numi.ini", "/home/ala/.local/state/numi"},
        {"no HOME", installed, false, {}, "", ""},
        {"empty HOME", installed, false, {""}, "", ""},
        {"relative HOME", installed, false, {"ala"}, "", ""},
        {"no HOME but XDG folders", installed, false, {nullptr, "/cfg", "/st"}, "/cfg/numi/numi.ini", "/st/numi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsPlace place = ChooseSettingsPlace(c.content, c.writable, c.env);
        EXPECT_EQ(place.file, fs::path(c.file));
        EXPECT_EQ(place.logDir, fs::path(c.logDir));
        EXPECT_EQ(place.problem.empty(), !c.file.empty()) << place.problem;
        EXPECT_EQ(place.perUser, c.file != "/opt/numi/data/numi.ini");
    }
}

// The children's progress is per user (XDG data folder); beside the program only a writable
// portable tree offers a place, which its settings must ask for.
TEST(InstallPlacesTest, ProgressPlaceFollowsLayoutAndEnvironment) {
    const ContentPlace portable{"/opt/numi", false};
    const ContentPlace installed{"/usr/share/numi", true};
    const struct {
        const char* what;
        ContentPlace content;
        bool writable;
        UserEnvironment env;
        std::string perUser, beside;
    } cases[] = {
        {"installed", installed, true, {"/home/ala"}, "/home/ala/.local/share/numi/progress.sqlite", ""},
        {"portable tree that can be written", portable, true, {"/home/ala"}, "/home/ala/.local/share/numi/progress.sqlite",
         "/opt/numi/data/progress.sqlite"},
        {"portable tree on a read-only medium", portable, false, {"/home/ala"}, "/home/ala/.local/share/numi/progress.sqlite", ""},
        {"XDG data folder", installed, false, {"/home/ala", nullptr, nullptr, "/data"}, "/data/numi/progress.sqlite", ""},
        {"relative XDG data folder is ignored", installed, false, {"/home/ala", nullptr, nullptr, "data"},
         "/home/ala/.local/share/numi/progress.sqlite", ""},
        {"no HOME", installed, false, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgressPlaces places = ChooseProgressPlaces(c.content, c.writable, c.env);
        EXPECT_EQ(places.perUser, fs::path(c.perUser));
        EXPECT_EQ(places.beside, fs::path(c.beside));
    }
}

TEST(InstallPlacesTest, ContentBesideTheProgramOrInItsOwnPrefix) {
    test::TempDir root;
    const fs::path portable = root.path() / "portable", prefix = root.path() / "usr", bare = root.path() / "bare";
    fs::create_directories(portable / "Data");  // matched without regard to case
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "numi" / "data");
    fs::create_directories(bare / "bin");
    // A portable tree copied into a prefix's bin/ keeps its own content.
    fs::create_directories(root.path() / "both" / "bin" / "data");
    fs::create_directories(root.path() / "both" / "share" / "numi" / "data");

    EXPECT_EQ(FindContent(portable).dir, portable);
    EXPECT_FALSE(FindContent(portable).installed);
    EXPECT_EQ(FindContent(prefix / "bin").dir, prefix / "share" / "numi");
    EXPECT_TRUE(FindContent(prefix / "bin").installed);
    EXPECT_EQ(FindContent(root.path() / "both" / "bin").dir, root.path() / "both" / "bin");
    EXPECT_TRUE(FindContent(bare / "bin").dir.empty());
}

class PrepareSettingsTest : public ::testing::Test {
protected:
    test::TempDir home;
    fs::path defaults = home.path() / "defaults.ini";
    void SetUp() override { test::WriteFile(defaults, "[inne]\r\nLanguage=english\r\n"); }
    SettingsPlace Prepared(const char* xdgConfig = nullptr) {
        UserEnvironment env{home.path().c_str(), xdgConfig, nullptr};
        return PrepareSettingsPlace(ChooseSettingsPlace({"/usr/share/numi", true}, false, env), defaults);
    }
};

TEST_F(PrepareSettingsTest, FirstStartCopiesTheInstalledDefaultsLaterOnesKeepTheUsersFile) {
    SettingsPlace place = Prepared();
    ASSERT_TRUE(place.problem.empty()) << place.problem;
    EXPECT_EQ(place.file, home.path() / ".config" / "numi" / "numi.ini");
    EXPECT_EQ(test::ReadFile(place.file), test::ReadFile(defaults));
    test::WriteFile(place.file, "[inne]\r\nLanguage=polski\r\n");
    EXPECT_EQ(Prepared().file, place.file);
    EXPECT_EQ(test::ReadFile(place.file), "[inne]\r\nLanguage=polski\r\n");
}

TEST_F(PrepareSettingsTest, NoPlaceForSettingsIsSaidAndLeavesNoFile) {
    // The settings "file" is a folder.
    fs::create_directories(home.path() / ".config" / "numi" / "numi.ini");
    SettingsPlace place = Prepared();
    EXPECT_TRUE(place.file.empty());
    EXPECT_NE(place.problem.find("folder"), std::string::npos) << place.problem;

    // The config folder cannot be made: a file stands where it would go.
    test::WriteFile(home.path() / "plain", "x");
    const std::string blocked = (home.path() / "plain" / "config").string();
    place = Prepared(blocked.c_str());
    EXPECT_TRUE(place.file.empty());
    EXPECT_NE(place.problem.find(blocked), std::string::npos) << place.problem;
    EXPECT_FALSE(fs::exists(home.path() / "plain" / "config"));
}

// A settings file larger than numi reads would be saved over with the defaults: it is put aside
// under a name that says why, whole, and a fresh one is made from the installed defaults.
TEST_F(PrepareSettingsTest, ASettingsFileTooLargeToReadIsPutAsideAndBegunAfresh) {
    const fs::path file = home.path() / ".config" / "numi" / "numi.ini";
    const std::string huge = "[inne]\r\nLanguage=english\r\n; " + std::string(SizeLimit(FileKind::Settings), 'x') + "\r\n";
    fs::create_directories(file.parent_path());
    test::WriteFile(file, huge);
    SettingsPlace place = Prepared();
    EXPECT_TRUE(place.problem.empty()) << place.problem;
    EXPECT_EQ(place.file, file);
    EXPECT_EQ(test::ReadFile(file), test::ReadFile(defaults));
    ASSERT_FALSE(place.movedAside.empty());
    EXPECT_EQ(place.movedAside.parent_path(), file.parent_path());
    const std::string name = place.movedAside.filename().string();
    EXPECT_EQ(name.rfind("numi.ini.too-large-", 0), 0u) << name;
    EXPECT_EQ(name.find_first_not_of("0123456789", std::string("numi.ini.too-large-").size()), std::string::npos) << name;
    EXPECT_EQ(test::ReadFile(place.movedAside), huge);
    // A file at the limit is read as it is.
    test::WriteFile(file, std::string(SizeLimit(FileKind::Settings), ';'));
    EXPECT_TRUE(Prepared().movedAside.empty());
}

// A settings folder the user may read but not write (a locked-down account): its settings are
// used, and the reason nothing will be kept is given; a file that cannot be read is not used.
TEST_F(PrepareSettingsTest, AFolderThatCannotBeWrittenIsReadButNotKept) {
    const fs::path folder = home.path() / ".config" / "numi", file = folder / "numi.ini";
    fs::create_directories(folder);
    test::WriteFile(file, "[Zakresy]\r\nliczba_pytan=33\r\n");
    for (const fs::path& p : {home.path(), home.path() / ".config", fs::path(folder)}) chmod(p.c_str(), 0755);
    chmod(defaults.c_str(), 0644);
    chmod(file.c_str(), 0644);
    chmod(folder.c_str(), 0555);
    int rc = test::RunUnprivileged([&] {
        SettingsPlace place = Prepared();
        if (place.file != file) return 1;
        if (place.problem.find("cannot be written") == std::string::npos) return 2;
        return 0;
    });
    EXPECT_EQ(rc, 0) << "1: not read, 2: not said";
    chmod(folder.c_str(), 0755);
    chmod(file.c_str(), 0);
    rc = test::RunUnprivileged([&] {
        SettingsPlace place = Prepared();
        return place.file.empty() && place.problem.find("cannot be read") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
    chmod(file.c_str(), 0644);
    EXPECT_EQ(test::ReadFile(file), "[Zakresy]\r\nliczba_pytan=33\r\n");
}

// A fake prefix with a content tree of its own, the installed program's view of it.
class SetUpPlacesTest : public ::testing::Test {
protected:
    test::TempDir root;
    test::CurrentDirFixture cwd;
    fs::path prefix = root.path() / "prefix";
    fs::path share = prefix / "share" / "numi";
    fs::path home = root.path() / "home";
    void SetUp() override {
        for (const char* lang : {"english", "espanol", "polski"}) fs::create_directories(share / "LANGUAGE" / lang);
        fs::create_directories(share / "data");
        fs::create_directories(prefix / "bin");
        fs::create_directories(home);
        test::WriteFile(share / "data" / "numi.ini", "[inne]\r\nLanguage=polski\r\n");
        // Another copy's languages where the installed one is started.
        fs::create_directories(cwd.dir() / "LANGUAGE" / "klingon");
    }
    void TearDown() override { test::ResetState(); }
    UserEnvironment Env() const { return {home.c_str(), nullptr, nullptr}; }
};

TEST_F(SetUpPlacesTest, InstalledCopyKeepsSettingsPerUserAndTakesOnlyItsOwnContent) {
    PlacesReport report = SetUpPlaces(prefix / "bin", Env(), RunKind::Window);
    EXPECT_TRUE(report.fatal.empty()) << report.fatal;
    EXPECT_TRUE(report.settingsWarning.empty()) << report.settingsWarning;
    EXPECT_EQ(Services().ProgramDir, share);
    EXPECT_EQ(SettingsPath(), home / ".config" / "numi" / "numi.ini");
    EXPECT_TRUE(fs::is_regular_file(SettingsPath()));
    EXPECT_EQ(Services().LogDir, home / ".local" / "state" / "numi");
    EXPECT_EQ(LanguageRoot(), share / "LANGUAGE");
    EXPECT_EQ(ListSubdirectories(LanguageRoot()), (std::vector<std::string>{"english", "espanol", "polski"}));
}

TEST_F(SetUpPlacesTest, PortableTreeLooksInTheFolderItWasStartedFromFirst) {
    fs::create_directories(root.path() / "tree" / "data");
    fs::create_directories(root.path() / "tree" / "LANGUAGE" / "english");
    PlacesReport report = SetUpPlaces(root.path() / "tree", Env(), RunKind::Window);
    EXPECT_TRUE(report.fatal.empty()) << report.fatal;
    EXPECT_EQ(SettingsPath(), root.path() / "tree" / "data" / "numi.ini");
    EXPECT_EQ(LanguageRoot(), cwd.dir() / "LANGUAGE");
    // Started from elsewhere, it still finds its own.
    fs::remove_all(cwd.dir() / "LANGUAGE");
    EXPECT_EQ(LanguageRoot(), root.path() / "tree" / "LANGUAGE");
    EXPECT_FALSE(fs::exists(home / ".config"));
}

TEST_F(SetUpPlacesTest, NoHomeStartsOnTheInstalledDefaultsAndNeverWritesThem) {
    PlacesReport report = SetUpPlaces(prefix / "bin", UserEnvironment{}, RunKind::Window);
    EXPECT_TRUE(report.fatal.empty()) << report.fatal;
    EXPECT_NE(report.settingsWarning.find("HOME"), std::string::npos);
    EXPECT_FALSE(Services().SettingsKept);
    LoadSettings(IniFile::Load(SettingsPath()), CurrentSettings());
    EXPECT_EQ(CurrentSettings().LanguageName, "polski");
}

TEST_F(SetUpPlacesTest, LanguageFromTheCommandLineHoldsForOneRun) {
    EXPECT_NE(SetUpPlaces(prefix / "bin", Env(), RunKind::Window, "klingon").fatal.find("english, espanol, polski"), std::string::npos);
    test::ResetState();
    ASSERT_TRUE(SetUpPlaces(prefix / "bin", Env(), RunKind::Window, "English").fatal.empty());
    LoadCurrentSettings();
    EXPECT_EQ(CurrentSettings().LanguageName, "english");
    CurrentSettings().QuestionCount = 30;
    ASSERT_FALSE(SaveCurrentSettings());
    IniFile saved = IniFile::Load(SettingsPath());
    EXPECT_EQ(saved.ReadString("inne", "Language", ""), "polski");
    EXPECT_EQ(saved.ReadInteger("Zakresy", "liczba_pytan", 0), 30);
    // Chosen on the settings page during the run, another language is kept.
    CurrentSettings().LanguageName = "espanol";
    ASSERT_FALSE(SaveCurrentSettings());
    EXPECT_EQ(IniFile::Load(SettingsPath()).ReadString("inne", "Language", ""), "espanol");
}

// A run that opens no window (a worksheet, a report) reads the user's settings, or the installed
// defaults, and writes nothing: the first start is still the window's to make. Neither does a
// window run stopped by a language that is not installed.
TEST_F(SetUpPlacesTest, ACommandOrAMistypedLanguageWritesNoSettings) {
    const struct {
        const char* what;
        RunKind run;
        const char* language;
    } runs[] = {{"a command", RunKind::Command, ""}, {"a command in a language", RunKind::Command, "english"},
                {"a window in a language not installed", RunKind::Window, "klingon"}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        test::ResetState();
        PlacesReport report = SetUpPlaces(prefix / "bin", Env(), r.run, r.language);
        EXPECT_FALSE(fs::exists(home / ".config")) << "something was made under HOME";
        if (!report.fatal.empty()) continue;  // the run ends there
        EXPECT_EQ(r.run, RunKind::Command);
        EXPECT_FALSE(Services().SettingsKept);
        EXPECT_EQ(SettingsPath(), share / "data" / "numi.ini");
    }
    // The user's own settings are what a command reads, once a window has made them.
    test::ResetState();
    ASSERT_TRUE(SetUpPlaces(prefix / "bin", Env(), RunKind::Window).fatal.empty());
    EXPECT_TRUE(Services().FirstStart);
    test::WriteFile(SettingsPath(), "[inne]\r\nLanguage=english\r\n");
    test::ResetState();
    ASSERT_TRUE(SetUpPlaces(prefix / "bin", Env(), RunKind::Command).fatal.empty());
    EXPECT_EQ(SettingsPath(), home / ".config" / "numi" / "numi.ini");
    EXPECT_FALSE(Services().SettingsKept);
    LoadCurrentSettings();
    EXPECT_EQ(CurrentSettings().LanguageName, "english");
    EXPECT_FALSE(SaveCurrentSettings());
    EXPECT_EQ(test::ReadFile(SettingsPath()), "[inne]\r\nLanguage=english\r\n");
}

// What the parent reads at the start: where a file too large to read was put, and why settings
// will not be kept, each in both first languages.
TEST_F(SetUpPlacesTest, TheStartNoteSaysWhatBecameOfTheSettings) {
    const fs::path file = home / ".config" / "numi" / "numi.ini";
    fs::create_directories(file.parent_path());
    test::WriteFile(file, std::string(SizeLimit(FileKind::Settings) + 1, ';'));
    PlacesReport report = SetUpPlaces(prefix / "bin", Env(), RunKind::Window);
    ASSERT_FALSE(report.settingsAside.empty());
    EXPECT_TRUE(Services().SettingsKept);
    EXPECT_TRUE(Services().FirstStart);
    const std::string note = SettingsNote(report);
    EXPECT_NE(note.find("The settings file was too large to read"), std::string::npos) << note;
    EXPECT_NE(note.find("Plik ustawień był za duży"), std::string::npos) << note;
    EXPECT_NE(note.find(report.settingsAside.string()), std::string::npos) << note;
    EXPECT_EQ(note.find("will not be kept"), std::string::npos) << note;

    EXPECT_EQ(SettingsNote(PlacesReport{}), "");
    PlacesReport noHome;
    noHome.settingsWarning = "HOME is not set";
    const std::string notKept = SettingsNote(noHome);
    EXPECT_NE(notKept.find("Settings will not be kept"), std::string::npos) << notKept;
    EXPECT_NE(notKept.find("HOME is not set"), std::string::npos) << notKept;
}

// A settings folder that can be read but not written: the program runs on the settings in it
// and tells the parent that changes will not be kept.
TEST_F(SetUpPlacesTest, ASettingsFolderThatCannotBeWrittenIsUsed) {
    const fs::path folder = home / ".config" / "numi", file = folder / "numi.ini";
    fs::create_directories(folder);
    test::WriteFile(file, "[Zakresy]\r\nliczba_pytan=33\r\n");
    for (const fs::path& p : {root.path(), home, home / ".config", prefix, prefix / "bin", prefix / "share", share, share / "data"})
        chmod(p.c_str(), 0755);
    chmod((share / "data" / "numi.ini").c_str(), 0644);
    chmod(file.c_str(), 0644);
    chmod(folder.c_str(), 0555);
    int rc = test::RunUnprivileged([&] {
        PlacesReport report = SetUpPlaces(prefix / "bin", Env(), RunKind::Window);
        if (SettingsPath() != file || Services().SettingsKept) return 1;
        if (report.settingsWarning.find("cannot be written") == std::string::npos) return 2;
        LoadCurrentSettings();
        if (CurrentSettings().QuestionCount != 33) return 3;
        CurrentSettings().QuestionCount = 25;
        return SaveCurrentSettings() ? 4 : 0;
    });
    EXPECT_EQ(rc, 0) << "1: not read from the user's file, 2: not said, 3: values not used, 4: saved anyway";
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(test::ReadFile(file), "[Zakresy]\r\nliczba_pytan=33\r\n");
}

// An end that comes before the settings were read (the display gone during the splash) must not
// put the defaults in place of a parent's choices.
TEST_F(SetUpPlacesTest, SettingsAreNotSavedBeforeTheyWereRead) {
    ASSERT_TRUE(SetUpPlaces(prefix / "bin", Env(), RunKind::Window).fatal.empty());
    test::WriteFile(SettingsPath(), "[Zakresy]\r\nliczba_pytan=30\r\n");
    EXPECT_FALSE(SaveCurrentSettings());
    EXPECT_EQ(test::ReadFile(SettingsPath()), "[Zakresy]\r\nliczba_pytan=30\r\n");
    LoadCurrentSettings();
    EXPECT_EQ(CurrentSettings().QuestionCount, 30);
    ASSERT_FALSE(SaveCurrentSettings());
    IniFile saved = IniFile::Load(SettingsPath());
    EXPECT_EQ(saved.ReadInteger("Zakresy", "liczba_pytan", 0), 30);
    EXPECT_TRUE(saved.Value("Glosnosc", "calkowita_glosnosc"));
}

}  // namespace
}  // namespace numi

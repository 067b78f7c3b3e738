#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/form_registry.h"
#include "app/startup.h"
#include "exercises/exercise_form.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "platform/ini_file.h"

namespace numi {
namespace {

using test::HeadlessApp;

// The folder numi is started from: its languages and voices are found there.
struct StartingFolder {
    test::CurrentDirFixture cwd;
    StartingFolder() {
        std::filesystem::create_directory_symlink(test::InstallDir() / "LANGUAGE", cwd.dir() / "LANGUAGE");
        std::filesystem::create_directory_symlink(test::InstallDir() / "vocal", cwd.dir() / "vocal");
    }
};

// Runs the real program headless; the test's scheduled input drives it. Forms are destroyed
// before the application goes.
int RunWholeProgram(HeadlessApp& h) {
    int rc = RunProgram(h.app(), RegistryFactories());
    DestroyForms();
    return rc;
}

TEST(ScreenTest, KeyShowsTheMenuAndItsExitSavesEverySetting) {
    StartingFolder folder;
    test::ProgramDirFixture dir;
    test::WriteFile(dir.data() / "numi.ini", "[Zakresy]\r\ndodawanie = 7\r\nliczba_pytan=5\r\n[Zero]\r\ndodawanie=1\r\n");
    HeadlessApp h;
    std::string topAfterKey;
    h.KeyAt(1000, SDLK_SPACE);
    h.At(1100, [&] { topAfterKey = h.app().TopForm()->Name(); });
    h.KeyAt(1200, SDLK_ESCAPE);     // the exit question
    h.ClickAt(1300, 447, 332);      // "yes"
    EXPECT_EQ(RunWholeProgram(h), 0);
    EXPECT_EQ(topAfterKey, "Form_menu_glowne");

    IniFile saved = IniFile::Load(dir.data() / "numi.ini");
    EXPECT_EQ(saved.ReadInteger("Zakresy", "dodawanie", 0), 7);
    EXPECT_EQ(saved.ReadInteger("Zakresy", "liczba_pytan", 0), 20);
    EXPECT_EQ(saved.ReadString("Zero", "dodawanie", ""), "1");
    EXPECT_EQ(saved.ReadString("Zero", "labirynt", ""), "0");
    EXPECT_EQ(saved.Keys("Zakresy").size(), 16u);
    EXPECT_EQ(saved.Keys("Glosnosc").size(), 3u);
    EXPECT_EQ(saved.Keys("Zero").size(), 13u);
    EXPECT_EQ(saved.Keys("inne").size(), 3u);
}

TEST(ScreenTest, ExerciseFrameLeavesByItsButtonOrEscapeAndIgnoresTheBars) {
    // A wide screen: the design is scaled by 1.2 and centred with 160-pixel bars left and right.
    HeadlessApp h({1280, 720});
    ExerciseForm frame("Form_test");
    h.ClickAt(100, 100, 20);  // in the left bar, level with the exit button
    bool stillOpen = false;
    h.At(150, [&] { stillOpen = frame.IsShown(); });
    h.ClickAt(200, 160 + 29, 29);  // design (24, 24)
    frame.ShowModal();
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(frame.IsShown());
    EXPECT_EQ(h.clock().NowMs(), 200);

    h.KeyAt(300, SDLK_ESCAPE);
    frame.ShowModal();
    EXPECT_EQ(h.clock().NowMs(), 300);
}

TEST(ScreenTest, ExitWithAnUnwritableSettingsFolderSaysSoAndStillEnds) {
    StartingFolder folder;
    test::ProgramDirFixture dir;
    const std::string old = "[Zakresy]\r\ndodawanie=42\r\n";
    test::WriteFile(dir.data() / "numi.ini", old);
    chmod(dir.dir().c_str(), 0755);
    chmod(folder.cwd.dir().c_str(), 0755);  // the languages, for the unprivileged run
    chmod((dir.data() / "numi.ini").c_str(), 0644);
    chmod(dir.data().c_str(), 0555);
    int rc = test::RunUnprivileged([&] {
        HeadlessApp h;
        std::string message;
        h.KeyAt(1000, SDLK_SPACE);
        h.KeyAt(1100, SDLK_ESCAPE);
        h.ClickAt(1150, 447, 332);
        h.At(1200, [&] {
            Form* top = h.app().TopForm();
            if (top && top->Name() == "MessageBox")
                message = static_cast<Label*>(test::FindControl(*top, "Label_tekst"))->Caption();
        });
        h.KeyAt(1300, SDLK_RETURN);
        int result = RunWholeProgram(h);
        // In the child's language, with what the parent can do, and nothing of the system's English.
        bool namesFileAndReason = message.find((dir.data() / "numi.ini").string()) != std::string::npos &&
                                  message.find("Nie udało się zapisać ustawień.") != std::string::npos &&
                                  message.find("Pozwól temu użytkownikowi zapisywać") != std::string::npos &&
                                  message.find("denied") == std::string::npos;
        return result == 0 && namesFileAndReason ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(test::ReadFile(dir.data() / "numi.ini"), old);
}

}  // namespace
}  // namespace numi

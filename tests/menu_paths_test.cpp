#include <gtest/gtest.h>

#include "app/form_registry.h"
#include "app/startup.h"
#include "exercises/exercise_form.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "services/activity_log.h"
#include "services/shared_state.h"
#include "exercises/summary_form.h"
#include "extras/sound_dialog.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

// However the start screen is left, a key before the title began or one during it, the generator
// has been seeded afresh when the menu comes: the first tune and question differ from run to run.
TEST(MenuPathsTest, TheStartScreenReseedsHoweverItIsLeft) {
    for (int64_t keyAt : {800, 2500}) {
        SCOPED_TRACE(keyAt);
        test::HeadlessApp h;
        test::CurrentDirFixture cwd;
        test::ProgramDirFixture program;
        fs::create_directory_symlink(test::InstallDir() / "LANGUAGE", cwd.dir() / "LANGUAGE");
        fs::create_directory_symlink(test::InstallDir() / "vocal", cwd.dir() / "vocal");
        test::ResetState();
        Services().ProgramDir = program.dir();
        uint32_t seedsAtMenu = 0;
        std::string top;
        h.KeyAt(keyAt, SDLK_SPACE);
        h.At(keyAt + 100, [&] {
            top = h.app().TopForm()->Name();
            seedsAtMenu = Services().SeedCalls;
        });
        h.KeyAt(keyAt + 200, SDLK_ESCAPE);
        h.ClickAt(keyAt + 300, 447, 332);  // "yes"
        EXPECT_EQ(RunProgram(h.app(), RegistryFactories()), 0);
        DestroyForms();
        EXPECT_EQ(top, "Form_menu_glowne");
        EXPECT_EQ(seedsAtMenu, 1u);
    }
}

// Help and print cover the menu with no panel open beneath them, and coming back from them
// neither writes the log nor starts the menu tune again.
TEST(MenuPathsTest, HelpAndPrintHideTheOpenPanelAndLeaveQuietly) {
    test::AllForms f;
    CurrentSettings().LoggingOn = true;
    for (SDL_Keycode key : {SDLK_F6, SDLK_F9}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        f.h.Press(SDLK_F2);
        ASSERT_TRUE(f.menu->Panel_dodawanie->Visible());
        size_t callsBefore = f.sound->calls.size();
        bool panelUnder = true;
        std::string shown;
        int64_t t = f.h.clock().NowMs();
        f.h.At(t + 100, [&] {
            shown = f.h.app().TopForm()->Name();
            panelUnder = f.menu->Panel_dodawanie->Visible();
        });
        f.h.KeyAt(t + 200, SDLK_ESCAPE);
        f.h.Press(key);
        EXPECT_NE(shown, f.menu->Name());
        EXPECT_FALSE(panelUnder);
        EXPECT_EQ(f.h.app().TopForm(), f.menu);
        EXPECT_EQ(f.sound->calls.size(), callsBefore);
    }
    EXPECT_FALSE(fs::exists(LogPath()));
}

// Closing the window (Alt+F4) in an exercise leaves the exercise as Escape does; on the menu it
// ends the program.
TEST(MenuPathsTest, ClosingTheWindowInAnExerciseLeavesOnlyTheExercise) {
    test::AllForms f;
    f.h.app().OnQuitRequest = AnswerQuitRequest;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ExerciseForm* exercise = Forms().Form_dodawanie_odejmowanie2;
    f.h.clock().Schedule(f.h.clock().NowMs() + 100, quit);
    exercise->ShowModal();
    EXPECT_FALSE(exercise->IsShown());
    EXPECT_EQ(f.h.app().TopForm(), f.menu);
    EXPECT_FALSE(f.h.app().Terminated());
    EXPECT_FALSE(fs::exists(f.program.data() / "numi.ini")) << "the settings are saved only when numi ends";

    SDL_PushEvent(&quit);
    f.h.app().ProcessMessages();
    EXPECT_FALSE(f.menu->IsShown());
    EXPECT_TRUE(fs::exists(f.program.data() / "numi.ini"));
}

// Over a dialog it closes only that dialog.
TEST(MenuPathsTest, ClosingTheWindowOverADialogClosesOnlyTheDialog) {
    test::AllForms f;
    f.h.app().OnQuitRequest = AnswerQuitRequest;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (Form* dialog : {static_cast<Form*>(Forms().Form_ustawienia_dzwieku), static_cast<Form*>(Forms().Form_podsumowanie),
                         Forms().Form_pomoc}) {
        ASSERT_NE(dialog, nullptr);
        f.h.clock().Schedule(f.h.clock().NowMs() + 100, quit);
        dialog->ShowModal();
        EXPECT_FALSE(dialog->IsShown()) << dialog->Name();
        EXPECT_EQ(f.h.app().TopForm(), f.menu) << dialog->Name();
        EXPECT_TRUE(f.menu->IsShown()) << dialog->Name();
        EXPECT_FALSE(f.h.app().Terminated()) << dialog->Name();
    }
}

// A spinner steps when it is pressed, and held it goes on stepping: once after 400 ms, then every
// 60 ms until it is let go.
TEST(MenuPathsTest, AHeldSpinnerRepeats) {
    test::AllForms f;
    f.h.Press(SDLK_F8);
    Control* spinner = f.menu->Find("Suwak_lpytan");
    Rect r = spinner->FormBounds();
    const int x = r.x + r.w / 2, y = r.y + r.h / 4;
    const int64_t t = f.h.clock().NowMs() + 100;
    auto at = [&](int64_t when, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x, e.button.y = y;
        f.h.clock().Schedule(when, e);
    };
    f.h.MoveTo(x, y);
    at(t, SDL_MOUSEBUTTONDOWN);
    at(t + 1030, SDL_MOUSEBUTTONUP);
    std::vector<int> counts;
    for (int64_t look : {t + 10, t + 390, t + 410, t + 530, t + 1100, t + 2000})
        f.h.At(look, [&] { counts.push_back(CurrentSettings().QuestionCount); });
    f.h.app().WaitMs(static_cast<int>(t + 2100 - f.h.clock().NowMs()));
    // From 20: at once 21; 400 ms 22; then 460, 520, ... 1000 ms: 32; nothing after the release.
    EXPECT_EQ(counts, (std::vector<int>{21, 21, 22, 24, 32, 32}));
    EXPECT_EQ(f.menu->Panel_ustawienia->Label_lpytan->Caption(), "32");
}

}  // namespace
}  // namespace numi

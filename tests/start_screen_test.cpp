#include <gtest/gtest.h>

#include "app/form_registry.h"
#include "app/start_screen.h"
#include "app/startup.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "services/shared_state.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

TEST(DisplayModeTest, ChoosesTheDeepest800x600AndTheModeToComeBackTo) {
    const DisplayMode desk{1280, 1024, 32, 60};
    const struct {
        std::vector<DisplayMode> modes;
        DisplayMode current;
        int restore, chosen;
        bool switchNeeded;
    } cases[] = {
        // Several 800 x 600 modes: the first 32-bit one, whatever its refresh rate.
        {{{640, 480, 32, 60}, {800, 600, 16, 60}, {800, 600, 32, 56}, {800, 600, 32, 75}, {800, 600, 16, 85}, desk},
         desk, 5, 2, true},
        // Already 800 x 600: nothing to switch (and so nothing to restore).
        {{{800, 600, 16, 60}, {800, 600, 32, 60}}, {800, 600, 32, 60}, 1, 1, false},
        // The current mode must match in depth and refresh rate too.
        {{{1280, 1024, 32, 75}, {800, 600, 32, 60}}, desk, -1, 1, true},
        // No 800 x 600 mode at all: the design is scaled instead.
        {{{1024, 768, 24, 0}}, {1024, 768, 24, 0}, 0, -1, false},
    };
    for (const auto& c : cases) {
        ModeChoice m = ChooseDisplayModes(c.modes, c.current);
        EXPECT_EQ(m.restore, c.restore);
        EXPECT_EQ(m.chosen, c.chosen);
        EXPECT_EQ(m.switchNeeded, c.switchNeeded);
    }
}

// The whole program on the installation's content, started headless on a screen of the test's
// choosing, with a language of its choosing.
struct ProgramFixture {
    test::HeadlessApp h;
    test::CurrentDirFixture cwd;
    test::ProgramDirFixture program;
    RecordingSoundOutput* sound;
    std::vector<std::string> scenes;
    ProgramFixture(const std::string& language, const std::string& moreSettings = "") {
        fs::create_directory_symlink(test::InstallDir() / "LANGUAGE", cwd.dir() / "LANGUAGE");
        fs::create_directory_symlink(test::InstallDir() / "vocal", cwd.dir() / "vocal");
        test::WriteFile(program.data() / "numi.ini", "[inne]\r\nLanguage=" + language + "\r\n" + moreSettings);
        sound = &test::ResetState();
        Services().ProgramDir = program.dir();
    }
    int Run() {
        int rc = RunProgram(h.app(), RegistryFactories());
        if (Forms().Form_poczatkowe) scenes = Forms().Form_poczatkowe->ScenesShown;
        DestroyForms();
        return rc;
    }
    // Ends the program the way a person does: the menu's exit question, "yes".
    void LeaveAt(int64_t t) {
        h.KeyAt(t, SDLK_ESCAPE);
        h.ClickAt(t + 10, 447, 332);
    }
};

// Pause 1010 ms, card 1 for 1051 steps of 16 ms, pause, cards 2 and 3 for 1301 steps of 15 ms.
constexpr int64_t kPolishCycle = 1010 + 1051 * 16 + 1010 + 2 * 1301 * 15;

TEST(StartScreenTest, ThePolishTitleHasThreeScenesOthersFour) {
    for (const char* language : {"polski", "english"}) {
        ProgramFixture f(language);
        int64_t afterOneCycle = 600 + 1000 + kPolishCycle + 3000;
        f.h.KeyAt(afterOneCycle, SDLK_SPACE);
        f.LeaveAt(afterOneCycle + 100);
        EXPECT_EQ(f.Run(), 0);
        std::vector<std::string> expected = std::string(language) == "polski"
            ? std::vector<std::string>{"np2.numi", "np4.numi", "np5.numi", "np2.numi"}
            : std::vector<std::string>{"np2.numi", "np4.numi", "np5.numi", "np6.numi"};
        EXPECT_EQ(f.scenes, expected) << language;
    }
}

TEST(StartScreenTest, AKeyInTheFirstSecondShowsTheMenuAndTheTitleStopsAtOnce) {
    ProgramFixture f("polski");
    std::string top;
    f.h.KeyAt(800, SDLK_SPACE);
    f.h.At(2000, [&] { top = f.h.app().TopForm()->Name(); });
    f.LeaveAt(3000);
    EXPECT_EQ(f.Run(), 0);
    EXPECT_EQ(top, "Form_menu_glowne");
    EXPECT_TRUE(f.scenes.empty());
    EXPECT_NE(std::find(f.sound->calls.begin(), f.sound->calls.end(), "PlayMusic m0a.numi"), f.sound->calls.end());
}

// Nobody clicks: after a few seconds the title says, in the chosen language and aloud, how to go
// on, while its cards go on sliding; a click on the words goes on as a click anywhere does.
TEST(StartScreenTest, WithNoInputTheTitleSaysHowToGoOn) {
    const struct {
        const char* language;
        const char* words;
    } cases[] = {{"english", "Click or press a key!"}, {"polski", "Kliknij albo naciśnij klawisz!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ProgramFixture f(c.language);
        auto* title = static_cast<TForm_poczatkowe*>(nullptr);
        bool shownEarly = true, shownLater = false;
        std::string words, top;
        size_t scenesBefore = 0, scenesAfter = 0;
        f.h.At(3000, [&] {
            title = Forms().Form_poczatkowe;
            shownEarly = title->Panel_wskazowka->Visible();
            scenesBefore = title->ScenesShown.size();
        });
        f.h.At(25000, [&] {
            shownLater = title->Panel_wskazowka->Visible();
            words = title->Label_wskazowka->Caption();
            scenesAfter = title->ScenesShown.size();
            f.h.ClickOn(title->Label_wskazowka);
            top = f.h.app().TopForm()->Name();
        });
        f.LeaveAt(26000);
        EXPECT_EQ(f.Run(), 0);
        EXPECT_FALSE(shownEarly);
        EXPECT_TRUE(shownLater);
        EXPECT_EQ(words, c.words);
        EXPECT_GT(scenesAfter, scenesBefore) << "the cards go on beneath the words";
        EXPECT_EQ(top, "Form_menu_glowne");
        EXPECT_EQ(std::count(f.sound->calls.begin(), f.sound->calls.end(), "PlayStream start1.mp3"), 1);
    }
}

TEST(StartScreenTest, ScreenModeIsSwitchedAndGivenBackOrLeftAlone) {
    {
        ProgramFixture f("polski");
        f.h.display().current = {800, 600, 32, 60};
        f.h.KeyAt(700, SDLK_SPACE);
        f.LeaveAt(800);
        EXPECT_EQ(f.Run(), 0);
        EXPECT_TRUE(f.h.display().switches.empty());
        EXPECT_EQ(f.h.display().restores, 0);
    }
    const struct {
        const char* settings;
        bool keep;
    } cases[] = {
        {"RozdzielczoscPulpitu=0\r\n", false},  // a file that asks for the switch has it
        {"RozdzielczoscPulpitu=1\r\n", true},
        {"", true},  // the desktop's resolution unless asked otherwise
    };
    for (const auto& c : cases) {
        // A parent may keep the desktop's resolution: then nothing is switched or given back,
        // and the key survives the settings being saved at the end.
        const bool keep = c.keep;
        ProgramFixture f("polski", c.settings);
        f.h.display().current = {1024, 768, 32, 60};
        f.h.display().modes = {{1024, 768, 32, 60}, {800, 600, 16, 60}, {800, 600, 32, 60}};
        f.h.KeyAt(700, SDLK_SPACE);
        f.LeaveAt(800);
        EXPECT_EQ(f.Run(), 0);
        ASSERT_EQ(f.h.display().switches.size(), keep ? 0u : 1u);
        if (!keep) {
            EXPECT_EQ(f.h.display().switches[0].bpp, 32);
        }
        EXPECT_EQ(f.h.display().restores, keep ? 0 : 1);
        EXPECT_EQ(IniFile::Load(f.program.data() / "numi.ini").ReadBool("inne", "RozdzielczoscPulpitu", !keep), keep);
    }
}

TEST(StartScreenTest, AFailedSwitchIsReportedAndTheProgramGoesOn) {
    ProgramFixture f("english", "RozdzielczoscPulpitu=0\r\n");
    f.h.display().current = {1024, 768, 32, 60};
    f.h.display().modes = {{1024, 768, 32, 60}, {800, 600, 32, 60}};
    f.h.display().switchFails = true;
    std::string warning;
    f.h.At(650, [&] {
        Form* top = f.h.app().TopForm();
        if (top && top->Name() == "MessageBox") warning = static_cast<Label*>(top->FindByName("Label_tekst"))->Caption();
    });
    f.h.KeyAt(700, SDLK_RETURN);   // closes the warning
    f.h.KeyAt(900, SDLK_SPACE);    // on to the menu
    f.LeaveAt(1000);
    f.h.KeyAt(1100, SDLK_RETURN);  // the warning again, when the screen is given back
    EXPECT_EQ(f.Run(), 0);
    EXPECT_EQ(warning, "The screen could not be switched to 800 x 600. numi goes on at the current size.");
}

}  // namespace
}  // namespace numi

namespace numi {
namespace {

TEST(StartScreenTest, TheTitleKeepsTimeWhenDrawingIsSlow) {
    // Every frame costs 30 ms, more than a step of the first card (16 ms): steps are dropped,
    // the card still takes its 1051 x 16 ms and ends where it should.
    ProgramFixture f("polski");
    f.h.display().whilePresenting = [&] { f.h.clock().SleepMs(30); };
    struct Look {
        int64_t at;
        size_t scenes;
        std::string y;
    };
    std::vector<Look> looks;
    for (int64_t t = 0; t < 24000; t += 20)
        f.h.At(t, [&, t] {
            if (TForm_poczatkowe* start = Forms().Form_poczatkowe) {
                looks.push_back({t, start->ScenesShown.size(), start->Label1->Caption()});
            }
        });
    f.h.KeyAt(24000, SDLK_SPACE);
    f.LeaveAt(24100);
    EXPECT_EQ(f.Run(), 0);
    int64_t firstBegan = -1, secondBegan = -1;
    std::string lastOfFirst;
    for (const Look& l : looks) {
        if (l.scenes == 1 && firstBegan < 0) firstBegan = l.at;
        if (l.scenes == 1) lastOfFirst = l.y;
        if (l.scenes == 2 && secondBegan < 0) secondBegan = l.at;
    }
    ASSERT_GE(firstBegan, 0);
    ASSERT_GE(secondBegan, 0) << "the second card never began";
    // The first card, then the still moment before the next.
    EXPECT_NEAR(secondBegan - firstBegan, 1051 * 16 + 1010, 150);
    EXPECT_EQ(lastOfFirst, std::to_string(604 - 1050));
}

TEST(StartScreenTest, ClosingTheWindowDuringTheTitleEndsTheProgram) {
    ProgramFixture f("polski");
    f.h.app().OnQuitRequest = [] { Forms().Form_poczatkowe->Close(); };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    f.h.clock().Schedule(5000, quit);  // in the middle of the first card
    EXPECT_EQ(f.Run(), 0);
    EXPECT_EQ(f.scenes, (std::vector<std::string>{"np2.numi"}));
}

}  // namespace
}  // namespace numi

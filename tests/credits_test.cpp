#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/form_registry.h"
#include "extras/credits.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "menu/settings_panel.h"
#include "platform/ini_file.h"
#include "services/shared_state.h"

namespace numi {
namespace {

bool HasRow(const std::vector<CreditRow>& rows, const std::string& text) {
    return std::any_of(rows.begin(), rows.end(), [&](const CreditRow& r) { return r.text == text; });
}

TEST(CreditsTest, RowsNameEveryListedVoicePackAndLanguage) {
    test::AllForms f;
    const std::vector<std::string>& packs = f.menu->Panel_ustawienia->VocalDirs->Items();
    const std::vector<std::string>& languages = f.menu->Panel_ustawienia->LanguageDirs->Items();
    ASSERT_FALSE(packs.empty());
    ASSERT_GE(languages.size(), 2u);
    std::vector<CreditRow> rows = BuildCreditRows(packs, languages);
    for (const std::string& pack : packs) {
        SCOPED_TRACE(pack);
        IniFile info = IniFile::Load(f.cwd.dir() / "vocal" / pack / "info.ini");
        EXPECT_TRUE(HasRow(rows, info.ReadString("Info", "name", "")));
    }
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        IniFile texts = IniFile::Load(f.cwd.dir() / "LANGUAGE" / language / "text.ini");
        EXPECT_TRUE(HasRow(rows, texts.ReadString("Translator", "name", "")));
        EXPECT_TRUE(HasRow(rows, language));
    }
    // Without packs and languages their sections are the headings and the gaps alone.
    std::vector<CreditRow> bare = BuildCreditRows({}, {});
    EXPECT_EQ(rows.size() - bare.size(), 5 * (packs.size() + languages.size()));
}

TEST(CreditsTest, AmpersandsUnderlineOrDouble) {
    const struct {
        const char* raw;
        const char* shown;
        int underline;
    } cases[] = {
        {"Tom && Jerry", "Tom & Jerry", -1},
        {"&File", "File", 0},
        {"Sa&ve", "Save", 2},
        {"plain", "plain", -1},
        {"end&", "end", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        int at = -2;
        EXPECT_EQ(CreditText(c.raw, at), c.shown);
        EXPECT_EQ(at, c.underline);
    }
}

// F7 starts them with their own music; the background changes their pace; a second F7 does
// nothing; the addition key stops them, brings the menu tune back and opens its panel.
TEST(CreditsTest, StartedByF7AndStoppedByAnyMenuAction) {
    test::AllForms f;
    int64_t t = f.h.clock().NowMs();
    bool running = false, drawn = false;
    std::vector<int> delays;
    f.h.At(t + 1000, [&] {
        running = !Services().MenuMusicOn;
        cairo_surface_t* frame = f.h.app().Frame();
        // The band scrolls up from the bottom: one second in, its blue shows at the bottom.
        cairo_surface_flush(frame);
        const unsigned char* row = cairo_image_surface_get_data(frame) + 590 * cairo_image_surface_get_stride(frame);
        uint32_t px = reinterpret_cast<const uint32_t*>(row)[400] & 0xFFFFFF;
        drawn = px == 0x00007F;
    });
    for (int i = 0; i < 3; ++i)
        f.h.At(t + 1100 + 100 * i, [&] {
            f.menu->Image_tlo->Click();
            delays.push_back(Services().CreditsStepDelay);
        });
    f.h.KeyAt(t + 1500, SDLK_F7);
    f.h.KeyAt(t + 2000, SDLK_F2);
    f.h.Press(SDLK_F7);
    EXPECT_TRUE(running);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(delays, (std::vector<int>{75, 15, 40}));
    EXPECT_TRUE(Services().MenuMusicOn);
    EXPECT_EQ(f.CountCalls("LoadMusic m0.numi"), 1);
    EXPECT_EQ(f.CountCalls("LoadMusic m0a.numi"), 1);
    EXPECT_TRUE(f.menu->Panel_dodawanie->Visible());
    EXPECT_GE(f.h.clock().NowMs(), t + 2000);
    EXPECT_LT(f.h.clock().NowMs(), t + 2100);
}

// Closing the window while the names scroll ends the program: the credits stop at once.
TEST(CreditsTest, EndingTheProgramStopsThem) {
    test::AllForms f;
    f.h.app().OnQuitRequest = [&] { f.h.app().Terminate(); };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const int64_t t = f.h.clock().NowMs();
    f.h.clock().Schedule(t + 1000, quit);
    // Credits that ignore the end spin without end: the test says so rather than hang.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            std::fprintf(stderr, "the credits went on after the program ended\n");
            std::_Exit(1);
        }
    });
    f.h.Press(SDLK_F7);
    done = true;
    watchdog.join();
    EXPECT_TRUE(f.h.app().Terminated());
    EXPECT_LT(f.h.clock().NowMs(), t + 1100);
}

}  // namespace
}  // namespace numi

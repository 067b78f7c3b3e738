#include <gtest/gtest.h>

#include "harness.h"
#include "menu/main_menu.h"
#include "services/shared_state.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

void Wheel(test::HeadlessApp& h, int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
    h.app().ProcessMessages();
}

void Mouse(test::HeadlessApp& h, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x, e.button.y = y;
    }
    SDL_PushEvent(&e);
    h.app().ProcessMessages();
}

// Fourteen voice packs, more than the voice list has rows: the two of the installation and twelve
// more of the same kind.
struct FourteenVoices : test::AllForms {
    FourteenVoices() {
        fs::path vocal = cwd.dir() / "vocal";
        fs::remove(vocal);
        fs::create_directory(vocal);
        for (const char* pack : {"Lumo", "Robin"}) fs::create_directory_symlink(test::InstallDir() / "vocal" / pack, vocal / pack);
        for (int i = 1; i <= 12; ++i) {
            fs::path pack = vocal / ("Voice" + std::string(i < 10 ? "0" : "") + std::to_string(i));
            fs::create_directory(pack);
            fs::copy_file(test::InstallDir() / "vocal" / "Robin" / "info.ini", pack / "info.ini");
        }
    }
};

TEST(ListScrollTest, TheVoiceListScrollsByWheelBarAndKeysAndShowsTheChoice) {
    FourteenVoices f;
    SettingsPanel& page = *f.menu->Panel_ustawienia;
    f.h.Press(SDLK_F8);
    // Until a list is clicked, keys go to the language list.
    f.h.Press(SDLK_UP);
    EXPECT_EQ(CurrentSettings().LanguageName, "english");
    EXPECT_EQ(f.menu->Label_pytanie->Caption(), "Do you really want to leave?");

    ListBox* voices = page.VocalDirs;
    f.h.ClickOn(page.btnRefresh);
    ASSERT_EQ(voices->Items().size(), 14u);
    ASSERT_TRUE(voices->HasScrollBar());
    const int lastTop = 14 - voices->VisibleRows();
    ASSERT_GT(lastTop, 0);
    const std::string chosen = CurrentSettings().VoiceName;
    Rect r = voices->FormBounds();

    // The wheel over the list: three rows a notch, no further than the last page.
    f.h.MoveOver(voices);
    std::vector<int> tops;
    for (int notches : {-1, -1, 1, 5}) Wheel(f.h, notches), tops.push_back(voices->TopIndex());
    EXPECT_EQ(tops, (std::vector<int>{3, lastTop, lastTop - 3, 0}));

    // The thumb dragged to the bottom, then the trough above it clicked: scrolled, nothing chosen.
    int barX = r.Right() - 10;
    Mouse(f.h, SDL_MOUSEMOTION, barX, r.y + 8);
    Mouse(f.h, SDL_MOUSEBUTTONDOWN, barX, r.y + 8);
    Mouse(f.h, SDL_MOUSEMOTION, barX, r.y + r.h / 2);
    EXPECT_GT(voices->TopIndex(), 0);
    Mouse(f.h, SDL_MOUSEMOTION, barX, r.Bottom() + 40);
    Mouse(f.h, SDL_MOUSEBUTTONUP, barX, r.Bottom() + 40);
    EXPECT_EQ(voices->TopIndex(), lastTop);
    f.h.Click(barX, r.y + 6);
    f.h.app().ProcessMessages();
    EXPECT_EQ(voices->TopIndex(), 0);
    EXPECT_EQ(voices->ItemIndex(), -1);
    EXPECT_EQ(CurrentSettings().VoiceName, chosen);

    // A click on a row chooses it; keys then go to this list, choose and keep the choice in view.
    f.h.Click(r.x + 40, r.y + 8);
    f.h.app().ProcessMessages();
    EXPECT_EQ(CurrentSettings().VoiceName, "Lumo");
    const struct {
        SDL_Keycode key;
        int index, top;
    } keys[] = {
        {SDLK_END, 13, lastTop},
        {SDLK_HOME, 0, 0},
        {SDLK_PAGEDOWN, voices->VisibleRows() - 1, 0},
        {SDLK_DOWN, voices->VisibleRows(), 1},
        {SDLK_PAGEUP, 1, 1},
        {SDLK_UP, 0, 0},
        {SDLK_UP, 0, 0},
    };
    for (const auto& k : keys) {
        f.h.Press(k.key);
        EXPECT_EQ(voices->ItemIndex(), k.index) << SDL_GetKeyName(k.key);
        EXPECT_EQ(voices->TopIndex(), k.top) << SDL_GetKeyName(k.key);
        EXPECT_EQ(CurrentSettings().VoiceName, voices->Items()[k.index]) << SDL_GetKeyName(k.key);
    }

    // Scrolled away from the choice, the page opened again shows it.
    f.h.Press(SDLK_END);
    Wheel(f.h, 5);
    EXPECT_EQ(voices->TopIndex(), 0);
    f.h.Press(SDLK_F2);
    f.h.Press(SDLK_F8);
    EXPECT_EQ(voices->TopIndex(), lastTop);
    EXPECT_EQ(CurrentSettings().VoiceName, "Voice12");
}

}  // namespace
}  // namespace numi

#include <gtest/gtest.h>

#include "harness.h"
#include "menu/main_menu.h"
#include "services/shared_state.h"

namespace numi {
namespace {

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
        f.h.At(look, [&] { counts.push_back(State().QuestionCount); });
    f.h.app().WaitMs(static_cast<int>(t + 2100 - f.h.clock().NowMs()));
    // From 20: at once 21; 400 ms 22; then 460, 520, ... 1000 ms: 32; nothing after the release.
    EXPECT_EQ(counts, (std::vector<int>{21, 21, 22, 24, 32, 32}));
    EXPECT_EQ(f.menu->Panel_ustawienia->Label_lpytan->Caption(), "32");
}

}  // namespace
}  // namespace numi

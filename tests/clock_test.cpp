#include <gtest/gtest.h>

#include <chrono>

#include "harness.h"
#include "toolkit/controls.h"

namespace numi {
namespace {

using test::HeadlessApp;

// A full-screen form whose button records the moment it is clicked.
struct ClickForm : Form {
    ClickForm() : Form("ClickForm") {
        button = Add<SpeedButton>("Btn", Rect{100, 100, 50, 50});
        button->OnClick = [this] {
            ++clicks;
            at = Application::Get().GetClock().NowMs();
        };
    }
    SpeedButton* button;
    int clicks = 0;
    int64_t at = -1;
};

TEST(ClockTest, WaitHandlesInputAndTimersAsTheyArrive) {
    HeadlessApp h;
    ClickForm form;
    form.Show();
    Timer timer(30);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetEnabled(true);
    h.ClickAt(50, 120, 120);
    h.app().WaitMs(100);
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.at, 50);
    EXPECT_EQ(ticks, 3);  // at 30, 60 and 90
    EXPECT_EQ(h.clock().NowMs(), 100);
}

TEST(ClockTest, SleepLeavesInputQueuedUntilMessagesAreProcessed) {
    HeadlessApp h;
    ClickForm form;
    form.Show();
    h.ClickAt(50, 120, 120);
    h.app().SleepMs(100);
    EXPECT_EQ(form.clicks, 0);
    h.app().ProcessMessages();
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.at, 100);
}

// The real clock sleeps in SDL's event wait; input pushed from another thread while it waits
// (as the window system would) is handled inside the wait.
Uint32 PushClick(Uint32, void*) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 120;
        e.button.y = 120;
        SDL_PushEvent(&e);
    }
    return 0;
}

TEST(ClockTest, RealClockWaitAndSleep) {
    Application app(std::make_unique<RealClock>(), std::make_unique<HeadlessDisplay>());
    ClickForm form;
    form.Show();
    auto start = std::chrono::steady_clock::now();
    SDL_AddTimer(40, PushClick, nullptr);
    app.WaitMs(150);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(form.clicks, 1);
    EXPECT_GE(waited, std::chrono::milliseconds(149));  // the clock counts whole milliseconds

    SDL_AddTimer(40, PushClick, nullptr);
    app.SleepMs(150);
    EXPECT_EQ(form.clicks, 1);
    app.ProcessMessages();
    EXPECT_EQ(form.clicks, 2);
}

}  // namespace
}  // namespace numi

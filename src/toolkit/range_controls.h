#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/picture.h"
#include "toolkit/text.h"
#include "toolkit/timer.h"

namespace numi {

// Controls that show or set a number in a range.

class Gauge : public Control {
public:
    Gauge(Control* parent, std::string name, Rect bounds);
    int Progress() const { return progress_; }
    void SetProgress(int p);
    void AddProgress(int delta) { SetProgress(progress_ + delta); }
    void SetRange(int min, int max);
    void SetColors(Color fore, Color back);
    void SetShowText(bool s);
    void SetBorder(bool b);
    void Paint(cairo_t* cr) override;

private:
    int min_ = 0, max_ = 100, progress_ = 0;
    Color fore_ = colors::Black, back_ = colors::White;
    bool showText_ = true, border_ = true;
    CachedText text_;
};

// A horizontal slider; dragging or clicking moves it and runs OnChange.
class TrackBar : public Control {
public:
    TrackBar(Control* parent, std::string name, Rect bounds);
    int Position() const { return position_; }
    void SetPosition(int p);
    void SetRange(int min, int max);
    std::function<void()> OnChange;
    bool IsWindowed() const override { return true; }
    void Paint(cairo_t* cr) override;

    void Press(bool down) override;
    void MouseDown(int x, int y) override;
    void MouseMove(int x, int y) override;

private:
    void PositionFromX(int x);
    int min_ = 0, max_ = 100, position_ = 0;
    bool dragging = false;
};

// A pair of arrow buttons on top of each other. A press steps at once; held, the button steps
// again after kFirstRepeatMs and then every kRepeatMs while the pointer stays on it.
class UpDown : public Control {
public:
    static constexpr int kFirstRepeatMs = 400;
    static constexpr int kRepeatMs = 60;

    UpDown(Control* parent, std::string name, Rect bounds);
    std::function<void()> OnUp;
    std::function<void()> OnDown;
    bool IsWindowed() const override { return true; }
    void Paint(cairo_t* cr) override;
    void MouseDown(int x, int y) override;
    void MouseMove(int x, int y) override;
    void Press(bool down) override;

private:
    void Step();
    void Repeat();
    int HalfAt(int y) const { return y < Height() / 2 ? 1 : 2; }
    int pressedHalf_ = 0;  // 1 upper, 2 lower
    bool pointerOnPressed_ = false;
    Timer repeat_;
};

}  // namespace numi

/*
 * Draws and drives a progress bar, a slider and a pair of arrow buttons. The bar and the slider
 * clamp their value into a range, and Paint turns it into a fraction of the width. The slider also
 * maps the pointer back to a value. The arrow buttons hold no number: they call OnUp or OnDown on
 * the press, then from a timer until the release.
 */
#include "toolkit/range_controls.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing.h"

namespace numi {
namespace {

constexpr Color kGroove{90, 90, 90}, kGrooveDisabled{60, 60, 60};
constexpr Color kKnob{240, 200, 40}, kKnobDisabled{110, 110, 110};

// A bar out of use: grey, halfway back to the colour behind it.
Color Greyed(Color fore, Color back) {
    // The weights add up to 100, so grey stays within a byte: 240, 200, 40 gives 19440 / 100 =
    // 194, and over white (194 + 255) / 2 = 224.
    int grey = (fore.r * 30 + fore.g * 59 + fore.b * 11) / 100;
    auto mid = [grey](uint8_t b) { return static_cast<uint8_t>((grey + b) / 2); };
    return Color{mid(back.r), mid(back.g), mid(back.b)};
}

}  // namespace

Gauge::Gauge(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void Gauge::SetProgress(int p) {
    p = std::clamp(p, min_, max_);
    if (p == progress_) return;
    progress_ = p;
    Invalidate();
}

void Gauge::SetRange(int min, int max) {
    min_ = min;
    // std::clamp needs ordered bounds, so a max below min collapses the range to the single value
    // min.
    max_ = std::max(min, max);
    SetProgress(progress_);
    // SetProgress returns early when the value still fits, yet its share of the new range may
    // differ.
    Invalidate();
}

void Gauge::SetColors(Color fore, Color back) {
    fore_ = fore;
    back_ = back;
    Invalidate();
}

void Gauge::SetShowText(bool s) {
    showText_ = s;
    Invalidate();
}

void Gauge::SetBorder(bool b) {
    border_ = b;
    Invalidate();
}

void Gauge::Paint(cairo_t* cr) {
    int inset = border_ ? 1 : 0;
    double inner = Width() - 2 * inset;
    FillRect(cr, inset, inset, inner, Height() - 2 * inset, back_);
    // An empty range shows 0% instead of dividing by zero; 30 in 20..60 gives 0.25, shown as 25%.
    double fraction = max_ > min_ ? static_cast<double>(progress_ - min_) / (max_ - min_) : 0;
    FillRect(cr, inset, inset, inner * fraction, Height() - 2 * inset, EnabledWithParents() ? fore_ : Greyed(fore_, back_));
    if (border_) Draw3dFrame(cr, Width(), Height(), false);
    if (showText_) {
        // These setters drop the cached layout only on a change, so repainting the same percentage
        // lays out nothing anew.
        text_.SetAlign(Align::Center);
        text_.SetText(std::to_string(static_cast<int>(fraction * 100 + 0.5)) + "%");
        text_.Layout().Draw(cr, 0, (Height() - text_.Layout().Extents().h) / 2, Width());
    }
}

TrackBar::TrackBar(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {
    SetCursor(CursorKind::Hand);
}

void TrackBar::MouseDown(int x, int y) {
    PositionFromX(x);
    Control::MouseDown(x, y);
}

void TrackBar::MouseMove(int x, int y) {
    if (dragging) PositionFromX(x);
    Control::MouseMove(x, y);
}

void TrackBar::Press(bool down) { dragging = down; }

void TrackBar::PositionFromX(int x) {
    // The groove starts 8 pixels in from either end. At width 116 and range 0..100, x = 33 gives
    // 25 / 100 * 100 = 25; an x past the ends is clamped by SetPosition.
    double usable = std::max(1, Width() - 16);
    int p = min_ + static_cast<int>(std::lround((x - 8) / usable * (max_ - min_)));
    SetPosition(p);
}

// Like the slider being moved, a new position set by the program runs OnChange.
void TrackBar::SetPosition(int p) {
    p = std::clamp(p, min_, max_);
    if (p == position_) return;
    position_ = p;
    Invalidate();
    // Runs last, so the handler already reads the new Position().
    if (OnChange) OnChange();
}

void TrackBar::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    // Clamped directly rather than through SetPosition, so a narrower range moves the knob without
    // running OnChange.
    position_ = std::clamp(position_, min_, max_);
    Invalidate();
}

void TrackBar::Paint(cairo_t* cr) {
    double mid = Height() / 2.0;
    bool enabled = EnabledWithParents();
    FillRect(cr, 8, mid - 2, Width() - 16, 4, enabled ? kGroove : kGrooveDisabled);
    double x = 8 + (Width() - 16) * (max_ > min_ ? static_cast<double>(position_ - min_) / (max_ - min_) : 0);
    Color knob = enabled ? kKnob : kKnobDisabled;
    cairo_set_source_rgb(cr, knob.r / 255.0, knob.g / 255.0, knob.b / 255.0);
    cairo_arc(cr, x, mid, std::min(8.0, mid - 1), 0, 2 * M_PI);
    cairo_fill(cr);
}

UpDown::UpDown(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds), repeat_(kFirstRepeatMs) {
    SetCursor(CursorKind::Hand);
    repeat_.OnTimer = [this] { Repeat(); };
}

void UpDown::MouseDown(int x, int y) {
    pressedHalf_ = HalfAt(y);
    pointerOnPressed_ = true;
    Invalidate();
    // Repeat leaves the shorter interval behind, so each press restores the long first wait.
    repeat_.SetInterval(kFirstRepeatMs);
    repeat_.SetEnabled(true);
    Step();
    Control::MouseDown(x, y);
}

void UpDown::MouseMove(int x, int y) {
    if (pressedHalf_) {
        // HalfAt also answers for a y outside the control, hence the bounds tests. Off the pressed
        // half the timer keeps running but Repeat skips Step, so stepping resumes when the pointer
        // returns.
        bool on = x >= 0 && x < Width() && y >= 0 && y < Height() && HalfAt(y) == pressedHalf_;
        if (on != pointerOnPressed_) Invalidate();
        pointerOnPressed_ = on;
    }
    Control::MouseMove(x, y);
}

void UpDown::Press(bool down) {
    if (down) return;
    repeat_.SetEnabled(false);
    pressedHalf_ = 0;
    Invalidate();
}

void UpDown::Step() {
    if (pressedHalf_ == 1 && OnUp) OnUp();
    if (pressedHalf_ == 2 && OnDown) OnDown();
}

void UpDown::Repeat() {
    // A spinner that went out of sight or out of use while held stops (its release may never come).
    if (!Showing() || !EnabledWithParents() || !pressedHalf_) {
        repeat_.SetEnabled(false);
        pressedHalf_ = 0;
        Invalidate();
        return;
    }
    repeat_.SetInterval(kRepeatMs);
    if (pointerOnPressed_) Step();
}

void UpDown::Paint(cairo_t* cr) {
    double half = Height() / 2.0;
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 0, i * half);
        FillRect(cr, 0, 0, Width(), half, colors::ButtonFace);
        Draw3dFrame(cr, Width(), half, !(pressedHalf_ == i + 1 && pointerOnPressed_));
        cairo_set_source_rgb(cr, 0, 0, 0);
        double cx = Width() / 2.0, cy = half / 2.0;
        // The sign flips the triangle: -1 puts the base below the centre and the tip above it, an
        // up arrow.
        double d = i == 0 ? -1 : 1;
        cairo_move_to(cr, cx - 4, cy - 2 * d);
        cairo_line_to(cr, cx + 4, cy - 2 * d);
        cairo_line_to(cr, cx, cy + 2 * d);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

}  // namespace numi

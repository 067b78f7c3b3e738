/*
 * Converts a scroll position into a thumb rectangle and a dragged pointer back into a position.
 * The owner passes current values to Set, scrolls by what Press and DragTo return, and ends the
 * drag with Release.
 */
#include "toolkit/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing.h"

namespace numi {
namespace {
// A thumb never shrinks below what a finger on a touch pad can still catch.
constexpr int kMinThumb = 24;
}  // namespace

void ScrollBar::Set(Rect track, int content, int view, int position) {
    track_ = track;
    content_ = std::max(0, content);
    view_ = std::max(0, view);
    position_ = std::clamp(position, 0, Max());
}

Rect ScrollBar::Thumb() const {
    // Track 200, content 1000, view 250: length 50, and position 300 of 750 puts top at 150 * 300
    // / 750 = 60.
    int length = content_ > 0 ? track_.h * view_ / content_ : track_.h;
    length = std::min(std::max(kMinThumb, length), track_.h);
    int top = Max() > 0 ? (track_.h - length) * position_ / Max() : 0;
    return Rect{track_.x, track_.y + top, track_.w, length};
}

void ScrollBar::Paint(cairo_t* cr, Color trough, Color thumb) const {
    FillRect(cr, track_.x, track_.y, track_.w, track_.h, trough);
    Rect t = Thumb();
    FillRect(cr, t.x + 3, t.y + 2, t.w - 6, t.h - 4, thumb);
}

int ScrollBar::Press(Point p) {
    Rect t = Thumb();
    if (p.y >= t.y && p.y < t.Bottom()) {
        dragFrom_ = p.y - t.y;
        return 0;
    }
    return p.y < t.y ? -1 : 1;
}

int ScrollBar::DragTo(int y) const {
    int range = track_.h - Thumb().h;
    if (range <= 0) return position_;
    // Reverses Thumb: a top of 60 gives 60 * 750 / 150 = 300.
    double at = static_cast<double>(y - track_.y - dragFrom_) * Max() / range;
    return std::clamp(static_cast<int>(std::lround(at)), 0, Max());
}

}  // namespace numi

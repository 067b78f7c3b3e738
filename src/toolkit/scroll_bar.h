#pragma once
#include <cairo.h>

#include "toolkit/geometry.h"

namespace numi {

// The vertical scroll bar of a control that shows part of something taller (a list, a page of
// text): a trough along its track with a thumb as long as the part in view. Its owner keeps the
// position and says what a press on the trough turns over; positions are in the owner's unit
// (rows, pixels).
class ScrollBar {
public:
    static constexpr int kWidth = 16;

    // The track in the owner's coordinates, how much there is, how much of it shows, and where
    // the view starts (0 .. content - view).
    void Set(Rect track, int content, int view, int position);
    Rect Track() const { return track_; }
    int Max() const { return content_ > view_ ? content_ - view_ : 0; }
    Rect Thumb() const;

    void Paint(cairo_t* cr, Color trough, Color thumb) const;

    // A press inside the track: on the thumb it starts a drag; beside it, it says which way a
    // page should be turned (-1 up, +1 down, 0 when the press started a drag).
    int Press(Point p);
    bool Dragging() const { return dragFrom_ >= 0; }
    // The position that puts the thumb under the pointer while it is dragged.
    int DragTo(int y) const;
    void Release() { dragFrom_ = -1; }

private:
    Rect track_;
    int content_ = 0, view_ = 0, position_ = 0;
    int dragFrom_ = -1;  // pointer offset inside the thumb while it is dragged
};

}  // namespace numi

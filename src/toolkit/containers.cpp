/*
 * Draws the surfaces of controls that frame others: a filled panel with up to two nested bevels,
 * an etched line or box, and a captioned outline. The setters store a value and ask for a repaint,
 * and Paint reads the stored state. Panel and GroupBox draw themselves first and then call
 * Control::Paint, so that their children land on top.
 */
#include "toolkit/containers.h"

#include <algorithm>

#include "toolkit/drawing.h"

namespace numi {
namespace {
// Where a group box's caption starts along its top edge.
constexpr int kCaptionX = 8;
}  // namespace

Panel::Panel(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void Panel::SetColor(Color c) {
    color_ = c;
    Invalidate();
}

void Panel::SetBevel(BevelKind b) {
    bevel_ = b;
    Invalidate();
}

void Panel::SetInnerBevel(BevelKind b) {
    inner_ = b;
    Invalidate();
}

void Panel::Paint(cairo_t* cr) {
    FillRect(cr, 0, 0, Width(), Height(), color_);
    int inset = 0;
    // The inset grows only for a bevel that is drawn, so an inner bevel without an outer one sits
    // at the very edge. With both, a 100 by 40 panel gets its second frame at (1, 1), 98 by 38.
    for (BevelKind b : {bevel_, inner_}) {
        if (b == BevelKind::None) continue;
        cairo_save(cr);
        cairo_translate(cr, inset, inset);
        Draw3dFrame(cr, Width() - 2 * inset, Height() - 2 * inset, b == BevelKind::Raised);
        cairo_restore(cr);
        ++inset;
    }
    Control::Paint(cr);
}

Bevel::Bevel(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void Bevel::SetShape(Shape s) {
    shape_ = s;
    Invalidate();
}

void Bevel::SetLowered(bool l) {
    lowered_ = l;
    Invalidate();
}

void Bevel::Paint(cairo_t* cr) {
    Color first = lowered_ ? colors::ButtonShadow : colors::ButtonHighlight;
    Color second = lowered_ ? colors::ButtonHighlight : colors::ButtonShadow;
    switch (shape_) {
        case Shape::Box:
            Draw3dFrame(cr, Width(), Height(), !lowered_);
            break;
        case Shape::Frame:
            cairo_save(cr);
            // Two frames of opposite shading, one unit apart, look like an etched groove; at width
            // 50 they cover columns 0 to 48 and 1 to 49.
            Draw3dFrame(cr, Width() - 1, Height() - 1, !lowered_);
            cairo_translate(cr, 1, 1);
            Draw3dFrame(cr, Width() - 1, Height() - 1, lowered_);
            cairo_restore(cr);
            break;
        case Shape::TopLine:
            FillRect(cr, 0, 0, Width(), 1, first);
            FillRect(cr, 0, 1, Width(), 1, second);
            break;
        case Shape::BottomLine:
            FillRect(cr, 0, Height() - 2, Width(), 1, first);
            FillRect(cr, 0, Height() - 1, Width(), 1, second);
            break;
    }
}

GroupBox::GroupBox(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void GroupBox::SetCaption(const std::string& text) {
    if (text_.SetText(text)) Invalidate();
}

void GroupBox::SetFont(const Font& f) {
    if (text_.SetFont(f)) Invalidate();
}

void GroupBox::Paint(cairo_t* cr) {
    Size text = text_.Layout().Extents();
    double top = text.h / 2.0;
    double left = 0.5, right = Width() - 0.5, y = top + 0.5, bottom = Height() - 0.5;
    cairo_save(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, Enabled() ? 0.45 : 0.2);
    cairo_set_line_width(cr, 1);
    // The frame leaves a gap for the caption, so that whatever lies behind the box shows there.
    if (text_.Empty()) {
        cairo_rectangle(cr, left, y, right - left, bottom - y);
    } else {
        // The open path runs clockwise from the right of the caption round to its left. A caption
        // 40 wide leaves the top line open from x 6 to x 50.
        cairo_move_to(cr, kCaptionX - 2 + text.w + 4, y);
        cairo_line_to(cr, right, y);
        cairo_line_to(cr, right, bottom);
        cairo_line_to(cr, left, bottom);
        cairo_line_to(cr, left, y);
        cairo_line_to(cr, kCaptionX - 2, y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    if (!text_.Empty()) {
        cairo_push_group(cr);
        text_.Layout().Draw(cr, kCaptionX, 0, 0);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, Enabled() ? 1.0 : 0.5);
    }
    Control::Paint(cr);
}

}  // namespace numi

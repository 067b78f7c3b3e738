/*
 * Draws a text over an optional background and rounded plate, at the top of the control or centred
 * by its ink. The setters pass their value on and ask for a repaint. Paint and PaintOverflow hand
 * the control's current size to the cached text through FollowSize before they read its layout.
 */
#include "toolkit/label.h"

#include <algorithm>

#include "toolkit/drawing.h"

namespace numi {

Label::Label(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void Label::SetCaption(const std::string& text) {
    if (text_.SetText(text)) Invalidate();
}

void Label::SetFont(const Font& f) {
    if (text_.SetFont(f)) Invalidate();
}

void Label::SetFontColor(Color c) {
    Font f = text_.GetFont();
    f.color = c;
    SetFont(f);
}

void Label::SetAlignment(Align a) {
    if (text_.SetAlign(a)) Invalidate();
}

void Label::SetWordWrap(bool wrap) {
    wrap_ = wrap;
    Invalidate();
}

void Label::SetTransparent(bool t) {
    transparent_ = t;
    Invalidate();
}

void Label::SetColor(Color c) {
    color_ = c;
    Invalidate();
}

// An empty or opaque label answers 0 without touching the layout.
int Label::PaintOverflow() { return transparent_ && !text_.Empty() ? Layout().Lift() : 0; }

namespace {
// Room at either side of a fitted text for letters whose ink reaches a little past their
// advance (the first letter of a line, set against the label's edge).
constexpr int kFittedInset = 1;
}  // namespace

int Label::TextInset() const { return fitted_ ? kFittedInset : 0; }

void Label::FollowSize() {
    text_.SetWrapWidth(wrap_ ? Width() : 0);
    // The inset comes off both sides: a fitted label 100 wide gets a box of 98, drawn from x = 1.
    // A label that is not fitted passes an empty Size.
    text_.SetFitBox(fitted_ ? Size{Width() - 2 * TextInset(), Height()} : Size{}, longWords_);
}

const TextLayout& Label::Layout() {
    FollowSize();
    return text_.Layout();
}

void Label::Paint(cairo_t* cr) {
    if (!transparent_) FillRect(cr, 0, 0, Width(), Height(), color_);
    if (text_.Empty()) return;
    if (plate_) {
        cairo_save(cr);
        RoundedRect(cr, 0, 0, Width(), Height(), plateRadius_);
        cairo_set_source_rgba(cr, plate_->r / 255.0, plate_->g / 255.0, plate_->b / 255.0, plate_->a / 255.0);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The code below reads text_.Layout() directly, not through Layout(), so the size has to be
    // handed over here.
    FollowSize();
    double top = 0;
    if (centredVertically_) {
        // The ink in the middle, not the line: digits carry no descenders to balance them.
        auto [inkTop, inkHeight] = text_.Layout().InkRows();
        // In a height of 40, ink 12 high that begins at 6 gives 14 - 6 = 8, and so fills the rows
        // from 14 to 26.
        top = (Height() - inkHeight) / 2.0 - inkTop;
    }
    const int left = TextInset(), width = Width() - 2 * left;
    if (rimmed_) {
        const Font& font = text_.GetFont();
        // The rim grows with the font: 4 at 24 px, but still 2 from 12 px down.
        text_.Layout().DrawWithRim(cr, left, top, width, LegibleRim(font.color), std::max(2.0, font.px / 6.0));
    } else {
        text_.Layout().Draw(cr, left, top, width);
    }
}

void Label::SetVerticalCenter(bool centred) {
    if (centred == centredVertically_) return;
    centredVertically_ = centred;
    Invalidate();
}

void Label::SetFitted(bool fitted, LongWords longWords) {
    if (fitted == fitted_ && longWords == longWords_) return;
    fitted_ = fitted;
    longWords_ = longWords;
    Invalidate();
}

void Label::SetPlate(Color c, int cornerRadius) {
    plate_ = c;
    plateRadius_ = cornerRadius;
    Invalidate();
}

void Label::SetRimmed(bool rimmed) {
    if (rimmed == rimmed_) return;
    rimmed_ = rimmed;
    Invalidate();
}

}  // namespace numi

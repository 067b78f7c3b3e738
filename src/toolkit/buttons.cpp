#include "toolkit/buttons.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing.h"
#include "toolkit/form.h"

namespace numi {

namespace {
// The room a caption keeps from a button's sides, less on a narrow button (a 57-pixel "10  · ?"
// keeps one line). Upwards and downwards the text's own line box, room for accents included, is
// margin enough.
int CaptionMargin(int width) { return std::min(6, width / 20); }
}  // namespace

SpeedButton::SpeedButton(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {
    SetCursor(CursorKind::Hand);
    // A caption too long for one line is wrapped in the middle of the button.
    text_.SetAlign(Align::Center);
}

void SpeedButton::SetGlyph(const Picture& p) {
    pending_.Drop();
    glyph_ = p.kind() == Picture::Kind::Bitmap ? p.WithCornerColourTransparent() : p;
    Invalidate();
}

void SpeedButton::LoadGlyph(const std::filesystem::path& path) {
    if (!pending_.Wait(*this, path)) SetGlyph(Picture::LoadOrPlaceholder(path));
}

void SpeedButton::LoadPendingPictures() {
    if (std::optional<std::filesystem::path> path = pending_.Take()) SetGlyph(Picture::LoadOrPlaceholder(*path));
}

const Picture& SpeedButton::Glyph() const {
    const_cast<SpeedButton*>(this)->LoadPendingPictures();
    return glyph_;
}

void SpeedButton::SetCaption(const std::string& text) {
    if (text_.SetText(text)) Invalidate();
}

void SpeedButton::SetFont(const Font& f) {
    if (text_.SetFont(f)) Invalidate();
}

void SpeedButton::SetFlat(bool f) {
    flat_ = f;
    Invalidate();
}

void SpeedButton::SetRimmed(bool rimmed) {
    rimmed_ = rimmed;
    Invalidate();
}

void SpeedButton::Press(bool down) {
    if (down == pressed_) return;
    pressed_ = down;
    Invalidate();
}

void SpeedButton::Paint(cairo_t* cr) {
    LoadPendingPictures();
    bool down = pressed_ && Hovered();
    if (!flat_) {
        FillRect(cr, 0, 0, Width(), Height(), colors::ButtonFace);
        Draw3dFrame(cr, Width(), Height(), !down);
    } else if (!text_.Empty()) {
        // Flat text buttons still read as buttons: a soft plate, brighter under the pointer.
        double alpha = !EnabledWithParents() ? 0.08 : down ? 0.38 : Hovered() ? 0.30 : 0.16;
        cairo_new_sub_path(cr);
        double r = std::min(10, Height() / 3), w = Width() - 2, h = Height() - 2;
        cairo_arc(cr, 1 + w - r, 1 + r, r, -M_PI / 2, 0);
        cairo_arc(cr, 1 + w - r, 1 + h - r, r, 0, M_PI / 2);
        cairo_arc(cr, 1 + r, 1 + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, 1 + r, 1 + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha);
        cairo_fill(cr);
    } else if (EnabledWithParents() && (Hovered() || down)) {
        Draw3dFrame(cr, Width(), Height(), !down);
    }
    int gap = !glyph_.Empty() && !text_.Empty() ? 4 : 0;
    // The caption fits beside the glyph inside the button: wrapped, or smaller when it must be.
    text_.SetFitBox({Width() - 2 * CaptionMargin(Width()) - glyph_.Width() - gap, Height()});
    Size text = text_.Empty() ? Size{} : text_.Layout().Extents();
    int textWidth = text_.Empty() ? 0 : text_.Layout().BoxWidth();
    double total = glyph_.Width() + gap + textWidth;
    double x = (Width() - total) / 2 + (down ? 1 : 0);
    double shift = down ? 1 : 0;
    // Faded as one when disabled (glyph and caption overlap); drawn straight otherwise.
    const bool faded = !EnabledWithParents();
    if (faded) cairo_push_group(cr);
    if (!glyph_.Empty()) glyph_.Draw(cr, static_cast<int>(x), (Height() - glyph_.Height()) / 2 + shift);
    if (!text_.Empty()) {
        double textX = static_cast<int>(x + glyph_.Width() + gap), textY = (Height() - text.h) / 2 + shift;
        const Font& font = text_.GetFont();
        if (rimmed_) text_.Layout().DrawWithRim(cr, textX, textY, textWidth, LegibleRim(font.color), std::max(2.0, font.px / 6.0));
        else text_.Layout().Draw(cr, textX, textY, textWidth);
    }
    if (faded) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.4);
    }
}

CheckBox::CheckBox(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void CheckBox::SetChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    Invalidate();
    // A handler that sets the box again must not recurse without end.
    if (inChange_ || !OnChange) return;
    inChange_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inChange_};
    OnChange();
}

void CheckBox::Click() {
    SetChecked(!checked_);
    Control::Click();
}

void CheckBox::SetCaption(const std::string& text) {
    if (text_.SetText(text)) Invalidate();
}

void CheckBox::SetFont(const Font& f) {
    if (text_.SetFont(f)) Invalidate();
}

void CheckBox::SetColor(Color c) {
    color_ = c;
    Invalidate();
}

void CheckBox::Paint(cairo_t* cr) {
    FillRect(cr, 0, 0, Width(), Height(), color_);
    double y = (Height() - 13) / 2;
    FillRect(cr, 0, y, 13, 13, Enabled() ? colors::White : colors::ButtonFace);
    cairo_save(cr);
    cairo_translate(cr, 0, y);
    Draw3dFrame(cr, 13, 13, false);
    cairo_restore(cr);
    if (checked_) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 3, y + 6.5);
        cairo_line_to(cr, 5.5, y + 9.5);
        cairo_line_to(cr, 10, y + 3.5);
        cairo_stroke(cr);
    }
    if (!text_.Empty()) text_.Layout().Draw(cr, 17, (Height() - text_.Layout().Extents().h) / 2, 0);
}

}  // namespace numi

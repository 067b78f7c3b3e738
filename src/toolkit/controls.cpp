/*
 * Paints the toolkit's basic controls with cairo and turns presses and pointer moves into their
 * values. Setters store state and ask for a repaint; Paint later draws from that state in
 * coordinates local to the control. CheckBox and TrackBar store a new value before they report it
 * through OnChange, so a handler reads the new one. Timer draws nothing and only registers itself
 * with the application while it is enabled.
 */
#include "toolkit/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/text_encoding.h"

#include "toolkit/application.h"

namespace numi {

// Replaces the context's source and fills whatever path is pending along with the rectangle, so
// callers finish their own path first and set their colour afterwards.
void FillRect(cairo_t* cr, double x, double y, double w, double h, Color c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Swapping the two colours turns a raised frame into a sunken one. The dark edges are drawn last
// and so own the top right and bottom left corners.
void Draw3dFrame(cairo_t* cr, double w, double h, bool raised) {
    Color light = raised ? colors::ButtonHighlight : colors::ButtonShadow;
    Color dark = raised ? colors::ButtonShadow : colors::ButtonHighlight;
    FillRect(cr, 0, 0, w, 1, light);
    FillRect(cr, 0, 0, 1, h, light);
    FillRect(cr, 0, h - 1, w, 1, dark);
    FillRect(cr, w - 1, 0, 1, h, dark);
}

// --- Label

Label::Label(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void Label::SetCaption(const std::string& text) {
    if (text_.SetText(text)) Invalidate();
}

void Label::SetFont(const Font& f) {
    if (text_.SetFont(f)) Invalidate();
}

void Label::SetFontColor(Color c) {
    // A changed copy goes through SetFont, so that text_ learns of the new colour and a repaint
    // follows only when it reports a change.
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

void Label::Paint(cairo_t* cr) {
    if (!transparent_) FillRect(cr, 0, 0, Width(), Height(), color_);
    // The background is already drawn here, so an opaque label without text is still a filled box.
    if (text_.Empty()) return;
    // The wrap width follows the label's width, which may have changed since the last paint.
    text_.SetWrapWidth(wrap_ ? Width() : 0);
    text_.Layout().Draw(cr, 0, 0, Width());
}

// --- Image

Image::Image(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void Image::SetPicture(const Picture& p) {
    // The picture is kept as given and shown_ is derived from it, so that switching transparency
    // off can bring the corner colour back.
    picture_ = p;
    bool keyed = transparent_ && (p.kind() == Picture::Kind::Bitmap);
    shown_ = keyed ? p.WithCornerColourTransparent() : p;
    if (autoSize_ && !p.Empty()) SetBounds({Left(), Top(), p.Width(), p.Height()});
    Invalidate();
}

void Image::LoadPicture(const std::filesystem::path& path) { SetPicture(Picture::Load(path)); }

void Image::SetStretch(bool s) {
    stretch_ = s;
    Invalidate();
}

void Image::SetCenter(bool c) {
    center_ = c;
    Invalidate();
}

void Image::SetTransparent(bool t) {
    transparent_ = t;
    // The corner colour is keyed out when a picture is set, not when it is painted, so the picture
    // is set again.
    SetPicture(picture_);
}

void Image::SetAutoSize(bool a) {
    autoSize_ = a;
    // Setting the picture again makes the bounds follow it at once; switching the option off
    // leaves the bounds as they are.
    SetPicture(picture_);
}

void Image::Paint(cairo_t* cr) {
    if (shown_.Empty()) return;
    if (stretch_) {
        shown_.DrawStretched(cr, Width(), Height());
        return;
    }
    cairo_save(cr);
    // Integer division keeps the picture on whole units: 75 wide in a control of 100 it starts at
    // 12, not 12.5. A picture larger than the control gets a negative offset, so its middle shows.
    double x = center_ ? (Width() - shown_.Width()) / 2 : 0;
    double y = center_ ? (Height() - shown_.Height()) / 2 : 0;
    cairo_set_source_surface(cr, shown_.Surface(), x, y);
    cairo_paint(cr);
    cairo_restore(cr);
}

// --- SpeedButton

SpeedButton::SpeedButton(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {
    SetCursor(CursorKind::Hand);
}

void SpeedButton::SetGlyph(const Picture& p) {
    // Only bitmaps have their corner colour made transparent; other kinds are taken as they are.
    glyph_ = p.kind() == Picture::Kind::Bitmap ? p.WithCornerColourTransparent() : p;
    Invalidate();
}

void SpeedButton::LoadGlyph(const std::filesystem::path& path) { SetGlyph(Picture::Load(path)); }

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

void SpeedButton::Press(bool down) {
    if (down == pressed_) return;
    pressed_ = down;
    Invalidate();
}

void SpeedButton::Paint(cairo_t* cr) {
    // A held button looks sunken only while the pointer is over it, so dragging off raises it and
    // coming back lowers it again.
    bool down = pressed_ && Hovered();
    if (!flat_) {
        FillRect(cr, 0, 0, Width(), Height(), colors::ButtonFace);
        Draw3dFrame(cr, Width(), Height(), !down);
    } else if (!text_.Empty()) {
        // Flat text buttons still read as buttons: a soft plate, brighter under the pointer.
        double alpha = !Enabled() ? 0.08 : down ? 0.38 : Hovered() ? 0.30 : 0.16;
        // Starts without a current point, or cairo would join the first arc to an earlier one by a
        // line. The sides of the plate are the lines cairo draws between consecutive arcs.
        cairo_new_sub_path(cr);
        // The corner radius is a third of the height, at most 10: a button 24 high gets 8, one 60
        // high gets 10.
        double r = std::min(10, Height() / 3), w = Width() - 2, h = Height() - 2;
        cairo_arc(cr, 1 + w - r, 1 + r, r, -M_PI / 2, 0);
        cairo_arc(cr, 1 + w - r, 1 + h - r, r, 0, M_PI / 2);
        cairo_arc(cr, 1 + r, 1 + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, 1 + r, 1 + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha);
        cairo_fill(cr);
    } else if (Enabled() && (Hovered() || down)) {
        Draw3dFrame(cr, Width(), Height(), !down);
    }
    Size text = text_.Empty() ? Size{} : text_.Layout().Extents();
    // The gap counts only between a glyph and a caption. In a button 100 wide, a glyph of 16 and a
    // caption of 40 make 60 in all, so the glyph starts at 20 and the caption at 40.
    int gap = !glyph_.Empty() && text.w > 0 ? 4 : 0;
    double total = glyph_.Width() + gap + text.w;
    double x = (Width() - total) / 2 + (down ? 1 : 0);
    double shift = down ? 1 : 0;
    // Glyph and caption are gathered in a group so that fading applies once to the result; faded
    // one by one, they would show through each other where they overlap.
    cairo_push_group(cr);
    if (!glyph_.Empty()) {
        cairo_set_source_surface(cr, glyph_.Surface(), static_cast<int>(x), (Height() - glyph_.Height()) / 2 + shift);
        cairo_paint(cr);
    }
    if (!text_.Empty()) text_.Layout().Draw(cr, static_cast<int>(x + glyph_.Width() + gap), (Height() - text.h) / 2 + shift, 0);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, Enabled() ? 1.0 : 0.4);
}

// --- Gauge

Gauge::Gauge(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void Gauge::SetProgress(int p) {
    // Out-of-range progress is pulled to the nearer end, which keeps the fraction in Paint between
    // 0 and 1.
    p = std::clamp(p, min_, max_);
    if (p == progress_) return;
    progress_ = p;
    Invalidate();
}

void Gauge::SetRange(int min, int max) {
    min_ = min;
    // The upper end is never below the lower one, as std::clamp requires.
    max_ = std::max(min, max);
    SetProgress(progress_);
    // SetProgress repaints only when the value moves, but the same value in a new range fills a
    // different part of the bar.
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
    // An empty range shows as 0 instead of dividing by zero. Progress 30 in a range of 20 to 60
    // gives 10 / 40, or 0.25.
    double fraction = max_ > min_ ? static_cast<double>(progress_ - min_) / (max_ - min_) : 0;
    FillRect(cr, inset, inset, inner * fraction, Height() - 2 * inset, fore_);
    if (border_) Draw3dFrame(cr, Width(), Height(), false);
    if (showText_) {
        text_.SetAlign(Align::Center);
        // Adding 0.5 before the cast rounds to the nearest percent: two thirds gives 67%, not 66%.
        text_.SetText(std::to_string(static_cast<int>(fraction * 100 + 0.5)) + "%");
        text_.Layout().Draw(cr, 0, (Height() - text_.Layout().Extents().h) / 2, Width());
    }
}

// --- Panel

Panel::Panel(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void Panel::SetColor(Color c) {
    color_ = c;
    Invalidate();
}

void Panel::SetBevel(BevelKind b) {
    bevel_ = b;
    Invalidate();
}

void Panel::Paint(cairo_t* cr) {
    FillRect(cr, 0, 0, Width(), Height(), color_);
    if (bevel_ != BevelKind::None) Draw3dFrame(cr, Width(), Height(), bevel_ == BevelKind::Raised);
    // Children come last, or the panel's fill would cover them.
    Control::Paint(cr);
}

// --- Bevel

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
    // The line shapes put the first colour above the second: shadow over highlight reads as a
    // groove, the reverse as a ridge.
    Color first = lowered_ ? colors::ButtonShadow : colors::ButtonHighlight;
    Color second = lowered_ ? colors::ButtonHighlight : colors::ButtonShadow;
    switch (shape_) {
        case Shape::Box:
            Draw3dFrame(cr, Width(), Height(), !lowered_);
            break;
        case Shape::Frame:
            cairo_save(cr);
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

// --- CheckBox

CheckBox::CheckBox(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void CheckBox::SetChecked(bool c) {
    // This also ends the exchange between two boxes whose handlers set each other: once both
    // agree, nothing more is reported.
    if (c == checked_) return;
    checked_ = c;
    Invalidate();
    // A handler that sets the box again must not recurse without end.
    if (inChange_ || !OnChange) return;
    // While the handler runs, a further change is stored and repainted but not reported.
    inChange_ = true;
    // Clearing the flag in a destructor covers a handler that throws; otherwise the box would stay
    // silent from then on.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inChange_};
    OnChange();
}

void CheckBox::Click() {
    // The state changes before the click is passed on, so OnChange runs ahead of OnClick.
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
    // Integer division keeps the 13-unit box on whole units: in a control 20 high it starts at 3.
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

// --- Timer

Timer::~Timer() {
    // The application was given this pointer when the timer was enabled, so it is withdrawn before
    // the object goes away.
    if (enabled_ && Application::Exists()) Application::Get().RemoveTimer(this);
}

void Timer::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    if (!Application::Exists()) return;
    if (e) Application::Get().AddTimer(this);
    else Application::Get().RemoveTimer(this);
}

void Timer::SetInterval(int ms) {
    interval_ = ms;
    // A running timer is handed over again so that the new interval can take effect; a disabled
    // one just keeps the number until it is enabled.
    if (enabled_ && Application::Exists()) Application::Get().AddTimer(this);
}

}  // namespace numi

namespace numi {

// --- GroupBox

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
    cairo_save(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, Enabled() ? 0.45 : 0.2);
    cairo_set_line_width(cr, 1);
    // The outline starts at half the caption's height, and the half units centre its line on whole
    // pixels when unscaled. With a caption 16 high in a box 100 high it runs from 8.5 to 99.5.
    cairo_rectangle(cr, 0.5, top + 0.5, Width() - 1, Height() - top - 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (!text_.Empty()) {
        // Covers the top line behind the caption with two units to spare on either side, so it
        // must come after the stroke and before the text.
        FillRect(cr, 6, 0, text.w + 4, text.h, colors::Black);
        cairo_push_group(cr);
        text_.Layout().Draw(cr, 8, 0, 0);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, Enabled() ? 1.0 : 0.5);
    }
    Control::Paint(cr);
}

// --- ListBox

ListBox::ListBox(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {
    OnMouseDown = [this](int, int y) {
        // The 2 is the frame above the first row. With rows 20 high and top_ at 3, a press at y 45
        // gives 43 / 20 = 2 and so row 5; a press below the last item changes nothing.
        int row = top_ + (y - 2) / RowHeight();
        if (row >= 0 && row < static_cast<int>(items_.size())) SetItemIndex(row);
    };
}

void ListBox::SetItems(std::vector<std::string> items) {
    // Sorts without regard to ASCII case and lets case decide only between otherwise equal
    // strings, so the order is definite: "apple", "Banana", "banana".
    std::sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        return AsciiLower(a) != AsciiLower(b) ? AsciiLower(a) < AsciiLower(b) : a < b;
    });
    items_ = std::move(items);
    // After sorting, an old index could name a different string, so selection and scroll position
    // start afresh.
    index_ = -1;
    top_ = 0;
    Invalidate();
}

void ListBox::SetItemIndex(int i) {
    // An index outside the list clears the selection, for which -1 stands.
    index_ = i >= 0 && i < static_cast<int>(items_.size()) ? i : -1;
    int visible = std::max(1, (Height() - 4) / RowHeight());
    // Scrolls just far enough to show the selected row. With five rows visible and top_ at 0,
    // selecting 7 moves top_ to 3, so rows 3 to 7 show.
    if (index_ >= 0 && index_ < top_) top_ = index_;
    if (index_ >= top_ + visible) top_ = index_ - visible + 1;
    Invalidate();
}

std::optional<std::string> ListBox::Selected() const {
    if (index_ < 0) return std::nullopt;
    // Both setters of index_ keep it at -1 or on an existing row, so past the test above the
    // lookup is in range.
    return items_[index_];
}

void ListBox::SetFont(const Font& f) {
    font_ = f;
    Invalidate();
}

void ListBox::Paint(cairo_t* cr) {
    FillRect(cr, 0, 0, Width(), Height(), colors::White);
    Draw3dFrame(cr, Width(), Height(), false);
    int visible = std::max(1, (Height() - 4) / RowHeight());
    for (int i = top_; i < static_cast<int>(items_.size()) && i < top_ + visible; ++i) {
        double y = 2 + (i - top_) * RowHeight();
        // A copy for each row lets the selected one turn white without changing font_ for the
        // others.
        Font f = font_;
        if (i == index_) {
            FillRect(cr, 2, y, Width() - 4, RowHeight(), colors::Navy);
            f.color = colors::White;
        }
        TextLayout line;
        line.Set(items_[i], f, 0, Align::Left);
        line.Draw(cr, 5, y + 1, 0);
    }
}

// --- TrackBar

TrackBar::TrackBar(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {
    SetCursor(CursorKind::Hand);
    OnMouseDown = [this](int x, int) { PositionFromX(x); };
    // The slider follows the pointer only between Press(true) and Press(false); merely passing
    // over it does nothing.
    OnMouseMove = [this](int x, int) {
        if (dragging) PositionFromX(x);
    };
}

void TrackBar::Press(bool down) { dragging = down; }

void TrackBar::PositionFromX(int x) {
    // The knob's centre travels from 8 to Width() - 8, and the minimum of 1 prevents a division by
    // zero on a narrow bar. At width 116 and range 0 to 10, x 58 gives 50 / 100 of the range, or
    // 5. A pointer beyond either end is left for SetPosition to clamp.
    double usable = std::max(1, Width() - 16);
    int p = min_ + static_cast<int>(std::lround((x - 8) / usable * (max_ - min_)));
    SetPosition(p);
}

// Like the slider being moved, a new position set by the program runs OnChange.
void TrackBar::SetPosition(int p) {
    p = std::clamp(p, min_, max_);
    // Dragging within one step stops here, as does a handler that sets the same position again.
    if (p == position_) return;
    position_ = p;
    Invalidate();
    if (OnChange) OnChange();
}

void TrackBar::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    // Clamped directly rather than through SetPosition, so a new range does not run OnChange even
    // when it moves the position.
    position_ = std::clamp(position_, min_, max_);
    Invalidate();
}

void TrackBar::Paint(cairo_t* cr) {
    double mid = Height() / 2.0;
    FillRect(cr, 8, mid - 2, Width() - 16, 4, Color{90, 90, 90});
    // The reverse of PositionFromX with the same margin of 8: position 5 of 0 to 10 at width 116
    // lies at x 58.
    double x = 8 + (Width() - 16) * (max_ > min_ ? static_cast<double>(position_ - min_) / (max_ - min_) : 0);
    Color knob = Enabled() ? Color{240, 200, 40} : Color{120, 120, 120};
    cairo_set_source_rgb(cr, knob.r / 255.0, knob.g / 255.0, knob.b / 255.0);
    // The radius is at most 8, the width of the margin, so the knob stays inside the control at
    // both ends.
    cairo_arc(cr, x, mid, std::min(8.0, mid - 1), 0, 2 * M_PI);
    cairo_fill(cr);
}

// --- UpDown

UpDown::UpDown(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {
    SetCursor(CursorKind::Hand);
    // Records the half under the pointer, 1 for the upper and 2 for the lower; 0 means neither is
    // held.
    OnMouseDown = [this](int, int y) { pressedHalf_ = y < Height() / 2 ? 1 : 2; };
    OnClick = [this] {
        // Read and cleared before the handlers run, so they find the button released. A click with
        // no press before it finds 0 and calls neither.
        int half = pressedHalf_;
        pressedHalf_ = 0;
        Invalidate();
        if (half == 1 && OnUp) OnUp();
        if (half == 2 && OnDown) OnDown();
    };
}

void UpDown::Paint(cairo_t* cr) {
    double half = Height() / 2.0;
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 0, i * half);
        FillRect(cr, 0, 0, Width(), half, colors::ButtonFace);
        Draw3dFrame(cr, Width(), half, pressedHalf_ != i + 1);
        cairo_set_source_rgb(cr, 0, 0, 0);
        double cx = Width() / 2.0, cy = half / 2.0;
        // Mirrors one triangle for both halves: -1 puts the base at cy + 2 and the tip at cy - 2,
        // pointing up; 1 points it down.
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

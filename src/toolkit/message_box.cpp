/*
 * Builds a dialog sized to its text, runs it and hands back the chosen answer. The form's
 * constructor does the layout: it measures the text, sets and centres the bounds, then places the
 * title, icon, body and buttons from those numbers. A button or key ends in Finish, which stores
 * the answer and closes the form; ShowMessageBox reads it once ShowModal returns.
 */
#include "toolkit/message_box.h"

#include <algorithm>
#include <cmath>

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {
namespace {

constexpr int kTitleHeight = 26;
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonW = 88, kButtonH = 28, kButtonGap = 10;
constexpr int kMinTextW = 200, kMaxTextW = 520;
constexpr Color kTitleColor{40, 70, 140};
const Font kTextFont{"Tahoma", 13, false, colors::WindowText};
const Font kTitleFont{"Tahoma", 13, true, colors::White};

// The shapes use fixed coordinates for a 32 x 32 square, so a change of kIconSize moves the layout
// around them but does not scale them.
class IconMark : public Control {
public:
    IconMark(Control* parent, MessageIcon icon) : Control(parent, "Image_ikona", {kMargin, kTitleHeight + kMargin, kIconSize, kIconSize}), icon_(icon) {}
    void Paint(cairo_t* cr) override {
        Color c = icon_ == MessageIcon::Error ? Color{200, 30, 30} : icon_ == MessageIcon::Warning ? Color{240, 170, 0} : Color{30, 90, 200};
        cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
        if (icon_ == MessageIcon::Warning) {
            cairo_move_to(cr, 16, 1);
            cairo_line_to(cr, 31, 30);
            cairo_line_to(cr, 1, 30);
            cairo_close_path(cr);
        } else {
            cairo_arc(cr, 16, 16, 15, 0, 2 * M_PI);
        }
        cairo_fill(cr);
        cairo_set_source_rgb(cr, icon_ == MessageIcon::Warning ? 0 : 1, icon_ == MessageIcon::Warning ? 0 : 1,
                             icon_ == MessageIcon::Warning ? 0 : 1);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (icon_ == MessageIcon::Error) {
            cairo_move_to(cr, 10, 10), cairo_line_to(cr, 22, 22);
            cairo_move_to(cr, 22, 10), cairo_line_to(cr, 10, 22);
        } else if (icon_ == MessageIcon::Warning) {
            cairo_move_to(cr, 16, 11), cairo_line_to(cr, 16, 20);
            // Half a unit of line with round caps 4 wide shows as a dot.
            cairo_move_to(cr, 16, 26), cairo_line_to(cr, 16, 26.5);
        } else {
            cairo_move_to(cr, 16, 9), cairo_line_to(cr, 16, 9.5);
            cairo_move_to(cr, 16, 15), cairo_line_to(cr, 16, 24);
        }
        cairo_stroke(cr);
    }

private:
    MessageIcon icon_;
};

class MessageBoxForm : public Form {
public:
    // The answer starts as Ok, or as No for a Yes/No question, so a box closed without Finish
    // answers as Escape would.
    MessageBoxForm(const std::string& text, const std::string& caption, MessageIcon icon, MessageButtons buttons)
        : Form("MessageBox", {0, 0, 100, 100}), buttons_(buttons),
          result_(buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::No) {
        SetCaption(caption);
        SetColor(colors::ButtonFace);
        TextLayout measure;
        measure.Set(text, kTextFont, kMaxTextW, Align::Left);
        Size ext = measure.Extents();
        // The body label wraps at this width: a text measuring 300 gets 302, a short one 200, and
        // none more than 520.
        int textW = std::clamp(ext.w + 2, kMinTextW, kMaxTextW);
        int iconW = icon == MessageIcon::None ? 0 : kIconSize + kMargin;
        int buttonsW = buttons == MessageButtons::Ok ? kButtonW : 2 * kButtonW + kButtonGap;
        // With these constants the text side wins even for two buttons: at least 16 + 200 + 16 =
        // 232 against 186 + 32 = 218. The max starts to count when the buttons grow or the minimum
        // text width shrinks.
        int w = std::max(kMargin + iconW + textW + kMargin, buttonsW + 2 * kMargin);
        int bodyH = std::max(ext.h, icon == MessageIcon::None ? 0 : kIconSize);
        // With an icon and a text no taller than it, this is 26 + 16 + 32 + 16 + 28 + 16 = 134.
        int h = kTitleHeight + kMargin + bodyH + kMargin + kButtonH + kMargin;
        // The base was built at 100 x 100, before the text was measured; the real size must be set
        // before centring.
        SetBounds({0, 0, w, h});
        CenterInDesign();

        auto* title = Add<Label>("Label_tytul", Rect{0, 0, w, kTitleHeight});
        title->SetColor(kTitleColor);
        title->SetFont(kTitleFont);
        title->SetCaption("  " + caption);
        title->SetBounds({0, 0, w, kTitleHeight});
        if (icon != MessageIcon::None) Add<IconMark>(icon);
        // Set 4 lower than the icon, which leaves 12 of the 16 above the buttons.
        auto* body = Add<Label>("Label_tekst", Rect{kMargin + iconW, kTitleHeight + kMargin + 4, textW, bodyH});
        body->SetFont(kTextFont);
        body->SetWordWrap(true);
        body->SetTransparent(true);
        body->SetCaption(text);

        int x = (w - buttonsW) / 2, y = h - kMargin - kButtonH;
        if (buttons == MessageButtons::Ok) {
            AddButton("Btn_ok", "OK", x, y, MessageResult::Ok);
        } else {
            AddButton("Btn_tak", "Yes", x, y, MessageResult::Yes);
            AddButton("Btn_nie", "No", x + kButtonW + kButtonGap, y, MessageResult::No);
        }
    }

    MessageResult result() const { return result_; }

    void FormKeyDown(SDL_Keycode key) override {
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE)
            Finish(buttons_ == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Yes);
        else if (key == SDLK_ESCAPE)
            Finish(buttons_ == MessageButtons::Ok ? MessageResult::Ok : MessageResult::No);
    }

    void Paint(cairo_t* cr) override {
        Form::Paint(cr);
        cairo_set_source_rgb(cr, kTitleColor.r / 255.0, kTitleColor.g / 255.0, kTitleColor.b / 255.0);
        cairo_set_line_width(cr, 2);
        // A stroke lies half on each side of its path, so 2 wide on a path set in by 1 covers the
        // outer two pixels.
        cairo_rectangle(cr, 1, 1, Width() - 2, Height() - 2);
        cairo_stroke(cr);
    }

private:
    void AddButton(const char* name, const char* caption, int x, int y, MessageResult r) {
        auto* b = Add<SpeedButton>(name, Rect{x, y, kButtonW, kButtonH});
        b->SetFlat(false);
        b->SetFont(kTextFont);
        b->SetCaption(caption);
        b->OnClick = [this, r] { Finish(r); };
    }
    void Finish(MessageResult r) {
        result_ = r;
        Close();
    }

    MessageButtons buttons_;
    MessageResult result_;
};

}  // namespace

MessageResult ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon, MessageButtons buttons) {
    MessageBoxForm box(text, caption, icon, buttons);
    box.ShowModal();
    return box.result();
}

}  // namespace numi

#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/picture.h"
#include "toolkit/text.h"

namespace numi {

class Label : public Control {
public:
    Label(Control* parent, std::string name, Rect bounds);
    const std::string& Caption() const { return text_.Text(); }
    void SetCaption(const std::string& text);
    const Font& GetFont() const { return text_.GetFont(); }
    void SetFont(const Font& f);
    void SetFontColor(Color c);
    void SetAlignment(Align a);
    void SetWordWrap(bool wrap);
    void SetTransparent(bool t);
    void SetColor(Color c);
    void Paint(cairo_t* cr) override;

private:
    CachedText text_;
    bool wrap_ = false;
    bool transparent_ = false;
    Color color_ = colors::ButtonFace;
};

class Image : public Control {
public:
    Image(Control* parent, std::string name, Rect bounds);
    const Picture& GetPicture() const { return picture_; }
    void SetPicture(const Picture& p);
    // Loads the file (ToolkitError when it cannot be) and shows it.
    void LoadPicture(const std::filesystem::path& path);
    void Clear() { SetPicture(Picture{}); }
    void SetStretch(bool s);
    void SetCenter(bool c);
    void SetTransparent(bool t);
    // The control takes the size of every picture put into it.
    void SetAutoSize(bool a);
    void Paint(cairo_t* cr) override;

private:
    Picture picture_;
    Picture shown_;  // picture_ with the transparent colour applied, when asked for
    bool stretch_ = false, center_ = false, transparent_ = false, autoSize_ = false;
};

class SpeedButton : public Control {
public:
    SpeedButton(Control* parent, std::string name, Rect bounds);
    void SetGlyph(const Picture& p);
    void LoadGlyph(const std::filesystem::path& path);
    void SetCaption(const std::string& text);
    const std::string& Caption() const { return text_.Text(); }
    void SetFont(const Font& f);
    void SetFlat(bool f);
    void Paint(cairo_t* cr) override;
    void Press(bool down) override;

private:
    Picture glyph_;
    CachedText text_;
    bool flat_ = true;
    bool pressed_ = false;
};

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

class Panel : public Control {
public:
    enum class BevelKind { None, Raised, Lowered };
    Panel(Control* parent, std::string name, Rect bounds);
    void SetColor(Color c);
    void SetBevel(BevelKind b);
    bool IsWindowed() const override { return true; }
    void Paint(cairo_t* cr) override;

private:
    Color color_ = colors::ButtonFace;
    BevelKind bevel_ = BevelKind::Raised;
};

class Bevel : public Control {
public:
    enum class Shape { Box, Frame, TopLine, BottomLine };
    Bevel(Control* parent, std::string name, Rect bounds);
    void SetShape(Shape s);
    void SetLowered(bool l);
    void Paint(cairo_t* cr) override;

private:
    Shape shape_ = Shape::Box;
    bool lowered_ = true;
};

class CheckBox : public Control {
public:
    CheckBox(Control* parent, std::string name, Rect bounds);
    bool Checked() const { return checked_; }
    // Every change of the state runs OnChange (so boxes mirrored by a handler stay mirrored
    // however the state is set); only a person's click runs OnClick.
    void SetChecked(bool c);
    std::function<void()> OnChange;
    void SetCaption(const std::string& text);
    void SetFont(const Font& f);
    void SetColor(Color c);
    bool IsWindowed() const override { return true; }
    void Paint(cairo_t* cr) override;
    void Click() override;

private:
    bool checked_ = false;
    bool inChange_ = false;
    CachedText text_;
    Color color_ = colors::ButtonFace;
};

class GroupBox : public Control {
public:
    GroupBox(Control* parent, std::string name, Rect bounds);
    void SetCaption(const std::string& text);
    const std::string& Caption() const { return text_.Text(); }
    void SetFont(const Font& f);
    bool IsWindowed() const override { return true; }
    void Paint(cairo_t* cr) override;

private:
    CachedText text_;
};

// A list of names kept in alphabetical order; a click selects the item under the pointer and then
// runs OnClick.
class ListBox : public Control {
public:
    ListBox(Control* parent, std::string name, Rect bounds);
    void SetItems(std::vector<std::string> items);
    const std::vector<std::string>& Items() const { return items_; }
    int ItemIndex() const { return index_; }
    void SetItemIndex(int i);
    std::optional<std::string> Selected() const;
    void SetFont(const Font& f);
    bool IsWindowed() const override { return true; }
    void Paint(cairo_t* cr) override;
    int RowHeight() const { return font_.px + 4; }

private:
    std::vector<std::string> items_;
    int index_ = -1;
    int top_ = 0;
    Font font_;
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

private:
    void PositionFromX(int x);
    int min_ = 0, max_ = 100, position_ = 0;
    bool dragging = false;
};

// A pair of arrow buttons on top of each other.
class UpDown : public Control {
public:
    UpDown(Control* parent, std::string name, Rect bounds);
    std::function<void()> OnUp;
    std::function<void()> OnDown;
    bool IsWindowed() const override { return true; }
    void Paint(cairo_t* cr) override;

private:
    int pressedHalf_ = 0;  // 1 upper, 2 lower
};

// A repeating timer owned by a form; it fires from the message pump, never from another thread.
class Timer {
public:
    explicit Timer(int intervalMs = 1000) : interval_(intervalMs) {}
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    void SetEnabled(bool e);
    bool Enabled() const { return enabled_; }
    void SetInterval(int ms);
    int Interval() const { return interval_; }
    std::function<void()> OnTimer;

    // --- used by the application ---
    int64_t due = 0;
    bool firing = false;

private:
    int interval_;
    bool enabled_ = false;
};

// Shared drawing helpers for the controls and the toolkit's own forms.
void FillRect(cairo_t* cr, double x, double y, double w, double h, Color c);
void Draw3dFrame(cairo_t* cr, double w, double h, bool raised);

}  // namespace numi

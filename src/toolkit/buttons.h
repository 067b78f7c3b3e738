#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/picture.h"
#include "toolkit/text.h"

namespace numi {

// Controls a person presses: glyph or caption buttons and check boxes.

class SpeedButton : public Control {
public:
    SpeedButton(Control* parent, std::string name, Rect bounds);
    void SetGlyph(const Picture& p);
    // As Image::LoadPicture: on a form not yet shown, decoded when it is first shown.
    void LoadGlyph(const std::filesystem::path& path);
    const Picture& Glyph() const;
    void SetCaption(const std::string& text);
    const std::string& Caption() const { return text_.Text(); }
    void SetFont(const Font& f);
    const Font& GetFont() const { return text_.GetFont(); }
    void SetFlat(bool f);
    // The caption rimmed in black or white as a rimmed label is: legible on a picture of any colour.
    void SetRimmed(bool rimmed);
    void Paint(cairo_t* cr) override;
    void Press(bool down) override;
    void LoadPendingPictures() override;

private:
    PendingPicture pending_;
    Picture glyph_;
    CachedText text_;
    bool flat_ = true;
    bool rimmed_ = false;
    bool pressed_ = false;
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
    const std::string& Caption() const { return text_.Text(); }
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

}  // namespace numi

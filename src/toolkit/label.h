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

// Text that labels a screen: captions, remarks, numbers.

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
    // A rim around the glyphs in black or white, whichever the text's colour stands out from
    // (LegibleRim): text over a picture of any colour stays legible.
    void SetRimmed(bool rimmed);
    // The text's ink in the middle of the label's height rather than at its top (a number in its
    // box).
    void SetVerticalCenter(bool centred);
    // Words of any length kept inside the label: on one line, else on two between words, at a
    // smaller size when needed (TextLayout::SetFitted), never cut at its edges. For what a parent
    // types (a child's name), whose length the screen cannot know.
    void SetFitted(bool fitted, LongWords longWords = LongWords::Shrink);
    // A plate of this colour with rounded corners behind the words, there only while there are
    // words: an empty label leaves no empty band on the picture behind it.
    void SetPlate(Color c, int cornerRadius);
    void Paint(cairo_t* cr) override;
    // A see-through label lets the descenders of text moved down for its accents show.
    int PaintOverflow() override;

private:
    // The layout's wrap width and fitting box follow the label's size, which may have changed
    // since it was last laid out.
    void FollowSize();
    const TextLayout& Layout();
    int TextInset() const;
    CachedText text_;
    bool wrap_ = false;
    bool fitted_ = false;
    LongWords longWords_ = LongWords::Shrink;
    std::optional<Color> plate_;
    int plateRadius_ = 0;
    bool transparent_ = false;
    bool rimmed_ = false;
    bool centredVertically_ = false;
    Color color_ = colors::ButtonFace;
};

}  // namespace numi

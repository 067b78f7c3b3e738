#pragma once
#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "toolkit/geometry.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

namespace numi {

struct Font {
    std::string name = "Tahoma";
    int px = 11;  // absolute pixel size, as the design gives it
    bool bold = false;
    Color color = colors::WindowText;
};

enum class Align { Left, Center, Right };

// What fitting does with a word too long for its box: makes the whole text smaller (a caption,
// whose words are never cut), or breaks it between its letters rather than make it tiny (a name
// a parent typed).
enum class LongWords { Shrink, Break };

// Makes the installation's fonts known before the first text is laid out.
void RegisterFontDirectory(const std::filesystem::path& dir);
// Whether any font at all can draw text: the installation's own or the system's. Without one every
// caption would be empty, and a child would face a screen of blank buttons.
bool AnyFontAvailable();
// The one pango context every text of the program is laid out in, with its font options.
PangoContext* SharedContext();

// Pango lays out a word longer than its line in a time that grows with the square of the word's
// length: one unbroken word of a help page's 64 KiB took seconds. Past kLongWord characters, a
// word gets an invisible break opportunity (a zero-width space) every kChunk characters, never
// inside a letter's accents; shorter words (a long path or address) are left as they are. One
// breaker goes over the pieces of one paragraph in order, so a word that runs across pieces
// (a change of style inside it) is counted whole.
class LongWordBreaker {
public:
    static constexpr int kLongWord = 200;
    static constexpr int kChunk = 8;
    std::string Apply(const std::string& utf8);

private:
    int word_ = 0;         // characters of the word so far
    bool breakDue_ = false;
};

// A laid-out piece of text, kept until its text, font or box changes, so that drawing a label
// again costs only the glyphs.
class TextLayout {
public:
    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // wrapWidth > 0 wraps at word boundaries within that width.
    void Set(const std::string& utf8, const Font& font, int wrapWidth, Align align);
    // Fits the text into a box: on one line at the font's size if it fits, else on two lines
    // broken between words, else at the largest smaller size where one of the two does. With
    // LongWords::Break, a word that fits neither way at two thirds of the font's size is broken
    // between its letters there.
    void SetFitted(const std::string& utf8, const Font& font, Size box, Align align, LongWords longWords = LongWords::Shrink);
    // On one line no wider than box.w whose ink is no taller than box.h (a row of a list), at a
    // smaller size when needed.
    void SetOnOneLine(const std::string& utf8, const Font& font, Size box, Align align);
    // The width the text is aligned in: its wrap width when it wraps, else its own.
    int BoxWidth() const;
    int PixelSize() const { return px_; }
    int LineCount() const;
    // The text's width and the height of its cell, accents included.
    Size Extents() const;
    // Draws the text in a box of boxWidth starting at (x, y), aligned inside the box. The text
    // sits as low as its font needs for the accents of capitals (Ś, Ż) to fit below y.
    void Draw(cairo_t* cr, double x, double y, int boxWidth) const;
    // The same with a rim of `rimWidth` around every glyph, drawn under the glyphs.
    void DrawWithRim(cairo_t* cr, double x, double y, int boxWidth, Color rim, double rimWidth) const;
    // How far below pango's own line top the text is drawn.
    int Lift() const { return lift_; }
    // Where the first line's baseline falls below the y the text is drawn at.
    double Baseline() const;
    // Where ink falls below the y the text is drawn at: its top and its height, in pixels.
    std::pair<double, double> InkRows() const;

private:
    void Apply(const std::string& utf8, const Font& font, int wrapWidth, Align align, bool breakWords);
    // One line, else two, at sizes from the font's down to smallestPx; inWords lets a word break
    // between its letters.
    bool FitDownTo(const std::string& utf8, const Font& font, int smallestPx, Size box, Align align, bool inWords);
    bool FitsInTwoLines(Size box, bool inWords) const;
    void SpaceLines(const Font& font);
    void AddNoHyphens();
    // Where an unwrapped text begins in a box of boxWidth, by its alignment.
    double AlignOffset(int boxWidth) const;
    void StrokeRimAndDraw(cairo_t* cr, double x, double y, int boxWidth, Color rim, double rimWidth) const;
    // The rim and the glyphs as last drawn, kept as pixels: stroking the rim is the dearest part
    // of a screen's text, and a screen drawn again draws the same words at the same scale.
    struct RimPixels;
    mutable std::shared_ptr<RimPixels> rimPixels_;
    PangoLayout* layout_;
    int lift_ = 0;
    int px_ = 0;
    Align align_ = Align::Left;
    Color color_;
};

// The words of a control with their font, wrap width and alignment, laid out again only after one
// of them changes. Every setter says whether anything changed, so the control knows to redraw.
class CachedText {
public:
    bool SetText(const std::string& utf8);
    bool SetFont(const Font& font);
    bool SetWrapWidth(int width);
    bool SetAlign(Align align);
    // A box to fit the text into (see TextLayout::SetFitted); an empty one lays it out as set.
    bool SetFitBox(Size box, LongWords longWords = LongWords::Shrink);
    const std::string& Text() const { return text_; }
    const Font& GetFont() const { return font_; }
    bool Empty() const { return text_.empty(); }
    const TextLayout& Layout();

private:
    std::string text_;
    Font font_;
    int wrap_ = 0;
    Align align_ = Align::Left;
    Size fit_;
    LongWords longWords_ = LongWords::Shrink;
    std::unique_ptr<TextLayout> layout_;
};

}  // namespace numi

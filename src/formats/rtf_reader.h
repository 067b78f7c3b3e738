#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace numi {

// Help pages come as rich text written by word processors. This reader takes the part of the
// format those pages use (text, character and paragraph formatting, tables of fonts and colours,
// code pages, Unicode escapes) and skips what it does not show (pictures, fields' instructions,
// document information, every destination marked as ignorable). It is strict where a file is
// damaged: it throws RtfError rather than guess, and no input makes it run long or deep.

class RtfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bounds on what a help page may hold; anything beyond them is damage, not a page.
inline constexpr int kRtfMaxDepth = 64;
inline constexpr size_t kRtfMaxBytes = 8 * 1024 * 1024;

struct RtfColor {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const RtfColor& o) const { return r == o.r && g == o.g && b == o.b; }
};

enum class RtfBaseline { Normal, Super, Sub };

struct RtfCharStyle {
    bool bold = false, italic = false, underline = false, strike = false;
    RtfBaseline baseline = RtfBaseline::Normal;
    int halfPoints = 24;             // font size, in half points as the format counts it
    std::optional<RtfColor> color;   // none: the box's own text colour
    std::string font;                // family name from the font table, empty when none given
    bool operator==(const RtfCharStyle& o) const {
        return bold == o.bold && italic == o.italic && underline == o.underline && strike == o.strike &&
               baseline == o.baseline && halfPoints == o.halfPoints && color == o.color && font == o.font;
    }
};

// A stretch of UTF-8 text in one style. A tab is '\t', a line break inside a paragraph '\n'.
struct RtfRun {
    std::string text;
    RtfCharStyle style;
};

enum class RtfAlign { Left, Center, Right, Justify };

struct RtfParagraph;

// One cell of a table row: its text (paragraphs inside the cell are lines, '\n') and the right
// border the row gives it, in twips from the row's left edge.
struct RtfCell {
    std::vector<RtfRun> runs;
    int right = 0;
    std::string Text() const;
};

struct RtfParagraph {
    std::vector<RtfRun> runs;
    RtfAlign align = RtfAlign::Left;
    // Indents in twips (1/1440 inch); firstLine is relative to left and may be negative (hanging).
    int leftIndent = 0, rightIndent = 0, firstLine = 0;
    int spaceBefore = 0, spaceAfter = 0;
    std::vector<int> tabStops;  // twips from the left margin
    // A table row: its cells side by side (runs stay empty). Borders grow left to right.
    std::vector<RtfCell> cells;
    std::string Text() const;  // a row's cells are joined by '\t'
};

struct RtfDocument {
    std::vector<RtfParagraph> paragraphs;
    std::string Text() const;  // paragraphs joined by '\n', for tests and plain displays
};

// Hidden text (\v) and tracked deletions (\deleted) are left out. What word processors and
// editors leave around a page is taken as it is meant: a byte-order mark before it, blanks or
// stray text after its last brace, one closing brace too many or its final brace missing.
// Throws RtfError naming what is wrong (not rich text, a closing brace without its group, groups
// nested deeper than kRtfMaxDepth, a number that does not fit where it counts, a file cut off
// inside a group, an unknown code page).
RtfDocument ReadRtf(std::string_view bytes);

}  // namespace numi

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "formats/rtf_reader.h"
#include "toolkit/control.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text.h"

namespace numi {

// A read-only box of formatted text (a rich-text document or a plain message) that shows a
// vertical scroll bar when the text is taller than the box. Each paragraph is laid out once per
// width, so scrolling only draws.
class RichText : public Control {
public:
    RichText(Control* parent, std::string name, Rect bounds);
    ~RichText() override;

    void SetDocument(const RtfDocument& doc);
    // A plain message in the box's own font (an error, a missing page).
    void SetPlainText(const std::string& utf8);
    // The box's colour. Text without a colour of its own (and text whose colour would not read
    // on it) is drawn in black or white, whichever reads on it.
    void SetColor(Color c);
    Color TextColor() const;
    // The font of text that names none of its own, and of plain messages.
    void SetFont(const Font& f);
    Color GetColor() const { return color_; }
    const RtfDocument& Document() const { return doc_; }

    int ContentHeight();
    bool HasScrollBar();
    int ScrollTop() const { return scroll_; }
    // Clamped to the text's height.
    void ScrollTo(int y);

    void Paint(cairo_t* cr) override;
    void MouseDown(int x, int y) override;
    void MouseMove(int x, int y) override;
    void MouseUp(int x, int y) override;

    static constexpr int kScrollBarWidth = ScrollBar::kWidth;

private:
    struct Block;
    void Layout();
    void LayoutAt(int width);
    PangoLayout* RunsLayout(const std::vector<RtfRun>& runs) const;
    int MaxScroll();
    ScrollBar& Bar();

    RtfDocument doc_;
    Font font_;
    Color color_ = colors::White;
    std::vector<std::unique_ptr<Block>> blocks_;
    bool laidOut_ = false;
    bool scrollBar_ = false;
    int contentHeight_ = 0;
    int scroll_ = 0;
    ScrollBar bar_;
};

}  // namespace numi

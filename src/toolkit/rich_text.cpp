#include "toolkit/rich_text.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "toolkit/drawing.h"

namespace numi {

namespace {

// The format measures in twips and points; the screen has 96 pixels to the inch.
int TwipsToPx(int twips) { return twips / 15; }
int HalfPointsToPangoSize(int halfPoints) { return halfPoints * PANGO_SCALE * 2 / 3; }
// Some glyphs reach a little left of their origin; the text keeps clear of the box's edges.
constexpr int kPadding = 6;
// Text inside a table's cell keeps this far from its borders.
constexpr int kCellPadding = 4;
// Below this contrast a colour of the file's own is not read on the box's colour (the large-text
// threshold of the web's accessibility guidelines).
constexpr double kLeastContrast = 3.0;

Color Lighter(Color c, int by) {
    auto up = [by](uint8_t v) { return static_cast<uint8_t>(std::min(255, v + by)); };
    return Color{up(c.r), up(c.g), up(c.b)};
}

}  // namespace

struct RichText::Block {
    // One layout for a paragraph; one for each cell of a table row, with the cells' borders.
    struct Piece {
        PangoLayout* layout = nullptr;
        int x = 0, y = 0;
    };
    std::vector<Piece> pieces;
    std::vector<Rect> borders;
    int y = 0, height = 0;
    ~Block() {
        for (Piece& p : pieces) g_object_unref(p.layout);
    }
};

RichText::RichText(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {
    font_.px = 16;
}

RichText::~RichText() = default;

void RichText::SetDocument(const RtfDocument& doc) {
    doc_ = doc;
    laidOut_ = false;
    scroll_ = 0;
    Invalidate();
}

void RichText::SetPlainText(const std::string& utf8) {
    RtfDocument doc;
    RtfParagraph p;
    p.runs.push_back(RtfRun{utf8, RtfCharStyle{}});
    p.runs.back().style.font = font_.name;
    p.runs.back().style.halfPoints = font_.px * 3 / 2;
    doc.paragraphs.push_back(std::move(p));
    SetDocument(doc);
}

void RichText::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    // Which of the text's own colours still read on it depends on the colour.
    laidOut_ = false;
    Invalidate();
}

Color RichText::TextColor() const { return LegibleRim(color_); }

void RichText::SetFont(const Font& f) {
    font_ = f;
    laidOut_ = false;
    Invalidate();
}

void RichText::Layout() {
    if (laidOut_) return;
    LayoutAt(Width() - 2 * kPadding);
    scrollBar_ = contentHeight_ > Height();
    if (scrollBar_) LayoutAt(Width() - kScrollBarWidth - 2 * kPadding);
    laidOut_ = true;
    scroll_ = std::clamp(scroll_, 0, MaxScroll());
}

PangoLayout* RichText::RunsLayout(const std::vector<RtfRun>& runs) const {
    PangoLayout* layout = pango_layout_new(SharedContext());
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font_.name.c_str());
    pango_font_description_set_absolute_size(desc, font_.px * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);

    std::string text;
    PangoAttrList* attrs = pango_attr_list_new();
    LongWordBreaker breaker;
    for (const RtfRun& run : runs) {
        guint start = static_cast<guint>(text.size());
        text += breaker.Apply(run.text);
        guint end = static_cast<guint>(text.size());
        auto add = [&](PangoAttribute* a) {
            a->start_index = start;
            a->end_index = end;
            pango_attr_list_insert(attrs, a);
        };
        int size = HalfPointsToPangoSize(run.style.halfPoints);
        if (!run.style.font.empty()) add(pango_attr_family_new(run.style.font.c_str()));
        if (run.style.baseline == RtfBaseline::Normal) {
            add(pango_attr_size_new_absolute(size));
        } else {
            // Raised or lowered by a third of the size, in two thirds of it, as word processors do.
            add(pango_attr_size_new_absolute(size * 2 / 3));
            add(pango_attr_rise_new(run.style.baseline == RtfBaseline::Super ? size / 3 : -size / 6));
        }
        if (run.style.bold) add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
        if (run.style.italic) add(pango_attr_style_new(PANGO_STYLE_ITALIC));
        if (run.style.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (run.style.strike) add(pango_attr_strikethrough_new(TRUE));
        if (run.style.color) {
            const RtfColor& c = *run.style.color;
            // A colour of the file's own that does not read on the box's colour (light yellow
            // headings on a light page) gives way to the box's text colour.
            if (ContrastRatio(Color{c.r, c.g, c.b}, color_) >= kLeastContrast)
                add(pango_attr_foreground_new(c.r * 257, c.g * 257, c.b * 257));
        }
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    return layout;
}

void RichText::LayoutAt(int width) {
    blocks_.clear();
    int y = 0;
    for (const RtfParagraph& para : doc_.paragraphs) {
        auto block = std::make_unique<Block>();
        y += TwipsToPx(para.spaceBefore);
        block->y = y;
        if (!para.cells.empty()) {
            // A table row: each cell from its left border to its right one (the row is held to
            // the box), its text padded inside, every cell as tall as the tallest.
            int left = 0, tallest = 0;
            for (const RtfCell& cell : para.cells) {
                int right = std::clamp(TwipsToPx(cell.right), left + 2 * kCellPadding + 8, std::max(width, left + 2 * kCellPadding + 8));
                PangoLayout* layout = RunsLayout(cell.runs);
                pango_layout_set_width(layout, (right - left - 2 * kCellPadding) * PANGO_SCALE);
                int pw = 0, ph = 0;
                pango_layout_get_pixel_size(layout, &pw, &ph);
                tallest = std::max(tallest, ph);
                block->pieces.push_back({layout, left + kCellPadding, kCellPadding});
                block->borders.push_back(Rect{left, 0, right - left, 0});
                left = right;
            }
            block->height = tallest + 2 * kCellPadding;
            for (Rect& r : block->borders) r.h = block->height;
        } else {
            PangoLayout* layout = RunsLayout(para.runs);
            // A negative first-line indent hangs: the first line starts left of the others, which
            // line up at the left indent (where a bullet's tab leads when no stops are given).
            int left = TwipsToPx(para.leftIndent), first = TwipsToPx(para.firstLine);
            int x = std::clamp(first < 0 ? left + first : left, 0, std::max(0, width - 20));
            int w = std::max(20, width - x - std::max(0, TwipsToPx(para.rightIndent)));
            pango_layout_set_width(layout, w * PANGO_SCALE);
            pango_layout_set_indent(layout, first * PANGO_SCALE);
            pango_layout_set_alignment(layout, para.align == RtfAlign::Center  ? PANGO_ALIGN_CENTER
                                               : para.align == RtfAlign::Right ? PANGO_ALIGN_RIGHT
                                                                               : PANGO_ALIGN_LEFT);
            pango_layout_set_justify(layout, para.align == RtfAlign::Justify);
            std::vector<int> stops;
            for (int t : para.tabStops)
                if (TwipsToPx(t) > x) stops.push_back(TwipsToPx(t) - x);
            if (stops.empty() && first < 0) stops.push_back(-first);
            if (!stops.empty()) {
                PangoTabArray* tabs = pango_tab_array_new(static_cast<gint>(stops.size()), TRUE);
                for (size_t i = 0; i < stops.size(); ++i)
                    pango_tab_array_set_tab(tabs, static_cast<gint>(i), PANGO_TAB_LEFT, stops[i]);
                pango_layout_set_tabs(layout, tabs);
                pango_tab_array_free(tabs);
            }
            int pw = 0, ph = 0;
            pango_layout_get_pixel_size(layout, &pw, &ph);
            block->pieces.push_back({layout, x, 0});
            block->height = ph;
        }
        y += block->height + TwipsToPx(para.spaceAfter);
        blocks_.push_back(std::move(block));
    }
    contentHeight_ = y;
}

int RichText::ContentHeight() {
    Layout();
    return contentHeight_;
}

bool RichText::HasScrollBar() {
    Layout();
    return scrollBar_;
}

int RichText::MaxScroll() { return std::max(0, contentHeight_ - Height()); }

void RichText::ScrollTo(int y) {
    Layout();
    int to = std::clamp(y, 0, MaxScroll());
    if (to == scroll_) return;
    scroll_ = to;
    Invalidate();
}

ScrollBar& RichText::Bar() {
    bar_.Set(Rect{Width() - kScrollBarWidth, 0, kScrollBarWidth, Height()}, contentHeight_, Height(), scroll_);
    return bar_;
}

void RichText::Paint(cairo_t* cr) {
    Layout();
    FillRect(cr, 0, 0, Width(), Height(), color_);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, Width(), Height());
    cairo_clip(cr);
    const Color text = TextColor();
    for (const auto& b : blocks_) {
        int top = b->y - scroll_;
        if (top + b->height < 0 || top > Height()) continue;
        cairo_set_source_rgb(cr, text.r / 255.0, text.g / 255.0, text.b / 255.0);
        for (const Block::Piece& p : b->pieces) {
            cairo_move_to(cr, kPadding + p.x, top + p.y);
            pango_cairo_show_layout(cr, p.layout);
        }
        if (b->borders.empty()) continue;
        cairo_set_line_width(cr, 1);
        for (const Rect& r : b->borders) cairo_rectangle(cr, kPadding + r.x + 0.5, top + r.y + 0.5, r.w - 1, r.h - 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    if (scrollBar_) Bar().Paint(cr, Lighter(color_, 24), Lighter(color_, 96));
}

void RichText::MouseDown(int x, int y) {
    Control::MouseDown(x, y);
    if (!HasScrollBar() || x < Width() - kScrollBarWidth) return;
    // A press on the track beside the thumb turns a page of the box.
    if (int page = Bar().Press({x, y})) ScrollTo(scroll_ + page * Height() * 9 / 10);
}

void RichText::MouseMove(int x, int y) {
    Control::MouseMove(x, y);
    if (bar_.Dragging()) ScrollTo(Bar().DragTo(y));
}

void RichText::MouseUp(int x, int y) {
    Control::MouseUp(x, y);
    bar_.Release();
}

}  // namespace numi

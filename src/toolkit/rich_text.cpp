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

Color Lighter(Color c, int by) {
    auto up = [by](uint8_t v) { return static_cast<uint8_t>(std::min(255, v + by)); };
    return Color{up(c.r), up(c.g), up(c.b)};
}

}  // namespace

struct RichText::Block {
    PangoLayout* layout = nullptr;
    int x = 0, y = 0, height = 0;
    ~Block() {
        if (layout) g_object_unref(layout);
    }
};

RichText::RichText(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {
    font_.px = 16;
    font_.color = colors::White;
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
    color_ = c;
    Invalidate();
}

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

void RichText::LayoutAt(int width) {
    blocks_.clear();
    int y = 0;
    for (const RtfParagraph& para : doc_.paragraphs) {
        auto block = std::make_unique<Block>();
        PangoLayout* layout = pango_layout_new(SharedContext());
        block->layout = layout;
        PangoFontDescription* desc = pango_font_description_new();
        pango_font_description_set_family(desc, font_.name.c_str());
        pango_font_description_set_absolute_size(desc, font_.px * PANGO_SCALE);
        pango_layout_set_font_description(layout, desc);
        pango_font_description_free(desc);

        std::string text;
        PangoAttrList* attrs = pango_attr_list_new();
        for (const RtfRun& run : para.runs) {
            guint start = static_cast<guint>(text.size());
            text += run.text;
            guint end = static_cast<guint>(text.size());
            auto add = [&](PangoAttribute* a) {
                a->start_index = start;
                a->end_index = end;
                pango_attr_list_insert(attrs, a);
            };
            if (!run.style.font.empty()) add(pango_attr_family_new(run.style.font.c_str()));
            add(pango_attr_size_new_absolute(HalfPointsToPangoSize(run.style.halfPoints)));
            if (run.style.bold) add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
            if (run.style.italic) add(pango_attr_style_new(PANGO_STYLE_ITALIC));
            if (run.style.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            if (run.style.color) {
                const RtfColor& c = *run.style.color;
                add(pango_attr_foreground_new(c.r * 257, c.g * 257, c.b * 257));
            }
        }
        pango_layout_set_text(layout, text.c_str(), -1);
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);

        // A negative first-line indent hangs: the first line starts left of the others, which
        // line up at the left indent (where a bullet's tab leads when no stops are given).
        int left = TwipsToPx(para.leftIndent), first = TwipsToPx(para.firstLine);
        int x = std::clamp(first < 0 ? left + first : left, 0, std::max(0, width - 20));
        int w = std::max(20, width - x - std::max(0, TwipsToPx(para.rightIndent)));
        pango_layout_set_width(layout, w * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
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
        y += TwipsToPx(para.spaceBefore);
        int pw = 0, ph = 0;
        pango_layout_get_pixel_size(layout, &pw, &ph);
        block->x = x;
        block->y = y;
        block->height = ph;
        y += ph + TwipsToPx(para.spaceAfter);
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
    cairo_set_source_rgb(cr, font_.color.r / 255.0, font_.color.g / 255.0, font_.color.b / 255.0);
    for (const auto& b : blocks_) {
        int top = b->y - scroll_;
        if (top + b->height < 0 || top > Height()) continue;
        cairo_move_to(cr, kPadding + b->x, top);
        pango_cairo_show_layout(cr, b->layout);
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

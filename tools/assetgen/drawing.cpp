#include "drawing.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace assetgen {
namespace {

// A layout whose letters are placed in design units, not snapped to device pixels: a picture
// drawn at two or four times its size is then the same picture, only finer.
PangoLayout* NewLayout(cairo_t* cr, PangoFontDescription* desc) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    return layout;
}

struct Ink {
    double x, y, w, h;
};

Ink InkOf(PangoLayout* layout) {
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    return {double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE, double(ink.width) / PANGO_SCALE,
            double(ink.height) / PANGO_SCALE};
}

// The colour emoji font's pictures are bitmaps of this many pixels to the em, and a font bitmap
// is put down at whole device pixels only. So an emoji is rendered once at that size into a
// picture of its own, which is then placed and scaled like any shape: it lands where it is asked
// to, to the fraction of a pixel, at every scale a picture is drawn at.
constexpr double kEmojiStrikePx = 109;

struct EmojiImage {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> pixels{nullptr, cairo_surface_destroy};
    int w = 1, h = 1;  // its ink, which the picture holds exactly
};

EmojiImage RenderEmoji(const std::string& emoji) {
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* pc = cairo_create(probe);
    PangoFontDescription* desc = pango_font_description_from_string("Noto Color Emoji");
    pango_font_description_set_absolute_size(desc, kEmojiStrikePx * PANGO_SCALE);
    PangoLayout* layout = NewLayout(pc, desc);
    pango_layout_set_text(layout, emoji.c_str(), -1);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    EmojiImage image;
    image.w = std::max(1, ink.width);
    image.h = std::max(1, ink.height);
    image.pixels.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.w, image.h));
    cairo_t* cr = cairo_create(image.pixels.get());
    cairo_move_to(cr, -ink.x, -ink.y);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    g_object_unref(layout);
    cairo_destroy(pc);
    cairo_surface_destroy(probe);
    return image;
}

}  // namespace

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void CentredText(cairo_t* cr, const std::string& text, const std::string& family, double px, bool bold, double cx,
                 double cy, Rgb fill, Rgb outline, double outlineWidth) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_absolute_size(desc, px * PANGO_SCALE);
    pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_HEAVY : PANGO_WEIGHT_NORMAL);
    PangoLayout* layout = NewLayout(cr, desc);
    pango_layout_set_text(layout, text.c_str(), -1);
    Ink ink = InkOf(layout);
    cairo_save(cr);
    cairo_move_to(cr, cx - ink.x - ink.w / 2, cy - ink.y - ink.h / 2);
    pango_cairo_layout_path(cr, layout);
    if (outlineWidth > 0) {
        SetColour(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

void DrawEmoji(cairo_t* cr, const std::string& emoji, double cx, double cy, double size, bool mirror) {
    EmojiImage image = RenderEmoji(emoji);
    double scale = size / std::max(image.w, image.h);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, mirror ? -scale : scale, scale);
    cairo_translate(cr, -image.w / 2.0, -image.h / 2.0);
    cairo_set_source_surface(cr, image.pixels.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

InkSize EmojiInkSize(const std::string& emoji, double size) {
    EmojiImage image = RenderEmoji(emoji);
    double scale = size / std::max(image.w, image.h);
    return {image.w * scale, image.h * scale};
}

void Cloud(cairo_t* cr, double x, double y, double scale, double opacity) {
    // One shape, made see-through as a whole: the discs do not show where they overlap.
    cairo_push_group(cr);
    SetColour(cr, {1, 1, 1});
    const double discs[][3] = {{0, 0, 18}, {20, -10, 22}, {44, -2, 18}, {24, 6, 16}, {60, 4, 12}};
    for (const auto& d : discs) {
        cairo_arc(cr, x + d[0] * scale, y + d[1] * scale, d[2] * scale, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, opacity);
}

void PaintScene(cairo_t* cr, int w, int h, const Scene& sc, unsigned seed) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h * sc.horizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, sc.skyTop.r, sc.skyTop.g, sc.skyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, sc.skyBottom.r, sc.skyBottom.g, sc.skyBottom.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    auto rnd = [&seed](double lo, double hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + (hi - lo) * ((seed >> 8) & 0xFFFF) / 65535.0;
    };
    // Under a night sky (the exercise screens) the clouds are faint: their instructions and
    // numbers are written over them in bright colours.
    bool night = sc.skyTop.r + sc.skyTop.g + sc.skyTop.b < 0.6;
    for (int i = 0; i < 4; ++i) Cloud(cr, rnd(0, w - 60), rnd(h * 0.04, h * sc.cloudBand), rnd(0.6, 1.4), night ? 0.16 : 0.9);
    for (int layer = 0; layer < 2; ++layer) {
        Rgb c = layer == 0 ? sc.hillBack : sc.hillFront;
        double base = h * sc.horizon + layer * h * 0.08;
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, base);
        double x = 0;
        while (x < w) {
            double span = rnd(w * 0.2, w * 0.4);
            double peak = base - rnd(h * 0.02, h * 0.09);
            cairo_curve_to(cr, x + span * 0.3, peak, x + span * 0.7, peak, x + span, base);
            x += span;
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        SetColour(cr, c);
        cairo_fill(cr);
    }
}

double DrawNumiWord(cairo_t* cr, double left, double centreY, double px, double outline, bool bounce) {
    const Rgb colours[] = {{1.00, 0.36, 0.30}, {1.00, 0.78, 0.15}, {0.30, 0.82, 0.40}, {0.30, 0.70, 1.00}};
    // The i is drawn without its dot (the heavy face has a square one) and given a round one.
    const char* letters[] = {"n", "u", "m", "\u0131"};
    const double widths[] = {0.58, 0.58, 0.80, 0.36};
    double x = left;
    for (int i = 0; i < 4; ++i) {
        double w = widths[i] * px;
        double y = centreY + (bounce ? (i % 2 ? -0.07 : 0.05) * px : 0);
        CentredText(cr, letters[i], "DejaVu Sans", px, true, x + w / 2, y, colours[i], {1, 1, 1}, outline);
        if (i == 3) {
            double r = 0.1 * px, cy = y - 0.47 * px;
            cairo_arc(cr, x + w / 2, cy, r, 0, 2 * M_PI);
            if (outline > 0) {
                SetColour(cr, {1, 1, 1});
                cairo_set_line_width(cr, outline);
                cairo_stroke_preserve(cr);
            }
            SetColour(cr, colours[i]);
            cairo_fill(cr);
        }
        x += w + 0.04 * px;
    }
    return x - left;
}

}  // namespace assetgen

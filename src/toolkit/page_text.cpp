/*
 * Measures and shows text with one Pango context and one layout, reused for each call. The
 * measuring and showing methods first call Set, which replaces the font, width, alignment and
 * content, so none depends on the call before it. Pango counts in units of 1/PANGO_SCALE, and the
 * code converts on the way in and out.
 */
#include "toolkit/page_text.h"

#include <pango/pangocairo.h>

namespace numi {

void SetInk(cairo_t* cr, Ink ink) { cairo_set_source_rgb(cr, ink.r, ink.g, ink.b); }

// Only the pointers cr and family are kept, so both must outlive the writer.
PageWriter::PageWriter(cairo_t* cr, const char* family) : cr_(cr), family_(family), context_(pango_cairo_create_context(cr)) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    // Rounding would go to whole user units, which on a sheet in millimetres would shift letters
    // by up to half a millimetre.
    pango_context_set_round_glyph_positions(context_, FALSE);
    layout_ = pango_layout_new(context_);
}

PageWriter::~PageWriter() {
    g_object_unref(layout_);
    g_object_unref(context_);
}

double PageWriter::Width(const std::string& text, double size, bool bold) {
    Set(text, size, bold, false);
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return logical.width / double(PANGO_SCALE);
}

double PageWriter::Show(const std::string& text, double x, double baseline, double size, Ink ink, bool bold, bool rightAligned,
                        bool markup) {
    Set(text, size, bold, markup);
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    double w = logical.width / double(PANGO_SCALE);
    // Cairo places a layout by its top-left corner: for a baseline at 50 that lies 4 below the
    // layout's top, it starts at 46.
    double top = baseline - pango_layout_get_baseline(layout_) / double(PANGO_SCALE);
    SetInk(cr_, ink);
    cairo_move_to(cr_, rightAligned ? x - w : x, top);
    pango_cairo_show_layout(cr_, layout_);
    return w;
}

// Calls Set as ShowWrapped does but for the alignment, which does not change where lines break, so
// the two heights agree.
double PageWriter::WrappedHeight(const std::string& text, double width, double size, bool bold) {
    Set(text, size, bold, false, width);
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return logical.height / double(PANGO_SCALE);
}

double PageWriter::ShowWrapped(const std::string& text, double x, double top, double width, double size, Ink ink, bool bold,
                               Align align) {
    Set(text, size, bold, false, width, align);
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    SetInk(cr_, ink);
    cairo_move_to(cr_, x, top);
    pango_cairo_show_layout(cr_, layout_);
    return logical.height / double(PANGO_SCALE);
}

void PageWriter::Set(const std::string& text, double size, bool bold, bool markup, double wrapWidth, Align align) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family_);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is not scaled by the screen's resolution as one in points would be.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);
    // A width of -1 turns wrapping off, so only line breaks in the text itself start a new line.
    pango_layout_set_width(layout_, wrapWidth > 0 ? int(wrapWidth * PANGO_SCALE) : -1);
    // Breaks between words, and inside a word only when it is wider than the line by itself.
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout_, align == Align::Center  ? PANGO_ALIGN_CENTER
                                        : align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                : PANGO_ALIGN_LEFT);
    // Plain text after a marked-up line must not keep that line's colours.
    pango_layout_set_attributes(layout_, nullptr);
    // Markup brings its own attributes, so it has to come after they are cleared. Its text must
    // have & and < escaped.
    if (markup) pango_layout_set_markup(layout_, text.c_str(), -1);
    else pango_layout_set_text(layout_, text.c_str(), -1);
}

}  // namespace numi

#include "toolkit/text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "toolkit/drawing.h"

namespace numi {
namespace {

// Larger than any caption at 8K: beyond it the rim is stroked where it is drawn.
constexpr int kMaxRimPixelsSide = 8192;

// Fonts that carry hand-made bitmaps for a few sizes (the Tahoma we ship) would be drawn from
// those wherever a size comes near one, placed by the outlines' advances: at a scaled screen the
// letters run into each other and lose their stems. Every size is drawn from the outlines.
// The bold Tahoma we ship has the advances of a bold face but outlines hardly heavier than the
// regular one's: drawn as they are, its words look thin and spaced out. Its outlines are made
// bold, which fills its own advances evenly.
void PreferOutlines() {
    static const bool done = [] {
        static const char kConfig[] =
            "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
            "<match target=\"font\"><edit name=\"embeddedbitmap\" mode=\"assign\"><bool>false</bool></edit></match>"
            "<match target=\"font\"><test name=\"family\"><string>Tahoma</string></test>"
            "<test name=\"weight\" compare=\"more_eq\"><const>bold</const></test>"
            "<edit name=\"embolden\" mode=\"assign\"><bool>true</bool></edit></match>"
            "</fontconfig>";
        return FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kConfig), FcTrue) == FcTrue;
    }();
    (void)done;
}

}  // namespace

PangoContext* SharedContext() {
    static PangoContext* context = [] {
        PreferOutlines();
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(c, opts);
        cairo_font_options_destroy(opts);
        // Text is laid out in design pixels and drawn scaled to the screen: glyphs placed on whole
        // design pixels would land up to half a scaled pixel off, unevenly from letter to letter.
        pango_context_set_round_glyph_positions(c, FALSE);
        return c;
    }();
    return context;
}

namespace {

// Below this a caption is no longer read, only guessed at.
constexpr int kSmallestFittedPx = 7;

// The bitmap-only "MS Sans Serif" is refused by fontconfig; Tahoma is its scalable sister.
const char* FamilyFor(const std::string& name) {
    if (name == "MS Sans Serif") return "Tahoma";
    return name.c_str();
}

// Some fonts (the Tahoma we ship among them) give pango an ascent that ends below the accents of
// capitals, where the old toolkit's cell held them: the text is moved down by what sticks out.
int AccentLift(PangoFontDescription* desc) {
    static std::map<std::string, int> lifts;
    char* key = pango_font_description_to_string(desc);
    std::string name = key;
    g_free(key);
    auto it = lifts.find(name);
    if (it != lifts.end()) return it->second;
    PangoLayout* probe = pango_layout_new(SharedContext());
    pango_layout_set_font_description(probe, desc);
    pango_layout_set_text(probe, "\u015A\u017B\u0106\u0141\u00D3\u00C9\u0179\u0143", -1);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(probe, &ink, nullptr);
    g_object_unref(probe);
    int lift = ink.y < 0 ? -ink.y : 0;
    lifts.emplace(name, lift);
    return lift;
}

}  // namespace

void RegisterFontDirectory(const std::filesystem::path& dir) {
    PreferOutlines();
    FcConfig* config = FcConfigGetCurrent();
    // File by file rather than the folder: the font library opens what it finds there without
    // asking what it is, and a named pipe among the fonts would hold it for ever.
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (CheckFileOfKind(it->path(), FileKind::Font) == ReadProblem::None) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
}

bool AnyFontAvailable() {
    FcConfig* config = FcConfigGetCurrent();
    for (FcSetName set : {FcSetSystem, FcSetApplication}) {
        FcFontSet* fonts = FcConfigGetFonts(config, set);
        if (fonts && fonts->nfont > 0) return true;
    }
    return false;
}

TextLayout::TextLayout() : layout_(pango_layout_new(SharedContext())) {}

TextLayout::~TextLayout() { g_object_unref(layout_); }

std::string LongWordBreaker::Apply(const std::string& utf8) {
    static constexpr const char* kZeroWidthSpace = "\u200B";
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        // One character (its bytes as they come, even when they are no valid UTF-8).
        size_t next = i + 1;
        while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) ++next;
        const gunichar c = g_utf8_get_char_validated(utf8.data() + i, static_cast<gssize>(next - i));
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x200B) {
            word_ = 0;
            breakDue_ = false;
        } else {
            // A break before an accent or a joiner would part it from its letter.
            const bool joins = c < 0x110000 && (g_unichar_ismark(c) || c == 0x200D);
            if (breakDue_ && !joins) {
                out += kZeroWidthSpace;
                breakDue_ = false;
            }
            ++word_;
            if (word_ >= kLongWord && (word_ - kLongWord) % kChunk == 0) breakDue_ = true;
        }
        out.append(utf8, i, next - i);
        i = next;
    }
    return out;
}

void TextLayout::Set(const std::string& utf8, const Font& font, int wrapWidth, Align align) {
    Apply(utf8, font, wrapWidth, align, true);
}

void TextLayout::Apply(const std::string& utf8, const Font& font, int wrapWidth, Align align, bool breakWords) {
    rimPixels_.reset();
    px_ = font.px;
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, FamilyFor(font.name));
    pango_font_description_set_absolute_size(desc, font.px * PANGO_SCALE);
    pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout_, desc);
    lift_ = AccentLift(desc);
    pango_font_description_free(desc);
    pango_layout_set_width(layout_, wrapWidth > 0 ? wrapWidth * PANGO_SCALE : -1);
    pango_layout_set_spacing(layout_, 0);
    pango_layout_set_attributes(layout_, nullptr);
    pango_layout_set_wrap(layout_, breakWords ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
    pango_layout_set_alignment(layout_, align == Align::Right    ? PANGO_ALIGN_RIGHT
                                        : align == Align::Center ? PANGO_ALIGN_CENTER
                                                                 : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout_, LongWordBreaker().Apply(utf8).c_str(), -1);
    align_ = align;
    color_ = font.color;
}

void TextLayout::SetFitted(const std::string& utf8, const Font& font, Size box, Align align, LongWords longWords) {
    // With LongWords::Break, down to a size still read at a glance the text is broken only
    // between words; a word too long for the box at that size (a name of forty letters) is broken
    // between its letters rather than made tiny; below it, between words again. At the very
    // least, anywhere.
    const int legible = longWords == LongWords::Break ? std::max(kSmallestFittedPx, font.px * 2 / 3) : kSmallestFittedPx;
    if (FitDownTo(utf8, font, legible, box, align, false)) return;
    if (longWords == LongWords::Break && FitDownTo(utf8, font, legible, box, align, true)) return;
    Font smaller = font;
    smaller.px = std::max(kSmallestFittedPx, legible - 1);
    if (legible > kSmallestFittedPx && FitDownTo(utf8, smaller, kSmallestFittedPx, box, align, false)) return;
    smaller.px = kSmallestFittedPx;
    Apply(utf8, smaller, std::max(1, box.w), align, true);
    SpaceLines(smaller);
    AddNoHyphens();
}

void TextLayout::AddNoHyphens() {
    // A hyphen where a word was broken only to fit would read as part of it (a name of two
    // parts): the break is left bare.
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);
}

bool TextLayout::FitDownTo(const std::string& utf8, const Font& font, int smallestPx, Size box, Align align, bool inWords) {
    for (Font f = font; f.px >= smallestPx; --f.px) {
        Apply(utf8, f, 0, align, false);
        Size one = Extents();
        if (one.w <= box.w && one.h <= box.h) return true;
        Apply(utf8, f, std::max(1, box.w), align, inWords);
        SpaceLines(f);
        if (inWords) AddNoHyphens();
        if (FitsInTwoLines(box, inWords)) return true;
    }
    return false;
}

void TextLayout::SpaceLines(const Font& font) {
    // Scripts whose letters reach as high and as low as the line itself (Arabic in Tahoma) would
    // touch the line above: a little air between the lines of a fitted text.
    pango_layout_set_spacing(layout_, font.px * PANGO_SCALE / 8);
}

void TextLayout::SetOnOneLine(const std::string& utf8, const Font& font, Size box, Align align) {
    Font f = font;
    for (;;) {
        Apply(utf8, f, 0, align, false);
        if ((Extents().w <= box.w && InkRows().second <= box.h) || f.px <= kSmallestFittedPx) return;
        --f.px;
    }
}

double TextLayout::Baseline() const { return lift_ + double(pango_layout_get_baseline(layout_)) / PANGO_SCALE; }

bool TextLayout::FitsInTwoLines(Size box, bool inWords) const {
    Size size = Extents();
    if (LineCount() > 2 || size.w > box.w || size.h > box.h) return false;
    if (inWords) return true;
    // A word too long for the line is not cut in two: only the places where the script allows a
    // line to break count (after a blank or a hyphen; between the characters of Chinese or
    // Japanese, which leave no blanks between words).
    const char* text = pango_layout_get_text(layout_);
    int attrCount = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout_, &attrCount);
    for (GSList* l = pango_layout_get_lines_readonly(layout_); l; l = l->next) {
        int start = static_cast<PangoLayoutLine*>(l->data)->start_index;
        if (start == 0) continue;
        long at = g_utf8_pointer_to_offset(text, text + start);
        if (at >= attrCount || !attrs[at].is_line_break) return false;
    }
    return true;
}

int TextLayout::LineCount() const { return pango_layout_get_line_count(layout_); }

int TextLayout::BoxWidth() const {
    int wrap = pango_layout_get_width(layout_);
    return wrap >= 0 ? wrap / PANGO_SCALE : Extents().w;
}

Size TextLayout::Extents() const {
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout_, &w, &h);
    return {w, h + lift_};
}

std::pair<double, double> TextLayout::InkRows() const {
    PangoRectangle ink;
    pango_layout_get_extents(layout_, &ink, nullptr);
    return {lift_ + double(ink.y) / PANGO_SCALE, double(ink.height) / PANGO_SCALE};
}

double TextLayout::AlignOffset(int boxWidth) const {
    // A wrapped text is aligned by pango within its wrap width.
    if (pango_layout_get_width(layout_) >= 0) return 0;
    if (align_ == Align::Right) return boxWidth - Extents().w;
    if (align_ == Align::Center) return (boxWidth - Extents().w) / 2.0;
    return 0;
}

void TextLayout::Draw(cairo_t* cr, double x, double y, int boxWidth) const {
    x += AlignOffset(boxWidth);
    cairo_save(cr);
    cairo_set_source_rgba(cr, color_.r / 255.0, color_.g / 255.0, color_.b / 255.0, color_.a / 255.0);
    cairo_move_to(cr, x, y + lift_);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

// Kept for one scale, one place within a pixel and one rim: the pixels are the same wherever
// whole pixels move them.
struct TextLayout::RimPixels {
    double kx, ky, fx, fy;
    int boxWidth;
    Color rim;
    double rimWidth;
    int left, top;  // of the pixels, from the pixel the text's corner falls in
    std::shared_ptr<cairo_surface_t> pixels;
};

void TextLayout::DrawWithRim(cairo_t* cr, double x, double y, int boxWidth, Color rim, double rimWidth) const {
    double kx, ky, tx, ty;
    // On paper (a PDF, a printer) the words stay words.
    if (cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE || !PixelTransform(cr, kx, ky, tx, ty) || kx <= 0 ||
        ky <= 0) {
        StrokeRimAndDraw(cr, x, y, boxWidth, rim, rimWidth);
        return;
    }
    double px = kx * x + tx, py = ky * y + ty;
    double cornerX = std::floor(px), cornerY = std::floor(py);
    double fx = px - cornerX, fy = py - cornerY;
    const RimPixels* kept = rimPixels_.get();
    if (!kept || kept->kx != kx || kept->ky != ky || kept->fx != fx || kept->fy != fy || kept->boxWidth != boxWidth ||
        !(kept->rim == rim) || kept->rimWidth != rimWidth) {
        // The ink with its rim, and a pixel for the smoothing around it.
        PangoRectangle ink;
        pango_layout_get_extents(layout_, &ink, nullptr);
        double left = AlignOffset(boxWidth);
        double x0 = left + double(ink.x) / PANGO_SCALE - rimWidth, x1 = left + double(ink.x + ink.width) / PANGO_SCALE + rimWidth;
        double y0 = lift_ + double(ink.y) / PANGO_SCALE - rimWidth, y1 = lift_ + double(ink.y + ink.height) / PANGO_SCALE + rimWidth;
        int pl = static_cast<int>(std::floor(fx + x0 * kx)) - 1, pr = static_cast<int>(std::ceil(fx + x1 * kx)) + 1;
        int pt = static_cast<int>(std::floor(fy + y0 * ky)) - 1, pb = static_cast<int>(std::ceil(fy + y1 * ky)) + 1;
        if (pr - pl > kMaxRimPixelsSide || pb - pt > kMaxRimPixelsSide) {
            StrokeRimAndDraw(cr, x, y, boxWidth, rim, rimWidth);
            return;
        }
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, pr - pl), std::max(1, pb - pt));
        cairo_t* own = cairo_create(s);
        cairo_matrix_t m{kx, 0, 0, ky, fx - pl - kx * x, fy - pt - ky * y};
        cairo_set_matrix(own, &m);
        StrokeRimAndDraw(own, x, y, boxWidth, rim, rimWidth);
        cairo_destroy(own);
        cairo_surface_flush(s);
        rimPixels_ = std::make_shared<RimPixels>(
            RimPixels{kx, ky, fx, fy, boxWidth, rim, rimWidth, pl, pt, std::shared_ptr<cairo_surface_t>(s, cairo_surface_destroy)});
        kept = rimPixels_.get();
    }
    cairo_save(cr);
    UsePixelSpace(cr);
    cairo_set_source_surface(cr, kept->pixels.get(), cornerX + kept->left, cornerY + kept->top);
    cairo_paint(cr);
    cairo_restore(cr);
}

void TextLayout::StrokeRimAndDraw(cairo_t* cr, double x, double y, int boxWidth, Color rim, double rimWidth) const {
    cairo_save(cr);
    cairo_move_to(cr, x + AlignOffset(boxWidth), y + lift_);
    pango_cairo_layout_path(cr, layout_);
    cairo_set_source_rgba(cr, rim.r / 255.0, rim.g / 255.0, rim.b / 255.0, rim.a / 255.0);
    cairo_set_line_width(cr, 2 * rimWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    Draw(cr, x, y, boxWidth);
}

bool CachedText::SetText(const std::string& utf8) {
    if (utf8 == text_) return false;
    text_ = utf8;
    layout_.reset();
    return true;
}

bool CachedText::SetFont(const Font& font) {
    if (font.name == font_.name && font.px == font_.px && font.bold == font_.bold && font.color == font_.color) return false;
    font_ = font;
    layout_.reset();
    return true;
}

bool CachedText::SetWrapWidth(int width) {
    if (width == wrap_) return false;
    wrap_ = width;
    layout_.reset();
    return true;
}

bool CachedText::SetAlign(Align align) {
    if (align == align_) return false;
    align_ = align;
    layout_.reset();
    return true;
}

bool CachedText::SetFitBox(Size box, LongWords longWords) {
    if (box.w == fit_.w && box.h == fit_.h && longWords == longWords_) return false;
    fit_ = box;
    longWords_ = longWords;
    layout_.reset();
    return true;
}

const TextLayout& CachedText::Layout() {
    if (!layout_) {
        layout_ = std::make_unique<TextLayout>();
        if (fit_.w > 0 && fit_.h > 0) layout_->SetFitted(text_, font_, fit_, align_, longWords_);
        else layout_->Set(text_, font_, wrap_, align_);
    }
    return *layout_;
}

}  // namespace numi

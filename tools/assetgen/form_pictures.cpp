// Pictures that belong to the program's own screens (res/): the splash and the button glyphs.
#include <cmath>

#include "assetgen.h"
#include "drawing.h"
#include "image_files.h"

namespace assetgen {
namespace {

const Rgb kNight{0.10, 0.16, 0.42};
const Rgb kDusk{0.36, 0.18, 0.55};
const Rgb kLetters[] = {{1.00, 0.36, 0.30}, {1.00, 0.78, 0.15}, {0.30, 0.82, 0.40}, {0.30, 0.70, 1.00}};

void DrawSplash(const std::filesystem::path& out) {
    Canvas c(400, 163);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 400, 163);
    cairo_pattern_add_color_stop_rgb(sky, 0, kNight.r, kNight.g, kNight.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, kDusk.r, kDusk.g, kDusk.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // Floating number bubbles, placed by hand so the title stays clear.
    struct Bubble {
        double x, y, r;
        const char* digit;
        int colour;
    } bubbles[] = {{40, 120, 22, "1", 0}, {88, 40, 16, "2", 1}, {330, 36, 18, "3", 2}, {362, 118, 24, "4", 3},
                   {300, 140, 12, "5", 1}, {150, 145, 11, "6", 2}, {250, 20, 10, "7", 0}};
    for (const Bubble& b : bubbles) {
        Rgb col = kLetters[b.colour];
        SetColour(cr, col, 0.85);
        cairo_arc(cr, b.x, b.y, b.r, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColour(cr, {1, 1, 1}, 0.35);
        cairo_arc(cr, b.x - b.r * 0.35, b.y - b.r * 0.35, b.r * 0.3, 0, 2 * M_PI);
        cairo_fill(cr);
        CentredText(cr, b.digit, "DejaVu Sans", b.r * 1.3, true, b.x, b.y, {1, 1, 1}, {0, 0, 0}, 0);
    }

    const char* letters[] = {"n", "u", "m", "i"};
    double x = 118;
    for (int i = 0; i < 4; ++i) {
        double w = i == 2 ? 70 : i == 3 ? 34 : 52;
        double bob = (i % 2 ? -6 : 4);
        CentredText(cr, letters[i], "DejaVu Sans", 88, true, x + w / 2, 78 + bob, kLetters[i], {1, 1, 1}, 6);
        x += w + 4;
    }
    WriteBmp24(c.surface(), out);
}

// The exit button: a red disc with a white cross, soft-edged.
void DrawExitGlyph(const std::filesystem::path& out) {
    Canvas c(40, 40);
    cairo_t* cr = c.cr();
    SetColour(cr, {0.55, 0.05, 0.05});
    cairo_arc(cr, 20, 21, 18.5, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColour(cr, {0.90, 0.18, 0.16});
    cairo_arc(cr, 20, 20, 17, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColour(cr, {1, 1, 1}, 0.3);
    cairo_arc(cr, 14, 13, 6, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColour(cr, {1, 1, 1});
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 13, 13), cairo_line_to(cr, 27, 27);
    cairo_move_to(cr, 27, 13), cairo_line_to(cr, 13, 27);
    cairo_stroke(cr);
    WriteIcon32(c.surface(), out);
}

}  // namespace

void GenerateFormPictures(const Tree& tree) {
    DrawSplash(tree.res / "splash.numi");
    DrawExitGlyph(tree.res / "wyjscie.numi");
}

}  // namespace assetgen

// Draws numi's desktop icon (a ladybird, the program's own pointer, whose spots are there to be
// counted) once as vectors, and writes it as SVG and as the PNG sizes of the hicolor icon theme.
//   numi_icon OUTPUT_DIR   ->  OUTPUT_DIR/hicolor/<n>x<n>/apps/numi.png, .../scalable/apps/numi.svg
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../assetgen/drawing.h"

namespace {

constexpr double kDesign = 256;  // the icon is drawn on a 256-unit square

void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

void DrawIcon(cairo_t* cr) {
    // A friendly sky behind, with the margin the theme's icons keep.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 8, 0, 248);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.42, 0.78, 0.98);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.13, 0.47, 0.85);
    assetgen::RoundedRect(cr, 8, 8, 240, 240, 44);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    // Legs and feelers first, so the body covers their roots.
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side : {-1, 1}) {
        for (double y : {118.0, 150.0, 182.0}) {
            cairo_move_to(cr, 128, y);
            cairo_line_to(cr, 128 + side * 92, y + (y - 150) * 0.35 + 6);
        }
        cairo_move_to(cr, 128 + side * 14, 66);
        cairo_curve_to(cr, 128 + side * 22, 44, 128 + side * 34, 36, 128 + side * 46, 38);
    }
    cairo_stroke(cr);

    // Head, with white eyes.
    Circle(cr, 128, 80, 30);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Circle(cr, 116, 74, 7);
    Circle(cr, 140, 74, 7);
    cairo_fill(cr);

    // The red wing cases, lit from the top left.
    cairo_pattern_t* red = cairo_pattern_create_radial(104, 118, 10, 128, 150, 84);
    cairo_pattern_add_color_stop_rgb(red, 0, 1.0, 0.42, 0.36);
    cairo_pattern_add_color_stop_rgb(red, 1, 0.84, 0.08, 0.1);
    cairo_save(cr);
    cairo_translate(cr, 128, 156);
    cairo_scale(cr, 74, 80);
    Circle(cr, 0, 0, 1);
    cairo_restore(cr);
    cairo_set_source(cr, red);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(red);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, 128, 78);
    cairo_line_to(cr, 128, 236);
    cairo_stroke(cr);

    // Three spots on each side: something to count even at the smallest size.
    for (int side : {-1, 1}) {
        Circle(cr, 128 + side * 34, 124, 12);
        Circle(cr, 128 + side * 46, 164, 13);
        Circle(cr, 128 + side * 28, 200, 11);
    }
    cairo_fill(cr);
}

bool WritePng(const std::filesystem::path& file, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / kDesign, size / kDesign);
    DrawIcon(cr);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool WriteSvg(const std::filesystem::path& file) {
    cairo_surface_t* surface = cairo_svg_surface_create(file.c_str(), kDesign, kDesign);
    cairo_t* cr = cairo_create(surface);
    DrawIcon(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path theme = fs::path(argv[1]) / "hicolor";
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        fs::create_directories(theme / name / "apps");
        if (!WritePng(theme / name / "apps" / "numi.png", size)) {
            std::fprintf(stderr, "numi_icon: cannot write the %s icon\n", name.c_str());
            return 1;
        }
    }
    fs::create_directories(theme / "scalable" / "apps");
    if (!WriteSvg(theme / "scalable" / "apps" / "numi.svg")) {
        std::fprintf(stderr, "numi_icon: cannot write the SVG icon\n");
        return 1;
    }
    return 0;
}

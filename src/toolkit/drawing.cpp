/*
 * Lays rectangles on whole pixels of the target and builds fills, bevels and rounded paths on top
 * of cairo. SnappedDeviceRect does the rounding, SnappedRectangle carries its result back to user
 * space as a path, and FillRect fills that path, also for the edges of Draw3dFrame. Pixels here
 * are cairo's device space times the surface's own scale, so each conversion has to apply or undo
 * both. The colour functions compare luminances to choose between black and white.
 */
#include "toolkit/drawing.h"

#include <cmath>

namespace numi {

namespace {

// A layer kept at the window's resolution carries its scale on the surface, outside the matrix.
void SurfaceScale(cairo_t* cr, double& sx, double& sy) {
    cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
    if (sx <= 0 || sy <= 0) sx = sy = 1;
}

}  // namespace

bool SnappedDeviceRect(cairo_t* cr, double x, double y, double w, double h, Rect& device) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // A mirrored axis is refused too, since left and right would change places.
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return false;
    double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    double sx, sy;
    SurfaceScale(cr, sx, sy);
    x0 *= sx, x1 *= sx, y0 *= sy, y1 *= sy;
    // Halves go the same way on either side of zero, so a shared edge lands on one pixel. At scale
    // 1.25, x 1 to 2 becomes 1 to 3, and a neighbour starting at 2 also starts at 3.
    int left = static_cast<int>(std::floor(x0 + 0.5)), top = static_cast<int>(std::floor(y0 + 0.5));
    int right = static_cast<int>(std::floor(x1 + 0.5)), bottom = static_cast<int>(std::floor(y1 + 0.5));
    // A thin line of the design must not vanish where the screen is smaller than the design.
    if (w > 0 && right == left) ++right;
    if (h > 0 && bottom == top) ++bottom;
    device = {left, top, right - left, bottom - top};
    return true;
}

void SnappedRectangle(cairo_t* cr, double x, double y, double w, double h) {
    Rect d;
    if (!SnappedDeviceRect(cr, x, y, w, h, d)) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    double sx, sy;
    SurfaceScale(cr, sx, sy);
    // cairo_device_to_user undoes only the matrix, so the surface scale is divided out first.
    double x0 = d.x / sx, y0 = d.y / sy, x1 = d.Right() / sx, y1 = d.Bottom() / sy;
    cairo_device_to_user(cr, &x0, &y0);
    cairo_device_to_user(cr, &x1, &y1);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
}

bool PixelTransform(cairo_t* cr, double& kx, double& ky, double& tx, double& ty) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Mirroring passes here and gives a negative kx or ky.
    if (m.xy != 0 || m.yx != 0) return false;
    double sx, sy;
    SurfaceScale(cr, sx, sy);
    kx = m.xx * sx, ky = m.yy * sy, tx = m.x0 * sx, ty = m.y0 * sy;
    return true;
}

void UsePixelSpace(cairo_t* cr) {
    double sx, sy;
    SurfaceScale(cr, sx, sy);
    // The identity leaves the surface scale in force; scaling by its inverse makes one unit one
    // pixel. The caller's matrix is lost unless saved.
    cairo_identity_matrix(cr);
    cairo_scale(cr, 1 / sx, 1 / sy);
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, Color c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    SnappedRectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void Draw3dFrame(cairo_t* cr, double w, double h, bool raised) {
    Color light = raised ? colors::ButtonHighlight : colors::ButtonShadow;
    Color dark = raised ? colors::ButtonShadow : colors::ButtonHighlight;
    // The dark edges come last and so own the top right and bottom left corners.
    FillRect(cr, 0, 0, w, 1, light);
    FillRect(cr, 0, 0, 1, h, light);
    FillRect(cr, 0, h - 1, w, 1, dark);
    FillRect(cr, w - 1, 0, 1, h, dark);
}

namespace {

double RelativeLuminance(Color c) {
    auto channel = [](uint8_t v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

}  // namespace

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Otherwise the first arc would be joined by a line to any current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

double ContrastRatio(Color a, Color b) {
    double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // Black against white gives 1.05 / 0.05 = 21; the added 0.05 also keeps the divisor above
    // zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color LegibleRim(Color text) {
    return ContrastRatio(text, colors::Black) >= ContrastRatio(text, colors::White) ? colors::Black : colors::White;
}

}  // namespace numi

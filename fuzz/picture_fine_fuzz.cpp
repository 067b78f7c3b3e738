// The finer drawings of a picture (a bitmap or JPEG marked 192 dots per inch, an icon's larger
// frames), decoded from the file's bytes only when a larger screen draws the picture: on any
// bytes, every drawing is within the size limits, and drawing at twice the size never fails.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "toolkit/errors.h"
#include "toolkit/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace numi;
    Picture p;
    try {
        p = Picture::Decode(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.numi");
    } catch (const PictureError& e) {
        FUZZ_CHECK(e.file() == "fuzz.numi" && !e.reason().empty());
        return 0;
    }
    for (const auto& drawing : p.Sources()) {
        FUZZ_CHECK(drawing && cairo_surface_status(drawing.get()) == CAIRO_STATUS_SUCCESS);
        int w = cairo_image_surface_get_width(drawing.get()), h = cairo_image_surface_get_height(drawing.get());
        FUZZ_CHECK(w > 0 && w <= kMaxPictureSide && h > 0 && h <= kMaxPictureSide);
    }
    // Drawn at twice its size (a larger screen) into a small canvas: the finer drawing is decoded
    // and scaled, or the layout drawing stands in.
    if (p.Width() <= 256 && p.Height() <= 256) {
        cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
        cairo_t* cr = cairo_create(canvas);
        p.Draw(cr, 0, 0, p.Width() * 2.0, p.Height() * 2.0);
        p.WithCornerColourTransparent().Draw(cr, 1, 1, p.Width() * 2.0, p.Height() * 2.0);
        FUZZ_CHECK(cairo_status(cr) == CAIRO_STATUS_SUCCESS);
        cairo_destroy(cr);
        cairo_surface_destroy(canvas);
    }
    return 0;
}

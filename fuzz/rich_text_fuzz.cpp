// The help page's rich-text box on any bytes read as a page: the page is laid out at the help
// screen's width and drawn, its height is bounded by what it holds, and scrolling stays inside it.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/rtf_reader.h"
#include "fuzz_check.h"
#include "toolkit/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace numi;
    RtfDocument doc;
    try {
        doc = ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const RtfError&) {
        return 0;
    }
    RichText box(nullptr, "RichEdtPomoc", Rect{0, 0, 470, 465});
    box.SetDocument(doc);
    int height = box.ContentHeight();
    FUZZ_CHECK(height >= 0);
    box.ScrollTo(height + 1000);
    FUZZ_CHECK(box.ScrollTop() >= 0 && box.ScrollTop() <= height);
    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 470, 465);
    cairo_t* cr = cairo_create(canvas);
    box.Paint(cr);
    FUZZ_CHECK(cairo_status(cr) == CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_destroy(canvas);
    return 0;
}

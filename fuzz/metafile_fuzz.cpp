// libFuzzer target for the metafile player: any bytes are either refused with MetafileError or
// drawn, never read outside their bounds. Build and run: fuzz/build_metafile_fuzz.sh
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        numi::Metafile m = numi::Metafile::Parse(bytes);
        static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 48);
        cairo_t* cr = cairo_create(surface);
        m.Draw(cr, 0, 0, 64, 48);
        cairo_destroy(cr);
    } catch (const numi::MetafileError&) {
    }
    return 0;
}

// The icon reader on any bytes: it decodes an image of the size it claims or refuses with
// std::runtime_error, for any preferred size.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "formats/icon_reader.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace numi;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int preferred : {16, 32, 256}) {
        try {
            IconImage icon = ReadIcon(bytes, preferred);
            if (icon.pixels) {
                FUZZ_CHECK(icon.pixels->width > 0 && icon.pixels->height > 0);
                FUZZ_CHECK(icon.pixels->argb.size() == static_cast<size_t>(icon.pixels->width) * icon.pixels->height);
            } else {
                FUZZ_CHECK(icon.png.size() >= 8 && icon.png.size() <= size);
            }
        } catch (const std::runtime_error&) {
        }
    }
    return 0;
}

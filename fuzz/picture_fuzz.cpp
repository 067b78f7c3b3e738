// The picture loader, headless, on any bytes: a picture within the size limits or a PictureError
// naming the file, and never a long wait (libFuzzer's -timeout catches that).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "toolkit/errors.h"
#include "toolkit/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace numi;
    try {
        Picture p = Picture::Decode(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.numi");
        FUZZ_CHECK(!p.Empty());
        FUZZ_CHECK(p.Width() > 0 && p.Width() <= kMaxPictureSide && p.Height() > 0 && p.Height() <= kMaxPictureSide);
        p.WithCornerColourTransparent();
    } catch (const PictureError& e) {
        FUZZ_CHECK(e.file() == "fuzz.numi" && !e.reason().empty());
    }
    return 0;
}

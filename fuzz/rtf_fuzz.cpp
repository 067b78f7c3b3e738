// The rich-text reader on any bytes: it reads a document or refuses with RtfError, and what it
// reads is valid UTF-8 with no empty run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/rtf_reader.h"
#include "fuzz_check.h"
#include "platform/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace numi;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        RtfDocument doc = ReadRtf(bytes);
        for (const RtfParagraph& p : doc.paragraphs)
            for (const RtfRun& r : p.runs) {
                FUZZ_CHECK(!r.text.empty());
                FUZZ_CHECK(IsValidUtf8(r.text));
                FUZZ_CHECK(r.style.halfPoints >= 2 && r.style.halfPoints <= 400);
            }
    } catch (const RtfError&) {
    }
    return 0;
}

// The rich-text reader on any bytes: it reads a document or refuses with RtfError, and what it
// reads is valid UTF-8 with no empty run, and a table row's cells stand side by side.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/rtf_reader.h"
#include "fuzz_check.h"
#include "platform/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace numi;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        RtfDocument doc = ReadRtf(bytes);
        auto check = [](const std::vector<RtfRun>& runs) {
            for (const RtfRun& r : runs) {
                FUZZ_CHECK(!r.text.empty());
                FUZZ_CHECK(IsValidUtf8(r.text));
                FUZZ_CHECK(r.style.halfPoints >= 2 && r.style.halfPoints <= 400);
            }
        };
        for (const RtfParagraph& p : doc.paragraphs) {
            check(p.runs);
            // A table row holds cells only, each right of the one before.
            FUZZ_CHECK(p.cells.empty() || p.runs.empty());
            int left = 0;
            for (const RtfCell& c : p.cells) {
                check(c.runs);
                FUZZ_CHECK(c.right > left);
                left = c.right;
            }
        }
    } catch (const RtfError&) {
    }
    return 0;
}

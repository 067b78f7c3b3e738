// The text decoders on any bytes: the program's text is always valid UTF-8, a broken byte costs
// one replacement and no more, and UTF-8 files come back byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/text_encoding.h"

namespace {

// The code page drops tag characters (U+E0000..U+E007F) rather than marking them.
std::string WithoutTagCharacters(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        bool tag = utf8.size() - i >= 4 && utf8.compare(i, 2, "\xF3\xA0") == 0 &&
                   (utf8[i + 2] == '\x80' || utf8[i + 2] == '\x81');
        size_t n = tag ? 4 : 1;
        if (!tag) out += utf8[i];
        i += n;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace numi;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    DecodedText text = DecodeTextFile(bytes);
    FUZZ_CHECK(IsValidUtf8(text.utf8));
    std::string written = EncodeTextFile(text.utf8, text.encoding);
    if (text.encoding != FileEncoding::Windows1250) {
        DecodedText back = DecodeTextFile(written);
        FUZZ_CHECK(back.encoding == text.encoding && back.utf8 == text.utf8);
    }

    std::string valid = ValidUtf8(bytes);
    FUZZ_CHECK(IsValidUtf8(valid));
    FUZZ_CHECK(IsValidUtf8(bytes) == (valid == bytes));
    FUZZ_CHECK(valid.size() <= 3 * bytes.size());
    // One byte of the code page, or one '?', per character or broken byte of the input.
    std::string cp1250 = Utf8ToWindows1250(bytes);
    FUZZ_CHECK(cp1250.size() <= bytes.size());
    std::string utf8 = Windows1250ToUtf8(bytes);
    FUZZ_CHECK(IsValidUtf8(utf8));
    if (cp1250.find('?') == std::string::npos && IsValidUtf8(bytes))
        FUZZ_CHECK(Windows1250ToUtf8(cp1250) == WithoutTagCharacters(bytes));
    return 0;
}

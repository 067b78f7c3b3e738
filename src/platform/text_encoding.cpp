#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace numi {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts everything it can; an unconvertible or broken input sequence is replaced by '?' and
    // skipped one byte (or one UTF-8 character) at a time.
    std::string Convert(std::string_view in, bool inputIsUtf8) {
        std::string out;
        out.reserve(in.size() * 2);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[4096];
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, dst - buf);
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) continue;
                out.push_back('?');
                size_t skip = 1;
                if (inputIsUtf8) {
                    auto lead = static_cast<unsigned char>(*src);
                    skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                    if (skip > srcLeft) skip = srcLeft;
                }
                src += skip;
                srcLeft -= skip;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::string Windows1250ToUtf8(std::string_view bytes) { return CodePageToUtf8(bytes, "WINDOWS-1250"); }

std::string CodePageToUtf8(std::string_view bytes, const char* codePage) {
    return Iconv("UTF-8", codePage).Convert(bytes, false);
}

std::string Utf8ToWindows1250(std::string_view utf8) {
    return Iconv("WINDOWS-1250", "UTF-8").Convert(utf8, true);
}

DecodedText DecodeTextFile(std::string_view bytes) {
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        return {std::string(bytes.substr(kUtf8Bom.size())), FileEncoding::Utf8Bom};
    return {Windows1250ToUtf8(bytes), FileEncoding::Windows1250};
}

std::string EncodeTextFile(std::string_view utf8, FileEncoding encoding) {
    if (encoding == FileEncoding::Utf8Bom) return std::string(kUtf8Bom) + std::string(utf8);
    return Utf8ToWindows1250(utf8);
}

std::string AsciiLower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view TrimBlanks(std::string_view s) {
    const char* blanks = " \t\r\n";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

}  // namespace numi

#include "platform/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace numi {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts everything it can. A character the target cannot hold, or a byte the source does
    // not define, becomes one `replacement`; a byte that starts no well-formed UTF-8 character is
    // skipped alone, so it never takes the plain characters after it along.
    std::string Convert(std::string_view in, std::string_view replacement, bool inputIsUtf8) {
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
                out.append(replacement);
                size_t at = static_cast<size_t>(src - in.data());
                size_t skip = inputIsUtf8 ? std::max<size_t>(1, Utf8SequenceLength(in, at)) : 1;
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

size_t Utf8SequenceLength(std::string_view s, size_t at) {
    if (at >= s.size()) return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;        // overlong
        else if (lead == 0xED) high = 0x9F;  // UTF-16 surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;        // overlong
        else if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (s.size() - at < length) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = Utf8SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ValidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = Utf8SequenceLength(s, i);
        if (n == 0) {
            out += kReplacementCharacter;
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string Windows1250ToUtf8(std::string_view bytes) { return CodePageToUtf8(bytes, "WINDOWS-1250"); }

std::string CodePageToUtf8(std::string_view bytes, const char* codePage) {
    return Iconv("UTF-8", codePage).Convert(bytes, kReplacementCharacter, false);
}

std::string Utf8ToWindows1250(std::string_view utf8) {
    // A broken byte is first made one U+FFFD, which the code page cannot hold: one '?' per byte.
    return Iconv("WINDOWS-1250", "UTF-8").Convert(ValidUtf8(utf8), "?", true);
}

DecodedText DecodeTextFile(std::string_view bytes) {
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        return {ValidUtf8(bytes.substr(kUtf8Bom.size())), FileEncoding::Utf8Bom};
    // Polish text in Windows-1250 puts its letters on single bytes that do not line up into
    // UTF-8 sequences, so a file that is valid UTF-8 and uses bytes above ASCII was written as
    // UTF-8 (by an editor that adds no byte-order mark). Pure ASCII stays in the old code page.
    bool beyondAscii = false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            beyondAscii = true;
            break;
        }
    if (beyondAscii && IsValidUtf8(bytes)) return {std::string(bytes), FileEncoding::Utf8};
    return {Windows1250ToUtf8(bytes), FileEncoding::Windows1250};
}

std::string EncodeTextFile(std::string_view utf8, FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Utf8Bom: return std::string(kUtf8Bom) + ValidUtf8(utf8);
        case FileEncoding::Utf8: return ValidUtf8(utf8);
        case FileEncoding::Windows1250: break;
    }
    return Utf8ToWindows1250(utf8);
}

bool FitsWindows1250(std::string_view utf8) {
    std::string valid = ValidUtf8(utf8);
    return Windows1250ToUtf8(Utf8ToWindows1250(valid)) == valid;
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
    // A byte-order mark inside a text (files pasted together, an editor's stray mark) is as
    // invisible as a blank, and as little part of a name.
    const std::string_view blanks = " \t\r\n";
    while (!s.empty()) {
        if (blanks.find(s.front()) != std::string_view::npos) s.remove_prefix(1);
        else if (s.substr(0, kUtf8Bom.size()) == kUtf8Bom) s.remove_prefix(kUtf8Bom.size());
        else break;
    }
    while (!s.empty()) {
        if (blanks.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
        else if (s.size() >= kUtf8Bom.size() && s.substr(s.size() - kUtf8Bom.size()) == kUtf8Bom)
            s.remove_suffix(kUtf8Bom.size());
        else break;
    }
    return s;
}

}  // namespace numi

#include "platform/ini_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/files.h"

namespace numi {

std::optional<int> ParseProfileInteger(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return std::nullopt;
    long long v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        v = v * base + d;
        // Hexadecimal spells the 32-bit pattern (so $FFFFFFFF is -1), decimal must fit.
        if (v > (base == 16 ? 0xFFFFFFFFLL : static_cast<long long>(INT_MAX) + 1)) return std::nullopt;
    }
    if (base == 16) {
        // The pattern's value is taken before the sign, so "-$80000000" asks for +2^31: worked out
        // in 64 bits and clamped rather than negating the smallest int.
        long long pattern = static_cast<int32_t>(static_cast<uint32_t>(v));
        return static_cast<int>(std::clamp<long long>(negative ? -pattern : pattern, INT_MIN, INT_MAX));
    }
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return std::nullopt;
    return static_cast<int>(v);
}

IniFile IniFile::Parse(std::string_view bytes) {
    IniFile ini;
    DecodedText decoded = DecodeTextFile(bytes);
    ini.encoding_ = decoded.encoding;
    std::string_view text = decoded.utf8;
    std::vector<Line>* target = &ini.preamble_;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string_view t = TrimBlanks(raw);
        if (!t.empty() && t.front() == '[') {
            size_t close = t.find(']');
            std::string_view name = t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
            ini.sections_.push_back({std::string(TrimBlanks(name)), {}});
            target = &ini.sections_.back().lines;
            continue;
        }
        size_t eq = t.find('=');
        if (t.empty() || t.front() == ';' || eq == std::string_view::npos || eq == 0) {
            target->push_back({"", std::string(raw)});
            continue;
        }
        std::string_view value = TrimBlanks(t.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        target->push_back({std::string(TrimBlanks(t.substr(0, eq))), std::string(value)});
    }
    return ini;
}

IniFile IniFile::Load(const std::filesystem::path& path, FileKind kind) {
    auto bytes = ReadFileBytes(path, kind);
    return bytes ? Parse(*bytes) : IniFile{};
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    name = TrimBlanks(name);
    for (const auto& s : sections_)
        if (EqualsNoCase(s.name, name)) return &s;
    return nullptr;
}

const IniFile::Line* IniFile::FindKey(const Section& s, std::string_view key) const {
    key = TrimBlanks(key);
    for (const auto& l : s.lines)
        if (!l.key.empty() && EqualsNoCase(l.key, key)) return &l;
    return nullptr;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    const Line* l = FindKey(*s, key);
    if (!l) return std::nullopt;
    return l->text;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    auto v = Value(section, key);
    return v ? *v : std::string(def);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    auto v = Value(section, key);
    if (!v) return def;
    return ParseProfileInteger(*v).value_or(def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* s = FindSection(section))
        for (const auto& l : s->lines)
            if (!l.key.empty()) keys.push_back(l.key);
    return keys;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    auto* s = const_cast<Section*>(FindSection(section));
    if (!s) {
        sections_.push_back({std::string(TrimBlanks(section)), {}});
        s = &sections_.back();
    }
    if (auto* l = const_cast<Line*>(FindKey(*s, key))) {
        l->text = std::string(value);
        return;
    }
    // New keys go after the section's last key, before trailing blank lines.
    auto pos = s->lines.end();
    while (pos != s->lines.begin() && std::prev(pos)->key.empty() && TrimBlanks(std::prev(pos)->text).empty()) --pos;
    s->lines.insert(pos, {std::string(TrimBlanks(key)), std::string(value)});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

std::string IniFile::Serialize() const {
    std::string out;
    // A value read from quotes, or with blanks at an end, is written in quotes again: bare, the
    // blanks would be trimmed and the quotes taken off the next time it is read.
    auto quoted = [](const std::string& v) {
        bool edgeBlanks = TrimBlanks(v).size() != v.size();
        bool looksQuoted = v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
        return edgeBlanks || looksQuoted ? "\"" + v + "\"" : v;
    };
    auto put = [&](const Line& l) {
        out += l.key.empty() ? l.text : l.key + "=" + quoted(l.text);
        out += "\r\n";
    };
    for (const auto& l : preamble_) put(l);
    for (const auto& s : sections_) {
        out += "[" + s.name + "]\r\n";
        for (const auto& l : s.lines) put(l);
    }
    // A name in another script (a Cyrillic or Greek folder) has no place in the old code page: the
    // file goes over to UTF-8 with its mark, which every reader of ours takes, rather than lose it.
    FileEncoding encoding = encoding_ == FileEncoding::Windows1250 && !FitsWindows1250(out) ? FileEncoding::Utf8Bom : encoding_;
    std::string bytes = EncodeTextFile(out, encoding);
    // A file without a byte-order mark whose first characters encode as one (Windows-1250 "ď»ż",
    // or U+FEFF in UTF-8 after its leading blanks were trimmed) would be read back as another
    // encoding, its lines taken apart differently: a blank first line keeps it what it was.
    if (encoding != FileEncoding::Utf8Bom && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.insert(0, "\r\n");
    // Code-page bytes that happen to line up into UTF-8 (once the one letter that did not is
    // gone) would be read back as UTF-8, other text: such a file is written as UTF-8 with its mark.
    if (encoding == FileEncoding::Windows1250 && DecodeTextFile(bytes).encoding != FileEncoding::Windows1250)
        bytes = EncodeTextFile(out, FileEncoding::Utf8Bom);
    return bytes;
}

std::error_code IniFile::Save(const std::filesystem::path& path) const {
    return WriteFileAtomically(path, Serialize());
}

}  // namespace numi

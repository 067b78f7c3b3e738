#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/text_encoding.h"

namespace numi {

// An INI file with the semantics of the old platform's profile functions: section and key names
// match without regard to case and to blanks around them, values are trimmed, an absent file,
// section or key reads as the caller's default, and keys keep their order in the file. Comment and
// blank lines are kept when the file is written back.
class IniFile {
public:
    IniFile() = default;
    static IniFile Parse(std::string_view bytes);
    // An absent or unreadable file (or one that is no plain file, or too large) is an empty one.
    static IniFile Load(const std::filesystem::path& path, FileKind kind = FileKind::Catalogue);

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // A value that is not a whole number (decimal, or hexadecimal after "$" or "0x") reads as def.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    bool HasSection(std::string_view section) const;
    std::vector<std::string> Keys(std::string_view section) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // In the encoding the file was read in; Windows-1250 (also a new file's) turns to UTF-8 with
    // a byte-order mark once a value holds a character the code page has no place for.
    std::string Serialize() const;
    // Atomic replace; no error on success, else the reason.
    std::error_code Save(const std::filesystem::path& path) const;

    FileEncoding encoding() const { return encoding_; }

private:
    struct Line {
        std::string key;   // empty for comments and blank lines
        std::string text;  // the value, or the whole line when key is empty
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };
    const Section* FindSection(std::string_view name) const;
    const Line* FindKey(const Section& s, std::string_view key) const;

    std::vector<Line> preamble_;  // lines before the first section
    std::vector<Section> sections_;
    FileEncoding encoding_ = FileEncoding::Windows1250;
};

// Whole-string integer parsing as the old toolkit's "string to integer or default" did.
std::optional<int> ParseProfileInteger(std::string_view text);

}  // namespace numi

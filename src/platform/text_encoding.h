#pragma once
#include <string>
#include <string_view>

namespace numi {

// Text files of the installation and the settings file come from a Windows world: 8-bit
// Windows-1250 unless they start with a UTF-8 byte-order mark. Inside the program every text is
// UTF-8.
enum class FileEncoding { Windows1250, Utf8Bom };

struct DecodedText {
    std::string utf8;
    FileEncoding encoding;
};

DecodedText DecodeTextFile(std::string_view bytes);
std::string Windows1250ToUtf8(std::string_view bytes);
// Any code page iconv knows by name ("WINDOWS-1252", "CP932"); bytes it cannot convert become '?'.
// Throws std::runtime_error for a code page iconv does not know.
std::string CodePageToUtf8(std::string_view bytes, const char* codePage);
// Characters the code page cannot hold become '?', as the old system's own conversions did.
std::string Utf8ToWindows1250(std::string_view utf8);
std::string EncodeTextFile(std::string_view utf8, FileEncoding encoding);

// ASCII-only case folding: section, key and file names of the installation are ASCII, and the
// profile API of the old platform compared them without regard to case.
std::string AsciiLower(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string_view TrimBlanks(std::string_view s);

}  // namespace numi

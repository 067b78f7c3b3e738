#pragma once
#include <string>
#include <string_view>

namespace numi {

// Text files of the installation and the settings file come from a Windows world: 8-bit
// Windows-1250, or UTF-8 with a byte-order mark. Editors elsewhere write UTF-8 without the mark;
// such a file is recognised by being valid UTF-8 with bytes above ASCII, and is written back the
// same way. Inside the program every text is valid UTF-8.
enum class FileEncoding { Windows1250, Utf8Bom, Utf8 };

struct DecodedText {
    std::string utf8;
    FileEncoding encoding;
};

DecodedText DecodeTextFile(std::string_view bytes);
// A byte the code page leaves undefined becomes U+FFFD.
std::string Windows1250ToUtf8(std::string_view bytes);
// Any code page iconv knows by name ("WINDOWS-1252", "CP932"); a byte it cannot convert becomes
// U+FFFD. Throws std::runtime_error for a code page iconv does not know.
std::string CodePageToUtf8(std::string_view bytes, const char* codePage);
// Characters the code page cannot hold become '?', as the old system's own conversions did; a
// byte that is not part of a UTF-8 character becomes one '?' of its own. Tag characters
// (U+E0000..U+E007F, the invisible tail of a flag emoji) are dropped, so a flag is one '?'.
std::string Utf8ToWindows1250(std::string_view utf8);
std::string EncodeTextFile(std::string_view utf8, FileEncoding encoding);
// Whether the code page holds every character of the text, so that it comes back as it went.
bool FitsWindows1250(std::string_view utf8);

// The length of the well-formed UTF-8 character at `at` (no overlong forms, surrogates or code
// points beyond U+10FFFF), 0 when the byte there does not start one.
size_t Utf8SequenceLength(std::string_view s, size_t at);
bool IsValidUtf8(std::string_view s);
// Every byte that is not part of a well-formed character replaced by one U+FFFD.
std::string ValidUtf8(std::string_view s);

// ASCII-only case folding: section, key and file names of the installation are ASCII, and the
// profile API of the old platform compared them without regard to case.
std::string AsciiLower(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Without blanks, line ends and byte-order marks at either end.
std::string_view TrimBlanks(std::string_view s);

}  // namespace numi

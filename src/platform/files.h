#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace numi {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Writes a temporary file beside `path` and renames it over the old one, so a failure or a crash
// leaves either the old file or the new one, never half of one. Returns an empty string on
// success, otherwise the reason in words (the caller names the file).
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace numi

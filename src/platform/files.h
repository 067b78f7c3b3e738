#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace numi {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Writes a temporary file beside `path` and renames it over the old one, so a failure or a crash
// leaves either the old file or the new one, never half of one. Returns no error on success,
// otherwise the reason (errno; the caller names the file and words the reason).
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Whether `name` is one of the temporary files WriteFileAtomically makes for `path`
// ("numi.ini.XXXXXX", the six letters and digits of mkstemp).
bool IsTemporaryOf(const std::filesystem::path& path, const std::string& name);

// Removes the temporary files an interrupted save of `path` left beside it, those not written
// within minimumAge. Returns how many went; a folder that cannot be read removes nothing.
int RemoveStaleTemporaries(const std::filesystem::path& path, std::chrono::seconds minimumAge = std::chrono::seconds(60));

}  // namespace numi

#pragma once
#include <filesystem>
#include <string_view>

namespace numi {

// The directory of the running program file (from /proc/self/exe).
std::filesystem::path ExecutableDir();

// Resolves a relative path written the old way ("data\\numi.ini" or "data/numi.ini") below base,
// matching each component without regard to case against what exists on disk. Components that do
// not exist are kept as written, so the result can be used to create a file.
std::filesystem::path ResolveNoCase(const std::filesystem::path& base, std::string_view relative);

// A language or voice-pack name comes from a settings file or a list; it may only ever name one
// directory below its parent.
bool IsSingleDirectoryName(std::string_view name);

}  // namespace numi

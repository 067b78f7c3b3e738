#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace numi {

// The directory of the running program file (from /proc/self/exe).
std::filesystem::path ExecutableDir();

// Resolves a relative path written the old way ("data\\numi.ini" or "data/numi.ini") below base,
// matching each component without regard to case against what exists on disk. Components that do
// not exist are kept as written, so the result can be used to create a file.
std::filesystem::path ResolveNoCase(const std::filesystem::path& base, std::string_view relative);

// The names of the directories inside dir, sorted as a list box sorts them (without regard to
// case). Nothing when dir cannot be read.
std::vector<std::string> ListSubdirectories(const std::filesystem::path& dir);

// A language or voice-pack name comes from a settings file or a list; it may only ever name one
// directory below its parent.
bool IsSingleDirectoryName(std::string_view name);

}  // namespace numi

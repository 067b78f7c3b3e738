#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace numi {

// A plain-text record of the child's work in !logi.txt (in the folder numi was started from, or
// the per-user state folder of an installed numi: see LogDir), one line appended at
// a time so that a crash loses at most the line being written. Callers check LoggingOn.

enum class LogKind : uint8_t { Start = 1, Summary = 2, LeftEarly = 3 };

void LogAnswer(const std::string& task, const std::string& answer, bool correct);
void LogLine(const std::string& text, uint8_t kind);

std::filesystem::path LogPath();
// The line (or lines) that LogLine writes, without the final line end; date and time in the
// user's locale formats.
std::string FormatLogLine(const std::string& text, uint8_t kind, int64_t unixSeconds);

}  // namespace numi

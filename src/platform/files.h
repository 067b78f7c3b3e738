#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace numi {

// What numi reads, each kind with the most it will take: far beyond the largest real file of the
// kind, small enough that no file (a link to /dev/zero, a runaway log renamed) costs more than
// moments and a bounded amount of memory.
enum class FileKind { Picture, Catalogue, HelpPage, Settings, Module, Clip, Font };
uint64_t SizeLimit(FileKind kind);

// Why a file was not read; None when it was.
enum class ReadProblem { None, Missing, NotRegular, TooLarge, Unreadable };

struct FileRead {
    std::string bytes;
    ReadProblem problem = ReadProblem::None;
    bool ok() const { return problem == ReadProblem::None; }
    // In English, for stderr and the log.
    std::string Reason() const;
};

// Every file numi reads comes through here: opened without blocking (a named pipe answers at
// once), only a regular file (no pipe, device or folder), no larger than its kind allows, read
// once from the one descriptor.
FileRead ReadFileOfKind(const std::filesystem::path& path, FileKind kind);
// Whether a file passes the same checks without reading it (for files a library opens itself by
// name, the fonts).
ReadProblem CheckFileOfKind(const std::filesystem::path& path, FileKind kind);

// The whole file as ReadFileOfKind reads it, or nothing.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, FileKind kind);

// Writes a temporary file beside `path` and renames it over the old one, so a failure or a crash
// leaves either the old file or the new one, never half of one. Returns no error on success,
// otherwise the reason (errno; the caller names the file and words the reason). The file ends
// with `mode` (a private one for what holds a secret).
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);

// A name beside `file` for keeping it aside rather than deleting it ("numi.ini.too-large-TIME",
// "progress.sqlite.broken-TIME", TIME in seconds since 1970, with "-1", "-2", ... when that is
// taken), so that whoever wants to rescue what it held can.
std::filesystem::path NameAside(const std::filesystem::path& file, const std::string& why);

// Whether `name` is one of the temporary files WriteFileAtomically makes for `path`
// ("numi.ini.XXXXXX", the six letters and digits of mkstemp).
bool IsTemporaryOf(const std::filesystem::path& path, const std::string& name);

// Removes the temporary files an interrupted save of `path` left beside it, those not written
// within minimumAge. Returns how many went; a folder that cannot be read removes nothing.
int RemoveStaleTemporaries(const std::filesystem::path& path, std::chrono::seconds minimumAge = std::chrono::seconds(60));

}  // namespace numi

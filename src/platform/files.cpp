/*
 * Reads whole files within a size limit and replaces files in one step. ReadFileOfKind and
 * CheckFileOfKind share OpenChecked, which judges the opened descriptor; ReadFileOfKind goes on
 * reading from that same descriptor. Writing goes through a temporary neighbour, and IsTemporaryOf
 * and RemoveStaleTemporaries depend on the exact shape of its name. A refused read comes back as a
 * ReadProblem and a failed write as an error_code.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>

namespace numi {

uint64_t SizeLimit(FileKind kind) {
    constexpr uint64_t KiB = 1024, MiB = 1024 * KiB;
    switch (kind) {
        // A 4096 x 4096 picture, the largest decoded, is 64 MiB as an uncompressed bitmap; the
        // installation's largest is well under a megabyte.
        case FileKind::Picture: return 64 * MiB;
        case FileKind::Catalogue: return 1 * MiB;
        // Our pages are about 1 KiB; the largest page allowed, one paragraph, lays out in well
        // under a second (bench).
        case FileKind::HelpPage: return 64 * KiB;
        case FileKind::Settings: return 256 * KiB;
        case FileKind::Module: return 16 * MiB;
        case FileKind::Clip: return 16 * MiB;
        case FileKind::Font: return 32 * MiB;
    }
    // Reached by a value outside the enum or a kind added without a case: with a limit of 0,
    // OpenChecked refuses every regular file but an empty one.
    return 0;
}

std::string FileRead::Reason() const {
    switch (problem) {
        case ReadProblem::None: return "";
        case ReadProblem::Missing: return "the file is missing";
        case ReadProblem::NotRegular: return "it is not a plain file (a folder, a pipe or a device)";
        case ReadProblem::TooLarge: return "the file is larger than this program reads";
        case ReadProblem::Unreadable: return "the file cannot be read";
    }
    return "";
}

namespace {

// On success the caller owns fd and must close it; on failure fd is -1 and size is left as it was.
// Type and size are asked of the descriptor, not of the path, so another file renamed into place
// meanwhile cannot change what was checked.
ReadProblem OpenChecked(const std::filesystem::path& path, FileKind kind, int& fd, uint64_t& size) {
    // O_NONBLOCK: opening a named pipe with no writer would wait for one for ever.
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadProblem::Missing : ReadProblem::Unreadable;
    struct stat st {};
    ReadProblem problem = ReadProblem::None;
    if (fstat(fd, &st) != 0) problem = ReadProblem::Unreadable;
    else if (!S_ISREG(st.st_mode)) problem = ReadProblem::NotRegular;
    else if (static_cast<uint64_t>(st.st_size) > SizeLimit(kind)) problem = ReadProblem::TooLarge;
    if (problem != ReadProblem::None) {
        close(fd);
        fd = -1;
        return problem;
    }
    size = static_cast<uint64_t>(st.st_size);
    return ReadProblem::None;
}

}  // namespace

ReadProblem CheckFileOfKind(const std::filesystem::path& path, FileKind kind) {
    int fd = -1;
    uint64_t size = 0;
    ReadProblem problem = OpenChecked(path, kind, fd, size);
    if (fd >= 0) close(fd);
    return problem;
}

FileRead ReadFileOfKind(const std::filesystem::path& path, FileKind kind) {
    FileRead result;
    int fd = -1;
    uint64_t size = 0;
    result.problem = OpenChecked(path, kind, fd, size);
    if (fd < 0) return result;
    // A file still growing while it is read is read only up to its limit, and then refused.
    const uint64_t limit = SizeLimit(kind);
    // The size from fstat is a first guess: the loop enlarges the buffer for a file that has
    // grown, and the resize after it cuts off what a shrunken one did not fill.
    result.bytes.resize(static_cast<size_t>(size));
    uint64_t got = 0;
    while (true) {
        if (got == result.bytes.size()) {
            if (got > limit) break;
            // The one byte past the limit tells a full file from one too large. For a HelpPage,
            // with 65536 bytes read, the buffer grows to 65537: a read of 0 then accepts the file,
            // while one more byte makes got 65537 and ends in TooLarge.
            result.bytes.resize(static_cast<size_t>(std::min<uint64_t>(limit + 1, got + 64 * 1024)));
            if (got == result.bytes.size()) break;
        }
        ssize_t n = read(fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.problem = ReadProblem::Unreadable;
            break;
        }
        if (n == 0) break;
        got += static_cast<uint64_t>(n);
    }
    close(fd);
    result.bytes.resize(static_cast<size_t>(got));
    if (result.problem == ReadProblem::None && got > limit) result.problem = ReadProblem::TooLarge;
    if (!result.ok()) result.bytes.clear();
    return result;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, FileKind kind) {
    FileRead read = ReadFileOfKind(path, kind);
    if (!read.ok()) return std::nullopt;
    return std::move(read.bytes);
}

std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
    auto failure = [](int err) { return std::error_code(err, std::generic_category()); };
    // Kept in the target's own folder because rename cannot cross file systems. mkstemp overwrites
    // the six X in tmpl itself, so tmpl is the real name from then on.
    std::string tmpl = path.string() + ".XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return failure(errno);
    // The error number is passed in, so errno is read before close and unlink can change it.
    auto fail = [&](int err) {
        close(fd);
        unlink(tmpl.c_str());
        return failure(err);
    };
    // mkstemp creates the file private; settings are ordinary user files.
    if (fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail(errno);
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Must come before the rename: otherwise a power cut could leave the new name on a file whose
    // bytes never reached the disk.
    if (fsync(fd) != 0) return fail(errno);
    // From here on fail is not used, because it would close the descriptor a second time.
    if (close(fd) != 0) {
        int err = errno;
        unlink(tmpl.c_str());
        return failure(err);
    }
    if (std::rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        unlink(tmpl.c_str());
        return failure(err);
    }
    // The new name lives in the folder: until the folder reaches the disk, a power cut may bring
    // the old file back (or, on some file systems, neither).
    std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    // The new file is already in place, so trouble with syncing the folder is not reported as a
    // failed save.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return {};
}

std::filesystem::path NameAside(const std::filesystem::path& file, const std::string& why) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::filesystem::path target;
    std::error_code ec;
    for (int n = 0;; ++n) {
        target = file;
        // Appending with += adds no separator, so the name stays in the same folder. Nothing is
        // created, so the name is known to be free only at the moment of the check.
        target += "." + why + "-" + std::to_string(stamp) + (n ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(target, ec)) return target;
    }
}

bool IsTemporaryOf(const std::filesystem::path& path, const std::string& name) {
    const std::string prefix = path.filename().string() + ".";
    // For "numi.ini" the prefix has 9 characters, so a name must have 15: "numi.ini.aB3xY9"
    // passes, while "numi.ini.too-large-1700000000" from NameAside fails by its length and so
    // survives RemoveStaleTemporaries.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& path, std::chrono::seconds minimumAge) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    int removed = 0;
    auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsTemporaryOf(path, it->path().filename().string())) continue;
        // Kept apart from ec, so a file that vanishes or cannot be examined is skipped, while an
        // error in ec ends the listing.
        std::error_code statError;
        if (!it->is_regular_file(statError) || statError) continue;
        auto written = it->last_write_time(statError);
        // A save still under way in another copy of the program is left alone.
        if (statError || now - written < minimumAge) continue;
        if (fs::remove(it->path(), statError)) ++removed;
    }
    return removed;
}

}  // namespace numi

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace numi {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    auto failure = [](int err) { return std::error_code(err, std::generic_category()); };
    std::string tmpl = path.string() + ".XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return failure(errno);
    auto fail = [&](int err) {
        close(fd);
        unlink(tmpl.c_str());
        return failure(err);
    };
    // mkstemp creates the file private; settings are ordinary user files.
    fchmod(fd, 0644);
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
    if (fsync(fd) != 0) return fail(errno);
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
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return {};
}

bool IsTemporaryOf(const std::filesystem::path& path, const std::string& name) {
    const std::string prefix = path.filename().string() + ".";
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

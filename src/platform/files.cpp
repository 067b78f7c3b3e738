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

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::string tmpl = path.string() + ".XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return std::strerror(errno);
    auto fail = [&](int err) {
        close(fd);
        unlink(tmpl.c_str());
        return std::string(std::strerror(err));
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
        return std::strerror(err);
    }
    if (std::rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        unlink(tmpl.c_str());
        return std::strerror(err);
    }
    return {};
}

}  // namespace numi

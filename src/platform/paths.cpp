/*
 * Finds the program's directory and turns loosely written names into real paths. ResolveNoCase
 * walks a relative path one component at a time and searches the directory itself when the exact
 * spelling is missing. ListSubdirectories gives the names found below a directory, and
 * IsSingleDirectoryName tells whether a name stays one level below its parent.
 */
#include "platform/paths.h"

#include <algorithm>
#include <system_error>

#include "platform/text_encoding.h"

namespace numi {

namespace fs = std::filesystem;

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path();
    return exe.parent_path();
}

fs::path ResolveNoCase(const fs::path& base, std::string_view relative) {
    fs::path result = base;
    bool onDisk = true;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        fs::path exact = result / std::string(part);
        std::error_code ec;
        // The exact spelling wins over a match that ignores case. After a component that matches
        // nothing, onDisk stays false and the rest is appended as written, since there is no
        // directory left to search.
        if (onDisk && !fs::exists(exact, ec)) {
            bool found = false;
            for (fs::directory_iterator it(result, ec), endIt; !ec && it != endIt; it.increment(ec)) {
                if (EqualsNoCase(it->path().filename().string(), part)) {
                    exact = it->path();
                    found = true;
                    break;
                }
            }
            onDisk = found;
        }
        result = exact;
    }
    return result;
}

std::vector<std::string> ListSubdirectories(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) names.push_back(it->path().filename().string());
    // Names that differ only in case are ordered by their bytes, "Anna" before "anna", so the
    // result does not depend on the order the directory gives them.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string la = AsciiLower(a), lb = AsciiLower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

bool IsSingleDirectoryName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace numi

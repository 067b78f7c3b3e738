/*
 * Works out which home, documents and desktop folders exist for the current user. FindSaveFolders
 * reads the desktop's user-dirs.dirs text once and passes it to UserDirFromFile for the two named
 * folders, falling back to a fixed name under home when no usable line is found. Without a home
 * path the result stays empty.
 */
#include "platform/user_folders.h"

#include <sstream>
#include <system_error>

#include "platform/files.h"

namespace numi {

namespace fs = std::filesystem;

fs::path UserDirFromFile(const std::string& fileText, const std::string& variable, const fs::path& home) {
    std::istringstream in(fileText);
    fs::path found;
    // A later usable line overwrites an earlier one, so the last assignment wins.
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(variable + "=", 0) != 0) continue;
        std::string value = line.substr(variable.size() + 1);
        // The file's own format: one quoted value, either "$HOME/..." or an absolute path.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            std::string rest = value.substr(5);
            // Rejects a longer variable name such as "$HOMEX/a", while a bare "$HOME" passes and
            // means home itself.
            if (!rest.empty() && rest.front() != '/') continue;
            // Joining "/Dokumenty" directly would discard home, so relative_path drops the leading
            // slash first.
            found = home / fs::path(rest).relative_path();
        } else if (!value.empty() && value.front() == '/') {
            found = value;
        }
    }
    return found.lexically_normal();
}

SaveFolders FindSaveFolders(const UserEnvironment& env) {
    SaveFolders folders;
    if (!env.home || !*env.home) return folders;
    const fs::path home = env.home;
    std::error_code ec;
    auto existing = [&ec](const fs::path& p) { return !p.empty() && fs::is_directory(p, ec) ? p : fs::path(); };
    folders.home = existing(home);
    fs::path config = env.xdgConfigHome && *env.xdgConfigHome ? fs::path(env.xdgConfigHome) : home / ".config";
    std::string dirs = ReadFileBytes(config / "user-dirs.dirs", FileKind::Settings).value_or("");
    auto pick = [&](const char* variable, const char* fallback) {
        fs::path named = UserDirFromFile(dirs, variable, home);
        // A desktop that has no such folder names the home folder itself: that is not another place.
        if ((named / "").lexically_normal() == (home / "").lexically_normal()) return fs::path();
        return existing(named.empty() ? home / fallback : named);
    };
    folders.documents = pick("XDG_DOCUMENTS_DIR", "Documents");
    folders.desktop = pick("XDG_DESKTOP_DIR", "Desktop");
    return folders;
}

}  // namespace numi

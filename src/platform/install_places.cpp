/*
 * Works out where this copy of the program finds its content and keeps its settings, log and
 * progress. FindContent tells the layout; ChooseSettingsPlace and ChooseProgressPlaces combine it
 * with a writable flag and the environment into paths, where an empty path means there is no such
 * place. PrepareSettingsPlace takes the chosen settings place and makes the changes on disk, so
 * that its file can then be read or its problem reported.
 */
#include "platform/install_places.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/files.h"
#include "platform/paths.h"

namespace numi {

namespace fs = std::filesystem;

namespace {

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// An XDG variable counts only when it holds an absolute path.
fs::path XdgBase(const char* value, const char* home, const char* fallbackBelowHome) {
    // The test for a leading slash also turns away an empty value. With XDG_CONFIG_HOME "conf" and
    // HOME "/home/x", the settings base is "/home/x/.config".
    if (value && value[0] == '/') return value;
    if (home && home[0] == '/') return fs::path(home) / fallbackBelowHome;
    // Callers must test for this empty path before appending to it: empty / "numi" would be a path
    // relative to the current folder.
    return {};
}

}  // namespace

ContentPlace FindContent(const fs::path& programDir) {
    if (IsDir(ResolveNoCase(programDir, "data"))) return {programDir, false};
    // From "/usr/bin" this gives "/usr/share/numi". programDir must not end in a slash, since the
    // parent of "/usr/bin/" is "/usr/bin".
    fs::path shared = (programDir.parent_path() / "share" / "numi").lexically_normal();
    if (IsDir(shared / "data")) return {shared, true};
    return {};
}

UserEnvironment ReadUserEnvironment() {
    return {std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_STATE_HOME"), std::getenv("XDG_DATA_HOME")};
}

std::vector<std::string> ReadLocaleVariables() {
    std::vector<std::string> values;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        values.push_back(value ? value : "");
    }
    return values;
}

bool CanWriteSettingsBeside(const ContentPlace& content) {
    fs::path data = ResolveNoCase(content.dir, "data");
    fs::path file = ResolveNoCase(content.dir, "data/numi.ini");
    std::error_code ec;
    // Saving replaces the file through a new one beside it, so the folder must take new files.
    if (access(data.c_str(), W_OK | X_OK) != 0) return false;
    // The file's own write permission does not matter, as a save replaces the file; but one that
    // exists and cannot be read would lose its content to that save.
    return !fs::exists(file, ec) || access(file.c_str(), R_OK) == 0;
}

SettingsPlace ChooseSettingsPlace(const ContentPlace& content, bool contentWritable, const UserEnvironment& env) {
    SettingsPlace place;
    if (!content.installed && contentWritable) {
        place.file = ResolveNoCase(content.dir, "data/numi.ini");
        return place;
    }
    place.perUser = true;
    fs::path config = XdgBase(env.xdgConfigHome, env.home, ".config");
    fs::path state = XdgBase(env.xdgStateHome, env.home, ".local/state");
    // Set before config is tested, so an absolute XDG_STATE_HOME gives the log a folder even when
    // the settings have none.
    if (!state.empty()) place.logDir = state / "numi";
    if (config.empty()) {
        place.problem = "HOME is not set (nor XDG_CONFIG_HOME), so there is no folder for settings";
        return place;
    }
    place.file = config / "numi" / "numi.ini";
    return place;
}

ProgressPlaces ChooseProgressPlaces(const ContentPlace& content, bool contentWritable, const UserEnvironment& env) {
    ProgressPlaces places;
    fs::path data = XdgBase(env.xdgDataHome, env.home, ".local/share");
    if (!data.empty()) places.perUser = data / "numi" / "progress.sqlite";
    if (!content.installed && contentWritable) places.beside = ResolveNoCase(content.dir, "data/progress.sqlite");
    return places;
}

SettingsPlace PrepareSettingsPlace(SettingsPlace place, const fs::path& defaults) {
    if (place.file.empty()) return place;
    auto fail = [&](const std::string& why) {
        place.problem = place.file.string() + ": " + why;
        place.file.clear();
        return place;
    };
    std::error_code ec;
    fs::path dir = place.file.parent_path();
    if (place.perUser) {
        fs::create_directories(dir, ec);
        // The folder's presence decides, not ec, which serves only to word the reason.
        if (!IsDir(dir)) return fail(ec ? "cannot make its folder (" + ec.message() + ")" : "its folder is not a folder");
    }
    fs::file_status status = fs::status(place.file, ec);
    if (fs::is_directory(status)) return fail("is a folder, not a file");
    if (fs::exists(status) && !fs::is_regular_file(status)) return fail("is not a plain file");
    // A save would put the defaults in place of what could not be read.
    if (fs::exists(status) && access(place.file.c_str(), R_OK) != 0)
        return fail("cannot be read (" + std::string(std::strerror(errno)) + ")");
    // A failed file_size returns the largest number, which would pass for too large; !ec,
    // evaluated after it, rules that out.
    const bool tooLarge = fs::exists(status) && fs::file_size(place.file, ec) > SizeLimit(FileKind::Settings) && !ec;
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        if (tooLarge) return fail("is larger than numi reads, and its folder cannot be written to put it aside");
        // The parent's choices in it still hold for this run; only changes are lost.
        place.problem =
            place.file.string() + ": its folder cannot be written, so the settings in it are used but no change is kept";
        if (!fs::exists(status)) place.file.clear();
        return place;
    }
    if (tooLarge) {
        // Too large to be read, it would be saved over with the defaults: it is kept beside, as
        // a damaged progress file is, and numi begins afresh.
        fs::path aside = NameAside(place.file, "too-large");
        fs::rename(place.file, aside, ec);
        if (ec) return fail("is larger than numi reads and cannot be moved aside (" + ec.message() + ")");
        place.movedAside = aside;
        // status was taken before the rename: without this correction the step below would take
        // the old file as still there and make no fresh one.
        status = fs::file_status(fs::file_type::not_found);
    }
    if (place.perUser && !fs::exists(status)) {
        // Defaults that cannot be read give an empty settings file rather than a failure. A
        // portable tree gets no file here.
        std::optional<std::string> bytes = ReadFileBytes(defaults, FileKind::Settings);
        if (std::error_code written = WriteFileAtomically(place.file, bytes ? *bytes : std::string()))
            return fail("cannot be made (" + written.message() + ")");
    }
    return place;
}

}  // namespace numi

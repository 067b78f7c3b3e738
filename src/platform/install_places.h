#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace numi {

// Where a copy of numi finds its content and keeps what it writes. Two layouts exist: a portable
// tree (the program beside data/, res/, LANGUAGE/, vocal/ and fonts/, as the build makes it) and
// an installed one (the program in bin/, its content in ../share/numi/).
struct ContentPlace {
    std::filesystem::path dir;  // empty when neither layout holds the content
    bool installed = false;
};

// Content beside the program first, so a portable tree copied into a prefix's bin/ still uses
// its own; then ../share/numi/ of the program's own prefix, never another's.
ContentPlace FindContent(const std::filesystem::path& programDir);

// The variables of the environment that decide per-user places (null when unset).
struct UserEnvironment {
    const char* home = nullptr;
    const char* xdgConfigHome = nullptr;
    const char* xdgStateHome = nullptr;
    const char* xdgDataHome = nullptr;
};
UserEnvironment ReadUserEnvironment();
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order (an unset one is empty).
std::vector<std::string> ReadLocaleVariables();

struct SettingsPlace {
    std::filesystem::path file;     // the settings file numi reads, and saves unless problem says why not
    std::filesystem::path logDir;   // the activity log's folder; empty: the current folder
    bool perUser = false;
    // Why the settings cannot be kept (nothing is saved then); empty when they can.
    std::string problem;
    // Where a settings file too large to read went before a fresh one took its place.
    std::filesystem::path movedAside;
};

// Chooses without touching the disk: beside the content when it is a portable tree that can be
// written, else the user's own folders of the XDG base directories. A relative XDG variable is
// ignored as the base directory rules say; without a usable one and without HOME there is no
// place to keep anything.
SettingsPlace ChooseSettingsPlace(const ContentPlace& content, bool contentWritable, const UserEnvironment& env);

// Makes the per-user settings folder and, the first time, the settings file from the installed
// defaults. A folder that cannot be made, a settings "file" that is a folder or cannot be read:
// the place comes back with an empty file and the reason in problem. A folder that can be read
// but not written keeps its file to be read, with the reason it is not saved in problem. A file
// larger than numi reads is moved aside (movedAside) and a fresh one begun, as if it had never been.
SettingsPlace PrepareSettingsPlace(SettingsPlace place, const std::filesystem::path& defaults);

// Where the children's progress may be kept: the user's own data folder
// ($XDG_DATA_HOME/numi/progress.sqlite) so that two accounts never share a child's history, and,
// for a portable tree whose data/ can be written, data/progress.sqlite beside the program, used
// only when its settings ask for it. Either is empty where it cannot be (no HOME; an installed
// or read-only tree).
struct ProgressPlaces {
    std::filesystem::path perUser;
    std::filesystem::path beside;
};
ProgressPlaces ChooseProgressPlaces(const ContentPlace& content, bool contentWritable, const UserEnvironment& env);

// Whether the content's data/ folder (where a portable tree keeps its settings) can be written.
bool CanWriteSettingsBeside(const ContentPlace& content);

}  // namespace numi

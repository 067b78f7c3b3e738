#pragma once
#include <filesystem>
#include <string>

#include "platform/install_places.h"

namespace numi {

// The folders a parent saves a file in: the home folder, and the documents and desktop folders
// as the desktop names them (~/.config/user-dirs.dirs, "Dokumenty" or "Pulpit" on a Polish
// desktop), else ~/Documents and ~/Desktop. A folder that is not there is left empty.
struct SaveFolders {
    std::filesystem::path home, documents, desktop;
};
SaveFolders FindSaveFolders(const UserEnvironment& env);

// The value of one XDG_..._DIR line of a user-dirs.dirs file ("$HOME/Dokumenty" with $HOME
// replaced, or an absolute path); empty when the file does not name the folder.
std::filesystem::path UserDirFromFile(const std::string& fileText, const std::string& variable,
                                      const std::filesystem::path& home);

}  // namespace numi

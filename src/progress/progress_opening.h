#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "progress/progress_store.h"

namespace numi {

// Why a progress file could not be used. Each has its text in the language's [kids] section
// (progress_<name>) for the parent.
enum class ProgressFault { None, NoPlace, Corrupt, Locked, ReadOnly, Newer, Other, Write };
const char* ProgressFaultKey(ProgressFault fault);

struct OpenedProgress {
    std::unique_ptr<ProgressStore> store;  // always there: a store of this session when the file failed
    ProgressFault fault = ProgressFault::None;
    bool kept = false;  // answers reach the file
    std::filesystem::path movedAside;      // where a corrupt file went
    std::string detail;                    // SQLite's or the system's words
    // Kept in memory, the store holds the children the file lists (read without writing to it),
    // so that each child still plays as themselves.
    bool childrenRead = false;
};

// Opens the progress file, making its folder. A file that is not a sound database is moved aside
// (never deleted) beside itself with its journal, and a fresh one is begun in its place; a file
// that is locked for too long, cannot be written, or comes from a newer numi is left as it is and
// the progress of this session is kept in memory only, for the children it lists where they can
// be read.
OpenedProgress OpenProgress(const std::filesystem::path& file);

// The progress service in its place in the start-up order, after the settings (which may ask for
// the file beside a portable program) and the language: opened into the shared state, with the
// reason it is not kept, if any, for the parent.
void StartProgress();
// The file the settings choose: the user's own, or the one beside a portable program; empty when
// there is no place for one.
std::filesystem::path ChosenProgressFile();

// A write that failed after the file opened (a full disk, a file taken away): every one on stderr,
// the first one kept for the parent, who is told once where a parent looks (the settings page).
void NoteProgressWriteFault(const std::string& detail);
// Why the progress is not being kept, worded for the parent in the chosen language, and for
// whom this session's answers are kept; empty when it is kept.
std::string ProgressProblemText();

// For the children box, as long as numi runs: what is done there now lasts only until numi
// ends (the progress is not reaching its file); empty while it is kept.
std::string SessionOnlyNote();

}  // namespace numi

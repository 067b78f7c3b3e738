#include "progress/progress_opening.h"

#include <cstdio>

#include <unistd.h>

#include <system_error>

#include "platform/files.h"
#include "progress/child_names.h"
#include "services/settings.h"
#include "services/shared_state.h"

namespace numi {

namespace fs = std::filesystem;

const char* ProgressFaultKey(ProgressFault fault) {
    switch (fault) {
        case ProgressFault::None: return "";
        case ProgressFault::NoPlace: return "noplace";
        case ProgressFault::Corrupt: return "corrupt";
        case ProgressFault::Locked: return "locked";
        case ProgressFault::ReadOnly: return "readonly";
        case ProgressFault::Newer: return "newer";
        case ProgressFault::Other: return "other";
        case ProgressFault::Write: return "write";
    }
    return "other";
}

namespace {

ProgressFault FaultOf(const DatabaseError& e, const fs::path& file) {
    if (dynamic_cast<const NewerProgressError*>(&e)) return ProgressFault::Newer;
    switch (e.Code()) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return ProgressFault::Corrupt;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ProgressFault::Locked;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return ProgressFault::ReadOnly;
        default:
            break;
    }
    // A file or folder we may not write is opened read-only or not at all, whatever SQLite calls it.
    if (access(file.parent_path().c_str(), W_OK | X_OK) != 0) return ProgressFault::ReadOnly;
    std::error_code ec;
    if (fs::exists(file, ec) && access(file.c_str(), W_OK) != 0) return ProgressFault::ReadOnly;
    return ProgressFault::Other;
}

// The broken file and the journal that belongs to it, renamed side by side so that someone who
// wants to rescue what it held can.
fs::path MoveAside(const fs::path& file) {
    fs::path target = NameAside(file, "broken");
    std::error_code ec;
    fs::rename(file, target);  // throws: a file that cannot be moved is not opened over
    for (const char* part : {"-wal", "-shm"}) {
        fs::path from = file, to = target;
        from += part;
        to += part;
        if (fs::exists(from, ec)) fs::rename(from, to, ec);
    }
    return target;
}

}  // namespace

OpenedProgress OpenProgress(const fs::path& file) {
    OpenedProgress opened;
    auto inMemory = [&](ProgressFault fault, const std::string& detail) {
        opened.fault = fault;
        opened.detail = detail;
        opened.kept = false;
        opened.store = std::make_unique<ProgressStore>(":memory:");
        // A file that is there but may not be written still says who plays: the children keep
        // their own names and pictures this session instead of all playing as one.
        std::error_code ec;
        if (fault != ProgressFault::Corrupt && fs::is_regular_file(file, ec))
            if (std::optional<ChildList> list = ReadChildrenOnly(file.string())) {
                opened.store->TakeChildren(*list);
                opened.childrenRead = true;
            }
        return std::move(opened);
    };
    if (file.empty()) return inMemory(ProgressFault::NoPlace, "");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!fs::is_directory(file.parent_path(), ec))
        return inMemory(ProgressFault::ReadOnly, file.parent_path().string() + ": cannot make the folder");
    try {
        opened.store = std::make_unique<ProgressStore>(file.string());
        opened.kept = true;
        return opened;
    } catch (const DatabaseError& e) {
        ProgressFault fault = FaultOf(e, file);
        if (fault != ProgressFault::Corrupt) return inMemory(fault, e.what());
        try {
            opened.movedAside = MoveAside(file);
        } catch (const fs::filesystem_error& moving) {
            return inMemory(ProgressFault::Corrupt, std::string(e.what()) + "; " + moving.what());
        }
        opened.fault = ProgressFault::Corrupt;
        opened.detail = e.what();
        try {
            opened.store = std::make_unique<ProgressStore>(file.string());
            opened.kept = true;
        } catch (const DatabaseError& again) {
            OpenedProgress fallback = inMemory(ProgressFault::Corrupt, again.what());
            fallback.movedAside = opened.movedAside;
            return fallback;
        }
        return opened;
    }
}

fs::path ChosenProgressFile() {
    const ProgramServices& services = Services();
    bool beside = CurrentSettings().ProgressBesideProgram && !services.ProgressFileBeside.empty();
    return beside ? services.ProgressFileBeside : services.ProgressFile;
}

void StartProgress() {
    ProgramServices& services = Services();
    bool beside = CurrentSettings().ProgressBesideProgram && !services.ProgressFileBeside.empty();
    fs::path file = ChosenProgressFile();
    // The places were chosen without a folder for the user's data (no HOME).
    bool noPlace = services.ProgressProblem == ProgressFaultKey(ProgressFault::NoPlace) && !beside;
    services.ProgressProblem.clear();
    services.ProgressProblemFile.clear();
    services.ProgressProblemDetail.clear();
    services.ProgressKeptIn = SessionProgress::InFile;
    if (file.empty()) {
        // Without a place (a test, or no HOME) the progress is this session's.
        services.Progress = std::make_unique<ProgressStore>(":memory:");
        if (noPlace) {
            services.ProgressProblem = ProgressFaultKey(ProgressFault::NoPlace);
            services.ProgressKeptIn = SessionProgress::InMemory;
        }
        return;
    }
    OpenedProgress opened = OpenProgress(file);
    services.Progress = std::move(opened.store);
    services.ProgressProblem = ProgressFaultKey(opened.fault);
    services.ProgressProblemFile = (opened.fault == ProgressFault::Corrupt ? opened.movedAside : file).string();
    services.ProgressProblemDetail = opened.detail;
    if (!opened.kept) services.ProgressKeptIn = opened.childrenRead ? SessionProgress::FileChildrenInMemory : SessionProgress::InMemory;
}

void NoteProgressWriteFault(const std::string& detail) {
    std::fprintf(stderr, "numi: progress not kept: %s\n", detail.c_str());
    ProgramServices& services = Services();
    if (services.ProgressKeptIn == SessionProgress::InFile) services.ProgressKeptIn = SessionProgress::Lost;
    if (!services.ProgressProblem.empty() || services.ProgressWriteFaultTold) return;
    services.ProgressWriteFaultTold = true;
    services.ProgressProblem = ProgressFaultKey(ProgressFault::Write);
    bool beside = CurrentSettings().ProgressBesideProgram && !services.ProgressFileBeside.empty();
    services.ProgressProblemFile = (beside ? services.ProgressFileBeside : services.ProgressFile).string();
    services.ProgressProblemDetail = detail;
}

namespace {

// The name of the child whose answers are being kept now, as the screens show it.
std::string PlayingChildName() {
    ProgressKeeper* keeper = Services().Progress.get();
    if (!keeper) return "";
    for (const Child& child : keeper->Children())
        if (child.id == keeper->CurrentChild()) return ChildDisplayName(child);
    return "";
}

}  // namespace

std::string ProgressProblemText() {
    const ProgramServices& services = Services();
    if (services.ProgressProblem.empty()) return "";
    std::string text = services.Text("kids", "progress_" + services.ProgressProblem);
    // Whom the answers of this session belong to when a file was there but is not written: the
    // children it lists, or, when not even they could be read, the one child all play as.
    const char* whose = nullptr;
    if (services.ProgressKeptIn == SessionProgress::FileChildrenInMemory) whose = "progress_children_read";
    else if (services.ProgressKeptIn == SessionProgress::InMemory && !services.ProgressProblemFile.empty())
        whose = "progress_one_child";
    if (whose) text += " " + services.Text("kids", whose);
    for (auto [mark, value] : {std::pair<std::string, std::string>{"%1", services.ProgressProblemFile},
                               std::pair<std::string, std::string>{"%2", services.ProgressProblemDetail},
                               std::pair<std::string, std::string>{"%3", PlayingChildName()}}) {
        size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

std::string SessionOnlyNote() {
    const ProgramServices& services = Services();
    return services.ProgressKeptIn == SessionProgress::InFile ? "" : services.Text("kids", "session_only");
}

}  // namespace numi

#include "app/places.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "app/startup.h"
#include "platform/paths.h"
#include "services/language_catalogue.h"
#include "services/shared_state.h"

namespace numi {

namespace fs = std::filesystem;

namespace {

// The language asked for on the command line, as its folder is spelt; an error when it is not
// installed.
std::string FindLanguageForThisRun(const std::string& language, PlacesReport& report) {
    std::error_code ec;
    if (IsSingleDirectoryName(language) && fs::is_directory(ResolveNoCase(LanguageRoot(), language), ec))
        return ResolveNoCase(LanguageRoot(), language).filename().string();
    std::string known;
    for (const std::string& name : ListSubdirectories(LanguageRoot())) known += (known.empty() ? "" : ", ") + name;
    report.fatal = "no language \"" + language + "\" is installed (" + (known.empty() ? "none is" : "there are: " + known) + ")";
    return "";
}

// A command reads the user's settings where a window run keeps them, else the installed
// defaults; it makes no folder and no file.
SettingsPlace ReadOnlyPlace(SettingsPlace chosen) {
    std::error_code ec;
    if (!chosen.file.empty() && !fs::is_regular_file(chosen.file, ec)) chosen.file.clear();
    chosen.problem.clear();
    return chosen;
}

}  // namespace

PlacesReport SetUpPlaces(const fs::path& programDir, const UserEnvironment& env, RunKind run, const std::string& language) {
    PlacesReport report;
    ProgramServices& services = Services();
    ContentPlace content = FindContent(programDir);
    if (content.dir.empty()) {
        report.fatal = "cannot find its content (data/ beside " + programDir.string() + " or in " +
                       (programDir.parent_path() / "share" / "numi").lexically_normal().string() + ")";
        return report;
    }
    services.ProgramDir = content.dir;
    // An installed copy started from any folder (the desktop's menu starts it in the home folder)
    // must not take another copy's languages or voices from there.
    services.ContentOnly = content.installed;
    // Before anything is written: a mistyped language ends the run as if it had not begun.
    if (!language.empty()) {
        services.LanguageForThisRun = FindLanguageForThisRun(language, report);
        if (!report.fatal.empty()) return report;
    }
    fs::path defaults = ResolveNoCase(content.dir, "data/numi.ini");
    SettingsPlace chosen = ChooseSettingsPlace(content, !content.installed && CanWriteSettingsBeside(content), env);
    // Before the installed defaults are copied into the user's folder: a copy is not a choice.
    std::error_code ec;
    services.FirstStart = chosen.file.empty() || !fs::exists(chosen.file, ec);
    SettingsPlace place = run == RunKind::Window ? PrepareSettingsPlace(chosen, defaults) : ReadOnlyPlace(chosen);
    // Settings put aside are not the family's choice any more: the start is a first one again.
    if (!place.movedAside.empty()) services.FirstStart = true;
    report.settingsAside = place.movedAside;
    services.LogDir = place.logDir;
    ProgressPlaces progress = ChooseProgressPlaces(content, !content.installed && CanWriteSettingsBeside(content), env);
    services.ProgressFile = progress.perUser;
    services.ProgressFileBeside = progress.beside;
    if (progress.perUser.empty()) services.ProgressProblem = "noplace";
    // Without a file of the user's, the installed defaults are read but never written over.
    services.SettingsFile = place.file.empty() ? defaults : place.file;
    services.SettingsKept = run == RunKind::Window && !place.file.empty() && place.problem.empty();
    report.settingsWarning = place.problem;
    return report;
}

std::string SettingsNote(const PlacesReport& report) {
    std::string note;
    if (!report.settingsAside.empty())
        note = "Plik ustawień był za duży, by go odczytać. Odłożono go jako " + report.settingsAside.string() +
               " (nic nie usunięto); numi zaczyna od ustawień domyślnych.\n"
               "The settings file was too large to read. It was put aside as " + report.settingsAside.string() +
               " (nothing was deleted); numi starts with the default settings.";
    if (!report.settingsWarning.empty())
        note += std::string(note.empty() ? "" : "\n\n") + "Ustawienia nie zostaną zapisane.\nSettings will not be kept.\n\n" +
                report.settingsWarning;
    return note;
}

namespace {

// What was printed reached its reader: a pipe to a script or a file on a full disk that lost it
// must not pass for an answer.
int Answered(const std::string& programName, const char* what) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", programName.c_str(), what,
                 errno ? std::strerror(errno) : "the output failed");
    return kExitFailure;
}

}  // namespace

std::optional<int> AnswerWithoutRunning(const CommandLine& commandLine, const std::string& programName) {
    switch (commandLine.action) {
        case CommandLine::Action::Run:
        case CommandLine::Action::Worksheet:
        case CommandLine::Action::Report:
        case CommandLine::Action::ClassServerSetup:
        case CommandLine::Action::ClassReport:
        case CommandLine::Action::ClassAdd:
            return std::nullopt;
        case CommandLine::Action::Help:
            std::fputs(UsageText(programName).c_str(), stdout);
            return Answered(programName, "the help");
        case CommandLine::Action::Version:
            std::printf("numi %s\n", kVersionText);
            return Answered(programName, "the version");
        case CommandLine::Action::Mistake:
            std::fprintf(stderr, "%s: %s\nTry \"%s --help\" for the options.\n", programName.c_str(),
                         commandLine.mistake.c_str(), programName.c_str());
            return kExitUsage;
    }
    return std::nullopt;
}

}  // namespace numi

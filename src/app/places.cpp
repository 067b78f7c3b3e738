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

PlacesReport SetUpPlaces(const fs::path& programDir, const UserEnvironment& env, const std::string& language) {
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
    fs::path defaults = ResolveNoCase(content.dir, "data/numi.ini");
    SettingsPlace chosen = ChooseSettingsPlace(content, !content.installed && CanWriteSettingsBeside(content), env);
    // Before the installed defaults are copied into the user's folder: a copy is not a choice.
    std::error_code ec;
    services.FirstStart = chosen.file.empty() || !fs::exists(chosen.file, ec);
    SettingsPlace place = PrepareSettingsPlace(chosen, defaults);
    services.LogDir = place.logDir;
    ProgressPlaces progress = ChooseProgressPlaces(content, !content.installed && CanWriteSettingsBeside(content), env);
    services.ProgressFile = progress.perUser;
    services.ProgressFileBeside = progress.beside;
    if (progress.perUser.empty()) services.ProgressProblem = "noplace";
    if (place.file.empty()) {
        // The installed defaults are read but never written over.
        services.SettingsFile = defaults;
        services.SettingsKept = false;
        report.settingsWarning = place.problem;
    } else {
        services.SettingsFile = place.file;
        services.SettingsKept = true;
    }
    if (!language.empty()) {
        std::error_code ec;
        if (!IsSingleDirectoryName(language) || !fs::is_directory(ResolveNoCase(LanguageRoot(), language), ec)) {
            std::string known;
            for (const std::string& name : ListSubdirectories(LanguageRoot())) known += (known.empty() ? "" : ", ") + name;
            report.fatal = "no language \"" + language + "\" is installed (" + (known.empty() ? "none is" : "there are: " + known) + ")";
            return report;
        }
        // As the folder is spelt, the way the language list will name it.
        services.LanguageForThisRun = ResolveNoCase(LanguageRoot(), language).filename().string();
    }
    return report;
}

std::string SettingsNotKeptMessage(const std::string& reason) {
    return "Ustawienia nie zostaną zapisane.\nSettings will not be kept.\n\n" + reason;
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

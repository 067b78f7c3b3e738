/*
 * Makes a PDF progress report from the command line. SetUpForReport runs first, because it fills
 * the shared state, language and fonts that the later steps rely on. MakeReportFile then finds the
 * progress file, narrows the children to the name asked for, builds their reports and writes them.
 * A failure in either prints its reason on stderr and comes back as an exit status.
 */
#include "app/report_command.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>

#include "app/exercise_table.h"
#include "app/places.h"
#include "extras/report_document.h"
#include "platform/paths.h"
#include "progress/child_names.h"
#include "progress/progress_opening.h"
#include "progress/progress_store.h"
#include "services/language_catalogue.h"
#include "services/settings_store.h"
#include "services/shared_state.h"
#include "toolkit/text.h"

namespace numi {

std::optional<int> SetUpForReport(const CommandLine& commandLine, const std::string& programName) {
    PlacesReport places = SetUpPlaces(ExecutableDir(), ReadUserEnvironment(), RunKind::Command, commandLine.language);
    if (!places.fatal.empty()) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), places.fatal.c_str());
        // With no language on the command line only missing content is fatal, hence a plain
        // failure; with one, the status is kExitUsage.
        return commandLine.language.empty() ? kExitFailure : kExitUsage;
    }
    LoadCurrentSettings();
    ApplyLanguage(SetUpLanguage(ListSubdirectories(LanguageRoot())));
    // A catalogue problem is told but does not stop the report.
    if (!CatalogueProblem().empty()) std::fprintf(stderr, "%s: %s\n", programName.c_str(), CatalogueProblem().c_str());
    RegisterFontDirectory(ResolveNoCase(Services().ProgramDir, "fonts"));
    return std::nullopt;
}

int MakeReportFile(const CommandLine& commandLine, const std::string& programName) {
    auto fail = [&programName](int status, const std::string& what) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), what.c_str());
        return status;
    };
    if (std::optional<int> status = SetUpForReport(commandLine, programName)) return *status;

    std::filesystem::path file = ChosenProgressFile();
    std::error_code ec;
    if (file.empty()) return fail(kExitFailure, "there is no place for a progress file (HOME is not set), so there is nothing to report");
    // With the error code the check does not throw: a path that cannot be examined ends here too.
    if (!std::filesystem::is_regular_file(file, ec))
        return fail(kExitFailure, "no progress has been kept yet (" + file.string() + " is not there): play first, then make the report");
    try {
        ProgressStore store(file.string());
        std::vector<Child> children = store.Children();
        if (!commandLine.child.empty()) {
            std::vector<Child> named;
            std::string known;
            for (const Child& c : children) {
                // The name must match exactly as displayed, and the loop goes on after a match:
                // with Ala, Ola, Ala, asking for Ala keeps two children, and known becomes "Ala,
                // Ola, Ala".
                if (ChildDisplayName(c) == commandLine.child) named.push_back(c);
                known += (known.empty() ? "" : ", ") + ChildDisplayName(c);
            }
            if (named.empty()) return fail(kExitUsage, "no child is called \"" + commandLine.child + "\" (the children are: " + known + ")");
            children = named;
        }
        // Read once, so that the reports and the PDF share the same moment.
        const int64_t now =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        std::vector<ChildReport> reports = BuildReports(store.Db(), children, {now, KnownExercises()});
        if (std::error_code e = WriteReportPdf(reports, now, commandLine.output))
            return fail(kExitFailure, "cannot write " + commandLine.output + ": " + e.message());
    } catch (const DatabaseError& e) {
        return fail(kExitFailure, "cannot read the progress file " + file.string() + ": " + e.what());
    }
    return 0;
}

}  // namespace numi

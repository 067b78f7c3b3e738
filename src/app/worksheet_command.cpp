/*
 * Turns a parsed worksheet request into a PDF on disk. The steps run in a fixed order: the places,
 * then the settings, then the language, and last the pages, whose words come from that language.
 * Each failure that stops the work prints one line on stderr, headed by the program's name, and
 * picks the exit status.
 */
#include "app/worksheet_command.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "app/places.h"
#include "app/worksheet_kinds.h"
#include "extras/worksheet_pages.h"
#include "platform/paths.h"
#include "services/language_catalogue.h"
#include "services/settings_store.h"
#include "services/shared_state.h"
#include "toolkit/text.h"

namespace numi {

int MakeWorksheetFile(const CommandLine& commandLine, const std::string& programName) {
    auto fail = [&programName](int status, const std::string& what) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), what.c_str());
        return status;
    };
    PlacesReport places = SetUpPlaces(ExecutableDir(), ReadUserEnvironment(), RunKind::Command, commandLine.language);
    // With a language given on the command line a fatal problem counts as a usage error, without
    // one as a plain failure.
    if (!places.fatal.empty()) return fail(commandLine.language.empty() ? kExitFailure : kExitUsage, places.fatal);
    // The settings only choose the language of the sheet's words; nothing is saved.
    ProgramServices& services = Services();
    LoadCurrentSettings();
    ApplyLanguage(SetUpLanguage(ListSubdirectories(LanguageRoot())));
    if (!CatalogueProblem().empty()) std::fprintf(stderr, "%s: %s\n", programName.c_str(), CatalogueProblem().c_str());
    RegisterFontDirectory(ResolveNoCase(services.ProgramDir, "fonts"));

    const WorksheetSpec& spec = commandLine.worksheet;
    // The name must already be one of the table's: the result of the search is dereferenced as it
    // comes.
    const WorksheetKind& kind = *FindKind(WorksheetKinds(), spec.kind);
    try {
        // The last argument finds a picture by its number: 7 is read from 7.numi in the data
        // folder.
        SheetPages pages(MakeWorksheet(kind, spec), SheetTextsFor(kind, spec, Message),
                         [](int n) { return Picture::LoadOrPlaceholder(Services().DataPath(std::to_string(n) + ".numi")); });
        if (std::error_code e = WriteSheetPdf(pages, commandLine.output))
            return fail(kExitFailure, "cannot write " + commandLine.output + ": " + e.message());
    } catch (const std::exception& e) {
        // A picture of the installation that is missing or damaged.
        return fail(kExitFailure, std::string("cannot make the sheet: ") + e.what());
    }
    return 0;
}

}  // namespace numi

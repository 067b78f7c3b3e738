#include <clocale>
#include <cstdio>
#include <stdexcept>

#include "app/command_line.h"
#include "app/form_registry.h"
#include "app/places.h"
#include "app/startup.h"
#include "menu/main_menu.h"
#include "services/settings_store.h"
#include "services/shared_state.h"
#include "platform/end_request.h"
#include "platform/files.h"
#include "services/language_catalogue.h"
#include "platform/paths.h"
#include "app/start_screen.h"
#include "app/worksheet_command.h"
#include "app/class_command.h"
#include "app/report_command.h"
#include "toolkit/application.h"
#include "toolkit/message_box.h"
#include "toolkit/text.h"

int main(int argc, char** argv) {
    using namespace numi;
    // The command line, then this copy's content and the place of its settings (per user when
    // installed): --help and a mistyped option answer before any window opens.
    CommandLine commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (std::optional<int> status = AnswerWithoutRunning(commandLine, "numi")) return *status;
    // A worksheet is made without a window, so that it can be made where there is no screen.
    if (commandLine.action == CommandLine::Action::Worksheet) return MakeWorksheetFile(commandLine, "numi");
    if (commandLine.action == CommandLine::Action::Report) return MakeReportFile(commandLine, "numi");
    if (commandLine.action == CommandLine::Action::ClassServerSetup) return SetUpClassServerCommand(commandLine);
    if (commandLine.action == CommandLine::Action::ClassReport) return MakeClassReportFile(commandLine);
    if (commandLine.action == CommandLine::Action::ClassAdd) return AddClassCommand(commandLine);
    // Before any thread starts (the sound's, the window system's), so that all of them leave the
    // system's request to end to ours. The commands above keep the usual signals: Ctrl+C stops
    // a class command waiting for its server, as it stops any command.
    WatchEndRequests([] {
        if (Application::Exists()) Application::Get().RequestEnd();
    });
    PlacesReport places = SetUpPlaces(ExecutableDir(), ReadUserEnvironment(), RunKind::Window, commandLine.language);
    if (!places.fatal.empty()) {
        std::fprintf(stderr, "numi: %s\n", places.fatal.c_str());
        return commandLine.language.empty() ? 1 : kExitUsage;
    }
    Services().Locale = ReadLocaleVariables();
    if (!places.settingsWarning.empty())
        std::fprintf(stderr, "numi: settings will not be kept: %s\n", places.settingsWarning.c_str());
    if (!places.settingsAside.empty())
        std::fprintf(stderr, "numi: the settings file was too large to read; it was put aside as %s\n",
                     places.settingsAside.string().c_str());
    // Dates in the activity log follow the user's own formats.
    std::setlocale(LC_TIME, "");
    // Saves cut short by a crash or a power cut leave their temporary files beside the settings.
    if (Services().SettingsKept) RemoveStaleTemporaries(SettingsPath());
    try {
        // The window first: a child who starts numi sees it at once, and the sound device (which
        // can take a while to answer) and the fonts are made ready while it is on the screen.
        Application app(std::make_unique<RealClock>(), std::make_unique<WindowDisplay>(commandLine.windowed));
        // A request that came while the window was being opened had nothing to reach yet.
        if (EndRequestArrived()) app.RequestEnd();
        RegisterFontDirectory(ResolveNoCase(Services().ProgramDir, "fonts"));
        if (!AnyFontAvailable())
            throw std::runtime_error("no font can be found, neither in " +
                                     ResolveNoCase(Services().ProgramDir, "fonts").string() +
                                     " nor on the system (install fonts-liberation2)");
        if (std::string note = SettingsNote(places); !note.empty()) {
            ShowMessageBox(note, "numi", MessageIcon::Warning);
            // Asked to end while the note was up (a logout): nothing has started yet.
            if (app.Terminated()) return 0;
        }
        Services().Sound = std::make_unique<MixerSoundOutput>();
        app.WordError = ErrorMessageFor;
        app.OnQuitRequest = AnswerQuitRequest;
        app.OnEndRequest = AnswerEndRequest;
        WatchDisplayLoss(AnswerDisplayLoss);
        int rc = RunProgram(app, RegistryFactories());
        // The sending thread stops (its call in flight bounded by the time-outs) before the
        // progress file it reads is closed.
        Services().Uplink.reset();
        DestroyForms();
        return rc;
    } catch (const std::exception& e) {
        // Not even a window could be opened: there is nowhere else to say it, and whoever started
        // numi (a desktop launcher, a script) learns from the exit status that it did not run.
        std::fprintf(stderr, "numi: %s\n", e.what());
        DestroyForms();
        return 1;
    }
}

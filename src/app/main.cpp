#include <clocale>
#include <cstdio>

#include "app/form_registry.h"
#include "app/startup.h"
#include "menu/main_menu.h"
#include "services/settings_store.h"
#include "services/shared_state.h"
#include "platform/end_request.h"
#include "platform/files.h"
#include "services/language_catalogue.h"
#include "platform/paths.h"
#include "app/start_screen.h"
#include "toolkit/application.h"
#include "toolkit/text.h"

int main(int, char**) {
    using namespace numi;
    // Before any thread starts (the sound's, the window system's), so that all of them leave the
    // system's request to end to ours.
    WatchEndRequests([] {
        if (Application::Exists()) Application::Get().RequestEnd();
    });
    // Dates in the activity log follow the user's own formats.
    std::setlocale(LC_TIME, "");
    State().ProgramDir = ExecutableDir();
    // Saves cut short by a crash or a power cut leave their temporary files beside the settings.
    RemoveStaleTemporaries(SettingsPath(State()));
    try {
        // The window first: a child who starts numi sees it at once, and the sound device (which
        // can take a while to answer) and the fonts are made ready while it is on the screen.
        Application app(std::make_unique<RealClock>(), std::make_unique<WindowDisplay>());
        RegisterFontDirectory(ResolveNoCase(State().ProgramDir, "fonts"));
        State().Sound = std::make_unique<MixerSoundOutput>();
        app.WordError = ErrorMessageFor;
        app.OnQuitRequest = AnswerQuitRequest;
        app.OnEndRequest = AnswerEndRequest;
        int rc = RunProgram(app, RegistryFactories());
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

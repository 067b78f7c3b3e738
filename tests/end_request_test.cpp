// The system's request to end, as logging out sends it: SIGTERM to the process, wherever the child
// is in numi.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/form_registry.h"
#include "app/startup.h"
#include "exercises/exercise_form.h"
#include "extras/print_dialog.h"
#include "extras/print_screen.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "platform/end_request.h"
#include "services/settings_store.h"
#include "services/shared_state.h"

namespace numi {
namespace {

struct Screen {
    const char* name;
    // Opens the screen as a child would have it open (modally over the menu), or nothing.
    std::function<void()> open;
};

const Screen kScreens[] = {
    {"menu", nullptr},
    {"exercise", [] { Forms().Form_liczenie_1_10->ShowModal(); }},
    {"help", [] { Forms().Form_pomoc->ShowModal(); }},
    {"print dialog",
     [] {
         auto* print = static_cast<TfrmDrukuj*>(Forms().frmDrukuj);
         print->Show();
         print->PrintDialog->Prepare(PrintQueues{}, print->PrintHeading());
         print->PrintDialog->ShowModal();
     }},
};

// Runs body in a child process (the signals it blocks and the thread that waits for them stay
// there); its exit code, or -1 when it did not exit by itself within the time.
int RunInChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) _exit(body());
    for (int waited = 0; waited < 600; ++waited) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(50 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Each screen: a setting changed in this session (not yet saved), SIGTERM two seconds in; the
// message loop ends within a second of the program's time and the settings file holds the change.
TEST(EndRequestTest, SigtermEndsNumiFromAnyScreenWithItsSettingsSaved) {
    for (const Screen& screen : kScreens) {
        int rc = RunInChild([&] {
            WatchEndRequests([] {
                if (Application::Exists()) Application::Get().RequestEnd();
            });
            test::AllForms r;
            Application& app = r.h.app();
            app.OnEndRequest = AnswerEndRequest;
            CurrentSettings().QuestionCount = 17;
            CurrentSettings().LoggingOn = true;
            Services().Texts["oth/logi2"] = "left early";
            int64_t t = r.h.clock().NowMs(), signalledAt = -1;
            if (screen.open) r.h.At(t + 100, screen.open);
            r.h.At(t + 2000, [&] {
                signalledAt = r.h.clock().NowMs();
                kill(getpid(), SIGTERM);
                // The request crosses from the signal's thread: the program's time waits for it.
                for (int i = 0; i < 1000 && !app.EndRequested(); ++i) usleep(1000);
            });
            app.Run(*r.menu);
            if (signalledAt < 0) return 10;
            if (r.h.clock().NowMs() - signalledAt > 1000) return 11;
            if (!app.Terminated()) return 12;
            std::string saved = test::ReadFile(SettingsPath());
            if (saved.find("liczba_pytan=17") == std::string::npos) return 13;
            // A run cut short by the request is closed in the log as a child's leaving closes it.
            bool closed = !test::LogLines().empty() && test::LogLines().back().find("left early") != std::string::npos;
            if (closed != (std::string(screen.name) == "exercise")) return 14;
            return 0;
        });
        EXPECT_EQ(rc, 0) << screen.name << " (10: no signal sent, 11: too late, 12: still running, 13: not saved, 14: log)";
    }
}

// A message numi shows while it starts, and how to bring it about.
struct StartupMessage {
    const char* name;
    std::string settings;
    std::function<void(HeadlessDisplay&)> screen;
};

// Each message that can come up while numi starts: SIGTERM while it is up ends the program
// (the forms still to be made are not made, the message loop never begins) and the settings are
// saved with what was changed before it.
TEST(EndRequestTest, SigtermDuringAStartupMessageEndsNumiWithItsSettingsSaved) {
    const StartupMessage messages[] = {
        // While the menu is made: its catalogue cannot be found.
        {"no catalogue", "[inne]\r\nLanguage=nowhere\r\n", nullptr},
        // When the first screen shows: the screen cannot be switched.
        {"display mode", "[inne]\r\nLanguage=english\r\nRozdzielczoscPulpitu=0\r\n",
         [](HeadlessDisplay& d) {
             d.current = {1024, 768, 32, 60};
             d.modes = {{1024, 768, 32, 60}, {800, 600, 32, 60}};
             d.switchFails = true;
         }},
    };
    for (const StartupMessage& message : messages) {
        int rc = RunInChild([&] {
            WatchEndRequests([] {
                if (Application::Exists()) Application::Get().RequestEnd();
            });
            test::HeadlessApp h;
            test::CurrentDirFixture cwd;
            test::ProgramDirFixture program;
            std::filesystem::create_directory_symlink(test::InstallDir() / "LANGUAGE", cwd.dir() / "LANGUAGE");
            std::filesystem::create_directory_symlink(test::InstallDir() / "vocal", cwd.dir() / "vocal");
            test::WriteFile(program.data() / "numi.ini", message.settings);
            test::ResetState();
            Services().ProgramDir = program.dir();
            if (message.screen) message.screen(h.display());
            Application& app = h.app();
            app.OnEndRequest = AnswerEndRequest;
            int64_t signalledAt = -1;
            // Looks for the message every 20 ms of the program's time, for ten seconds.
            for (int64_t t = 20; t <= 10000; t += 20)
                h.At(t, [&] {
                    Form* top = app.TopForm();
                    if (signalledAt >= 0 || !top || top->Name() != "MessageBox") return;
                    signalledAt = h.clock().NowMs();
                    CurrentSettings().QuestionCount = 17;
                    kill(getpid(), SIGTERM);
                    for (int i = 0; i < 1000 && !app.EndRequested(); ++i) usleep(1000);
                });
            int status = RunProgram(app, RegistryFactories());
            const bool menuUp = Forms().Form_menu_glowne && Forms().Form_menu_glowne->IsShown();
            DestroyForms();
            if (signalledAt < 0) return 10;
            if (h.clock().NowMs() - signalledAt > 1000) return 11;
            if (status != 0 || !app.Terminated()) return 12;
            if (test::ReadFile(SettingsPath()).find("liczba_pytan=17") == std::string::npos) return 13;
            return menuUp ? 14 : 0;
        });
        EXPECT_EQ(rc, 0) << message.name
                         << " (-1: still running, 10: no message, 11: too late, 12: not ended, 13: not saved, 14: menu up)";
    }
}

}  // namespace
}  // namespace numi

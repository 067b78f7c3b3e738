#include "app/startup.h"

#include <malloc.h>

#include <cstdio>

#include "app/splash.h"
#include "app/start_screen.h"
#include "exercises/exercise_form.h"
#include "menu/main_menu.h"
#include "services/language_catalogue.h"
#include "services/settings_store.h"
#include "toolkit/application.h"
#include "toolkit/errors.h"
#include "toolkit/message_box.h"
#include "toolkit/timer.h"

namespace numi {

namespace {

// No messages are handled while the forms are created, so the splash is drawn by hand. Drawing
// it more often than a screen refreshes only slows the start-up down.
void RepaintSplash(TForm_splash& splash, bool last) {
    Application& app = Application::Get();
    int64_t now = app.GetClock().NowMs();
    if (!last && now - splash.lastDrawnMs < 16) return;
    splash.lastDrawnMs = now;
    app.Repaint();
}

// The first picture that fails after a start is named once, in the chosen language, when the
// message pump next runs: never from inside the form or the drawing that asked for it, and at
// start-up over the first screen rather than behind the splash.
class PictureFailureNotice {
public:
    PictureFailureNotice() {
        timer_.OnTimer = [this] {
            timer_.SetEnabled(false);
            std::string text;
            text.swap(pending_);
            if (!text.empty()) ShowMessageBox(text, "numi", MessageIcon::Warning);
        };
        WatchPictureFailures([this](const PictureError& e) {
            if (told_) return;
            told_ = true;
            pending_ = ErrorMessageFor(e);
            if (running_) timer_.SetEnabled(true);
        });
    }
    ~PictureFailureNotice() { WatchPictureFailures(nullptr); }
    PictureFailureNotice(const PictureFailureNotice&) = delete;
    PictureFailureNotice& operator=(const PictureFailureNotice&) = delete;
    // From now on the pump runs: a failure noticed during start-up is shown then.
    void Running() {
        running_ = true;
        if (!pending_.empty()) timer_.SetEnabled(true);
    }

private:
    Timer timer_{1};
    std::string pending_;
    bool told_ = false;
    bool running_ = false;
};

}  // namespace

void AdvanceSplash(TForm_splash& splash, int formNumber, int formTotal) {
    if (formNumber == formTotal) {
        splash.Postep_ladowania->SetProgress(100);
    } else {
        if (formNumber == 7) {
            splash.Label_wersja->SetVisible(true);
            RepaintSplash(splash, false);
        }
        splash.Postep_ladowania->AddProgress(4);
        if (formNumber == 5) splash.Label_wersja->SetVisible(true);
    }
    RepaintSplash(splash, formNumber == formTotal);
}

int RunProgram(Application& app, const std::vector<FormFactory>& factories) {
    // Pictures are decoded into buffers of megabytes that live a moment. Left to itself the heap
    // raises its threshold for mapping such buffers after the first is freed, and then keeps
    // their memory once they are gone; a fixed threshold gives each one back when it goes.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    PictureFailureNotice pictureNotice;
    try {
        app.SetTitle("numi");
        Form* mainForm = nullptr;
        Form* handedOverTo = nullptr;
        {
            TForm_splash splash;
            splash.Postep_ladowania->SetProgress(0);
            splash.Label_wersja->SetCaption(kVersionText);
            splash.Show();
            app.Repaint();
            int total = static_cast<int>(factories.size());
            for (int i = 0; i < total; ++i) {
                Form* created = factories[i].create();
                if (!mainForm) mainForm = created;
                else if (!handedOverTo) handedOverTo = created;
                AdvanceSplash(splash, i + 1, total);
                // Asked to end while a form was made (a message it showed was up): the rest
                // would only be made to be destroyed, while the session waits for us.
                if (app.EndRequested()) break;
            }
        }
        // Each screen decodes its pictures when it is first shown; the one the first screen
        // hands over to (the menu) has them ready before the first key can ask for it, without
        // holding back the first screen's frame.
        if (handedOverTo) app.BeforeNextInput([handedOverTo] { handedOverTo->LoadPictures(); });
        // Making the screens leaves freed buffers in the heap that nothing will reuse for long;
        // they go back to the system rather than count against the program.
        malloc_trim(0);
        app.SleepMs(kPauseAfterStartupMs);
        pictureNotice.Running();
        if (mainForm) app.Run(*mainForm);
        if (app.EndRequested()) {
            // Every loop has ended; the menu's own closing saves, lets the sound go and gives the
            // desktop its resolution back.
            FormRegistry& f = Forms();
            if (f.Form_menu_glowne && f.Form_menu_glowne->IsShown()) f.Form_menu_glowne->Close();
            else if (f.Form_poczatkowe && f.Form_poczatkowe->IsShown()) f.Form_poczatkowe->Close();
        }
    } catch (const WaitingForever&) {
        throw;
    } catch (const std::exception& e) {
        // No picture does this (they stand as placeholders): what is left is a program that
        // cannot run, and whoever started it learns so from the status.
        app.ShowException(e);
        std::fprintf(stderr, "numi: %s\n", e.what());
        app.GetDisplay().Minimise();
        return 1;
    }
    app.GetDisplay().Minimise();
    return 0;
}

namespace {

void SaveSettingsAtTheEnd() {
    if (std::error_code error = SaveCurrentSettings())
        std::fprintf(stderr, "numi: cannot save %s: %s\n", SettingsPath().string().c_str(), error.message().c_str());
}

// A run in progress ends as a child's leaving ends it, so its log says so.
void LeaveRunningExercises() {
    std::vector<Form*> shown = Application::Get().ShownForms();
    for (Form* form : shown)
        if (auto* exercise = dynamic_cast<ExerciseForm*>(form)) exercise->Leave();
}

}  // namespace

void AnswerEndRequest() {
    LeaveRunningExercises();
    SaveSettingsAtTheEnd();
}

void AnswerDisplayLoss() {
    // The settings first: leaving an exercise may reach for the display that is gone, and that
    // ends the program where it stands.
    SaveSettingsAtTheEnd();
    LeaveRunningExercises();
}

void AnswerQuitRequest() {
    Application& app = Application::Get();
    // A child's stray Alt+F4 in an exercise must not end the whole program.
    if (auto* exercise = dynamic_cast<ExerciseForm*>(app.TopForm())) {
        exercise->FormKeyDown(SDLK_ESCAPE);
        return;
    }
    // Over a dialog (the sound settings, the summary, help) it closes that dialog, as the window
    // system's close does to the window in front, and what lay under it goes on.
    if (Form* top = app.TopForm(); top && top->IsModal()) {
        top->Close();
        return;
    }
    FormRegistry& f = Forms();
    if (f.Form_menu_glowne && f.Form_menu_glowne->IsShown()) f.Form_menu_glowne->Close();
    else if (f.Form_poczatkowe) f.Form_poczatkowe->Close();
    else app.Terminate();
}

}  // namespace numi

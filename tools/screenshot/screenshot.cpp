// Renders one screen of numi, without a window, to a PNG:
//   numi_screenshot [--size WxH] [--at MS] INSTALL_DIR FORM_NAME OUT.png [KEY ...]
// FORM_NAME is a form of the registry (Form_menu_glowne, Form_liczenie_1_10, ...), Form_splash, or
// PrintDialog (the print screen's dialog with the queues of the machine's print service).
// The keys (SDL key names such as F2 or Escape) are pressed on the form first, as a person would;
// where a key starts something that runs until a person stops it (F7's credits on the menu), the
// picture is taken three seconds into it, or --at milliseconds (the end of the credits, their
// libraries, are two minutes in).
// --size draws it as a screen of that many pixels would show it (800x600 unless given).
// --progress FILE shows the children and history of that progress file (none: one child).
// --after MS (the same as --at) takes the picture that long after the last key.
// --summary RIGHT/ASKED/CREATURE shows Form_podsumowanie as the end of a run with that many
// questions right at the first try, on creature 1..30's scene (0: the labyrinth's animal).
// A key written as click:X,Y is a click at that point of the 800 x 600 design.
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/form_registry.h"
#include "app/splash.h"
#include "app/startup.h"
#include "services/screen_host.h"
#include "extras/print_dialog.h"
#include "services/language_catalogue.h"
#include "services/shared_state.h"
#include "platform/paths.h"
#include "toolkit/application.h"
#include "toolkit/display.h"
#include "toolkit/form.h"
#include "toolkit/picture.h"
#include "toolkit/text.h"

int main(int argc, char** argv) {
    using namespace numi;
    Size window{kDesignWidth, kDesignHeight};
    if (argc > 2 && std::string(argv[1]) == "--size") {
        if (std::sscanf(argv[2], "%dx%d", &window.w, &window.h) != 2 || window.w < 1 || window.h < 1 ||
            window.w > 8192 || window.h > 8192) {
            std::fprintf(stderr, "%s: --size wants WIDTHxHEIGHT, such as 1920x1080\n", argv[0]);
            return 2;
        }
        argv += 2, argc -= 2;
    }
    // --at and --after are one option: how long after the keys the picture is taken.
    int64_t afterMs = 3000;
    bool atGiven = false;
    if (argc > 2 && (std::string(argv[1]) == "--at" || std::string(argv[1]) == "--after")) {
        afterMs = std::atoll(argv[2]);
        atGiven = true;
        if (afterMs < 1 || afterMs > 3600000) {
            std::fprintf(stderr, "%s: %s wants milliseconds, 1 to 3600000\n", argv[0], argv[1]);
            return 2;
        }
        argv += 2, argc -= 2;
    }
    if (argc > 2 && std::string(argv[1]) == "--progress") {
        Services().ProgressFile = std::filesystem::absolute(argv[2]);
        argv += 2, argc -= 2;
    }
    int summaryRight = -1, summaryAsked = 0, summaryCreature = 0;
    if (argc > 2 && std::string(argv[1]) == "--summary") {
        if (std::sscanf(argv[2], "%d/%d/%d", &summaryRight, &summaryAsked, &summaryCreature) != 3 || summaryCreature < 0 ||
            summaryCreature > 30) {
            std::fprintf(stderr, "%s: --summary wants RIGHT/ASKED/CREATURE, such as 8/10/7\n", argv[0]);
            return 2;
        }
        argv += 2, argc -= 2;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s [--size WxH] [--at MS] [--progress FILE] INSTALL_DIR FORM_NAME OUT.png [KEY ...]\n",
                     argv[0]);
        return 2;
    }
    std::string name = argv[2];
    std::filesystem::path out = std::filesystem::absolute(argv[3]);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Services().ProgramDir = std::filesystem::absolute(argv[1]);
    // Languages and voices are found from the current directory, as when numi is started.
    std::filesystem::current_path(Services().ProgramDir);
    Services().Sound = std::make_unique<MixerSoundOutput>();
    RegisterFontDirectory(ResolveNoCase(Services().ProgramDir, "fonts"));
    int rc = 0;
    {
        auto virtualClock = std::make_unique<VirtualClock>();
        VirtualClock& clock = *virtualClock;
        Application app(std::move(virtualClock), std::make_unique<HeadlessDisplay>(window));
        app.SetTitle("numi");
        bool taken = false;
        cairo_status_t written = CAIRO_STATUS_SUCCESS;
        auto take = [&] {
            if (taken) return;
            taken = true;
            written = cairo_surface_write_to_png(app.Frame(), out.c_str());
        };
        try {
            std::unique_ptr<TForm_splash> splash;
            std::unique_ptr<TPrintDialog> dialog;
            if (name == "PrintDialog") {
                LoadLanguage(ResolveNoCase(ResolveNoCase(Services().ProgramDir, "LANGUAGE"), "english"));
                dialog = std::make_unique<TPrintDialog>();
                dialog->Prepare(ListPrintQueues(), Message("print1"));
                dialog->Show();
            } else if (name == "Form_splash") {
                // As it looks half-way through start-up.
                splash = std::make_unique<TForm_splash>();
                splash->Label_wersja->SetCaption(kVersionText);
                for (int i = 1; i <= 10; ++i) AdvanceSplash(*splash, i, 21);
                splash->Show();
            } else {
                for (const FormFactory& f : RegistryFactories()) f.create();
                Form* target = nullptr;
                for (const auto& form : Forms().owned)
                    if (form->Name() == name) target = form.get();
                if (!target) throw std::runtime_error("no form named " + name);
                if (summaryRight >= 0) {
                    RunState& run = CurrentRun();
                    run.RightFirstTime = summaryRight;
                    run.QuestionsAsked = summaryAsked;
                    run.MistakeCount = summaryAsked - summaryRight;
                    run.Exercise = "Form_liczenie_1_10";
                    run.CreatureFile = (summaryCreature == 0
                                            ? Services().ResourcePath("zwierz.numi")
                                            : Services().DataPath("stworek" + std::to_string(summaryCreature) + ".numi"))
                                           .string();
                    Screens().SetSummaryBackground(Services().DataPath("tlo_pods" + std::to_string(summaryCreature) + ".numi"));
                }
                target->Show();
            }
            // Without keys, --at still lets the screen run that long (the title's cards and words).
            if (argc == 4 && atGiven) {
                clock.ScheduleCall(clock.NowMs() + afterMs, [&] {
                    take();
                    app.Terminate();
                });
                app.WaitMs(afterMs + 100);
            }
            for (int i = 4; i < argc; ++i) {
                std::string key = argv[i];
                int x = 0, y = 0;
                if (std::sscanf(key.c_str(), "click:%d,%d", &x, &y) == 2) {
                    Point at = DesignToWindow(app.Box(), x + 0.5, y + 0.5);
                    SDL_Event e{};
                    e.type = SDL_MOUSEMOTION;
                    e.motion.x = at.x;
                    e.motion.y = at.y;
                    SDL_PushEvent(&e);
                    e = SDL_Event{};
                    e.type = SDL_MOUSEBUTTONDOWN;
                    e.button.button = SDL_BUTTON_LEFT;
                    e.button.state = SDL_PRESSED;
                    e.button.x = at.x;
                    e.button.y = at.y;
                    SDL_PushEvent(&e);
                    e.type = SDL_MOUSEBUTTONUP;
                    e.button.state = SDL_RELEASED;
                    SDL_PushEvent(&e);
                } else {
                    SDL_Event e{};
                    e.type = SDL_KEYDOWN;
                    e.key.keysym.sym = SDL_GetKeyFromName(key.c_str());
                    if (e.key.keysym.sym == SDLK_UNKNOWN) throw std::runtime_error("no key named " + key);
                    SDL_PushEvent(&e);
                }
                if (i == argc - 1)
                    clock.ScheduleCall(clock.NowMs() + afterMs, [&] {
                        take();
                        app.Terminate();
                    });
                app.ProcessMessages();
            }
            // What the keys started (an answer's steps, the credits) plays on until the picture.
            if (argc > 4) app.WaitMs(afterMs + 100);
            app.ProcessMessages();
            take();
            if (written != CAIRO_STATUS_SUCCESS) throw std::runtime_error(std::string("cannot write ") + argv[3]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "numi_screenshot: %s\n", e.what());
            rc = 1;
        }
        DestroyForms();
    }
    return rc;
}

// numi's performance figures: start-up work, peak memory, CPU while idle and while waiting.
// With DISPLAY set it uses a real window (run it under Xvfb); otherwise SDL's dummy screen.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <memory>

#include "app/form_registry.h"
#include "app/worksheet_kinds.h"
#include "extras/print_screen.h"
#include "extras/worksheet_pages.h"
#include "services/language_catalogue.h"
#include "formats/metafile.h"
#include "formats/rtf_reader.h"
#include "platform/files.h"
#include "app/start_screen.h"
#include "menu/main_menu.h"
#include "exercises/exercise_form.h"
#include "app/startup.h"
#include "services/run_protocol.h"
#include "services/progress_keeper.h"
#include "services/shared_state.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/rich_text.h"
#include "toolkit/text.h"

namespace {

using Steady = std::chrono::steady_clock;

double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuSeconds(int who = RUSAGE_SELF) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The real clock, keeping count of the plain pauses (taken out of the start-up) and of how often
// the program woke from waiting.
class CountingClock : public numi::RealClock {
public:
    void SleepMs(int ms) override {
        auto t = Steady::now();
        RealClock::SleepMs(ms);
        slept += Steady::now() - t;
    }
    void IdleUntil(int64_t deadlineMs) override {
        RealClock::IdleUntil(deadlineMs);
        ++wakeUps;
    }
    Steady::duration slept{};
    long wakeUps = 0;
};

// The window, noting when its first frame reached the screen, and when a frame first showed the
// screen being waited for.
class TimedWindow : public numi::WindowDisplay {
public:
    void Present(const cairo_region_t* changed) override {
        WindowDisplay::Present(changed);
        if (firstShown == Steady::time_point{}) firstShown = Steady::now();
        if (awaited && awaited->IsShown()) {
            awaitedShown = Steady::now();
            awaited = nullptr;
        }
    }
    Steady::time_point firstShown{};
    const numi::Form* awaited = nullptr;
    Steady::time_point awaitedShown{};
};

// A click as the window system delivers it, in the middle of a control.
void ClickOn(numi::Control& c) {
    using namespace numi;
    Rect r = c.FormBounds();
    Form* f = c.OwnerForm();
    Point p = DesignToWindow(Application::Get().Box(), f->Left() + r.x + r.w / 2 + 0.5, f->Top() + r.y + r.h / 2 + 0.5);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = p.x;
    e.motion.y = p.y;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = p.x;
    e.button.y = p.y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// How often the program's other threads (the sound's above all) were woken: their context
// switches, summed from /proc.
long OtherThreadsSwitches() {
    namespace fs = std::filesystem;
    long total = 0;
    std::string self = std::to_string(getpid());
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
        if (task.path().filename() == self) continue;
        if (FILE* f = std::fopen((task.path() / "status").c_str(), "r")) {
            char line[256];
            long n = 0;
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &n) == 1 ||
                    std::sscanf(line, "nonvoluntary_ctxt_switches: %ld", &n) == 1)
                    total += n;
            std::fclose(f);
        }
    }
    return total;
}

// The machine's load when a figure was taken (other work on it slows every figure down).
std::string LoadNow() {
    double one = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &one) != 1) one = 0;
        std::fclose(f);
    }
    char text[32];
    std::snprintf(text, sizeof text, "[load %.2f]", one);
    return text;
}

double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024.0) / 1024.0;
}

// Timers that run one after the other, each once, as the benchmark's script.
class Script {
public:
    void Then(int afterMs, std::function<void()> step) { steps_.push_back({afterMs, std::move(step)}); }
    void Start() { Next(); }

private:
    void Next() {
        if (at_ >= steps_.size()) return;
        timer_ = std::make_unique<numi::Timer>(steps_[at_].afterMs);
        timer_->OnTimer = [this] {
            timer_->SetEnabled(false);
            auto step = std::move(steps_[at_++].step);
            step();
            Next();
        };
        timer_->SetEnabled(true);
    }
    struct Step {
        int afterMs;
        std::function<void()> step;
    };
    std::vector<Step> steps_;
    size_t at_ = 0;
    std::unique_ptr<numi::Timer> timer_;
};

}  // namespace

int main() {
    using namespace numi;
    auto processStart = Steady::now();
    bool window = std::getenv("DISPLAY") != nullptr;
    if (!window) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Services().ProgramDir = NUMI_INSTALL_DIR;
    // Languages, voices and the activity log live in the current folder: a folder of the
    // benchmark's own, so that nothing it writes lands in the checkout.
    namespace fs = std::filesystem;
    char folder[] = "/tmp/numi-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    for (const char* shared : {"LANGUAGE", "vocal"}) fs::create_directory_symlink(Services().ProgramDir / shared, fs::path(folder) / shared);
    fs::current_path(folder);
    auto clock = std::make_unique<CountingClock>();
    CountingClock* counting = clock.get();
    std::unique_ptr<Display> display;
    TimedWindow* timed = nullptr;
    auto windowStart = Steady::now();
    if (window) {
        auto w = std::make_unique<TimedWindow>();
        timed = w.get();
        display = std::move(w);
    } else {
        display = std::make_unique<HeadlessDisplay>();
    }
    double windowMs = Ms(Steady::now() - windowStart);
    double windowOnScreenMs = Ms(Steady::now() - processStart);
    Size screen = display->WindowSize();
    Application app(std::move(clock), std::move(display));
    // As the program starts: the window, then the fonts and the sound.
    RegisterFontDirectory(Services().ProgramDir / "fonts");
    Services().Sound = std::make_unique<MixerSoundOutput>();

    // The first message the loop handles marks the end of start-up.
    Steady::time_point loopReached{};
    app.OnQuitRequest = [&] {
        if (loopReached == Steady::time_point{}) loopReached = Steady::now();
        app.Terminate();
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    RunProgram(app, RegistryFactories());
    double startupMs = Ms(loopReached - processStart) - Ms(counting->slept);
    std::string startupLoad = LoadNow();
    double onScreenMs = timed ? Ms(timed->firstShown - processStart) : 0;

    // The title as a child sees it: its first card slides in from two seconds after the start
    // screen appears. Then a key takes it to the main menu, which is left idle, then in a pause
    // that keeps handling input, as the exercises make between answers.
    Form& main = *Forms().Form_poczatkowe;
    double titleCpu = 0, idleCpu = 0, waitCpu = 0, idleWakeUps = 0, menuMb = 0, soundWakeUps = 0, silentWakeUps = 0;
    std::string titleLoad, idleLoad, waitLoad, silentLoad;
    double cpu0 = 0;
    Steady::time_point wall0;
    long wake0 = 0, other0 = 0;
    auto begin = [&] {
        cpu0 = CpuSeconds();
        wall0 = Steady::now();
        wake0 = counting->wakeUps;
        other0 = OtherThreadsSwitches();
    };
    auto otherPerSecond = [&] { return (OtherThreadsSwitches() - other0) / (Ms(Steady::now() - wall0) / 1000); };
    auto share = [&] { return (CpuSeconds() - cpu0) / (Ms(Steady::now() - wall0) / 1000) * 100; };
    Script script;
    script.Then(2500, begin);
    script.Then(4000, [&] {
        titleCpu = share();
        titleLoad = LoadNow();
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_SPACE;
        SDL_PushEvent(&key);
    });
    // The first half second draws the menu; the idle time is measured after it.
    script.Then(500, begin);
    script.Then(3000, [&] {
        idleCpu = share();
        // The script's own timer woke the program once.
        idleWakeUps = std::max(0.0, (counting->wakeUps - wake0 - 1) / (Ms(Steady::now() - wall0) / 1000));
        soundWakeUps = otherPerSecond();
        idleLoad = LoadNow();
        menuMb = ResidentMb();
        begin();
        app.WaitMs(3000);
        waitCpu = share();
        waitLoad = LoadNow();
        // The menu with its tune stopped: nothing is to be heard.
        Services().Sound->Stop();
    });
    // The sound lets its device go after a second of silence.
    script.Then(1500, begin);
    script.Then(3000, [&] {
        silentWakeUps = otherPerSecond();
        silentLoad = LoadNow();
    });
    // A child opens "adding numbers" from its panel: from the click to the exercise's first frame
    // on the window, the first time (its pictures decoded then) and again after going back.
    auto* menu = static_cast<TForm_menu_glowne*>(Forms().Form_menu_glowne);
    Form* adding = Forms().Form_dodawanie_odejmowanie2;
    Steady::time_point clickAt{};
    std::vector<double> launchMs;
    std::string launchLoad;
    for (int round = 0; round < 2; ++round) {
        script.Then(500, [&] {
            menu->Panel_dodawanie->SetVisible(true);
            app.Repaint();
        });
        script.Then(300, [&] {
            if (timed) timed->awaited = adding;
            clickAt = Steady::now();
            ClickOn(*menu->Panel_dodawanie->FindByName("Btn_d2"));
        });
        script.Then(1500, [&] {
            if (timed && timed->awaited == nullptr) launchMs.push_back(Ms(timed->awaitedShown - clickAt));
            launchLoad = LoadNow();
            adding->Close();
        });
    }
    script.Then(500, [&] { app.Terminate(); });
    script.Start();
    app.Run(main);

    // A full exercise screen (the counting exercise with all forty pictures and frames) drawn
    // whole and shown on the window.
    ExerciseForm* exercise = Forms().Form_liczenie_1_10;
    exercise->Show();
    for (int k = 1; k <= 40; ++k) exercise->FindByName("Image" + std::to_string(k))->SetVisible(true);
    for (int k = 1; k <= 40; ++k) exercise->FindByName("Image_ramka" + std::to_string(k))->SetVisible(true);
    app.Repaint();
    const int frames = 50;
    auto msPerFrame = [&](const std::function<void()>& frame) {
        auto start = Steady::now();
        for (int i = 0; i < frames; ++i) frame();
        return Ms(Steady::now() - start) / frames;
    };
    double drawMs = msPerFrame([&] {
        app.Invalidate();
        app.Repaint();
    });
    // As a screen of its own is drawn when it is shown: the bars beside it stay as they are.
    double screenMs = msPerFrame([&] {
        app.InvalidateScreen();
        app.Repaint();
    });
    // The same frames drawn but not sent: what is left is the window system's copy.
    double composeMs = msPerFrame([&] { app.Frame(); });
    std::string drawLoad = LoadNow();
    // The creature's walk after a right answer, as the child sees it (the first step alone, then
    // steps two at a time 20 ms apart, each drawn and shown): the answer's own part (up to the
    // first step on the screen), the CPU of a step, and the share of a core the whole walk takes.
    // The frames just drawn and not sent left the whole window to be sent: it is sent before the
    // answer, as the screen the child answers on is already shown.
    app.Repaint();
    CurrentRun().CreatureX = kCreatureStart;
    double walkCpu0 = CpuSeconds(), walkDrawCpu0 = CpuSeconds(RUSAGE_THREAD);
    auto walkStart = Steady::now();
    CreatureWalk walk = BeginCreatureWalk(1);
    StepCreature(*exercise, walk.creature);
    app.Repaint();
    double firstStepMs = Ms(Steady::now() - walkStart);
    // (The message loop has ended, so the pause between steps is a plain one.)
    for (int left = walk.steps - 1, n = std::min(left, kCreatureStepsTogether); left > 0;
         left -= n, n = std::min(left, kCreatureStepsTogether)) {
        app.SleepMs(n * kCreatureStepMs);
        StepCreature(*exercise, walk.creature, n);
        app.ProcessMessages();
    }
    double walkSeconds = Ms(Steady::now() - walkStart) / 1000;
    double walkShare = (CpuSeconds() - walkCpu0) / walkSeconds * 100;
    // Without the summary's background, decoded on another thread meanwhile.
    double walkDrawCpu = CpuSeconds(RUSAGE_THREAD) - walkDrawCpu0;
    double walkDrawShare = walkDrawCpu / walkSeconds * 100;
    double stepMs = walkDrawCpu * 1000 / walk.steps;
    std::string walkLoad = LoadNow();
    exercise->Hide();

    // A maze picture played as vectors over a full-HD screen, as the labyrinth stretches it.
    Metafile maze = Metafile::Parse(*ReadFileBytes(Services().ProgramDir / "data" / "lab1.numi", FileKind::Picture));
    cairo_surface_t* hd = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
    const int mazeFrames = 200;
    auto mazeStart = Steady::now();
    for (int i = 0; i < mazeFrames; ++i) {
        cairo_t* cr = cairo_create(hd);
        maze.Draw(cr, 0, 0, 1920, 1080);
        cairo_destroy(cr);
    }
    double mazeMs = Ms(Steady::now() - mazeStart) / mazeFrames;
    // As the screen draws it: through the picture, whose pixels are kept after the first drawing.
    Picture mazePicture = Picture::Load(Services().ProgramDir / "data" / "lab1.numi");
    auto firstStart = Steady::now();
    {
        cairo_t* cr = cairo_create(hd);
        mazePicture.Draw(cr, 0, 0, 1920, 1080);
        cairo_destroy(cr);
    }
    double mazeFirstMs = Ms(Steady::now() - firstStart);
    auto againStart = Steady::now();
    for (int i = 0; i < mazeFrames; ++i) {
        cairo_t* cr = cairo_create(hd);
        mazePicture.Draw(cr, 0, 0, 1920, 1080);
        cairo_destroy(cr);
    }
    double mazeAgainMs = Ms(Steady::now() - againStart) / mazeFrames;
    cairo_surface_destroy(hd);

    // Worksheets: sixty questions with the answer page, made and written as a PDF file, for a
    // sheet of words and for the picture sheet (up to 40, the most pictures).
    struct SheetTime {
        const char* kind;
        int range;
        double ms = 0;
        int pages = 0;
        size_t bytes = 0;
    };
    std::vector<SheetTime> sheetTimes = {{"adding", 20}, {"times", 0}, {"counting", 10}, {"counting", 40}};
    for (SheetTime& st : sheetTimes) {
        const WorksheetKind& kind = *FindKind(WorksheetKinds(), st.kind);
        const int runs = 10;
        auto start = Steady::now();
        for (int i = 0; i < runs; ++i) {
            WorksheetSpec spec{st.kind, st.range, false, 60, uint32_t(4711 + i), true};
            SheetPages pages(MakeWorksheet(kind, spec), SheetTextsFor(kind, spec, Message),
                             [](int n) { return Picture::Load(Services().DataPath(std::to_string(n) + ".numi")); });
            fs::path pdf = fs::path(folder) / "sheet.pdf";
            if (WriteSheetPdf(pages, pdf)) return 1;
            st.pages = pages.Count();
            st.bytes = fs::file_size(pdf);
        }
        st.ms = Ms(Steady::now() - start) / runs;
    }
    // The print screen's preview of the picture sheet: the screen drawn again as it stands, and
    // after a new sheet is asked for (the sheet made, laid out and drawn).
    auto* print = static_cast<TfrmDrukuj*>(Forms().frmDrukuj);
    print->Show();
    print->Btn_kartyClick();
    print->ChooseKind(WorksheetKinds().size() - 1);
    app.Repaint();
    double previewMs = msPerFrame([&] {
        app.Invalidate();
        app.Repaint();
    });
    double newSheetMs = msPerFrame([&] {
        print->Btn_nowa->OnClick();
        app.Repaint();
    });
    print->Hide();

    // The child picker of a family of nine, from the moment the start screen hands over to it
    // to its frame on the window: the children read, nine pictures decoded, the screen drawn.
    for (int c = 1; c < 9; ++c) Services().Progress->AddChild("child " + std::to_string(c), c * 11);
    Form* picker = Forms().Form_kto_gra;
    auto pickerStart = Steady::now();
    picker->Show();
    app.Repaint();
    double pickerMs = Ms(Steady::now() - pickerStart);
    picker->Hide();
    // The largest help page the viewer takes (its size limit), read and laid out in the help
    // screen's box: as one paragraph with no line break, as one word with no blank (the worst a
    // page can do) and as a page of ordinary paragraphs.
    struct HelpTime {
        const char* shape;
        std::string paragraph;
        double ms = 0;
    };
    std::vector<HelpTime> helpTimes = {{"one paragraph", "Liczymy razem z biedronk\\'b9 i jej przyjaci\\'f3\\'b3mi "},
                                       {"one unbroken word", "Liczymyrazemzbiedronka"},
                                       {"short paragraphs", "Dodaj dwa do trzech, a potem odejmij jeden.\\par "}};
    RichText* helpBox = static_cast<RichText*>(Forms().Form_pomoc->FindByName("RichEdtPomoc"));
    for (HelpTime& ht : helpTimes) {
        std::string page = "{\\rtf1\\ansi\\ansicpg1250 ";
        const size_t limit = SizeLimit(FileKind::HelpPage);
        while (page.size() + ht.paragraph.size() + 1 <= limit) page += ht.paragraph;
        page += "}";
        auto start = Steady::now();
        helpBox->SetDocument(ReadRtf(page));
        helpBox->ContentHeight();
        cairo_surface_t* box = cairo_image_surface_create(CAIRO_FORMAT_RGB24, helpBox->Width(), helpBox->Height());
        cairo_t* cr = cairo_create(box);
        helpBox->Paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(box);
        ht.ms = Ms(Steady::now() - start);
    }

    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("screen:                   %s, %d x %d\n", window ? "X11 window" : "dummy (no window)", screen.w, screen.h);
    if (window)
        std::printf("window on screen:         %.1f ms after the start (its first frame, the splash, at %.1f ms)\n",
                    windowOnScreenMs, onScreenMs);
    std::printf("start-up work:            %.1f ms (to the message loop, without the %d ms pause) %s\n", startupMs,
                kPauseAfterStartupMs, startupLoad.c_str());
    std::printf("  of which opening the window: %.1f ms (the window system's own round trips)\n", windowMs);
    std::printf("resident memory on the menu: %.1f MB (peak of the whole run %.1f MB) %s\n", menuMb, u.ru_maxrss / 1024.0,
                idleLoad.c_str());
    std::printf("CPU while the title slides: %.2f %% of a core %s\n", titleCpu, titleLoad.c_str());
    std::printf("CPU while idle on the menu: %.2f %% of a core, %.2f wake-ups a second beyond its timers %s\n", idleCpu,
                idleWakeUps, idleLoad.c_str());
    std::printf("other threads' wake-ups on the menu: %.2f a second with its tune, %.2f with nothing playing %s\n",
                soundWakeUps, silentWakeUps, silentLoad.c_str());
    if (launchMs.size() == 2)
        std::printf("a launcher click to its exercise on screen: %.1f ms the first time, %.1f ms again %s\n", launchMs[0],
                    launchMs[1], launchLoad.c_str());
    std::printf("CPU while in WaitMs:      %.2f %% of a core %s\n", waitCpu, waitLoad.c_str());
    std::printf("a full exercise frame drawn and shown: %.2f ms (40 pictures and frames, at the window's size; %.2f ms of it "
                "drawing; %.2f ms without the bars beside the screen, as when it is shown) %s\n",
                drawMs, composeMs, screenMs, drawLoad.c_str());
    std::printf("the creature's walk:      %.2f %% of a core drawing it (%.3f ms of CPU a step), %.2f %% with the summary's "
                "background decoded meanwhile; first step on screen %.1f ms after the answer %s\n",
                walkDrawShare, stepMs, walkShare, firstStepMs, walkLoad.c_str());
    std::printf("drawing a maze metafile at 1920 x 1080: %.2f ms (vectors, smoothed)\n", mazeMs);
    std::printf("  the maze on screen: %.2f ms when shown, %.2f ms at each repaint after\n", mazeFirstMs, mazeAgainMs);
    for (const SheetTime& st : sheetTimes)
        std::printf("worksheet %s to %d, 60 questions and key, as PDF: %.1f ms (%d pages, %zu bytes)\n", st.kind, st.range,
                    st.ms, st.pages, st.bytes);
    std::printf("worksheet preview (pictures to 10) on screen: %.2f ms a repaint, %.2f ms for a new sheet drawn\n", previewMs,
                newSheetMs);
    std::printf("child picker on screen: %.1f ms (nine children with their pictures)\n", pickerMs);
    for (const HelpTime& ht : helpTimes)
        std::printf("largest help page allowed (%llu bytes, %s): read, laid out and drawn in %.1f ms\n",
                    static_cast<unsigned long long>(SizeLimit(FileKind::HelpPage)), ht.shape, ht.ms);
    DestroyForms();
    fs::current_path("/");
    fs::remove_all(folder);
    return 0;
}

// numi's performance figures: start-up work, peak memory, CPU while idle and while waiting.
// With DISPLAY set it uses a real window (run it under Xvfb); otherwise SDL's dummy screen.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/form_registry.h"
#include "formats/metafile.h"
#include "platform/files.h"
#include "app/start_screen.h"
#include "exercises/exercise_form.h"
#include "app/startup.h"
#include "services/shared_state.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/text.h"

namespace {

using Steady = std::chrono::steady_clock;

double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The real clock, keeping count of the plain pauses so they can be taken out of the start-up.
class CountingClock : public numi::RealClock {
public:
    void SleepMs(int ms) override {
        auto t = Steady::now();
        RealClock::SleepMs(ms);
        slept += Steady::now() - t;
    }
    Steady::duration slept{};
};

}  // namespace

int main() {
    using namespace numi;
    auto processStart = Steady::now();
    bool window = std::getenv("DISPLAY") != nullptr;
    if (!window) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    State().ProgramDir = NUMI_INSTALL_DIR;
    // Languages, voices and the activity log live in the current folder: a folder of the
    // benchmark's own, so that nothing it writes lands in the checkout.
    namespace fs = std::filesystem;
    char folder[] = "/tmp/numi-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    for (const char* shared : {"LANGUAGE", "vocal"}) fs::create_directory_symlink(State().ProgramDir / shared, fs::path(folder) / shared);
    fs::current_path(folder);
    State().Sound = std::make_unique<MixerSoundOutput>();
    RegisterFontDirectory(State().ProgramDir / "fonts");

    auto clock = std::make_unique<CountingClock>();
    CountingClock* counting = clock.get();
    std::unique_ptr<Display> display;
    auto windowStart = Steady::now();
    if (window) display = std::make_unique<WindowDisplay>();
    else display = std::make_unique<HeadlessDisplay>();
    double windowMs = Ms(Steady::now() - windowStart);
    Application app(std::move(clock), std::move(display));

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

    // Idle: the main menu shown (a key took it past the title), nothing happening, for three
    // seconds; then a pause that keeps handling input, as the exercises make between answers,
    // from inside the running loop.
    Form& main = *Forms().Form_poczatkowe;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    double idleCpu = 0, waitCpu = 0;
    double cpu0 = CpuSeconds();
    auto wall0 = Steady::now();
    // The first half second draws the menu; the idle time is measured after it.
    Timer settle(500);
    settle.OnTimer = [&] {
        settle.SetEnabled(false);
        cpu0 = CpuSeconds();
        wall0 = Steady::now();
    };
    settle.SetEnabled(true);
    Timer after(3500);
    after.OnTimer = [&] {
        after.SetEnabled(false);
        idleCpu = (CpuSeconds() - cpu0) / (Ms(Steady::now() - wall0) / 1000) * 100;
        cpu0 = CpuSeconds();
        wall0 = Steady::now();
        app.WaitMs(3000);
        waitCpu = (CpuSeconds() - cpu0) / (Ms(Steady::now() - wall0) / 1000) * 100;
        app.Terminate();
    };
    after.SetEnabled(true);
    app.Run(main);

    // Drawing a full exercise screen: the counting exercise with all forty pictures and frames.
    ExerciseForm* exercise = Forms().Form_liczenie_1_10;
    exercise->Show();
    for (int k = 1; k <= 40; ++k) exercise->FindByName("Image" + std::to_string(k))->SetVisible(true);
    for (int k = 1; k <= 40; ++k) exercise->FindByName("Image_ramka" + std::to_string(k))->SetVisible(true);
    const int frames = 50;
    auto drawStart = Steady::now();
    for (int i = 0; i < frames; ++i) app.Frame();
    double drawMs = Ms(Steady::now() - drawStart) / frames;
    exercise->Hide();

    // A maze picture played as vectors over a full-HD screen, as the labyrinth stretches it.
    Metafile maze = Metafile::Parse(*ReadFileBytes(State().ProgramDir / "data" / "lab1.numi"));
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
    Picture mazePicture = Picture::Load(State().ProgramDir / "data" / "lab1.numi");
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

    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("screen:                   %s\n", window ? "X11 window" : "dummy (no window)");
    std::printf("start-up work:            %.1f ms (to the message loop, without the %d ms pause)\n", startupMs,
                kPauseAfterStartupMs);
    std::printf("  of which opening the window: %.1f ms (the window system's own round trips)\n", windowMs);
    std::printf("peak memory:              %.1f MB\n", u.ru_maxrss / 1024.0);
    std::printf("CPU while idle:           %.2f %% of a core\n", idleCpu);
    std::printf("CPU while in WaitMs:      %.2f %% of a core\n", waitCpu);
    std::printf("drawing a full exercise screen: %.2f ms (40 pictures and frames, composed off screen)\n", drawMs);
    std::printf("drawing a maze metafile at 1920 x 1080: %.2f ms (vectors, smoothed)\n", mazeMs);
    std::printf("  the maze on screen: %.2f ms when shown, %.2f ms at each repaint after\n", mazeFirstMs, mazeAgainMs);
    DestroyForms();
    fs::current_path("/");
    fs::remove_all(folder);
    return 0;
}

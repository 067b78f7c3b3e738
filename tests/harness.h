#pragma once
// Headless screens for tests: the real application and forms on a virtual clock, with input
// pushed into SDL's queue exactly where a person's mouse and keyboard would put it.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/application.h"
#include "platform/sound_output.h"
#include "toolkit/form.h"

namespace numi {
class TForm_menu_glowne;
}

namespace numi::test {

class HeadlessApp {
public:
    explicit HeadlessApp(Size window = {kDesignWidth, kDesignHeight});
    ~HeadlessApp();

    Application& app() { return *app_; }
    VirtualClock& clock() { return *clock_; }
    HeadlessDisplay& display() { return *display_; }

    // Now (into the queue) or at a later virtual moment. Coordinates are window pixels.
    void Click(int x, int y) { ClickAt(clock_->NowMs(), x, y); }
    void ClickAt(int64_t atMs, int x, int y);
    void Key(SDL_Keycode key) { KeyAt(clock_->NowMs(), key); }
    void KeyAt(int64_t atMs, SDL_Keycode key);
    void At(int64_t atMs, std::function<void()> look) { clock_->ScheduleCall(atMs, std::move(look)); }
    // A click in the middle of a control (or of its upper or lower half), handled at once, and
    // what it started (the steps of an answer) played out, as a person would wait to see it.
    enum class Part { Middle, Upper, Lower };
    void ClickOn(Control* c, Part part = Part::Middle);
    // A click on a control handled at once, while what it starts goes on at its own pace.
    void Tap(Control* c);
    // A click on a control at a later moment (where the control is now).
    void ClickOnAt(int64_t atMs, Control* c);
    void MoveOver(Control* c);
    void MoveTo(int x, int y);
    void Press(SDL_Keycode key);
    // Text typed as the keyboard's input method delivers it (one event a character), handled.
    void Type(const std::string& utf8);

private:
    // Handles the input queued now; settled, also what it started.
    void HandleNow(bool settle = true);
    void Put(int64_t atMs, SDL_Event e);
    VirtualClock* clock_;
    HeadlessDisplay* display_;
    std::unique_ptr<Application> app_;
};

// A fresh directory that is removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A fresh shared state on the installation tree, with a recording sound library whose clips play
// for clipMs of virtual time. Returns that library.
RecordingSoundOutput& ResetState(int clipMs = 0);

// Runs the test in a directory of its own (languages, voice packs and the log live in the
// current directory), and returns to the old one afterwards.
class CurrentDirFixture {
public:
    CurrentDirFixture();
    ~CurrentDirFixture();
    const std::filesystem::path& dir() const { return temp_.path(); }

private:
    TempDir temp_;
    std::filesystem::path previous_;
};

// The generated installation tree the build made (pictures, fonts).
std::filesystem::path InstallDir();

// A program directory of its own for a test: the installation's pictures and data files, and a
// data folder the test may write to (its own settings file). ProgramDir points at it while the object lives.
class ProgramDirFixture {
public:
    ProgramDirFixture();
    ~ProgramDirFixture();
    const std::filesystem::path& dir() const { return temp_.path(); }
    std::filesystem::path data() const { return temp_.path() / "data"; }

private:
    TempDir temp_;
    std::filesystem::path previous_;
};

// Every form of the program, created as at start-up, on the installation's content, with a
// settings file of the test's own; languages and voices are found from the current directory as
// when numi runs.
struct AllForms {
    HeadlessApp h;
    CurrentDirFixture cwd;
    ProgramDirFixture program;
    RecordingSoundOutput* sound;
    TForm_menu_glowne* menu;

    explicit AllForms(const std::string& settings = "");
    ~AllForms();
    int CountCalls(const std::string& call) const;
    // The settings page opened from the menu and left again, as a parent looks in on it: the
    // message box it shows on opening (answered with Enter), if any, else "".
    std::string MessageOnOpeningTheSettingsPage();
};

// Every form, created on a machine whose sound device cannot be opened; nothing is shown yet.
struct FormsWithoutSound {
    HeadlessApp h;
    CurrentDirFixture cwd;
    ProgramDirFixture program;

    FormsWithoutSound();
    ~FormsWithoutSound();
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// Runs body in a child process, without root's rights when the tests run as root, so that file
// permissions hold. Returns the child's exit code (or -1 when it did not exit normally).
int RunUnprivileged(const std::function<int()>& body);

// The activity log's lines, without the empty ones unless asked.
std::vector<std::string> LogLines(bool withEmptyLines = false);

// The summary as the child sees it at the moment Take is called, then dismissed with a key.
struct SummaryLook {
    bool shown = false;
    std::string mistakes, praise;
    // "7 of 10 right", the numbers it was made from, the stars shown, and whether a creature stands there.
    std::string count;
    int right = -1, asked = -1, stars = -1;
    bool creature = false;
    void Take(HeadlessApp& h);
};

// Finds a control by its name among the form's controls (depth first).
Control* FindControl(Control& root, const std::string& name);

// A control painted alone on a transparent surface with `room` pixels around it, as ARGB pixels,
// so a test sees where its ink falls, inside its bounds and out.
struct Painted {
    int room, w, h;
    std::vector<uint32_t> pixels;
    explicit Painted(Control& c, int room = 20);
    // In the control's own coordinates.
    uint32_t At(int x, int y) const { return pixels[(y + room) * w + x + room]; }
};

// A surface's pixels as the bytes of a PNG file.
std::string PngOf(cairo_surface_t* surface);

// The installed program run from the command line with nothing of the test's environment but
// what it needs (HOME: home, else the temporary folder), and no display.
struct Ran {
    int status = -1;
    std::string said;  // stdout and stderr
};
Ran Numi(const std::vector<std::string>& args, const std::filesystem::path& home = {});
std::string Quoted(const std::string& s);
// What a shell command writes on its standard output.
std::string Output(const std::string& command);
// The pages of a PDF as pdftotext lays them out, keeping the columns on their lines. (It leaves
// out some of the blanks between large digits and signs: the patterns take them as they come.)
std::vector<std::string> PageTexts(const std::filesystem::path& pdf);

}  // namespace numi::test

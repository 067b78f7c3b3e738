/*
 * Drives the program's forms inside the test process, with dummy video and sound drivers and a
 * virtual clock, and can also run the built program as a child process and collect its output.
 * Simulated input becomes SDL events, which either enter SDL's queue at once or wait in the
 * virtual clock until due; the application then processes them on request. The forms depend on
 * process-wide state, so that state is reset and the directories are prepared before any form is
 * created. Fixtures that change the current or program directory put the old one back when
 * destroyed.
 */
#include "harness.h"

#include "services/activity_log.h"

#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/form_registry.h"
#include "menu/main_menu.h"
#include "services/shared_state.h"
#include "exercises/summary_form.h"
#include "toolkit/text.h"

namespace numi::test {

// Cairo delivers the PNG in pieces, so each is appended by its length; the result may contain zero
// bytes.
std::string PngOf(cairo_surface_t* surface) {
    std::string out;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    return out;
}
namespace {

// Before the first test: no real screen or sound, and the installation's fonts.
struct Environment {
    Environment() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        RegisterFontDirectory(InstallDir() / "fonts");
        ResetState();
    }
} environment;

}  // namespace

std::filesystem::path InstallDir() { return NUMI_INSTALL_DIR; }

// Overwrites ProgramDir, so a fixture with its own directory must assign it after this call. The
// returned reference points at an object owned by Services().Sound and dangles once that is
// replaced, for instance by the next reset.
RecordingSoundOutput& ResetState(int clipMs) {
    State() = SharedState{};
    Services().ProgramDir = InstallDir();
    Services().Screens = &RegistryScreens();
    // The time is looked up at each call, because the state is also reset when no Application
    // exists; the time is then 0.
    auto sound = std::make_unique<RecordingSoundOutput>(
        [] { return Application::Exists() ? Application::Get().GetClock().NowMs() : 0; }, clipMs);
    RecordingSoundOutput& ref = *sound;
    Services().Sound = std::move(sound);
    return ref;
}

CurrentDirFixture::CurrentDirFixture() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(temp_.path());
}

// The destructor body runs before the members are destroyed, so the process has left the temporary
// directory by the time it is removed.
CurrentDirFixture::~CurrentDirFixture() { std::filesystem::current_path(previous_); }

HeadlessApp::HeadlessApp(Size window) {
    auto clock = std::make_unique<VirtualClock>();
    auto display = std::make_unique<HeadlessDisplay>(window);
    // Raw pointers are taken before ownership moves into the Application; they are valid only as
    // long as app_ holds the objects.
    clock_ = clock.get();
    display_ = display.get();
    app_ = std::make_unique<Application>(std::move(clock), std::move(display));
    // SDL's queue belongs to the whole process, so events left by an earlier test would otherwise
    // reach this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

HeadlessApp::~HeadlessApp() { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

void HeadlessApp::ClickAt(int64_t atMs, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Put(atMs, e);
    // SDL_Event is a union: without clearing it, motion data would linger in the button event. The
    // release below reuses the press, keeping its button and position.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    Put(atMs, e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Put(atMs, e);
}

namespace {
Point CentreOf(Control* c, HeadlessApp::Part part) {
    if (!c) throw std::runtime_error("no such control");
    Rect r = c->FormBounds();
    Form* f = c->OwnerForm();
    // For r.y = 100 and r.h = 40, Upper gives 110, Middle 120 and Lower 130.
    int y = part == HeadlessApp::Part::Upper ? r.y + r.h / 4 : part == HeadlessApp::Part::Lower ? r.y + 3 * r.h / 4 : r.y + r.h / 2;
    // The middle of that design pixel, wherever the window puts it.
    return DesignToWindow(Application::Get().Box(), f->Left() + r.x + r.w / 2 + 0.5, f->Top() + y + 0.5);
}
}  // namespace

// With settle false, as Tap uses it, the app is left as it stands straight after message
// processing.
void HeadlessApp::HandleNow(bool settle) {
    // A real plain sleep holds input until it ends: a test that handled some inside one would
    // pass on behaviour no person could meet.
    if (clock_->InPlainSleep()) throw std::logic_error("input handled during a plain sleep");
    app_->ProcessMessages();
    if (settle) app_->Settle();
}

void HeadlessApp::ClickOn(Control* c, Part part) {
    Point p = CentreOf(c, part);
    Click(p.x, p.y);
    HandleNow();
}

void HeadlessApp::Tap(Control* c) {
    Point p = CentreOf(c, Part::Middle);
    Click(p.x, p.y);
    HandleNow(false);
}

// The point is worked out now, not at atMs, so the click goes to the old place if the control
// moves in between.
void HeadlessApp::ClickOnAt(int64_t atMs, Control* c) {
    Point p = CentreOf(c, Part::Middle);
    ClickAt(atMs, p.x, p.y);
}

void HeadlessApp::MoveOver(Control* c) {
    Point p = CentreOf(c, Part::Middle);
    MoveTo(p.x, p.y);
}

void HeadlessApp::MoveTo(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    HandleNow();
}

void HeadlessApp::Press(SDL_Keycode key) {
    Key(key);
    HandleNow();
}

// Sends one text event per UTF-8 character and handles them together at the end. The input must be
// valid UTF-8, since only the lead byte is examined.
void HeadlessApp::Type(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: 0xC4 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so three.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::string one = utf8.substr(i, n);
        // The event was zeroed, so the copied bytes are followed by a terminator.
        std::copy(one.begin(), one.end(), e.text.text);
        SDL_PushEvent(&e);
        i += n;
    }
    HandleNow();
}

// At time 500, an event for 500 or earlier is queued immediately, while one for 501 waits in the
// clock.
void HeadlessApp::Put(int64_t atMs, SDL_Event e) {
    if (atMs <= clock_->NowMs()) SDL_PushEvent(&e);
    else clock_->Schedule(atMs, e);
}

void HeadlessApp::KeyAt(int64_t atMs, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    Put(atMs, e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    Put(atMs, e);
}

TempDir::TempDir() {
    // mkdtemp replaces the X characters in place, so path_ is taken from this string only
    // afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "numi-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary directory");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have made the directory read-only, which would stop its entries being deleted.
    // The error code keeps the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    // Symbolic links are removed themselves, not followed, so the linked installation files
    // survive.
    std::filesystem::remove_all(path_, ec);
}

ProgramDirFixture::ProgramDirFixture() : previous_(Services().ProgramDir) {
    // A real directory, so files created in it stay in the temporary tree. Writing to an existing
    // linked entry would go through to the installation.
    std::filesystem::create_directories(temp_.path() / "data");
    // The link stores the target as given, so InstallDir() must be absolute; a relative path would
    // be resolved from the temporary directory.
    std::filesystem::create_directory_symlink(InstallDir() / "res", temp_.path() / "res");
    // The installation's data files, but a settings file of the test's own.
    for (const auto& entry : std::filesystem::directory_iterator(InstallDir() / "data"))
        if (entry.path().filename() != "numi.ini")
            std::filesystem::create_symlink(entry.path(), temp_.path() / "data" / entry.path().filename());
    Services().ProgramDir = temp_.path();
}

ProgramDirFixture::~ProgramDirFixture() { Services().ProgramDir = previous_; }

AllForms::AllForms(const std::string& settings) {
    std::filesystem::create_directory_symlink(InstallDir() / "LANGUAGE", cwd.dir() / "LANGUAGE");
    std::filesystem::create_directory_symlink(InstallDir() / "vocal", cwd.dir() / "vocal");
    // With empty settings no numi.ini exists at all, which differs from an empty file.
    if (!settings.empty()) WriteFile(program.data() / "numi.ini", settings);
    // Has to precede the next line, because the reset points ProgramDir back at the installation.
    sound = &ResetState();
    Services().ProgramDir = program.dir();
    for (const FormFactory& f : RegistryFactories()) f.create();
    menu = Forms().Form_menu_glowne;
    menu->Show();
    h.app().ProcessMessages();
}

// Forms are destroyed in the body, while the fixture's members still exist.
AllForms::~AllForms() { DestroyForms(); }

// Returns the message box text, or an empty string if no box is on top 100 ms after the start. The
// look and the Return key are scheduled before F8 and F2 are pressed, so they are already waiting
// if a box opens while a key is being handled.
std::string AllForms::MessageOnOpeningTheSettingsPage() {
    std::string said;
    int64_t t = h.clock().NowMs();
    h.At(t + 100, [&] {
        Form* top = h.app().TopForm();
        if (top && top->Name() == "MessageBox") said = static_cast<Label*>(FindControl(*top, "Label_tekst"))->Caption();
    });
    h.KeyAt(t + 200, SDLK_RETURN);
    h.Press(SDLK_F8);
    h.Press(SDLK_F2);
    // 300 ms reaches past both scheduled times, t + 100 and t + 200, before the local string is
    // returned.
    h.clock().SleepMs(300);
    h.app().ProcessMessages();
    return said;
}

FormsWithoutSound::FormsWithoutSound() {
    std::filesystem::create_directory_symlink(InstallDir() / "LANGUAGE", cwd.dir() / "LANGUAGE");
    // The failing devices are set before the forms are created, so form construction already meets
    // them.
    ResetState().failingDevices = {-1};
    Services().ProgramDir = program.dir();
    for (const FormFactory& f : RegistryFactories()) f.create();
}

FormsWithoutSound::~FormsWithoutSound() { DestroyForms(); }

// Counts exact matches of the whole recorded text, not prefixes.
int AllForms::CountCalls(const std::string& call) const {
    return static_cast<int>(std::count(sound->calls.begin(), sound->calls.end(), call));
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, so LogLines then returns no lines.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs body in a forked child, since root would bypass the file permissions a test sets up. Only
// the low eight bits of its result come back; -1 means the fork failed or the child did not exit
// normally.
int RunUnprivileged(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The group is changed first, because after setuid the process no longer has the right to
        // do it. Exit code 100 reports that dropping rights failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit skips the static destructors and exit handlers copied from the parent.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SummaryLook::Take(HeadlessApp& h) {
    TForm_podsumowanie* summary = Forms().Form_podsumowanie;
    shown = h.app().TopForm() == summary && summary->IsShown();
    // The remaining fields keep their earlier values when the summary is not on top.
    if (!shown) return;
    mistakes = summary->Label_bledy->Caption();
    praise = summary->Label_brawo->Caption();
    count = summary->Label_wynik->Caption();
    right = CurrentRun().RightFirstTime;
    asked = CurrentRun().QuestionsAsked;
    stars = summary->Stars();
    creature = summary->Image_stworek->Visible() && !summary->Image_stworek->GetPicture().Empty();
    // Pressed last, since everything above must be read before the key is handled.
    h.Press(SDLK_SPACE);
}

// Only text ended by a newline counts: "a\n\nb" gives "a", plus an empty line if asked for, but
// not "b".
std::vector<std::string> LogLines(bool withEmptyLines) {
    std::string log = ReadFile(LogPath());
    std::vector<std::string> lines;
    for (size_t start = 0, nl; (nl = log.find('\n', start)) != std::string::npos; start = nl + 1)
        if (withEmptyLines || nl > start) lines.push_back(log.substr(start, nl - start));
    return lines;
}

Control* FindControl(Control& root, const std::string& name) { return root.FindByName(name); }

// Quotes for the shell; s must not itself contain a single quote.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

Ran Numi(const std::vector<std::string>& args, const std::filesystem::path& home) {
    std::string command = "cd " + Quoted(NUMI_INSTALL_DIR) + " && env -i PATH=/usr/bin:/bin HOME=" +
                          Quoted((home.empty() ? std::filesystem::temp_directory_path() : home).string());
    // env -i empties the environment, so sanitizer options must be passed on by name, placed
    // before the command that env runs.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "ASAN_SYMBOLIZER_PATH"})
        if (const char* value = std::getenv(name)) command += std::string(" ") + name + "=" + Quoted(value);
    command += " timeout -s KILL 60 ./numi";
    for (const std::string& a : args) command += " " + Quoted(a);
    // Error output is merged in, so run.said holds both streams.
    command += " 2>&1";
    Ran run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, out)) run.said.append(buf, n);
    int status = pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::vector<std::string> PageTexts(const std::filesystem::path& pdf) {
    std::string all = Output("pdftotext -layout -enc UTF-8 " + Quoted(pdf.string()) + " -");
    std::vector<std::string> pages;
    std::stringstream in(all);
    for (std::string page; std::getline(in, page, '\f');) pages.push_back(page);
    // Each page ends in a form feed, so blank text after the last one is not a page. Blank pages
    // in the middle stay, keeping page indexes right.
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
    return pages;
}

// Leaves a margin on every side, so painting outside the control's bounds shows up. A 100 by 20
// control with room 5 gives 110 by 30 pixels, its top left corner at index 5 * 110 + 5 = 555.
Painted::Painted(Control& c, int roomAround)
    : room(roomAround), w(c.Width() + 2 * roomAround), h(c.Height() + 2 * roomAround), pixels(static_cast<size_t>(w) * h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, room, room);
    c.Paint(cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(s);
    // Rows may be padded, so they are located by stride in bytes and copied into a vector without
    // gaps.
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * stride)[x];
    cairo_surface_destroy(s);
}

}  // namespace numi::test

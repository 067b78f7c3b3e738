// What a file, a printer or the end of a session can do to numi: files that are no files (pipes,
// devices, folders), too large or empty, pictures that cannot be loaded, settings that must
// survive the process being killed, a log that cannot be written, a print service that never
// answers.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "app/form_registry.h"
#include "app/startup.h"
#include "extras/help_viewer.h"
#include "extras/print_screen.h"
#include "extras/sound_dialog.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "menu/settings_panel.h"
#include "platform/files.h"
#include "platform/sound_output.h"
#include "services/activity_log.h"
#include "services/language_catalogue.h"
#include "services/settings_store.h"
#include "services/shared_state.h"
#include "toolkit/buttons.h"
#include "toolkit/picture.h"
#include "toolkit/text.h"

namespace numi {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The most memory the process has held so far, in MB.
long PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return -1;
}

enum class Bad { Pipe, DevZero, Folder, OverLimit, Empty };
const char* Name(Bad b) {
    switch (b) {
        case Bad::Pipe: return "named pipe";
        case Bad::DevZero: return "link to /dev/zero";
        case Bad::Folder: return "folder";
        case Bad::OverLimit: return "over the size limit";
        case Bad::Empty: return "empty";
    }
    return "";
}

// Puts the bad file in path's place. Over the limit is a sparse file: it costs no disk.
void MakeBad(const fs::path& path, Bad bad, FileKind kind) {
    fs::remove_all(path);
    switch (bad) {
        case Bad::Pipe: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
        case Bad::DevZero: fs::create_symlink("/dev/zero", path); break;
        case Bad::Folder: fs::create_directory(path); break;
        case Bad::OverLimit:
            test::WriteFile(path, "");
            fs::resize_file(path, SizeLimit(kind) + 1);
            break;
        case Bad::Empty: test::WriteFile(path, ""); break;
    }
}

// One kind of file numi reads, and its loading path as numi takes it: where the file lies (under
// the fixture's folders) and what tells that it was turned away.
struct FileKindRow {
    const char* name;
    FileKind kind;
    std::function<fs::path(const fs::path& root)> place;
    // Loads through numi's own path; true when numi went on with what it does for a file it
    // cannot use (placeholder, defaults, a message, silence).
    std::function<bool(const fs::path& file)> load;
};

TEST(RobustFilesTest, EveryKindOfFileTurnsAwayPipesDevicesFoldersHugeAndEmptyFilesAtOnce) {
    test::HeadlessApp h;
    test::ProgramDirFixture program;
    test::ResetState();
    Services().ProgramDir = program.dir();
    MixerSoundOutput mixer;
    ASSERT_TRUE(mixer.OpenDevice(0, 22050, true)) << SDL_GetError();
    Form host("Host");
    const FileKindRow rows[] = {
        {"picture", FileKind::Picture, [](const fs::path& r) { return r / "tlo1.numi"; },
         [](const fs::path& f) { return Picture::LoadOrPlaceholder(f).Placeholder(); }},
        {"icon", FileKind::Picture, [](const fs::path& r) { return r / "pomoc.numi"; },
         [&](const fs::path& f) {
             SpeedButton* b = host.Add<SpeedButton>("b", Rect{0, 0, 49, 49});
             b->LoadGlyph(f);
             return true;  // what counts is that the control was made, in time
         }},
        {"catalogue", FileKind::Catalogue, [](const fs::path& r) { return r / "text.ini"; },
         [](const fs::path& f) {
             LoadLanguage(f.parent_path());
             return !CatalogueProblem().empty();
         }},
        {"settings", FileKind::Settings, [](const fs::path& r) { return r / "numi.ini"; },
         [](const fs::path& f) {
             Services().SettingsFile = f;
             CurrentSettings().QuestionCount = 33;
             LoadCurrentSettings();
             return CurrentSettings().QuestionCount == 20;
         }},
        {"help page", FileKind::HelpPage, [](const fs::path& r) { return r / "hlpd1.rtf"; },
         [](const fs::path& f) {
             Services().LanguageDir = f.parent_path().string();
             Services().Texts["oth/hlp1"] = "page missing";
             Services().Texts["oth/hlp2"] = "page refused:";
             TForm_pomoc help;
             help.FormShow();
             const RtfDocument& doc = help.RichEdtPomoc->Document();
             if (doc.paragraphs.empty() || doc.paragraphs[0].runs.empty()) return false;
             return doc.paragraphs[0].runs[0].text.rfind("page refused:\nhlpd1.rtf: ", 0) == 0;
         }},
        {"module", FileKind::Module, [](const fs::path& r) { return r / "m0a.numi"; },
         [&](const fs::path& f) { return mixer.LoadMusic(f) == 0; }},
        {"clip", FileKind::Clip, [](const fs::path& r) { return r / "kd1.mp3"; },
         [&](const fs::path& f) { return mixer.CreateStream(f) == 0; }},
        {"font folder", FileKind::Font, [](const fs::path& r) { return r / "fonts" / "tahoma.ttf"; },
         [](const fs::path& f) {
             RegisterFontDirectory(f.parent_path());
             return true;  // the font library was not handed the file (it would wait or read for ever)
         }},
    };
    for (const FileKindRow& row : rows) {
        for (Bad bad : {Bad::Pipe, Bad::DevZero, Bad::Folder, Bad::OverLimit, Bad::Empty}) {
            SCOPED_TRACE(std::string(row.name) + ", " + Name(bad));
            test::TempDir dir;
            fs::path file = row.place(dir.path());
            fs::create_directories(file.parent_path());
            MakeBad(file, bad, row.kind);
            auto start = Clock::now();
            bool turnedAway = row.load(file);
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            EXPECT_LT(ms, 1000);
            EXPECT_TRUE(turnedAway);
            FileRead read = ReadFileOfKind(file, row.kind);
            ReadProblem expected = bad == Bad::Empty       ? ReadProblem::None
                                   : bad == Bad::OverLimit ? ReadProblem::TooLarge
                                                           : ReadProblem::NotRegular;
            EXPECT_EQ(read.problem, expected);
            EXPECT_TRUE(read.bytes.empty());
        }
    }
    EXPECT_LT(PeakMegabytes(), 200);
}

TEST(RobustFilesTest, AFileIsReadWholeUpToItsLimitAndMissingIsToldApart) {
    test::TempDir dir;
    std::string bytes(SizeLimit(FileKind::Settings), 'x');
    test::WriteFile(dir.path() / "at-limit.ini", bytes);
    FileRead read = ReadFileOfKind(dir.path() / "at-limit.ini", FileKind::Settings);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.bytes.size(), bytes.size());
    EXPECT_EQ(ReadFileOfKind(dir.path() / "absent.ini", FileKind::Settings).problem, ReadProblem::Missing);
    // Through a link to a plain file, as an installation's data may be.
    fs::create_symlink(dir.path() / "at-limit.ini", dir.path() / "link.ini");
    EXPECT_TRUE(ReadFileOfKind(dir.path() / "link.ini", FileKind::Settings).ok());
}

// The real program's start-up, headless: one picture of the menu is a named pipe (the worst a
// picture can be). It is decoded before the first key reaches the start screen; the menu comes,
// the parent is told once which picture it was.
TEST(RobustFilesTest, AStartWithABadPictureReachesTheMenuAndNamesThePictureOnce) {
    test::CurrentDirFixture cwd;
    test::ProgramDirFixture program;
    fs::create_directory_symlink(test::InstallDir() / "LANGUAGE", cwd.dir() / "LANGUAGE");
    fs::create_directory_symlink(test::InstallDir() / "vocal", cwd.dir() / "vocal");
    MakeBad(program.data() / "menu_glowne.numi", Bad::Pipe, FileKind::Picture);
    test::WriteFile(program.data() / "numi.ini", "[inne]\r\nLanguage=english\r\n");
    test::HeadlessApp h;
    test::ResetState();
    Services().ProgramDir = program.dir();
    std::vector<std::string> boxes;
    std::string topAfterKey;
    auto lookForBox = [&] {
        Form* top = h.app().TopForm();
        if (top && top->Name() == "MessageBox")
            boxes.push_back(static_cast<Label*>(test::FindControl(*top, "Label_tekst"))->Caption());
    };
    h.At(700, lookForBox);
    h.KeyAt(800, SDLK_RETURN);
    h.At(900, lookForBox);
    h.KeyAt(1000, SDLK_SPACE);
    h.At(1100, [&] { topAfterKey = h.app().TopForm()->Name(); });
    h.KeyAt(1200, SDLK_ESCAPE);
    h.ClickAt(1300, 447, 332);  // "yes"
    auto start = Clock::now();
    int rc = RunProgram(h.app(), RegistryFactories());
    DestroyForms();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(topAfterKey, "Form_menu_glowne");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("menu_glowne.numi"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("Reinstall numi"), std::string::npos) << boxes[0];
}

// Started from a folder whose LANGUAGE/ has the language's folder but no catalogue in it, numi
// takes its own catalogue beside the program instead of showing "?" captions.
TEST(RobustFilesTest, WithoutACatalogueInTheStartingFolderNumiUsesItsOwn) {
    test::CurrentDirFixture cwd;
    test::ProgramDirFixture program;
    test::ResetState();
    Services().ProgramDir = program.dir();
    fs::create_directory_symlink(test::InstallDir() / "LANGUAGE", program.dir() / "LANGUAGE");
    fs::create_directories(cwd.dir() / "LANGUAGE" / "english");
    ASSERT_EQ(LanguageRoot(), cwd.dir() / "LANGUAGE");
    LoadLanguage(LanguageRoot() / "english");
    EXPECT_EQ(CatalogueProblem(), "");
    EXPECT_EQ(Services().Text("mnu", "mnu9"), IniFile::Load(test::InstallDir() / "LANGUAGE" / "english" / "text.ini").ReadString("mnu", "mnu9", "!"));
    EXPECT_EQ(Services().LanguageDir, (program.dir() / "LANGUAGE" / "english").string());
}

// An image whose picture could not be loaded shows a plain rectangle of its own size.
TEST(RobustFilesTest, APictureThatCannotBeLoadedStandsAsAPlainPlaceholder) {
    test::HeadlessApp h;
    Form form("Test", {0, 0, 200, 100});
    Image* image = form.Add<Image>("Image", Rect{20, 10, 120, 60});
    image->SetAutoSize(true);
    image->LoadPicture("/nowhere/tlo1.numi");
    EXPECT_TRUE(image->GetPicture().Placeholder());
    EXPECT_EQ(image->Width(), 120);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 60);
    cairo_t* cr = cairo_create(s);
    image->Paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    auto at = [&](int x, int y) {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
    };
    EXPECT_EQ(at(0, 0), at(119, 59));
    EXPECT_EQ(at(0, 0) >> 24, 0xFFu);
    cairo_surface_destroy(s);
}

// Runs body in a child process that ends by SIGKILL (as a session's end or a crash ends it);
// true when it died so, false when it came back by itself (which the body does on failure).
bool KilledInChild(const std::function<void()> body) {
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        body();
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Settings changed on the settings page are on disk the moment the page is left (its OK): a
// SIGKILL right after loses nothing, and what the file held beside the settings is still there.
TEST(RobustFilesTest, SettingsChangedOnTheSettingsPageSurviveASigkillRightAfterOk) {
    test::TempDir kept;
    fs::path file = kept.path() / "numi.ini";
    bool killed = KilledInChild([&] {
        test::AllForms f("; a parent's note\r\n[Zakresy]\r\nliczba_pytan=20\r\n[mine]\r\nkeep=me\r\n");
        Services().SettingsFile = file;
        f.h.Press(SDLK_F8);
        if (!f.menu->Panel_ustawienia->Visible()) return;
        SettingsPanel& page = *f.menu->Panel_ustawienia;
        f.h.ClickOn(page.Suwak_lpytan, test::HeadlessApp::Part::Upper);
        f.h.ClickOn(page.Check_rozdzielczosc);
        if (fs::exists(file)) fs::remove(file);  // the switch saved at once; the page's OK must too
        f.h.Press(SDLK_F2);                      // another panel: the page is left
        kill(getpid(), SIGKILL);
    });
    ASSERT_TRUE(killed);
    Settings read;
    LoadSettings(IniFile::Load(file, FileKind::Settings), read);
    EXPECT_EQ(read.QuestionCount, 21);
    EXPECT_FALSE(read.KeepDesktopResolution);  // the click took the desktop's resolution off
    std::string bytes = test::ReadFile(file);
    EXPECT_NE(bytes.find("; a parent's note"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("keep=me"), std::string::npos) << bytes;
}

// Out-of-range values are written back as they are used, once, at start-up; the F12 dialog's
// volumes are kept as it closes.
TEST(RobustFilesTest, ValuesOutOfRangeAreWrittenBackNormalisedAndTheSoundDialogSaves) {
    // Ranges come back as the spinner beside each would have set them: within its bounds and on
    // its steps (the maze's in tens). One in bounds stays as it was.
    const struct {
        const char* key;
        const char* given;
        int kept;
    } ranges[] = {{"dodawanie", "500", 100}, {"odejmowanie", "-3", 2}, {"labirynt", "25", 20},
                  {"labirynt", "90", 40},    {"waz", "1", 2},           {"znak1", "0", 2},
                  {"liczenie", "17", 17}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::string(r.key) + "=" + r.given);
        test::AllForms f(std::string("[Zakresy]\r\n") + r.key + "=" + r.given + "\r\n");
        EXPECT_EQ(IniFile::Load(SettingsPath(), FileKind::Settings).ReadInteger("Zakresy", r.key, -1), r.kept);
    }

    test::AllForms f("[Glosnosc]\r\nmuzyka_glosnosc=250\r\n[Zakresy]\r\nliczba_pytan=99\r\n[inne]\r\nVocal=..\r\nLanguage=../x\r\n");
    IniFile saved = IniFile::Load(SettingsPath(), FileKind::Settings);
    EXPECT_EQ(saved.ReadInteger("Glosnosc", "muzyka_glosnosc", -1), 100);
    EXPECT_EQ(saved.ReadInteger("Zakresy", "liczba_pytan", -1), 20);
    EXPECT_EQ(saved.ReadString("inne", "Vocal", ""), "Lumo");
    EXPECT_EQ(saved.ReadString("inne", "Language", ""), "polski");
    EXPECT_EQ(CurrentSettings().LanguageName, "polski");

    Form* dialog = Forms().Form_ustawienia_dzwieku;
    int64_t t = f.h.clock().NowMs();
    f.h.At(t + 100, [&] {
        auto* slider = static_cast<TrackBar*>(test::FindControl(*dialog, "Suwak_fx"));
        slider->SetPosition(12);
        if (slider->OnChange) slider->OnChange();
    });
    f.h.KeyAt(t + 200, SDLK_ESCAPE);
    dialog->ShowModal();
    EXPECT_EQ(IniFile::Load(SettingsPath(), FileKind::Settings).ReadInteger("Glosnosc", "fx_glosnosc", -1), 12);
}

// A log that cannot be written (its place is a folder) is told once: on stderr when it fails,
// on the settings page when the parent next opens it.
TEST(RobustFilesTest, ALogThatCannotBeWrittenIsToldOnce) {
    test::AllForms f;
    fs::create_directory(LogPath());
    CurrentSettings().LoggingOn = true;
    testing::internal::CaptureStderr();
    LogLine("one", 0);
    LogLine("two", 0);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("!logi.txt"), std::string::npos) << said;
    EXPECT_EQ(said.find("!logi.txt"), said.rfind("!logi.txt")) << said;
    EXPECT_NE(Services().LogProblem.find(LogPath().string()), std::string::npos);
    std::vector<std::string> boxes;
    for (int time = 0; time < 2; ++time) {
        std::string said = f.MessageOnOpeningTheSettingsPage();
        if (!said.empty()) boxes.push_back(said);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Services().LogProblem);
}

// A print service that takes the connection and never answers: the print screen gives control
// back within its limit, says so, and Escape stops the wait sooner.
TEST(RobustFilesTest, APrintToAServiceThatNeverAnswersReturnsWithinTheLimit) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    UsePrintServer("127.0.0.1:" + std::to_string(ntohs(address.sin_port)));

    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "the limit");
        test::HeadlessApp h;
        test::ResetState();
        TfrmDrukuj form;
        form.ServiceLimit = std::chrono::milliseconds(3000);
        std::vector<std::string> problems;
        form.TellProblem = [&](const std::string& text) { problems.push_back(text); };
        bool asked = false;
        form.AskPrinter = [&](const PrintQueues&) {
            asked = true;
            return std::optional<PrintChoice>{};
        };
        form.Show();
        // A key queued now reaches the screen while it waits.
        if (byEscape) h.Key(SDLK_ESCAPE);
        auto start = Clock::now();
        form.btnDrukujClick();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_FALSE(asked);
        EXPECT_FALSE(form.WaitingForService());
        if (byEscape) {
            EXPECT_LT(ms, 1000);
            EXPECT_TRUE(problems.empty());
        } else {
            EXPECT_GE(ms, 3000);
            EXPECT_LT(ms, 4000);
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(" 3 "), std::string::npos) << problems[0];
        }
        EXPECT_TRUE(form.IsShown());
        form.Close();
    }
    UsePrintServer("");
    close(listener);
}

}  // namespace
}  // namespace numi

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/splash.h"
#include "app/startup.h"
#include "harness.h"
#include "toolkit/errors.h"

namespace numi {
namespace {

using test::FindControl;
using test::HeadlessApp;

struct SplashState {
    int gauge;
    bool versionVisible;
};

SplashState ReadSplash(Application& app) {
    for (Form* f : app.ShownForms())
        if (f->Name() == "Form_splash")
            return {static_cast<Gauge*>(FindControl(*f, "Postep_ladowania"))->Progress(),
                    FindControl(*f, "Label_wersja")->Visible()};
    return {-1, false};
}

TEST(StartupTest, SplashProgressPerForm) {
    HeadlessApp h;
    TForm_splash splash;
    std::vector<int> gauge;
    std::vector<bool> visible;
    for (int n = 1; n <= 21; ++n) {
        AdvanceSplash(splash, n, 21);
        gauge.push_back(splash.Postep_ladowania->Progress());
        visible.push_back(splash.Label_wersja->Visible());
    }
    EXPECT_EQ(gauge[0], 4);
    EXPECT_EQ(gauge[19], 80);
    EXPECT_EQ(gauge[20], 100);
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(visible[n - 1]) << "after form " << n;
    for (int n = 5; n <= 21; ++n) EXPECT_TRUE(visible[n - 1]) << "after form " << n;
}

// A main form that records when a key reaches it and ends the program.
struct RecordingForm : Form {
    explicit RecordingForm(int64_t* keyTime) : Form("Stub"), keyTime_(keyTime) {}
    void FormKeyDown(SDL_Keycode) override {
        *keyTime_ = Application::Get().GetClock().NowMs();
        Close();
    }
    int64_t* keyTime_;
};

TEST(StartupTest, FormsAreCreatedInOrderBehindTheSplashThenTheLoopRuns) {
    HeadlessApp h;
    std::vector<std::unique_ptr<Form>> forms;
    std::vector<SplashState> seen;  // what each factory sees of the splash before it creates its form
    int64_t keyTime = -1;
    std::vector<FormFactory> factories;
    for (int i = 1; i <= 21; ++i)
        factories.push_back({"f" + std::to_string(i), [&, i]() -> Form* {
                                 seen.push_back(ReadSplash(h.app()));
                                 forms.push_back(i == 1 ? std::make_unique<RecordingForm>(&keyTime)
                                                        : std::make_unique<Form>("f" + std::to_string(i)));
                                 return forms.back().get();
                             }});
    h.KeyAt(300, SDLK_SPACE);  // pressed during the plain pause after start-up
    EXPECT_EQ(RunProgram(h.app(), factories), 0);

    ASSERT_EQ(seen.size(), 21u);
    EXPECT_EQ(seen[0].gauge, 0);
    EXPECT_EQ(seen[20].gauge, 80);  // after form 20
    EXPECT_FALSE(seen[4].versionVisible);  // before form 5 exists
    EXPECT_TRUE(seen[5].versionVisible);
    EXPECT_EQ(h.app().Title(), "numi");
    EXPECT_EQ(h.display().title(), "numi");
    // The key waited out the 600 ms pause and was handled by the first form, the main form.
    EXPECT_EQ(keyTime, 600);
    EXPECT_TRUE(h.display().minimised());
    EXPECT_EQ(ReadSplash(h.app()).gauge, -1);  // the splash is gone
}

// Notes when its form asks it for the pictures it was given before the form was shown.
struct PictureNote : Control {
    PictureNote(Control* parent, std::vector<std::string>* events, std::string what)
        : Control(parent, "Image1", {0, 0, 10, 10}), events_(events), what_(std::move(what)) {}
    void LoadPendingPictures() override { events_->push_back(what_); }
    std::vector<std::string>* events_;
    std::string what_;
};

// The start screen comes first: its frame is shown before the screen it hands over to (the menu)
// decodes its pictures, and those are ready before the first key is handled; the other screens
// decode theirs only when they are shown.
TEST(StartupTest, TheSecondScreensPicturesAreReadyBeforeTheFirstKeyAndAfterTheFirstFrame) {
    HeadlessApp h;
    std::vector<std::string> events;
    struct FirstScreen : Form {
        explicit FirstScreen(std::vector<std::string>* events) : Form("First"), events_(events) {}
        void Paint(cairo_t* cr) override {
            events_->push_back("first screen drawn");
            Form::Paint(cr);
        }
        void FormKeyDown(SDL_Keycode) override {
            events_->push_back("key");
            Close();
        }
        std::vector<std::string>* events_;
    };
    std::vector<std::unique_ptr<Form>> forms;
    std::vector<FormFactory> factories;
    for (int i = 1; i <= 3; ++i)
        factories.push_back({"f" + std::to_string(i), [&, i]() -> Form* {
                                 if (i == 1) forms.push_back(std::make_unique<FirstScreen>(&events));
                                 else forms.push_back(std::make_unique<Form>("f" + std::to_string(i)));
                                 forms.back()->Add<PictureNote>(&events, "pictures of screen " + std::to_string(i));
                                 return forms.back().get();
                             }});
    h.KeyAt(300, SDLK_SPACE);  // pressed while the program starts
    EXPECT_EQ(RunProgram(h.app(), factories), 0);
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "pictures of screen 1");
    EXPECT_EQ(events[1], "first screen drawn");
    EXPECT_EQ(events[2], "pictures of screen 2");
    EXPECT_EQ(events.back(), "key");
    EXPECT_EQ(std::count(events.begin(), events.end(), "pictures of screen 3"), 0);
    EXPECT_TRUE(forms[1]->PicturesLoaded());
    EXPECT_FALSE(forms[2]->PicturesLoaded());
}

TEST(StartupTest, AFailingFormIsReportedAndTheProgramEndsWithAFailure) {
    HeadlessApp h;
    std::vector<std::unique_ptr<Form>> forms;
    int created = 0;
    std::vector<FormFactory> factories;
    for (int i = 1; i <= 21; ++i)
        factories.push_back({"f", [&, i]() -> Form* {
                                 if (i == 3) throw ToolkitError("Cannot open picture data/tlo1.numi");
                                 ++created;
                                 forms.push_back(std::make_unique<Form>("f"));
                                 return forms.back().get();
                             }});
    std::string shown;
    h.At(5, [&] {
        Form* top = h.app().TopForm();
        if (top && top->Name() == "MessageBox") shown = static_cast<Label*>(FindControl(*top, "Label_tekst"))->Caption();
    });
    h.KeyAt(10, SDLK_RETURN);
    EXPECT_EQ(RunProgram(h.app(), factories), 1);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(shown, "Cannot open picture data/tlo1.numi");
    EXPECT_TRUE(h.display().minimised());
}

// Started where no screen answers, numi must not run unseen (SDL would pick a driver that draws
// nowhere): it says why and exits with a failure, at once.
TEST(StartupTest, WithoutAScreenNumiSaysSoAndFails) {
    const struct {
        const char* environment;
        const char* said;
    } cases[] = {
        {"", "DISPLAY is not set"},
        {"DISPLAY=:97", "DISPLAY=:97 cannot be reached"},
    };
    // Only what numi needs to run, and the sanitizers' settings when the tests run under them.
    std::string environment = "env -i PATH=/usr/bin:/bin SDL_AUDIODRIVER=dummy";
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "ASAN_SYMBOLIZER_PATH"})
        if (const char* value = std::getenv(name)) environment += std::string(" ") + name + "='" + value + "'";
    for (const auto& c : cases) {
        std::string command = "cd '" NUMI_INSTALL_DIR "' && " + environment + " " + c.environment +
                              " timeout -s KILL 20 ./numi 2>&1; echo \"exit=$?\"";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_TRUE(out);
        std::string said;
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, out)) said.append(buf, n);
        pclose(out);
        EXPECT_NE(said.find("There is no screen to show numi on (" + std::string(c.said) + ")"), std::string::npos) << said;
        EXPECT_NE(said.find("exit=1"), std::string::npos) << said;  // 137 when it had to be killed
    }
}

}  // namespace
}  // namespace numi

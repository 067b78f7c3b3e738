#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/form_registry.h"
#include "app/startup.h"
#include "exercises/exercise_form.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "platform/ini_file.h"

namespace numi {
namespace {

using test::HeadlessApp;

// The folder numi is started from: its languages and voices are found there.
struct StartingFolder {
    test::CurrentDirFixture cwd;
    StartingFolder() {
        std::filesystem::create_directory_symlink(test::InstallDir() / "LANGUAGE", cwd.dir() / "LANGUAGE");
        std::filesystem::create_directory_symlink(test::InstallDir() / "vocal", cwd.dir() / "vocal");
    }
};

// Runs the real program headless; the test's scheduled input drives it. Forms are destroyed
// before the application goes.
int RunWholeProgram(HeadlessApp& h) {
    int rc = RunProgram(h.app(), RegistryFactories());
    DestroyForms();
    return rc;
}

TEST(ScreenTest, KeyShowsTheMenuAndItsExitSavesEverySetting) {
    StartingFolder folder;
    test::ProgramDirFixture dir;
    test::WriteFile(dir.data() / "numi.ini", "[Zakresy]\r\ndodawanie = 7\r\nliczba_pytan=5\r\n[Zero]\r\ndodawanie=1\r\n");
    HeadlessApp h;
    std::string topAfterKey;
    h.KeyAt(1000, SDLK_SPACE);
    h.At(1100, [&] { topAfterKey = h.app().TopForm()->Name(); });
    h.KeyAt(1200, SDLK_ESCAPE);     // the exit question
    h.ClickAt(1300, 447, 332);      // "yes"
    EXPECT_EQ(RunWholeProgram(h), 0);
    EXPECT_EQ(topAfterKey, "Form_menu_glowne");

    IniFile saved = IniFile::Load(dir.data() / "numi.ini");
    EXPECT_EQ(saved.ReadInteger("Zakresy", "dodawanie", 0), 7);
    EXPECT_EQ(saved.ReadInteger("Zakresy", "liczba_pytan", 0), 20);
    EXPECT_EQ(saved.ReadString("Zero", "dodawanie", ""), "1");
    EXPECT_EQ(saved.ReadString("Zero", "labirynt", ""), "0");
    EXPECT_EQ(saved.Keys("Zakresy").size(), 16u);
    EXPECT_EQ(saved.Keys("Glosnosc").size(), 3u);
    EXPECT_EQ(saved.Keys("Zero").size(), 13u);
    EXPECT_EQ(saved.Keys("inne").size(), 6u);
    // A file that never asked for the switch keeps the desktop's resolution.
    EXPECT_EQ(saved.ReadString("inne", "RozdzielczoscPulpitu", ""), "1");
    EXPECT_EQ(saved.ReadString("inne", "PostepObokProgramu", ""), "0");
    EXPECT_EQ(saved.ReadString("inne", "PowrotBledow", ""), "0");
}

TEST(ScreenTest, ExerciseFrameLeavesByItsButtonOrEscapeAndIgnoresTheBars) {
    // A wide screen: the design is scaled by 1.2 and centred with 160-pixel bars left and right.
    HeadlessApp h({1280, 720});
    ExerciseForm frame("Form_test");
    h.ClickAt(100, 100, 20);  // in the left bar, level with the exit button
    bool stillOpen = false;
    h.At(150, [&] { stillOpen = frame.IsShown(); });
    h.ClickAt(200, 160 + 29, 29);  // design (24, 24)
    frame.ShowModal();
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(frame.IsShown());
    EXPECT_EQ(h.clock().NowMs(), 200);

    h.KeyAt(300, SDLK_ESCAPE);
    frame.ShowModal();
    EXPECT_EQ(h.clock().NowMs(), 300);
}

TEST(ScreenTest, ExitWithAnUnwritableSettingsFolderSaysSoAndStillEnds) {
    StartingFolder folder;
    test::ProgramDirFixture dir;
    const std::string old = "[Zakresy]\r\ndodawanie=42\r\n";
    test::WriteFile(dir.data() / "numi.ini", old);
    chmod(dir.dir().c_str(), 0755);
    chmod(folder.cwd.dir().c_str(), 0755);  // the languages, for the unprivileged run
    chmod((dir.data() / "numi.ini").c_str(), 0644);
    chmod(dir.data().c_str(), 0555);
    int rc = test::RunUnprivileged([&] {
        HeadlessApp h;
        std::string message;
        h.KeyAt(1000, SDLK_SPACE);
        h.KeyAt(1100, SDLK_ESCAPE);
        h.ClickAt(1150, 447, 332);
        h.At(1200, [&] {
            Form* top = h.app().TopForm();
            if (top && top->Name() == "MessageBox")
                message = static_cast<Label*>(test::FindControl(*top, "Label_tekst"))->Caption();
        });
        h.KeyAt(1300, SDLK_RETURN);
        int result = RunWholeProgram(h);
        // In the child's language, with what the parent can do, and nothing of the system's English.
        bool namesFileAndReason = message.find((dir.data() / "numi.ini").string()) != std::string::npos &&
                                  message.find("Nie udało się zapisać ustawień.") != std::string::npos &&
                                  message.find("Pozwól temu użytkownikowi zapisywać") != std::string::npos &&
                                  message.find("denied") == std::string::npos;
        return result == 0 && namesFileAndReason ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(test::ReadFile(dir.data() / "numi.ini"), old);
}

}  // namespace
}  // namespace numi

namespace numi {
namespace {

// A form may hang its own handlers on any control; the control's own behaviour still runs, and
// so do the form's handlers.
TEST(ScreenTest, ControlsKeepTheirOwnBehaviourUnderAFormsHandlers) {
    HeadlessApp h;
    test::ResetState();
    Form form("Form_test");
    ListBox* list = form.Add<ListBox>("List", Rect{10, 10, 200, 100});
    list->SetFont(Font{"Tahoma", 12, false, colors::Navy});
    list->SetItems({"b", "a", "c"});
    TrackBar* slider = form.Add<TrackBar>("Slider", Rect{10, 200, 216, 20});
    slider->SetRange(0, 100);
    UpDown* spinner = form.Add<UpDown>("Spinner", Rect{300, 10, 17, 33});
    int formHandlers = 0, ups = 0, downs = 0;
    for (Control* c : std::initializer_list<Control*>{list, slider, spinner}) {
        c->OnMouseDown = [&](int, int) { ++formHandlers; };
        c->OnClick = [&] { ++formHandlers; };
    }
    spinner->OnUp = [&] { ++ups; };
    spinner->OnDown = [&] { ++downs; };
    form.Show();
    h.app().ProcessMessages();

    h.Click(20, 10 + 2 + list->RowHeight() + 3);  // the second row
    h.Click(10 + 216 - 8, 210);                     // the right end of the slider
    h.ClickOn(spinner, test::HeadlessApp::Part::Upper);
    h.ClickOn(spinner, test::HeadlessApp::Part::Lower);
    h.ClickOn(spinner, test::HeadlessApp::Part::Lower);
    h.app().ProcessMessages();
    EXPECT_EQ(list->Selected(), std::optional<std::string>("b"));
    EXPECT_EQ(slider->Position(), 100);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(formHandlers, 2 * 5);
}

}  // namespace
}  // namespace numi

namespace numi {
namespace {

// The accents of capitals (Ś, Ż, Ć, Ł) show in every control that writes text, at the sizes the
// screens use: above the top of the plain capitals there is ink.
TEST(ScreenTest, AccentsOfCapitalsShowInEveryTextControl) {
    HeadlessApp h;
    test::ResetState();
    const std::string accented = "\u015A\u017B\u0106\u0141 \u015Awietnie", plain = "SZCL Swietnie";
    struct Case {
        const char* kind;
        std::function<Control*(Form&)> make;
        std::function<void(Control*, const std::string&)> write;
    };
    const Case cases[] = {
        {"label",
         [](Form& f) {
             Label* l = f.Add<Label>("L", Rect{56, 48, 697, 20});
             l->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
             l->SetTransparent(true);
             return l;
         },
         [](Control* c, const std::string& t) { static_cast<Label*>(c)->SetCaption(t); }},
        {"button",
         [](Form& f) {
             SpeedButton* b = f.Add<SpeedButton>("B", Rect{12, 16, 273, 49});
             b->SetFont(Font{"Tahoma", 17, true, colors::White});
             return b;
         },
         [](Control* c, const std::string& t) { static_cast<SpeedButton*>(c)->SetCaption(t); }},
        {"check box",
         [](Form& f) {
             CheckBox* b = f.Add<CheckBox>("C", Rect{20, 100, 200, 17});
             b->SetFont(Font{"Tahoma", 11, true, colors::White});
             b->SetColor(colors::Black);
             return b;
         },
         [](Control* c, const std::string& t) { static_cast<CheckBox*>(c)->SetCaption(t); }},
        {"group box",
         [](Form& f) {
             GroupBox* g = f.Add<GroupBox>("G", Rect{64, 8, 257, 57});
             g->SetFont(Font{"MS Sans Serif", 11, false, colors::White});
             return g;
         },
         [](Control* c, const std::string& t) { static_cast<GroupBox*>(c)->SetCaption(t); }},
        {"list box",
         [](Form& f) {
             ListBox* l = f.Add<ListBox>("List", Rect{10, 10, 200, 100});
             l->SetFont(Font{"Tahoma", 12, false, colors::Navy});
             return l;
         },
         [](Control* c, const std::string& t) { static_cast<ListBox*>(c)->SetItems({t}); }},
    };
    for (const Case& c : cases) {
        Form form("Form_test");
        form.SetColor(colors::Black);
        Control* control = c.make(form);
        form.Show();
        // The topmost row of the control (and a little below it) where the text left ink.
        auto topInk = [&](const std::string& text) {
            c.write(control, " ");  // a control with words (a button's plate) but no ink
            h.app().Repaint();
            cairo_surface_t* frame = h.app().Frame();
            int stride = cairo_image_surface_get_stride(frame);
            std::vector<uint32_t> empty;
            Rect r = control->FormBounds();
            auto pixel = [&](int x, int y) {
                return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(frame) + y * stride)[x];
            };
            for (int y = r.y; y < r.y + r.h + 6; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) empty.push_back(pixel(x, y));
            c.write(control, text);
            h.app().Repaint();
            frame = h.app().Frame();
            size_t i = 0;
            for (int y = r.y; y < r.y + r.h + 6; ++y)
                for (int x = r.x; x < r.x + r.w; ++x, ++i)
                    if (pixel(x, y) != empty[i]) return y;
            return -1;
        };
        int plainTop = topInk(plain), accentTop = topInk(accented);
        ASSERT_GE(plainTop, 0) << c.kind;
        EXPECT_LT(accentTop, plainTop - 1) << c.kind << ": the accents are cut off";
        EXPECT_GE(accentTop, control->FormBounds().y) << c.kind;
        form.Hide();
    }
}

}  // namespace
}  // namespace numi

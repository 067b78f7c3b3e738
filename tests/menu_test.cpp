#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/form_registry.h"
#include "exercises/exercise_form.h"
#include "harness.h"
#include "services/language_catalogue.h"
#include "services/screen_host.h"
#include "services/settings_store.h"
#include "menu/main_menu.h"
#include "menu/menu_layout.h"
#include "services/shared_state.h"
#include "toolkit/display.h"
#include "extras/sound_dialog.h"
#include "toolkit/text.h"

namespace numi {
namespace {

namespace fs = std::filesystem;
using Part = test::HeadlessApp::Part;

struct MenuFixture : test::AllForms {
    using AllForms::AllForms;
    Control* C(const std::string& name) {
        Control* c = menu->Find(name);
        if (!c) throw std::runtime_error("no control " + name);
        return c;
    }
    std::string Caption(const std::string& name) { return static_cast<Label*>(C(name))->Caption(); }
    bool Checked(const std::string& name) { return static_cast<CheckBox*>(C(name))->Checked(); }
};

TEST(MenuTest, EscapeOpensAndClosesTheExitQuestionAndF2ReplacesTheSettings) {
    MenuFixture f;
    f.h.Press(SDLK_ESCAPE);
    EXPECT_TRUE(f.menu->Panel_wyjscie->Visible());
    f.h.Press(SDLK_ESCAPE);
    EXPECT_FALSE(f.menu->Panel_wyjscie->Visible());
    EXPECT_TRUE(f.menu->IsShown());

    f.h.Press(SDLK_F8);
    EXPECT_TRUE(f.menu->Panel_ustawienia->Visible());
    f.h.Press(SDLK_F2);
    EXPECT_FALSE(f.menu->Panel_ustawienia->Visible());
    EXPECT_TRUE(f.menu->Panel_dodawanie->Visible());
    int visible = 0;
    for (Panel* p : {f.menu->Panel_liczenie, f.menu->Panel_dodawanie, f.menu->Panel_odejmowanie, f.menu->Panel_mnozenie,
                     f.menu->Panel_dzielenie, static_cast<Panel*>(f.menu->Panel_ustawienia), static_cast<Panel*>(f.menu->Panel_wyjscie)})
        visible += p->Visible();
    EXPECT_EQ(visible, 1);
}

TEST(MenuTest, PictureButtonsHighlightSpeakAndOpenTheirPanel) {
    MenuFixture f;
    TForm_menu_glowne::PictureButton& adding = f.menu->PictureButtons[1];
    f.h.MoveOver(adding.normal);
    EXPECT_TRUE(adding.lit->Visible());
    EXPECT_EQ(f.menu->Label_menu->Caption(), "Dodawanie");
    EXPECT_EQ(f.sound->playingClip, "mnu2.mp3");
    f.h.ClickOn(adding.lit);
    EXPECT_TRUE(f.menu->Panel_dodawanie->Visible());
    // Off the buttons, the open panel keeps its ring and its name; with no panel open, none.
    f.h.MoveTo(200, 120);  // the open sky of the background
    EXPECT_TRUE(adding.lit->Visible());
    EXPECT_EQ(f.menu->Label_menu->Caption(), "Dodawanie");
    f.h.Press(SDLK_ESCAPE);
    f.h.Press(SDLK_ESCAPE);
    EXPECT_FALSE(adding.lit->Visible());
    EXPECT_EQ(f.menu->Label_menu->Caption(), "");
}

// Panels opened one after another by the mouse and by keys: one ring and one name, the
// pointer's button while it is over one, else the open panel's, in the language of the moment.
TEST(MenuTest, OneRingAndOneNameAtATime) {
    MenuFixture f;
    auto& buttons = f.menu->PictureButtons;
    auto ringed = [&] {
        std::vector<int> numbers;
        for (auto& b : buttons)
            if (b.lit->Visible()) numbers.push_back(b.number);
        return numbers;
    };
    auto name = [&] { return f.menu->Label_menu->Caption(); };
    const struct {
        int button;
        const char* name;
    } opened[] = {{2, "Dodawanie"}, {3, "Odejmowanie"}, {4, "Mnożenie"}, {1, "Liczenie"}};
    for (const auto& o : opened) {
        f.h.MoveOver(buttons[o.button - 1].normal);
        f.h.ClickOn(buttons[o.button - 1].lit);
        EXPECT_EQ(ringed(), std::vector<int>{o.button});
        EXPECT_EQ(name(), o.name);
    }
    f.h.MoveTo(200, 120);
    EXPECT_EQ(ringed(), std::vector<int>{1});
    f.h.Press(SDLK_F3);
    EXPECT_EQ(ringed(), std::vector<int>{3});
    EXPECT_EQ(name(), "Odejmowanie");
    // Pointing at another button names that one only, until the pointer leaves it.
    f.h.MoveOver(buttons[4].normal);
    EXPECT_EQ(ringed(), std::vector<int>{5});
    EXPECT_EQ(name(), "Dzielenie");
    f.h.MoveTo(200, 120);
    EXPECT_EQ(ringed(), std::vector<int>{3});
    EXPECT_EQ(name(), "Odejmowanie");

    // A language chosen on the settings page names the settings at once, and every panel after.
    f.h.Press(SDLK_F8);
    ListBox* languages = f.menu->Panel_ustawienia->LanguageDirs;
    ASSERT_EQ(languages->Items().front(), "english");
    f.h.Click(languages->FormBounds().x + 40, languages->FormBounds().y + 8);
    f.h.app().ProcessMessages();
    EXPECT_EQ(ringed(), std::vector<int>{8});
    EXPECT_EQ(name(), "Settings");
    f.h.Press(SDLK_F4);
    EXPECT_EQ(ringed(), std::vector<int>{4});
    EXPECT_EQ(name(), "Times");
    f.h.Press(SDLK_ESCAPE);
    EXPECT_EQ(ringed(), std::vector<int>{6});
    EXPECT_EQ(name(), "Exit");
}

// The exit door once stood so low that its plate ran off the bottom of the screen. Every picture
// button, its ring and the plate drawn under it lie wholly on the screen, whatever its shape.
TEST(MenuTest, PictureButtonsAndTheirPlatesLieWhollyOnTheScreen) {
    MenuFixture f;
    const Size screens[] = {{800, 600}, {1024, 768}, {1280, 1024}, {1920, 1080}, {2560, 1080}, {3840, 2160}};
    for (const TForm_menu_glowne::PictureButton& b : f.menu->PictureButtons) {
        Rect normal = b.normal->FormBounds();
        const struct {
            const char* what;
            Rect r;
        } parts[] = {{"button", normal}, {"ring", b.lit->FormBounds()}, {"plate", menu_layout::PlateBounds({normal.x, normal.y})}};
        for (const auto& part : parts)
            for (Size screen : screens) {
                SCOPED_TRACE(b.normal->Name() + " " + part.what + " at " + std::to_string(screen.w) + "x" + std::to_string(screen.h));
                // The scaled menu, between the bars beside or above it: what lies outside is not drawn.
                Letterbox box = FitDesign(screen.w, screen.h);
                Point topLeft = DesignToWindow(box, part.r.x, part.r.y);
                Point bottomRight = DesignToWindow(box, part.r.Right(), part.r.Bottom());
                EXPECT_GE(topLeft.x, std::max(box.x, 0));
                EXPECT_GE(topLeft.y, std::max(box.y, 0));
                EXPECT_LE(bottomRight.x, std::min(box.x + box.w, screen.w));
                EXPECT_LE(bottomRight.y, std::min(box.y + box.h, screen.h));
            }
    }
}

// The band under the title holds the name of the button pointed at. Without a name it is not
// there: empty, it stood under the logo like a name tag waiting for a child's name.
TEST(MenuTest, TheNameBandIsThereOnlyWithAName) {
    MenuFixture f;
    // A point of the band beside where a name is written, on the screen as it was drawn.
    Rect band = f.menu->Label_menu->FormBounds();
    auto bandPixel = [&] {
        f.h.app().ProcessMessages();
        cairo_surface_t* frame = f.h.app().Frame();
        cairo_surface_flush(frame);
        int stride = cairo_image_surface_get_stride(frame);
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(frame) + (band.y + band.h / 2) * stride)[band.x + 6];
    };
    f.h.MoveTo(400, 300);
    ASSERT_EQ(f.menu->Label_menu->Caption(), "");
    uint32_t empty = bandPixel();
    f.h.MoveOver(f.menu->PictureButtons[5].normal);
    ASSERT_EQ(f.menu->Label_menu->Caption(), "Wyjście");
    EXPECT_NE(bandPixel(), empty) << "the band comes with the name";
    f.h.MoveTo(400, 300);
    EXPECT_EQ(bandPixel(), empty) << "and goes with it";
}

TEST(MenuTest, MenuTuneRestartsOnlyOnTheFirstClickAfterTheCredits) {
    MenuFixture f;
    Services().MenuMusicOn = false;  // as the credits leave it
    f.h.Press(SDLK_F1);
    f.h.Press(SDLK_F3);
    f.h.Press(SDLK_F2);
    EXPECT_EQ(f.CountCalls("LoadMusic m0a.numi"), 1);
    EXPECT_TRUE(Services().MenuMusicOn);
    // The background changes the credits' pace only while their music plays.
    f.h.ClickOn(f.menu->Image_tlo);
    EXPECT_EQ(Services().CreditsStepDelay, 40);
    Services().MenuMusicOn = false;
    for (int expected : {75, 15, 40}) {
        f.h.Click(400, 590);
        f.h.app().ProcessMessages();
        EXPECT_EQ(Services().CreditsStepDelay, expected);
    }
}

TEST(MenuTest, LabyrinthSpinnerStepsByTenBetweenTenAndForty) {
    MenuFixture f;
    f.h.Press(SDLK_F1);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) f.h.ClickOn(f.C("Suwak_labirynt"), Part::Upper), seen.push_back(CurrentSettings().LabyrinthRange);
    for (int i = 0; i < 4; ++i) f.h.ClickOn(f.C("Suwak_labirynt"), Part::Lower), seen.push_back(CurrentSettings().LabyrinthRange);
    EXPECT_EQ(seen, (std::vector<int>{20, 30, 40, 40, 30, 20, 10, 10}));
    EXPECT_EQ(f.Caption("Label_labirynt"), "10");
}

TEST(MenuTest, RangeSpinnersKeepTheirLimitsAndRules) {
    // Loaded off its steps and out of its bounds: each range starts as the spinner could have set it.
    MenuFixture f("[Zakresy]\r\nlabirynt=15\r\ndodawanie=120\r\ndod_kropek=2\r\n");
    f.h.Press(SDLK_F1);
    EXPECT_EQ(f.Caption("Label_labirynt"), "10");
    for (int i = 0; i < 5; ++i) f.h.ClickOn(f.C("Suwak_labirynt"), Part::Upper);
    EXPECT_EQ(CurrentSettings().LabyrinthRange, 40);  // 20, 30, 40 and no further
    EXPECT_EQ(f.Caption("Label_labirynt"), "40");
    for (int i = 0; i < 6; ++i) f.h.ClickOn(f.C("Suwak_labirynt"), Part::Lower);
    EXPECT_EQ(CurrentSettings().LabyrinthRange, 10);

    f.h.ClickOn(f.C("Suwak_wiecej_mniej1"), Part::Upper);
    EXPECT_EQ(CurrentSettings().ComparePicturesLeftMax, 11);
    EXPECT_EQ(CurrentSettings().ComparePicturesRightMax, 11);

    f.h.Press(SDLK_F2);
    EXPECT_EQ(f.Caption("Label_dodawanie"), "100");
    f.h.ClickOn(f.C("Suwak_dodawanie"), Part::Upper);
    EXPECT_EQ(CurrentSettings().AdditionRange, 100);
    f.h.ClickOn(f.C("Suwak_dodawanie"), Part::Lower);
    EXPECT_EQ(CurrentSettings().AdditionRange, 99);

    EXPECT_FALSE(f.Checked("Check_dodaw_kropek"));
    f.h.ClickOn(f.C("Suwak_dod_kropek"), Part::Lower);
    EXPECT_EQ(CurrentSettings().DotAdditionRange, 1);
    EXPECT_TRUE(f.Checked("Check_dodaw_kropek"));  // a range of 1 always allows zero
    f.h.ClickOn(f.C("Check_dodaw_kropek"));
    EXPECT_FALSE(f.Checked("Check_dodaw_kropek"));
    EXPECT_EQ(CurrentSettings().DotAdditionRange, 2);
    EXPECT_EQ(f.Caption("Label_dod_kropek"), "2");
}

TEST(MenuTest, TheTwoMissingSignBoxesAndLabelsAreOne) {
    MenuFixture f;
    f.h.Press(SDLK_F2);
    f.h.ClickOn(f.C("Check_brak_znak2"));
    EXPECT_TRUE(f.Checked("Check_brak_znak1"));
    f.h.ClickOn(f.C("Suwak_br_znk2"), Part::Upper);
    EXPECT_EQ(CurrentSettings().MissingSignRange, 11);
    EXPECT_EQ(f.Caption("Label_br_znk1"), "11");
    EXPECT_EQ(f.Caption("Label_br_znk2"), "11");
    std::error_code saved = SaveSettings(SettingsPath(), CurrentSettings());
    EXPECT_FALSE(saved) << saved.message();
    EXPECT_EQ(IniFile::Load(SettingsPath()).ReadString("Zero", "brakujacy_znak1", ""), "1");
}

// Opens the exercise behind a launcher button and leaves it; what opened and with what launch.
struct Launched {
    std::string form;
    Launch launch;
};
Launched ClickLauncher(MenuFixture& f, Control* button) {
    Launched seen;
    f.h.At(f.h.clock().NowMs() + 100, [&] {
        seen.form = f.h.app().TopForm()->Name();
        if (auto* exercise = dynamic_cast<ExerciseForm*>(f.h.app().TopForm())) seen.launch = exercise->Launched();
    });
    f.h.KeyAt(f.h.clock().NowMs() + 200, SDLK_ESCAPE);
    f.h.ClickOn(button);
    return seen;
}

TEST(MenuTest, LauncherSetsItsParametersAndOpensItsExercise) {
    MenuFixture f;
    f.h.Press(SDLK_F2);
    Launched adding = ClickLauncher(f, f.C("Btn_d2"));
    EXPECT_EQ(adding.form, "Form_dodawanie_odejmowanie2");
    EXPECT_EQ(adding.launch.operation, Operation::Addition);
    EXPECT_FALSE(adding.launch.mixed);
    EXPECT_EQ(f.h.app().TopForm(), f.menu);
    EXPECT_NE(Services().LastTune, 0);  // a random tune was started
    EXPECT_TRUE(ClickLauncher(f, f.C("Btn_d5")).launch.mixed);

    f.h.Press(SDLK_F4);
    Launched five = ClickLauncher(f, f.C("SpeedButton12"));  // the yellow "5  · ?"
    EXPECT_EQ(five.form, "Form_mnozenie1");
    EXPECT_EQ(five.launch.factor, 5);
    f.h.Press(SDLK_F5);
    Launched quotients = ClickLauncher(f, f.C("Btn_dz3"));
    EXPECT_EQ(quotients.form, "Form_wybierz_dzialanie1");
    EXPECT_EQ(quotients.launch.operation, Operation::Division);
}

// Every launcher button of every panel opens an exercise (a form name in the launchers' table
// that no exercise has would leave the child on the menu), and Escape brings the menu back.
TEST(MenuTest, EveryLauncherOpensAnExercise) {
    MenuFixture f;
    const struct {
        SDL_Keycode key;
        const char* panel;
    } panels[] = {{SDLK_F1, "Panel_liczenie"}, {SDLK_F2, "Panel_dodawanie"}, {SDLK_F3, "Panel_odejmowanie"},
                  {SDLK_F4, "Panel_mnozenie"}, {SDLK_F5, "Panel_dzielenie"}};
    int opened = 0;
    // What each pictogram (by its pixels) was seen to open: one exercise, with one kind of launch.
    std::map<std::string, std::set<std::string>> opensByPictogram;
    for (const auto& p : panels) {
        f.h.Press(p.key);
        std::vector<SpeedButton*> buttons;
        for (const std::unique_ptr<Control>& c : f.C(p.panel)->Children())
            if (auto* b = dynamic_cast<SpeedButton*>(c.get()); b && b->Visible()) buttons.push_back(b);
        for (SpeedButton* b : buttons) {
            Launched seen = ClickLauncher(f, b);
            EXPECT_TRUE(dynamic_cast<ExerciseForm*>(Screens().Screen(seen.form)) != nullptr)
                << p.panel << " " << b->Name() << " opened " << seen.form;
            EXPECT_EQ(f.h.app().TopForm(), f.menu) << b->Name();
            ++opened;
            f.h.Press(p.key);  // Escape may have closed the panel
            // The numbered table buttons show their sum ("3 · ?") as their caption; every other
            // launcher shows its exercise in a pictogram beside its words.
            if (b->Width() <= 121) continue;
            const Picture& pictogram = b->Glyph();
            ASSERT_FALSE(pictogram.Empty() || pictogram.Placeholder()) << b->Name();
            cairo_surface_t* s = pictogram.Surface();
            cairo_surface_flush(s);
            std::string pixels(reinterpret_cast<const char*>(cairo_image_surface_get_data(s)),
                               cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s));
            opensByPictogram[pixels].insert(seen.form + " " + std::to_string(static_cast<int>(seen.launch.operation)) +
                                            (seen.launch.mixed ? " mixed" : ""));
        }
    }
    EXPECT_GE(opened, 30);
    EXPECT_GE(opensByPictogram.size(), 20u);
    for (const auto& [pixels, opens] : opensByPictogram) {
        std::string all;
        for (const std::string& o : opens) all += o + "; ";
        EXPECT_EQ(opens.size(), 1u) << "one pictogram for " << all;
    }
}

TEST(MenuTest, SettingsPageQuestionCountAndLanguage) {
    MenuFixture f;
    f.h.Press(SDLK_F8);
    Control* up = f.C("Suwak_lpytan");
    for (int i = 0; i < 25; ++i) f.h.ClickOn(up, Part::Upper);
    EXPECT_EQ(CurrentSettings().QuestionCount, 40);
    for (int i = 0; i < 35; ++i) f.h.ClickOn(up, Part::Lower);
    EXPECT_EQ(CurrentSettings().QuestionCount, 10);
    EXPECT_EQ(f.Caption("Label_lpytan"), "10");

    EXPECT_EQ(f.menu->Label_pytanie->Caption(), "Czy na pewno chcesz wyjść?");
    EXPECT_EQ(f.menu->Panel_ustawienia->Box_logi->Caption(), "[ Logi ]");
    EXPECT_EQ(f.menu->Panel_ustawienia->Check_rozdzielczosc->Caption(), "Bez przełączania");
    ListBox* languages = f.menu->Panel_ustawienia->LanguageDirs;
    ASSERT_EQ(languages->Items().front(), "english");
    f.h.Click(languages->FormBounds().x + 40, languages->FormBounds().y + 8);  // the first row
    f.h.app().ProcessMessages();
    EXPECT_EQ(CurrentSettings().LanguageName, "english");
    EXPECT_EQ(f.menu->Label_pytanie->Caption(), "Do you really want to leave?");
    EXPECT_EQ(static_cast<SpeedButton*>(f.C("Btn_d2"))->Caption(), "Adding numbers");
    EXPECT_EQ(f.menu->Panel_ustawienia->Box_lpytan->Caption(), "Questions");
    EXPECT_EQ(f.menu->Panel_ustawienia->Box_logi->Caption(), "[ Log ]");
    EXPECT_EQ(f.menu->Panel_ustawienia->Check_logowac->Caption(), "Keep a log");
    EXPECT_EQ(f.menu->Panel_ustawienia->Box_ekran->Caption(), "Screen");
    EXPECT_EQ(f.menu->Panel_ustawienia->Check_rozdzielczosc->Caption(), "Keep desktop size");
}

// A save that fails (its folder's place taken by a file here, as a full disk fails it on a
// family's machine) is told on the settings page by a line of its own that covers nothing; a
// click on it says why and what to do, and the line goes once a save succeeds.
TEST(MenuTest, AFailedSaveIsShownOnTheSettingsPageUntilOneSucceeds) {
    MenuFixture f;
    SettingsPanel& page = *f.menu->Panel_ustawienia;
    test::TempDir dir;
    test::WriteFile(dir.path() / "taken", "");
    const fs::path blocked = dir.path() / "taken" / "numi.ini", kept = SettingsPath();
    Services().SettingsFile = blocked;
    f.h.Press(SDLK_F8);
    EXPECT_FALSE(page.Label_zapis->Visible());
    f.h.ClickOn(page.Check_logowac);  // saved at once, and refused
    ASSERT_TRUE(page.Label_zapis->Visible());
    EXPECT_EQ(page.Label_zapis->Caption(), Message("error17"));
    // Apart from every box of the page, and wide enough for its words in each language.
    const Rect line = page.Label_zapis->FormBounds();
    for (GroupBox* box : {page.Box_Language, page.Box_Vocal, page.Box_fx, page.Box_muzyka, page.Box_calkowita,
                          page.Box_lpytan, page.Box_logi, page.Box_ekran}) {
        const Rect b = box->FormBounds();
        EXPECT_TRUE(line.Right() <= b.x || b.Right() <= line.x || line.Bottom() <= b.y || b.Bottom() <= line.y)
            << box->Name();
    }
    for (const char* language : {"english", "polski"}) {
        TextLayout words;
        words.Set(IniFile::Load(test::InstallDir() / "LANGUAGE" / language / "text.ini").ReadString("oth", "error17", ""),
                  page.Label_zapis->GetFont(), 0, Align::Center);
        EXPECT_LE(words.Extents().w, line.w) << language;
        EXPECT_LE(words.Extents().h, line.h + 2) << language;
    }
    std::string said;
    int64_t t = f.h.clock().NowMs();
    f.h.At(t + 100, [&] {
        Form* top = f.h.app().TopForm();
        if (top && top->Name() == "MessageBox") said = static_cast<Label*>(test::FindControl(*top, "Label_tekst"))->Caption();
    });
    f.h.KeyAt(t + 200, SDLK_RETURN);
    f.h.ClickOn(page.Label_zapis);
    EXPECT_EQ(said, SaveFailureMessage(blocked, std::make_error_code(std::errc::not_a_directory)));
    // Still refused when the page is left (which saves) and opened again: still told.
    f.h.Press(SDLK_F2);
    f.h.Press(SDLK_F8);
    EXPECT_TRUE(page.Label_zapis->Visible());
    // The file can be written again: leaving the page saves, and the line is gone.
    Services().SettingsFile = kept;
    f.h.Press(SDLK_F2);
    f.h.Press(SDLK_F8);
    EXPECT_FALSE(page.Label_zapis->Visible());
    EXPECT_TRUE(IniFile::Load(kept).ReadBool("inne", "Logi", false));
}

// The menu's link is the catalogue's web page: a language that names none shows no link, one
// that does shows it without its scheme; only http(s) addresses are ever taken.
TEST(MenuTest, WebLinkComesFromTheCatalogueOrIsHidden) {
    MenuFixture f;
    fs::path languages = f.cwd.dir() / "LANGUAGE";
    fs::remove(languages);
    for (const char* language : {"english", "polski"}) {
        fs::create_directories(languages / language);
        std::string text = test::ReadFile(test::InstallDir() / "LANGUAGE" / language / "text.ini");
        if (std::string(language) == "english") text.replace(text.find("[oth]\n"), 6, "[oth]\nwww=https://numi.example.org/en\n");
        test::WriteFile(languages / language / "text.ini", text);
    }
    f.h.Press(SDLK_F8);
    ListBox* list = f.menu->Panel_ustawienia->LanguageDirs;
    ASSERT_EQ(list->Items(), (std::vector<std::string>{"english", "polski"}));
    auto choose = [&](int row) {
        f.h.Click(list->FormBounds().x + 40, list->FormBounds().y + 8 + row * list->RowHeight());
        f.h.app().ProcessMessages();
    };
    choose(0);
    EXPECT_EQ(CurrentSettings().LanguageName, "english");
    EXPECT_TRUE(f.menu->lblWWW->Visible());
    EXPECT_EQ(f.menu->lblWWW->Caption(), "numi.example.org/en");
    choose(1);
    EXPECT_EQ(CurrentSettings().LanguageName, "polski");
    EXPECT_FALSE(f.menu->lblWWW->Visible());

    const struct {
        const char* www;
        const char* opened;
    } cases[] = {
        {"", ""},
        {"numi.example.org/pl", "http://numi.example.org/pl"},
        {"https://numi.example.org", "https://numi.example.org"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://numi.example.org", ""},
        {"numi.example.org/a b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.www);
        LoadLanguageTexts(IniFile::Parse(std::string("[oth]\nwww=") + c.www + "\n"));
        EXPECT_EQ(CatalogueWebAddress(), c.opened);
    }
}

}  // namespace
}  // namespace numi

namespace numi {
namespace {

// Its volumes are named in the parent's language, as on the settings page.
TEST(SoundDialogTest, CaptionedInTheChosenLanguage) {
    const struct {
        const char* language;
        std::vector<std::string> captions;
    } cases[] = {{"polski", {"Głośność głosu", "Głośność muzyki", "Głośność całkowita"}},
                 {"english", {"Voice volume", "Music volume", "Total volume"}}};
    for (const auto& c : cases) {
        test::AllForms f(std::string("[inne]\nLanguage=") + c.language + "\n");
        TForm_ustawienia_dzwieku* dialog = Forms().Form_ustawienia_dzwieku;
        dialog->Show();
        EXPECT_EQ((std::vector<std::string>{dialog->Box_fx->Caption(), dialog->Box_muzyka->Caption(),
                                            dialog->Box_calkowita->Caption()}),
                  c.captions)
            << c.language;
        dialog->Close();
    }
}

TEST(SoundDialogTest, F12OpensItAndTheSettingsPageShowsWhatItSet) {
    MenuFixture f;
    ExerciseForm* exercise = Forms().Form_liczenie_1_10;
    TForm_ustawienia_dzwieku* dialog = Forms().Form_ustawienia_dzwieku;
    bool opened = false, closedByF12 = false;
    int64_t t = f.h.clock().NowMs();
    f.h.KeyAt(t + 100, SDLK_F12);
    f.h.At(t + 150, [&] {
        opened = f.h.app().TopForm() == dialog;
        // The music slider pulled all the way to the left.
        Rect r = dialog->Suwak_msx->FormBounds();
        f.h.Click(dialog->Left() + r.x + 2, dialog->Top() + r.y + r.h / 2);
    });
    f.h.KeyAt(t + 200, SDLK_F12);
    f.h.At(t + 250, [&] { closedByF12 = f.h.app().TopForm() == exercise; });
    f.h.KeyAt(t + 300, SDLK_ESCAPE);
    exercise->ShowModal();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(closedByF12);
    EXPECT_EQ(CurrentSettings().MusicVolume, 0);
    EXPECT_EQ(f.sound->musicVolume, 0);
    // The settings page, opened afterwards, shows the volume the dialog set.
    f.h.Press(SDLK_F8);
    EXPECT_TRUE(f.menu->Panel_ustawienia->Visible());
    EXPECT_EQ(f.menu->Panel_ustawienia->TrackBar_muzyka->Position(), 0);
    EXPECT_EQ(f.menu->Panel_ustawienia->CGauge_muzyka->Progress(), 0);
    // At music volume 0 leaving the exercise starts no tune.
    EXPECT_EQ(std::count(f.sound->calls.begin(), f.sound->calls.end(), "LoadMusic m0a.numi"), 0);
}

TEST(SoundDialogTest, WithoutSoundItsBoxesAreDisabledAndTheSettingsSayWhy) {
    test::FormsWithoutSound f;
    EXPECT_FALSE(Services().SoundAvailable);
    EXPECT_FALSE(Forms().Form_ustawienia_dzwieku->Box_muzyka->Enabled());
    SettingsPanel& settings = *Forms().Form_menu_glowne->Panel_ustawienia;
    EXPECT_FALSE(settings.Box_fx->Enabled());
    EXPECT_EQ(settings.Label_nosound->Caption(), "Nie znaleziono karty dźwiękowej. Program działa bez dźwięku.");
}

}  // namespace
}  // namespace numi

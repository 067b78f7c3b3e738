#include "menu/main_menu.h"

#include <algorithm>

#include <cstdio>

#include "menu/child_picker.h"
#include "menu/menu_layout.h"
#include "platform/ini_file.h"
#include "platform/shell.h"
#include "platform/text_encoding.h"
#include "services/language_catalogue.h"
#include "services/screen_host.h"
#include "services/settings_store.h"
#include "services/shared_state.h"
#include "services/sound.h"
#include "toolkit/application.h"
#include "toolkit/message_box.h"

namespace numi {

namespace {
// The bottom right corner, clear of the picture buttons and the advert.
constexpr Rect kUnsentMark{700, 580, 96, 17};
}  // namespace
namespace {

// Category panels, as the design places and colours them.
constexpr Color kCountingColour = Color::FromNumber(13532217);
constexpr Color kAdditionColour{128, 0, 128};
constexpr Color kSubtractionColour = Color::FromNumber(2436807);
constexpr Color kMultiplicationColour{0, 128, 0};
constexpr Color kDivisionColour = Color::FromNumber(11053729);
// The band of the pointed button's name: the night sky of the title, half see-through.
constexpr Color kCaptionBandColour{13, 26, 77, 140};
// Who is playing, under the title, where no panel of the menu ever covers it.
constexpr Rect kChildButton{2, 110, 200, 42};

}  // namespace

TForm_menu_glowne::TForm_menu_glowne(const StartedServices& started) : Form("Form_menu_glowne") {
    ProgramServices& services = Services();
    SetColor(colors::Navy);
    SetCursor(CursorKind::Custom);
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->SetAutoSize(true);
    Image_tlo->OnMouseMove = [this](int, int) {
        hovered_ = 0;
        ShowMarks();
    };
    Image_tlo->OnClick = [] {
        ProgramServices& services = Services();
        if (!services.MenuMusicOn)
            services.CreditsStepDelay = services.CreditsStepDelay == 40 ? 75 : services.CreditsStepDelay == 75 ? 15 : 40;
    };

    BuildAdvert();
    Image_tlo->LoadPicture(services.DataPath("menu_glowne.numi"));

    Label_menu = Add<Label>("Label_menu", menu_layout::kCaptionBand);
    Label_menu->SetFont(Font{"Tahoma", 17, false, colors::White});
    Label_menu->SetAlignment(Align::Center);
    Label_menu->SetTransparent(true);
    // An empty band under the title looks like a name tag waiting for a name: it comes with the
    // name of the button pointed at, and goes with it.
    Label_menu->SetPlate(kCaptionBandColour, menu_layout::kCaptionBandRadius);
    Label_cheat = Add<Label>("Label_cheat", Rect{168, 8, 60, 45});
    Label_cheat->SetFont(Font{"Arial", 37, false, colors::White});
    Label_cheat->SetTransparent(true);
    Label_cheat->SetCaption(":-)");
    Label_cheat->SetVisible(false);
    lblWWW = Add<Label>("lblWWW", Rect{666, 5, 127, 16});
    lblWWW->SetFont(Font{"Arial", 13, false, Color::FromNumber(16683619)});
    lblWWW->SetAlignment(Align::Right);
    lblWWW->SetTransparent(true);
    lblWWW->SetCursor(CursorKind::Hand);
    lblWWW->OnClick = [] { OpenWebAddress(CatalogueWebAddress()); };

    Label_niewyslane = Add<Label>("Label_niewyslane", kUnsentMark);
    Label_niewyslane->SetFont(Font{"Arial", 13, false, colors::White});
    Label_niewyslane->SetAlignment(Align::Right);
    Label_niewyslane->SetTransparent(true);
    Label_niewyslane->SetVisible(false);
    unsentLook_.OnTimer = [this] { ShowUnsent(); };
    WatchUplink();

    BuildPictureButtons();
    BuildCategoryPanels();
    Panel_ustawienia = Add<SettingsPanel>();
    Panel_ustawienia->SetVisible(false);
    Panel_ustawienia->OnLanguageChanged = [this] { ApplyCaptions(); };
    Panel_wyjscie = Add<ExitQuestion>([this] { Close(); });
    Panel_wyjscie->OnPutAway = [this] { ShowMarks(); };
    Label_pytanie = Panel_wyjscie->Label_pytanie;
    Panel_ustawienia->OnChildren = [this] { OpenChildren(); };
    Panel_ustawienia->OnReport = [this] { OpenReport(); };
    BuildChildButton();

    Panel_ustawienia->ShowVoiceInfo(started.voicePack);
    Panel_ustawienia->ShowTranslator(started.translator);
    if (KeepRangesOnTheirSpinners(CurrentSettings())) SaveChangedSettings();
    Launcher->ShowZeroSwitches();
    Launcher->ShowRanges();
    Panel_ustawienia->LoadFromState(started.language, started.voice);
    ApplyCaptions();
}

void TForm_menu_glowne::BuildChildButton() {
    Panel_kto_gra = Add<Panel>("Panel_kto_gra", kChildButton);
    Panel_kto_gra->SetColor(Color{255, 244, 214});
    Panel_kto_gra->SetBevel(Panel::BevelKind::Raised);
    Image_kto_gra = Panel_kto_gra->Add<Image>("Image_kto_gra", Rect{4, 3, 36, 36});
    Image_kto_gra->SetStretch(true);
    Image_kto_gra->SetTransparent(true);
    Label_kto_gra = Panel_kto_gra->Add<Label>("Label_kto_gra", Rect{46, 3, kChildButton.w - 50, kChildButton.h - 6});
    Label_kto_gra->SetFont(Font{"Tahoma", 18, true, colors::Navy});
    Label_kto_gra->SetTransparent(true);
    // A long name (up to forty letters) goes smaller or onto two lines, in the middle of the plate.
    Label_kto_gra->SetFitted(true, LongWords::Break);
    Label_kto_gra->SetVerticalCenter(true);
    for (Control* c : std::initializer_list<Control*>{Panel_kto_gra, Image_kto_gra, Label_kto_gra}) {
        c->SetCursor(CursorKind::Hand);
        c->OnClick = [this] { ChooseChild(); };
    }
    ShowCurrentChild();
}

void TForm_menu_glowne::ShowCurrentChild() {
    ProgressKeeper* keeper = Services().Progress.get();
    std::vector<Child> children = keeper ? keeper->Children() : std::vector<Child>{};
    Panel_kto_gra->SetVisible(children.size() > 1);
    for (const Child& child : children) {
        if (child.id != keeper->CurrentChild()) continue;
        Label_kto_gra->SetCaption(ChildDisplayName(child));
        try {
            Image_kto_gra->SetPicture(ChildPicture(child.picture));
        } catch (const std::exception&) {
            Image_kto_gra->Clear();
        }
    }
}

void TForm_menu_glowne::ChooseChild() {
    OpenPanel(nullptr);
    ShowModalFrom("Form_kto_gra");
    ShowCurrentChild();
}

void TForm_menu_glowne::OpenChildren() {
    ShowModalFrom("Form_dzieci");
    ShowCurrentChild();
}

void TForm_menu_glowne::OpenReport() { ShowModalFrom("Form_raport"); }

void TForm_menu_glowne::BuildAdvert() {
    imgRekl = Add<Image>("imgRekl", Rect{663, 33, 130, 90});
    imgRekl->SetCursor(CursorKind::Hand);
    std::error_code ec;
    std::filesystem::path picture = Services().DataPath("lnkrkl.numi");
    if (std::filesystem::exists(picture, ec)) {
        IniFile ini = IniFile::Load(Services().DataPath("lnkrkl.ini"));
        imgRekl->SetVisible(ini.ReadBool("lnkrkl", "visible", false));
        imgRekl->SetTransparent(ini.ReadBool("lnkrkl", "transparent", false));
        imgRekl->LoadPicture(picture);
    }
    imgRekl->OnClick = [] {
        IniFile ini = IniFile::Load(Services().DataPath("lnkrkl.ini"));
        std::string link = ini.ReadString("lnkrkl", "www", "");
        // The picture's own link when it names one, else the catalogue's page; nothing else opens.
        std::string address = link.empty() ? CatalogueWebAddress() : "http://" + link;
        if (!address.empty()) OpenWebAddress(address);
    };
}

namespace {

// The picture buttons down the left and right edges (placed by menu_layout): name of their
// pictures, number of their voice clip and text, what a click does, and the keys that do the same.
struct PictureButtonRow {
    const char* name;
    int number;
    void (TForm_menu_glowne::*click)();
    std::vector<SDL_Keycode> keys;
};

const std::vector<PictureButtonRow>& PictureButtonRows() {
    using M = TForm_menu_glowne;
    static const std::vector<PictureButtonRow> rows = {
        {"liczenie", 1, &M::OpenCounting, {SDLK_1, SDLK_KP_1, SDLK_F1}},
        {"dodawanie", 2, &M::OpenAddition, {SDLK_KP_PLUS, SDLK_F2}},
        {"odejmowanie", 3, &M::OpenSubtraction, {SDLK_KP_MINUS, SDLK_F3}},
        {"mnozenie", 4, &M::OpenMultiplication, {SDLK_KP_MULTIPLY, SDLK_F4}},
        {"dzielenie", 5, &M::OpenDivision, {SDLK_KP_DIVIDE, SDLK_F5}},
        {"wyjscie", 6, &M::OpenExitQuestion, {}},
        {"oautorze", 7, &M::StartCredits, {SDLK_F7}},
        {"ustawienia", 8, &M::OpenSettings, {SDLK_F8}},
        {"pomoc", 9, &M::OpenHelp, {SDLK_F6}},
        {"drukuj", 10, &M::OpenPrint, {SDLK_F9}},
    };
    return rows;
}

}  // namespace

void TForm_menu_glowne::OpenCounting() { OpenPanel(Panel_liczenie); }
void TForm_menu_glowne::OpenAddition() { OpenPanel(Panel_dodawanie); }
void TForm_menu_glowne::OpenSubtraction() { OpenPanel(Panel_odejmowanie); }
void TForm_menu_glowne::OpenMultiplication() { OpenPanel(Panel_mnozenie); }
void TForm_menu_glowne::OpenDivision() { OpenPanel(Panel_dzielenie); }
void TForm_menu_glowne::OpenSettings() { OpenPanel(Panel_ustawienia); }

void TForm_menu_glowne::StartCredits() {
    if (!Services().MenuMusicOn) return;
    OpenPanel(nullptr);
    Screens().RunCredits(*this, Panel_ustawienia->VocalDirs->Items(), Panel_ustawienia->LanguageDirs->Items());
}

// Help and print cover the menu: no panel stays open beneath them.
void TForm_menu_glowne::OpenHelp() {
    OpenPanel(nullptr);
    ShowModalFrom("Form_pomoc");
}

void TForm_menu_glowne::OpenPrint() {
    OpenPanel(nullptr);
    ShowModalFrom("frmDrukuj");
}

void TForm_menu_glowne::BuildPictureButtons() {
    for (const PictureButtonRow& b : PictureButtonRows()) {
        std::string base = std::string("Image_guzik_") + b.name;
        const Point at = menu_layout::ButtonAt(b.number);
        constexpr int size = menu_layout::kButtonSize;
        Image* normal = Add<Image>(base + "1", Rect{at.x, at.y, size, size});
        normal->LoadPicture(Services().ResourcePath(std::string("guzik_") + b.name + "1.numi"));
        Image* lit = Add<Image>(base + "2", Rect{at.x + 1, at.y - 1, size, size});
        lit->LoadPicture(Services().ResourcePath(std::string("guzik_") + b.name + "2.numi"));
        lit->SetVisible(false);
        lit->SetCursor(CursorKind::Hand);
        int number = b.number;
        normal->OnMouseMove = [this, number](int, int) {
            PlayVoice("mnu" + std::to_string(number));
            hovered_ = number;
            ShowMarks();
        };
        // The ring of an open panel covers its button: the pointer arriving there is named too.
        lit->OnMouseMove = [this, number](int, int) {
            if (hovered_ != number) PlayVoice("mnu" + std::to_string(number));
            hovered_ = number;
            ShowMarks();
        };
        auto click = b.click;
        lit->OnClick = [this, click] { (this->*click)(); };
        // A click that reaches a normal image (no pointer movement came before it) opens the
        // counting panel for the category buttons and the credits.
        if (number <= 5 || number == 7)
            normal->OnClick = [this] {
                OpenPanel(nullptr);
                Panel_liczenie->SetVisible(true);
                ShowMarks();
                if (!Services().MenuMusicOn) {
                    ClearCanvas();
                    Application::Get().Repaint();
                    PlayMusic("0.xm");
                }
                Services().MenuMusicOn = true;
            };
        PictureButtons.push_back({normal, lit, number, [this, click] { (this->*click)(); }});
    }
}

void TForm_menu_glowne::BuildCategoryPanels() {
    auto panel = [this](const char* name, Rect r, Color c) {
        Panel* p = Add<Panel>(name, r);
        p->SetColor(c);
        p->SetVisible(false);
        p->SetCursor(CursorKind::Custom);
        return p;
    };
    Panel_liczenie = panel("Panel_liczenie", {256, 64, 371, 473}, kCountingColour);
    Panel_dodawanie = panel("Panel_dodawanie", {256, 80, 371, 433}, kAdditionColour);
    Panel_odejmowanie = panel("Panel_odejmowanie", {256, 88, 371, 433}, kSubtractionColour);
    Panel_mnozenie = panel("Panel_mnozenie", {256, 16, 367, 553}, kMultiplicationColour);
    Panel_dzielenie = panel("Panel_dzielenie", {265, 56, 354, 505}, kDivisionColour);

    Launcher = std::make_unique<ExerciseLauncher>(
        CategoryPanels{Panel_liczenie, Panel_dodawanie, Panel_odejmowanie, Panel_mnozenie, Panel_dzielenie},
        [this](const std::string& formName, const Launch& launch) {
            Screens().LaunchExercise(formName, launch);
            RestartMenuMusic();
        });
}

void TForm_menu_glowne::ShowWebAddress() {
    // Each language's catalogue names its own page; a catalogue without one shows no link.
    std::string address = CatalogueWebAddress();
    lblWWW->SetCaption(WebAddressShown(address));
    lblWWW->SetVisible(!address.empty());
}

void TForm_menu_glowne::ApplyCaptions() {
    ShowCurrentChild();
    ShowWebAddress();
    Panel_wyjscie->ApplyCaptions();
    Launcher->ApplyCaptions();
    Panel_ustawienia->ApplyCaptions();
    ShowMarks();
}

void TForm_menu_glowne::ShowMarks() {
    int marked = hovered_ ? hovered_ : OpenPanelButton();
    for (PictureButton& b : PictureButtons) b.lit->SetVisible(b.number == marked);
    Label_menu->SetCaption(marked ? Services().Text("mnu", "mnu" + std::to_string(marked)) : "");
}

int TForm_menu_glowne::OpenPanelButton() const {
    const std::pair<const Control*, int> panels[] = {
        {Panel_liczenie, 1}, {Panel_dodawanie, 2}, {Panel_odejmowanie, 3}, {Panel_mnozenie, 4},
        {Panel_dzielenie, 5}, {Panel_wyjscie, 6},  {Panel_ustawienia, 8}};
    for (auto [panel, number] : panels)
        if (panel->Visible()) return number;
    return 0;
}

void TForm_menu_glowne::RestartMenuMusic() {
    ProgramServices& services = Services();
    if (services.MenuMusicOn) return;
    services.MenuMusicOn = true;
    // The credits drew over the menu; the menu shows itself again.
    ClearCanvas();
    Application::Get().Repaint();
    PlayMusic("m0a.numi");
}

void TForm_menu_glowne::OpenPanel(Panel* panel) {
    // Leaving the settings page is its OK: what was changed there is kept from now on, whatever
    // ends the program later (a logout, a power cut).
    if (Panel_ustawienia->Visible() && panel != Panel_ustawienia) SaveChangedSettings();
    for (Panel* p : {Panel_liczenie, Panel_dodawanie, Panel_odejmowanie, Panel_mnozenie, Panel_dzielenie,
                     static_cast<Panel*>(Panel_ustawienia), static_cast<Panel*>(Panel_wyjscie)})
        p->SetVisible(p == panel);
    // The volumes may have changed in an exercise (F12) since the page was last shown, and its
    // lists may have been scrolled away from what they have chosen.
    if (panel == Panel_ustawienia) Panel_ustawienia->Opened();
    ShowMarks();
    if (panel) RestartMenuMusic();
}

void TForm_menu_glowne::OpenExitQuestion() {
    Application::Get().ProcessMessages();
    RestartMenuMusic();
    OpenPanel(nullptr);
    Panel_wyjscie->Open();
    ShowMarks();
}

void TForm_menu_glowne::ShowModalFrom(const std::string& formName) {
    Form* form = Screens().Screen(formName);
    if (!form) return;
    form->ShowModal();
    RestartMenuMusic();
}

Control* TForm_menu_glowne::Find(const std::string& name) { return FindByName(name); }

void TForm_menu_glowne::WatchUplink() {
    unsentLook_.SetEnabled(Services().Uplink != nullptr);
    ShowUnsent();
}

void TForm_menu_glowne::ShowUnsent() {
    const ClassUplink* uplink = Services().Uplink.get();
    int64_t waiting = uplink ? uplink->Waiting() : 0;
    Label_niewyslane->SetVisible(waiting > 0);
    // An arrow up and how many: the same in every language.
    if (waiting > 0) Label_niewyslane->SetCaption("\u21E1 " + std::to_string(waiting));
}

void TForm_menu_glowne::FormShow() {
    SetColor(colors::Navy);
    ShowWebAddress();
}

void TForm_menu_glowne::FormKeyDown(SDL_Keycode key) {
    for (const PictureButtonRow& b : PictureButtonRows())
        if (std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end()) return (this->*b.click)();
    switch (key) {
        case SDLK_ESCAPE:
            if (Panel_wyjscie->Visible()) Panel_wyjscie->Btn_nie->Click();
            else OpenExitQuestion();
            break;
        case SDLK_CANCEL: case SDLK_PAUSE: Label_cheat->SetVisible(!Label_cheat->Visible()); break;
        case SDLK_F10: ChooseChild(); break;
        case SDLK_r:
            // Ctrl+R: the parent's report. Two keys at once, so a child mashing the keyboard
            // does not land in it.
            if (SDL_GetModState() & KMOD_CTRL) {
                OpenReport();
                break;
            }
            [[fallthrough]];
        default:
            if (Panel_ustawienia->Visible()) Panel_ustawienia->KeyDown(key);
            break;
    }
}

void TForm_menu_glowne::FormMouseWheel(int notches) {
    if (Panel_ustawienia->Visible()) Panel_ustawienia->MouseWheel(notches);
}

void TForm_menu_glowne::FormClose() {
    // A settings file that cannot be written must not keep a child inside a full-screen program:
    // say so, and end anyway. The old file is still whole.
    // Settings with no place to be kept were announced at start-up; the installed defaults they
    // were read from stay as they are.
    if (std::error_code error = SaveCurrentSettings()) {
        std::filesystem::path path = SettingsPath();
        std::fprintf(stderr, "numi: cannot save %s: %s\n", path.string().c_str(), error.message().c_str());
        ShowMessageBox(SaveFailureMessage(path, error), "numi", MessageIcon::Warning);
    }
    ReleaseSound();
    if (Form* start = Screens().Screen("Form_poczatkowe")) start->Close();
}

}  // namespace numi

#include "menu/main_menu.h"

#include <cstdio>

#include "app/form_registry.h"
#include "app/start_screen.h"
#include "exercises/exercise_form.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "services/language_catalogue.h"
#include "services/sound.h"
#include "toolkit/application.h"
#include "toolkit/message_box.h"
#include "platform/text_encoding.h"

namespace numi {
namespace {

// Category panels, as the design places and colours them.
constexpr Color kCountingColour = Color::FromNumber(13532217);
constexpr Color kAdditionColour{128, 0, 128};
constexpr Color kSubtractionColour = Color::FromNumber(2436807);
constexpr Color kMultiplicationColour{0, 128, 0};
constexpr Color kDivisionColour = Color::FromNumber(11053729);
constexpr Color kExitColour = Color::FromNumber(1669607);

const Font kLauncherFont{"Tahoma", 17, true, colors::White};
const Font kRangeFont{"Tahoma", 20, true, colors::White};

// The x positions of a range row beside its launcher button: value, spinner, zero box.
constexpr int kRangeLabelX = 288, kSpinnerX = 327, kZeroX = 347;

// A field a spinner changes, whichever width it has.
struct FieldRef {
    int32_t* wide = nullptr;
    uint8_t* byte = nullptr;
    int Get() const { return wide ? *wide : *byte; }
    void Set(int v) const {
        if (wide) *wide = v;
        else *byte = static_cast<uint8_t>(v);
    }
};

}  // namespace

TForm_menu_glowne::TForm_menu_glowne() : Form("Form_menu_glowne") {
    SharedState& s = State();
    SetColor(colors::Navy);
    SetCursor(CursorKind::Custom);
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->SetAutoSize(true);
    Image_tlo->OnMouseMove = [this](int, int) {
        Label_menu->SetCaption("");
        HideLit(nullptr);
    };
    Image_tlo->OnClick = [] {
        SharedState& st = State();
        if (!st.MenuMusicOn)
            st.CreditsStepDelay = st.CreditsStepDelay == 40 ? 75 : st.CreditsStepDelay == 75 ? 15 : 40;
    };

    BuildAdvert();
    s.PraiseList.clear();
    s.CorrectionList.clear();
    OpenSoundDevice();
    Image_tlo->LoadPicture(s.DataPath("menu_glowne.numi"));

    Label_menu = Add<Label>("Label_menu", Rect{2, 83, 151, 23});
    Label_menu->SetFont(Font{"Tahoma", 17, false, colors::White});
    Label_menu->SetAlignment(Align::Center);
    Label_menu->SetTransparent(true);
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
    lblWWW->OnClick = [this] { OpenWebAddress("http://" + lblWWW->Caption()); };

    BuildPictureButtons();
    BuildCategoryPanels();
    Panel_ustawienia = Add<SettingsPanel>();
    Panel_ustawienia->SetVisible(false);
    Panel_ustawienia->OnLanguageChanged = [this] { ApplyCaptions(); };
    BuildExitPanel();

    LoadSettings(IniFile::Load(SettingsPath(s)), s, Zero());
    std::optional<std::string> voice = SetUpVoicePack(ListSubdirectories(VocalRoot()));
    Panel_ustawienia->ShowVoiceInfo(ApplyVoicePack(voice));
    std::optional<std::string> language = SetUpLanguage(ListSubdirectories(LanguageRoot()));
    Panel_ustawienia->ShowTranslator(ApplyLanguage(language));
    ShowRanges();
    ApplyVolumes();
    Panel_ustawienia->LoadFromState(language, voice);
    ApplyCaptions();
}

void TForm_menu_glowne::BuildAdvert() {
    imgRekl = Add<Image>("imgRekl", Rect{663, 33, 130, 90});
    imgRekl->SetCursor(CursorKind::Hand);
    std::error_code ec;
    std::filesystem::path picture = State().DataPath("lnkrkl.numi");
    if (std::filesystem::exists(picture, ec)) {
        IniFile ini = IniFile::Load(State().DataPath("lnkrkl.ini"));
        imgRekl->SetVisible(ini.ReadBool("lnkrkl", "visible", false));
        imgRekl->SetTransparent(ini.ReadBool("lnkrkl", "transparent", false));
        imgRekl->LoadPicture(picture);
    }
    imgRekl->OnClick = [] {
        IniFile ini = IniFile::Load(State().DataPath("lnkrkl.ini"));
        OpenWebAddress("http://" + ini.ReadString("lnkrkl", "www", "numi.example.org"));
    };
}

void TForm_menu_glowne::BuildPictureButtons() {
    const struct {
        const char* name;
        Point at;
        int number;
    } buttons[] = {
        {"liczenie", {125, 161}, 1}, {"dodawanie", {98, 229}, 2},   {"odejmowanie", {71, 296}, 3},
        {"mnozenie", {49, 366}, 4},  {"dzielenie", {42, 441}, 5},   {"wyjscie", {63, 549}, 6},
        {"oautorze", {746, 403}, 7}, {"ustawienia", {746, 467}, 8}, {"pomoc", {746, 340}, 9},
        {"drukuj", {746, 531}, 10},
    };
    for (const auto& b : buttons) {
        std::string base = std::string("Image_guzik_") + b.name;
        Image* normal = Add<Image>(base + "1", Rect{b.at.x, b.at.y, 46, 46});
        normal->LoadPicture(State().ResourcePath(std::string("guzik_") + b.name + "1.numi"));
        Image* lit = Add<Image>(base + "2", Rect{b.at.x + 1, b.at.y - 1, 46, 46});
        lit->LoadPicture(State().ResourcePath(std::string("guzik_") + b.name + "2.numi"));
        lit->SetVisible(false);
        lit->SetCursor(CursorKind::Hand);
        int number = b.number;
        normal->OnMouseMove = [this, lit, number](int, int) {
            PlayVoice("mnu" + std::to_string(number));
            Label_menu->SetCaption(State().Text("mnu", "mnu" + std::to_string(number)));
            lit->SetVisible(true);
        };
        lit->OnMouseMove = [this, lit](int, int) {
            lit->SetVisible(true);
            HideLit(lit);
        };
        PictureButtons.push_back({normal, lit, number, nullptr});
    }
    auto& pb = PictureButtons;
    pb[0].click = [this] { OpenPanel(Panel_liczenie); };
    pb[1].click = [this] { OpenPanel(Panel_dodawanie); };
    pb[2].click = [this] { OpenPanel(Panel_odejmowanie); };
    pb[3].click = [this] { OpenPanel(Panel_mnozenie); };
    pb[4].click = [this] { OpenPanel(Panel_dzielenie); };
    pb[5].click = [this] { OpenExitQuestion(); };
    pb[6].click = [] {};  // the credits screen comes with its own screen
    pb[7].click = [this] { OpenPanel(Panel_ustawienia); };
    pb[8].click = [this] { ShowModalFrom(Forms().Form_pomoc); };
    pb[9].click = [this] { ShowModalFrom(Forms().frmDrukuj); };
    for (PictureButton& b : pb) {
        b.lit->OnClick = [&b] { b.click(); };
        // A click that reaches a normal image (no pointer movement came before it) opens the
        // counting panel for the category buttons and the credits.
        if (b.number <= 5 || b.number == 7)
            b.normal->OnClick = [this] {
                OpenPanel(nullptr);
                Panel_liczenie->SetVisible(true);
                if (!State().MenuMusicOn) {
                    Application::Get().Repaint();
                    PlayMusic("0.xm");
                }
                State().MenuMusicOn = true;
            };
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

    using R = FormRegistry;
    auto launcher = [this](Panel* p, const std::string& name, Rect r, const std::string& textKey, const std::string& fixed,
                           Color fontColour, std::function<void()> sets, ExerciseForm* R::*form) {
        SpeedButton* b = p->Add<SpeedButton>(name, r);
        Font f = kLauncherFont;
        f.color = fontColour;
        b->SetFont(f);
        b->SetCaption(fixed);
        if (!textKey.empty()) captioned_.push_back({b, textKey});
        b->OnClick = [this, sets, form] {
            if (!form) return;
            if (sets) sets();
            PlayRandomMusic();
            ShowModalFrom(Forms().*form);
        };
        return b;
    };
    auto mode = [](int m) { return [m] { State().ExerciseMode = static_cast<uint8_t>(m); }; };
    const Color white = colors::White;
    const Rect wide{0, 0, 273, 49};
    auto at = [wide](int x, int y) { return Rect{x, y, wide.w, wide.h}; };

    launcher(Panel_liczenie, "Btn_l1", at(12, 16), "l1", "", white, nullptr, &R::Form_labirynt);
    launcher(Panel_liczenie, "Btn_l2", at(12, 72), "l2", "", white, nullptr, &R::Form_zaznacz_rysunek1);
    launcher(Panel_liczenie, "Btn_l3", at(12, 128), "l3", "", white, nullptr, &R::Form_ktory_obrazek);
    launcher(Panel_liczenie, "Btn_l4", at(12, 184), "l4", "", white, nullptr, &R::Form_wyszukaj_kropki);
    launcher(Panel_liczenie, "Btn_l5", at(12, 240), "l5", "", white, nullptr, &R::Form_waz);
    launcher(Panel_liczenie, "Btn_l6", at(12, 296), "l6", "", white, nullptr, &R::Form_wiecej_mniej);
    launcher(Panel_liczenie, "Btn_l7", at(12, 352), "l7", "", white, nullptr, &R::Form_wiecej_mniej2);
    launcher(Panel_liczenie, "Btn_l8", at(12, 408), "l8", "", white, nullptr, &R::Form_liczenie_1_10);
    launcher(Panel_liczenie, "Btn_l9", at(16, 480), "l9", "", white, nullptr, nullptr)->SetVisible(false);

    launcher(Panel_dodawanie, "Btn_d1", at(9, 32), "d1", "", white, mode(1), &R::Form_dodawanie_odejmowanie1);
    launcher(Panel_dodawanie, "Btn_d2", at(9, 96), "d2", "", white, mode(1), &R::Form_dodawanie_odejmowanie2);
    launcher(Panel_dodawanie, "Btn_d3", at(9, 160), "d3", "", white, nullptr, &R::Form_brakujacy_znak1);
    launcher(Panel_dodawanie, "Btn_d4", at(9, 224), "d4", "", white, mode(1), &R::Form_wybierz_dzialanie1);
    launcher(Panel_dodawanie, "Btn_d5", at(9, 288), "d5", "", white, mode(3), &R::Form_dodawanie_odejmowanie2);
    launcher(Panel_dodawanie, "Btn_d6", at(9, 352), "d6", "", white, mode(3), &R::Form_dodawanie_odejmowanie1);

    launcher(Panel_odejmowanie, "Btn_o1", at(7, 32), "o1", "", white, mode(2), &R::Form_dodawanie_odejmowanie1);
    launcher(Panel_odejmowanie, "Btn_o2", at(7, 96), "o2", "", white, mode(2), &R::Form_dodawanie_odejmowanie2);
    launcher(Panel_odejmowanie, "Btn_o3", at(7, 160), "o3", "", white, mode(2), &R::Form_wybierz_dzialanie1);
    launcher(Panel_odejmowanie, "Btn_o4", at(7, 224), "o4", "", white, nullptr, &R::Form_brakujacy_znak1);
    launcher(Panel_odejmowanie, "Btn_o5", at(7, 288), "o5", "", white, mode(3), &R::Form_dodawanie_odejmowanie1);
    launcher(Panel_odejmowanie, "Btn_o6", at(7, 352), "o6", "", white, mode(3), &R::Form_dodawanie_odejmowanie2);

    const int columns[] = {21, 85, 149, 213, 277};
    const char* yellowNames[] = {"SpeedButton4", "SpeedButton7", "SpeedButton8", "SpeedButton11", "SpeedButton12",
                                 "SpeedButton5", "SpeedButton6", "SpeedButton9", "SpeedButton10", "SpeedButton13"};
    for (int n = 1; n <= 10; ++n) {
        Rect r{columns[(n - 1) % 5], n <= 5 ? 16 : 64, 57, 49};
        launcher(Panel_mnozenie, n == 1 ? "Btn_mn_1" : "Btn_mn" + std::to_string(n), r, "", std::to_string(n) + " \u00B7 ?",
                 white, [n] { State().TableFactor = n, State().ExerciseMode = 1; }, &R::Form_mnozenie_dzielenie);
        Rect y{columns[(n - 1) % 5], n <= 5 ? 192 : 240, 57, 49};
        launcher(Panel_mnozenie, yellowNames[n - 1], y, "", std::to_string(n) + "  \u00B7 ?", colors::Yellow,
                 [n] { State().PictureTableFactor = n; }, &R::Form_mnozenie1);
    }
    launcher(Panel_mnozenie, "Btn_m1", {21, 120, 313, 49}, "m1", "", white,
             [] { State().TableFactor = 0, State().ExerciseMode = 1; }, &R::Form_mnozenie_dzielenie);
    launcher(Panel_mnozenie, "Btn_m2", {21, 296, 313, 49}, "m2", "", white, [] { State().PictureTableFactor = 0; },
             &R::Form_mnozenie1);
    launcher(Panel_mnozenie, "Btn_m3", {21, 376, 313, 49}, "m3", "", white, mode(3), &R::Form_mnozenie_dzielenie);
    launcher(Panel_mnozenie, "Btn_m4", {21, 432, 313, 49}, "m4", "", white, nullptr, &R::Form_brakujacy_znak2);
    launcher(Panel_mnozenie, "Btn_m5", {21, 488, 313, 49}, "m5", "", white, mode(3), &R::Form_wybierz_dzialanie1);

    const char* divisorNames[] = {"SpeedButton16", "SpeedButton17", "SpeedButton18", "SpeedButton19", "SpeedButton20",
                                  "SpeedButton22", "SpeedButton23", "SpeedButton24", "SpeedButton25", "SpeedButton21"};
    for (int n = 1; n <= 10; ++n) {
        Rect r{n <= 5 ? 48 : 184, 16 + 48 * ((n - 1) % 5), 121, 41};
        launcher(Panel_dzielenie, divisorNames[n - 1], r, "", "? : " + std::to_string(n), colors::Black,
                 [n] { State().TableDivisor = n, State().ExerciseMode = 2; }, &R::Form_mnozenie_dzielenie);
    }
    launcher(Panel_dzielenie, "SpeedButton15", {48, 256, 257, 49}, "", "? : ?", colors::Black,
             [] { State().TableDivisor = 0, State().ExerciseMode = 2; }, &R::Form_mnozenie_dzielenie);
    launcher(Panel_dzielenie, "Btn_dz1", {48, 320, 257, 49}, "dz1", "", colors::Black, nullptr, &R::Form_brakujacy_znak2);
    launcher(Panel_dzielenie, "Btn_dz2", {48, 376, 257, 49}, "dz2", "", colors::Black, mode(3), &R::Form_mnozenie_dzielenie);
    launcher(Panel_dzielenie, "Btn_dz3", {48, 432, 257, 49}, "dz3", "", colors::Black, mode(4), &R::Form_wybierz_dzialanie1);

    // Zero boxes: a small black panel with a grey "0" over the box.
    auto zeroBox = [](Panel* p, const char* name, int y, bool enabled) {
        Panel* holder = p->Add<Panel>(std::string("Panel_") + name, Rect{kZeroX, y + 7, 19, 35});
        holder->SetColor(enabled ? colors::Black : colors::Gray);
        holder->SetBevel(Panel::BevelKind::None);
        Label* zero = holder->Add<Label>("Label_0", Rect{0, 0, 19, 16});
        zero->SetFont(Font{"Tahoma", 13, true, colors::Silver});
        zero->SetAlignment(Align::Center);
        zero->SetTransparent(true);
        zero->SetCaption("0");
        CheckBox* box = holder->Add<CheckBox>(name, Rect{3, 18, 13, 14});
        box->SetColor(enabled ? colors::Black : colors::Gray);
        box->SetEnabled(enabled);
        return box;
    };
    Check_labirynt = zeroBox(Panel_liczenie, "Check_labirynt", 16, true);
    Check_znajdz_kropki = zeroBox(Panel_liczenie, "Check_znajdz_kropki", 184, true);
    CheckBox5 = zeroBox(Panel_liczenie, "CheckBox5", 240, false);
    Check_wiecej_mniej1 = zeroBox(Panel_liczenie, "Check_wiecej_mniej1", 296, true);
    Check_wiecej_mniej2 = zeroBox(Panel_liczenie, "Check_wiecej_mniej2", 352, true);
    Check_policz_obrazki = zeroBox(Panel_liczenie, "Check_policz_obrazki", 408, true);
    Check_zgadula = zeroBox(Panel_liczenie, "Check_zgadula", 480, true);
    Check_zgadula->Parent()->SetVisible(false);
    Check_dodaw_kropek = zeroBox(Panel_dodawanie, "Check_dodaw_kropek", 32, true);
    Check_dodawanie = zeroBox(Panel_dodawanie, "Check_dodawanie", 96, true);
    Check_brak_znak2 = zeroBox(Panel_dodawanie, "Check_brak_znak2", 160, true);
    Check_znajdz_dzialanie_dod = zeroBox(Panel_dodawanie, "Check_znajdz_dzialanie_dod", 224, true);
    Check_odejmow_kropek = zeroBox(Panel_odejmowanie, "Check_odejmow_kropek", 32, true);
    Check_odejmowanie = zeroBox(Panel_odejmowanie, "Check_odejmowanie", 96, true);
    Check_znajdz_dzialanie_od = zeroBox(Panel_odejmowanie, "Check_znajdz_dzialanie_od", 160, true);
    Check_brak_znak1 = zeroBox(Panel_odejmowanie, "Check_brak_znak1", 224, true);

    // The two missing-sign boxes are one switch shown on two panels.
    Check_brak_znak1->OnChange = [this] { Check_brak_znak2->SetChecked(Check_brak_znak1->Checked()); };
    Check_brak_znak2->OnChange = [this] { Check_brak_znak1->SetChecked(Check_brak_znak2->Checked()); };

    // Range rows: value label, spinner, and the rules of each.
    auto label = [](Panel* p, const std::string& name, int y, Color c) {
        Label* l = p->Add<Label>(name, Rect{kRangeLabelX, y + 9, 37, 28});
        Font f = kRangeFont;
        f.color = c;
        l->SetFont(f);
        l->SetAlignment(Align::Right);
        l->SetTransparent(true);
        return l;
    };
    SharedState& s = State();
    struct RangeRow {
        Panel* panel;
        const char* spinner;
        const char* labelName;
        int y;
        FieldRef field;
        int min, max, step;
    };
    const RangeRow rows[] = {
        {Panel_liczenie, "Suwak_labirynt", "Label_labirynt", 16, {&s.LabyrinthRange}, 10, 40, 10},
        {Panel_liczenie, "Suwak_waz", "Label_waz", 240, {&s.SnakeRange}, 2, 20, 1},
        {Panel_liczenie, "Suwak_wiecej_mniej1", "Label_wiecej_mniej1", 296, {&s.ComparePicturesLeftMax}, 1, 100, 1},
        {Panel_liczenie, "Suwak_wiecej_mniej2", "Label_wiecej_mniej2", 352, {&s.CompareNumbersLeftMax}, 1, 100, 1},
        {Panel_liczenie, "Suwak_zakres_liczenie", "Label_zakres_liczenie", 408, {&s.CountingRange}, 1, 40, 1},
        {Panel_liczenie, "Suwak_zgadula", "Label_zgadula", 480, {nullptr, &s.GuessRange}, 1, 100, 1},
        {Panel_dodawanie, "Suwak_dod_kropek", "Label_dod_kropek", 32, {&s.DotAdditionRange}, 1, 10, 1},
        {Panel_dodawanie, "Suwak_dodawanie", "Label_dodawanie", 96, {&s.AdditionRange}, 2, 100, 1},
        {Panel_dodawanie, "Suwak_br_znk2", "Label_br_znk2", 160, {nullptr, &s.MissingSignRange}, 2, 100, 1},
        {Panel_dodawanie, "Suwak_zndz_dzial_dod", "Label_zndz_dzial_dod", 224, {nullptr, &s.FindOperationAddRange}, 2, 100, 1},
        {Panel_odejmowanie, "Suwak_odej_kropek", "Label_od_kropek", 32, {&s.DotSubtractionRange}, 1, 10, 1},
        {Panel_odejmowanie, "Suwak_odejmowanie", "Label_odejmowanie", 96, {&s.SubtractionRange}, 2, 100, 1},
        {Panel_odejmowanie, "Suwak_zndz_dzial_od", "Label_zndz_dzial_od", 160, {nullptr, &s.FindOperationSubRange}, 2, 100, 1},
        {Panel_odejmowanie, "Suwak_br_znk1", "Label_br_znk1", 224, {nullptr, &s.MissingSignRange}, 2, 100, 1},
    };
    for (const RangeRow& row : rows) {
        Label* value = label(row.panel, row.labelName, row.y, colors::White);
        UpDown* spinner = row.panel->Add<UpDown>(row.spinner, Rect{kSpinnerX, row.y + 8, 17, 33});
        FieldRef field = row.field;
        std::string name = row.spinner;
        rangeLabels_.push_back([value, field] { value->SetCaption(std::to_string(field.Get())); });
        // Both missing-sign labels show the one field.
        auto show = [this] {
            for (auto& f : rangeLabels_) f();
        };
        int32_t* partner = name == "Suwak_wiecej_mniej1" ? &s.ComparePicturesRightMax
                         : name == "Suwak_wiecej_mniej2" ? &s.CompareNumbersRightMax
                                                          : nullptr;
        CheckBox* dotZero = name == "Suwak_dod_kropek" ? Check_dodaw_kropek : name == "Suwak_odej_kropek" ? Check_odejmow_kropek : nullptr;
        int min = row.min, max = row.max, step = row.step;
        spinner->OnUp = [field, partner, max, step, show] {
            if (field.Get() >= max) return;
            field.Set(field.Get() + step);
            if (partner) *partner += 1;
            show();
        };
        spinner->OnDown = [field, partner, min, step, dotZero, show] {
            if (field.Get() <= min) return;
            // A dot range of 1 always allows zero.
            if (dotZero && field.Get() == 2) dotZero->SetChecked(true);
            field.Set(field.Get() - step);
            if (partner) *partner -= 1;
            show();
        };
        if (name == "Suwak_zgadula") spinner->SetVisible(false), value->SetVisible(false);
    }
    for (int y : {72, 128, 184}) {
        Label* fixed = label(Panel_liczenie, "Label_dziesiec", y, colors::Gray);
        fixed->SetCaption("10");
    }
    auto dotBox = [this](CheckBox* box, int32_t* range) {
        box->OnClick = [this, range] {
            if (*range == 1) *range = 2;
            ShowRanges();
        };
    };
    dotBox(Check_dodaw_kropek, &s.DotAdditionRange);
    dotBox(Check_odejmow_kropek, &s.DotSubtractionRange);
}

void TForm_menu_glowne::ShowRanges() {
    for (auto& show : rangeLabels_) show();
}

void TForm_menu_glowne::BuildExitPanel() {
    Panel_wyjscie = Add<Panel>("Panel_wyjscie", Rect{259, 160, 352, 209});
    Panel_wyjscie->SetColor(kExitColour);
    Panel_wyjscie->SetVisible(false);
    Label_pytanie = Panel_wyjscie->Add<Label>("Label_pytanie", Rect{-1, 19, 353, 49});
    Label_pytanie->SetFont(Font{"Tahoma", 20, true, colors::White});
    Label_pytanie->SetAlignment(Align::Center);
    Label_pytanie->SetWordWrap(true);
    Label_pytanie->SetTransparent(true);
    Image_wyjscie_nie = Panel_wyjscie->Add<Image>("Image_wyjscie_nie", Rect{17, 85, 115, 121});
    Image_wyjscie_nie->LoadPicture(State().ResourcePath("wyjscie_nie.numi"));
    Image_wyjscie_tak = Panel_wyjscie->Add<Image>("Image_wyjscie_tak", Rect{16, 85, 115, 121});
    Image_wyjscie_tak->LoadPicture(State().ResourcePath("wyjscie_tak.numi"));
    Image_wyjscie_tak->SetVisible(false);
    auto button = [this](const char* name, int x) {
        SpeedButton* b = Panel_wyjscie->Add<SpeedButton>(name, Rect{x, 152, 73, 41});
        b->SetFont(Font{"Tahoma", 20, true, colors::White});
        return b;
    };
    Btn_tak = button("Btn_tak", 152);
    Btn_nie = button("Btn_nie", 248);
    Btn_tak->OnMouseMove = [this](int, int) { Image_wyjscie_tak->SetVisible(true); };
    Btn_nie->OnMouseMove = [this](int, int) { Image_wyjscie_tak->SetVisible(false); };
    Btn_nie->OnClick = [this] { Panel_wyjscie->SetVisible(false); };
    Btn_tak->OnClick = [this] { Close(); };
}

void TForm_menu_glowne::ApplyCaptions() {
    const SharedState& s = State();
    Label_pytanie->SetCaption(s.Text("oth", "str2"));
    Btn_tak->SetCaption(s.Text("oth", "str3"));
    Btn_nie->SetCaption(s.Text("oth", "str4"));
    for (const CaptionedButton& c : captioned_) c.button->SetCaption(s.Text("oth", c.key));
    Panel_ustawienia->ApplyCaptions();
}

void TForm_menu_glowne::HideLit(Image* except) {
    for (PictureButton& b : PictureButtons)
        if (b.lit != except) b.lit->SetVisible(false);
}

void TForm_menu_glowne::RestartMenuMusic() {
    SharedState& s = State();
    if (s.MenuMusicOn) return;
    s.MenuMusicOn = true;
    Application::Get().Repaint();
    PlayMusic("m0a.numi");
}

void TForm_menu_glowne::OpenPanel(Panel* panel) {
    for (Panel* p : {Panel_liczenie, Panel_dodawanie, Panel_odejmowanie, Panel_mnozenie, Panel_dzielenie,
                     static_cast<Panel*>(Panel_ustawienia), Panel_wyjscie})
        p->SetVisible(p == panel);
    if (panel) RestartMenuMusic();
}

void TForm_menu_glowne::OpenExitQuestion() {
    Application::Get().ProcessMessages();
    RestartMenuMusic();
    OpenPanel(nullptr);
    Image_wyjscie_tak->SetVisible(false);
    Panel_wyjscie->SetVisible(true);
}

void TForm_menu_glowne::ShowModalFrom(Form* form) {
    if (!form) return;
    form->ShowModal();
    RestartMenuMusic();
}

Control* TForm_menu_glowne::Find(const std::string& name) { return FindByName(name); }

ZeroSwitches TForm_menu_glowne::Zero() const {
    return {Check_labirynt,     Check_znajdz_kropki, Check_wiecej_mniej1,       Check_wiecej_mniej2,
            Check_policz_obrazki, Check_odejmow_kropek, Check_odejmowanie,      Check_znajdz_dzialanie_od,
            Check_brak_znak1,   Check_dodaw_kropek,  Check_dodawanie,           Check_znajdz_dzialanie_dod,
            Check_zgadula};
}

void TForm_menu_glowne::FormShow() {
    SetColor(colors::Navy);
    std::string language = IniFile::Load(SettingsPath(State())).ReadString("inne", "Language", "?");
    lblWWW->SetCaption(AsciiLower(language) == "polski" ? "numi.example.org/pl" : "numi.example.org");
}

void TForm_menu_glowne::FormKeyDown(SDL_Keycode key) {
    auto click = [this](int number) { PictureButtons[number - 1].click(); };
    switch (key) {
        case SDLK_ESCAPE:
            if (Panel_wyjscie->Visible()) Btn_nie->Click();
            else click(6);
            break;
        case SDLK_1: case SDLK_KP_1: case SDLK_F1: click(1); break;
        case SDLK_KP_PLUS: case SDLK_F2: click(2); break;
        case SDLK_KP_MINUS: case SDLK_F3: click(3); break;
        case SDLK_KP_MULTIPLY: case SDLK_F4: click(4); break;
        case SDLK_KP_DIVIDE: case SDLK_F5: click(5); break;
        case SDLK_F6: click(9); break;
        case SDLK_F7: click(7); break;
        case SDLK_F8: click(8); break;
        case SDLK_F9: click(10); break;
        case SDLK_CANCEL: case SDLK_PAUSE: Label_cheat->SetVisible(!Label_cheat->Visible()); break;
        default: break;
    }
}

void TForm_menu_glowne::FormClose() {
    // A settings file that cannot be written must not keep a child inside a full-screen program:
    // say so, and end anyway. The old file is still whole.
    std::filesystem::path path = SettingsPath(State());
    if (std::error_code error = SaveSettings(path, State(), Zero())) {
        std::fprintf(stderr, "numi: cannot save %s: %s\n", path.string().c_str(), error.message().c_str());
        ShowMessageBox(SaveFailureMessage(path, error), "numi", MessageIcon::Warning);
    }
    ReleaseSound();
    Forms().Form_poczatkowe->Close();
}

}  // namespace numi

#include "menu/main_menu.h"

#include "app/form_registry.h"
#include "app/start_screen.h"
#include "platform/paths.h"
#include "services/language_catalogue.h"
#include "services/sound.h"
#include "toolkit/message_box.h"

namespace numi {

TForm_menu_glowne::TForm_menu_glowne() : Form("Form_menu_glowne") {
    SetColor(Color{24, 60, 110});
    Btn_wyjscie = Add<SpeedButton>("Btn_wyjscie", Rect{0, 0, 49, 49});
    Btn_wyjscie->LoadGlyph(State().ResourcePath("wyjscie.numi"));
    Btn_wyjscie->OnClick = [this] { Close(); };

    // The zero switches live on the category panels; until those are laid out they stay hidden.
    auto box = [this](const char* name) {
        CheckBox* c = Add<CheckBox>(name, Rect{0, 0, 150, 17});
        c->SetVisible(false);
        return c;
    };
    Check_labirynt = box("Check_labirynt");
    Check_znajdz_kropki = box("Check_znajdz_kropki");
    Check_wiecej_mniej1 = box("Check_wiecej_mniej1");
    Check_wiecej_mniej2 = box("Check_wiecej_mniej2");
    Check_policz_obrazki = box("Check_policz_obrazki");
    Check_odejmow_kropek = box("Check_odejmow_kropek");
    Check_odejmowanie = box("Check_odejmowanie");
    Check_znajdz_dzialanie_od = box("Check_znajdz_dzialanie_od");
    Check_brak_znak1 = box("Check_brak_znak1");
    Check_dodaw_kropek = box("Check_dodaw_kropek");
    Check_dodawanie = box("Check_dodawanie");
    Check_znajdz_dzialanie_dod = box("Check_znajdz_dzialanie_dod");
    Check_zgadula = box("Check_zgadula");

    SharedState& s = State();
    s.PraiseList.clear();
    s.CorrectionList.clear();
    OpenSoundDevice();

    LoadSettings(IniFile::Load(SettingsPath(s)), s, Zero());
    VocalDirs = ListSubdirectories(VocalRoot());
    ApplyVoicePack(SetUpVoicePack(VocalDirs));
    LanguageDirs = ListSubdirectories(LanguageRoot());
    ApplyLanguage(SetUpLanguage(LanguageDirs));
    ApplyVolumes();
}

ZeroSwitches TForm_menu_glowne::Zero() const {
    return {Check_labirynt,     Check_znajdz_kropki, Check_wiecej_mniej1,       Check_wiecej_mniej2,
            Check_policz_obrazki, Check_odejmow_kropek, Check_odejmowanie,      Check_znajdz_dzialanie_od,
            Check_brak_znak1,   Check_dodaw_kropek,  Check_dodawanie,           Check_znajdz_dzialanie_dod,
            Check_zgadula};
}

void TForm_menu_glowne::FormKeyDown(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) Close();
}

void TForm_menu_glowne::FormClose() {
    // A settings file that cannot be written must not keep a child inside a full-screen program:
    // say so, and end anyway. The old file is still whole.
    std::filesystem::path path = SettingsPath(State());
    std::string error = SaveSettings(path, State(), Zero());
    if (!error.empty())
        ShowMessageBox("The settings could not be saved to " + path.string() + ": " + error, "numi", MessageIcon::Warning);
    ReleaseSound();
    Forms().Form_poczatkowe->Close();
}

}  // namespace numi

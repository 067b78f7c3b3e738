#pragma once
#include <string>
#include <vector>

#include "menu/settings_store.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// The hub of the program. It owns the shared state: the settings are read while it is created
// and written when it closes, which ends the program.
class TForm_menu_glowne : public Form {
public:
    TForm_menu_glowne();

    SpeedButton* Btn_wyjscie;
    CheckBox* Check_labirynt;
    CheckBox* Check_znajdz_kropki;
    CheckBox* Check_wiecej_mniej1;
    CheckBox* Check_wiecej_mniej2;
    CheckBox* Check_policz_obrazki;
    CheckBox* Check_odejmow_kropek;
    CheckBox* Check_odejmowanie;
    CheckBox* Check_znajdz_dzialanie_od;
    CheckBox* Check_brak_znak1;
    CheckBox* Check_dodaw_kropek;
    CheckBox* Check_dodawanie;
    CheckBox* Check_znajdz_dzialanie_dod;
    CheckBox* Check_zgadula;

    // The folders found under LANGUAGE/ and vocal/, as their list boxes show them.
    std::vector<std::string> LanguageDirs, VocalDirs;

    ZeroSwitches Zero() const;
    void FormKeyDown(SDL_Keycode key) override;
    void FormClose() override;
};

}  // namespace numi

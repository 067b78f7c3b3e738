#pragma once
#include <functional>
#include <string>
#include <vector>

#include "menu/settings_panel.h"
#include "menu/settings_store.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

class ExerciseForm;
struct FormRegistry;

// The hub of the program. It owns the shared state: the settings are read while it is created
// and written when it closes, which ends the program. Ten picture buttons open five category
// panels of exercises, the settings page, the exit question, help, print and the credits.
class TForm_menu_glowne : public Form {
public:
    TForm_menu_glowne();

    Image* Image_tlo;
    Label* Label_menu;
    Label* Label_cheat;
    Label* lblWWW;
    Image* imgRekl;

    // A picture button: the normal image and the highlighted one that covers it.
    struct PictureButton {
        Image* normal;
        Image* lit;
        int number;  // voice clip and text mnu<number>
        std::function<void()> click;
    };
    std::vector<PictureButton> PictureButtons;

    Panel *Panel_liczenie, *Panel_dodawanie, *Panel_odejmowanie, *Panel_mnozenie, *Panel_dzielenie, *Panel_wyjscie;
    SettingsPanel* Panel_ustawienia;
    Label* Label_pytanie;
    SpeedButton *Btn_tak, *Btn_nie;
    Image *Image_wyjscie_nie, *Image_wyjscie_tak;

    CheckBox *Check_labirynt, *Check_znajdz_kropki, *Check_wiecej_mniej1, *Check_wiecej_mniej2, *Check_policz_obrazki,
        *Check_odejmow_kropek, *Check_odejmowanie, *Check_znajdz_dzialanie_od, *Check_brak_znak1, *Check_brak_znak2,
        *Check_dodaw_kropek, *Check_dodawanie, *Check_znajdz_dzialanie_dod, *Check_zgadula, *CheckBox5;

    // Every control by its name (buttons, spinners, labels of the panels).
    Control* Find(const std::string& name);

    ZeroSwitches Zero() const;
    void FormShow() override;
    void FormKeyDown(SDL_Keycode key) override;
    void FormClose() override;

    // The picture-button clicks, also reached by keys.
    void OpenPanel(Panel* panel);
    void OpenExitQuestion();
    void ShowModalFrom(Form* form);

private:
    void BuildPictureButtons();
    void BuildCategoryPanels();
    void BuildExitPanel();
    void BuildAdvert();
    void ApplyCaptions();
    void HideLit(Image* except);
    void RestartMenuMusic();
    void ShowRanges();

    struct CaptionedButton {
        SpeedButton* button;
        std::string key;
    };
    std::vector<CaptionedButton> captioned_;
    std::vector<std::function<void()>> rangeLabels_;
};

}  // namespace numi

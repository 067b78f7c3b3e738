#pragma once
#include <functional>
#include <string>
#include <vector>

#include <memory>

#include "menu/exit_question.h"
#include "menu/launcher.h"
#include "menu/settings_panel.h"
#include "services/service_startup.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/timer.h"

namespace numi {

// The hub of the program. The services have started (and the settings are read) before it is
// created; they are written when it closes, which ends the program. Ten picture buttons open five category
// panels of exercises, the settings page, the exit question, help, print and the credits.
class TForm_menu_glowne : public Form {
public:
    explicit TForm_menu_glowne(const StartedServices& started);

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

    Panel *Panel_liczenie, *Panel_dodawanie, *Panel_odejmowanie, *Panel_mnozenie, *Panel_dzielenie;
    ExitQuestion* Panel_wyjscie;
    SettingsPanel* Panel_ustawienia;
    Label* Label_pytanie;
    // Who is playing, with the child's picture; a click (or F10) brings the picker. Shown when
    // there is more than one child to choose from.
    Panel* Panel_kto_gra;
    Image* Image_kto_gra;
    Label* Label_kto_gra;
    std::unique_ptr<ExerciseLauncher> Launcher;
    // A small mark in the corner while answers wait for the class server (a server that is down,
    // a machine out of reach): for the teacher's eye, not the child's.
    Label* Label_niewyslane;

    // Every control by its name (buttons, spinners, labels of the panels).
    Control* Find(const std::string& name);

    void FormShow() override;
    void FormKeyDown(SDL_Keycode key) override;
    void FormMouseWheel(int notches) override;
    void FormClose() override;

    // The picture-button clicks, also reached by keys.
    void OpenCounting();
    void OpenAddition();
    void OpenSubtraction();
    void OpenMultiplication();
    void OpenDivision();
    void OpenExitQuestion();
    void StartCredits();
    void OpenSettings();
    void OpenHelp();
    void OpenPrint();
    void OpenPanel(Panel* panel);
    void ShowModalFrom(const std::string& formName);
    void ChooseChild();
    void OpenChildren();
    void OpenReport();
    void ShowCurrentChild();

private:
    void BuildPictureButtons();
    void BuildCategoryPanels();
    void BuildAdvert();
    void BuildChildButton();
    void ApplyCaptions();
    // One ring and one name at a time: the picture button under the pointer, else the one whose
    // panel is open (so a child who wanders off still sees where they are).
    void ShowMarks();
    int OpenPanelButton() const;
    // The catalogue's web page in lblWWW, or no link when it names none.
    void ShowWebAddress();
    void RestartMenuMusic();
    // The picture button the pointer is over (its number), 0 for none.
    int hovered_ = 0;
    void ShowUnsent();
    Timer unsentLook_{1000};

public:
    // Looks at the class server's sender each second while there is one (and not at all without
    // one: the menu at rest then never wakes); again after the class settings changed.
    void WatchUplink();
};

}  // namespace numi

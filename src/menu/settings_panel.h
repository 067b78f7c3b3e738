#pragma once
#include <functional>
#include <optional>
#include <string>

#include "services/language_catalogue.h"
#include "services/sound.h"
#include "toolkit/controls.h"

namespace numi {

// The settings page of the main menu: language and voice with their descriptions, the three
// volumes with a test button, the number of questions and the activity log switch. Every change
// takes effect at once.
class SettingsPanel : public Panel {
public:
    SettingsPanel(Control* parent);

    GroupBox* Box_Language;
    ListBox* LanguageDirs;
    SpeedButton* btnRefreshLang;
    Label *lblLngDesTranslator, *lblLngName, *lblLngEmail, *lblLngDesVer, *lblLngVer, *lblLngDesInfo, *lblLngInfo;
    GroupBox* Box_Vocal;
    ListBox* VocalDirs;
    SpeedButton* btnRefresh;
    Label *lblVclDesLector, *lblVclName, *lblVclEmail, *lblVclDesVer, *lblVclVer, *lblVclDesLang, *lblVclLanguage,
        *lblVclDesInfo, *lblVclInfo;
    GroupBox *Box_fx, *Box_muzyka, *Box_calkowita, *Box_lpytan, *Box_logi, *Box_ekran;
    Gauge *CGauge_fx, *CGauge_muzyka, *CGauge_calkowita;
    TrackBar *TrackBar_fx, *TrackBar_muzyka, *TrackBar_calkowita;
    SpeedButton* Btn_test_fx;
    Label* Label_nosound;
    // Shown while the settings cannot be saved (a full disk); a click tells why and what to do.
    Label* Label_zapis;
    Label* Label_lpytan;
    UpDown* Suwak_lpytan;
    CheckBox* Check_logowac;
    CheckBox* Check_rozdzielczosc;

    // The children box: who plays, their pictures, and whether missed questions come back.
    SpeedButton* Btn_dzieci;
    std::function<void()> OnChildren;
    // The parent's report, from a button under the number of questions.
    SpeedButton* Btn_raport;
    std::function<void()> OnReport;
    // Runs after a language has been chosen, so the menu can take the new texts.
    std::function<void()> OnLanguageChanged;

    // Start-up: lists, chosen entries, descriptions, volumes and question count as they stand.
    void LoadFromState(std::optional<std::string> language, std::optional<std::string> voice);
    // The captions that come from the language.
    void ApplyCaptions();
    void ShowQuestionCount();
    void ShowVoiceInfo(const std::optional<VoicePackInfo>& info);
    void ShowTranslator(const std::optional<TranslatorInfo>& info);
    // The volumes as the sound service holds them.
    void ShowVolumes();
    // Whether the last save failed, as the services hold it.
    void ShowSaveProblem();
    // The page comes into view: the volumes as they stand, the chosen language and voice in view.
    void Opened();
    // The form's keys and wheel while the page shows. Keys go to the list last clicked (the
    // language list until then), the wheel to the list under the pointer or else that one.
    bool KeyDown(SDL_Keycode key);
    void MouseWheel(int notches);

private:
    ListBox* keyList_ = nullptr;
    bool logProblemShown_ = false;
};

}  // namespace numi

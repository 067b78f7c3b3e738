/*
 * Builds the settings page and ties its controls to the settings and the sound and language
 * services. The constructor lays out the controls and sets their handlers, LoadFromState fills in
 * the lists and values, and ApplyCaptions writes the texts of the current language. Handlers
 * change the shared settings directly, and the Show methods copy that state back to the labels,
 * gauges and bars. Opened refreshes what may have changed while the page was out of view and
 * reports problems that were waiting.
 */
#include "menu/settings_panel.h"

#include <algorithm>

#include "services/shared_state.h"
#include "platform/paths.h"
#include "progress/progress_opening.h"
#include "services/language_catalogue.h"
#include "services/settings_store.h"
#include "services/sound.h"
#include "toolkit/application.h"
#include "toolkit/message_box.h"

namespace numi {
namespace {

// Measured from the corner of its box: it ends at 44 + 24 = 68 in a box 73 high.
constexpr Rect kChildrenButton{8, 44, 90, 24};  // in the log switch's box
// Begins at 66, just under the arrows, which end at 32 + 33 = 65, and ends at 86 in a box 90 high.
// Moving the arrows or shrinking the box means moving this too.
constexpr Rect kReportButton{8, 66, 117, 20};    // in the question count's box, under the number
// Between the question count's box and the log's: the one place on the full page that hides nothing.
constexpr Rect kSaveProblemLine{276, 449, 133, 15};


const Font kCaption{"Tahoma", 12, false, colors::White};
const Font kFixed{"Tahoma", 11, true, colors::White};
const Font kValue{"Tahoma", 11, false, colors::Silver};
const Font kList{"Tahoma", 12, false, colors::Navy};

Label* Text(Control* parent, const char* name, Rect r, const Font& font, bool wrap = false) {
    Label* l = parent->Add<Label>(name, r);
    l->SetFont(font);
    l->SetTransparent(true);
    l->SetWordWrap(wrap);
    return l;
}

// The description column beside the two lists: one line a label.
constexpr int kDescriptionX = 205, kDescriptionW = 190, kDescriptionH = 14;

// Places a label in the description column, where callers choose only the height. Longer texts
// that must wrap go through Text with a rectangle of their own.
Label* Describe(Control* parent, const char* name, int y, const Font& font) {
    return Text(parent, name, {kDescriptionX, y, kDescriptionW, kDescriptionH}, font);
}

GroupBox* Box(Control* parent, const char* name, Rect r, const Font& font = kCaption) {
    GroupBox* b = parent->Add<GroupBox>(name, r);
    b->SetFont(font);
    return b;
}

SpeedButton* Refresh(Control* parent, const char* name, Rect r) {
    SpeedButton* b = parent->Add<SpeedButton>(name, r);
    b->SetFlat(false);
    b->SetFont(Font{"Tahoma", 12, true, colors::WindowText});
    b->SetCaption(":");
    return b;
}

// Makes a bare bar with no number or border. It only displays; the track bar set under it in the
// same box takes the input.
Gauge* VolumeGauge(Control* parent, const char* name, Rect r) {
    Gauge* g = parent->Add<Gauge>(name, r);
    g->SetColors(colors::Silver, Color{40, 40, 40});
    g->SetShowText(false);
    g->SetBorder(false);
    return g;
}

}  // namespace

// Each child's rectangle is relative to its own parent, so a box can be moved without touching its
// contents. Most captions stay empty here, because they depend on the language and come with
// ApplyCaptions.
SettingsPanel::SettingsPanel(Control* parent) : Panel(parent, "Panel_ustawienia", {229, 5, 417, 591}) {
    SetColor(colors::Black);
    SetBevel(BevelKind::Lowered);
    SetCursor(CursorKind::Custom);

    Box_Language = Box(this, "Box_Language", {8, 3, 401, 166});
    LanguageDirs = Box_Language->Add<ListBox>("LanguageDirs", Rect{16, 20, 185, 136});
    LanguageDirs->SetFont(kList);
    LanguageDirs->SetCursor(CursorKind::Hand);
    btnRefreshLang = Refresh(Box_Language, "btnRefreshLang", {4, 51, 11, 50});
    lblLngDesTranslator = Describe(Box_Language, "lblLngDesTranslator", 15, kFixed);
    lblLngName = Describe(Box_Language, "lblLngName", 29, kValue);
    lblLngEmail = Describe(Box_Language, "lblLngEmail", 43, kValue);
    lblLngEmail->SetCursor(CursorKind::Hand);
    lblLngDesVer = Describe(Box_Language, "lblLngDesVer", 55, kFixed);
    lblLngVer = Describe(Box_Language, "lblLngVer", 69, kValue);
    lblLngDesInfo = Describe(Box_Language, "lblLngDesInfo", 84, kFixed);
    lblLngInfo = Text(Box_Language, "lblLngInfo", {205, 98, 193, 59}, kValue, true);

    Box_Vocal = Box(this, "Box_Vocal", {8, 176, 401, 177});
    VocalDirs = Box_Vocal->Add<ListBox>("VocalDirs", Rect{16, 19, 185, 148});
    VocalDirs->SetFont(kList);
    VocalDirs->SetCursor(CursorKind::Hand);
    btnRefresh = Refresh(Box_Vocal, "btnRefresh", {4, 67, 11, 50});
    lblVclDesLector = Describe(Box_Vocal, "lblVclDesLector", 15, kFixed);
    lblVclName = Describe(Box_Vocal, "lblVclName", 29, kValue);
    lblVclEmail = Describe(Box_Vocal, "lblVclEmail", 43, kValue);
    lblVclEmail->SetCursor(CursorKind::Hand);
    lblVclDesVer = Describe(Box_Vocal, "lblVclDesVer", 55, kFixed);
    lblVclVer = Describe(Box_Vocal, "lblVclVer", 69, kValue);
    lblVclDesLang = Describe(Box_Vocal, "lblVclDesLang", 82, kFixed);
    lblVclLanguage = Describe(Box_Vocal, "lblVclLanguage", 96, kValue);
    lblVclDesInfo = Describe(Box_Vocal, "lblVclDesInfo", 108, kFixed);
    lblVclInfo = Text(Box_Vocal, "lblVclInfo", {204, 121, 194, 52}, kValue, true);

    Box_fx = Box(this, "Box_fx", {8, 357, 265, 91});
    CGauge_fx = VolumeGauge(Box_fx, "CGauge_fx", {16, 21, 233, 7});
    TrackBar_fx = Box_fx->Add<TrackBar>("TrackBar_fx", Rect{8, 33, 249, 25});
    Btn_test_fx = Box_fx->Add<SpeedButton>("Btn_test_fx", Rect{184, 58, 65, 25});
    Btn_test_fx->SetFlat(false);
    Btn_test_fx->SetCaption("TEST");
    Label_nosound = Text(Box_fx, "Label_nosound", {8, 57, 169, 30}, Font{"Tahoma", 11, false, Color{255, 60, 60}}, true);
    Label_nosound->SetAlignment(Align::Center);
    // Fills y 449 to 464 exactly, between the question count's box, which ends at 448, and the
    // log's, which begins at 464. It belongs to the panel itself and stays hidden until
    // ShowSaveProblem finds an error.
    Label_zapis = Text(this, "Label_zapis", kSaveProblemLine, Font{"Tahoma", 11, true, Color{255, 60, 60}});
    Label_zapis->SetAlignment(Align::Center);
    Label_zapis->SetCursor(CursorKind::Hand);
    Label_zapis->SetVisible(false);
    Label_zapis->OnClick = [] {
        // The error is read at the time of the click, so the message gives the reason of the
        // latest save and not of the one that first showed the label.
        ShowMessageBox(SaveFailureMessage(SettingsPath(), Services().SettingsSaveError), "numi", MessageIcon::Warning);
    };
    Box_muzyka = Box(this, "Box_muzyka", {8, 452, 265, 63});
    CGauge_muzyka = VolumeGauge(Box_muzyka, "CGauge_muzyka", {16, 23, 233, 7});
    TrackBar_muzyka = Box_muzyka->Add<TrackBar>("TrackBar_muzyka", Rect{8, 35, 249, 25});
    Box_calkowita = Box(this, "Box_calkowita", {8, 520, 265, 63});
    CGauge_calkowita = VolumeGauge(Box_calkowita, "CGauge_calkowita", {16, 23, 233, 7});
    TrackBar_calkowita = Box_calkowita->Add<TrackBar>("TrackBar_calkowita", Rect{8, 35, 249, 22});

    Box_lpytan = Box(this, "Box_lpytan", {276, 358, 133, 90}, Font{"Tahoma", 11, false, colors::White});
    Label_lpytan = Text(Box_lpytan, "Label_lpytan", {40, 33, 39, 32}, Font{"Arial", 28, false, colors::White});
    Label_lpytan->SetAlignment(Align::Right);
    Suwak_lpytan = Box_lpytan->Add<UpDown>("Suwak_lpytan", Rect{87, 32, 17, 33});

    // The log switch is shown (it is hidden in older versions) so that a parent or teacher can
    // keep a record of the child's work.
    Box_logi = Box(this, "Box_logi", {280, 464, 105, 73});
    Check_logowac = Box_logi->Add<CheckBox>("Check_logowac", Rect{8, 28, 92, 17});
    Check_logowac->SetColor(colors::Black);
    Check_logowac->SetFont(Font{"Tahoma", 11, false, colors::White});
    // The two check boxes save at once and then show whether that worked. The question count's
    // arrows below change only the setting in memory.
    Check_logowac->OnClick = [this] {
        CurrentSettings().LoggingOn = Check_logowac->Checked();
        SaveChangedSettings();
        ShowSaveProblem();
    };

    // Read at the next start: the screen is switched (or not) before the menu is ever shown.
    Box_ekran = Box(this, "Box_ekran", {276, 540, 133, 46});
    Check_rozdzielczosc = Box_ekran->Add<CheckBox>("Check_rozdzielczosc", Rect{8, 22, 122, 17});
    Check_rozdzielczosc->SetColor(colors::Black);
    Check_rozdzielczosc->SetFont(Font{"Tahoma", 11, false, colors::White});
    Check_rozdzielczosc->OnClick = [this] {
        CurrentSettings().KeepDesktopResolution = Check_rozdzielczosc->Checked();
        SaveChangedSettings();
        ShowSaveProblem();
    };

    // The page is full with what it always held; the children's box opens from a button at the
    // foot of the log switch's box, where the box has room to spare.
    Btn_dzieci = Box_logi->Add<SpeedButton>("Btn_dzieci", kChildrenButton);
    Btn_dzieci->SetFlat(false);
    Btn_dzieci->SetFont(Font{"Tahoma", 11, true, colors::Navy});
    Btn_dzieci->OnClick = [this] {
        // The callback is set from outside the panel and may be empty; calling an empty
        // std::function would throw.
        if (OnChildren) OnChildren();
    };

    Btn_raport = Box_lpytan->Add<SpeedButton>("Btn_raport", kReportButton);
    Btn_raport->SetFlat(false);
    Btn_raport->SetFont(Font{"Tahoma", 11, true, colors::Navy});
    Btn_raport->OnClick = [this] {
        if (OnReport) OnReport();
    };

    // Gives the keys a list from the start, so KeyDown and MouseWheel can use keyList_ without a
    // null check.
    keyList_ = LanguageDirs;
    // Uses the mouse press and leaves OnClick free for applying the chosen entry.
    for (ListBox* list : {LanguageDirs, VocalDirs})
        list->OnMouseDown = [this, list](int, int) { keyList_ = list; };
    LanguageDirs->OnClick = [this] {
        // The language goes first, because the voice is then looked for by the LanguageName in the
        // settings. OnLanguageChanged comes last, so that whoever listens finds both the language
        // and the voice already changed.
        ShowTranslator(ApplyLanguage(LanguageDirs->Selected()));
        // English words read by a Polish voice help no child: a voice of the new language, if
        // one is installed, comes with it.
        if (std::optional<std::string> voice = VoiceToSpeak(CurrentSettings().LanguageName, VocalDirs->Items())) {
            const std::vector<std::string>& voices = VocalDirs->Items();
            // Turns the voice's name into its row: the third entry gives 2. This counts on
            // VoiceToSpeak returning one of the names it was handed, as a name not in the list
            // would give a row past the end.
            VocalDirs->SetItemIndex(static_cast<int>(std::find(voices.begin(), voices.end(), *voice) - voices.begin()));
            ShowVoiceInfo(ApplyVoicePack(voice));
        }
        if (OnLanguageChanged) OnLanguageChanged();
    };
    // Reads the folders again, so a language added while the program runs can appear. The language
    // in use is not applied anew.
    btnRefreshLang->OnClick = [this] { LanguageDirs->SetItems(ListSubdirectories(LanguageRoot())); };
    VocalDirs->OnClick = [this] { ShowVoiceInfo(ApplyVoicePack(VocalDirs->Selected())); };
    btnRefresh->OnClick = [this] { VocalDirs->SetItems(ListSubdirectories(VocalRoot())); };

    // Ties a bar to its gauge and to the function that applies the volume. The inner handler
    // captures the two pointers and the function by value, because it runs long after this
    // constructor has returned.
    auto volume = [](TrackBar* bar, Gauge* gauge, void (*apply)(int)) {
        // Volumes are whole numbers from 0 to 100, and the range is set here, before LoadFromState
        // puts the first position on the bar.
        bar->SetRange(0, 100);
        bar->OnChange = [bar, gauge, apply] {
            apply(bar->Position());
            Application::Get().SleepMs(1);
            gauge->SetProgress(bar->Position());
        };
    };
    volume(TrackBar_fx, CGauge_fx, SetVoiceVolume);
    volume(TrackBar_muzyka, CGauge_muzyka, SetMusicVolume);
    volume(TrackBar_calkowita, CGauge_calkowita, SetTotalVolume);
    Btn_test_fx->OnClick = [] {
        ProgramServices& services = Services();
        // Plays one of the praises, picked at random by number. With 12 in the list the upper
        // bound is 12; with an empty list it is held at 1, so the generator is never asked for a
        // number from 1 to 0.
        PlayVoice("kd" + std::to_string(services.Rng.From1To(static_cast<int>(std::max<size_t>(1, services.PraiseList.size())))));
    };
    Suwak_lpytan->OnUp = [this] {
        // The count stays within 10 to 40: at 39 a press gives 40, and the next one changes
        // nothing. The settings loader keeps to the same limits, so change them together.
        if (CurrentSettings().QuestionCount < 40) ++CurrentSettings().QuestionCount;
        ShowQuestionCount();
    };
    Suwak_lpytan->OnDown = [this] {
        if (CurrentSettings().QuestionCount > 10) --CurrentSettings().QuestionCount;
        ShowQuestionCount();
    };
}

void SettingsPanel::LoadFromState(std::optional<std::string> language, std::optional<std::string> voice) {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    // The list must be filled before a row is chosen, since the index refers to the new items. The
    // same holds for the voices below.
    LanguageDirs->SetItems(ListSubdirectories(LanguageRoot()));
    // The saved name is matched exactly. If its folder is gone, no row is chosen here and the
    // setting is left as it was.
    if (language)
        for (size_t i = 0; i < LanguageDirs->Items().size(); ++i)
            if (LanguageDirs->Items()[i] == *language) LanguageDirs->SetItemIndex(static_cast<int>(i));
    VocalDirs->SetItems(ListSubdirectories(VocalRoot()));
    if (voice)
        for (size_t i = 0; i < VocalDirs->Items().size(); ++i)
            if (VocalDirs->Items()[i] == *voice) VocalDirs->SetItemIndex(static_cast<int>(i));
    // Without sound the three volume boxes are switched off. They are not switched on again here,
    // so SoundAvailable has to be settled before this call.
    if (!services.SoundAvailable)
        for (GroupBox* b : {Box_fx, Box_muzyka, Box_calkowita}) b->SetEnabled(false);
    Check_logowac->SetChecked(settings.LoggingOn);
    Check_rozdzielczosc->SetChecked(settings.KeepDesktopResolution);
    ShowVolumes();
    ShowQuestionCount();
}

// Sets each gauge next to its bar, so the two agree without relying on the bar's OnChange.
void SettingsPanel::ShowVolumes() {
    const Settings& settings = CurrentSettings();
    TrackBar_calkowita->SetPosition(settings.TotalVolume);
    CGauge_calkowita->SetProgress(settings.TotalVolume);
    TrackBar_muzyka->SetPosition(settings.MusicVolume);
    CGauge_muzyka->SetProgress(settings.MusicVolume);
    TrackBar_fx->SetPosition(settings.VoiceVolume);
    CGauge_fx->SetProgress(settings.VoiceVolume);
}

// Puts the state on the page first and opens message boxes last, since a box may hold things up
// until it is dismissed.
void SettingsPanel::Opened() {
    ShowVolumes();
    // A save that failed since (leaving this page, the sound dialog) is shown here.
    ShowSaveProblem();
    LanguageDirs->ShowSelected();
    VocalDirs->ShowSelected();
    // The log switch's parent learns here, once, that the log they asked for is not being kept.
    const std::string& logProblem = Services().LogProblem;
    if (!logProblem.empty() && !logProblemShown_) {
        // Marked before the box opens and never reset, so the log's problem is told once in the
        // panel's life, however often the page is opened.
        logProblemShown_ = true;
        // Draws the page first, so that the message appears over it and not over what was on the
        // screen before.
        Application::Get().Repaint();
        ShowMessageBox(logProblem, "numi", MessageIcon::Warning);
    }
    // And that the children's progress stopped being kept while they played.
    std::string progressProblem = ProgressProblemText();
    if (!progressProblem.empty()) {
        // The text is already held in a local string, so the stored problem can be cleared. Unlike
        // the log's, a new progress problem will be told again the next time the page opens.
        Services().ProgressProblem.clear();
        Application::Get().Repaint();
        ShowMessageBox(progressProblem, "numi", MessageIcon::Warning);
    }
}

bool SettingsPanel::KeyDown(SDL_Keycode key) { return keyList_->KeyDown(key); }

void SettingsPanel::MouseWheel(int notches) {
    ListBox* list = VocalDirs->Hovered() ? VocalDirs : LanguageDirs->Hovered() ? LanguageDirs : keyList_;
    list->MouseWheel(notches);
}

// Called after a save from the check boxes, when the page opens and when the captions change, so
// the line follows both the error and the language.
void SettingsPanel::ShowSaveProblem() {
    // An error_code converts to true when its value is not zero, which here means that the last
    // save failed.
    const bool failed = bool(Services().SettingsSaveError);
    Label_zapis->SetCaption(failed ? Message("error17") : "");
    Label_zapis->SetVisible(failed);
}

void SettingsPanel::ShowQuestionCount() { Label_lpytan->SetCaption(std::to_string(CurrentSettings().QuestionCount)); }

void SettingsPanel::ShowVoiceInfo(const std::optional<VoicePackInfo>& info) {
    // With no description to show, the labels keep the previous voice's texts. ShowTranslator does
    // the same for the language.
    if (!info) return;
    lblVclName->SetCaption(info->name);
    lblVclEmail->SetCaption(info->email);
    lblVclVer->SetCaption(info->version);
    lblVclLanguage->SetCaption(info->language);
    lblVclInfo->SetCaption(info->info);
}

void SettingsPanel::ShowTranslator(const std::optional<TranslatorInfo>& info) {
    if (!info) return;
    lblLngName->SetCaption(info->name);
    lblLngEmail->SetCaption(info->email);
    lblLngVer->SetCaption(info->version);
    lblLngInfo->SetCaption(info->info);
}

// Has to run again after each change of language, as nothing here is updated by itself.
void SettingsPanel::ApplyCaptions() {
    const ProgramServices& services = Services();
    // The order matters: position i takes the text rmk(i + 1), so Box_fx gets rmk1 and
    // Box_Language rmk6. Moving an entry would swap the boxes' titles.
    GroupBox* boxes[] = {Box_fx, Box_muzyka, Box_calkowita, Box_lpytan, Box_Vocal, Box_Language};
    for (int i = 0; i < 6; ++i) boxes[i]->SetCaption(services.Text("oth", "rmk" + std::to_string(i + 1)));
    lblVclDesLector->SetCaption(services.Text("oth", "vclLector"));
    lblVclDesLang->SetCaption(services.Text("oth", "vclLang"));
    lblVclDesVer->SetCaption(services.Text("oth", "vclVer"));
    lblVclDesInfo->SetCaption(services.Text("oth", "vclInfo"));
    // The version and info headings share their texts with the voice box, so only the translator's
    // heading needs a key of its own.
    lblLngDesVer->SetCaption(services.Text("oth", "vclVer"));
    lblLngDesInfo->SetCaption(services.Text("oth", "vclInfo"));
    lblLngDesTranslator->SetCaption(services.Text("oth", "lngTranslator"));
    Box_ekran->SetCaption(services.Text("oth", "scr1"));
    Check_rozdzielczosc->SetCaption(services.Text("oth", "scr2"));
    Btn_dzieci->SetCaption(services.Text("kids", "box"));
    Btn_raport->SetCaption(ReportText("button"));
    Box_logi->SetCaption(services.Text("oth", "logBox"));
    Check_logowac->SetCaption(services.Text("oth", "logSwitch"));
    // The notice stays empty while sound works, so SoundAvailable must be known before the
    // captions are applied.
    Label_nosound->SetCaption(services.SoundAvailable ? "" : services.Text("oth", "error2"));
    ShowSaveProblem();
}

}  // namespace numi

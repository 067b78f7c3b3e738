#include "app/start_screen.h"

#include "app/form_registry.h"
#include "menu/main_menu.h"
#include "progress/progress_opening.h"
#include "services/settings_store.h"
#include "services/shared_state.h"
#include "platform/text_encoding.h"
#include "services/run_protocol.h"
#include "services/sound.h"
#include "toolkit/application.h"
#include "toolkit/errors.h"
#include "toolkit/message_box.h"

#include <algorithm>

namespace numi {

struct CardText {
    std::string text;
    Point at;
    Font font;
};

namespace {

constexpr Color kOrange{255, 128, 0};
// The still moment before the first card and between the cards.
constexpr int kPauseMs = 1010;
// A child who has not clicked by then is told how to go on. The words lie above the title's
// layer, along the bottom edge, in the colour of the title's own words.
constexpr int kCueAfterMs = 6000;
constexpr Rect kCuePlace{0, 552, 800, 44};
const Font kCueFont{"Tahoma", 26, true, kOrange};

// The helpers who made numi, shown on the third title card.
const char* const kContributors[5] = {"Ala - pictures", "Bartek - music", "Celina - words", "Darek - tests",
                                      "Ewa - voices"};

}  // namespace

TForm_poczatkowe::TForm_poczatkowe() : Form("Form_poczatkowe"), Timer1(1000), cueTimer_(kCueAfterMs) {
    SetColor(colors::Black);
    SetCursor(CursorKind::Custom);
    SetCanvasOpaque(true);
    Label1 = Add<Label>("Label1", Rect{8, 8, 60, 16});
    Label1->SetVisible(false);
    lblTMP = Add<Label>("lblTMP", Rect{8, 30, 60, 16});
    lblTMP->SetVisible(false);
    // The ladybird is a picture of the installation; without it the usual arrow will do.
    try {
        Application::Get().GetDisplay().SetCustomCursor(Picture::Load(Services().ResourcePath("biedrona.numi")), 4, 4);
    } catch (const ToolkitError&) {
    }
    // A panel without colour or edge: windowed controls lie above the title's layer.
    Panel_wskazowka = Add<Panel>("Panel_wskazowka", kCuePlace);
    Panel_wskazowka->SetColor(Color{0, 0, 0, 0});
    Panel_wskazowka->SetBevel(Panel::BevelKind::None);
    Panel_wskazowka->SetVisible(false);
    Panel_wskazowka->OnClick = [this] { GoToMenu(); };
    Label_wskazowka = Panel_wskazowka->Add<Label>("Label_wskazowka", Rect{0, 0, kCuePlace.w, kCuePlace.h});
    Label_wskazowka->SetFont(kCueFont);
    Label_wskazowka->SetAlignment(Align::Center);
    Label_wskazowka->SetTransparent(true);
    Label_wskazowka->SetRimmed(true);
    Label_wskazowka->OnClick = [this] { GoToMenu(); };
    OnClick = [this] { GoToMenu(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    cueTimer_.OnTimer = [this] { ShowCue(); };
}

TForm_poczatkowe::~TForm_poczatkowe() {
    Timer1.SetEnabled(false);
    cueTimer_.SetEnabled(false);
}

void TForm_poczatkowe::ShowCue() {
    cueTimer_.SetEnabled(false);
    if (IntroStop) return;
    Label_wskazowka->SetCaption(Services().Text("start", "start1"));
    Panel_wskazowka->SetVisible(true);
    PlayVoice("start1");
}

void TForm_poczatkowe::FormShow() {
    Display& display = Application::Get().GetDisplay();
    modes_ = display.Modes();
    choice_ = ChooseDisplayModes(modes_, display.CurrentMode());
    if (choice_.switchNeeded && !CurrentSettings().KeepDesktopResolution) {
        DisplaySwitched = true;
        if (!display.SwitchMode(modes_[choice_.chosen]))
            ShowMessageBox(Services().Text("oth", "error1"), "numi", MessageIcon::Warning);
    }
    Timer1.SetEnabled(true);
    Panel_wskazowka->SetVisible(false);
    cueTimer_.SetEnabled(true);
}

void TForm_poczatkowe::FormClose() {
    Timer1.SetEnabled(false);
    cueTimer_.SetEnabled(false);
    if (DisplaySwitched && !Application::Get().GetDisplay().RestoreMode())
        ShowMessageBox(Services().Text("oth", "error1"), "numi", MessageIcon::Warning);
    modes_.clear();
}

void TForm_poczatkowe::FormKeyDown(SDL_Keycode) { GoToMenu(); }

void TForm_poczatkowe::TellWhyProgressIsNotKept() {
    std::string text = ProgressProblemText();
    if (text.empty()) return;
    // Once: the parent has read it.
    Services().ProgressProblem.clear();
    ShowMessageBox(text, "numi", MessageIcon::Warning);
}

void TForm_poczatkowe::GoToMenu() {
    IntroStop = true;
    // A child who presses a key before the title has begun still hears the menu tune, and the
    // tunes and questions to come are drawn from a fresh seed as they are after the title.
    if (Timer1.Enabled()) {
        SeedRandom();
        PlayMusic("m0a.numi");
    }
    Timer1.SetEnabled(false);
    cueTimer_.SetEnabled(false);
    Panel_wskazowka->SetVisible(false);
    // The title's layer is a screen's worth of pixels that the menu covers for good.
    ClearCanvas();
    Application::Get().ProcessMessages();
    Forms().Form_menu_glowne->Show();
    TellWhyProgressIsNotKept();
    // A family with more than one child says who plays before the first exercise.
    ProgressKeeper* keeper = Services().Progress.get();
    if (keeper && keeper->Children().size() > 1 && Forms().Form_kto_gra && !Application::Get().Terminated()) {
        Forms().Form_kto_gra->ShowModal();
        Forms().Form_menu_glowne->ShowCurrentChild();
    }
}

bool TForm_poczatkowe::Pause() {
    Application& app = Application::Get();
    Clock& clock = app.GetClock();
    const int64_t until = clock.NowMs() + kPauseMs;
    while (true) {
        app.ProcessMessages();
        if (IntroStop || app.Terminated()) return false;
        if (clock.NowMs() >= until) return true;
        clock.IdleUntil(until);
    }
}

bool TForm_poczatkowe::Slide(const std::string& card, const std::vector<CardText>& texts, int x, int y, int dx, int dy,
                             int stepMs, int steps) {
    Application& app = Application::Get();
    Clock& clock = app.GetClock();
    ScenesShown.push_back(card);
    Picture picture;
    try {
        picture = Picture::Load(Services().DataPath(card));
    } catch (const ToolkitError&) {
        return true;  // a missing title card is left out; the others still play
    }
    // The words are written onto the card once, at the screen's resolution, before it moves.
    Picture written = Picture::Drawn(picture.Width(), picture.Height(), app.Box().scale, [&](cairo_t* cr) {
        picture.Draw(cr, 0, 0);
        for (const CardText& t : texts) {
            TextLayout layout;
            layout.Set(t.text, t.font, 0, Align::Left);
            layout.Draw(cr, t.at.x, t.at.y, 0);
        }
    });
    // Each step has its moment on the clock: drawing does not stretch the title, and a machine
    // too slow for every step skips some and keeps time.
    const int64_t start = clock.NowMs();
    for (int shown = -1;;) {
        app.ProcessMessages();
        // The window may be closed in the middle of the title.
        if (IntroStop || app.Terminated()) return false;
        int64_t elapsed = clock.NowMs() - start;
        int due = static_cast<int>(std::min<int64_t>(steps - 1, elapsed / stepMs));
        if (due > shown) {
            // Drawn over the last step without erasing: the card's edge stays behind it.
            Point at{x + due * dx, y + due * dy};
            GlideOnCanvas(written, at);
            Label1->SetCaption(std::to_string(dx ? at.x : at.y));
            shown = due;
        }
        if (elapsed >= static_cast<int64_t>(steps) * stepMs) return true;
        clock.IdleUntil(std::min<int64_t>(start + static_cast<int64_t>(shown + 1) * stepMs, start + static_cast<int64_t>(steps) * stepMs));
    }
}

void TForm_poczatkowe::Timer1Timer() {
    Application::Get().ProcessMessages();
    Timer1.SetEnabled(false);
    SeedRandom();
    PlayMusic("m0a.numi");
    const ProgramServices& services = Services();
    const Font orange{"Tahoma", 20, false, kOrange};
    const Font white16{"Tahoma", 16, false, colors::White};
    const Font white15{"Tahoma", 15, false, colors::White};
    std::vector<CardText> contributors{{services.Text("oth", "credits2"), {1, 1}, orange}};
    for (int i = 0; i < 5; ++i) contributors.push_back({kContributors[i], {1, 41 + 25 * i}, white15});
    while (!IntroStop && !Application::Get().Terminated()) {
        if (!Pause()) break;
        if (!Slide("np2.numi", {}, 235, 604, 0, -1, 16, 1051)) break;
        if (!Pause()) break;
        if (!Slide("np4.numi", {{services.Text("oth", "credits4"), {85, 0}, orange}, {services.VoiceAuthor, {85, 40}, white16}}, -259,
                   200, 1, 0, 15, 1301))
            break;
        if (!Slide("np5.numi", contributors, 849, 147, -1, 0, 15, 1301)) break;
        // The settings file is read once, by the services, which start after this screen is made.
        const std::string introLanguage = services.LanguageForThisRun.empty() ? SavedLanguage("polski") : services.LanguageForThisRun;
        if (AsciiLower(introLanguage) != "polski" &&
            !Slide("np6.numi", {{services.Text("oth", "credits5"), {101, 0}, orange}, {services.TranslatorName, {101, 40}, white16}}, 50,
                   -199, 0, 1, 17, 851))
            break;
    }
}

}  // namespace numi

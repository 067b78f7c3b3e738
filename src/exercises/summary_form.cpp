/*
 * Makes the end-of-exercise screen once and refills it from the current run each time FormShow
 * runs. It is left in one of two ways: a plain Close, after which the menu's music plays, or
 * Again, which closes the form and arms a timer that launches the same exercise. The flag
 * goingAgain_ tells FormClose which of the two is under way. The timer's handler reads the run
 * state only when it fires, so that state has to last beyond the closing.
 */
#include "exercises/summary_form.h"

#include <algorithm>

#include "exercises/run_score.h"
#include "exercises/summary_layout.h"
#include "services/activity_log.h"
#include "services/language_catalogue.h"
#include "services/screen_host.h"
#include "services/shared_state.h"
#include "services/sound.h"
#include "toolkit/errors.h"

namespace numi {
namespace {

constexpr Color kAgainColour{24, 120, 56};
constexpr Color kMenuColour{30, 84, 170};

// Star i counts from 0. The row starts at 400 - (3 * 84 + 2 * 26) / 2 = 248, so the stars stand at
// 248, 358 and 468 and end at 552, centred on a width of 800.
Rect StarPlace(int i) {
    return {summary::kStarsLeft + i * (summary::kStarSize + summary::kStarGap), summary::kStarsTop, summary::kStarSize,
            summary::kStarSize};
}

// The picture kept in its shape, as large as the box allows, standing on the box's bottom edge.
Rect Fitted(const Picture& p, Rect box) {
    // Leaves early for a picture without size, which would otherwise lead to a division by zero
    // below.
    if (p.Empty() || p.Width() <= 0 || p.Height() <= 0) return {box.x, box.y, 0, 0};
    // The smaller ratio wins, so neither side overflows. In the 140 x 130 creature box at (330,
    // 196), a 280 x 130 picture is scaled by 0.5 to 140 x 65 and placed at y = 196 + 130 - 65 =
    // 261.
    double scale = std::min(double(box.w) / p.Width(), double(box.h) / p.Height());
    int w = static_cast<int>(p.Width() * scale), h = static_cast<int>(p.Height() * scale);
    return {box.x + (box.w - w) / 2, box.y + box.h - h, w, h};
}

}  // namespace

TForm_podsumowanie::TForm_podsumowanie() : Form("Form_podsumowanie") {
    SetColor(colors::Navy);
    const Font font{"Tahoma", 17, false, colors::White};
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->SetAutoSize(true);
    auto label = [&](const char* name, Rect r, Align align) {
        Label* l = Add<Label>(name, r);
        l->SetFont(font);
        l->SetTransparent(true);
        l->SetAlignment(align);
        return l;
    };
    Label_wynik = label("Label_wynik", summary::kCount, Align::Center);
    // Replaces the small font that the helper has just set.
    Label_wynik->SetFont(Font{"Tahoma", summary::kCountPx, true, colors::White});
    Label_wynik->SetRimmed(true);
    for (int i = 0; i < summary::kStars; ++i) {
        Image_gwiazda[i] = Add<Image>("Image_gwiazda" + std::to_string(i + 1), StarPlace(i));
        Image_gwiazda[i]->SetStretch(true);
        Image_gwiazda[i]->SetTransparent(true);
    }
    Image_stworek = Add<Image>("Image_stworek", summary::kCreature);
    Image_stworek->SetStretch(true);
    Image_stworek->SetTransparent(true);
    auto bigButton = [this](const char* panelName, const char* name, Rect r, Color colour, const char* glyph) {
        Panel* panel = Add<Panel>(panelName, r);
        panel->SetColor(colour);
        panel->SetBevel(Panel::BevelKind::None);
        // The button's place is relative to its panel, so it starts at 0, 0 and covers the whole
        // panel, which supplies the colour.
        SpeedButton* b = panel->Add<SpeedButton>(name, Rect{0, 0, r.w, r.h});
        b->SetFont(Font{"Tahoma", summary::kButtonPx, true, colors::White});
        // The soft plate under a pointer lightens the colour: the rim keeps the words legible.
        b->SetRimmed(true);
        b->LoadGlyph(Services().ResourcePath(glyph));
        return std::pair{panel, b};
    };
    std::tie(Panel_znowu, Btn_znowu) = bigButton("Panel_znowu", "Btn_znowu", summary::kAgain, kAgainColour, "przycisk_znowu.numi");
    std::tie(Panel_menu, Btn_menu) = bigButton("Panel_menu", "Btn_menu", summary::kMenu, kMenuColour, "przycisk_menu.numi");
    Btn_znowu->OnClick = [this] { Again(); };
    Btn_menu->OnClick = [this] { Close(); };

    // Ends at 233 + 518 = 751, so its right-aligned text runs up to the mistake count at 753.
    Label_opis = label("Label_opis", {233, 551, 518, 21}, Align::Right);
    Label_bledy = label("Label_bledy", {753, 552, 33, 20}, Align::Right);
    Label_brawo = label("Label_brawo", {265, 576, 524, 21}, Align::Right);
    Label2 = label("Label2", {233, 520, 200, 21}, Align::Left);
    Label2->SetCaption("Liczba zadanych pytań:");
    Label2->SetVisible(false);
    Label_liczba_pytan = label("Label_liczba_pytan", {440, 520, 40, 21}, Align::Left);
    Label_liczba_pytan->SetVisible(false);
    // What is only shown closes the summary as the background does.
    OnClick = [this] { Close(); };
    for (Control* shown : std::initializer_list<Control*>{Image_tlo, Label_wynik, Image_stworek})
        shown->OnClick = [this] { Close(); };
    for (Image* star : Image_gwiazda) star->OnClick = [this] { Close(); };

    again_.OnTimer = [this] {
        // Switched off before the launch, so one press of "again" starts one exercise.
        again_.SetEnabled(false);
        const RunState& run = CurrentRun();
        PlayRandomMusic();
        Screens().LaunchExercise(run.Exercise, run.Launched);
    };
}

void TForm_podsumowanie::FormShow() {
    const Settings& settings = CurrentSettings();
    const RunState& run = CurrentRun();
    const ProgramServices& services = Services();
    // The form is used again for later runs: a flag left set by an earlier "again" would keep the
    // menu's music from starting.
    goingAgain_ = false;
    Label_opis->SetCaption(services.Text("oth", "logi1") + ":");
    Label_brawo->SetCaption(run.MistakeCount == 0 ? services.Text("oth", "str5") + "!" : "");
    Label_bledy->SetCaption(std::to_string(run.MistakeCount));
    Label_wynik->SetCaption(FillIn(services.Text("summary", "right"),
                                   {std::to_string(run.RightFirstTime), std::to_string(run.QuestionsAsked)}));
    // First tries decide the stars, not MistakeCount: 8 right of 10 gives 2 stars, 7 of 10 gives
    // 1, and a run with no questions gives 0.
    stars_ = StarsFor(run.RightFirstTime, run.QuestionsAsked);
    Picture earned = Picture::LoadOrPlaceholder(services.ResourcePath("gwiazdka.numi"));
    Picture empty = Picture::LoadOrPlaceholder(services.ResourcePath("gwiazdka_pusta.numi"));
    for (int i = 0; i < summary::kStars; ++i) Image_gwiazda[i]->SetPicture(i < stars_ ? earned : empty);
    Btn_znowu->SetCaption(services.Text("summary", "again"));
    Btn_menu->SetCaption(services.Text("summary", "menu"));
    // Without an exercise name there is nothing to launch, so the panel goes and its button with
    // it.
    Panel_znowu->SetVisible(!run.Exercise.empty());
    ShowCreature();
    if (settings.LoggingOn) LogLine(std::to_string(run.MistakeCount), static_cast<uint8_t>(LogKind::Summary));
}

void TForm_podsumowanie::ShowCreature() {
    // A creature that cannot be read leaves its place empty; the summary is shown all the same.
    Picture creature;
    try {
        // The assignment happens only after Load returns, so a ToolkitError leaves creature empty.
        // Other exceptions pass through.
        if (!CurrentRun().CreatureFile.empty()) creature = Picture::Load(CurrentRun().CreatureFile);
    } catch (const ToolkitError&) {
    }
    // Fitted from the fixed box, not from the image's present bounds, so one creature's size does
    // not affect the next.
    Image_stworek->SetBounds(Fitted(creature, summary::kCreature));
    Image_stworek->SetPicture(creature);
    Image_stworek->SetVisible(!creature.Empty());
}

void TForm_podsumowanie::Again() {
    // Enter gets here even when the "again" panel is hidden, so the name is checked once more.
    if (CurrentRun().Exercise.empty()) return Close();
    // Must be set before Close, because FormClose reads it to choose the music.
    goingAgain_ = true;
    Close();
    again_.SetEnabled(true);
}

void TForm_podsumowanie::FormClose() {
    // Going again, the exercise's own tune starts instead of the menu's.
    if (!goingAgain_) PlayMusic("m0a.numi");
    Image_tlo->Clear();
}

void TForm_podsumowanie::FormKeyDown(SDL_Keycode key) {
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return Again();
    // Escape needs no case of its own: it closes like the remaining keys.
    Close();
}

}  // namespace numi

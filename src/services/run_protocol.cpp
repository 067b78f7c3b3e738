#include "services/run_protocol.h"

#include "app/form_registry.h"
#include "exercises/exercise_form.h"
#include "menu/shared_state.h"
#include "services/sound.h"
#include "services/summary_form.h"
#include "toolkit/application.h"
#include "toolkit/errors.h"

namespace numi {
namespace {

struct GameRow {
    uint8_t id;
    ExerciseForm* FormRegistry::*form;
    uint32_t wrongColour;
};

constexpr uint32_t kWrongRed = 2168011;
constexpr uint32_t kWrongSnake = 5592562;

const GameRow kGames[] = {
    {kGameCountPictures, &FormRegistry::Form_liczenie_1_10, kWrongRed},
    {kGameFindDots, &FormRegistry::Form_wyszukaj_kropki, kWrongRed},
    {kGameMissingPlusMinus, &FormRegistry::Form_brakujacy_znak1, kWrongRed},
    {kGameSnake, &FormRegistry::Form_waz, kWrongSnake},
    {kGameFindOperation, &FormRegistry::Form_wybierz_dzialanie1, kWrongRed},
    {kGameComparePictures, &FormRegistry::Form_wiecej_mniej, kWrongRed},
    {kGameAddSubtractDots, &FormRegistry::Form_dodawanie_odejmowanie1, kWrongRed},
    {kGameMultiplicationDrill, &FormRegistry::Form_mnozenie1, kWrongRed},
    {kGameMultiplyDivide, &FormRegistry::Form_mnozenie_dzielenie, kWrongRed},
    {kGameMarkPictures, &FormRegistry::Form_zaznacz_rysunek1, kWrongRed},
    {kGameWhichPicture, &FormRegistry::Form_ktory_obrazek, kWrongRed},
    {kGameAddSubtractNumbers, &FormRegistry::Form_dodawanie_odejmowanie2, kWrongRed},
    {kGameCompareNumbers, &FormRegistry::Form_wiecej_mniej2, kWrongRed},
    {kGameMissingTimesDivided, &FormRegistry::Form_brakujacy_znak2, kWrongRed},
};

const GameRow* FindGame(uint8_t id) {
    for (const GameRow& row : kGames)
        if (row.id == id) return &row;
    return nullptr;
}

// A remark of the list, never the last one while there is another to choose.
uint8_t ChooseRemark(size_t listSize, uint8_t last) {
    SharedState& s = State();
    int count = static_cast<int>(std::min<size_t>(listSize, 255));
    if (count <= 1) return 1;
    int r;
    do r = s.Rng.From1To(count);
    while (r == last);
    return static_cast<uint8_t>(r);
}

// Creatures and their backgrounds belong to the installation; if one is missing the creature is
// not drawn and the summary shows its plain colour, but the exercise goes on.
Picture LoadIfPresent(const std::filesystem::path& path) {
    try {
        return Picture::Load(path);
    } catch (const ToolkitError&) {
        return Picture{};
    }
}

void DrawCreature(Form& form, const Picture& creature) {
    if (creature.Empty()) return;
    int x = State().CreatureX;
    form.DrawOnCanvas([&](cairo_t* cr) {
        cairo_set_source_surface(cr, creature.Surface(), x, kCreatureY);
        cairo_paint(cr);
    });
}

}  // namespace

ExerciseForm* FormOfGame(uint8_t gameId) {
    const GameRow* row = FindGame(gameId);
    return row ? Forms().*(row->form) : nullptr;
}

Color WrongRemarkColour(uint8_t gameId) {
    const GameRow* row = FindGame(gameId);
    return Color::FromNumber(row ? row->wrongColour : kWrongRed);
}

void SeedRandom() {
    State().Rng.Seed(static_cast<uint32_t>(Application::Get().GetClock().UnixSeconds()));
}

void GiveFeedback(uint8_t correct, uint8_t gameId) {
    SharedState& s = State();
    SeedRandom();
    SeedRandom();
    if (correct) {
        s.LastPraise = ChooseRemark(s.PraiseList.size(), s.LastPraise);
        s.CurrentRemark = s.PraiseList.empty() ? "" : s.PraiseList[s.LastPraise - 1];
        PlayVoice("kd" + std::to_string(s.LastPraise));
    } else {
        s.LastCorrection = ChooseRemark(s.CorrectionList.size(), s.LastCorrection);
        s.CurrentRemark = s.CorrectionList.empty() ? "" : s.CorrectionList[s.LastCorrection - 1];
        PlayVoice("kz" + std::to_string(s.LastCorrection));
    }
    if (ExerciseForm* form = FormOfGame(gameId)) {
        form->Label_komentarz->SetCaption(s.CurrentRemark);
        form->Label_komentarz->SetFontColor(correct == 1 ? kRemarkRight : WrongRemarkColour(gameId));
    }
    Application::Get().ProcessMessages();
}

void AdvanceCreature(int count, Form& form) {
    SharedState& s = State();
    if (s.CreatureX <= kCreatureStart) {
        SeedRandom();
        int n = s.Rng.From1To(30);
        s.CreatureFile = s.DataPath("stworek" + std::to_string(n) + ".numi").string();
        Picture background = LoadIfPresent(s.DataPath("tlo_pods" + std::to_string(n) + ".numi"));
        if (Forms().Form_podsumowanie) Forms().Form_podsumowanie->Image_tlo->SetPicture(background);
    }
    Picture creature = LoadIfPresent(s.CreatureFile);
    if (count == 0) {
        DrawCreature(form, creature);
        return;
    }
    int steps = (887 / count) / 3;
    for (int i = 0; i <= steps; ++i) {
        s.CreatureX += 3;
        WaitMs(10);
        DrawCreature(form, creature);
    }
}

void WaitMs(int ms) { Application::Get().WaitMs(ms); }

void WaitVoiceEnd(int intervalMs) {
    while (VoicePlaying()) WaitMs(intervalMs);
}

}  // namespace numi

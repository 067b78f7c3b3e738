/*
 * Shows a number and nine cards and takes clicks or keys until the card with that many dots is
 * picked. FormShow starts the run and deals the first task; a right pick queues NewTask again
 * through ThenNextOrFinish, so the tasks follow one another until the run ends. task_ carries the
 * dealt cards and the sought number from the deal to the clicks judged against them.
 */
#include "exercises/counting/find_dots.h"

#include "services/run_protocol.h"
#include "services/shared_state.h"
#include "toolkit/application.h"

namespace numi {
namespace {

constexpr int kBeforeSummaryMs = 1000;

CardGridLayout DotCards() {
    CardGridLayout layout;
    layout.columns = {160, 328, 496};
    layout.rows = {144, 248, 352};
    layout.card = {131, 68};
    layout.framePicture = Services().DataPath("kwadrat_obramowanie.numi");
    return layout;
}

}  // namespace

TForm_wyszukaj_kropki::TForm_wyszukaj_kropki() : ExerciseForm("Form_wyszukaj_kropki") {
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->LoadPicture(Services().DataPath("tlo1.numi"));
    ChildToBack(Image_tlo);
    Cards = std::make_unique<CardGrid>(this, DotCards(), [this](int card) { Image_kwadratClick(card); });
    SetAnswerKeys([this](SDL_Keycode key) { return Cards->HandleKey(key); });
    Image_tlo->OnMouseMove = [this](int, int) { Cards->HideFrame(); };
    Label_wylosowna_liczba = Add<Label>("Label_wylosowna_liczba", Rect{344, 86, 105, 53});
    Label_wylosowna_liczba->SetFont(Font{"Arial", 47, false, Color{20, 159, 235}});
    Label_wylosowna_liczba->SetAlignment(Align::Center);
    Label_wylosowna_liczba->SetTransparent(true);
    Label_komentarz->SetBounds({136, 63, 513, 20});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
}

void TForm_wyszukaj_kropki::FormShow() {
    StartRun("p9", CurrentSettings().QuestionCount, true);
    NewTask();
}

void TForm_wyszukaj_kropki::NewTask() {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    // A wrong pick takes its card away, so all nine are brought back before new ones are dealt.
    Cards->ShowAll();
    SeedRandom();
    task_ = DrawDotCards(ComeBackFirst(), services.Rng, settings.Zero.FindDots);
    Label_wylosowna_liczba->SetCaption(std::to_string(task_.sought));
    for (int k = 0; k < 9; ++k) {
        // The cards are dealt one by one.
        Cards->SetCard(k, Picture::LoadOrPlaceholder(services.DataPath("kwadrat" + std::to_string(task_.cards[k]) + ".numi")));
        Application::Get().Repaint();
    }
}

// card is used directly as an index into task_.cards, so it has to be 0..8, the numbering the deal
// uses in SetCard.
void TForm_wyszukaj_kropki::Image_kwadratClick(int card) {
    if (!TakeAnswer(card)) return;
    std::string sought = std::to_string(task_.sought), clicked = std::to_string(task_.cards[card]);
    // With 7 sought and a card of 4 clicked, 7 and 4 are reported, that card goes and the same
    // task stays open.
    if (task_.cards[card] != task_.sought) {
        AnswerWrong(sought, clicked);
        Cards->Take(card);
        return;
    }
    AnswerRight(sought, clicked);
    ThenWalkCreature();
    ThenNextOrFinish([this] { NewTask(); }, kBeforeSummaryMs);
}

}  // namespace numi

#include "exercises/muldiv/multiplication_drill.h"

#include "app/form_registry.h"
#include "menu/shared_state.h"
#include "services/activity_log.h"
#include "services/run_protocol.h"
#include "services/sound.h"
#include "services/summary_form.h"
#include "toolkit/application.h"

namespace numi {

Point DrillSlotPlace(int slot, bool firstBox) {
    static const int rowOfPair[5] = {88, 48, 128, 8, 168};  // slots 1-2, 3-4, 5-6, 7-8, 9-10
    int x = (slot - 1) % 2 == 0 ? 8 : 48;
    int y = rowOfPair[(slot - 1) / 2];
    return firstBox ? Point{x + 2, y + 2} : Point{x, y};
}

TForm_mnozenie1::TForm_mnozenie1()
    : TypedAnswerForm("Form_mnozenie1", {{51, 116, 181, 246, 311, 375, 440, 505, 570, 635}, 488, {702, 496, 42, 41}}) {
    SetColor(colors::Navy);
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 545, 800, 55});
    Image_tlo->LoadPicture(State().ResourcePath("pasek.numi"));
    Label_komentarz->SetBounds({8, 80, 137, 345});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
    Label_komentarz->SetWordWrap(true);
    static const int xs[5] = {156, 268, 380, 492, 604};
    for (int box = 0; box < 10; ++box) {
        Panel* p = Add<Panel>("Panel" + std::to_string(box + 1), Rect{xs[box % 5], box < 5 ? 7 : 227, 89, 209});
        p->SetColor(Color{30, 50, 150});
        p->SetVisible(false);
        Panels[box] = p;
        bool first = box == 0;
        Images[box] = std::make_unique<PictureSlots>(p, "Image", box * 10 + 1, 10,
                                                     [box, first](int k) { return DrillSlotPlace(k - box * 10, first); });
    }
    Label_dzialanie = Add<Label>("Label_dzialanie", Rect{41, 448, 600, 40});
    Label_dzialanie->SetFont(Font{"MS Sans Serif", 33, false, Color{0, 255, 255}});
    Label_dzialanie->SetAlignment(Align::Right);
    Label_dzialanie->SetTransparent(true);
    Label_wyswietlacz = Add<Label>("Label_wyswietlacz", Rect{648, 448, 100, 40});
    Label_wyswietlacz->SetFont(Font{"MS Sans Serif", 33, false, colors::Lime});
    Label_wyswietlacz->SetTransparent(true);
}

void TForm_mnozenie1::FormShow() {
    StartRun("p8", false);
    NewQuestion();
}

void TForm_mnozenie1::NewQuestion() {
    SharedState& s = State();
    SeedRandom();
    for (int box = 0; box < 10; ++box) {
        Panels[box]->SetVisible(false);
        Images[box]->HideAll();
    }
    Label_wyswietlacz->SetCaption("?");
    Label_dzialanie->SetCaption("");
    WrongTries = 0;
    question_ = DrawDrillQuestion(s.Rng, s.PictureTableFactor);
    entry_.Reset(question_.product);
    Picture picture = Picture::Load(s.DataPath(std::to_string(question_.picture) + ".numi"));
    for (int box = 0; box < question_.groups; ++box) Panels[box]->SetVisible(true);
    Application::Get().ProcessMessages();
    for (int box = 0; box < question_.groups; ++box)
        for (int k = 1; k <= question_.groupSize; ++k) Images[box]->Show(box * 10 + k, picture);
    Application::Get().ProcessMessages();
}

void TForm_mnozenie1::ShowWorkedSum() {
    Label_dzialanie->SetCaption(WorkedSum(question_.groups, question_.groupSize));
    Application::Get().ProcessMessages();
    Application::Get().SleepMs(1000);
}

void TForm_mnozenie1::CheckAnswer() {
    SharedState& s = State();
    Application& app = Application::Get();
    if (entry_.Right()) {
        --s.QuestionsLeft;
        GiveFeedback(1, kGameMultiplicationDrill);
        app.SleepMs(500);
        ShowWorkedSum();
        app.SleepMs(1500);
        AdvanceCreature(s.QuestionCount, *this);
        if (Leaving()) return;  // left during the creature's walk
        if (s.QuestionsLeft == 0) {
            FinishRun();
        } else {
            NewQuestion();
        }
        return;
    }
    ++s.MistakeCount;
    GiveFeedback(0, kGameMultiplicationDrill);
    ++WrongTries;
    entry_.Clear();
    app.SleepMs(1000);
    if (WrongTries == 1) ShowWorkedSum();
    Label_wyswietlacz->SetCaption("?");
}

}  // namespace numi

/*
 * Runs a typed-answer exercise that shows a product as equal boxes of pictures and checks the
 * number entered. FormShow starts the run and draws the first question; after a right answer
 * NewQuestion is passed on as the step that follows the worked sum, while a wrong answer keeps the
 * question and clears the entry. The boxes, the expected answer and the worked sum all come from
 * question_, so they agree until the next draw.
 */
#include "exercises/muldiv/multiplication_drill.h"

#include "services/run_protocol.h"
#include "services/shared_state.h"

namespace numi {

// The slot must be 1..10, because (slot - 1) / 2 indexes the five rows. Slot 4 gives column 48 and
// row 48; in the first box it moves to 50, 50.
Point DrillSlotPlace(int slot, bool firstBox) {
    static const int rowOfPair[5] = {88, 48, 128, 8, 168};  // slots 1-2, 3-4, 5-6, 7-8, 9-10
    int x = (slot - 1) % 2 == 0 ? 8 : 48;
    int y = rowOfPair[(slot - 1) / 2];
    return firstBox ? Point{x + 2, y + 2} : Point{x, y};
}

const PictureBoxesLayout kDrillBoxes{
    [](int box) {
        static const int xs[5] = {156, 268, 380, 492, 604};
        return Rect{xs[box % 5], box < 5 ? 7 : 227, 89, 209};
    },
    [](int slot, int box) { return DrillSlotPlace(slot, box == 0); },
    Color{30, 50, 150},
    // Raised boxes set into the screen.
    Panel::BevelKind::Lowered,
    Panel::BevelKind::Raised,
};

TForm_mnozenie1::TForm_mnozenie1()
    : TypedAnswerForm("Form_mnozenie1",
                      {{51, 116, 181, 246, 311, 375, 440, 505, 570, 635}, 488, {702, 496, 42, 41}}) {
    SetColor(colors::Navy);
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 545, 800, 55});
    Image_tlo->LoadPicture(Services().ResourcePath("pasek.numi"));
    Label_komentarz->SetBounds({8, 80, 137, 345});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
    Label_komentarz->SetWordWrap(true);
    Boxes = std::make_unique<PictureBoxes>(this, kDrillBoxes);
    Label_dzialanie = Add<Label>("Label_dzialanie", Rect{41, 448, 600, 40});
    Label_dzialanie->SetFont(Font{"MS Sans Serif", 33, false, Color{0, 255, 255}});
    Label_dzialanie->SetAlignment(Align::Right);
    Label_dzialanie->SetTransparent(true);
    Label_wyswietlacz = Add<Label>("Label_wyswietlacz", Rect{648, 448, 100, 40});
    Label_wyswietlacz->SetFont(Font{"MS Sans Serif", 33, false, colors::Lime});
    Label_wyswietlacz->SetTransparent(true);
}

void TForm_mnozenie1::FormShow() {
    StartRun("p8", CurrentSettings().QuestionCount, false);
    NewQuestion();
}

void TForm_mnozenie1::NewQuestion() {
    ProgramServices& services = Services();
    SeedRandom();
    Boxes->Clear();
    Label_wyswietlacz->SetCaption("?");
    Label_dzialanie->SetCaption("");
    WrongTries = 0;
    // Missed questions are offered to the draw before a new one is made. The product must then go
    // to entry_, because CheckAnswer asks entry_ whether the answer is right.
    question_ = DrawDrillQuestion(ComeBackFirst(), services.Rng, Launched().factor);
    entry_.Reset(question_.product);
    Boxes->Show(question_.groups, question_.groupSize,
                Picture::LoadOrPlaceholder(services.DataPath(std::to_string(question_.picture) + ".numi")));
}

void TForm_mnozenie1::CheckAnswer() {
    // Both texts are built first because the wrong-answer path clears entry_ further down.
    std::string task = WorkedSum(question_.groups, question_.groupSize), answer = std::to_string(entry_.Typed());
    if (entry_.Right()) {
        AnswerRight(task, answer);
        ThenShowWorking(kTablePauses, [this] { ShowWorkedSum(); }, [this] { NewQuestion(); });
        return;
    }
    AnswerWrong(task, answer);
    ++WrongTries;
    entry_.Clear();
    // WrongTries is already raised here, so the first mistake reads 1: the sum appears and the
    // callback returns true. Later mistakes on the same question return false.
    ThenHelpAfterWrong(kTablePauses, [this] {
        if (WrongTries == 1) ShowWorkedSum();
        return WrongTries == 1;
    });
}

void TForm_mnozenie1::ShowWorkedSum() { Label_dzialanie->SetCaption(WorkedSum(question_.groups, question_.groupSize)); }

}  // namespace numi

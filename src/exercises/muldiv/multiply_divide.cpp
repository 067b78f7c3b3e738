#include "exercises/muldiv/multiply_divide.h"

#include "exercises/muldiv/multiplication_drill.h"
#include "services/run_protocol.h"
#include "services/shared_state.h"

namespace numi {
namespace {

constexpr Color kField{14, 97, 10};
constexpr Color kBoxColour{30, 125, 24};
constexpr Color kAqua{0, 255, 255};


// The drill's boxes, a little further right and down, below the remark column.
const PictureBoxesLayout kHintBoxes{
    [](int box) {
        static const int xs[5] = {162, 274, 386, 498, 610};
        return Rect{xs[box % 5], box < 5 ? 10 : 226, 89, 209};
    },
    [](int slot, int box) { return DrillSlotPlace(slot, box == 0); },
    kBoxColour,
};

}  // namespace

TForm_mnozenie_dzielenie::TForm_mnozenie_dzielenie()
    : TypedAnswerForm("Form_mnozenie_dzielenie",
                      {{69, 133, 197, 261, 325, 388, 452, 516, 580, 644}, 488, {709, 496, 43, 41}}) {
    SetColor(kField);
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 545, 800, 55});
    Image_tlo->LoadPicture(Services().ResourcePath("pasek.numi"));
    Label_komentarz->SetBounds({7, 135, 146, 266});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
    Label_komentarz->SetWordWrap(true);
    Boxes = std::make_unique<PictureBoxes>(this, kHintBoxes);
    // The task ends at x 160 and grows to the left; the typed answer follows it, the hint after.
    Label_liczba = Add<Label>("Label_liczba", Rect{0, 444, 160, 40});
    Label_liczba->SetFont(Font{"Arial", 33, false, kAqua});
    Label_liczba->SetAlignment(Align::Right);
    Label_liczba->SetTransparent(true);
    Label_wyswietlacz = Add<Label>("Label_wyswietlacz", Rect{166, 444, 58, 40});
    Label_wyswietlacz->SetFont(Font{"Arial", 33, false, colors::Lime});
    Label_wyswietlacz->SetAlignment(Align::Center);
    Label_wyswietlacz->SetTransparent(true);
    Label_podpowiedz1 = Add<Label>("Label_podpowiedz1", Rect{227, 447, 570, 36});
    Label_podpowiedz1->SetFont(Font{"Arial", 29, false, kAqua});
    Label_podpowiedz1->SetTransparent(true);
}

void TForm_mnozenie_dzielenie::FormShow() {
    StartRun("p15", CurrentSettings().QuestionCount, false);
    NewQuestion();
}

void TForm_mnozenie_dzielenie::NewQuestion() {
    ProgramServices& services = Services();
    // One seeding for the whole task: seeding again between the choice of the operation and the
    // numbers would draw them from the same value and tie the factor to the operation.
    SeedRandom();
    task_ = DrawTableTask(ComeBackFirst(), services.Rng, TableModeOf(Launched()), Launched().factor, Launched().factor);
    Label_liczba->SetCaption(TableTaskText(task_));
    Boxes->Clear();
    Label_wyswietlacz->SetCaption("?");
    Label_podpowiedz1->SetCaption("");
    entry_.Reset(task_.expected);
    WrongTries = 0;
}

void TForm_mnozenie_dzielenie::ShowPictureHint() {
    Picture picture = RandomPicture();
    // A boxes of B pictures, or Q boxes of D pictures for N : D = Q.
    Boxes->Show(task_.first, task_.second, picture);
}

void TForm_mnozenie_dzielenie::CheckAnswer() {
    std::string task = TableTaskText(task_), answer = std::to_string(entry_.Typed());
    // The multiplications and divisions end on the summary at once.
    TypedAnswerForm::WorkingPauses pauses = kTablePauses;
    pauses.beforeSummary = 10;
    if (entry_.Right()) {
        AnswerRight(task, answer);
        ThenShowWorking(pauses, [this] { Label_podpowiedz1->SetCaption(TableSumHint(task_)); }, [this] { NewQuestion(); });
        return;
    }
    AnswerWrong(task, answer);
    ++WrongTries;
    entry_.Clear();
    ThenHelpAfterWrong(pauses, [this] {
        if (WrongTries == 1) Label_podpowiedz1->SetCaption(TableSumHint(task_));
        if (WrongTries == 2) ShowPictureHint();
        return WrongTries == 1;
    });
}

}  // namespace numi

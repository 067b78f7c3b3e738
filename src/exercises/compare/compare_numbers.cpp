/*
 * Runs a series of questions that ask for the sign between two written numbers. FormShow reads the
 * limits and starts the run, and NewQuestion draws a comparison and resets the screen. A button or
 * its key leads to ChooseSign, which judges the choice and hands GoOn over as the step after the
 * remark. GoOn either moves on or puts the question mark back, so the same comparison is asked
 * until it is answered rightly.
 */
#include "exercises/compare/compare_numbers.h"

#include "exercises/placed_labels.h"
#include "exercises/compare/compare_pictures.h"
#include "services/run_protocol.h"
#include "services/shared_state.h"

namespace numi {
namespace {

constexpr Color kSignColour{231, 121, 25};
constexpr int kPanelSize = 337;
constexpr int kBeforeSummaryMs = 10;

// A cell is row and column while a Point is x and y, hence the swap: picture 1 has row 4, column 0
// and becomes the point 0, 4.
const PictureFieldLayout kRowsOfTen{{8, 8}, 32, [](int k) {
                                        FieldCell c = RowsOfTenCell(k);
                                        return Point{c.column, c.row};
                                    }};

}  // namespace

TForm_wiecej_mniej2::TForm_wiecej_mniej2() : ExerciseForm("Form_wiecej_mniej2") {
    SetColor(colors::Navy);
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 545, 800, 55});
    Image_tlo->LoadPicture(Services().ResourcePath("pasek.numi"));
    Label_komentarz->SetBounds({72, 32, 657, 20});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
    Label_komentarz->SetWordWrap(false);
    Panel_lewy = Add<Panel>("Panel_lewy", Rect{32, 64, kPanelSize, kPanelSize});
    Panel_prawy = Add<Panel>("Panel_prawy", Rect{432, 64, kPanelSize, kPanelSize});
    for (Panel* p : {Panel_lewy, Panel_prawy}) {
        p->SetColor(colors::Navy);
        p->SetBevel(Panel::BevelKind::Lowered);
        p->SetVisible(false);
    }
    LeftField = std::make_unique<PictureField>(Panel_lewy, "Image", 1, kRowsOfTen);
    RightField = std::make_unique<PictureField>(Panel_prawy, "Image", 101, kRowsOfTen);
    // A left number of three digits grows to the left from where two end. The hint's panels
    // reach over the top of the labels, where the digits leave room.
    AddLabels(this, {
        {&Label_liczba_lewa, "Label_liczba_lewa", {270, 392, 100, 60}, Font{"Arial", 53, false, colors::Yellow}, Align::Right},
        {&Label_znak1, "Label_znak1", {373, 392, 58, 60}, Font{"Arial", 53, false, kSignColour}, Align::Center},
        {&Label_liczba_prawa, "Label_liczba_prawa", {432, 392, 100, 60}, Font{"Arial", 53, false, colors::Yellow}, Align::Left},
    });
    Signs = std::make_unique<SignChoice>(this, CompareSignButtons(458, {271, 363, 455}),
                                         [this](int button) { ChooseSign(button); });
    SetAnswerKeys([this](SDL_Keycode key) { return Signs->HandleKey(key); });
}

void TForm_wiecej_mniej2::FormShow() {
    // The limits are copied once for the whole run, while NewQuestion reads the zero switch afresh
    // for each question.
    Settings& settings = CurrentSettings();
    leftLimit_ = settings.CompareNumbersLeftMax;
    rightLimit_ = settings.CompareNumbersRightMax;
    StartRun("p12", settings.QuestionCount, true);
    NewQuestion();
}

void TForm_wiecej_mniej2::NewQuestion() {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    SeedRandom();
    // Mistakes are counted per question, so the picture help becomes due again with each new one.
    WrongTries = 0;
    Panel_lewy->SetVisible(false);
    Panel_prawy->SetVisible(false);
    LeftField->Clear();
    RightField->Clear();
    Label_znak1->SetCaption("?");
    // A comparison missed earlier comes back only if it still fits both limits and the zero
    // switch.
    question_ = DrawComparison(ComeBackFirst(), services.Rng, leftLimit_, rightLimit_, settings.Zero.CompareNumbers);
    Label_liczba_lewa->SetCaption(std::to_string(question_.left));
    Label_liczba_prawa->SetCaption(std::to_string(question_.right));
}

void TForm_wiecej_mniej2::ShowCountHint() {
    Panel_lewy->SetVisible(true);
    Panel_prawy->SetVisible(true);
    LeftField->Show(question_.left, RandomPicture());
    RightField->Show(question_.right, RandomPicture());
}

void TForm_wiecej_mniej2::ChooseSign(int button) {
    // A press that is refused here changes neither the sign on screen nor the count of mistakes.
    if (!TakeAnswer(button)) return;
    CompareSign chosen = CompareSignOfButton(button);
    Label_znak1->SetCaption(CompareSignText(chosen));
    bool right = chosen == question_.sign;
    // The task is passed as text such as 7 ? 12, the form DrawComparison reads back when a missed
    // question returns. The verdict is captured by value because GoOn runs after this method has
    // returned.
    CountThenRemark(right, ComparisonText(question_), CompareSignText(chosen), kChosenSignShownMs,
                    [this, right] { GoOn(right); });
}

void TForm_wiecej_mniej2::GoOn(bool right) {
    if (right) {
        ThenWalkCreature();
        ThenNextOrFinish([this] { NewQuestion(); }, kBeforeSummaryMs);
        return;
    }
    ++WrongTries;
    Label_znak1->SetCaption("?");
    // Just the first mistake calls for the pictures: they stay until NewQuestion clears them, and
    // showing them again would pick pictures anew while the child may be counting.
    if (WrongTries == 1) ShowCountHint();
}

}  // namespace numi

#include "exercises/muldiv/missing_sign_times_divided.h"

#include "exercises/placed_labels.h"
#include "services/run_protocol.h"
#include "services/shared_state.h"

namespace numi {
namespace {

constexpr Color kNumberColour{250, 206, 8};
constexpr Color kSignColour{1, 170, 250};
constexpr int kNumberFont = 67, kSignFont = 60;
constexpr int kBeforeSummaryMs = 1000;

}  // namespace

std::vector<SignButton> TimesDividedButtons() {
    return {{"Btn_mnozenie", {307, 336, 83, 62}, "znak_razy_duzy.numi", {SDLK_KP_MULTIPLY, SDLK_8, SDLK_ASTERISK, SDLK_PERIOD}},
            {"Btn_dzielenie", {406, 336, 83, 62}, "znak_dzielenie_duzy.numi", {SDLK_KP_DIVIDE, SDLK_SLASH, SDLK_SEMICOLON}}};
}

TForm_brakujacy_znak2::TForm_brakujacy_znak2() : ExerciseForm("Form_brakujacy_znak2") {
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->LoadPicture(State().DataPath("tlo3.numi"));
    ChildToBack(Image_tlo);
    Label_komentarz->SetBounds({216, 101, 393, 52});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
    Label_komentarz->SetWordWrap(true);
    // 100 is wider than a number's place: the first number grows to the left from before the
    // sign, the result to the right from after the "=", each a sign's breadth away.
    const Font number{"Arial", kNumberFont, false, kNumberColour}, sign{"Arial", kSignFont, false, kSignColour};
    AddLabels(this, {
        {&Label_liczba1, "Label_liczba1", {140, 170, 150, 75}, number, Align::Right},
        {&Label_znak, "Label_znak", {304, 175, 71, 65}, sign, Align::Center, "?"},
        {&Label_liczba2, "Label_liczba2", {370, 170, 74, 75}, number, Align::Center},
        {&Label1, "Label1", {463, 170, 45, 75}, Font{"Arial", kNumberFont, false, kSignColour}, Align::Left, "="},
        {&Label_liczba_wynik, "Label_liczba_wynik", {530, 169, 150, 75}, number, Align::Left},
    });
    Signs = std::make_unique<SignChoice>(this, TimesDividedButtons(), [this](int sign) { ChooseSign(sign); });
    SetAnswerKeys([this](SDL_Keycode key) { return Signs->HandleKey(key); });
}

void TForm_brakujacy_znak2::FormShow() {
    StartRun("p3", State().QuestionCount, false);
    NewQuestion();
}

void TForm_brakujacy_znak2::ShowQuestionMark() {
    Label_znak->SetFont(Font{"Arial", kSignFont, false, kSignColour});
    Label_znak->SetCaption("?");
}

void TForm_brakujacy_znak2::NewQuestion() {
    SeedRandom();
    ShowQuestionMark();
    equation_ = DrawTimesDivided(State().Rng);
    Label_liczba1->SetCaption(std::to_string(equation_.left));
    Label_liczba2->SetCaption(std::to_string(equation_.right));
    Label_liczba_wynik->SetCaption(std::to_string(equation_.result));
}

void TForm_brakujacy_znak2::ChooseSign(int sign) {
    if (!TakeAnswer(sign)) return;
    TimesDivided chosen = sign == kTimes ? kTimes : kDivided;
    // The operators are drawn in a typewriter face, where the dot and the colon stand out.
    Label_znak->SetFont(Font{"Courier New", kSignFont, false, kSignColour});
    Label_znak->SetCaption(chosen == kTimes ? "\u00B7" : ":");
    Then(kChosenSignShownMs, [this, chosen] { CheckAnswer(chosen); });
}

void TForm_brakujacy_znak2::CheckAnswer(TimesDivided chosen) {
    if (TimesDividedFits(equation_, chosen)) {
        TaskDone();
        Praise();
        ThenWalkCreature();
        ThenWalkCreature();
        ThenNextOrFinish([this] { NewQuestion(); }, kBeforeSummaryMs);
        return;
    }
    AnswerWrong("", "");
    ShowQuestionMark();
}

}  // namespace numi

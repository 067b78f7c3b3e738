#include "exercises/muldiv/missing_sign_times_divided.h"

#include "exercises/placed_labels.h"
#include "services/run_protocol.h"
#include "services/shared_state.h"

namespace numi {
namespace {

constexpr Color kNumberColour{250, 206, 8};
constexpr Color kSignColour{1, 170, 250};
constexpr int kNumberFont = 67, kSignFont = 60;

}  // namespace

std::vector<SignButton> TimesDividedButtons() {
    return {{"Btn_mnozenie", {307, 336, 83, 62}, "znak_razy_duzy.numi", {SDLK_KP_MULTIPLY, SDLK_8, SDLK_ASTERISK, SDLK_PERIOD}},
            {"Btn_dzielenie", {406, 336, 83, 62}, "znak_dzielenie_duzy.numi", {SDLK_KP_DIVIDE, SDLK_SLASH, SDLK_SEMICOLON}}};
}

TForm_brakujacy_znak2::TForm_brakujacy_znak2() : MissingSignForm("Form_brakujacy_znak2", "p3") {
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->LoadPicture(Services().DataPath("tlo3.numi"));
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
    MakeSigns(TimesDividedButtons());
}

void TForm_brakujacy_znak2::ShowQuestionMark() {
    Label_znak->SetFont(Font{"Arial", kSignFont, false, kSignColour});
    Label_znak->SetCaption("?");
}

MissingSignForm::Numbers TForm_brakujacy_znak2::DrawEquation(const std::vector<std::string>& missed) {
    equation_ = DrawTimesDivided(missed, Services().Rng);
    return {equation_.left, equation_.right, equation_.result};
}

bool TForm_brakujacy_znak2::Fits(int sign) const { return TimesDividedFits(equation_, sign == kTimes ? kTimes : kDivided); }

void TForm_brakujacy_znak2::ShowSign(int sign) {
    // The operators are drawn in a typewriter face, where the dot and the colon stand out.
    Label_znak->SetFont(Font{"Courier New", kSignFont, false, kSignColour});
    Label_znak->SetCaption(sign == kTimes ? "\u00B7" : ":");
}

}  // namespace numi

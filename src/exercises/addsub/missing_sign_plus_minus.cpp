/*
 * Fills in the plus and minus variant of the missing-sign exercise. MissingSignForm is the base;
 * this class supplies the equation, the test of a chosen sign, the sign's display and the picture
 * hint. DrawEquation stores equation_, which Fits and HelpAfterFirstMistake read, so it has to
 * come before them for each question.
 */
#include "exercises/addsub/missing_sign_plus_minus.h"

#include "exercises/placed_labels.h"
#include "services/run_protocol.h"
#include "services/shared_state.h"

namespace numi {
namespace {

constexpr Color kNumberColour{1, 170, 250};
constexpr Color kSignColour{250, 206, 8};
constexpr Color kGreen{0, 128, 0};
const char* const kMinusSign = "\u2013";

// k counts from 1, ten to a row: k = 23 is column 2, row 2 counted from 0, so {256, 192}.
Point SlotPlace(int k) { return {176 + 40 * ((k - 1) % 10), 128 + 32 * ((k - 1) / 10)}; }

}  // namespace

std::vector<SignButton> PlusMinusButtons() {
    // On many keyboards plus is the shifted equals key, so a press without Shift counts as plus as
    // well.
    return {{"Btn_plus", {288, 463, 83, 62}, "znak_plus_duzy.numi", {SDLK_KP_PLUS, SDLK_PLUS, SDLK_EQUALS}},
            {"Btn_minus", {376, 463, 83, 62}, "znak_minus_duzy.numi", {SDLK_KP_MINUS, SDLK_MINUS}}};
}

TForm_brakujacy_znak1::TForm_brakujacy_znak1() : MissingSignForm("Form_brakujacy_znak1", "p2") {
    SetColor(kGreen);
    Label_komentarz->SetBounds({48, 24, 729, 25});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
    Label_komentarz->SetWordWrap(false);
    // Numbers grow to the left from their right edge (the result to the right), so that three
    // digits fit where the design placed two.
    const Font number{"Arial", 53, false, kNumberColour}, sign{"Arial", 53, false, kSignColour};
    AddLabels(this, {
        {&Label_liczba1, "Label_liczba1", {145, 56, 100, 60}, number, Align::Right},
        {&Label_znak, "Label_znak", {275, 55, 39, 60}, sign, Align::Center, "?"},
        {&Label_liczba2, "Label_liczba2", {315, 56, 90, 60}, number, Align::Right},
        {&Label1, "Label1", {440, 56, 31, 60}, sign, Align::Left, "="},
        {&Label_liczba_wynik, "Label_liczba_wynik", {512, 56, 100, 60}, number, Align::Left},
    });
    MakeSigns(PlusMinusButtons());
    Hint = std::make_unique<PictureHint>(this, SlotPlace);
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 545, 800, 55});
    Image_tlo->LoadPicture(Services().ResourcePath("pasek.numi"));
}

MissingSignForm::Numbers TForm_brakujacy_znak1::DrawEquation(const std::vector<std::string>& missed) {
    equation_ = DrawSignEquation(missed, Services().Rng, CurrentSettings().MissingSignRange, CurrentSettings().Zero.MissingSign);
    return {equation_.left, equation_.right, equation_.result};
}

// Tests the arithmetic, not the sign the equation was made with, so for 5 ? 0 = 5 both signs are
// right. A value other than kPlus is taken as minus.
bool TForm_brakujacy_znak1::Fits(int sign) const { return SignFits(equation_, sign == kPlus ? kPlus : kMinus); }

void TForm_brakujacy_znak1::ShowSign(int sign) { Label_znak->SetCaption(sign == kPlus ? "+" : kMinusSign); }

void TForm_brakujacy_znak1::HelpAfterFirstMistake() {
    // The operands a and b of the equation: a + b = result, or (a + b) - b = a.
    int b = equation_.right, a = equation_.sign == kPlus ? equation_.left : equation_.result;
    // The pictures follow the sign the equation was made with. For 7 ? 4 = 3 that is minus, with a
    // = 3 and b = 4, so the hint starts from 7 pictures and takes 4 away.
    if (equation_.sign == kPlus) Hint->ShowAddition(Services().Rng, a, b);
    else Hint->ShowSubtraction(Services().Rng, a, b);
}

}  // namespace numi

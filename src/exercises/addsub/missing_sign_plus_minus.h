#pragma once
#include <memory>

#include "exercises/addsub/dots_signs_questions.h"
#include "exercises/missing_sign_form.h"
#include "exercises/picture_hint.h"

namespace numi {

// An equation without its sign, 12 ? 5 = 7: the child chooses plus or minus. A wrong choice
// shows the right operation as rows of pictures.
class TForm_brakujacy_znak1 : public MissingSignForm {
public:
    TForm_brakujacy_znak1();
    std::unique_ptr<PictureHint> Hint;  // Image1 .. Image100, Image_skr_1 .. Image_skr_100
    Image* Image_tlo;

    const SignEquation& Equation() const { return equation_; }

protected:
    Numbers DrawEquation(const std::vector<std::string>& missed) override;
    bool Fits(int sign) const override;
    void ShowSign(int sign) override;
    void HelpAfterFirstMistake() override;
    void ClearHelp() override { Hint->Clear(); }

private:
    SignEquation equation_;
};

// The keys that choose plus and minus: the keypad's, and the main keyboard's - and = (the key
// that carries +).
std::vector<SignButton> PlusMinusButtons();

}  // namespace numi

#pragma once
#include <memory>
#include <vector>

#include "exercises/missing_sign_form.h"
#include "exercises/muldiv/table_questions.h"

namespace numi {

// An equation without its sign, 18 ? 3 = 6: the child chooses times or divided. Where both make
// it true (a 1 on the right, a 0 on the left) either is right.
class TForm_brakujacy_znak2 : public MissingSignForm {
public:
    TForm_brakujacy_znak2();
    Image* Image_tlo;

    const TimesDividedEquation& Equation() const { return equation_; }

protected:
    Numbers DrawEquation(const std::vector<std::string>& missed) override;
    bool Fits(int sign) const override;
    void ShowSign(int sign) override;
    void ShowQuestionMark() override;

private:
    TimesDividedEquation equation_;
};

// The keys of times and divided: the keypad's * and /, the 8 that carries *, and the keys that
// carry the signs' look-alikes: "." for the dot, "/" and ";" (which carries ":") for divided.
std::vector<SignButton> TimesDividedButtons();

}  // namespace numi

/*
 * Takes a child through equations with a missing sign. A derived screen must call MakeSigns before
 * it is used, as that connects buttons and keys to ChooseSign. Each choice is counted at once and,
 * after its remark, GoOn queues the next equation or reopens the same one.
 */
#include "exercises/missing_sign_form.h"

#include "exercises/operands.h"
#include "services/run_protocol.h"
#include "services/settings.h"

namespace numi {
namespace {

constexpr int kBeforeSummaryMs = 1000;

}  // namespace

MissingSignForm::MissingSignForm(std::string name, std::string instruction)
    : ExerciseForm(std::move(name)), instruction_(std::move(instruction)) {}

void MissingSignForm::MakeSigns(std::vector<SignButton> signs) {
    Signs = std::make_unique<SignChoice>(this, std::move(signs), [this](int sign) { ChooseSign(sign); });
    SetAnswerKeys([this](SDL_Keycode key) { return Signs->HandleKey(key); });
}

void MissingSignForm::FormShow() {
    StartRun(instruction_, CurrentSettings().QuestionCount, false);
    NewQuestion();
}

void MissingSignForm::NewQuestion() {
    WrongTries = 0;
    ShowQuestionMark();
    ClearHelp();
    SeedRandom();
    Numbers n = DrawEquation(ComeBackFirst());
    Label_liczba1->SetCaption(std::to_string(n.left));
    Label_liczba2->SetCaption(std::to_string(n.right));
    Label_liczba_wynik->SetCaption(std::to_string(n.result));
    // StatedQuestion reads shown_, so it must match the labels.
    shown_ = n;
}

void MissingSignForm::ChooseSign(int sign) {
    if (!TakeAnswer(sign)) return;
    std::string question = StatedQuestion();
    ShowSign(sign);
    bool right = Fits(sign);
    // ShowSign has to come first, because the caption it writes is recorded as the answer.
    CountThenRemark(right, question, Label_znak->Caption(), kChosenSignShownMs, [this, right] { GoOn(right); });
}

std::string MissingSignForm::StatedQuestion() const {
    return MissingSignText(shown_.left, shown_.right, shown_.result);
}

void MissingSignForm::GoOn(bool right) {
    if (right) {
        ThenWalkCreature();
        ThenNextOrFinish([this] { NewQuestion(); }, kBeforeSummaryMs);
        return;
    }
    // The equation stays for another try, and only the first miss brings help.
    ++WrongTries;
    ShowQuestionMark();
    if (WrongTries == 1) HelpAfterFirstMistake();
}

}  // namespace numi

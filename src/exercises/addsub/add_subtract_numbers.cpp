#include "exercises/addsub/add_subtract_numbers.h"

#include "app/form_registry.h"
#include "menu/main_menu.h"
#include "menu/shared_state.h"
#include "services/activity_log.h"
#include "services/run_protocol.h"
#include "services/sound.h"
#include "services/summary_form.h"
#include "toolkit/application.h"

namespace numi {

Point AddSubSlotPlace(int k) {
    static const int xs[10] = {200, 240, 280, 320, 360, 408, 448, 488, 528, 568};
    static const int ys[10] = {144, 176, 208, 240, 272, 307, 339, 371, 403, 435};
    return {xs[(k - 1) % 10], ys[(k - 1) / 10]};
}

TForm_dodawanie_odejmowanie2::TForm_dodawanie_odejmowanie2()
    : TypedAnswerForm("Form_dodawanie_odejmowanie2",
                      {{72, 137, 202, 266, 331, 396, 461, 525, 590, 655}, 484, {721, 493, 41, 41}}) {
    SetColor(colors::Black);
    Label_komentarz->SetBounds({56, 48, 697, 20});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
    Label_wyrazenie = Add<Label>("Label_wyrazenie", Rect{150, 87, 306, 45});
    Label_wyrazenie->SetFont(Font{"Arial", 40, false, Color{231, 121, 25}});
    Label_wyrazenie->SetAlignment(Align::Right);
    Label_wyrazenie->SetTransparent(true);
    Label_odpowiedz = Add<Label>("Label_odpowiedz", Rect{463, 87, 90, 45});
    Label_odpowiedz->SetFont(Font{"Arial", 40, false, Color{20, 159, 235}});
    Label_odpowiedz->SetTransparent(true);
    Slots = std::make_unique<PictureSlots>(this, "Image", 1, 100, AddSubSlotPlace);
    CrossOuts = std::make_unique<PictureSlots>(this, "Image_skr_", 1, 100, AddSubSlotPlace);
}

void TForm_dodawanie_odejmowanie2::FormShow() {
    StartRun("p5", true);
    if (State().ExerciseMode != 3) MixedMode = false;
    NewQuestion();
}

void TForm_dodawanie_odejmowanie2::NewQuestion() {
    SharedState& s = State();
    WrongTries = 0;
    Label_odpowiedz->SetCaption("?");
    Slots->HideAll();
    CrossOuts->HideAll();
    SeedRandom();
    bool subtraction;
    if (s.ExerciseMode == 3 || MixedMode) {
        subtraction = DrawSubtraction(s.Rng);
        MixedMode = true;
    } else {
        subtraction = s.ExerciseMode == 2;
    }
    TForm_menu_glowne& menu = *Forms().Form_menu_glowne;
    question_ = subtraction ? DrawAddSubQuestion(s.Rng, true, s.SubtractionRange, menu.Check_odejmowanie->Checked())
                            : DrawAddSubQuestion(s.Rng, false, s.AdditionRange, menu.Check_dodawanie->Checked());
    s.ExerciseMode = subtraction ? 2 : 1;
    Label_wyrazenie->SetCaption(question_.text + " ");
    entry_.Reset(question_.answer);
}

void TForm_dodawanie_odejmowanie2::CheckAnswer() {
    SharedState& s = State();
    Application& app = Application::Get();
    bool right = entry_.Right();
    std::string task = question_.text + "?";
    std::string answer = std::to_string(entry_.Typed());
    if (right) {
        --s.QuestionsLeft;
        GiveFeedback(1, kGameAddSubtractNumbers);
        if (s.LoggingOn) LogAnswer(task, answer, true);
        app.ProcessMessages();
        AdvanceCreature(s.QuestionCount, *this);
        if (Leaving()) return;  // left during the creature's walk
        if (s.QuestionsLeft > 0) {
            NewQuestion();
            app.SleepMs(1500);
        } else {
            app.SleepMs(1500);
            FinishRun();
        }
        return;
    }
    ++s.MistakeCount;
    GiveFeedback(0, kGameAddSubtractNumbers);
    if (s.LoggingOn) LogAnswer(task, answer, false);
    ++WrongTries;
    entry_.Clear();
    app.SleepMs(1100);
    app.ProcessMessages();
    Label_odpowiedz->SetCaption("?");
    if (WrongTries == 1) ShowHint();
}

void TForm_dodawanie_odejmowanie2::ShowHint() {
    SharedState& s = State();
    int a = question_.first, b = question_.second;
    auto picture = [&s](int n) { return Picture::Load(s.DataPath(std::to_string(n) + ".numi")); };
    if (!question_.subtraction) {
        Picture first = picture(s.Rng.Next() % 100 + 1);
        for (int k = 1; k <= a; ++k) Slots->Show(k, first);
        Picture second = picture(s.Rng.Next() % 100 + 1);
        for (int k = a + 1; k <= a + b; ++k) Slots->Show(k, second);
    } else {
        Picture all = picture(s.Rng.Next() % 100 + 1);
        for (int k = 1; k <= a + b; ++k) Slots->Show(k, all);
        Picture cross = Picture::Load(s.DataPath("przekreslenie.numi"));
        for (int k = a + b; k > a; --k) CrossOuts->Show(k, cross);
    }
}

}  // namespace numi

/*
 * Shows a number of equal pictures, takes a typed count and, after a second mistake, counts them
 * aloud. NewTask draws the number and resets the entry, the pictures and the help. CheckAnswer
 * either queues the walk and the next task or shows the correction and brings the question mark
 * back. The help is a chain of timed steps ending in the loop of CountAloud, and hintRunning_,
 * counting_ and StopHint tell Escape, the background click and the exit button how far it has
 * come.
 */
#include "exercises/counting/count_pictures.h"

#include "exercises/counting/counting_questions.h"
#include "services/run_protocol.h"
#include "services/shared_state.h"
#include "services/sound.h"

namespace numi {
namespace pause {

constexpr int kBeforePraise = 1000;    // the typed answer alone in sight
constexpr int kAfterWalk = 800;
constexpr int kBeforeSummary = 1000;   // after that
constexpr int kWrongShown = 1500;      // the correction, before the "?" comes back
constexpr int kBeforeHint = 750;       // then the correction's clip ends before the count begins
constexpr int kVoicePoll = 150;
constexpr int kHintTicks = 125;        // each number of the count stays this many ticks

}  // namespace pause

Point CountingSlotPlace(int k) {
    static const int rows[4] = {170, 226, 290, 346};
    int column = (k - 1) % 10;
    // A gap of 16 splits the columns after the fifth, and the row table has 8 extra pixels after
    // the second row. Picture 17 has column 6 in the second row: 101 + 336 + 16 = 453, and 226.
    return {101 + 56 * column + (column >= 5 ? 16 : 0), rows[(k - 1) / 10]};
}

TForm_liczenie_1_10::TForm_liczenie_1_10()
    : TypedAnswerForm("Form_liczenie_1_10",
                      {{82, 146, 209, 273, 337, 400, 464, 528, 591, 655}, 453, {684, 408, 38, 39}}) {
    ProgramServices& services = Services();
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->LoadPicture(services.DataPath("tlo2.numi"));
    Image_tlo->OnClick = [this] { Image_tloClick(); };
    // The background goes under everything the frame already placed.
    ChildToBack(Image_tlo);
    // Made before the pictures, so that the frames lie under them.
    Frames = PictureSlots::Frames(this, "Image_ramka", 1, 40, CountingSlotPlace, Picture::LoadOrPlaceholder(services.DataPath("zolta_ramka.numi")));
    Slots = std::make_unique<PictureSlots>(this, "Image", 1, 40, CountingSlotPlace);
    Label_komentarz->SetBounds({96, 80, 569, 20});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, Color{220, 30, 30}});
    Label_komentarz->SetAlignment(Align::Center);
    auto number = [this](const char* name, int y, Color c) {
        Label* l = Add<Label>(name, Rect{336, y, 81, 38});
        l->SetFont(Font{"Arial", 33, false, c});
        l->SetAlignment(Align::Center);
        l->SetTransparent(true);
        return l;
    };
    Label_wyswietlacz = number("Label_wyswietlacz", 114, Color{251, 196, 4});
    Label_podpowiedz = number("Label_podpowiedz", 402, colors::Yellow);
}

void TForm_liczenie_1_10::FormShow() {
    StartRun("p1", CurrentSettings().QuestionCount, true);
    NewTask();
}

void TForm_liczenie_1_10::NewTask() {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    Digits->ShowAll();
    // Hurry leaves this at 0, so each task has to restore the normal pace.
    HintTickMs = 10;
    hintRunning_ = counting_ = false;
    SeedRandom();
    WrongTries = 0;
    Label_wyswietlacz->SetCaption("?");
    PictureCount = DrawPictureCount(ComeBackFirst(), services.Rng, settings.CountingRange, settings.Zero.CountPictures);
    entry_.Reset(PictureCount);
    Slots->HideAll();
    Frames->HideAll();
    Label_podpowiedz->SetCaption("");
    Picture picture = RandomPicture();
    for (int k = 1; k <= PictureCount; ++k) Slots->Show(k, picture);
}

void TForm_liczenie_1_10::CheckAnswer() {
    std::string task = std::to_string(PictureCount), answer = std::to_string(entry_.Typed());
    if (entry_.Right()) {
        CountThenRemark(true, task, answer, pause::kBeforePraise, nullptr);
        ThenWalkCreature();
        // The summary waits 1800 ms after the walk, the next task 800.
        ThenNextOrFinish([this] { NewTask(); }, pause::kAfterWalk + pause::kBeforeSummary, pause::kAfterWalk);
        return;
    }
    // Clears a stop left by the exit button or Escape, which would end the count at its first
    // step.
    StopHint = false;
    ++WrongTries;
    AnswerWrong(task, answer);
    entry_.Clear();
    Then(pause::kWrongShown, [this] {
        Label_wyswietlacz->SetCaption("?");
        // Just the second mistake starts the count; later ones on the same task bring back the
        // question mark alone.
        if (WrongTries != 2) return;
        // Set before the pause, so that Escape hurries the help from here on instead of leaving
        // the exercise.
        hintRunning_ = true;
        // The empty step adds nothing but its pause; the wait for the voice and the count follow
        // it in turn.
        Then(pause::kBeforeHint, [] {});
        ThenWhenVoiceEnds(pause::kVoicePoll);
        CountAloud();
    });
}

void TForm_liczenie_1_10::CountAloud() {
    // With no pictures the count says 0 once and ends; with three it says 1, 2, 3 and the fourth
    // pass ends it.
    hintNumber_ = PictureCount == 0 ? 0 : 1;
    Loop(0, [this] {
        counting_ = true;
        if (StopHint || hintNumber_ > PictureCount) {
            hintRunning_ = counting_ = false;
            return -1;
        }
        int n = hintNumber_++;
        Label_podpowiedz->SetCaption(std::to_string(n));
        PlayVoice("nr" + std::to_string(n));
        // Frames are numbered from 1, so 0 has none. A frame stays lit until NewTask, which leaves
        // the counted pictures marked.
        if (n >= 1) (*Frames)[n]->SetVisible(true);
        // The step's result is the wait before the next one: 125 ticks of 10 ms make 1250 ms, and
        // 0 after Hurry. The -1 above ends the loop.
        return pause::kHintTicks * HintTickMs;
    });
}

void TForm_liczenie_1_10::Image_tloClick() { Hurry(); }

// The numbers still to say follow one another at once; the pause before the count and the
// correction's clip keep their length.
void TForm_liczenie_1_10::Hurry() {
    if (!hintRunning_) return;
    HintTickMs = 0;
    // Before the count has begun only the tick length changes, and the numbers then run at full
    // speed once they start.
    if (counting_) HurrySteps();
}

void TForm_liczenie_1_10::EscapePressed() {
    if (hintRunning_) {
        Hurry();
        return;
    }
    StopHint = true;
    Btn_wyjscieClick();
}

void TForm_liczenie_1_10::Btn_wyjscieClick() {
    // The flags change before the base class acts, so a step of the count that still comes finds
    // StopHint and ends.
    StopHint = true;
    hintRunning_ = counting_ = false;
    TypedAnswerForm::Btn_wyjscieClick();
}

}  // namespace numi

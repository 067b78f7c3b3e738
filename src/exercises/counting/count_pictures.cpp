#include "exercises/counting/count_pictures.h"

#include "exercises/counting/counting_questions.h"
#include "services/run_protocol.h"
#include "services/shared_state.h"
#include "services/sound.h"
#include "toolkit/application.h"

namespace numi {

Point CountingSlotPlace(int k) {
    static const int rows[4] = {170, 226, 290, 346};
    int column = (k - 1) % 10;
    return {101 + 56 * column + (column >= 5 ? 16 : 0), rows[(k - 1) / 10]};
}

TForm_liczenie_1_10::TForm_liczenie_1_10()
    : TypedAnswerForm("Form_liczenie_1_10", {kGameCountPictures},
                      {{82, 146, 209, 273, 337, 400, 464, 528, 591, 655}, 453, {684, 408, 38, 39}}) {
    SharedState& s = State();
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->LoadPicture(s.DataPath("tlo2.numi"));
    Image_tlo->OnClick = [this] { Image_tloClick(); };
    // The background goes under everything the frame already placed.
    ChildToBack(Image_tlo);
    Frames = PictureSlots::Frames(this, "Image_ramka", 1, 40, CountingSlotPlace, Picture::Load(s.DataPath("zolta_ramka.numi")));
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
    StartRun("p1", State().QuestionCount, true);
    NewTask();
}

void TForm_liczenie_1_10::NewTask() {
    SharedState& s = State();
    Digits->ShowAll();
    HintTickMs = 10;
    SeedRandom();
    WrongTries = 0;
    Label_wyswietlacz->SetCaption("?");
    PictureCount = DrawPictureCount(s.Rng, s.CountingRange, s.Zero.CountPictures);
    entry_.Reset(PictureCount);
    Slots->HideAll();
    Frames->HideAll();
    Label_podpowiedz->SetCaption("");
    Picture picture = Picture::Load(s.DataPath(std::to_string(s.Rng.Next() % 100 + 1) + ".numi"));
    for (int k = 1; k <= PictureCount; ++k) Slots->Show(k, picture);
    Application::Get().ProcessMessages();
}

void TForm_liczenie_1_10::CheckAnswer() {
    Application& app = Application::Get();
    std::string task = std::to_string(PictureCount), answer = std::to_string(entry_.Typed());
    if (entry_.Right()) {
        app.SleepMs(1000);
        AnswerRight(task, answer);
        if (!WalkCreature()) return;
        WaitMs(800);
        if (Leaving()) return;
        if (TasksLeft()) NewTask();
        else FinishRun();
        return;
    }
    StopHint = false;
    ++WrongTries;
    AnswerWrong(task, answer);
    entry_.Clear();
    WaitMs(1500);
    if (Leaving()) return;
    Label_wyswietlacz->SetCaption("?");
    if (WrongTries == 2) {
        WaitMs(750);
        WaitVoiceEnd(150);
        if (Leaving()) return;
        CountAloud();
    }
}

void TForm_liczenie_1_10::CountAloud() {
    Application& app = Application::Get();
    BusyScope busy(InputBusy);
    for (int n = PictureCount == 0 ? 0 : 1; n <= PictureCount && !StopHint; ++n) {
        Label_podpowiedz->SetCaption(std::to_string(n));
        PlayVoice("nr" + std::to_string(n));
        if (n >= 1) (*Frames)[n]->SetVisible(true);
        app.ProcessMessages();
        for (int tick = 0; tick < 125 && !StopHint; ++tick) {
            app.ProcessMessages();
            app.SleepMs(HintTickMs);
        }
    }
    app.ProcessMessages();
}

void TForm_liczenie_1_10::Image_tloClick() { Hurry(); }

void TForm_liczenie_1_10::Hurry() {
    if (InputBusy) HintTickMs = 0;
}

void TForm_liczenie_1_10::EscapePressed() {
    if (InputBusy) {
        Hurry();
        return;
    }
    StopHint = true;
    Btn_wyjscieClick();
}

void TForm_liczenie_1_10::Btn_wyjscieClick() {
    StopHint = true;
    TypedAnswerForm::Btn_wyjscieClick();
}

}  // namespace numi

/*
 * Runs the dot-card exercise: two cards and a sign pose the question, the child presses a number
 * from 0 to 10, and the third card turns from a question mark into the result. The constructor
 * builds the cards, signs, reward slots and buttons once; NewQuestion then refills and resets them
 * for each question kept in question_. A press on the pad goes through Btn_Click to CheckAnswer,
 * which either queues the reward and the next question or moves the help on. The launch supplies
 * the operation, the settings supply the range and the zero switch.
 */
#include "exercises/addsub/add_subtract_dots.h"

#include "exercises/addsub/add_subtract_questions.h"
#include "services/run_protocol.h"
#include "services/shared_state.h"

namespace numi {
namespace {

constexpr Color kAqua{0, 255, 255};
// The reward after a right answer stays this long (after the walk) before the next question.
constexpr int kRewardShownMs = 1800;

// The two tables are indexed by the button's number, so each needs an entry for every number from
// 0 to kLargestDotCard.
NumberPadLayout AnswerButtons() {
    NumberPadLayout layout;
    layout.first = 0;
    layout.last = kLargestDotCard;
    layout.place = [](int n) {
        static const int xs[11] = {73, 135, 197, 257, 317, 375, 435, 493, 549, 604, 659};
        static const int ws[11] = {57, 56, 56, 55, 54, 53, 53, 52, 51, 51, 57};
        return Rect{xs[n], 452, ws[n], 49};
    };
    return layout;
}

// Both rows step by 48 pixels, so number k stays under picture k: k = 3 gives x = 242 for the
// picture and 244 for its number. The 0 has a place of its own because it is shown without any
// picture.
Point RewardPlace(int k) { return {146 + 48 * (k - 1), 273}; }
Point NumberPlace(int k) { return k == 0 ? Point{340, 359} : Point{148 + 48 * (k - 1), 317}; }

Picture DotCard(int dots) { return Picture::LoadOrPlaceholder(Services().DataPath("kwadrat" + std::to_string(dots) + ".numi")); }

}  // namespace

TForm_dodawanie_odejmowanie1::TForm_dodawanie_odejmowanie1()
    : ExerciseForm("Form_dodawanie_odejmowanie1") {
    SetColor(colors::Black);
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->LoadPicture(Services().DataPath("tlo2a.numi"));
    // Label_komentarz already exists when the background is added, so the background has to go
    // behind it or it would cover the text.
    ChildToBack(Image_tlo);
    Label_komentarz->SetBounds({64, 79, 625, 21});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
    Label_komentarz->SetWordWrap(false);

    const struct {
        Image** card;
        const char* name;
        int x;
    } cards[] = {{&Image_kwadrat1, "Image_kwadrat1", 128}, {&Image_kwadrat2, "Image_kwadrat2", 312},
                 {&Image_kwadrat3, "Image_kwadrat3", 496}};
    for (const auto& c : cards) {
        *c.card = Add<Image>(c.name, Rect{c.x, 160, 131, 68});
        (*c.card)->SetAutoSize(true);
    }
    StaticText_operator = Add<Label>("StaticText_operator", Rect{269, 160, 37, 71});
    StaticText_operator->SetFont(Font{"Arial", 60, false, kAqua});
    StaticText_operator->SetCaption("?");
    StaticText_rowna_sie = Add<Label>("StaticText_rowna_sie", Rect{452, 160, 41, 76});
    StaticText_rowna_sie->SetFont(Font{"Arial", 64, false, kAqua});
    StaticText_rowna_sie->SetCaption("=");
    for (Label* sign : {StaticText_operator, StaticText_rowna_sie}) {
        sign->SetColor(colors::Black);
        sign->SetAlignment(Align::Center);
    }

    Rewards = std::make_unique<PictureSlots>(this, "Image", 1, kLargestDotCard, RewardPlace);
    Numbers = std::make_unique<PictureSlots>(this, "Image_nr", 0, kLargestDotCard + 1, NumberPlace, Size{27, 24});
    // The number pictures are loaded once and later only shown or hidden; the reward slots get
    // their picture with each right answer.
    for (int k = 0; k <= kLargestDotCard; ++k)
        (*Numbers)[k]->SetPicture(Picture::LoadOrPlaceholder(Services().ResourcePath("nr" + std::to_string(k) + ".numi")));
    Answers = std::make_unique<NumberPad>(this, AnswerButtons(), [this](int n) { Btn_Click(n); });
    SetAnswerKeys([this](SDL_Keycode key) { return Answers->HandleKey(key); });
}

void TForm_dodawanie_odejmowanie1::FormShow() {
    StartRun("p14", CurrentSettings().QuestionCount, true);
    NewQuestion();
}

void TForm_dodawanie_odejmowanie1::NewQuestion() {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    SeedRandom();
    std::vector<std::string> first = ComeBackFirst();
    // Only the first missed question decides the operation of a mixed run. If it cannot be parsed,
    // the operation is drawn as if nothing had been missed.
    std::optional<DotQuestion> again = first.empty() ? std::nullopt : ParseDotTaskText(first.front());
    bool subtraction = Launched().operation == Operation::Subtraction;
    if (Launched().mixed) {
        // A question asked again brings its own operation.
        subtraction = again ? again->subtraction : DrawSubtraction(services.Rng);
        SeedRandom();  // the drawing reseeds before its own draws, in a mixed run too
    }
    // The whole missed list is passed on, so when its first entry no longer fits the range or the
    // zero switch, a later one of the same operation can still be asked.
    question_ = subtraction ? DrawDotQuestion(first, services.Rng, true, settings.DotSubtractionRange, settings.Zero.DotSubtraction)
                            : DrawDotQuestion(first, services.Rng, false, settings.DotAdditionRange, settings.Zero.DotAddition);
    StaticText_operator->SetCaption(subtraction ? "\u2013" : "+");
    Rewards->HideAll();
    Numbers->HideAll();
    WrongTries = 0;
    HintStage = 0;
    Answers->ShowAll();
    Image_kwadrat1->SetPicture(DotCard(question_.left));
    Image_kwadrat2->SetPicture(DotCard(question_.right));
    Image_kwadrat3->LoadPicture(services.DataPath("kwadrat_pytajnik.numi"));
}

void TForm_dodawanie_odejmowanie1::Btn_Click(int number) {
    // A press that TakeAnswer refuses ends here, before it can count as a wrong try.
    if (!TakeAnswer(number)) return;
    CheckAnswer(number);
}

// k copies of one picture counted 1..k underneath; for nothing, only the 0.
void TForm_dodawanie_odejmowanie1::ShowReward() {
    // Picked once, before the loop, so that all the copies to be counted look the same.
    Picture picture = RandomPicture();
    for (int k = 1; k <= question_.answer; ++k) {
        Rewards->Show(k, picture);
        Numbers->Show(k);
    }
    if (question_.answer == 0) Numbers->Show(0);
}

void TForm_dodawanie_odejmowanie1::CheckAnswer(int typed) {
    std::string task = DotTaskText(question_), answer = std::to_string(typed);
    if (typed == question_.answer) {
        TaskDone();
        Praise(task, answer);
        Image_kwadrat3->SetPicture(DotCard(question_.answer));
        ShowReward();
        ThenWalkCreature();
        // The lambda holds its own copies of the two strings, because it runs after this method
        // has returned.
        Then(0, [this, task, answer] { LogAnswerLine(task, answer, true); });
        ThenNextOrFinish([this] { NewQuestion(); }, kRewardShownMs + 10, kRewardShownMs);
        return;
    }
    AnswerWrong(task, answer);
    ++WrongTries;
    // The first mistake brings no help. The second sets HintStage to 1 and shows the result card;
    // the third sets it to 2 and also leaves only the right button.
    if (WrongTries < 2) return;
    ++HintStage;
    if (HintStage == 2) Answers->ShowOnly(question_.answer);
    Image_kwadrat3->SetPicture(DotCard(question_.answer));
}

}  // namespace numi

/*
 * Plays skip counting along a snake of fifty numbered links. NewGame draws the step and fills the
 * links with one picture; Image_ikonaClick compares each click with NextTarget, crosses out a
 * wrong link or frames a right one, and moves the target on by one step. EndOfGame runs after each
 * right click and closes the game once the target has passed 50. The cross has its own timer,
 * apart from the queue of steps that leads to the next game.
 */
#include "exercises/counting/snake.h"

#include "exercises/counting/counting_questions.h"
#include "services/run_protocol.h"
#include "services/shared_state.h"

namespace numi {
namespace {

// The framed snake stays in sight before the creature walks.
constexpr int kFramesShownMs = 1000;
constexpr int kBeforeSummaryMs = 1000;
// A wrong link is crossed out for a moment, so the child sees which click was wrong.
constexpr int kWrongLinkCrossedMs = 600;
// The links' numbers: large enough for a child to read at 800 x 600 (their digits stand about 18
// pixels tall), rimmed so that they stand out from the picture behind them. A number is centred
// where the design put its small one.
const Font kNumberFont{"Tahoma", 24, true, colors::Red};
// The box is placed around the middle of the small number's place. For link 1 at (160, 79) the
// middle is (167, 87), so the box starts at (167 - 19, 87 - 15) = (148, 72).
constexpr Size kNumberBox{38, 30};
constexpr Point kSmallNumberMiddle{7, 8};

// The snake runs right along the top, back left, down the left side, along the bottom and up,
// right across the middle, left again, and down and right along the bottom.
const struct {
    // Entry k - 1 belongs to link k: the top left corner of its picture, then the place its number
    // is reckoned from. The order of the entries is the counting order along the snake.
    Point picture, number;
} kLinks[50] = {
    {{152, 103}, {160, 79}},  {{200, 88}, {208, 62}},   {{248, 80}, {255, 56}},   {{296, 72}, {303, 48}},
    {{344, 69}, {358, 45}},   {{392, 70}, {401, 46}},   {{439, 71}, {453, 47}},   {{488, 72}, {502, 48}},
    {{536, 79}, {548, 56}},   {{584, 80}, {625, 87}},   {{600, 128}, {641, 136}}, {{584, 176}, {624, 183}},
    {{536, 176}, {542, 152}}, {{488, 168}, {494, 144}}, {{440, 152}, {446, 128}}, {{392, 144}, {398, 120}},
    {{344, 144}, {350, 120}}, {{296, 152}, {302, 128}}, {{248, 168}, {254, 144}}, {{200, 184}, {206, 160}},
    {{152, 200}, {158, 176}}, {{144, 248}, {121, 256}}, {{144, 296}, {121, 304}}, {{152, 344}, {129, 352}},
    {{168, 392}, {145, 399}}, {{216, 400}, {225, 439}}, {{264, 400}, {270, 440}}, {{256, 352}, {230, 360}},
    {{240, 304}, {214, 312}}, {{232, 256}, {238, 232}}, {{280, 240}, {286, 216}}, {{328, 232}, {334, 208}},
    {{376, 232}, {382, 208}}, {{424, 232}, {430, 208}}, {{472, 240}, {478, 216}}, {{520, 248}, {526, 224}},
    {{568, 256}, {578, 232}}, {{584, 304}, {626, 312}}, {{536, 320}, {542, 296}}, {{488, 320}, {494, 296}},
    {{440, 312}, {446, 288}}, {{392, 312}, {398, 288}}, {{344, 320}, {350, 296}}, {{344, 368}, {320, 377}},
    {{352, 416}, {329, 431}}, {{400, 416}, {406, 392}}, {{448, 416}, {454, 392}}, {{496, 408}, {502, 384}},
    {{544, 400}, {550, 376}}, {{592, 384}, {598, 360}},
};

}  // namespace

// k indexes the table directly, so it must lie in 1..50.
Point TForm_waz::LinkPlace(int k) { return kLinks[k - 1].picture; }
Point TForm_waz::NumberPlace(int k) { return kLinks[k - 1].number; }

TForm_waz::TForm_waz() : ExerciseForm("Form_waz") {
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->LoadPicture(Services().DataPath("tlo1a.numi"));
    ChildToBack(Image_tlo);
    Frames = PictureSlots::Frames(this, "Image_ramka", 1, 50, LinkPlace, Picture::LoadOrPlaceholder(Services().DataPath("zolta_ramka.numi")));
    Links = std::make_unique<PictureSlots>(this, "Image_ikona", 1, 50, LinkPlace);
    // The first link is the snake's head: it takes no clicks.
    Links->SetOnClick([this](int link) { Image_ikonaClick(link); });
    (*Links)[1]->OnClick = nullptr;
    (*Links)[1]->SetCursor(CursorKind::Default);
    for (int k = 1; k <= 50; ++k) {
        Point p = NumberPlace(k);
        Label* number = Add<Label>("Label" + std::to_string(k),
                                   Rect{p.x + kSmallNumberMiddle.x - kNumberBox.w / 2, p.y + kSmallNumberMiddle.y - kNumberBox.h / 2,
                                        kNumberBox.w, kNumberBox.h});
        // Each label gets its own copy of the font, so the colour change for one link does not
        // reach the next.
        Font font = kNumberFont;
        // Every tenth number is aqua instead of red: 10, 20, 30, 40 and 50.
        if (k % 10 == 0) font.color = colors::Aqua;
        number->SetFont(font);
        number->SetAlignment(Align::Center);
        number->SetTransparent(true);
        number->SetRimmed(true);
        number->SetCaption(std::to_string(k));
    }
    Image_krzyzyk = Add<Image>("Image_krzyzyk", Rect{0, 0, 32, 32});
    Image_krzyzyk->SetPicture(Picture::LoadOrPlaceholder(Services().DataPath("przekreslenie.numi")));
    Image_krzyzyk->SetVisible(false);
    crossShown_.SetInterval(kWrongLinkCrossedMs);
    // HideCross also switches the timer off, so each wrong click leads to one hiding and the timer
    // does not keep firing.
    crossShown_.OnTimer = [this] { HideCross(); };
    Label_cyfra = Add<Label>("Label_cyfra", Rect{625, 24, 35, 38});
    Label_cyfra->SetFont(Font{"Arial", 33, false, colors::Yellow});
    Label_cyfra->SetAlignment(Align::Center);
    Label_cyfra->SetTransparent(true);
    Label_opis = Add<Label>("Label_opis", Rect{35, 0, 741, 21});
    Label_opis->SetFont(Font{"Tahoma", 17, false, colors::White});
    Label_opis->SetAlignment(Align::Center);
    Label_opis->SetTransparent(true);
    Label_komentarz->SetBounds({144, 473, 503, 25});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, Color{242, 85, 85}});
    Label_komentarz->SetAlignment(Align::Center);
}

void TForm_waz::FormShow() {
    Label_komentarz->SetCaption("");
    // A cross or a running timer left from an earlier showing of the form must not reach into this
    // run.
    HideCross();
    StartRun("p10", CurrentSettings().QuestionCount / 5, true, Label_opis);
    // NewGame does not touch the frames, so a run left in the middle of a game would otherwise
    // show its old ones.
    Frames->HideAll();
    NewGame();
}

void TForm_waz::NewGame() {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    SeedRandom();
    // The step is at least 2, so link 1, the head that takes no clicks, is never a target.
    SkipStep = DrawSkipStep(services.Rng, settings.SnakeRange);
    // The first target is the step itself: with step 4 the child starts at link 4, not at link 1.
    NextTarget = SkipStep;
    Label_cyfra->SetCaption(std::to_string(SkipStep));
    Label_cyfra->SetVisible(true);
    Picture picture = RandomPicture();
    for (int k = 1; k <= 50; ++k) Links->Show(k, picture);
}

void TForm_waz::Image_ikonaClick(int link) {
    if (!TakeAnswer(link)) return;
    std::string task = std::to_string(NextTarget), answer = std::to_string(link);
    // A wrong link leaves NextTarget as it was and frames nothing, so the child goes on from the
    // last right link.
    if (link != NextTarget) {
        AnswerWrong(task, answer);
        Point at = LinkPlace(link);
        Image_krzyzyk->SetPosition(at.x, at.y);
        Image_krzyzyk->SetVisible(true);
        // Switched off and on again so that a second wrong click within the 600 ms has its cross
        // timed from that click, not from the one before.
        crossShown_.SetEnabled(false);
        crossShown_.SetEnabled(true);
        return;
    }
    // A right click clears the cross at once instead of leaving it up until the timer fires.
    HideCross();
    Praise(task, answer);
    LogAnswerLine(task, answer, true);
    // link equals the old target here. With step 7 the targets run 7, 14, ... 49, and the next
    // would be 56, so the game takes seven right clicks.
    NextTarget = link + SkipStep;
    Frames->Show(link);
    EndOfGame();
}

void TForm_waz::HideCross() {
    crossShown_.SetEnabled(false);
    Image_krzyzyk->SetVisible(false);
}

int TForm_waz::TaskInHand() const { return CurrentRun().QuestionsLeft; }

void TForm_waz::EndOfGame() {
    // Exactly 50 is still a link to click: with step 10 the fifth target is 50, and only 60 ends
    // the game.
    if (NextTarget <= 50) return;
    TaskDone();
    // The step is hidden while the finished game is on show; NewGame shows it again with the new
    // value.
    Label_cyfra->SetVisible(false);
    // The frames go in a delayed step, after the child has seen the whole pattern and before the
    // next game starts.
    Then(kFramesShownMs, [this] { Frames->HideAll(); });
    ThenWalkCreature();
    ThenNextOrFinish([this] { NewGame(); }, kBeforeSummaryMs);
}

}  // namespace numi

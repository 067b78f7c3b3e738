/*
 * Runs a series of questions about which of two scattered fields holds more pictures, and supplies
 * the sign buttons that the written-number screen uses too. NewQuestion clears both fields, draws
 * a comparison and fills them; the numbers stay off the screen so that the child has to count.
 * ChooseSign judges the button and GoOn follows the remark. A right answer writes the whole
 * comparison out before the next question, and a wrong one leaves the pictures in place for
 * another try.
 */
#include "exercises/compare/compare_pictures.h"

#include "exercises/placed_labels.h"
#include "services/run_protocol.h"
#include "services/shared_state.h"

namespace numi {
namespace {

constexpr Color kTeal{0, 128, 128};
constexpr int kFieldSize = 337;
// The comparison written out stays in sight after the walk, before the next one or the summary.
constexpr int kComparisonShownMs = 1400;
constexpr int kBeforeSummaryMs = kComparisonShownMs;
constexpr Point kLeftFrame{16, 56}, kRightFrame{440, 56};
constexpr int kFieldInset = 8;  // from a frame to its first cell

// Works in the form's coordinates, as the pictures are placed on the form itself: the first cell
// starts at 24, 64 on the left and 448, 64 on the right. The lambda keeps its own copy of
// rightField because the layout outlives this call.
PictureFieldLayout ScatterLayout(bool rightField) {
    Point frame = rightField ? kRightFrame : kLeftFrame;
    return {{frame.x + kFieldInset, frame.y + kFieldInset}, 32, [rightField](int k) {
                FieldCell c = ScatterCell(rightField, k);
                return Point{c.column, c.row};
            }};
}

}  // namespace

// The order of the entries is a contract with CompareSignOfButton, which translates by position.
// SDL names a key by its unshifted character, so on a US keyboard the greater and less signs
// arrive as period and comma; the codes of the signs themselves serve layouts that have them
// unshifted.
std::vector<SignButton> CompareSignButtons(int y, const std::array<int, 3>& xs) {
    return {{"Btn_wiecej", {xs[0], y, 71, 71}, "znak_wiecej_duzy.numi", {SDLK_LEFT, SDLK_PERIOD, SDLK_GREATER}},
            {"Btn_rowne", {xs[1], y, 71, 71}, "znak_rowno_duzy.numi", {SDLK_DOWN, SDLK_EQUALS}},
            {"Btn_mniej", {xs[2], y, 71, 71}, "znak_mniej_duzy.numi", {SDLK_RIGHT, SDLK_COMMA, SDLK_LESS}}};
}

CompareSign CompareSignOfButton(int button) {
    static const CompareSign kSigns[3] = {kGreater, kEqual, kLess};
    // Buttons follow the screen and not the enum's values: button 1 is kGreater, which is 2. The
    // number must be 1 to 3, as the array is read without a check.
    return kSigns[button - 1];
}

TForm_wiecej_mniej::TForm_wiecej_mniej() : ExerciseForm("Form_wiecej_mniej") {
    SetColor(colors::Black);
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 545, 800, 55});
    Image_tlo->LoadPicture(Services().ResourcePath("pasek.numi"));
    Label_komentarz->SetBounds({64, 24, 673, 20});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
    Label_komentarz->SetWordWrap(false);
    // The frames and the cells share kLeftFrame and kRightFrame, so moving a frame moves its
    // pictures with it.
    Ramka2 = Add<Bevel>("Ramka2", Rect{kLeftFrame.x, kLeftFrame.y, kFieldSize, kFieldSize});
    Ramka1 = Add<Bevel>("Ramka1", Rect{kRightFrame.x, kRightFrame.y, kFieldSize, kFieldSize});
    for (Bevel* b : {Ramka1, Ramka2}) b->SetShape(Bevel::Shape::Frame);
    LeftField = std::make_unique<PictureField>(this, "Image", 1, ScatterLayout(false));
    RightField = std::make_unique<PictureField>(this, "Image", 101, ScatterLayout(true));
    // The signs stand centred in the gap between the fields, the written counts either side.
    AddLabels(this, {
        {&Label_znak1, "Label_znak1", {368, 176, 57, 70}, Font{"Arial", 60, false, colors::Yellow}, Align::Center},
        {&Label_liczba_lewa, "Label_liczba_lewa", {262, 392, 100, 56}, Font{"Arial", 47, false, kTeal}, Align::Right},
        {&Label_znak2, "Label_znak2", {368, 384, 57, 66}, Font{"Arial", 60, false, kTeal}, Align::Center},
        {&Label_liczba_prawa, "Label_liczba_prawa", {440, 392, 100, 56}, Font{"Arial", 47, false, kTeal}, Align::Left},
    });
    // The columns 269, 361 and 453 lie 92 apart, which leaves 21 pixels between buttons 71 wide.
    Signs = std::make_unique<SignChoice>(this, CompareSignButtons(450, {269, 361, 453}),
                                         [this](int button) { ChooseSign(button); });
    SetAnswerKeys([this](SDL_Keycode key) { return Signs->HandleKey(key); });
}

void TForm_wiecej_mniej::FormShow() {
    Settings& settings = CurrentSettings();
    leftLimit_ = settings.ComparePicturesLeftMax;
    rightLimit_ = settings.ComparePicturesRightMax;
    StartRun("p11", settings.QuestionCount, true);
    SeedRandom();
    NewQuestion();
}

void TForm_wiecej_mniej::NewQuestion() {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    // Both fields are emptied first, since the last question may have filled more cells than this
    // one will.
    LeftField->Clear();
    RightField->Clear();
    Label_liczba_lewa->SetCaption("");
    Label_liczba_prawa->SetCaption("");
    Label_znak1->SetCaption("?");
    Label_znak2->SetCaption("");
    question_ = DrawComparison(ComeBackFirst(), services.Rng, leftLimit_, rightLimit_, settings.Zero.ComparePictures);
    // Each field its own picture, drawn independently: they may be alike.
    LeftField->Show(question_.left, RandomPicture());
    RightField->Show(question_.right, RandomPicture());
}

void TForm_wiecej_mniej::ChooseSign(int button) {
    // A refused press must stop here, before the sign on screen changes or the answer is counted.
    if (!TakeAnswer(button)) return;
    CompareSign chosen = CompareSignOfButton(button);
    // The chosen sign replaces the question mark at once, right or wrong, so the child sees it
    // before the remark.
    Label_znak1->SetCaption(CompareSignText(chosen));
    bool right = chosen == question_.sign;
    CountThenRemark(right, ComparisonText(question_), CompareSignText(chosen), kChosenSignShownMs,
                    [this, right] { GoOn(right); });
}

void TForm_wiecej_mniej::GoOn(bool right) {
    if (!right) {
        // The question and its pictures stay as they are; just the sign is open again.
        Label_znak1->SetCaption("?");
        return;
    }
    // The comparison written out, 7 < 12, until the next question.
    Label_liczba_lewa->SetCaption(std::to_string(question_.left));
    Label_liczba_prawa->SetCaption(std::to_string(question_.right));
    Label_znak2->SetCaption(CompareSignText(question_.sign));
    ThenWalkCreature();
    // Both pauses are the same length, so the written comparison can be read equally long before
    // the summary and before the next question.
    ThenNextOrFinish([this] { NewQuestion(); }, kBeforeSummaryMs, kComparisonShownMs);
}

}  // namespace numi

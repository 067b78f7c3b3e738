#include "exercises/addsub/find_operation.h"

#include "services/run_protocol.h"
#include "services/shared_state.h"

namespace numi {
namespace {

// After the last match is found and the creature has walked.
constexpr int kBeforeNextMs = 800;
constexpr int kBeforeSummaryMs = 10;

TileGridLayout ExpressionTiles() {
    TileGridLayout layout;
    layout.columns = {123, 307, 491};
    layout.rows = {153, 249, 345};
    layout.tile = {153, 81};
    layout.button = {10, 12, 133, 57};
    layout.font = Font{"Arial", 33, false, colors::White};
    layout.open = Color{128, 0, 128};
    layout.right = Color{33, 170, 65};
    layout.wrong = Color{187, 52, 33};
    return layout;
}

}  // namespace

TForm_wybierz_dzialanie1::TForm_wybierz_dzialanie1()
    : ExerciseForm("Form_wybierz_dzialanie1") {
    SetColor(colors::Gray);
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->LoadPicture(Services().DataPath("tlo2.numi"));
    ChildToBack(Image_tlo);
    Label_komentarz->SetBounds({101, 74, 564, 20});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
    Label_komentarz->SetWordWrap(false);
    // Wider than the design's 73 pixels about the same centre, so that 100 fits.
    Label2 = Add<Label>("Label2", Rect{339, 97, 93, 53});
    Label2->SetFont(Font{"Arial", 47, false, Color{251, 196, 4}});
    Label2->SetAlignment(Align::Center);
    Label2->SetTransparent(true);
    Label2->SetCaption("?");
    Tiles = std::make_unique<TileGrid>(this, ExpressionTiles(), [this](int tile) { Btn_dzialanieClick(tile); });
    SetAnswerKeys([this](SDL_Keycode key) { return Tiles->HandleKey(key); });
}

void TForm_wybierz_dzialanie1::FormShow() {
    StartRun("p13", CurrentSettings().QuestionCount, false);
    NewQuestion();
}

void TForm_wybierz_dzialanie1::NewQuestion() {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    MatchesLeft = 0;
    // Sums, differences, products or quotients, in the order of the operations.
    auto kind = static_cast<ExpressionKind>(static_cast<int>(Launched().operation) + 1);
    bool differences = kind == ExpressionKind::Differences;
    if (kind < ExpressionKind::Sums || kind > ExpressionKind::Quotients) kind = ExpressionKind::Sums;
    // The expressions go on with the generator as it stands; only the number to find is drawn
    // after a reseed.
    expressions_ = DrawExpressions(services.Rng, kind, differences ? settings.FindOperationSubRange : settings.FindOperationAddRange,
                                   differences ? settings.Zero.FindOperationSub : settings.Zero.FindOperationAdd);
    std::array<std::string, 9> captions;
    for (int k = 0; k < 9; ++k) captions[k] = expressions_[k].text;
    Tiles->Open(captions);
    SeedRandom();
    TargetNumber = expressions_[DrawTargetTile(services.Rng)].value;
    Label2->SetCaption(std::to_string(TargetNumber));
    MatchesLeft = CountMatches(expressions_, TargetNumber);
}

void TForm_wybierz_dzialanie1::Btn_dzialanieClick(int tile) {
    if (!TakeAnswer(tile)) return;
    Tiles->Disable(tile);
    if (expressions_[tile].value != TargetNumber) {
        AnswerWrong(StatedQuestion(), expressions_[tile].text);
        Tiles->Judge(tile, false);
        return;
    }
    --MatchesLeft;
    // The question is the number: it is answered once its last match is found.
    Praise(StatedQuestion(), expressions_[tile].text, MatchesLeft == 0);
    Tiles->Judge(tile, true);
    if (MatchesLeft > 0) return;
    TaskDone();
    ThenWalkCreature();
    ThenNextOrFinish([this] { NewQuestion(); }, kBeforeSummaryMs, kBeforeNextMs);
}

}  // namespace numi

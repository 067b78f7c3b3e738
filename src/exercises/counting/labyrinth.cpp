/*
 * Leads an animal through mazes whose stations must be clicked in counting order, while a grid
 * shows as many pictures as the number reached. FormShow resets the run, draws the order of mazes
 * and shows the first; BtnClick then judges each click against NextNumber and hands a right one to
 * StationReached. That method moves the animal, logs the answer and advances the count, and at
 * station 10 it either ends the run or queues the next maze. firstNumber_ turns station places
 * into numbers, so it has to change before the buttons are captioned again.
 */
#include "exercises/counting/labyrinth.h"

#include "exercises/counting/counting_questions.h"
#include "exercises/counting/maze_layout.h"
#include "services/run_protocol.h"
#include "services/screen_host.h"
#include "services/shared_state.h"
#include "services/sound.h"
#include "toolkit/application.h"

namespace numi {
namespace {

constexpr Color kOrange{255, 128, 0};
// A finished maze stays in sight before the next one or the summary.
constexpr int kMazeDoneShownMs = 2200;
const Color kStationColours[11] = {kOrange,       colors::Silver, colors::White, colors::Red,  colors::Yellow, colors::Lime,
                                   colors::Aqua,  colors::Silver, colors::Fuchsia, kOrange,   colors::Silver};

// k counts from 1, row by row with five places to a row. Place 7 has k - 1 = 6, which gives column
// 6 % 5 = 1 (left 365) and row 6 / 5 = 1 (top 207 + 32 = 239).
Point GridPlace(int k) {
    return {maze::kGridColumns[(k - 1) % 5], maze::kGridTop + maze::kGridRowStep * ((k - 1) / 5)};
}

}  // namespace

TForm_labirynt::TForm_labirynt() : ExerciseForm("Form_labirynt") {
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->SetStretch(true);
    ChildToBack(Image_tlo);
    Grid = std::make_unique<PictureSlots>(this, "Image", 1, 40, GridPlace);
    for (int k = 1; k <= 40; ++k) {
        Point p = GridPlace(k);
        Label* l = Add<Label>("Label" + std::to_string(k), Rect{p.x - 22, p.y + 9, 20, 14});
        l->SetFont(Font{"Tahoma", 11, false, colors::White});
        l->SetAlignment(Align::Right);
        l->SetTransparent(true);
        l->SetCaption(std::to_string(k));
        GridNumbers[k - 1] = l;
    }
    for (int i = 0; i <= 10; ++i) {
        SpeedButton* b = Add<SpeedButton>("Btn" + std::to_string(i), Rect{0, 0, maze::kStationSize, maze::kStationSize});
        b->SetFlat(true);
        b->SetCursor(CursorKind::Hand);
        b->SetFont(Font{"Arial", 33, false, kStationColours[i]});
        // Red, fuchsia and orange numbers read on the dark disc only with a rim around them.
        b->SetRimmed(true);
        b->OnClick = [this, i] { BtnClick(i); };
        Btn[i] = b;
    }
    Image_jedzonko = Add<Image>("Image_jedzonko", Rect{0, 0, maze::kIconSize, maze::kIconSize});
    Image_jedzonko->LoadPicture(Services().ResourcePath("jedzonko.numi"));
    Image_zwierz = Add<Image>("Image_zwierz", Rect{0, 0, maze::kIconSize, maze::kIconSize});
    Image_zwierz->LoadPicture(Services().ResourcePath("zwierz.numi"));
    Label_liczba = Add<Label>("Label_liczba", Rect{maze::kNumberLeft, maze::kNumberTop, maze::kNumberWidth, maze::kNumberHeight});
    Label_liczba->SetFont(Font{"Arial", 33, false, colors::White});
    Label_liczba->SetAlignment(Align::Center);
    Label_liczba->SetTransparent(true);
    Label_komentarz->SetBounds({56, 10, 737, 20});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
}

// Station 0 shows 0 in every maze; the others count on from firstNumber_. In the second maze
// firstNumber_ is 11, so station 1 shows 11 and station 10 shows 20.
int TForm_labirynt::StationNumber(int station) const { return station == 0 ? 0 : firstNumber_ + station - 1; }

void TForm_labirynt::FormShow() {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    top_ = UsableLabyrinthRange(settings.LabyrinthRange);
    Btn[0]->SetVisible(settings.Zero.Labyrinth);
    // Without the zero station the count has to start at 1, or the run would wait for a number
    // that no visible button shows.
    NextNumber = settings.Zero.Labyrinth ? 0 : 1;
    MazeIndex = 1;
    Label_liczba->SetCaption("");
    StartRun("p7", 0, true);
    Grid->HideAll();
    // The number labels are turned on one at a time as numbers are reached, so those left from an
    // earlier run must be hidden here.
    for (Label* l : GridNumbers) l->SetVisible(false);
    firstNumber_ = 1;
    for (int i = 0; i <= 10; ++i) Btn[i]->SetCaption(std::to_string(StationNumber(i)));
    Application::Get().Repaint();
    SeedRandom();
    MazeOrder = DrawMazeOrder(services.Rng);
    DrawMaze(MazeOrder[MazeIndex - 1]);
}

// m is 1..6 and picks both the background picture and the layout, which must belong together for
// the stations to lie on the drawn path.
void TForm_labirynt::DrawMaze(int m) {
    maze_ = m;
    Image_tlo->LoadPicture(Services().DataPath("lab" + std::to_string(m) + ".numi"));
    const maze::Layout& layout = maze::kLayouts[m - 1];
    for (int i = 0; i <= 10; ++i) Btn[i]->SetPosition(layout.stations[i].left, layout.stations[i].top);
    Image_zwierz->SetPosition(layout.animal.left, layout.animal.top);
    Image_jedzonko->SetPosition(layout.food.left, layout.food.top);
    Image_jedzonko->SetVisible(true);
    // Stations 1..10 were hidden one by one as they were reached. Station 0 is left out: FormShow
    // alone decides whether it shows, and once clicked it stays hidden in the later mazes.
    for (int i = 1; i <= 10; ++i) Btn[i]->SetVisible(true);
}

void TForm_labirynt::BtnClick(int station) {
    if (!TakeAnswer(station)) return;
    int clicked = StationNumber(station);
    // A wrong station is counted, but NextNumber and the animal stay where they are, so the same
    // number is still asked.
    if (clicked != NextNumber) {
        CountAnswer(false, std::to_string(NextNumber), std::to_string(clicked));
        return;
    }
    RecordAnswer(true, std::to_string(NextNumber), std::to_string(clicked));
    StationReached(station, clicked);
}

// One random picture is drawn per call and fills places 1..n, replacing what the previous number
// showed. Nothing needs hiding first because n only grows within a run.
void TForm_labirynt::ShowCountedPictures(int n) {
    SeedRandom();
    Picture picture = RandomPicture();
    for (int k = 1; k <= n && k <= 40; ++k) Grid->Show(k, picture);
}

void TForm_labirynt::StationReached(int station, int n) {
    PlayVoice("nr" + std::to_string(n));
    // Zero is spoken but puts no picture in the grid, and GridNumbers[n - 1] would have no entry
    // for it.
    if (n >= 1) {
        ShowCountedPictures(n);
        if (n <= 40) GridNumbers[n - 1]->SetVisible(true);
    }
    const maze::Layout& layout = maze::kLayouts[maze_ - 1];
    // Station 10 is the exit: the animal takes the place of the food, which disappears.
    if (station == 10) {
        Image_zwierz->SetPosition(layout.food.left, layout.food.top);
        Image_jedzonko->SetVisible(false);
    } else {
        // Centres the smaller icon on the station: (41 - 32) / 2 = 4 pixels in from the left and
        // the top.
        Image_zwierz->SetPosition(layout.stations[station].left + (maze::kStationSize - maze::kIconSize) / 2,
                                  layout.stations[station].top + (maze::kStationSize - maze::kIconSize) / 2);
    }
    Btn[station]->SetVisible(false);
    Label_liczba->SetCaption(std::to_string(n));
    // Logged before NextNumber moves on, so that the line pairs the number asked with the number
    // clicked.
    LogAnswerLine(std::to_string(NextNumber), std::to_string(n), true);
    ++NextNumber;
    if (station != 10) return;
    // Reached only at station 10, where n is a multiple of ten, as top_ is. With top_ = 30 the
    // third maze ends at 21 + 9 = 30 and finishes the run.
    if (n >= top_) {
        Screens().SetSummaryBackground(Services().DataPath("tlo_pods0.numi"));
        // The animal led through the mazes is this run's creature on the summary.
        CurrentRun().CreatureFile = Services().ResourcePath("zwierz.numi").string();
        ThenFinishRun(kMazeDoneShownMs);
        return;
    }
    // The change waits so that the finished maze can be seen. Station 0 needs no new caption,
    // since its number does not depend on firstNumber_.
    Then(kMazeDoneShownMs, [this] {
        firstNumber_ += 10;
        for (int i = 1; i <= 10; ++i) Btn[i]->SetCaption(std::to_string(StationNumber(i)));
        ++MazeIndex;
        DrawMaze(MazeOrder[MazeIndex - 1]);
    });
}

}  // namespace numi

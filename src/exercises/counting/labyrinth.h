#pragma once
#include <array>
#include <memory>

#include "exercises/exercise_form.h"
#include "exercises/picture_slots.h"

namespace numi {

// Counting on through mazes: the child leads the animal along the path by clicking the stations
// in counting order; each station reached is spoken and the grid in the middle shows that many
// pictures. A maze holds ten numbers; the run ends at the top number the parent chose.
class TForm_labirynt : public ExerciseForm {
public:
    TForm_labirynt();
    Image* Image_tlo;
    std::array<SpeedButton*, 11> Btn;  // Btn0 .. Btn10
    Image* Image_zwierz;
    Image* Image_jedzonko;
    std::unique_ptr<PictureSlots> Grid;  // Image1 .. Image40
    std::array<Label*, 40> GridNumbers;  // Label1 .. Label40
    Label* Label_liczba;

    void FormShow() override;
    int NextNumber = 1;
    std::array<int, 4> MazeOrder{};
    int MazeIndex = 1;
    int StationNumber(int station) const;

private:
    void BtnClick(int station);
    void DrawMaze(int maze);
    void ShowCountedPictures(int n);
    void StationReached(int station, int n);
    int top_ = 10;  // the number that ends the run
    int firstNumber_ = 1;  // what Btn1 shows in this maze
    int maze_ = 1;
};

}  // namespace numi

#pragma once
#include <array>
#include <memory>

#include "exercises/addsub/dots_signs_questions.h"
#include "exercises/exercise_form.h"
#include "exercises/tile_grid.h"

namespace numi {

// A number and nine expressions: the child picks every expression with that value. Right picks
// turn green, wrong ones red; the task is done when no match is left.
class TForm_wybierz_dzialanie1 : public ExerciseForm {
public:
    TForm_wybierz_dzialanie1();
    Image* Image_tlo;
    Label* Label2;
    std::unique_ptr<TileGrid> Tiles;  // Panel1 .. Panel9 with Btn_dzialanie1 .. Btn_dzialanie9

    void FormShow() override;
    // "= 7": the number the tiles are to make.
    std::string StatedQuestion() const override { return "= " + std::to_string(TargetNumber); }

    const std::array<Expression, 9>& Expressions() const { return expressions_; }
    int TargetNumber = 0;
    int MatchesLeft = 0;

private:
    void Btn_dzialanieClick(int tile);
    void NewQuestion();
    std::array<Expression, 9> expressions_;
};

}  // namespace numi

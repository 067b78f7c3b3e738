#pragma once
#include <memory>

#include "exercises/card_grid.h"
#include "exercises/counting/counting_questions.h"
#include "exercises/exercise_form.h"

namespace numi {

// Nine cards of dots and a number: the child clicks the card with that many dots. A wrong card
// is taken away; the right one ends the task.
class TForm_wyszukaj_kropki : public ExerciseForm {
public:
    TForm_wyszukaj_kropki();
    Image* Image_tlo;
    std::unique_ptr<CardGrid> Cards;  // Image_kwadrat0 .. 8 and Image_kwadrat_obramowanie
    Label* Label_wylosowna_liczba;

    void FormShow() override;
    const DotCardsTask& Task() const { return task_; }

private:
    void Image_kwadratClick(int card);
    void NewTask();
    DotCardsTask task_;
};

}  // namespace numi

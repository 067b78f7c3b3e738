#pragma once
#include <memory>

#include "exercises/exercise_form.h"
#include "exercises/picture_slots.h"
#include "toolkit/timer.h"

namespace numi {

// Skip counting: fifty pictures make a winding snake, numbered 1..50; the child clicks every
// S-th link, S, 2S, 3S, ..., until the next would pass 50. Each right click frames its link.
class TForm_waz : public ExerciseForm {
public:
    TForm_waz();
    Image* Image_tlo;
    std::unique_ptr<PictureSlots> Frames;  // Image_ramka1 .. Image_ramka50
    std::unique_ptr<PictureSlots> Links;   // Image_ikona1 .. Image_ikona50
    Label* Label_cyfra;
    Label* Label_opis;
    // Crosses out a wrong link for a moment; only a drawing, so the next click is judged at once.
    Image* Image_krzyzyk;

    void FormShow() override;
    int SkipStep = 2;
    int NextTarget = 2;

    // Where link k (1..50) lies, and its number.
    static Point LinkPlace(int k);
    static Point NumberPlace(int k);

protected:
    // A game is one task: a link clicked twice in one game is one click, even after it was framed.
    int TaskInHand() const override;

private:
    void Image_ikonaClick(int link);
    void HideCross();
    Timer crossShown_;
    void NewGame();
    void EndOfGame();
};

}  // namespace numi

#pragma once
#include <string>

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// What every exercise screen shares: borderless, full screen, keys seen first by the form, the
// exit button in the top-left corner, and Escape leaving as that button does.
class ExerciseForm : public Form {
public:
    explicit ExerciseForm(std::string name);
    SpeedButton* Btn_wyjscie;
    // Instructions and the remark after every answer; each exercise places it.
    Label* Label_komentarz;

    void FormKeyDown(SDL_Keycode key) override;

protected:
    virtual void Btn_wyjscieClick();
    // The beginning every exercise shares: its instruction shown and spoken (and logged when
    // asked), the counters of the run reset, the creature back at the left edge.
    void StartRun(const std::string& instruction, bool logStart);
    // After the last right answer: this form goes and the summary comes.
    void FinishRun();
    // The child left (or the run ended) while an answer was being handled.
    bool Leaving() const { return !IsShown() || closeRequested; }
};

}  // namespace numi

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
};

}  // namespace numi

#pragma once
#include "toolkit/form.h"

namespace numi {

// The application's main form: the first window shown and the last closed. A click or a key
// goes on to the main menu.
class TForm_poczatkowe : public Form {
public:
    TForm_poczatkowe();
    void FormKeyDown(SDL_Keycode key) override;

private:
    void ShowMenu();
};

}  // namespace numi

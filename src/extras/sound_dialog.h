#pragma once
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// Volumes in the middle of an exercise (F12): three sliders that move the settings page's own
// volume sliders, which apply and keep the values.
class TForm_ustawienia_dzwieku : public Form {
public:
    TForm_ustawienia_dzwieku();
    SpeedButton* Btn_wyjscie;
    GroupBox *Box_fx, *Box_muzyka, *Box_calkowita;
    TrackBar *Suwak_fx, *Suwak_msx, *Suwak_global;

    void FormShow() override;
    void FormKeyDown(SDL_Keycode key) override;
    void Paint(cairo_t* cr) override;
};

}  // namespace numi

#pragma once
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// Volumes in the middle of an exercise (F12): three sliders on the sound service's volumes.
class TForm_ustawienia_dzwieku : public Form {
public:
    TForm_ustawienia_dzwieku();
    SpeedButton* Btn_wyjscie;
    GroupBox *Box_fx, *Box_muzyka, *Box_calkowita;
    TrackBar *Suwak_fx, *Suwak_msx, *Suwak_global;

    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(SDL_Keycode key) override;
    void Paint(cairo_t* cr) override;
};

}  // namespace numi

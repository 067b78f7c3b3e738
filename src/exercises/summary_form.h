#pragma once
#include <array>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/timer.h"

namespace numi {

// The end of an exercise: how many questions were right at the first try, up to three stars for
// it, the run's creature large from its finest drawing, and two big buttons, "again" (the same
// exercise with the same settings, Enter) and "menu" (Escape). The band at the bottom keeps the
// mistake count and the praise for none. Any other key or click closes it, as it always has.
class TForm_podsumowanie : public Form {
public:
    TForm_podsumowanie();
    Image* Image_tlo;
    Label* Label_wynik;
    std::array<Image*, 3> Image_gwiazda;
    Image* Image_stworek;
    Panel *Panel_znowu, *Panel_menu;
    SpeedButton *Btn_znowu, *Btn_menu;
    Label* Label_opis;
    Label* Label_bledy;
    Label* Label_brawo;
    Label* Label2;
    Label* Label_liczba_pytan;

    // How many stars the run earned, as shown.
    int Stars() const { return stars_; }

    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(SDL_Keycode key) override;

private:
    void Again();
    void ShowCreature();
    int stars_ = 0;
    // "Again" starts the exercise from the program's own loop once this form is gone, so runs
    // one after another never nest inside each other's handlers.
    Timer again_{0};
    bool goingAgain_ = false;
};

}  // namespace numi

#pragma once
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// The end of an exercise: the mistake count on the background that belongs to the creature, and
// praise when there were none. Any click or key closes it.
class TForm_podsumowanie : public Form {
public:
    TForm_podsumowanie();
    Image* Image_tlo;
    Label* Label_opis;
    Label* Label_bledy;
    Label* Label_brawo;
    Label* Label2;
    Label* Label_liczba_pytan;

    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(SDL_Keycode key) override;
};

}  // namespace numi

#include "app/start_screen.h"

#include "app/form_registry.h"
#include "menu/main_menu.h"

namespace numi {

TForm_poczatkowe::TForm_poczatkowe() : Form("Form_poczatkowe") {
    SetColor(colors::Black);
    OnClick = [this] { ShowMenu(); };
}

void TForm_poczatkowe::FormKeyDown(SDL_Keycode) { ShowMenu(); }

void TForm_poczatkowe::ShowMenu() { Forms().Form_menu_glowne->Show(); }

}  // namespace numi

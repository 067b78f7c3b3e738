/*
 * Gives a page the shared background, an exit button and a title label, and returns both controls;
 * the title has no caption yet, so the page must set it.
 */
#include "menu/parent_page.h"

#include "services/shared_state.h"

namespace numi {

ParentPageTop MakeParentPageTop(Form& page) {
    page.SetColor(parent_page::kBackground);
    SpeedButton* exit = page.Add<SpeedButton>("Btn_wyjscie", Rect{0, 0, 49, 49});
    exit->LoadGlyph(Services().ResourcePath("wyjscie.numi"));
    exit->OnClick = [&page] { page.Close(); };
    Label* title = page.Add<Label>("Label_tytul", Rect{60, 8, 700, 44});
    title->SetFont(parent_page::kTitleFont);
    title->SetTransparent(true);
    return {exit, title};
}

}  // namespace numi

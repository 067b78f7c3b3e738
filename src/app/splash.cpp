/*
 * Lays out a black splash window: a picture, a thin progress bar under it and a hidden label over
 * the picture's corner.
 */
#include "app/splash.h"

#include "services/shared_state.h"

namespace numi {

TForm_splash::TForm_splash() : Form("Form_splash", {0, 0, 400, 174}) {
    CenterInDesign();
    SetColor(colors::Black);
    Image1 = Add<Image>("Image1", Rect{0, 0, 400, 163});
    Image1->LoadPicture(Services().ResourcePath("splash.numi"));
    // Starts where the picture ends; 163 + 8 = 171 leaves 3 of the form's 174 below.
    Postep_ladowania = Add<Gauge>("Postep_ladowania", Rect{3, 163, 394, 8});
    Postep_ladowania->SetColors(Color::FromNumber(4297216), colors::Black);
    Postep_ladowania->SetShowText(false);
    Postep_ladowania->SetBorder(false);
    Postep_ladowania->SetRange(0, 100);
    Label_wersja = Add<Label>("Label_wersja", Rect{6, 2, 120, 20});
    Label_wersja->SetTransparent(true);
    Label_wersja->SetFont(Font{"Tahoma", 16, false, colors::White});
    Label_wersja->SetVisible(false);
}

}  // namespace numi

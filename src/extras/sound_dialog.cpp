#include "extras/sound_dialog.h"

#include "app/form_registry.h"
#include "menu/main_menu.h"
#include "menu/shared_state.h"

namespace numi {
namespace {

SettingsPanel& Settings() { return *Forms().Form_menu_glowne->Panel_ustawienia; }

}  // namespace

TForm_ustawienia_dzwieku::TForm_ustawienia_dzwieku() : Form("Form_ustawienia_dzwieku", {0, 0, 330, 202}) {
    CenterInDesign();
    SetColor(colors::Navy);
    Btn_wyjscie = Add<SpeedButton>("Btn_wyjscie", Rect{4, 5, 49, 49});
    Btn_wyjscie->LoadGlyph(State().ResourcePath("wyjscie.numi"));
    Btn_wyjscie->OnClick = [this] { Close(); };
    const struct {
        const char* box;
        const char* caption;
        const char* slider;
        int y;
        GroupBox** boxOut;
        TrackBar** sliderOut;
        TrackBar* SettingsPanel::*mirror;
    } rows[] = {
        {"Box_fx", "Głos---", "Suwak_fx", 8, &Box_fx, &Suwak_fx, &SettingsPanel::TrackBar_fx},
        {"Box_muzyka", "Muzyka---", "Suwak_msx", 72, &Box_muzyka, &Suwak_msx, &SettingsPanel::TrackBar_muzyka},
        {"Box_calkowita", "Wszystko---", "Suwak_global", 136, &Box_calkowita, &Suwak_global, &SettingsPanel::TrackBar_calkowita},
    };
    for (const auto& r : rows) {
        GroupBox* box = Add<GroupBox>(r.box, Rect{64, r.y, 257, 57});
        box->SetFont(Font{"MS Sans Serif", 11, false, colors::White});
        box->SetCaption(r.caption);
        TrackBar* slider = box->Add<TrackBar>(r.slider, Rect{8, 24, 241, 17});
        slider->SetRange(0, 100);
        TrackBar* SettingsPanel::*mirror = r.mirror;
        slider->OnChange = [slider, mirror] { (Settings().*mirror)->SetPosition(slider->Position()); };
        box->SetEnabled(State().SoundAvailable);
        *r.boxOut = box;
        *r.sliderOut = slider;
    }
}

void TForm_ustawienia_dzwieku::FormShow() {
    Suwak_global->SetPosition(Settings().TrackBar_calkowita->Position());
    Suwak_msx->SetPosition(Settings().TrackBar_muzyka->Position());
    Suwak_fx->SetPosition(Settings().TrackBar_fx->Position());
}

void TForm_ustawienia_dzwieku::FormKeyDown(SDL_Keycode key) {
    if (key == SDLK_ESCAPE || key == SDLK_F12) Close();
}

void TForm_ustawienia_dzwieku::Paint(cairo_t* cr) {
    Form::Paint(cr);
    cairo_save(cr);
    Draw3dFrame(cr, Width(), Height(), true);
    cairo_translate(cr, 2, 2);
    Draw3dFrame(cr, Width() - 4, Height() - 4, false);
    cairo_restore(cr);
}

}  // namespace numi

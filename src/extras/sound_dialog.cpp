/*
 * Builds a small dialog with three volume sliders and wires each one straight to a setter of the
 * sound service. The constructor makes the controls and their handlers, with stand-by captions
 * that FormShow replaces when it also loads the current volumes into the sliders. Moving a slider
 * applies its volume at once; closing the dialog saves the settings.
 */
#include "extras/sound_dialog.h"

#include "services/settings_store.h"
#include "services/shared_state.h"
#include "services/sound.h"

namespace numi {

TForm_ustawienia_dzwieku::TForm_ustawienia_dzwieku() : Form("Form_ustawienia_dzwieku", {0, 0, 330, 202}) {
    CenterInDesign();
    SetColor(colors::Navy);
    Btn_wyjscie = Add<SpeedButton>("Btn_wyjscie", Rect{4, 5, 49, 49});
    Btn_wyjscie->LoadGlyph(Services().ResourcePath("wyjscie.numi"));
    Btn_wyjscie->OnClick = [this] { Close(); };
    const struct {
        const char* box;
        const char* caption;
        const char* slider;
        int y;
        GroupBox** boxOut;
        TrackBar** sliderOut;
        void (*apply)(int);
    } rows[] = {
        {"Box_fx", "Głos---", "Suwak_fx", 8, &Box_fx, &Suwak_fx, SetVoiceVolume},
        {"Box_muzyka", "Muzyka---", "Suwak_msx", 72, &Box_muzyka, &Suwak_msx, SetMusicVolume},
        {"Box_calkowita", "Wszystko---", "Suwak_global", 136, &Box_calkowita, &Suwak_global, SetTotalVolume},
    };
    // The addresses of the member pointers in the table let one loop fill all three pairs of
    // fields. A further slider needs its row there and its own lines in FormShow.
    for (const auto& r : rows) {
        GroupBox* box = Add<GroupBox>(r.box, Rect{64, r.y, 257, 57});
        box->SetFont(Font{"MS Sans Serif", 11, false, colors::White});
        box->SetCaption(r.caption);
        TrackBar* slider = box->Add<TrackBar>(r.slider, Rect{8, 24, 241, 17});
        slider->SetRange(0, 100);
        slider->SetCursor(CursorKind::Hand);
        // The sound service applies and keeps the volume; the settings page shows it when it opens.
        slider->OnChange = [slider, apply = r.apply] { apply(slider->Position()); };
        // Read once, at construction: FormShow does not look at it again.
        box->SetEnabled(Services().SoundAvailable);
        *r.boxOut = box;
        *r.sliderOut = slider;
    }
}

void TForm_ustawienia_dzwieku::FormShow() {
    const Settings& settings = CurrentSettings();
    const ProgramServices& services = Services();
    // In the language the parent chose, with the settings page's names for the same volumes.
    Box_fx->SetCaption(services.Text("oth", "rmk1"));
    Box_muzyka->SetCaption(services.Text("oth", "rmk2"));
    Box_calkowita->SetCaption(services.Text("oth", "rmk3"));
    Suwak_global->SetPosition(settings.TotalVolume);
    Suwak_msx->SetPosition(settings.MusicVolume);
    Suwak_fx->SetPosition(settings.VoiceVolume);
}

// The volumes set here are kept as the dialog closes, not only when the program ends.
void TForm_ustawienia_dzwieku::FormClose() { SaveChangedSettings(); }

void TForm_ustawienia_dzwieku::FormKeyDown(SDL_Keycode key) {
    // F12 closes the dialog as Escape does, so the key that brings it up also puts it away.
    if (key == SDLK_ESCAPE || key == SDLK_F12) Close();
}

void TForm_ustawienia_dzwieku::Paint(cairo_t* cr) {
    Form::Paint(cr);
    cairo_save(cr);
    Draw3dFrame(cr, Width(), Height(), true);
    // The inner frame starts 2 in and is 4 smaller each way, which leaves an even gap on all
    // sides: 326 by 198 inside 330 by 202.
    cairo_translate(cr, 2, 2);
    Draw3dFrame(cr, Width() - 4, Height() - 4, false);
    cairo_restore(cr);
}

}  // namespace numi

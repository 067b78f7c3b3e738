#include <gtest/gtest.h>

#include <functional>

#include "app/form_registry.h"
#include "extras/sound_dialog.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "services/shared_state.h"
#include "toolkit/controls.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

// A control painted alone on a transparent surface with room around it, as an image of pixels.
struct Painted {
    static constexpr int kRoom = 20;
    int w, h;
    std::vector<uint32_t> pixels;
    explicit Painted(Control& c) : w(c.Width() + 2 * kRoom), h(c.Height() + 2 * kRoom), pixels(w * h) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_translate(cr, kRoom, kRoom);
        c.Paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[y * w + x] = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * stride)[x];
        cairo_surface_destroy(s);
    }
    // In the control's own coordinates.
    uint32_t At(int x, int y) const { return pixels[(y + kRoom) * w + x + kRoom]; }
};

uint32_t Argb(Color c) { return 0xFF000000u | c.r << 16 | c.g << 8 | c.b; }

// Without a sound device the volume controls are out of use and look it: the slider's knob and
// the gauge's bar are grey, as they are not once their box is in use again.
TEST(ControlLookTest, VolumeControlsWithoutSoundLookDisabled) {
    test::HeadlessApp h;
    test::CurrentDirFixture cwd;
    test::ProgramDirFixture program;
    fs::create_directory_symlink(test::InstallDir() / "LANGUAGE", cwd.dir() / "LANGUAGE");
    RecordingSoundOutput& sound = test::ResetState();
    sound.failingDevices = {-1};
    State().ProgramDir = program.dir();
    for (const FormFactory& factory : RegistryFactories()) factory.create();
    ASSERT_FALSE(State().SoundAvailable);
    SettingsPanel& page = *Forms().Form_menu_glowne->Panel_ustawienia;
    auto look = [&] {
        TrackBar* bar = page.TrackBar_fx;
        Painted slider(*bar);
        Painted gauge(*page.CGauge_fx);
        int knobX = 8 + (bar->Width() - 16) * bar->Position() / 100;
        return std::pair<uint32_t, uint32_t>{slider.At(knobX, bar->Height() / 2), gauge.At(1, page.CGauge_fx->Height() / 2)};
    };
    auto grey = [](uint32_t p) { return (p >> 16 & 0xFF) == (p >> 8 & 0xFF) && (p >> 8 & 0xFF) == (p & 0xFF); };
    auto [knobOff, barOff] = look();
    page.Box_fx->SetEnabled(true);
    auto [knobOn, barOn] = look();
    EXPECT_TRUE(grey(knobOff)) << std::hex << knobOff;
    EXPECT_FALSE(grey(knobOn)) << std::hex << knobOn;
    EXPECT_EQ(barOn, Argb(colors::Silver));
    EXPECT_LT(barOff & 0xFF, colors::Silver.b) << "the bar of a gauge out of use is dimmer";
    DestroyForms();
}

// The volume dialog is navy: its group boxes let the navy show behind their captions.
TEST(ControlLookTest, SoundDialogGroupBoxesShowNoBlack) {
    test::AllForms f;
    TForm_ustawienia_dzwieku* dialog = Forms().Form_ustawienia_dzwieku;
    dialog->Show();
    cairo_surface_t* frame = f.h.app().Frame();
    int stride = cairo_image_surface_get_stride(frame);
    for (GroupBox* box : {dialog->Box_fx, dialog->Box_muzyka, dialog->Box_calkowita}) {
        Rect r = box->FormBounds();
        int black = 0;
        for (int y = dialog->Top() + r.y; y < dialog->Top() + r.Bottom(); ++y)
            for (int x = dialog->Left() + r.x; x < dialog->Left() + r.Right(); ++x)
                black += reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(frame) + y * stride)[x] == 0xFF000000u;
        EXPECT_EQ(black, 0) << box->Caption();
    }
    dialog->Hide();
}

}  // namespace
}  // namespace numi

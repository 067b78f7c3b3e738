#include <gtest/gtest.h>

#include <functional>

#include "app/form_registry.h"
#include "exercises/exercise_form.h"
#include "extras/sound_dialog.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "services/shared_state.h"
#include "toolkit/controls.h"
#include "toolkit/text.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

// A control painted alone on a transparent surface with room around it, as an image of pixels.
using test::Painted;

uint32_t Argb(Color c) { return 0xFF000000u | c.r << 16 | c.g << 8 | c.b; }

// A caption too wide for one line wraps between words; only when two lines do not fit either does
// it get smaller, and a word is never cut in two.
TEST(TextFitTest, OneLineThenTwoThenSmaller) {
    const Font launcher{"Tahoma", 17, true, colors::White};
    const Size box{261, 49};
    const struct {
        const char* text;
        Size box;
        int lines;
        bool smaller;
    } cases[] = {
        {"Adding dots", box, 1, false},
        {"Dodawanie i odejmowanie kropek", box, 2, false},
        {"Dodawanie i odejmowanie kropek oraz liczb do stu, w pamięci i na palcach obu rąk", box, 2, true},
        {"Konstantynopolitańczykowianeczka", {180, 49}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout t;
        t.SetFitted(c.text, launcher, c.box, Align::Center);
        EXPECT_EQ(t.LineCount(), c.lines);
        EXPECT_EQ(t.PixelSize() < launcher.px, c.smaller);
        EXPECT_LE(t.Extents().w, c.box.w);
        EXPECT_LE(t.Extents().h, c.box.h);
    }
}

// A row of a list holds its words whatever their script and length: not cut at the row's end,
// and not reaching into the rows above and below it (a Hebrew name, set in the font its script
// falls back to, sat lower than the rest and ran into the next row).
TEST(ListRowsTest, EveryScriptStaysInItsRow) {
    test::HeadlessApp h;
    Form form("Form_test");
    // As the children box lists the children.
    ListBox* list = form.Add<ListBox>("List_test", Rect{0, 0, 400, 300});
    list->SetFont(Font{"Tahoma", 20, false, colors::Black});
    const char* const names[] = {
        "Zoë Łucja Ągnieszka", "Maria Magdalena Aleksandra Kowalska-Nowa", "Александра Константиновна Вишневская",
        "مريم عبد الرحمن الهاشمي", "אביגיל שושנה רוזנברג", "מלך יעקב", "山田花子山田花子山田花子山田花子山田花子山田花子",
    };
    constexpr int kFrame = 2, kRow = 2;  // two empty rows above the name (they sort first)
    for (const char* name : names) {
        SCOPED_TRACE(name);
        list->SetItems({"", "", name});
        Painted p(*list);
        const int top = kFrame + kRow * list->RowHeight(), bottom = top + list->RowHeight();
        int inkTop = list->Height(), inkBottom = -1, inkRight = -1;
        for (int y = kFrame; y < list->Height() - kFrame; ++y)
            for (int x = kFrame; x < list->Width() - kFrame; ++x)
                if (p.At(x, y) != Argb(colors::White)) {
                    inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
                    inkRight = std::max(inkRight, x);
                }
        ASSERT_GE(inkBottom, 0) << "no words";
        EXPECT_GE(inkTop, top) << "into the row above";
        EXPECT_LT(inkBottom, bottom) << "into the row below";
        EXPECT_LT(inkRight, list->Width() - kFrame - 2) << "cut at the row's end";
    }
}

// Every launcher caption of every installed language stays inside its button, the longest one
// too, and is not shrunk out of sight.
TEST(LauncherCaptionTest, EveryCaptionOfEveryLanguageFitsItsButton) {
    test::AllForms f;
    ListBox* languages = f.menu->Panel_ustawienia->LanguageDirs;
    std::vector<std::string> installed;
    for (const auto& entry : fs::directory_iterator(test::InstallDir() / "LANGUAGE"))
        installed.push_back(entry.path().filename().string());
    ASSERT_GE(installed.size(), 2u);
    ASSERT_EQ(languages->Items().size(), installed.size());
    std::vector<SpeedButton*> launchers;
    for (Panel* p : {f.menu->Panel_liczenie, f.menu->Panel_dodawanie, f.menu->Panel_odejmowanie, f.menu->Panel_mnozenie,
                     f.menu->Panel_dzielenie})
        for (const auto& child : p->Children())
            if (auto* b = dynamic_cast<SpeedButton*>(child.get()); b && b->Visible()) launchers.push_back(b);
    ASSERT_GE(launchers.size(), 50u);

    for (int i = 0; i < static_cast<int>(languages->Items().size()); ++i) {
        languages->SetItemIndex(i);
        languages->Click();
        SCOPED_TRACE(CurrentSettings().LanguageName);
        SpeedButton* longest = launchers.front();
        for (SpeedButton* b : launchers)
            if (b->Caption().size() > longest->Caption().size()) longest = b;
        for (SpeedButton* b : launchers) {
            std::string caption = b->Caption();
            b->SetCaption(" ");
            Painted plate(*b);
            b->SetCaption(caption);
            Painted written(*b);
            int left = b->Width(), right = -1, outside = 0;
            for (int y = -plate.room; y < b->Height() + plate.room; ++y)
                for (int x = -plate.room; x < b->Width() + plate.room; ++x) {
                    if (written.At(x, y) == plate.At(x, y)) continue;
                    if (x < 0 || y < 0 || x >= b->Width() || y >= b->Height()) ++outside;
                    left = std::min(left, x), right = std::max(right, x);
                }
            EXPECT_EQ(outside, 0) << b->Name() << " \"" << caption << "\" is cut at the button's edge";
            ASSERT_GE(right, left) << b->Name() << " shows no caption";
            if (b == longest) {
                EXPECT_GE(right - left, b->Width() / 2) << "the longest, \"" << caption << "\", shrank";
            }
        }
    }
}

// Without a sound device the volume controls are out of use and look it: the slider's knob and
// the gauge's bar are grey, as they are not once their box is in use again.
TEST(ControlLookTest, VolumeControlsWithoutSoundLookDisabled) {
    test::FormsWithoutSound f;
    ASSERT_FALSE(Services().SoundAvailable);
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

// The multiplication drill's boxes are raised boxes set into the screen: a lowered outer bevel
// (shadow above and left) with a raised one inside it (light above and left).
TEST(ControlLookTest, DrillBoxesHaveALoweredOuterAndARaisedInnerBevel) {
    test::AllForms f;
    auto* box = dynamic_cast<Panel*>(Forms().Form_mnozenie1->FindByName("Panel3"));
    ASSERT_NE(box, nullptr);
    Painted p(*box);
    const int midX = box->Width() / 2, midY = box->Height() / 2, right = box->Width() - 1, bottom = box->Height() - 1;
    const uint32_t shadow = Argb(colors::ButtonShadow), light = Argb(colors::ButtonHighlight);
    const struct {
        const char* edge;
        Point outer, inner;
        uint32_t outerColour, innerColour;
    } edges[] = {
        {"left", {0, midY}, {1, midY}, shadow, light},
        {"top", {midX, 0}, {midX, 1}, shadow, light},
        {"right", {right, midY}, {right - 1, midY}, light, shadow},
        {"bottom", {midX, bottom}, {midX, bottom - 1}, light, shadow},
    };
    for (const auto& e : edges) {
        EXPECT_EQ(p.At(e.outer.x, e.outer.y), e.outerColour) << e.edge;
        EXPECT_EQ(p.At(e.inner.x, e.inner.y), e.innerColour) << e.edge;
    }
}

// The counting screens write their numbers, and the find-the-operation screen its expressions,
// in regular 33-pixel Arial.
TEST(ControlLookTest, NumbersAndExpressionsAreRegularArial33) {
    test::AllForms f;
    const struct {
        Form* form;
        const char* label;
    } labels[] = {
        {Forms().Form_liczenie_1_10, "Label_wyswietlacz"}, {Forms().Form_liczenie_1_10, "Label_podpowiedz"},
        {Forms().Form_waz, "Label_cyfra"},                  {Forms().Form_labirynt, "Label_liczba"},
        {Forms().Form_zaznacz_rysunek1, "Label_lewy1"},     {Forms().Form_ktory_obrazek, "Label_prawy5"},
        {Forms().Form_labirynt, "Btn4"},                    {Forms().Form_wybierz_dzialanie1, "Btn_dzialanie1"},
        {Forms().Form_wybierz_dzialanie1, "Btn_dzialanie9"},
    };
    for (const auto& l : labels) {
        Control* control = l.form->FindByName(l.label);
        const Font* font = nullptr;
        if (auto* label = dynamic_cast<Label*>(control)) font = &label->GetFont();
        if (auto* button = dynamic_cast<SpeedButton*>(control)) font = &button->GetFont();
        ASSERT_NE(font, nullptr) << l.form->Name() << " " << l.label;
        EXPECT_EQ(font->name, "Arial") << l.form->Name() << " " << l.label;
        EXPECT_EQ(font->px, 33) << l.form->Name() << " " << l.label;
        EXPECT_FALSE(font->bold) << l.form->Name() << " " << l.label;
    }
}

}  // namespace
}  // namespace numi

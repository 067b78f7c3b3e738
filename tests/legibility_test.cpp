// Remarks stand on every exercise's own picture: the text of a praise or a correction, in its
// colour, has what surrounds its glyphs in a contrast a child can read (4.5:1, as the web's
// accessibility guidelines ask of body text).
#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/exercise_table.h"
#include "harness.h"
#include "services/run_protocol.h"
#include "services/screen_host.h"
#include "services/shared_state.h"
#include "exercises/exercise_form.h"
#include "toolkit/controls.h"
#include "toolkit/drawing.h"
#include "toolkit/picture.h"
#include "toolkit/text.h"

namespace numi {
namespace {

Color PixelColor(uint32_t argb) {
    return Color{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb), 255};
}

bool Near(Color a, Color b) { return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8; }

// The contrast between the text's colour and the pixels two pixels out from its glyphs (past the
// edge's blend), as the median: the blends of the edges do not decide it, a background does.
// inkHeight, when asked, is how many rows the glyphs span.
double SurroundContrast(cairo_surface_t* frame, Rect box, Color text, int* glyphPixels, int* inkHeight = nullptr) {
    cairo_surface_flush(frame);
    const int w = cairo_image_surface_get_width(frame), h = cairo_image_surface_get_height(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    const unsigned char* data = cairo_image_surface_get_data(frame);
    auto at = [&](int x, int y) { return PixelColor(reinterpret_cast<const uint32_t*>(data + y * stride)[x]); };
    std::vector<double> ratios;
    *glyphPixels = 0;
    int top = h, bottom = -1;
    for (int y = std::max(2, box.y); y < std::min(h - 2, box.y + box.h); ++y)
        for (int x = std::max(2, box.x); x < std::min(w - 2, box.x + box.w); ++x) {
            if (!Near(at(x, y), text)) continue;
            ++*glyphPixels;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            for (auto [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
                Color around = at(x + dx, y + dy);
                if (Near(around, text)) continue;
                // Still the edge's blend when the pixel between is one too.
                Color between = at(x + dx / 2, y + dy / 2);
                if (Near(between, text)) continue;
                ratios.push_back(ContrastRatio(text, around));
            }
        }
    if (inkHeight) *inkHeight = bottom >= top ? bottom - top + 1 : 0;
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

TEST(LegibilityTest, RemarksStandOutFromEveryExercisesPicture) {
    for (const ExerciseRow& row : ExerciseTable()) {
        SCOPED_TRACE(row.formName);
        test::AllForms r("[inne]\r\nLanguage=english\r\n");
        auto* form = dynamic_cast<ExerciseForm*>(Screens().Screen(row.formName));
        ASSERT_NE(form, nullptr);
        const Color wrong = WrongRemarkColour(row.identity.gameId);
        bool looked = false;
        r.h.At(r.h.clock().NowMs() + 2000, [&] {
            for (bool right : {false, true}) {
                GiveFeedback(right ? 1 : 0, form->Label_komentarz, wrong);
                r.h.app().Repaint();
                int glyphs = 0;
                double contrast = SurroundContrast(r.h.display().FrameSurface(), form->Label_komentarz->FormBounds(),
                                                   right ? kRemarkRight : wrong, &glyphs);
                EXPECT_GT(glyphs, 50) << (right ? "praise" : "correction") << " not drawn";
                EXPECT_GE(contrast, 4.5) << (right ? "praise: " : "correction: ") << Services().CurrentRemark;
            }
            looked = true;
            r.h.Press(SDLK_ESCAPE);
        });
        form->ShowModal();
        EXPECT_TRUE(looked);
    }
}

std::vector<std::string> Numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) names.push_back(prefix + std::to_string(n));
    return names;
}

Color TextColour(Control* c) {
    if (auto* label = dynamic_cast<Label*>(c)) return label->GetFont().color;
    if (auto* button = dynamic_cast<SpeedButton*>(c)) return button->GetFont().color;
    ADD_FAILURE() << c->Name() << " holds no text";
    return colors::Black;
}

// Numbers and captions that stand on a screen's own picture, each in its colour, at 800 x 600:
// what is around their glyphs gives 4.5:1 or more, and their glyphs are tall enough for a child.
TEST(LegibilityTest, NumbersAndCaptionsStandOutFromTheirPictures) {
    const struct {
        const char* form;
        std::vector<std::string> texts;  // labels and buttons by name
        int minInkHeight;                // of the glyphs, in pixels
        std::string settings;
    } cases[] = {
        // The snake's link numbers, red and (every tenth) aqua.
        {"Form_waz", Numbered("Label", 1, 50), 16, ""},
        // The labyrinth's stations, every colour of them (0 with zero allowed) on their discs.
        {"Form_labirynt", Numbered("Btn", 0, 10), 16, "[Zero]\r\nlabirynt=1\r\n"},
        // The summary's count and its two big buttons.
        {"Form_podsumowanie", {"Label_wynik", "Btn_znowu", "Btn_menu"}, 16, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        test::AllForms r("[inne]\r\nLanguage=english\r\n" + c.settings);
        Form* form = Screens().Screen(c.form);
        ASSERT_NE(form, nullptr);
        auto measure = [&] {
            r.h.app().Repaint();
            for (const std::string& name : c.texts) {
                Control* text = test::FindControl(*form, name);
                ASSERT_NE(text, nullptr) << name;
                EXPECT_TRUE(text->Visible()) << name;
                int glyphs = 0, inkHeight = 0;
                double contrast = SurroundContrast(r.h.display().FrameSurface(), text->FormBounds(), TextColour(text), &glyphs,
                                                   &inkHeight);
                EXPECT_GT(glyphs, 20) << name << " not drawn";
                EXPECT_GE(contrast, 4.5) << name;
                EXPECT_GE(inkHeight, c.minInkHeight) << name;
            }
        };
        if (auto* exercise = dynamic_cast<ExerciseForm*>(form)) {
            bool looked = false;
            r.h.At(r.h.clock().NowMs() + 2000, [&] {
                measure();
                looked = true;
                r.h.Press(SDLK_ESCAPE);
            });
            exercise->ShowModal();
            EXPECT_TRUE(looked);
        } else {
            // A run's end as a child meets it: the creature's own scene behind.
            CurrentRun().Exercise = "Form_liczenie_1_10";
            CurrentRun().QuestionsAsked = 10;
            CurrentRun().RightFirstTime = 8;
            Screens().SetSummaryBackground(Services().DataPath("tlo_pods7.numi"));
            form->Show();
            r.h.app().ProcessMessages();
            measure();
            form->Close();
        }
    }
}

// The rim's colour is the one of black and white the text stands out from more.
TEST(LegibilityTest, ContrastRatiosAndRims) {
    const struct {
        Color text;
        double ratio;  // against white
        Color rim;
    } cases[] = {
        {colors::Black, 21.0, colors::White},
        {colors::White, 1.0, colors::Black},
        {Color{203, 20, 33}, 5.73, colors::White},
        {colors::Lime, 1.37, colors::Black},
        {colors::Navy, 16.0, colors::White},
        {Color{242, 85, 85}, 3.39, colors::Black},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.text, colors::White), c.ratio, 0.05) << int(c.text.r) << "," << int(c.text.g);
        EXPECT_NEAR(ContrastRatio(colors::White, c.text), c.ratio, 0.05);
        EXPECT_EQ(LegibleRim(c.text), c.rim) << int(c.text.r) << "," << int(c.text.g);
    }
}

// A rimmed text is kept as pixels after it is first drawn. Drawn from them, at a scale that is not
// whole and from a place within a pixel, it looks as when its rim is stroked where it is drawn; moved
// by whole pixels it is the same pixels moved; new words or a new rim are drawn anew.
TEST(LegibilityTest, ARimmedTextDrawnFromItsKeptPixelsLooksAsWhenStroked) {
    constexpr int kW = 420, kH = 90;
    constexpr double kScale = 1.25;
    const Color kBlue{40, 60, 160, 255};
    struct Drawn {
        std::vector<uint32_t> px;
        uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * kW + x]; }
    };
    // turned: a turn far too small to move a pixel, which keeps the text off its kept pixels.
    auto draw = [&](const TextLayout& text, double x, double y, Color rim, bool turned) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, kBlue.r / 255.0, kBlue.g / 255.0, kBlue.b / 255.0);
        cairo_paint(cr);
        cairo_scale(cr, kScale, kScale);
        if (turned) cairo_rotate(cr, 1e-12);
        text.DrawWithRim(cr, x, y, 260, rim, 3);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        Drawn d;
        for (int row = 0; row < kH; ++row) {
            auto* p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + row * cairo_image_surface_get_stride(s));
            d.px.insert(d.px.end(), p, p + kW);
        }
        cairo_surface_destroy(s);
        return d;
    };
    // The largest difference of a channel, and how many pixels are not the background.
    auto compare = [](const Drawn& a, const Drawn& b, int shift = 0) {
        int worst = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x + shift < kW; ++x)
                for (int c = 0; c < 24; c += 8)
                    worst = std::max(worst, std::abs(int((a.At(x, y) >> c) & 0xFF) - int((b.At(x + shift, y) >> c) & 0xFF)));
        return worst;
    };
    auto inked = [&](const Drawn& d) {
        return std::count_if(d.px.begin(), d.px.end(), [&](uint32_t p) { return !Near(PixelColor(p), kBlue); });
    };

    TextLayout text;
    text.Set("Świetnie! 1234", Font{"Tahoma", 17, true, Color{255, 255, 0, 255}}, 0, Align::Left);
    Drawn kept = draw(text, 10.25, 12.6, colors::Black, false);
    Drawn stroked = draw(text, 10.25, 12.6, colors::Black, true);
    EXPECT_GT(inked(kept), 1000);
    EXPECT_LE(compare(kept, stroked), 3);
    // Eight design pixels are ten whole window pixels at this scale.
    EXPECT_EQ(compare(kept, draw(text, 18.25, 12.6, colors::Black, false), 10), 0);
    // Another place within a pixel.
    EXPECT_LE(compare(draw(text, 10.5, 12.6, colors::Black, false), draw(text, 10.5, 12.6, colors::Black, true)), 3);

    Drawn whiteRim = draw(text, 10.25, 12.6, colors::White, false);
    EXPECT_GT(compare(kept, whiteRim), 100);
    EXPECT_LE(compare(whiteRim, draw(text, 10.25, 12.6, colors::White, true)), 3);
    text.Set("Brawo!", Font{"Tahoma", 17, true, Color{255, 255, 0, 255}}, 0, Align::Left);
    Drawn newWords = draw(text, 10.25, 12.6, colors::Black, false);
    EXPECT_LT(inked(newWords), inked(kept));
    EXPECT_LE(compare(newWords, draw(text, 10.25, 12.6, colors::Black, true)), 3);

    // On paper the words stay words.
    test::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "rim.pdf";
    cairo_surface_t* paper = cairo_pdf_surface_create(pdf.c_str(), 300, 100);
    cairo_t* cr = cairo_create(paper);
    text.DrawWithRim(cr, 10, 10, 260, colors::Black, 3);
    cairo_destroy(cr);
    cairo_surface_destroy(paper);
    std::vector<std::string> pages = test::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Brawo!"), std::string::npos) << pages[0];
}

}  // namespace
}  // namespace numi

// Pictures that belong to the program's own screens (res/): the splash and the button glyphs.
#include <algorithm>
#include <cmath>
#include <string>

#include "assetgen.h"
#include "drawing.h"
#include "image_files.h"

namespace assetgen {
namespace {

const Rgb kNight{0.10, 0.16, 0.42};
const Rgb kDusk{0.36, 0.18, 0.55};
const Rgb kLetters[] = {{1.00, 0.36, 0.30}, {1.00, 0.78, 0.15}, {0.30, 0.82, 0.40}, {0.30, 0.70, 1.00}};

void DrawSplash(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 400, 163);
    cairo_pattern_add_color_stop_rgb(sky, 0, kNight.r, kNight.g, kNight.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, kDusk.r, kDusk.g, kDusk.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // Floating number bubbles, placed by hand so the title stays clear.
    struct Bubble {
        double x, y, r;
        const char* digit;
        int colour;
    } bubbles[] = {{40, 120, 22, "1", 0}, {88, 40, 16, "2", 1}, {378, 40, 16, "3", 2}, {362, 118, 24, "4", 3},
                   {300, 140, 12, "5", 1}, {150, 145, 11, "6", 2}, {250, 20, 10, "7", 0}};
    for (const Bubble& b : bubbles) {
        Rgb col = kLetters[b.colour];
        SetColour(cr, col, 0.85);
        cairo_arc(cr, b.x, b.y, b.r, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColour(cr, {1, 1, 1}, 0.35);
        cairo_arc(cr, b.x - b.r * 0.35, b.y - b.r * 0.35, b.r * 0.3, 0, 2 * M_PI);
        cairo_fill(cr);
        CentredText(cr, b.digit, "DejaVu Sans", b.r * 1.3, true, b.x, b.y, {1, 1, 1}, {0, 0, 0}, 0);
    }

    DrawNumiWord(cr, 118, 80, 88, 6);
}

// The exit button: a red disc with a white cross, soft-edged.
void DrawExitGlyph(cairo_t* cr) {
    SetColour(cr, {0.55, 0.05, 0.05});
    cairo_arc(cr, 20, 21, 18.5, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColour(cr, {0.90, 0.18, 0.16});
    cairo_arc(cr, 20, 20, 17, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColour(cr, {1, 1, 1}, 0.3);
    cairo_arc(cr, 14, 13, 6, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColour(cr, {1, 1, 1});
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 13, 13), cairo_line_to(cr, 27, 27);
    cairo_move_to(cr, 27, 13), cairo_line_to(cr, 13, 27);
    cairo_stroke(cr);
}

// The menu's picture buttons: a coloured disc with its sign; the highlighted one is brighter,
// ringed in gold and a little larger.
struct MenuButton {
    const char* name;
    Rgb colour;
    const char* sign;   // text drawn in white, or
    const char* emoji;  // a picture
};

const MenuButton kMenuButtons[] = {
    {"liczenie", {0.22, 0.49, 0.81}, "123", nullptr},
    {"dodawanie", {0.55, 0.15, 0.60}, "+", nullptr},
    {"odejmowanie", {0.78, 0.18, 0.15}, "\u2013", nullptr},
    {"mnozenie", {0.10, 0.55, 0.20}, "\u00B7", nullptr},
    {"dzielenie", {0.45, 0.50, 0.52}, ":", nullptr},
    {"wyjscie", {0.85, 0.45, 0.10}, nullptr, "🚪"},
    {"oautorze", {0.20, 0.60, 0.65}, "i", nullptr},
    {"ustawienia", {0.35, 0.35, 0.45}, nullptr, "⚙️"},
    {"pomoc", {0.95, 0.65, 0.10}, "?", nullptr},
    {"drukuj", {0.30, 0.45, 0.70}, nullptr, "🖨️"},
};

void DrawMenuButton(cairo_t* cr, const MenuButton& b, bool lit) {
    double r = lit ? 22 : 20;
    if (lit) {
        SetColour(cr, {1.0, 0.85, 0.2});
        cairo_arc(cr, 23, 23, 22.5, 0, 2 * M_PI);
        cairo_fill(cr);
        r = 19.5;
    }
    SetColour(cr, {0, 0, 0}, 0.25);
    cairo_arc(cr, 23, 24.5, r, 0, 2 * M_PI);
    cairo_fill(cr);
    Rgb col = b.colour;
    if (lit) col = {std::min(1.0, col.r * 1.25 + 0.1), std::min(1.0, col.g * 1.25 + 0.1), std::min(1.0, col.b * 1.25 + 0.1)};
    cairo_pattern_t* g = cairo_pattern_create_radial(17, 15, 2, 23, 23, r);
    cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, col.r + 0.3), std::min(1.0, col.g + 0.3), std::min(1.0, col.b + 0.3));
    cairo_pattern_add_color_stop_rgb(g, 1, col.r, col.g, col.b);
    cairo_set_source(cr, g);
    cairo_arc(cr, 23, 23, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    if (b.sign) {
        std::string sign = b.sign;
        CentredText(cr, sign, "DejaVu Sans", sign == "123" ? 16 : 30, true, 23, 23, {1, 1, 1}, {0, 0, 0}, 0);
    } else {
        DrawEmoji(cr, b.emoji, 23, 23, 26);
    }
}

// The exit question's two faces: staying (calm) and leaving (waving good-bye).
void DrawExitFace(const char* emoji, const char* hand, const std::filesystem::path& out) {
    WriteIcon(115, 121, out, [=](cairo_t* cr) {
        DrawEmoji(cr, emoji, 57, 62, 96);
        if (hand) DrawEmoji(cr, hand, 92, 30, 40);
    });
}

// The program's own pointer: a ladybird crawling up and to the left, its head at the hot spot.
void DrawLadybird(cairo_t* cr) {
    cairo_translate(cr, 16, 16);
    cairo_rotate(cr, -M_PI / 4);
    DrawEmoji(cr, "🐞", 0, 0, 24);
}

// Button tiles (digits, signs, numbers): a bright rounded tile with a soft shadow and its text
// large and white.
void DrawTile(const std::string& text, Rgb col, int w, int h, double px, const std::filesystem::path& out,
              const char* emoji = nullptr) {
    WriteIcon(w, h, out, [&](cairo_t* cr) {
        SetColour(cr, {0, 0, 0}, 0.3);
        RoundedRect(cr, 1, 3, w - 2, h - 4, 9);
        cairo_fill(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h - 3);
        cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, col.r + 0.2), std::min(1.0, col.g + 0.2), std::min(1.0, col.b + 0.2));
        cairo_pattern_add_color_stop_rgb(g, 1, col.r, col.g, col.b);
        cairo_set_source(cr, g);
        RoundedRect(cr, 1, 1, w - 2, h - 4, 9);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        if (emoji) {
            DrawEmoji(cr, emoji, w / 2.0, (h - 3) / 2.0, px);
        } else if (text == "\u00B7" || text == ":") {
            // The font's dots are small squares: times and divided get round dots that weigh as much
            // as the strokes of the other signs.
            SetColour(cr, {1, 1, 1});
            double r = px / 7, gap = text == ":" ? px / 4.5 : 0;
            for (double dy : {-gap, gap}) {
                cairo_arc(cr, w / 2.0, (h - 3) / 2.0 + dy, r, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        } else
            CentredText(cr, text, "DejaVu Sans", px, true, w / 2.0, (h - 3) / 2.0, {1, 1, 1}, {0, 0, 0}, 0);
    });
}

const Rgb kDigitColours[11] = {{0.55, 0.55, 0.60}, {0.90, 0.30, 0.25}, {0.95, 0.55, 0.10}, {0.90, 0.75, 0.05},
                               {0.40, 0.75, 0.20}, {0.10, 0.65, 0.55}, {0.20, 0.55, 0.90}, {0.35, 0.35, 0.85},
                               {0.60, 0.30, 0.80}, {0.85, 0.30, 0.60}, {0.25, 0.45, 0.65}};

void DrawArrow(bool right, const std::filesystem::path& out, int w = 40, int h = 32) {
    WriteIcon(w, h, out, [&](cairo_t* cr) {
        // Drawn on a 40 x 32 grid and stretched to the size asked for.
        if (!right) {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_scale(cr, w / 40.0, h / 32.0);
        SetColour(cr, {1.0, 0.84, 0.0});
        cairo_move_to(cr, 2, 11), cairo_line_to(cr, 22, 11), cairo_line_to(cr, 22, 2), cairo_line_to(cr, 38, 16);
        cairo_line_to(cr, 22, 30), cairo_line_to(cr, 22, 21), cairo_line_to(cr, 2, 21);
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        SetColour(cr, {0.55, 0.35, 0.0});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
}

// The product's small logo for the credits: the name in its colours on a dark plate.
void DrawLogo(cairo_t* cr) {
    SetColour(cr, kNight);
    RoundedRect(cr, 0, 0, 97, 48, 10);
    cairo_fill(cr);
    DrawNumiWord(cr, 8, 26, 34, 2, false);
}

// The small numbers that count the reward pictures of the dot sums: a white plate with a dark
// number, quiet beside the pictures it counts.
void DrawCountNumber(cairo_t* cr, int n) {
    SetColour(cr, {0, 0, 0}, 0.3);
    RoundedRect(cr, 1, 2, 26, 22, 6);
    cairo_fill(cr);
    SetColour(cr, {1, 0.98, 0.9});
    RoundedRect(cr, 0, 0, 26, 22, 6);
    cairo_fill(cr);
    CentredText(cr, std::to_string(n), "DejaVu Sans", n == 10 ? 13 : 16, true, 13, 11, {0.16, 0.35, 0.62}, {0, 0, 0}, 0);
}

// The eraser: a pink rubber with a blue sleeve.
void DrawEraser(cairo_t* cr) {
    cairo_translate(cr, 19, 19);
    cairo_rotate(cr, -M_PI / 5);
    SetColour(cr, {0.95, 0.55, 0.65});
    RoundedRect(cr, -16, -8, 20, 16, 3);
    cairo_fill(cr);
    SetColour(cr, {0.25, 0.45, 0.85});
    RoundedRect(cr, 2, -8, 14, 16, 3);
    cairo_fill(cr);
    SetColour(cr, {1, 1, 1}, 0.5);
    cairo_rectangle(cr, -14, -6, 16, 3);
    cairo_fill(cr);
}

}  // namespace

void GenerateFormPictures(const Tree& tree) {
    for (int d = 0; d <= 9; ++d)
        DrawTile(std::to_string(d), kDigitColours[d], 53, 45, 32, tree.res / ("cyfra" + std::to_string(d) + ".numi"));
    // The numbers 0..10 of the dot exercise's answer buttons.
    for (int n = 0; n <= 10; ++n)
        DrawTile(std::to_string(n), kDigitColours[n], 53, 45, n == 10 ? 26 : 32, tree.res / ("liczba" + std::to_string(n) + ".numi"));
    const struct {
        const char* name;
        const char* sign;
        Rgb colour;
    } signs[] = {{"znak_plus", "+", {0.55, 0.15, 0.60}}, {"znak_minus", "\u2013", {0.78, 0.18, 0.15}},
                 {"znak_razy", "\u00B7", {0.10, 0.55, 0.20}}, {"znak_dzielenie", ":", {0.45, 0.50, 0.52}},
                 {"znak_mniej", "<", {0.20, 0.55, 0.90}}, {"znak_rowno", "=", {0.95, 0.55, 0.10}},
                 {"znak_wiecej", ">", {0.85, 0.30, 0.60}}};
    for (const auto& sign : signs) DrawTile(sign.sign, sign.colour, 57, 49, 36, tree.res / (std::string(sign.name) + ".numi"));
    // The large operators of the missing-sign screens, and the square comparison signs.
    for (int i = 0; i < 7; ++i) {
        bool operation = i < 4;
        DrawTile(signs[i].sign, signs[i].colour, operation ? 79 : 67, operation ? 58 : 67, operation ? 46 : 50,
                 tree.res / (std::string(signs[i].name) + "_duzy.numi"));
    }
    for (int n = 0; n <= 10; ++n)
        WriteIcon(27, 24, tree.res / ("nr" + std::to_string(n) + ".numi"), [n](cairo_t* cr) { DrawCountNumber(cr, n); });
    DrawArrow(false, tree.res / "strzalka_lewo.numi");
    DrawArrow(true, tree.res / "strzalka_prawo.numi");
    // The small arrows over the number columns of the rows of pictures: which way to count.
    // The labyrinth's animal and the food waiting at the exit.
    for (auto [emoji, name] : {std::pair{"🐭", "zwierz.numi"}, std::pair{"🧀", "jedzonko.numi"}})
        // The animal stands large on the labyrinth's summary.
        WriteIcon(32, 32, tree.res / name, [emoji = emoji](cairo_t* cr) { DrawEmoji(cr, emoji, 16, 16, 29); },
                  std::string(name) == "zwierz.numi" ? IconFrames::UpToLargest : IconFrames::Standard);
    DrawArrow(false, tree.res / "strzalka_mala_lewo.numi", 46, 12);
    DrawArrow(true, tree.res / "strzalka_mala_prawo.numi", 46, 12);
    DrawTile("?", {0.95, 0.65, 0.10}, 49, 49, 32, tree.res / "przycisk_pomoc.numi");
    DrawTile("", {0.30, 0.45, 0.70}, 49, 49, 30, tree.res / "przycisk_drukuj.numi", "🖨️");
    // The help book's page buttons: first, previous, next, last.
    for (auto [sign, name] : {std::pair{"\u21E4", "pomoc_poczatek"}, std::pair{"\u25C0", "pomoc_poprzednia"},
                              std::pair{"\u25B6", "pomoc_nastepna"}, std::pair{"\u21E5", "pomoc_koniec"}})
        DrawTile(sign, {0.95, 0.65, 0.10}, 49, 49, 26, tree.res / (std::string(name) + ".numi"));
    WriteBmp24(97, 48, tree.res / "logo1.numi", DrawLogo, Resolution::Twice);
    WriteIcon(38, 38, tree.res / "gumka.numi", DrawEraser);
    WriteBmp24(400, 163, tree.res / "splash.numi", DrawSplash, Resolution::Twice);
    WriteIcon(40, 40, tree.res / "wyjscie.numi", DrawExitGlyph);
    for (const MenuButton& b : kMenuButtons)
        for (bool lit : {false, true})
            WriteIcon(46, 46, tree.res / (std::string("guzik_") + b.name + (lit ? "2" : "1") + ".numi"),
                      [&b, lit](cairo_t* cr) { DrawMenuButton(cr, b, lit); });
    DrawExitFace("😊", nullptr, tree.res / "wyjscie_nie.numi");
    DrawExitFace("🥲", "👋", tree.res / "wyjscie_tak.numi");
    WriteIcon(32, 32, tree.res / "biedrona.numi", DrawLadybird);
}

}  // namespace assetgen

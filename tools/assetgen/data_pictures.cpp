// The pictures of data/: the hundred small pictures, cards, backgrounds, creatures with their
// summary scenes, title cards. One style throughout: soft daylight colours, round shapes, and
// the colour emoji font for everything a child should name.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "assetgen.h"
#include "exercises/summary_layout.h"
#include "menu/menu_layout.h"
#include "drawing.h"
#include "image_files.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// A hundred things a child names: animals, food, vehicles, toys and things of the world.
const char* const kPictures[100] = {
    "🐶", "🐱", "🐭", "🐹", "🐰", "🦊", "🐻", "🐼", "🐨", "🐯", "🦁", "🐮", "🐷", "🐸", "🐵", "🐔", "🐧",
    "🐦", "🐤", "🦆", "🦉", "🐴", "🦄", "🐝", "🐛", "🦋", "🐌", "🐞", "🐢", "🐍", "🐙", "🦀", "🐠", "🐬",
    "🐳", "🦈", "🐘", "🦒", "🦓", "🐪", "🍎", "🍐", "🍊", "🍋", "🍌", "🍉", "🍇", "🍓", "🍒", "🍑", "🍍",
    "🥝", "🥕", "🌽", "🍄", "🥦", "🍅", "🥒", "🧀", "🍞", "🥨", "🍩", "🍪", "🎂", "🍦", "🚗", "🚕", "🚌",
    "🚓", "🚑", "🚒", "🚜", "🚲", "🛴", "🚂", "✈️", "🚀", "🚁", "⛵", "🚤", "⚽", "🏀", "🎈", "🎁", "🧸",
    "🪁", "🎨", "🎸", "🥁", "🎺", "⭐", "🌙", "☀️", "🌈", "⛄", "🌻", "🌷", "🌲", "🏠", "🔔",
};

// Thirty animals that walk along the bottom of the exercises.
const char* const kCreatures[30] = {
    "🐢", "🐌", "🐛", "🐞", "🐜", "🦔", "🐿️", "🐇", "🐈", "🐕", "🐖", "🐄", "🐑", "🐐", "🐎",
    "🐘", "🦏", "🦛", "🐊", "🦕", "🦖", "🐓", "🦃", "🦆", "🦩", "🦚", "🐧", "🐁", "🦎", "🦙",
};

const Rgb kKey{1, 0, 1};  // see-through in bitmaps that are shown transparent
const Rgb kGrassTop{0.47, 0.78, 0.33}, kGrassBottom{0.28, 0.58, 0.20};

void GrassStrip(cairo_t* cr, double w, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, kGrassTop.r, kGrassTop.g, kGrassTop.b);
    cairo_pattern_add_color_stop_rgb(g, 1, kGrassBottom.r, kGrassBottom.g, kGrassBottom.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void SmallPictures(const Tree& tree) {
    for (int i = 0; i < 100; ++i)
        WriteIcon(32, 32, tree.data / (std::to_string(i + 1) + ".numi"),
                  [i](cairo_t* cr) { DrawEmoji(cr, kPictures[i], 16, 16, 29); });
    WriteIcon(32, 32, tree.data / "przekreslenie.numi", [](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (auto [width, colour] : {std::pair{7.0, Rgb{1, 1, 1}}, std::pair{4.0, Rgb{0.85, 0.1, 0.1}}}) {
            SetColour(cr, colour);
            cairo_set_line_width(cr, width);
            cairo_move_to(cr, 4, 4), cairo_line_to(cr, 28, 28);
            cairo_move_to(cr, 28, 4), cairo_line_to(cr, 4, 28);
            cairo_stroke(cr);
        }
    });
}

// Bitmaps shown with a see-through colour: the colour everywhere, and `colour` over what the
// outline's path fills, drawn without smoothing so that no edge pixel mixes the two. The program
// lays a fine bitmap out at half its pixels, averaging each two by two: the shape therefore
// follows whole design pixels at every scale (the design-size shape, each pixel doubled), or a
// halved edge would mix the two colours after all.
void PaintKeyed(cairo_t* cr, int w, int h, Rgb colour, const Drawing& outline) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    cairo_set_antialias(m, CAIRO_ANTIALIAS_NONE);
    outline(m);
    cairo_fill(m);
    cairo_destroy(m);
    SetColour(cr, kKey);
    cairo_paint(cr);
    SetColour(cr, colour);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(mask);
}

void YellowFrame(const Tree& tree) {
    WriteBmp24(49, 49, tree.data / "zolta_ramka.numi", [](cairo_t* cr) {
        PaintKeyed(cr, 49, 49, {1.0, 0.84, 0.0}, [](cairo_t* m) {
            RoundedRect(m, 1, 1, 47, 47, 8);
            RoundedRect(m, 5, 5, 39, 39, 5);
            cairo_set_fill_rule(m, CAIRO_FILL_RULE_EVEN_ODD);
        });
    }, Resolution::Twice);
}

// Where the dots of a card with n dots lie, in two rows as on a ten-frame.
void Dots(cairo_t* cr, int n) {
    for (int i = 0; i < n; ++i) {
        int row = n <= 5 ? 0 : i / 5;
        int col = n <= 5 ? i : i % 5;
        double y = n <= 5 ? 34 : 21 + row * 26;
        SetColour(cr, {0.85, 0.18, 0.22});
        cairo_arc(cr, 21 + col * 22.5, y, 9, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColour(cr, {1, 1, 1}, 0.5);
        cairo_arc(cr, 18 + col * 22.5, y - 3, 3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

const Rgb kCardBlue{0.16, 0.35, 0.62};

void Card(const fs::path& out, int dots, bool question) {
    WriteBmp24(131, 68, out, [=](cairo_t* cr) {
        SetColour(cr, kCardBlue);
        cairo_paint(cr);
        SetColour(cr, {1, 0.98, 0.9});
        RoundedRect(cr, 2, 2, 127, 64, 10);
        cairo_fill(cr);
        if (question) CentredText(cr, "?", "DejaVu Sans", 52, true, 65.5, 34, kCardBlue, {1, 1, 1}, 0);
        else Dots(cr, dots);
    }, Resolution::Twice);
}

void Cards(const Tree& tree) {
    for (int n = 0; n <= 10; ++n) Card(tree.data / ("kwadrat" + std::to_string(n) + ".numi"), n, false);
    Card(tree.data / "kwadrat_pytajnik.numi", 0, true);
    WriteBmp24(149, 85, tree.data / "kwadrat_obramowanie.numi", [](cairo_t* cr) {
        SetColour(cr, kCardBlue);
        cairo_paint(cr);
        SetColour(cr, {1.0, 0.62, 0.1});
        RoundedRect(cr, 0, 0, 149, 85, 14);
        cairo_fill(cr);
    }, Resolution::Twice);
}

const Scene kScenes[] = {
    {{0.38, 0.68, 0.95}, {0.78, 0.91, 1.00}, {0.55, 0.80, 0.45}, {0.42, 0.70, 0.35}, 0.72, 0.43},  // day
    {{0.98, 0.70, 0.45}, {1.00, 0.90, 0.70}, {0.62, 0.75, 0.40}, {0.48, 0.66, 0.32}, 0.74, 0.44},  // evening
    {{0.55, 0.45, 0.85}, {0.85, 0.80, 1.00}, {0.50, 0.72, 0.62}, {0.36, 0.62, 0.50}, 0.76, 0.45},  // lilac
    {{0.30, 0.75, 0.80}, {0.80, 0.96, 0.95}, {0.60, 0.82, 0.42}, {0.45, 0.72, 0.30}, 0.70, 0.42},  // sea
    {{0.05, 0.08, 0.28}, {0.20, 0.28, 0.58}, {0.16, 0.36, 0.30}, {0.10, 0.28, 0.22}, 0.78, 0.08},  // evening blue
    {{0.10, 0.05, 0.25}, {0.32, 0.18, 0.50}, {0.20, 0.30, 0.38}, {0.14, 0.24, 0.30}, 0.80, 0.08},  // twilight
};

void Backgrounds(const Tree& tree) {
    const struct {
        const char* name;
        int scene;
        unsigned seed;
    } backgrounds[] = {{"tlo1.numi", 4, 11}, {"tlo1a.numi", 5, 12}, {"tlo2.numi", 4, 13},
                       {"tlo2a.numi", 5, 14}, {"tlo3.numi", 4, 15}};
    // Exercise screens carry bright words and pictures: their skies are deep evening colours.
    for (const auto& b : backgrounds)
        WriteJpeg(800, 600, tree.data / b.name, [&b](cairo_t* cr) { PaintScene(cr, 800, 600, kScenes[b.scene], b.seed); },
                  Resolution::Twice);
}

// A creature walks over each exercise screen's own background (dark skies, black, navy, the grass
// strip): the animal alone, its feet on a soft shadow that grounds it on any of them.
void Creature(cairo_t* cr, const char* emoji) {
    const double width = 87, size = 46, feet = 50;
    InkSize ink = EmojiInkSize(emoji, size);
    DrawEmoji(cr, emoji, width / 2, feet - ink.h / 2, size, true);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    cairo_translate(cr, width / 2, feet - 0.5);
    cairo_scale(cr, ink.w * 0.45, 3);
    cairo_pattern_t* shadow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.4);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
    cairo_set_source(cr, shadow);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
    cairo_restore(cr);
}

// The summary: the creature's own landscape, a dark band for the words.
void Summary(cairo_t* cr, int n) {
    PaintScene(cr, 800, 600, kScenes[n % 4], 100 + n);
    // The summary draws the creature itself, from its finest frame, standing on this shadow.
    const numi::Rect place = numi::summary::kCreature;
    SetColour(cr, {0, 0, 0}, 0.22);
    cairo_save(cr);
    cairo_translate(cr, place.x + place.w / 2.0, place.y + place.h - 10);
    cairo_scale(cr, 1, 0.22);
    cairo_arc(cr, 0, 0, place.w * 0.36, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    unsigned seed = 7 + n;
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245u + 12345u;
        double x = (seed >> 8) % 800, y = (seed >> 4) % 420;
        const Rgb confetti[] = {{1, 0.4, 0.4}, {1, 0.8, 0.2}, {0.3, 0.8, 0.4}, {0.3, 0.6, 1}, {0.8, 0.4, 1}};
        SetColour(cr, confetti[i % 5], 0.9);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, i * 0.7);
        cairo_rectangle(cr, -4, -2, 8, 4);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    SetColour(cr, {0.05, 0.08, 0.25}, 0.7);
    cairo_rectangle(cr, 0, 545, 800, 55);
    cairo_fill(cr);
}

void Creatures(const Tree& tree) {
    for (int n = 0; n <= 30; ++n) {
        if (n > 0)
            WriteIcon(87, 53, tree.data / ("stworek" + std::to_string(n) + ".numi"),
                      [n](cairo_t* cr) { Creature(cr, kCreatures[n - 1]); }, IconFrames::UpToLargest);
        WriteJpeg(800, 600, tree.data / ("tlo_pods" + std::to_string(n) + ".numi"), [n](cairo_t* cr) { Summary(cr, n); },
                  Resolution::Twice);
    }
    WriteBmp24(800, 53, tree.res / "pasek.numi", [](cairo_t* cr) { GrassStrip(cr, 800, 53); }, Resolution::Twice);
}

// A black margin all round: the card moves a pixel at a time without erasing, so its edge must
// leave no trail.
constexpr double kCardMargin = 2;

void TitleCard(const fs::path& out, int w, int h, Rgb colour, const char* emoji, double emojiX) {
    WriteBmp24(w, h, out, [=](cairo_t* cr) {
        SetColour(cr, {0, 0, 0});
        cairo_paint(cr);
        SetColour(cr, colour);
        RoundedRect(cr, kCardMargin, kCardMargin, w - 2 * kCardMargin, h - 2 * kCardMargin, 18);
        cairo_fill(cr);
        if (emoji) DrawEmoji(cr, emoji, emojiX, h / 2.0, std::min(h - 16, 64), false);
    }, Resolution::Twice);
}

void TitleCards(const Tree& tree) {
    // The title: the name in its colours over a bright card.
    WriteBmp24(330, 200, tree.data / "np2.numi", [](cairo_t* cr) {
        SetColour(cr, {0, 0, 0});
        cairo_paint(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 330, 200);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.12, 0.20, 0.50);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.38, 0.20, 0.58);
        cairo_set_source(cr, g);
        RoundedRect(cr, kCardMargin, kCardMargin, 330 - 2 * kCardMargin, 200 - 2 * kCardMargin, 24);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        DrawNumiWord(cr, 40, 92, 110, 7);
        CentredText(cr, "1 + 2 = 3", "DejaVu Sans", 26, true, 165, 170, {1, 1, 1}, {0, 0, 0}, 0);
    }, Resolution::Twice);
    TitleCard(tree.data / "np4.numi", 330, 80, {0.15, 0.30, 0.55}, "🎤", 40);
    TitleCard(tree.data / "np5.numi", 300, 170, {0.20, 0.40, 0.25}, nullptr, 0);
    TitleCard(tree.data / "np6.numi", 360, 80, {0.45, 0.20, 0.45}, "🌍", 50);
}

// The menu: a sunny landscape; the name at the top left; a path of stepping stones under the five
// category buttons and the exit; a column of plates for the four buttons on the right. The middle
// stays calm: the panels open there. The band for a button's name is the menu's own, shown only
// while it holds a name.
void MenuBackground(cairo_t* cr) {
    namespace layout = numi::menu_layout;
    PaintScene(cr, 800, 600, kScenes[0], 42);
    DrawNumiWord(cr, 12, 42, 58, 4);
    constexpr double kMiddle = layout::kButtonSize / 2.0;
    SetColour(cr, {1, 1, 1}, 0.55);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double dash[] = {0.1, 12};
    cairo_set_dash(cr, dash, 2, 0);
    for (int number : layout::kPath) {
        numi::Point at = layout::ButtonAt(number);
        cairo_line_to(cr, at.x + kMiddle, at.y + kMiddle);
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    auto plate = [cr](int number) {
        numi::Point at = layout::ButtonAt(number);
        SetColour(cr, {0, 0, 0}, 0.18);
        cairo_arc(cr, at.x + kMiddle, at.y + kMiddle + layout::kShadowDrop, layout::kShadowRadius, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColour(cr, {1, 1, 1}, 0.85);
        cairo_arc(cr, at.x + kMiddle, at.y + kMiddle, layout::kPlateRadius, 0, 2 * M_PI);
        cairo_fill(cr);
    };
    for (int number : layout::kPath) plate(number);
    SetColour(cr, {1, 1, 1}, 0.35);
    const numi::Rect column = layout::kColumnBack;
    RoundedRect(cr, column.x, column.y, column.w, column.h, 20);
    cairo_fill(cr);
    for (int number : layout::kColumn) plate(number);
    DrawEmoji(cr, "🌻", 700, 560, 50);
    DrawEmoji(cr, "🐞", 180, 520, 28, true);
}

void Advert(const Tree& tree) {
    WriteBmp24(130, 90, tree.data / "lnkrkl.numi", [](cairo_t* cr) {
        SetColour(cr, {1, 0.95, 0.7});
        cairo_paint(cr);
        DrawEmoji(cr, "🧮", 65, 38, 56);
        CentredText(cr, "numi", "DejaVu Sans", 16, true, 65, 78, {0.2, 0.3, 0.6}, {0, 0, 0}, 0);
    }, Resolution::Twice);
    std::ofstream ini(tree.data / "lnkrkl.ini", std::ios::binary);
    ini << "[lnkrkl]\r\nvisible=0\r\ntransparent=0\r\nwww=\r\n";
}

}  // namespace

void GenerateDataPictures(const Tree& tree) {
    SmallPictures(tree);
    YellowFrame(tree);
    Cards(tree);
    Backgrounds(tree);
    Creatures(tree);
    TitleCards(tree);
    WriteJpeg(800, 600, tree.data / "menu_glowne.numi", MenuBackground, Resolution::Twice);
    Advert(tree);
}

}  // namespace assetgen

// Small pictures that say without words what a button does: beside every launcher of the menu's
// panels (what the exercise shows: dots, pictures, a snake, a maze, "3 + 4", "<"), and the stars
// and the two big buttons of the summary. A child who cannot read yet finds the exercise by them.
#include <cmath>
#include <string>
#include <vector>

#include "assetgen.h"
#include "drawing.h"
#include "exercises/summary_layout.h"
#include "image_files.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// Every launcher pictogram is drawn on this light card, so it reads on any panel's colour.
constexpr int kW = 48, kH = 40;
const Rgb kCard{1.0, 0.98, 0.92};
const Rgb kInk{0.12, 0.16, 0.36};
const Rgb kRed{0.88, 0.22, 0.20};
const Rgb kGreen{0.18, 0.58, 0.26};
const Rgb kBlue{0.16, 0.42, 0.86};
const Rgb kOrange{0.95, 0.52, 0.08};
const Rgb kYellow{1.0, 0.80, 0.10};
const Rgb kPurple{0.52, 0.22, 0.66};

void Card(cairo_t* cr) {
    SetColour(cr, {0, 0, 0}, 0.28);
    RoundedRect(cr, 1, 2, kW - 2, kH - 2, 7);
    cairo_fill(cr);
    SetColour(cr, kCard);
    RoundedRect(cr, 1, 1, kW - 2, kH - 3, 7);
    cairo_fill(cr);
}

void Dot(cairo_t* cr, double x, double y, double r, Rgb c) {
    SetColour(cr, c);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Words(cairo_t* cr, const std::string& text, double cx, double cy, double px, Rgb c) {
    CentredText(cr, text, "DejaVu Sans", px, true, cx, cy, c, c, 0);
}

// The dots of a die's face (1..6) in a square of side s whose top left is x, y.
void DieDots(cairo_t* cr, double x, double y, double s, int n, Rgb c) {
    const double a = s * 0.25, m = s * 0.5, b = s * 0.75, r = s * 0.11;
    std::vector<std::pair<double, double>> at;
    if (n % 2) at.push_back({m, m});
    if (n >= 2) at.insert(at.end(), {{a, a}, {b, b}});
    if (n >= 4) at.insert(at.end(), {{b, a}, {a, b}});
    if (n == 6) at.insert(at.end(), {{a, m}, {b, m}});
    for (auto [dx, dy] : at) Dot(cr, x + dx, y + dy, r, c);
}

// A small white card with a die's dots and a thin border.
void DotCard(cairo_t* cr, double x, double y, double s, int n) {
    SetColour(cr, {1, 1, 1});
    RoundedRect(cr, x, y, s, s, 3);
    cairo_fill_preserve(cr);
    SetColour(cr, kInk, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    DieDots(cr, x, y, s, n, kRed);
}

// A row of little round pictures, one of them framed in yellow.
void PictureRow(cairo_t* cr, double y, int framed) {
    const Rgb colours[] = {kBlue, kGreen, kOrange, kPurple};
    for (int i = 0; i < 4; ++i) Dot(cr, 9 + 10 * i, y, 3.6, colours[i]);
    SetColour(cr, {0.95, 0.72, 0.0});
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, 9 + 10 * framed - 5.5, y - 5.5, 11, 11);
    cairo_stroke(cr);
}

// A number and two small tiles of sums beside it: find every sum that makes it.
void FindTheSums(cairo_t* cr, const std::string& value, const std::string& first, const std::string& second, Rgb sign) {
    Words(cr, value, 11, 19, 17, kInk);
    for (int i = 0; i < 2; ++i) {
        SetColour(cr, i == 0 ? Rgb{0.70, 0.90, 0.70} : Rgb{0.88, 0.90, 0.96});
        RoundedRect(cr, 21, 5 + 16 * i, 24, 13, 3);
        cairo_fill(cr);
        Words(cr, i == 0 ? first : second, 33, 11.5 + 16 * i, 8.5, sign);
    }
}

// "3 ? 4": the sign missing in a yellow box, the signs that may go there small beneath it.
void MissingSign(cairo_t* cr, const std::string& left, const std::string& right, const std::string& choices) {
    Words(cr, left, 9, 16, 15, kInk);
    Words(cr, right, 39, 16, 15, kInk);
    SetColour(cr, kYellow);
    RoundedRect(cr, 16, 5, 16, 21, 3);
    cairo_fill(cr);
    Words(cr, "?", 24, 15.5, 14, kRed);
    Words(cr, choices, 24, 32, 10, kPurple);
}

// Two sums, one above the other: the run mixes both kinds.
void TwoSums(cairo_t* cr, const std::string& top, const std::string& bottom) {
    Words(cr, top, 24, 12, 12, kGreen);
    Words(cr, bottom, 24, 27, 12, kRed);
}

// Dot cards joined by a sign.
void DotSum(cairo_t* cr, int left, const std::string& sign, int right, Rgb signColour) {
    DotCard(cr, 3, 9, 18, left);
    DotCard(cr, 27, 9, 18, right);
    Words(cr, sign, 24, 18, 13, signColour);
}

struct Pictogram {
    const char* name;
    void (*draw)(cairo_t*);
};

const Pictogram kPictograms[] = {
    {"labirynt",
     [](cairo_t* cr) {
         SetColour(cr, kGreen);
         cairo_set_line_width(cr, 2.6);
         cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
         // Outer walls with the way in at the left and out at the right, and two inner walls.
         cairo_move_to(cr, 6, 14), cairo_line_to(cr, 6, 5), cairo_line_to(cr, 42, 5), cairo_line_to(cr, 42, 22);
         cairo_move_to(cr, 6, 24), cairo_line_to(cr, 6, 34), cairo_line_to(cr, 42, 34), cairo_line_to(cr, 42, 32);
         cairo_move_to(cr, 18, 5), cairo_line_to(cr, 18, 24);
         cairo_move_to(cr, 30, 34), cairo_line_to(cr, 30, 15);
         cairo_stroke(cr);
         DrawEmoji(cr, "🐭", 11, 27, 10);
         DrawEmoji(cr, "🧀", 37, 12, 9);
     }},
    {"zaznacz",
     [](cairo_t* cr) {
         PictureRow(cr, 14, 2);
         PictureRow(cr, 28, 1);
     }},
    {"ktory",
     [](cairo_t* cr) {
         PictureRow(cr, 26, 2);
         Words(cr, "?", 29, 11, 13, kRed);
     }},
    {"kropki",
     [](cairo_t* cr) {
         Words(cr, "4", 12, 19, 20, kBlue);
         DotCard(cr, 23, 7, 22, 4);
     }},
    {"waz",
     [](cairo_t* cr) {
         for (int i = 0; i < 7; ++i) {
             double x = 6 + 6 * i, y = 20 + 8 * std::sin(i * 1.1);
             Dot(cr, x, y, i == 6 ? 4.2 : 3.4, kGreen);
             if (i % 2 == 1) {
                 SetColour(cr, {0.95, 0.72, 0.0});
                 cairo_set_line_width(cr, 1.6);
                 cairo_rectangle(cr, x - 4.5, y - 4.5, 9, 9);
                 cairo_stroke(cr);
             }
         }
         Dot(cr, 43, 20 + 8 * std::sin(6 * 1.1) - 1, 0.9, {1, 1, 1});
     }},
    {"wiecej_mniej_obrazki",
     [](cairo_t* cr) {
         for (auto [x, y] : {std::pair{7, 14}, {13, 22}, {7, 28}}) Dot(cr, x, y, 3, kOrange);
         for (auto [x, y] : {std::pair{34, 10}, {42, 12}, {36, 20}, {43, 26}, {35, 30}}) Dot(cr, x, y, 3, kBlue);
         Words(cr, "<", 24, 19, 17, kRed);
     }},
    {"wiecej_mniej_liczby", [](cairo_t* cr) { Words(cr, "3<5", 24, 19, 16, kInk); }},
    {"liczenie",
     [](cairo_t* cr) {
         for (auto [x, y] : {std::pair{8, 12}, {18, 12}, {8, 26}, {18, 26}}) {
             Dot(cr, x, y, 4, kRed);
             Dot(cr, x + 1.5, y - 4, 1.4, kGreen);
         }
         Words(cr, "?", 36, 19, 18, kBlue);
     }},
    {"dodawanie_kropki", [](cairo_t* cr) { DotSum(cr, 2, "+", 3, kPurple); }},
    {"dodawanie", [](cairo_t* cr) { Words(cr, "3+4", 24, 19, 16, kPurple); }},
    {"brak_znaku_plus_minus", [](cairo_t* cr) { MissingSign(cr, "3", "4", "+ \u2013"); }},
    {"wybierz_dodawanie", [](cairo_t* cr) { FindTheSums(cr, "7", "3+4", "5+1", kPurple); }},
    {"plus_minus", [](cairo_t* cr) { TwoSums(cr, "3+4", "7\u20132"); }},
    {"plus_minus_kropki",
     [](cairo_t* cr) {
         DotCard(cr, 3, 9, 18, 5);
         DotCard(cr, 27, 9, 18, 2);
         Words(cr, "+", 24, 12, 10, kGreen);
         Words(cr, "\u2013", 24, 25, 10, kRed);
     }},
    {"odejmowanie_kropki", [](cairo_t* cr) { DotSum(cr, 5, "\u2013", 2, kRed); }},
    {"odejmowanie", [](cairo_t* cr) { Words(cr, "7\u20134", 24, 19, 16, kRed); }},
    {"wybierz_odejmowanie", [](cairo_t* cr) { FindTheSums(cr, "3", "7\u20134", "5\u20131", kRed); }},
    {"mnozenie", [](cairo_t* cr) { Words(cr, "3\u00B74", 24, 19, 16, kGreen); }},
    {"mnozenie_obrazki",
     [](cairo_t* cr) {
         for (int box = 0; box < 3; ++box) {
             double x = 3 + 15 * box;
             SetColour(cr, kGreen, 0.8);
             cairo_set_line_width(cr, 1.4);
             RoundedRect(cr, x, 9, 12, 22, 3);
             cairo_stroke(cr);
             Dot(cr, x + 6, 15, 3, kOrange);
             Dot(cr, x + 6, 25, 3, kOrange);
         }
     }},
    {"razy_przez", [](cairo_t* cr) { TwoSums(cr, "3\u00B74", "12:3"); }},
    {"brak_znaku_razy_przez", [](cairo_t* cr) { MissingSign(cr, "6", "2", "\u00B7 :"); }},
    {"wybierz_mnozenie", [](cairo_t* cr) { FindTheSums(cr, "6", "2\u00B73", "4\u00B72", kGreen); }},
    {"dzielenie", [](cairo_t* cr) { Words(cr, "12:3", 24, 19, 14, kInk); }},
    {"wybierz_dzielenie", [](cairo_t* cr) { FindTheSums(cr, "3", "9:3", "8:2", kInk); }},
};

// A five-pointed star filling a square of side s.
void StarPath(cairo_t* cr, double s) {
    const double cx = s / 2, cy = s * 0.53, outer = s * 0.48, inner = s * 0.2;
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 ? inner : outer, a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void DrawStar(cairo_t* cr, bool earned) {
    const double s = numi::summary::kStarSize;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    StarPath(cr, s);
    if (earned) {
        cairo_pattern_t* g = cairo_pattern_create_radial(s * 0.4, s * 0.35, 2, s / 2, s / 2, s / 2);
        cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.55);
        cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.72, 0.05);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, {0.62, 0.36, 0.0});
    } else {
        SetColour(cr, {1, 1, 1}, 0.28);
        cairo_fill_preserve(cr);
        SetColour(cr, {0.15, 0.18, 0.30}, 0.75);
    }
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Round and round again: an arrow bent almost into a circle.
// White with a dark rim, as the words beside it are.
void DrawAgain(cairo_t* cr) {
    const double s = numi::summary::kButtonGlyph, c = s / 2, r = s * 0.30;
    const double a = -M_PI * 0.35, tipX = c + r * std::cos(a), tipY = c + r * std::sin(a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (auto [rim, colour] : {std::pair{s * 0.09, Rgb{0, 0, 0}}, std::pair{0.0, Rgb{1, 1, 1}}}) {
        SetColour(cr, colour);
        cairo_set_line_width(cr, s * 0.13 + rim);
        cairo_arc(cr, c, c, r, a, M_PI * 1.45);
        cairo_stroke(cr);
        cairo_move_to(cr, tipX + s * 0.16, tipY - s * 0.02);
        cairo_line_to(cr, tipX - s * 0.10, tipY - s * 0.14);
        cairo_line_to(cr, tipX - s * 0.02, tipY + s * 0.16);
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, rim);
        if (rim > 0) cairo_stroke(cr);
        else cairo_new_path(cr);
    }
}

}  // namespace

void GeneratePictograms(const Tree& tree) {
    for (const Pictogram& p : kPictograms)
        WriteIcon(kW, kH, tree.res / (std::string("piktogram_") + p.name + ".numi"), [&p](cairo_t* cr) {
            Card(cr);
            p.draw(cr);
        });
    const int star = numi::summary::kStarSize, glyph = numi::summary::kButtonGlyph;
    for (bool earned : {true, false})
        WriteIcon(star, star, tree.res / (earned ? "gwiazdka.numi" : "gwiazdka_pusta.numi"),
                  [earned](cairo_t* cr) { DrawStar(cr, earned); }, IconFrames::UpToLargest);
    WriteIcon(glyph, glyph, tree.res / "przycisk_znowu.numi", DrawAgain, IconFrames::UpToLargest);
    WriteIcon(glyph, glyph, tree.res / "przycisk_menu.numi",
              [](cairo_t* cr) {
                  const double g = numi::summary::kButtonGlyph;
                  DrawEmoji(cr, "🏠", g / 2, g / 2, g * 0.86);
              },
              IconFrames::UpToLargest);
}

}  // namespace assetgen

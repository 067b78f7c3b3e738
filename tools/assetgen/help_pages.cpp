// The help book: the eleven page pictures (data/hlpi<n>.numi) and, for every language with help
// sources in content/help/, the eleven pages as rich text (LANGUAGE/<language>/hlpd<n>.rtf).
//
// A page source is UTF-8 text in a small markup, kept readable for translators:
//   "# words"   a heading          "- words"  a bullet item        "> words"  a tip in italics
//   a blank line ends a paragraph; "**words**" inside a line is bold.
#include <cairo.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "assetgen.h"
#include "drawing.h"
#include "image_files.h"
#include "platform/text_encoding.h"

namespace assetgen {
namespace fs = std::filesystem;

namespace {

constexpr int kPages = 11;
constexpr int kPictureW = 290, kPictureH = 465;

// Each page's colour (the picture's bottom-right pixel, which the viewer puts behind the text):
// dark enough for white letters, and the emoji its picture shows.
struct PageLook {
    int r, g, b;
    const char* emoji;
};
const PageLook kLooks[kPages] = {
    {28, 58, 128, "🐞"},  {18, 96, 104, "👆"}, {88, 38, 118, "🍎"},  {28, 96, 52, "🐍"},
    {118, 32, 52, "➕"},  {120, 66, 18, "❓"}, {26, 42, 104, "✖️"},  {104, 36, 88, "⚖️"},
    {48, 58, 78, "⚙️"},   {38, 80, 40, "👪"},  {60, 40, 128, "⭐"},
};

Rgb Shade(const PageLook& l, double by) {
    auto up = [by](int v) { return std::min(1.0, v / 255.0 + by); };
    return {up(l.r), up(l.g), up(l.b)};
}

void DrawPagePicture(cairo_t* cr, int page) {
    const PageLook& look = kLooks[page - 1];
    SetColour(cr, {look.r / 255.0, look.g / 255.0, look.b / 255.0});
    cairo_paint(cr);
    // A lighter card with the page's picture, leaving a plain border of the page colour all
    // round, so the corner pixel is the page colour itself.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 12, 0, kPictureH - 12);
    Rgb top = Shade(look, 0.30), bottom = Shade(look, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    RoundedRect(cr, 12, 12, kPictureW - 24, kPictureH - 24, 22);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Soft bubbles with digits, as on the splash.
    for (int i = 0; i < 6; ++i) {
        double x = 50 + (i * 83 + page * 37) % 190, y = 300 + (i * 53 + page * 29) % 120;
        SetColour(cr, {1, 1, 1}, 0.16);
        cairo_arc(cr, x, y, 18 + i % 3 * 5, 0, 2 * M_PI);
        cairo_fill(cr);
        CentredText(cr, std::to_string((i + page) % 10), "DejaVu Sans", 20, true, x, y, {1, 1, 1}, {0, 0, 0}, 0);
    }
    DrawEmoji(cr, look.emoji, kPictureW / 2.0, 150, 130);
    SetColour(cr, {1, 1, 1}, 0.9);
    cairo_arc(cr, kPictureW / 2.0, 265, 26, 0, 2 * M_PI);
    cairo_fill(cr);
    CentredText(cr, std::to_string(page), "DejaVu Sans", 30, true, kPictureW / 2.0, 265,
                {look.r / 255.0, look.g / 255.0, look.b / 255.0}, {0, 0, 0}, 0);
}

// Code page 1250 where it holds the letter (as word processors write Polish), a Unicode escape
// with its one-byte fallback otherwise.
std::string EscapeRtf(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            if (b == '\\' || b == '{' || b == '}') out += '\\';
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        size_t len = numi::Utf8SequenceLength(utf8, i);
        if (len == 0) throw std::runtime_error("help source is not UTF-8");
        std::string ch = utf8.substr(i, len);
        i += len;
        std::string one = numi::Utf8ToWindows1250(ch);
        if (one.size() == 1 && one != "?") {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(one[0]));
            out += hex;
            continue;
        }
        uint32_t cp = b >= 0xF0 ? b & 0x07 : b >= 0xE0 ? b & 0x0F : b & 0x1F;
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(ch[k]) & 0x3F);
        auto unit = [&out](uint32_t u) { out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?"; };
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

// "**" switches bold on and off within a paragraph.
std::string InlineRtf(const std::string& text) {
    std::string out;
    bool bold = false;
    size_t at = 0;
    while (true) {
        size_t star = text.find("**", at);
        out += EscapeRtf(text.substr(at, star == std::string::npos ? std::string::npos : star - at));
        if (star == std::string::npos) break;
        bold = !bold;
        out += bold ? "\\b " : "\\b0 ";
        at = star + 2;
    }
    if (bold) out += "\\b0 ";
    return out;
}

std::string PageToRtf(const std::string& source) {
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
        "{\\colortbl ;\\red255\\green220\\blue110;\\red190\\green235\\blue255;}\n"
        "\\viewkind4\\uc1\\pard\\sa120\\fs24 ";
    std::istringstream lines(source);
    std::string line, paragraph;
    auto flush = [&] {
        if (paragraph.empty()) return;
        rtf += "\\pard\\sa120\\fs24 " + InlineRtf(paragraph) + "\\par\n";
        paragraph.clear();
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("# ", 0) == 0) {
            flush();
            rtf += "\\pard\\sa160\\cf1\\b\\fs34 " + InlineRtf(line.substr(2)) + "\\cf0\\b0\\fs24\\par\n";
        } else if (line.rfind("- ", 0) == 0) {
            flush();
            rtf += "\\pard\\li400\\fi-280\\sa80\\fs24{\\pntext\\f1\\'b7\\tab}" + InlineRtf(line.substr(2)) + "\\par\n";
        } else if (line.rfind("> ", 0) == 0) {
            flush();
            rtf += "\\pard\\sb80\\sa120\\cf2\\i\\fs22 " + InlineRtf(line.substr(2)) + "\\cf0\\i0\\fs24\\par\n";
        } else if (line.empty()) {
            flush();
        } else {
            paragraph += paragraph.empty() ? line : " " + line;
        }
    }
    flush();
    return rtf + "}\n";
}

}  // namespace

void GenerateHelpPages(const Tree& tree) {
    // At their design size: the viewer takes a page's colour from the picture's bottom-right pixel.
    for (int page = 1; page <= kPages; ++page)
        WriteBmp24(kPictureW, kPictureH, tree.data / ("hlpi" + std::to_string(page) + ".numi"),
                   [page](cairo_t* cr) { DrawPagePicture(cr, page); }, Resolution::Design);
    fs::path sources = tree.content / "help";
    for (const auto& language : fs::directory_iterator(sources)) {
        if (!language.is_directory()) continue;
        fs::path outDir = tree.language / language.path().filename();
        fs::create_directories(outDir);
        for (int page = 1; page <= kPages; ++page) {
            std::string name = "hlpd" + std::to_string(page);
            std::ifstream in(language.path() / (name + ".txt"), std::ios::binary);
            if (!in) throw std::runtime_error("missing help source " + (language.path() / (name + ".txt")).string());
            std::stringstream text;
            text << in.rdbuf();
            std::ofstream(outDir / (name + ".rtf"), std::ios::binary) << PageToRtf(text.str());
        }
    }
}

}  // namespace assetgen

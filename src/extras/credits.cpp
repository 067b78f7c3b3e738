/*
 * Builds the credits as a list of rows, paints them once into one tall picture and moves that
 * picture up the menu form pixel by pixel. BuildCreditRows gathers the rows from the language
 * catalogue, the ini files of voice packs and languages, and the fixed lists here; DrawRowText
 * resolves a row's colour, font and underline while painting. RunCredits joins the two and repeats
 * the pass. The shared flag MenuMusicOn steers it: cleared on entry, it ends the run once it is
 * true again. It can change during a wait, so Stopped is asked after each one.
 */
#include "extras/credits.h"

#include <pango/pangocairo.h>

#include <cstdlib>

#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "services/language_catalogue.h"
#include "services/shared_state.h"
#include "services/sound.h"
#include "toolkit/application.h"
#include "toolkit/drawing.h"
#include "toolkit/form.h"
#include "toolkit/picture.h"
#include "toolkit/text.h"

namespace numi {

namespace {

// Colours are hexadecimal text with blue first, as RowColour parses them: 0x3C9DFF is red 255,
// green 157, blue 60. Leading zeros make no difference to the number.
const char* const kHeading = "0x3C9DFF";
const char* const kName = "0x00FAAA01";
const char* const kGrey = "0x00D5DBE1";
constexpr Color kBand{0, 0, 127};
constexpr int kPictureWidth = 420;
constexpr int kRowHeight = 20;
constexpr int kTop = 50;
constexpr int kCentreBand = 480;
constexpr Point kPicturePlace{220, 0};
constexpr Rect kCaption{220, 270, 420, 60};
const char* const kVersion = "2.2";
const char* const kYears = "2024 - 2026";

// The music: each group's work titles, then who made it and from what (catalogue keys of
// [credits]).
struct MusicGroup {
    // These are catalogue keys, not titles; BuildCreditRows looks them up each time it runs, so
    // the table holds no text of a particular language.
    std::vector<const char*> works;
    const char* name;
    const char* source;
};
const MusicGroup kMusic[] = {
    {{"music1"}, "composer", "tunes"},
    {{"music2"}, "composer", "tunes"},
    {{"music3"}, "composer", "tunes"},
    {{"music4"}, "composer", "tunes"},
    {{"music5"}, "speaker", "speech"},
};
std::string Words(const char* key) { return Services().Text("credits", key); }

// A default row has no text but still takes kRowHeight when drawn, so a gap of 8 leaves 160
// pixels.
void Gap(std::vector<CreditRow>& rows, int n) { rows.insert(rows.end(), n, CreditRow{}); }

// Always adds two rows, even for an empty address, so the spacing after a person does not depend
// on what is known. The empty default font ends up as Tahoma in Family.
void PersonRows(std::vector<CreditRow>& rows, const std::string& name, const std::string& address,
                const char* addressFont = "") {
    rows.push_back({name, kName, "TahomaB", "11"});
    rows.push_back({address, kGrey, addressFont, "10"});
}

// Headings come from the catalogue section "oth", unlike the texts fetched by Words.
void Heading(std::vector<CreditRow>& rows, const char* key) {
    rows.push_back({Services().Text("oth", key), kHeading, "TahomaB", "12"});
    Gap(rows, 1);
}

// Writes bold on every call, so the caller's earlier value never survives. "TahomaB" has no branch
// of its own: it sets bold and falls through to the Tahoma default, as do empty and unknown keys.
const char* Family(const std::string& key, bool& bold) {
    bold = key == "TahomaB";
    if (key == "Courier") return "Courier New";
    if (key == "Arial") return "Arial";
    if (key == "Times") return "Times New Roman";
    return "Tahoma";
}

Color RowColour(const std::string& entry) {
    // Must come before the parsing: strtoul turns an empty string into 0, which would be black
    // instead of white.
    if (entry.empty()) return colors::White;
    return Color::FromNumber(static_cast<uint32_t>(std::strtoul(entry.c_str(), nullptr, 16)));
}

void DrawRowText(cairo_t* cr, const CreditRow& row, int top) {
    bool bold = false;
    const char* family = Family(row.font, bold);
    int points = row.size.empty() ? 11 : std::atoi(row.size.c_str());
    int underline = -1;
    std::string text = CreditText(row.text, underline);
    PangoLayout* layout = pango_layout_new(SharedContext());
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family);
    // Pango's absolute size is in pixels times PANGO_SCALE, hence the conversion from points at 96
    // dpi: 11 points become 14.67 pixels, whatever resolution the font context has.
    pango_font_description_set_absolute_size(desc, points * 96.0 / 72.0 * PANGO_SCALE);
    pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, desc);
    // The layout keeps its own copy of the description, so this one can be freed before the text
    // is measured.
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.c_str(), -1);
    if (underline >= 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        a->start_index = static_cast<guint>(underline);
        // Pango counts attribute ranges in bytes, so the range must span the whole UTF-8 sequence:
        // a two-byte letter at offset 4 gives 4 to 6. The minimum of 1 keeps the range from being
        // empty.
        a->end_index = static_cast<guint>(underline + std::max<size_t>(1, Utf8SequenceLength(text, underline)));
        // The list takes over the attribute, and the layout takes its own reference to the list;
        // so the attribute is not freed here, while the list is released below.
        pango_attr_list_insert(attrs, a);
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    Color c = RowColour(row.colour);
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    // Rows are centred on x = 240, half of kCentreBand, counted from the origin of cr: a text 100
    // wide starts at 190. Vertically the text is centred within its 20-pixel row.
    cairo_move_to(cr, (kCentreBand - w) / 2.0, top + (kRowHeight - h) / 2.0);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

// Waits steps x ms, handling input; false when the credits were stopped meanwhile.
// Any menu action stops the credits, and so does the end of the program (the window closed),
// where waiting no longer waits.
bool Stopped() { return Services().MenuMusicOn || Application::Get().Terminated(); }

// The stop is tested after each short wait, not once at the end, so a long pause is left within
// about one ms interval.
bool Pause(int steps, int ms) {
    for (int i = 0; i < steps; ++i) {
        Application::Get().WaitMs(ms);
        if (Stopped()) return false;
    }
    return true;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. BuildCreditRows passes each licence key to Words; a new entry therefore needs its key in
// the catalogue.
const std::vector<CreditedWork>& CreditedLibraries() {
    // What the program links, and what those use on numi's own files: its pictures (JPEG, PNG),
    // music (modules, MP3), text (shaping, glyphs) and printing.
    static const std::vector<CreditedWork> libraries = {
        {"SDL2", "lic_zlib"},          {"SDL2_image", "lic_zlib"},     {"SDL2_mixer", "lic_zlib"},
        {"cairo", "lic_cairo"},        {"pixman", "lic_mit"},          {"pango", "lic_lgpl2"},
        {"fontconfig", "lic_mit"},     {"FreeType", "lic_freetype"},   {"HarfBuzz", "lic_mit"},
        {"GLib", "lic_lgpl21plus"},    {"libcups", "lic_apache"},      {"libjpeg-turbo", "lic_jpeg"},
        {"libpng", "lic_png"},         {"libmodplug", "lic_public"},   {"mpg123", "lic_lgpl21"},
        {"zlib", "lic_zlib"},          {"SQLite", "lic_public"},       {"libpq (PostgreSQL)", "lic_postgresql"},
        {"Xlib", "lic_mit"},
    };
    return libraries;
}

const std::vector<CreditedWork>& CreditedFonts() {
    // The fonts numi ships in its fonts/ folder.
    static const std::vector<CreditedWork> fonts = {
        {"Tahoma (Wine)", "lic_lgpl21plus"},
        {"Liberation Sans, Serif, Mono", "lic_ofl"},
    };
    return fonts;
}

std::string CreditText(const std::string& raw, int& underlineAt) {
    std::string out;
    underlineAt = -1;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        if (i + 1 < raw.size() && raw[i + 1] == '&') {
            out += '&';
            ++i;
        } else if (i + 1 < raw.size()) {
            // The offset is taken from the output, not from raw, because dropped marks shift the
            // text: "A&&B &C" becomes "A&B C" with underlineAt 4. A later mark replaces an earlier
            // one, and a lone "&" at the very end just disappears.
            underlineAt = static_cast<int>(out.size());
        }
    }
    return out;
}

std::vector<CreditRow> BuildCreditRows(const std::vector<std::string>& voicePacks,
                                       const std::vector<std::string>& languages) {
    std::vector<CreditRow> rows;
    rows.push_back({Services().Text("oth", "str1"), "", "Tahoma", "11"});
    // The byte B7 is the middle dot in Windows-1250; it is converted because Pango takes UTF-8.
    rows.push_back({Windows1250ToUtf8(std::string(38, '\xB7')), kName, "Courier", ""});
    rows.push_back({std::string("v. ") + kVersion, "", "Arial", "11"});
    Gap(rows, 8);
    Heading(rows, "credits1");
    // The address row stays, empty, when the catalogue names no web page.
    PersonRows(rows, Words("author"), WebAddressShown(CatalogueWebAddress()), "Tahoma");
    Gap(rows, 8);
    Heading(rows, "credits2");
    for (size_t i = 0; i < std::size(kMusic); ++i) {
        if (i) Gap(rows, 2);
        for (const char* work : kMusic[i].works) rows.push_back({Words(work), kGrey, "", "10"});
        PersonRows(rows, Words(kMusic[i].name), Words(kMusic[i].source));
    }
    Gap(rows, 8);
    Heading(rows, "credits4");
    for (const std::string& pack : voicePacks) {
        IniFile info = IniFile::Load(ResolveNoCase(VocalRoot(), pack) / "info.ini");
        // A field that falls back to its empty default still takes its row, so each pack fills
        // five rows, gap included.
        rows.push_back({AsciiLower(info.ReadString("Info", "language", "")), kGrey, "", "10"});
        rows.push_back({info.ReadString("Info", "name", ""), kName, "TahomaB", "11"});
        rows.push_back({AsciiLower(info.ReadString("Info", "email", "")), kGrey, "", "10"});
        Gap(rows, 2);
    }
    // With the two blank rows after the last pack this makes the usual eight; the same holds after
    // the languages.
    Gap(rows, 6);
    Heading(rows, "credits5");
    for (const std::string& language : languages) {
        IniFile texts = IniFile::Load(ResolveNoCase(LanguageRoot(), language) / "text.ini");
        rows.push_back({AsciiLower(language), kGrey, "", "10"});
        rows.push_back({texts.ReadString("Translator", "name", ""), kName, "TahomaB", "11"});
        rows.push_back({AsciiLower(texts.ReadString("Translator", "email", "")), kGrey, "", "10"});
        Gap(rows, 2);
    }
    Gap(rows, 6);
    Heading(rows, "credits6");
    for (const CreditedWork& library : CreditedLibraries()) {
        rows.push_back({library.name, kName, "TahomaB", "11"});
        rows.push_back({Words(library.licence), kGrey, "", "10"});
        Gap(rows, 1);
    }
    Gap(rows, 1);
    rows.push_back({Words("fonts"), kHeading, "TahomaB", "12"});
    Gap(rows, 1);
    for (const CreditedWork& font : CreditedFonts()) {
        rows.push_back({font.name, kName, "TahomaB", "11"});
        rows.push_back({Words(font.licence), kGrey, "", "10"});
        Gap(rows, 1);
    }
    return rows;
}

void RunCredits(Form& menu, const std::vector<std::string>& voicePacks, const std::vector<std::string>& languages) {
    std::vector<CreditRow> rows = BuildCreditRows(voicePacks, languages);
    ProgramServices& services = Services();
    // A cleared flag means a run is already in progress, perhaps further up the call stack, since
    // the waits handle input. A second run must not start inside it.
    if (!services.MenuMusicOn) return;
    services.MenuMusicOn = false;
    PlayMusic("m0.numi");
    services.CreditsStepDelay = 40;

    // Rendered once, at the screen's own resolution; every step only copies it.
    const int height = kRowHeight * static_cast<int>(rows.size()) + kTop;
    Picture picture = Picture::Drawn(kPictureWidth, height, Application::Get().Box().scale, [&](cairo_t* cr) {
        FillRect(cr, 0, 0, kPictureWidth, height, kBand);
        try {
            Picture::LoadOrPlaceholder(services.ResourcePath("logo1.numi")).Draw(cr, 195, 0);
        } catch (const std::exception&) {
            // The credits read as well without their logo.
        }
        // Row i starts at 50 + 20 * i, so row 3 is at 110. If the flag is set while drawing, the
        // remaining rows are skipped and the loop below does not begin.
        for (size_t i = 0; i < rows.size() && !services.MenuMusicOn; ++i)
            DrawRowText(cr, rows[i], kTop + kRowHeight * static_cast<int>(i));
    });

    while (!Stopped()) {
        int y = menu.Height();
        bool running = true;
        // The 650 extra steps cover the 50 pixels of kTop and 600 of form height. With 100 rows
        // the picture is 2050 high and moves 2650, so its bottom edge stops at menu.Height() -
        // 600.
        for (int step = 0; step < kRowHeight * static_cast<int>(rows.size()) + 650; ++step) {
            // The delay is read afresh at each step, so a change to the shared value alters the
            // speed of a running pass.
            Application::Get().WaitMs(services.CreditsStepDelay);
            if (Stopped()) {
                running = false;
                break;
            }
            --y;
            // One pixel more than the picture's height: having moved up by one, the area still
            // includes the line its bottom edge held a step earlier.
            menu.DrawOnCanvas(Rect{kPicturePlace.x, y, kPictureWidth, height + 1},
                              [&](cairo_t* c) { picture.Draw(c, kPicturePlace.x, y); });
        }
        // The three pauses of a pass last about 1.9 s here, 7.4 s with the caption shown and 1.7 s
        // after it is cleared.
        if (!running || !Pause(191, 10)) break;
        menu.DrawOnCanvas(kCaption, [&](cairo_t* c) {
            FillRect(c, kCaption.x, kCaption.y, kCaption.w, kCaption.h, kBand);
            // Moves the origin to the caption's corner, so the rows at 0 and 20 land at y = 270
            // and 290.
            cairo_translate(c, kCaption.x, kCaption.y);
            DrawRowText(c, {"numi", "", "Tahoma", "10"}, 0);
            DrawRowText(c, {kYears, "", "Tahoma", "10"}, kRowHeight);
        });
        if (!Pause(371, 20)) break;
        menu.DrawOnCanvas(kCaption, [&](cairo_t* c) { FillRect(c, kCaption.x, kCaption.y, kCaption.w, kCaption.h, kBand); });
        if (!Pause(171, 10)) break;
    }
}

}  // namespace numi

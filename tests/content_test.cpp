#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include "formats/icon_reader.h"
#include "formats/metafile.h"
#include "formats/rtf_reader.h"
#include "harness.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "services/language_catalogue.h"
#include "toolkit/picture.h"

namespace numi {
namespace {

namespace fs = std::filesystem;
using Kind = Picture::Kind;

struct Expected {
    std::string file;
    Kind kind;
    int w, h;  // 0: any size
};

void Check(const fs::path& dir, const Expected& e) {
    SCOPED_TRACE(e.file);
    Picture p = Picture::Load(dir / e.file);
    EXPECT_EQ(p.kind(), e.kind);
    if (e.w) {
        EXPECT_EQ(p.Width(), e.w);
    }
    if (e.h) {
        EXPECT_EQ(p.Height(), e.h);
    }
}

std::string N(const std::string& prefix, int n) { return prefix + std::to_string(n) + ".numi"; }

TEST(ContentTest, EveryPictureIsThereInItsFormatAndSize) {
    fs::path data = test::InstallDir() / "data", res = test::InstallDir() / "res";
    std::vector<Expected> pictures;
    for (int n = 1; n <= 100; ++n) pictures.push_back({N("", n), Kind::Icon, 32, 32});
    pictures.push_back({"przekreslenie.numi", Kind::Icon, 32, 32});
    pictures.push_back({"zolta_ramka.numi", Kind::Bitmap, 49, 49});
    for (int n = 0; n <= 10; ++n) pictures.push_back({N("kwadrat", n), Kind::Bitmap, 131, 68});
    pictures.push_back({"kwadrat_pytajnik.numi", Kind::Bitmap, 131, 68});
    pictures.push_back({"kwadrat_obramowanie.numi", Kind::Bitmap, 149, 85});
    for (const char* b : {"menu_glowne.numi", "tlo1.numi", "tlo1a.numi", "tlo2.numi", "tlo2a.numi", "tlo3.numi"})
        pictures.push_back({b, Kind::Jpeg, 800, 600});
    for (int n = 1; n <= 30; ++n) pictures.push_back({N("stworek", n), Kind::Icon, 87, 53});
    for (int n = 0; n <= 30; ++n) pictures.push_back({N("tlo_pods", n), Kind::Jpeg, 800, 600});
    pictures.insert(pictures.end(), {{"np2.numi", Kind::Bitmap, 330, 200},
                                     {"np4.numi", Kind::Bitmap, 330, 80},
                                     {"np5.numi", Kind::Bitmap, 300, 170},
                                     {"np6.numi", Kind::Bitmap, 360, 80},
                                     {"lnkrkl.numi", Kind::Bitmap, 130, 90}});
    for (const Expected& e : pictures) Check(data, e);

    // Every small picture is a different thing with soft edges.
    std::set<std::string> distinct;
    for (int n = 1; n <= 100; ++n) {
        IconImage icon = ReadIcon(*ReadFileBytes(data / N("", n), FileKind::Picture));
        ASSERT_TRUE(icon.pixels);
        bool soft = false;
        for (uint32_t px : icon.pixels->argb) soft |= (px >> 24) > 0 && (px >> 24) < 255;
        EXPECT_TRUE(soft) << n;
        distinct.insert(std::string(reinterpret_cast<const char*>(icon.pixels->argb.data()), icon.pixels->argb.size() * 4));
    }
    EXPECT_EQ(distinct.size(), 100u);

    std::vector<Expected> forms = {{"splash.numi", Kind::Bitmap, 400, 163},      {"wyjscie.numi", Kind::Icon, 40, 40},
                                   {"wyjscie_tak.numi", Kind::Icon, 115, 121},   {"wyjscie_nie.numi", Kind::Icon, 115, 121},
                                   {"gumka.numi", Kind::Icon, 38, 38},           {"pasek.numi", Kind::Bitmap, 800, 53},
                                   {"biedrona.numi", Kind::Icon, 32, 32},        {"logo1.numi", Kind::Bitmap, 97, 48},
                                   {"strzalka_lewo.numi", Kind::Icon, 40, 32},   {"strzalka_prawo.numi", Kind::Icon, 40, 32},
                                   {"strzalka_mala_lewo.numi", Kind::Icon, 46, 12}, {"zwierz.numi", Kind::Icon, 32, 32}, {"jedzonko.numi", Kind::Icon, 32, 32}, {"strzalka_mala_prawo.numi", Kind::Icon, 46, 12},
                                   {"przycisk_pomoc.numi", Kind::Icon, 49, 49},  {"przycisk_drukuj.numi", Kind::Icon, 49, 49}};
    for (const char* b : {"liczenie", "dodawanie", "odejmowanie", "mnozenie", "dzielenie", "wyjscie", "oautorze",
                          "ustawienia", "pomoc", "drukuj"})
        for (int i : {1, 2}) forms.push_back({std::string("guzik_") + b + std::to_string(i) + ".numi", Kind::Icon, 46, 46});
    for (int d = 0; d <= 9; ++d) forms.push_back({N("cyfra", d), Kind::Icon, 53, 45});
    for (int d = 0; d <= 10; ++d) forms.push_back({N("liczba", d), Kind::Icon, 53, 45});
    for (int d = 0; d <= 10; ++d) forms.push_back({N("nr", d), Kind::Icon, 27, 24});
    for (const char* sign : {"plus", "minus", "razy", "dzielenie"})
        forms.push_back({std::string("znak_") + sign + "_duzy.numi", Kind::Icon, 79, 58});
    for (const char* sign : {"mniej", "rowno", "wiecej"})
        forms.push_back({std::string("znak_") + sign + "_duzy.numi", Kind::Icon, 67, 67});
    for (const char* s : {"plus", "minus", "razy", "dzielenie", "mniej", "rowno", "wiecej"})
        forms.push_back({std::string("znak_") + s + ".numi", Kind::Icon, 57, 49});
    for (const Expected& e : forms) Check(res, e);
    for (const char* g : {"pomoc_poczatek", "pomoc_poprzednia", "pomoc_nastepna", "pomoc_koniec"})
        Check(res, {std::string(g) + ".numi", Kind::Icon, 49, 49});
    EXPECT_TRUE(fs::exists(data / "lnkrkl.ini"));
    EXPECT_TRUE(fs::exists(test::InstallDir() / "fonts" / "tahoma.ttf"));
}

uint32_t PixelOf(cairo_surface_t* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The pixels the file itself holds, read by SDL_image alone, not by our picture loader.
Surface FilePixels(const fs::path& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        ADD_FAILURE() << path << ": " << IMG_GetError();
        return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1), cairo_surface_destroy);
    }
    Surface out(CairoFromSdl(s), cairo_surface_destroy);
    SDL_FreeSurface(s);
    return out;
}

std::vector<fs::path> IconFiles() {
    std::vector<fs::path> icons;
    for (const char* dir : {"data", "res"})
        for (const auto& entry : fs::directory_iterator(test::InstallDir() / dir))
            if (LooksLikeIcon(*ReadFileBytes(entry.path(), FileKind::Picture))) icons.push_back(entry.path());
    return icons;
}

// The frame drawn at the largest size an icon may have (256 on its longer side), scaled smoothly
// back to the layout size.
Surface ScaledTo(cairo_surface_t* frame, int w, int h) {
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    cairo_t* cr = cairo_create(out.get());
    cairo_scale(cr, double(w) / cairo_image_surface_get_width(frame), double(h) / cairo_image_surface_get_height(frame));
    cairo_set_source_surface(cr, frame, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

// Pictures the summary shows large: the creatures, the labyrinth's animal, the stars and the
// glyphs of the big buttons.
bool ShownLarge(const std::string& name) {
    return name.rfind("stworek", 0) == 0 || name == "zwierz.numi" || name.rfind("gwiazdka", 0) == 0 ||
           name == "przycisk_znowu.numi" || name == "przycisk_menu.numi";
}

// An icon holds its picture at the layout size and at two and four times that (as far as an icon
// may be 256 pixels across; one shown large also at 256 on its longer side), and each larger
// frame is the same picture, only finer: averaged down to the layout size it differs from the
// layout frame by a few levels (small letters are hinted differently at each size), not by a
// drawing misplaced, cut short or missing.
TEST(ContentTest, IconsCarryFinerFramesOfTheSamePicture) {
    std::vector<fs::path> icons = IconFiles();
    EXPECT_GT(icons.size(), 200u);
    for (const fs::path& file : icons) {
        SCOPED_TRACE(file.filename().string());
        Picture p = Picture::Load(file);
        ASSERT_EQ(p.kind(), Kind::Icon);
        std::vector<cairo_surface_t*> frames;
        std::vector<std::shared_ptr<cairo_surface_t>> held = p.Sources();
        for (const auto& f : held) frames.push_back(f.get());
        int w = p.Width(), h = p.Height();
        std::vector<int> scales;
        for (int k : {1, 2, 4})
            if (w * k <= 256 && h * k <= 256) scales.push_back(k);
        bool largest = ShownLarge(file.filename().string()) && std::max(w, h) * scales.back() < 256;
        ASSERT_EQ(frames.size(), scales.size() + (largest ? 1 : 0));
        cairo_surface_t* layout = frames[0];
        if (largest) {
            cairo_surface_t* big = frames.back();
            int bw = cairo_image_surface_get_width(big), bh = cairo_image_surface_get_height(big);
            EXPECT_EQ(std::max(bw, bh), 256);
            EXPECT_NEAR(double(bw) / bh, double(w) / h, 0.02);
            Surface back = ScaledTo(big, w, h);
            double difference = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int shift : {0, 8, 16, 24})
                        difference += std::abs(static_cast<int>(PixelOf(back.get(), x, y) >> shift & 0xFF) -
                                               static_cast<int>(PixelOf(layout, x, y) >> shift & 0xFF));
            EXPECT_LT(difference / (w * h * 4), 8.0) << "the largest frame";
        }
        for (size_t i = 1; i < scales.size(); ++i) {
            int k = scales[i];
            cairo_surface_t* fine = frames[i];
            ASSERT_EQ(cairo_image_surface_get_width(fine), w * k);
            ASSERT_EQ(cairo_image_surface_get_height(fine), h * k);
            double difference = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int shift : {0, 8, 16, 24}) {
                        int sum = 0;
                        for (int dy = 0; dy < k; ++dy)
                            for (int dx = 0; dx < k; ++dx) sum += PixelOf(fine, x * k + dx, y * k + dy) >> shift & 0xFF;
                        difference += std::abs(sum / (k * k) - static_cast<int>(PixelOf(layout, x, y) >> shift & 0xFF));
                    }
            EXPECT_LT(difference / (w * h * 4), 5.0) << "frame " << k << "x";
        }
    }
}

// Pictures stored at twice their layout size (see the sizes above): the file holds the finer
// pixels for larger screens.
TEST(ContentTest, FinePicturesHoldTwiceTheirLayoutPixels) {
    std::vector<fs::path> fine;
    fs::path data = test::InstallDir() / "data", res = test::InstallDir() / "res";
    for (const char* f : {"zolta_ramka.numi", "kwadrat_pytajnik.numi", "kwadrat_obramowanie.numi", "np2.numi", "np4.numi",
                          "np5.numi", "np6.numi", "lnkrkl.numi", "menu_glowne.numi", "tlo1.numi", "tlo1a.numi",
                          "tlo2.numi", "tlo2a.numi", "tlo3.numi"})
        fine.push_back(data / f);
    for (int n = 0; n <= 10; ++n) fine.push_back(data / N("kwadrat", n));
    for (int n = 0; n <= 30; ++n) fine.push_back(data / N("tlo_pods", n));
    for (const char* f : {"splash.numi", "logo1.numi", "pasek.numi"}) fine.push_back(res / f);
    for (const fs::path& file : fine) {
        SCOPED_TRACE(file.filename().string());
        Picture p = Picture::Load(file);
        Surface pixels = FilePixels(file);
        EXPECT_EQ(cairo_image_surface_get_width(pixels.get()), 2 * p.Width());
        EXPECT_EQ(cairo_image_surface_get_height(pixels.get()), 2 * p.Height());
    }
}

// The yellow frame is shown with its corner colour see-through, laid out at its fine pixels
// averaged two by two: each such block is that colour whole or not at all, or an averaged edge
// would keep a tinge of it that no longer matches and shows.
TEST(ContentTest, TheFramesSeeThroughColourLeavesNoTrace) {
    fs::path file = test::InstallDir() / "data" / "zolta_ramka.numi";
    Surface fine = FilePixels(file);
    cairo_surface_t* f = fine.get();
    int w = cairo_image_surface_get_width(f), h = cairo_image_surface_get_height(f);
    uint32_t key = PixelOf(f, 0, h - 1);
    int wholeBlocks = 0;
    for (int y = 0; y + 1 < h; y += 2)
        for (int x = 0; x + 1 < w; x += 2) {
            int keyed = (PixelOf(f, x, y) == key) + (PixelOf(f, x + 1, y) == key) + (PixelOf(f, x, y + 1) == key) +
                        (PixelOf(f, x + 1, y + 1) == key);
            EXPECT_TRUE(keyed == 0 || keyed == 4) << x << "," << y;
            wholeBlocks += keyed == 4;
        }
    Picture shown = Picture::Load(file).WithCornerColourTransparent();
    int seeThrough = 0;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) seeThrough += (PixelOf(shown.Surface(), x, y) >> 24) == 0;
    EXPECT_GT(wholeBlocks, 0);
    EXPECT_EQ(seeThrough, wholeBlocks);
}

// The creatures walk over dark skies, black, navy and grass: each is the animal alone, every
// frame see-through around it.
TEST(ContentTest, CreaturesAreSeeThroughAroundTheAnimal) {
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        for (const auto& held : Picture::Load(test::InstallDir() / "data" / N("stworek", n)).Sources()) {
            cairo_surface_t* frame = held.get();
            int w = cairo_image_surface_get_width(frame), h = cairo_image_surface_get_height(frame);
            int clear = 0, solid = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint32_t a = PixelOf(frame, x, y) >> 24;
                    clear += a == 0;
                    solid += a == 255;
                }
            for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}})
                EXPECT_EQ(PixelOf(frame, x, y), 0u) << w << " wide, corner " << x << "," << y;
            EXPECT_GT(clear, w * h / 4) << w << " wide";
            EXPECT_GT(solid, w * h / 40) << w << " wide";
        }
    }
}

// The title cards slide a design pixel at a time without erasing behind them: their outer two
// design pixels are black all round, at the layout size and in the finer pixels alike.
TEST(ContentTest, TitleCardsKeepTheirBlackMargin) {
    for (const char* card : {"np2.numi", "np4.numi", "np5.numi", "np6.numi"}) {
        SCOPED_TRACE(card);
        fs::path file = test::InstallDir() / "data" / card;
        Picture layout = Picture::Load(file);
        Surface fine = FilePixels(file);
        for (cairo_surface_t* s : {layout.Surface(), fine.get()}) {
            int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            int margin = 2 * w / layout.Width(), notBlack = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (x < margin || y < margin || x >= w - margin || y >= h - margin)
                        notBlack += (PixelOf(s, x, y) & 0xFFFFFF) != 0;
            EXPECT_EQ(notBlack, 0) << w << " wide";
            EXPECT_NE(PixelOf(s, w / 2, margin) & 0xFFFFFF, 0u) << "the card begins inside the margin";
        }
    }
}

// The print screen's sheet: a landscape metafile of about 4.7 x 3.6 inches, drawing only (no
// text records, so it looks the same whatever fonts the computer has), with all its colours.
TEST(ContentTest, TheTableSheetIsALandscapeDrawing) {
    fs::path file = test::InstallDir() / "res" / "tabliczka.numi";
    Picture picture = Picture::Load(file);
    EXPECT_EQ(picture.kind(), Kind::Metafile);
    std::string bytes = *ReadFileBytes(file, FileKind::Picture);
    Metafile sheet = Metafile::Parse(bytes);
    const MetafileFrame& frame = sheet.Frame();
    EXPECT_EQ(frame.Width(), 4691);
    EXPECT_EQ(frame.Height(), 3589);
    EXPECT_EQ(frame.unitsPerInch, 1000);
    // Records follow the 22-byte placeable header and the 18-byte metafile header.
    std::set<uint16_t> functions;
    for (size_t at = 40; at + 6 <= bytes.size();) {
        uint32_t words = uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
        functions.insert(uint16_t(uint8_t(bytes[at + 4]) | uint8_t(bytes[at + 5]) << 8));
        ASSERT_GE(words, 3u);
        at += words * 2;
    }
    for (uint16_t text : {0x0521, 0x0A32, 0x0626, 0x0A38, 0x02FB}) EXPECT_EQ(functions.count(text), 0u) << std::hex << text;
    EXPECT_EQ(functions.count(0x0538), 1u);  // the shapes and the letters as polygons
    // Drawn on screen at the print screen's size: mostly light paper with strong colours and dark
    // figures on it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 785, 466);
    cairo_t* cr = cairo_create(s);
    sheet.Draw(cr, 0, 0, 785, 466);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    int light = 0, dark = 0, strong = 0;
    for (int y = 0; y < 466; ++y)
        for (int x = 0; x < 785; ++x) {
            uint32_t c = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
            int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF, hi = std::max({r, g, b}), lo = std::min({r, g, b});
            light += lo > 200;
            dark += hi < 90;
            strong += hi - lo > 120;
        }
    cairo_surface_destroy(s);
    EXPECT_GT(light, 785 * 466 / 2);
    EXPECT_GT(dark, 785 * 466 / 100);
    EXPECT_GT(strong, 785 * 466 / 20);
}

// The help book: eleven pictures whose corner colours differ and carry white text, and eleven
// pages in every language that read without an error and say different things.
TEST(ContentTest, HelpBookHasElevenPagesInBothLanguages) {
    fs::path data = test::InstallDir() / "data";
    std::set<uint32_t> colours;
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        Check(data, {N("hlpi", n), Kind::Bitmap, 290, 465});
        Picture p = Picture::Load(data / N("hlpi", n));
        cairo_surface_flush(p.Surface());
        const unsigned char* row =
            cairo_image_surface_get_data(p.Surface()) + 464 * cairo_image_surface_get_stride(p.Surface());
        uint32_t px = reinterpret_cast<const uint32_t*>(row)[289] & 0xFFFFFF;
        colours.insert(px);
        double luma = 0.299 * (px >> 16 & 0xFF) + 0.587 * (px >> 8 & 0xFF) + 0.114 * (px & 0xFF);
        EXPECT_LT(luma, 110) << "white text would not read on page colour " << std::hex << px;
    }
    EXPECT_EQ(colours.size(), 11u);
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        std::string texts[2];
        int i = 0;
        for (const char* language : {"polski", "english"}) {
            auto bytes = ReadFileBytes(test::InstallDir() / "LANGUAGE" / language / ("hlpd" + std::to_string(n) + ".rtf"), FileKind::HelpPage);
            ASSERT_TRUE(bytes) << language;
            RtfDocument doc = ReadRtf(*bytes);
            ASSERT_GE(doc.paragraphs.size(), 2u) << language;
            EXPECT_TRUE(doc.paragraphs[0].runs.at(0).style.bold) << "a page starts with its heading";
            texts[i++] = doc.Text();
        }
        EXPECT_NE(texts[0], texts[1]);
        EXPECT_NE(texts[0].find_first_of("\xC4\xC5"), std::string::npos) << "the Polish page has Polish letters";
    }
}

// The messages built in for when no catalogue can be read say what the English catalogue says.
TEST(ContentTest, BuiltInMessagesMatchTheEnglishCatalogue) {
    IniFile english = IniFile::Load(test::InstallDir() / "LANGUAGE" / "english" / "text.ini");
    int messages = 0;
    for (const TextKey& k : CatalogueKeys()) {
        if (k.key.rfind("error", 0) != 0) continue;
        ++messages;
        EXPECT_EQ(english.ReadString(k.section, k.key, ""), k.fallback) << k.key;
    }
    EXPECT_GE(messages, 9);
}

TEST(ContentTest, BothLanguagesHaveEveryTextAndBothVoicesEveryClip) {
    for (const char* language : {"polski", "english"}) {
        SCOPED_TRACE(language);
        IniFile texts = IniFile::Load(test::InstallDir() / "LANGUAGE" / language / "text.ini");
        for (const TextKey& k : CatalogueKeys()) {
            // numi has no web page of its own yet: the menu's link stays hidden.
            if (k.key == "www") continue;
            auto v = texts.Value(k.section, k.key);
            EXPECT_TRUE(v && !v->empty()) << k.section << "/" << k.key;
        }
        EXPECT_GE(texts.Keys("kd").size(), 8u);
        EXPECT_GE(texts.Keys("kz").size(), 5u);
        EXPECT_FALSE(texts.ReadString("Translator", "name", "").empty());
    }
    const struct {
        const char* pack;
        const char* language;
    } packs[] = {{"Lumo", "polski"}, {"Robin", "english"}};
    for (const auto& p : packs) {
        fs::path dir = test::InstallDir() / "vocal" / p.pack;
        IniFile texts = IniFile::Load(test::InstallDir() / "LANGUAGE" / p.language / "text.ini");
        std::vector<std::string> clips;
        for (int i = 1; i <= 10; ++i) clips.push_back("mnu" + std::to_string(i));
        for (int i = 1; i <= 15; ++i) clips.push_back("p" + std::to_string(i));
        clips.push_back("start1");
        for (size_t i = 1; i <= texts.Keys("kd").size(); ++i) clips.push_back("kd" + std::to_string(i));
        for (size_t i = 1; i <= texts.Keys("kz").size(); ++i) clips.push_back("kz" + std::to_string(i));
        for (int i = 0; i <= 40; ++i) clips.push_back("nr" + std::to_string(i));
        for (const std::string& c : clips) {
            auto bytes = ReadFileBytes(dir / (c + ".mp3"), FileKind::Clip);
            EXPECT_TRUE(bytes && bytes->size() > 500) << p.pack << "/" << c;
        }
        EXPECT_FALSE(IniFile::Load(dir / "info.ini").ReadString("Info", "name", "").empty());
    }
}

TEST(ContentTest, EveryTuneLoadsInTheMixer) {
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048), 0) << Mix_GetError();
    std::vector<std::string> tunes = {"m0.numi", "m0a.numi", "0.xm"};
    for (int n = 1; n <= 9; ++n) tunes.push_back(N("m", n));
    for (const std::string& t : tunes) {
        Mix_Music* m = Mix_LoadMUS((test::InstallDir() / "data" / t).c_str());
        EXPECT_NE(m, nullptr) << t << ": " << Mix_GetError();
        if (m) Mix_FreeMusic(m);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace numi

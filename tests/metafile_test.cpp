#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>

#include "../tools/assetgen/mazes.h"
#include "exercises/counting/maze_layout.h"
#include "formats/metafile.h"
#include "formats/metafile_writer.h"
#include "harness.h"
#include "platform/files.h"
#include "toolkit/errors.h"
#include "toolkit/picture.h"

namespace numi {
namespace {

using W = MetafileWriter;

struct Rgb {
    int r, g, b;
};
bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::ostream& operator<<(std::ostream& o, Rgb c) { return o << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }
int Diff(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

const Rgb kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 128, 0}, kBlack{0, 0, 0};
uint32_t Ref(Rgb c) { return W::Colour(c.r, c.g, c.b); }

// A rendered picture on white.
class Canvas {
public:
    Canvas(int w, int h) : s_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)) {
        cairo_t* cr = cairo_create(s_);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    explicit Canvas(cairo_surface_t* adopted) : s_(adopted) {}
    ~Canvas() { cairo_surface_destroy(s_); }
    Canvas(const Canvas&) = delete;
    void Draw(const Metafile& m, double x, double y, double w, double h, bool smooth = true) {
        cairo_t* cr = cairo_create(s_);
        if (!smooth) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        m.Draw(cr, x, y, w, h);
        cairo_destroy(cr);
    }
    int W() const { return cairo_image_surface_get_width(s_); }
    int H() const { return cairo_image_surface_get_height(s_); }
    Rgb At(int x, int y) const {
        cairo_surface_flush(s_);
        uint32_t px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s_) + y * cairo_image_surface_get_stride(s_))[x];
        return {int(px >> 16 & 0xFF), int(px >> 8 & 0xFF), int(px & 0xFF)};
    }
    cairo_surface_t* surface() const { return s_; }

private:
    cairo_surface_t* s_;
};

// The small files: a 100 x 100 frame at 96 units per inch, window the same, drawn at 100 x 100.
W Frame() {
    W w(0, 0, 100, 100, 96);
    w.SetMapMode(W::kAnisotropic);
    w.SetWindowOrg(0, 0);
    w.SetWindowExt(100, 100);
    return w;
}
void NoPen(W& w) { w.Select(w.CreatePen(W::kPenNull, 0, 0)); }
void SolidBrush(W& w, Rgb c) { w.Select(w.CreateBrush(W::kBrushSolid, Ref(c))); }

struct Probe {
    int x, y;
    Rgb want;
};
struct DrawCase {
    const char* name;
    std::function<void(W&)> draw;
    std::vector<Probe> probes;
};

TEST(MetafileTest, EachRecordDrawsWhereAndHowItShould) {
    const std::vector<DrawCase> cases = {
        {"rectangle",
         [](W& w) { NoPen(w), SolidBrush(w, kRed), w.Rectangle(20, 20, 80, 60); },
         {{50, 40, kRed}, {10, 40, kWhite}, {50, 70, kWhite}}},
        {"ellipse",
         [](W& w) { NoPen(w), SolidBrush(w, kBlue), w.Ellipse(10, 10, 90, 90); },
         {{50, 50, kBlue}, {15, 15, kWhite}, {85, 85, kWhite}, {12, 50, kBlue}}},
        {"polygon",
         [](W& w) { NoPen(w), SolidBrush(w, kGreen), w.Polygon({{10, 90}, {90, 90}, {50, 10}}); },
         {{50, 70, kGreen}, {15, 20, kWhite}, {85, 20, kWhite}}},
        {"polypolygon, alternate fill leaves the hole",
         [](W& w) {
             NoPen(w), SolidBrush(w, kRed);
             w.PolyPolygon({{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}});
         },
         {{20, 50, kRed}, {50, 50, kWhite}}},
        {"polypolygon, winding fill fills the hole",
         [](W& w) {
             NoPen(w), SolidBrush(w, kRed), w.SetPolyFillMode(W::kWinding);
             w.PolyPolygon({{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}});
         },
         {{20, 50, kRed}, {50, 50, kRed}}},
        {"polyline with a wide pen",
         [](W& w) { w.Select(w.CreatePen(W::kPenSolid, 10, Ref(kBlue))), w.Polyline({{10, 50}, {90, 50}, {90, 90}}); },
         {{50, 50, kBlue}, {50, 53, kBlue}, {90, 70, kBlue}, {50, 30, kWhite}, {50, 70, kWhite}}},
        {"move to and line to",
         [](W& w) {
             w.Select(w.CreatePen(W::kPenSolid, 8, Ref(kRed)));
             w.MoveTo(50, 10), w.LineTo(50, 90);
         },
         {{50, 50, kRed}, {52, 20, kRed}, {30, 50, kWhite}}},
        {"round rectangle keeps its corners clear",
         [](W& w) { NoPen(w), SolidBrush(w, kGreen), w.RoundRect(10, 10, 90, 90, 40, 40); },
         {{50, 50, kGreen}, {12, 12, kWhite}, {12, 50, kGreen}, {88, 88, kWhite}}},
        {"pie from the right to the top is the upper right quarter",
         [](W& w) { NoPen(w), SolidBrush(w, kBlue), w.ArcLike(W::kPie, 10, 10, 90, 90, {90, 50}, {50, 10}); },
         {{65, 35, kBlue}, {35, 35, kWhite}, {65, 65, kWhite}, {35, 65, kWhite}}},
        {"chord cuts along the line between its ends",
         [](W& w) { NoPen(w), SolidBrush(w, kBlue), w.ArcLike(W::kChord, 10, 10, 90, 90, {90, 50}, {50, 10}); },
         {{75, 25, kBlue}, {55, 45, kWhite}}},
        {"arc is only a line",
         [](W& w) {
             w.Select(w.CreatePen(W::kPenSolid, 6, Ref(kRed)));
             w.ArcLike(W::kArc, 10, 10, 90, 90, {50, 90}, {50, 10});  // the right half
         },
         {{89, 50, kRed}, {11, 50, kWhite}, {50, 50, kWhite}}},
        {"null brush leaves the inside, the pen draws the border",
         [](W& w) {
             w.Select(w.CreatePen(W::kPenSolid, 6, Ref(kBlack)));
             w.Select(w.CreateBrush(W::kBrushNull, 0));
             w.Rectangle(10, 10, 90, 90);
         },
         {{50, 50, kWhite}, {10, 50, kBlack}, {50, 90, kBlack}}},
        {"hatched brush on an opaque background",
         [](W& w) {
             NoPen(w);
             w.SetBkMode(W::kOpaque), w.SetBkColour(Ref(kBlue));
             w.Select(w.CreateBrush(W::kBrushHatched, Ref(kRed), W::kVertical));
             w.Rectangle(0, 0, 100, 100);
         },
         {{7, 50, kRed}, {15, 50, kRed}, {3, 50, kBlue}, {11, 50, kBlue}}},
        {"hatched brush on a transparent background",
         [](W& w) {
             NoPen(w);
             w.SetBkMode(W::kTransparent);
             w.Select(w.CreateBrush(W::kBrushHatched, Ref(kRed), W::kHorizontal));
             w.Rectangle(0, 0, 100, 100);
         },
         {{50, 7, kRed}, {50, 3, kWhite}}},
        {"intersecting clip keeps the left half",
         [](W& w) { NoPen(w), SolidBrush(w, kRed), w.ClipRect(W::kIntersectClipRect, 0, 0, 50, 100), w.Rectangle(0, 0, 100, 100); },
         {{25, 50, kRed}, {75, 50, kWhite}}},
        {"excluding clip leaves a hole",
         [](W& w) { NoPen(w), SolidBrush(w, kRed), w.ClipRect(W::kExcludeClipRect, 40, 40, 60, 60), w.Rectangle(0, 0, 100, 100); },
         {{20, 20, kRed}, {50, 50, kWhite}}},
        {"restoring the state lifts the clip and brings the brush back",
         [](W& w) {
             NoPen(w), SolidBrush(w, kRed);
             w.SaveDc();
             w.ClipRect(W::kIntersectClipRect, 0, 0, 10, 10);
             SolidBrush(w, kBlue);
             w.RestoreDc(-1);
             w.Rectangle(0, 0, 100, 100);
         },
         {{50, 50, kRed}, {5, 5, kRed}}},
        {"a smaller window magnifies",
         [](W& w) { w.SetWindowExt(50, 50), NoPen(w), SolidBrush(w, kRed), w.Rectangle(0, 0, 25, 25); },
         {{45, 45, kRed}, {55, 55, kWhite}}},
        {"window origin moves the picture",
         [](W& w) { w.SetWindowOrg(50, 50), NoPen(w), SolidBrush(w, kRed), w.Rectangle(50, 50, 70, 70); },
         {{10, 10, kRed}, {30, 30, kWhite}}},
        {"viewport origin and extent place the window inside the frame",
         [](W& w) {
             w.SetViewportOrg(50, 0), w.SetViewportExt(50, 50);
             NoPen(w), SolidBrush(w, kRed), w.Rectangle(0, 0, 100, 100);
         },
         {{75, 25, kRed}, {25, 25, kWhite}, {75, 75, kWhite}}},
        {"isotropic mapping keeps squares square",
         [](W& w) {
             w.SetMapMode(W::kIsotropic), w.SetWindowExt(200, 100), w.SetViewportExt(100, 100);
             NoPen(w), SolidBrush(w, kRed), w.Rectangle(0, 0, 200, 100);
         },
         {{50, 25, kRed}, {50, 75, kWhite}}},
        {"text mapping ignores the window extent",
         [](W& w) { w.SetMapMode(W::kText), w.SetWindowExt(10, 10), NoPen(w), SolidBrush(w, kRed), w.Rectangle(0, 0, 50, 50); },
         {{25, 25, kRed}, {75, 75, kWhite}}},
        {"hundredths of an inch count upwards",
         [](W& w) {
             // 96 frame units per inch: 100 hundredths are 96 units, and y grows upwards.
             w.SetMapMode(W::kLoEnglish);
             NoPen(w), SolidBrush(w, kRed), w.Rectangle(0, -50, 50, 0);
         },
         {{20, 20, kRed}, {20, 60, kWhite}, {60, 20, kWhite}}},
        {"a record the player does not know is stepped over",
         [](W& w) {
             w.Raw(0x0999, std::string(10, '\x41'));
             NoPen(w), SolidBrush(w, kRed), w.Rectangle(0, 0, 100, 100);
         },
         {{50, 50, kRed}}},
        {"a deleted brush stays in use until another is selected",
         [](W& w) {
             NoPen(w);
             uint16_t red = w.CreateBrush(W::kBrushSolid, Ref(kRed));
             w.Select(red), w.Delete(red);
             w.Rectangle(0, 0, 100, 100);
         },
         {{50, 50, kRed}}},
        {"24-bit picture stretched over the frame",
         [](W& w) { w.StretchPicture(0, 0, 100, 100, 2, 2, 24, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}); },
         {{20, 20, kRed}, {80, 20, {0, 255, 0}}, {20, 80, kBlue}, {80, 80, kWhite}}},
        {"32-bit picture into part of the frame",
         [](W& w) { w.StretchPicture(50, 50, 50, 50, 2, 1, 32, {0x000000, 0x0000FF}); },
         {{60, 75, kBlack}, {90, 75, kBlue}, {25, 25, kWhite}}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        W w = Frame();
        c.draw(w);
        Metafile m = Metafile::Parse(w.Finish());
        Canvas canvas(100, 100);
        canvas.Draw(m, 0, 0, 100, 100);
        for (const Probe& p : c.probes) EXPECT_LE(Diff(canvas.At(p.x, p.y), p.want), 40) << "at " << p.x << "," << p.y << ": " << canvas.At(p.x, p.y);
    }
}

TEST(MetafileTest, DrawsAtAnyScaleAndPlaceAndKeepsToItsFrame) {
    W w = Frame();
    NoPen(w), SolidBrush(w, kRed);
    w.Rectangle(-50, -50, 150, 150);  // larger than the frame: the frame cuts it
    Metafile m = Metafile::Parse(w.Finish());
    EXPECT_DOUBLE_EQ(m.NaturalWidth(), 100);
    EXPECT_DOUBLE_EQ(m.NaturalWidth(192), 200);
    Canvas canvas(400, 300);
    canvas.Draw(m, 100, 50, 200, 100);
    EXPECT_EQ(canvas.At(101, 51), kRed);
    EXPECT_EQ(canvas.At(298, 148), kRed);
    EXPECT_EQ(canvas.At(98, 100), kWhite);
    EXPECT_EQ(canvas.At(200, 152), kWhite);
    EXPECT_EQ(canvas.At(302, 100), kWhite);
}

Canvas TextCanvas(uint8_t charset, const std::string& bytes, uint16_t align, int x) {
    W w = Frame();
    w.Select(w.CreateFont(-30, 700, false, charset, "DejaVu Sans"));
    w.SetTextColour(Ref(kBlue));
    w.SetBkMode(W::kTransparent);
    w.SetTextAlign(align);
    w.TextOut(x, 50, bytes);
    Canvas canvas(100, 100);
    canvas.Draw(Metafile::Parse(w.Finish()), 0, 0, 100, 100);
    return Canvas(cairo_surface_reference(canvas.surface()));
}

struct Ink {
    int left = 1000, right = -1, top = 1000, bottom = -1, count = 0;
    bool colourRight = true;
};
Ink InkOf(const Canvas& c) {
    Ink ink;
    for (int y = 0; y < c.H(); ++y)
        for (int x = 0; x < c.W(); ++x) {
            Rgb p = c.At(x, y);
            if (Diff(p, kWhite) < 100) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            if (Diff(p, kWhite) > 200 && (p.b < 200 || p.r > 60 || p.g > 60)) ink.colourRight = false;
        }
    return ink;
}

TEST(MetafileTest, TextIsWrittenInItsCharacterSetColourAndAlignment) {
    // 0xA3 is a capital L with stroke in the central European set and a pound sign in the
    // western one; the stroke letter rises no higher than the L beside it.
    Ink central = InkOf(TextCanvas(238, "\xA3L", 0, 10));
    Ink western = InkOf(TextCanvas(0, "\xA3L", 0, 10));
    EXPECT_GT(central.count, 50);
    EXPECT_TRUE(central.colourRight);
    EXPECT_NE(central.count, western.count);
    // Top-left alignment: the ink starts at the reference point and hangs below it.
    EXPECT_NEAR(central.left, 12, 4);
    EXPECT_GE(central.top, 50);
    // Centred on the baseline: the ink is around x and above y.
    Ink centred = InkOf(TextCanvas(0, "HH", 6 | 24, 50));
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 50, 3);
    EXPECT_LE(centred.bottom, 51);
    EXPECT_GT(centred.top, 20);
}

// --- refused files

std::string Valid() {
    W w = Frame();
    NoPen(w), SolidBrush(w, kRed), w.Rectangle(0, 0, 10, 10);
    return w.Finish();
}
void Set16(std::string& s, size_t at, int v) { s[at] = char(v & 0xFF), s[at + 1] = char(v >> 8 & 0xFF); }
void FixChecksum(std::string& s) {
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(uint8_t(s[i]) | uint8_t(s[i + 1]) << 8);
    Set16(s, 20, sum);
}
// A file with one record: the header of a frame and the record, then the end record.
std::string WithRecord(uint16_t function, const std::string& params, int objects = 1) {
    W w(0, 0, 100, 100, 96);
    if (objects) w.CreateBrush(W::kBrushSolid, 0);
    w.Raw(function, params);
    return w.Finish();
}
std::string Words(std::initializer_list<int> ws) {
    std::string s;
    for (int v : ws) s.push_back(char(v & 0xFF)), s.push_back(char(v >> 8 & 0xFF));
    return s;
}

struct BadCase {
    const char* name;
    std::function<std::string()> file;
    const char* says;
};

TEST(MetafileTest, MalformedFilesAreRefusedWithAClearMessage) {
    const std::vector<BadCase> cases = {
        {"too short", [] { return Valid().substr(0, 30); }, "too short"},
        {"no placeable key", [] { return Valid().substr(22); }, "not a placeable"},
        {"checksum", [] { auto s = Valid(); s[20] ^= 1; return s; }, "checksum"},
        {"empty box", [] { auto s = Valid(); Set16(s, 10, 0); FixChecksum(s); return s; }, "bounding box"},
        {"no units per inch", [] { auto s = Valid(); Set16(s, 14, 0); FixChecksum(s); return s; }, "bounding box"},
        {"header type", [] { auto s = Valid(); Set16(s, 22, 7); return s; }, "header"},
        {"header version", [] { auto s = Valid(); Set16(s, 26, 0x0200); return s; }, "header"},
        {"giant object table", [] { auto s = Valid(); Set16(s, 32, 60000); return s; }, "objects"},
        {"record past the end", [] { auto s = Valid(); Set16(s, 40, 5000); return s; }, "past the end"},
        {"record too small", [] { auto s = Valid(); Set16(s, 40, 2); return s; }, "too small"},
        {"no end record", [] { auto s = Valid(); return s.substr(0, s.size() - 6); }, "end record"},
        {"select outside the table", [] { return WithRecord(0x012D, Words({5})); }, "outside the table"},
        {"delete outside the table", [] { return WithRecord(0x01F0, Words({1})); }, "outside the table"},
        {"select a deleted object", [] { W w(0, 0, 100, 100, 96); w.Delete(w.CreateBrush(0, 0)); w.Select(0); return w.Finish(); }, "deleted"},
        {"table full", [] { return WithRecord(0x02FC, Words({0, 0, 0, 0})); }, "full"},
        {"giant polygon", [] { return WithRecord(0x0324, Words({60000, 1, 1, 2, 2}), 0); }, "60000 points"},
        {"giant polyline", [] { return WithRecord(0x0325, Words({1000, 1, 1}), 0); }, "1000 points"},
        {"giant set of polygons", [] { return WithRecord(0x0538, Words({2, 3, 9000, 0, 0, 1, 1, 2, 2}), 0); }, "points"},
        {"giant number of polygons", [] { return WithRecord(0x0538, Words({30000, 3}), 0); }, "polygons"},
        {"rectangle cut short", [] { return WithRecord(0x041B, Words({1, 2}), 0); }, "past its end"},
        {"text longer than its record", [] { return WithRecord(0x0521, Words({400, 0x4141}), 0); }, "past its end"},
        {"bitmap larger than its record",
         [] {
             std::string p = Words({0x0020, 0x00CC, 2, 2, 0, 0, 10, 10, 0, 0});
             p += Words({40, 0, 4000, 0, 4000, 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
             return WithRecord(0x0B41, p, 0);
         },
         "runs past its record"},
        {"bitmap header too small", [] { return WithRecord(0x0B41, Words({0x0020, 0x00CC, 2, 2, 0, 0, 10, 10, 0, 0, 20, 0}), 0); }, "too small"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = c.file();
        try {
            Metafile::Parse(file);
            ADD_FAILURE() << "accepted";
        } catch (const MetafileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(MetafileTest, PicturesKnowMetafilesByContentAndRefuseBrokenOnes) {
    test::TempDir dir;
    W w(0, 0, 200, 100, 100);  // two inches by one: 192 x 96 pixels on the screen
    NoPen(w), SolidBrush(w, kRed), w.Rectangle(0, 0, 200, 100);
    ASSERT_FALSE(WriteFileAtomically(dir.path() / "m.numi", w.Finish()));
    Picture p = Picture::Load(dir.path() / "m.numi");
    EXPECT_EQ(p.kind(), Picture::Kind::Metafile);
    EXPECT_EQ(p.Width(), 192);
    EXPECT_EQ(p.Height(), 96);
    // Stretched, it is drawn as vectors over the whole target.
    Canvas canvas(300, 50);
    cairo_t* cr = cairo_create(canvas.surface());
    p.Draw(cr, 0, 0, 300, 50);
    cairo_destroy(cr);
    EXPECT_EQ(canvas.At(0, 0), kRed);
    EXPECT_EQ(canvas.At(299, 49), kRed);

    std::string broken = w.Finish();
    broken[20] ^= 1;
    ASSERT_FALSE(WriteFileAtomically(dir.path() / "broken.numi", broken));
    try {
        Picture::Load(dir.path() / "broken.numi");
        ADD_FAILURE() << "accepted";
    } catch (const ToolkitError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.numi"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("checksum"), std::string::npos) << e.what();
    }
}

// --- the mazes

Canvas RenderMaze(int maze, bool smooth = true) {
    Canvas c(800, 600);
    c.Draw(Metafile::Parse(*ReadFileBytes(test::InstallDir() / "data" / ("lab" + std::to_string(maze) + ".numi"), FileKind::Picture)), 0, 0, 800, 600,
           smooth);
    return Canvas(cairo_surface_reference(c.surface()));
}

Rgb FromRef(uint32_t c) { return {int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)}; }

// Walking the corridor from the animal, the stations come in counting order and the food last:
// the corridor's border is never broken, so a walk cannot cut across to a later stretch.
TEST(MazeTest, TheCorridorLeadsFromTheAnimalThroughEveryStationInOrderToTheFood) {
    for (int m = 1; m <= maze::kMazeCount; ++m) {
        SCOPED_TRACE("maze " + std::to_string(m));
        Canvas c = RenderMaze(m);
        const assetgen::MazeTheme& t = assetgen::MazeThemeOf(m);
        std::vector<Rgb> blocked = {FromRef(t.wall), FromRef(t.hedge), FromRef(t.bush), FromRef(t.bushLight)};
        std::vector<int> dist(800 * 600, -1);
        auto walkable = [&](int x, int y) {
            for (Rgb b : blocked)
                if (Diff(c.At(x, y), b) < 24) return false;
            return true;
        };
        const maze::Layout& l = maze::kLayouts[m - 1];
        int sx = l.animal.left + maze::kIconSize / 2, sy = l.animal.top + maze::kIconSize / 2;
        ASSERT_TRUE(walkable(sx, sy));
        std::deque<int> queue{sy * 800 + sx};
        dist[queue.front()] = 0;
        while (!queue.empty()) {
            int at = queue.front();
            queue.pop_front();
            int x = at % 800, y = at / 800;
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d) {
                int nx = x + dx[d], ny = y + dy[d];
                if (nx < 0 || ny < 0 || nx >= 800 || ny >= 600 || dist[ny * 800 + nx] >= 0 || !walkable(nx, ny)) continue;
                dist[ny * 800 + nx] = dist[at] + 1;
                queue.push_back(ny * 800 + nx);
            }
        }
        int previous = 0;
        for (int k = 0; k <= 10; ++k) {
            int x = l.stations[k].left + maze::kStationSize / 2, y = l.stations[k].top + maze::kStationSize / 2;
            int d = dist[y * 800 + x];
            EXPECT_GT(d, previous) << "station " << k;
            previous = std::max(previous, d);
        }
        int food = dist[(l.food.top + maze::kIconSize / 2) * 800 + l.food.left + maze::kIconSize / 2];
        EXPECT_GT(food, previous) << "food";
        // Nothing outside the corridor is reachable: the top band, the grid and the corners.
        EXPECT_EQ(dist[10 * 800 + 400], -1);
        EXPECT_EQ(dist[(maze::kGridTop + 20) * 800 + maze::kGridColumns[2]], -1);
    }
}

// libwmf draws the same files: a writer and a player that agree on the same mistake would differ
// from it. Its renderer does not smooth edges, so ours draws without smoothing here too.
TEST(MazeTest, OurPlayerAndLibwmfDrawTheMazesAlike) {
    if (std::system("command -v wmf2gd > /dev/null 2>&1") != 0)
        FAIL() << "wmf2gd is missing: install libwmf-bin and fonts-urw-base35 (tools/deps.sh)";
    test::TempDir dir;
    for (int m = 1; m <= maze::kMazeCount; ++m) {
        SCOPED_TRACE("maze " + std::to_string(m));
        std::string src = (test::InstallDir() / "data" / ("lab" + std::to_string(m) + ".numi")).string();
        std::string png = (dir.path() / ("lab" + std::to_string(m) + ".png")).string();
        std::string cmd = "wmf2gd -t png --maxwidth=800 --maxheight=600 --maxsize -o '" + png + "' '" + src + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        cairo_surface_t* loaded = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(loaded), CAIRO_STATUS_SUCCESS);
        Canvas reference(800, 600);
        cairo_t* cr = cairo_create(reference.surface());
        cairo_set_source_surface(cr, loaded, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(loaded);
        Canvas ours = RenderMaze(m, false);
        // Renderers may put an edge apart (libwmf's gd fills a set of polygons up to two pixels
        // wider): a pixel agrees when the other picture has its colour within two pixels.
        int differ = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                int best = 255;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        int nx = std::clamp(x + dx, 0, 799), ny = std::clamp(y + dy, 0, 599);
                        best = std::min(best, Diff(ours.At(x, y), reference.At(nx, ny)));
                    }
                if (best > 60) ++differ;
            }
        EXPECT_LT(differ, 800 * 600 / 100) << differ << " pixels differ";
    }
}

}  // namespace
}  // namespace numi

namespace numi {
namespace {

// A maze shown again comes from the pixels of its first drawing: the same pixels as playing its
// vectors, and drawn anew when the size changes.
TEST(MetafileTest, AStretchedMetafileKeepsItsPixelsUntilTheSizeChanges) {
    Picture maze = Picture::Load(test::InstallDir() / "data" / "lab2.numi");
    Metafile vectors = Metafile::Parse(*ReadFileBytes(test::InstallDir() / "data" / "lab2.numi", FileKind::Picture));
    for (Size size : {Size{400, 300}, Size{200, 150}, Size{400, 300}}) {
        cairo_surface_t* viaPicture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.w + 20, size.h + 20);
        cairo_surface_t* direct = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.w + 20, size.h + 20);
        for (int pass = 0; pass < 2; ++pass) {
            cairo_t* cr = cairo_create(viaPicture);
            cairo_translate(cr, 10, 10);
            maze.Draw(cr, 0, 0, size.w, size.h);
            cairo_destroy(cr);
        }
        cairo_t* cr = cairo_create(direct);
        vectors.Draw(cr, 10, 10, size.w, size.h);
        cairo_destroy(cr);
        cairo_surface_flush(viaPicture);
        cairo_surface_flush(direct);
        int stride = cairo_image_surface_get_stride(direct), worst = 0;
        const unsigned char* a = cairo_image_surface_get_data(viaPicture);
        const unsigned char* b = cairo_image_surface_get_data(direct);
        for (int y = 0; y < size.h + 20; ++y)
            for (int x = 0; x < 4 * (size.w + 20); ++x) worst = std::max(worst, std::abs(a[y * stride + x] - b[y * stride + x]));
        EXPECT_LE(worst, 2) << size.w << "x" << size.h;
        cairo_surface_destroy(viaPicture);
        cairo_surface_destroy(direct);
    }
}

}  // namespace
}  // namespace numi

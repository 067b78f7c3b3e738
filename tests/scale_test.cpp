// The screen drawn at the window's own size: letterboxed, sharp, with the mouse and the pictures
// following the scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "harness.h"
#include "toolkit/containers.h"
#include "toolkit/controls.h"
#include "toolkit/drawing.h"
#include "toolkit/image.h"
#include "toolkit/picture.h"

namespace numi {
namespace {

// A line one design pixel wide, as bevels and frames are drawn.
class Line : public Control {
public:
    using Control::Control;
    void Paint(cairo_t* cr) override { FillRect(cr, 0, 0, 1, Height(), colors::Black); }
};

struct Frame {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Frame CopyOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    Frame f{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), {}};
    for (int y = 0; y < f.h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
        f.px.insert(f.px.end(), row, row + f.w);
    }
    return f;
}

constexpr Rect kWords{100, 100, 300, 40};
constexpr int kLineX = 300;

// Black words and a black line on white, drawn by the application for a window of that size.
Frame DrawnAt(Size window) {
    test::HeadlessApp h(window);
    Form form("Form_test");
    form.SetColor(colors::White);
    Label* words = form.Add<Label>("Label_words", kWords);
    words->SetColor(colors::White);
    words->SetFont(Font{"Tahoma", 17, false, colors::Black});
    words->SetCaption("Świetnie! 1234");
    form.Add<Line>("Line", Rect{kLineX, 200, 1, 200});
    form.Show();
    return CopyOf(h.app().Frame());
}

// The 800 x 600 drawing stretched to the window as the screen once showed it (bilinear).
Frame Stretched(const Frame& design, Size window) {
    Letterbox box = FitDesign(window.w, window.h);
    cairo_surface_t* src = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(design.px.data())), CAIRO_FORMAT_ARGB32, design.w, design.h,
        design.w * 4);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, window.w, window.h);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_translate(cr, box.x, box.y);
    cairo_scale(cr, static_cast<double>(box.w) / design.w, static_cast<double>(box.h) / design.h);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    Frame f = CopyOf(out);
    cairo_surface_destroy(out);
    cairo_surface_destroy(src);
    return f;
}

bool Grey(uint32_t p) {
    int g = p & 0xFF;
    return g > 8 && g < 247;
}

// Of the inked pixels in a window rectangle, the share that is neither black nor white: the
// soft rim of every edge.
double GreyShare(const Frame& f, int x0, int y0, int x1, int y1) {
    int inked = 0, grey = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = f.At(x, y);
            if ((p & 0xFF) >= 247) continue;
            ++inked;
            if (Grey(p)) ++grey;
        }
    return inked ? static_cast<double>(grey) / inked : 1.0;
}

TEST(ScaleTest, AFormFillsTheWindowLetterboxedAndDrawnSharpAtItsResolution) {
    const Size hd{1920, 1080};
    Frame sharp = DrawnAt(hd);
    ASSERT_EQ(sharp.w, 1920);
    ASSERT_EQ(sharp.h, 1080);
    // 1.8 times the design, centred: black bars of 240 pixels either side.
    for (int x : {0, 239, 1680, 1919}) EXPECT_EQ(sharp.At(x, 540) & 0xFFFFFF, 0u) << x;
    for (int x : {240, 1679}) EXPECT_EQ(sharp.At(x, 540) & 0xFFFFFF, 0xFFFFFFu) << x;

    Frame stretched = Stretched(DrawnAt({800, 600}), hd);
    Letterbox box = FitDesign(hd.w, hd.h);
    auto wx = [&](double x) { return DesignToWindow(box, x, 0).x; };
    auto wy = [&](double y) { return DesignToWindow(box, 0, y).y; };
    // The line: whole black pixels across, where the stretched one smears into grey.
    int row = wy(300);
    auto greyAcross = [&](const Frame& f) {
        int n = 0;
        for (int x = wx(kLineX) - 6; x < wx(kLineX + 1) + 6; ++x) n += Grey(f.At(x, row));
        return n;
    };
    EXPECT_EQ(greyAcross(sharp), 0);
    EXPECT_GT(greyAcross(stretched), 0);
    // The words: laid out at their real size, only the rims of the glyphs are grey.
    double sharpWords = GreyShare(sharp, wx(kWords.x), wy(kWords.y), wx(kWords.Right()), wy(kWords.Bottom()));
    double blurredWords = GreyShare(stretched, wx(kWords.x), wy(kWords.y), wx(kWords.Right()), wy(kWords.Bottom()));
    EXPECT_LT(sharpWords, blurredWords * 0.8) << sharpWords << " against " << blurredWords;
}

TEST(ScaleTest, TheBarsFollowTheAspectOfTheWindow) {
    // 1280 x 1024 is taller than the design: the bars are above and below.
    Frame f = DrawnAt({1280, 1024});
    Letterbox box = FitDesign(1280, 1024);
    ASSERT_EQ(box.y, 32);
    EXPECT_EQ(f.At(640, 31) & 0xFFFFFF, 0u);
    EXPECT_EQ(f.At(640, 32) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(f.At(640, 991) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(f.At(640, 992) & 0xFFFFFF, 0u);
}

TEST(ScaleTest, TheMouseReachesTheSameDesignPointAtEveryScale) {
    for (Size window : {Size{800, 600}, Size{1024, 768}, Size{1366, 768}, Size{1920, 1080}, Size{1280, 1024}}) {
        Letterbox box = FitDesign(window.w, window.h);
        for (int y = 0; y < kDesignHeight; y += 7)
            for (int x = 0; x < kDesignWidth; x += 7) {
                std::optional<Point> back = WindowToDesign(box, DesignToWindow(box, x + 0.5, y + 0.5).x,
                                                           DesignToWindow(box, x + 0.5, y + 0.5).y);
                ASSERT_TRUE(back) << window.w << "x" << window.h << " " << x << "," << y;
                ASSERT_EQ(back->x, x);
                ASSERT_EQ(back->y, y);
            }
        // Through the input queue: the small button in the corner and one far from it.
        test::HeadlessApp h(window);
        Form form("Form_test");
        int corner = 0, far = 0;
        SpeedButton* a = form.Add<SpeedButton>("a", Rect{0, 0, 3, 3});
        SpeedButton* b = form.Add<SpeedButton>("b", Rect{760, 570, 40, 30});
        a->OnClick = [&] { ++corner; };
        b->OnClick = [&] { ++far; };
        form.Show();
        h.ClickOn(a);
        h.ClickOn(b);
        // A click in the bar, where there is a bar, reaches nothing.
        if (box.x > 0) h.Click(box.x - 1, box.y + 1);
        if (box.y > 0) h.Click(box.x + 1, box.y - 1);
        h.app().ProcessMessages();
        EXPECT_EQ(corner, 1) << window.w << "x" << window.h;
        EXPECT_EQ(far, 1) << window.w << "x" << window.h;
    }
}

cairo_surface_t* Solid(int size, double r, double g, double b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

// An icon of square PNG images: {size, bytes} each.
std::string IconOf(const std::vector<std::pair<int, std::string>>& images) {
    std::string head("\0\0\1\0", 4), body;
    auto u16 = [](std::string& s, uint32_t v) { s.push_back(static_cast<char>(v)), s.push_back(static_cast<char>(v >> 8)); };
    auto u32 = [&](std::string& s, uint32_t v) { u16(s, v & 0xFFFF), u16(s, v >> 16); };
    u16(head, static_cast<uint32_t>(images.size()));
    size_t at = 6 + 16 * images.size();
    for (const auto& [size, png] : images) {
        head.push_back(static_cast<char>(size == 256 ? 0 : size)), head.push_back(static_cast<char>(size == 256 ? 0 : size));
        head.append(std::string("\0\0", 2));
        u16(head, 1), u16(head, 32), u32(head, static_cast<uint32_t>(png.size())), u32(head, static_cast<uint32_t>(at + body.size()));
        body += png;
    }
    return head + body;
}

TEST(ScaleTest, AnIconIsDrawnFromTheFrameThatSuitsTheScale) {
    // Each frame its own colour, so the drawing tells which one it came from.
    cairo_surface_t* red = Solid(32, 1, 0, 0);
    cairo_surface_t* green = Solid(64, 0, 1, 0);
    cairo_surface_t* blue = Solid(128, 0, 0, 1);
    Picture p = Picture::Decode(IconOf({{64, test::PngOf(green)}, {32, test::PngOf(red)}, {128, test::PngOf(blue)}}), "three.ico");
    EXPECT_EQ(p.Width(), 32);
    EXPECT_EQ(p.Height(), 32);
    const struct {
        double scale;
        uint32_t colour;
    } cases[] = {{1.0, 0xFFFF0000}, {0.6, 0xFFFF0000}, {1.8, 0xFF00FF00}, {2.0, 0xFF00FF00}, {2.4, 0xFF0000FF}, {5.0, 0xFF0000FF}};
    for (const auto& c : cases) {
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
        cairo_t* cr = cairo_create(target);
        cairo_scale(cr, c.scale, c.scale);
        p.Draw(cr, 3, 3);
        cairo_destroy(cr);
        Frame f = CopyOf(target);
        int middle = static_cast<int>((3 + 16) * c.scale);
        EXPECT_EQ(f.At(middle, middle), c.colour) << "at scale " << c.scale;
        cairo_surface_destroy(target);
    }
    for (cairo_surface_t* s : {red, green, blue}) cairo_surface_destroy(s);
}

// The pointer keeps its size beside the pictures: at 1.8 it is 58 pixels from the 64 frame, its
// hot spot moved with it; its half-covered edge is given in straight alpha, as SDL takes it.
TEST(ScaleTest, ThePointerFollowsTheScale) {
    cairo_surface_t* red = Solid(32, 1, 0, 0);
    cairo_surface_t* green = Solid(64, 0, 1, 0);
    Picture p = Picture::Decode(IconOf({{32, test::PngOf(red)}, {64, test::PngOf(green)}}), "pointer.ico");
    const struct {
        double scale;
        int side, hot;
        uint32_t middle;
    } cases[] = {{1.0, 32, 4, 0xFFFF0000}, {1.28, 41, 5, 0xFF00FF00}, {1.8, 58, 7, 0xFF00FF00}, {9.0, 128, 16, 0xFF00FF00}};
    for (const auto& c : cases) {
        CursorImage image = MakeCursorImage(p, 4, 4, c.scale);
        EXPECT_EQ(image.w, c.side) << c.scale;
        EXPECT_EQ(image.h, c.side) << c.scale;
        EXPECT_EQ(image.hotX, c.hot) << c.scale;
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(c.side * c.side));
        EXPECT_EQ(image.pixels[c.side / 2 * c.side + c.side / 2], c.middle) << c.scale;
    }
    // A half-covered pixel: premultiplied 0x80800000 is straight 0x80FF0000.
    cairo_surface_t* half = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    cairo_t* cr = cairo_create(half);
    cairo_set_source_rgba(cr, 1, 0, 0, 128 / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    CursorImage image = MakeCursorImage(Picture::FromSurface(half, Picture::Kind::Png), 0, 0, 1.0);
    EXPECT_EQ(image.pixels.at(0), 0x80FF0000u);
    for (cairo_surface_t* s : {red, green}) cairo_surface_destroy(s);
}

// A bitmap of ours stored at twice its size says so by its 192 dots per inch.
std::string CheckerBitmap(int side, uint32_t pixelsPerMetre) {
    std::string b = "BM";
    auto u16 = [&](uint32_t v) { b.push_back(static_cast<char>(v)), b.push_back(static_cast<char>(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    uint32_t stride = (side * 3 + 3) & ~3u;
    u32(54 + stride * side), u32(0), u32(54);
    u32(40), u32(side), u32(side), u16(1), u16(24), u32(0), u32(stride * side), u32(pixelsPerMetre), u32(pixelsPerMetre), u32(0), u32(0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) b.append((x + y) % 2 ? std::string("\0\0\0", 3) : std::string("\xFF\xFF\xFF", 3));
        b.append(stride - side * 3, '\0');
    }
    return b;
}

TEST(ScaleTest, ABitmapMadeAtTwiceItsSizeIsLaidOutAtHalfAndDrawnFromAllItsPixels) {
    Picture fine = Picture::Decode(CheckerBitmap(64, 7559), "fine.bmp");
    Picture plain = Picture::Decode(CheckerBitmap(64, 2835), "plain.bmp");
    EXPECT_EQ(fine.Width(), 32);
    EXPECT_EQ(plain.Width(), 64);
    // At scale 2 every pixel of the file reaches the screen: the one-pixel checks stay black and white.
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, 2, 2);
    fine.Draw(cr, 0, 0);
    cairo_destroy(cr);
    Frame f = CopyOf(target);
    int grey = 0;
    for (uint32_t p : f.px) grey += Grey(p);
    EXPECT_EQ(grey, 0);
    EXPECT_NE(f.At(10, 10) & 0xFFFFFF, f.At(11, 10) & 0xFFFFFF);
    cairo_surface_destroy(target);
}

// A picture made at twice its size keeps no pixels at its layout size while it is only drawn
// larger (as on every screen over 800 x 600); drawn at that size, they are made from the file's
// pixels as before, and kept only among the scaled copies.
TEST(ScaleTest, ABitmapMadeAtTwiceItsSizeMakesItsLayoutPixelsOnlyWhenTheyAreDrawn) {
    FitScaledPicturesToScreen(640, 480);
    Picture fine = Picture::Decode(CheckerBitmap(64, 7559), "fine.bmp");
    Picture plain = Picture::Decode(CheckerBitmap(64, 2835), "plain.bmp");
    EXPECT_EQ(ScaledPictureBytes(), 0u);
    auto drawn = [](const Picture& p, int side) {
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
        cairo_t* cr = cairo_create(target);
        p.Draw(cr, 0, 0, side, side);
        cairo_destroy(cr);
        Frame f = CopyOf(target);
        cairo_surface_destroy(target);
        return f;
    };
    const size_t full = 64u * 64 * 4, half = 32u * 32 * 4;
    Frame large = drawn(fine, 64);
    EXPECT_EQ(ScaledPictureBytes(), full) << "only the file's own pixels, at their size";
    Frame layout = drawn(fine, 32);
    EXPECT_EQ(ScaledPictureBytes(), full + half);
    Frame halved = drawn(plain, 32);
    EXPECT_EQ(layout.px, halved.px);
    EXPECT_NE(large.px, std::vector<uint32_t>(large.px.size(), large.px[0]));
    ASSERT_NE(fine.Surface(), nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(fine.Surface()), 32);
}

// Drawn larger than the file's own pixels (a background at 4K), a picture keeps no copy at that size
// for a screen drawn once or in parts: those are scaled from the file's pixels where they are
// drawn. The second drawing of the whole keeps the copy, and every way gives the same pixels.
TEST(ScaleTest, APictureEnlargedBeyondItsFileIsKeptScaledOnlyWhenDrawnWholeAgain) {
    FitScaledPicturesToScreen(640, 480);
    Picture fine = Picture::Decode(CheckerBitmap(64, 7559), "fine.bmp");
    const int side = 150;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    auto drawn = [&](const Rect* part) {
        cairo_t* cr = cairo_create(target);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        if (part) {
            cairo_rectangle(cr, part->x, part->y, part->w, part->h);
            cairo_clip(cr);
        }
        fine.Draw(cr, 0, 0, side, side);
        cairo_destroy(cr);
        return CopyOf(target);
    };
    const size_t file = 64u * 64 * 4, copy = size_t{side} * side * 4;
    Frame first = drawn(nullptr);
    EXPECT_EQ(ScaledPictureBytes(), file) << "drawn once: only the file's pixels are kept";
    const Rect part{20, 30, 40, 50};
    Frame inPart = drawn(&part);
    EXPECT_EQ(ScaledPictureBytes(), file) << "a part drawn is not the whole drawn again";
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            bool inside = part.Contains(Point{x, y});
            ASSERT_EQ(inPart.At(x, y) & 0xFFFFFF, inside ? first.At(x, y) & 0xFFFFFF : 0xFF0000u) << x << "," << y;
        }
    Frame again = drawn(nullptr);
    EXPECT_EQ(ScaledPictureBytes(), file + copy) << "drawn whole again: kept scaled";
    Frame fromCopy = drawn(nullptr);
    EXPECT_EQ(ScaledPictureBytes(), file + copy);
    for (size_t i = 0; i < first.px.size(); ++i) {
        ASSERT_EQ(again.px[i] & 0xFFFFFF, first.px[i] & 0xFFFFFF) << i;
        ASSERT_EQ(fromCopy.px[i] & 0xFFFFFF, first.px[i] & 0xFFFFFF) << i;
    }
    int grey = 0;
    for (uint32_t p : first.px) grey += (p & 0xFF) != 0 && (p & 0xFF) != 0xFF;
    EXPECT_GT(grey, 0) << "the checks are smoothed, not copied";
    cairo_surface_destroy(target);
}

// Pictures are kept scaled for the next frames within a budget that follows the window: three
// full-screen pictures at 4K (75 MB) stay, where a fixed budget for smaller screens would scale two
// of them again for every frame. A window of another size drops the copies made for the old one.
TEST(ScaleTest, ScaledCopiesFollowTheWindowAndGoWhenItsSizeChanges) {
    Picture plain = Picture::Decode(CheckerBitmap(64, 2835), "plain.bmp");
    Picture others[] = {Picture::Decode(CheckerBitmap(32, 2835), "a.bmp"), Picture::Decode(CheckerBitmap(48, 2835), "b.bmp")};
    test::HeadlessApp h(Size{1600, 1200});
    Form form("Form_test");
    Image* images[3];
    // Each a design pixel beside the one before, so that none hides those beneath it.
    for (int i = 0; i < 3; ++i) {
        images[i] = form.Add<Image>("Image_" + std::to_string(i), Rect{i, 0, kDesignWidth, kDesignHeight});
        images[i]->SetStretch(true);
        images[i]->SetPicture(i == 0 ? plain : others[i - 1]);
    }
    form.Show();
    h.app().Repaint();
    const size_t screen1600 = 1600u * 1200 * 4, screen4k = 2880u * 2160 * 4;  // 4K letterboxed to 4:3
    EXPECT_EQ(ScaledPictureBytes(), 3 * screen1600);
    h.display().Resize({3840, 2160});
    h.app().Invalidate();
    h.app().Repaint();
    EXPECT_EQ(ScaledPictureBytes(), 3 * screen4k);
    h.app().Invalidate();
    h.app().Repaint();
    EXPECT_EQ(ScaledPictureBytes(), 3 * screen4k);
}

// A window the window system shows black until it is drawn gets, as its first frame, only what the
// forms cover (a splash, not 33 MB of black at 4K); uncovered, it gets everything. A window that
// shows what lay under it gets the whole frame at once. Later screens leave the bars alone.
TEST(ScaleTest, AWindowThatStartsBlackIsFirstSentOnlyWhatItsFormsCover) {
    for (bool startsBlack : {true, false}) {
        SCOPED_TRACE(startsBlack ? "starts black" : "shows what lay under it");
        test::HeadlessApp h(Size{3840, 2160});
        h.display().startsBlack = startsBlack;
        Form splash("Form_test", {200, 213, 400, 174});
        splash.SetColor(colors::White);
        splash.Show();
        h.app().Repaint();
        auto isWhole = [](Rect r) { return r.x == 0 && r.y == 0 && r.w == 3840 && r.h == 2160; };
        Letterbox box = h.app().Box();
        Point a = DesignToWindow(box, 200, 213), b = DesignToWindow(box, 600, 387);
        Rect sent = h.display().lastChanged();
        if (startsBlack) {
            EXPECT_TRUE(sent.x >= a.x - 1 && sent.y >= a.y - 1 && sent.Right() <= b.x + 2 && sent.Bottom() <= b.y + 2)
                << sent.x << "," << sent.y << " " << sent.w << "x" << sent.h;
        } else {
            EXPECT_TRUE(isWhole(sent));
        }
        Frame f = CopyOf(h.app().Frame());
        EXPECT_EQ(f.At((a.x + b.x) / 2, (a.y + b.y) / 2) & 0xFFFFFF, 0xFFFFFFu) << "the form is drawn";
        SDL_Event uncovered{};
        uncovered.type = SDL_WINDOWEVENT;
        uncovered.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&uncovered);
        int before = h.display().presents();
        h.app().ProcessMessages();
        EXPECT_EQ(h.display().presents(), before + 1);
        EXPECT_TRUE(isWhole(h.display().lastChanged()));
        // Screens that come and go leave the bars beside them as they are.
        splash.Hide();
        h.app().Repaint();
        Rect screen = h.display().lastChanged();
        EXPECT_TRUE(screen.x >= box.x - 1 && screen.Right() <= box.x + box.w + 2 && screen.w >= box.w)
            << screen.x << " " << screen.w << " in " << box.x << " " << box.w;
    }
}

// A card with a frame of one colour and stripes inside, made at the screen's scale.
Picture FramedCard(double scale) {
    return Picture::Drawn(60, 40, scale, [](cairo_t* cr) {
        FillRect(cr, 0, 0, 60, 40, Color{200, 30, 30});
        for (int x = 6; x < 52; x += 7) FillRect(cr, x, 5, 3, 30, Color{20, 20, 200});
    });
}

// Two cards on a title-like layer: one slides right by a design pixel a step (with a jump of
// ten steps, as a slow machine drops them), then another slides up over it. Either glided, each
// step shown at once, or drawn whole at every step over the last, as the title once did.
Frame AfterSliding(Size window, bool glide) {
    test::HeadlessApp h(window);
    Form form("Form_title");
    form.SetColor(colors::Black);
    form.SetCanvasOpaque(true);
    form.Show();
    double scale = h.app().Box().scale;
    Picture first = FramedCard(scale), second = FramedCard(scale);
    auto step = [&](const Picture& card, Point at) {
        if (glide) {
            form.GlideOnCanvas(card, at);
        } else {
            form.DrawOnCanvas([&](cairo_t* cr) { card.Draw(cr, at.x, at.y); });
        }
        h.app().Repaint();
    };
    for (int x = 100; x <= 140; ++x) {
        if (glide && x > 120 && x < 130) continue;
        step(first, {x, 200});
    }
    for (int y = 260; y >= 215; --y) step(second, {120, y});
    Frame shown = CopyOf(h.display().FrameSurface());
    // Drawn again whole (the window uncovered), the screen is the same.
    EXPECT_EQ(CopyOf(h.app().Frame()).px, shown.px);
    return shown;
}

TEST(ScaleTest, AGlidingCardLeavesWhatDrawingEveryStepLeft) {
    for (Size window : {Size{1920, 1080}, Size{1024, 768}, Size{800, 600}, Size{640, 480}}) {
        Frame glided = AfterSliding(window, true), drawn = AfterSliding(window, false);
        ASSERT_EQ(glided.px.size(), drawn.px.size());
        int differ = 0;
        for (size_t i = 0; i < glided.px.size(); ++i) differ += (glided.px[i] & 0xFFFFFF) != (drawn.px[i] & 0xFFFFFF);
        EXPECT_EQ(differ, 0) << window.w << " x " << window.h;
        // The trail is there: the red edge reaches back to where the first card began, and
        // the second card's bottom edge down to where it began.
        Letterbox box = FitDesign(window.w, window.h);
        auto at = [&](int x, int y) { return glided.At(box.x + static_cast<int>(x * box.scale), box.y + static_cast<int>(y * box.scale)) & 0xFFFFFF; };
        EXPECT_EQ(at(102, 220), 0xC81E1Eu);
        EXPECT_EQ(at(150, 290), 0xC81E1Eu);
        EXPECT_EQ(at(99, 220), 0u);
    }
}

// The longest run of rows, in the first two inked columns at or right of `fromX`, that all have ink.
int FirstStem(const Frame& f, int fromX, int top, int rows) {
    int first = -1;
    for (int x = fromX; x < f.w && first < 0; ++x)
        for (int y = top; y < top + rows; ++y)
            if ((f.At(x, y) & 0xFF) > 96) first = x;
    if (first < 0) return 0;
    int best = 0, run = 0;
    for (int y = top; y < top + rows; ++y) {
        bool ink = (f.At(first, y) & 0xFF) > 64 || (f.At(first + 1, y) & 0xFF) > 64;
        run = ink ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// A small caption keeps its letters whole wherever it stands on a scaled screen: the E of
// "Ekran" keeps its stem (it lost it at 1024 x 768, drawn from a bitmap made for another size).
TEST(ScaleTest, SmallCaptionsKeepTheirLettersWhole) {
    for (Size window : {Size{800, 600}, Size{1024, 768}, Size{1280, 1024}}) {
        for (int x = 270; x <= 290; x += 2) {
            test::HeadlessApp h(window);
            Form form("Form_test");
            form.SetColor(colors::Black);
            GroupBox* box = form.Add<GroupBox>("Box_test", Rect{x, 100, 133, 46});
            box->SetFont(Font{"Tahoma", 12, false, colors::White});
            box->SetCaption("Ekran");
            form.Show();
            Frame f = CopyOf(h.app().Frame());
            Letterbox b = FitDesign(window.w, window.h);
            // Right of where the frame's line stops short of the caption.
            int left = b.x + static_cast<int>(std::floor((x + 6) * b.scale)) + 1, top = b.y + static_cast<int>(100 * b.scale);
            // The capital is about three quarters of the 12-pixel font.
            EXPECT_GE(FirstStem(f, left, top, static_cast<int>(16 * b.scale)), static_cast<int>(7 * b.scale))
                << window.w << " x " << window.h << ", box at " << x;
        }
    }
}

}  // namespace
}  // namespace numi

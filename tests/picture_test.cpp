/*
 * Tests how picture files become pixels and how forms use the result. Small drawings, hand-built
 * byte strings and fixture files go through Picture::Load, Picture::Decode or ReadIcon, and most
 * pixel checks read the decoded surface back through PixelAt. Damaged input must end in an
 * exception that names the file. Later tests put pictures on forms, to see what is painted beneath
 * them and at which moment a file is decoded. The last test needs no picture: it maps window
 * points to design points.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>

#include "../tools/assetgen/image_files.h"
#include "formats/icon_reader.h"
#include "harness.h"
#include "toolkit/buttons.h"
#include "toolkit/display.h"
#include "toolkit/image.h"
#include "toolkit/errors.h"
#include "toolkit/form.h"
#include "toolkit/picture.h"

namespace numi {
namespace {

// The flush brings pending cairo drawing into memory before the bytes are read. The stride counts
// bytes, so the row is found before the cast to 32-bit pixels. The value is ARGB with colours
// already multiplied by alpha; x and y must lie inside the picture, as nothing checks them.
uint32_t PixelAt(const Picture& p, int x, int y) {
    cairo_surface_flush(p.Surface());
    auto* row = cairo_image_surface_get_data(p.Surface()) + y * cairo_image_surface_get_stride(p.Surface());
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// A soft-edged disc: the half-covered pixels on its rim are what older decoders turn hard.
cairo_surface_t* SoftDisc() {
    // A new ARGB32 surface starts fully see-through, and the disc reaches only from 5.5 to 26.5,
    // so the corners stay 0. The caller must destroy the surface.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.9, 0.2, 0.1);
    cairo_arc(cr, 16, 16, 10.5, 0, 6.2832);
    cairo_fill(cr);
    cairo_destroy(cr);
    return s;
}

TEST(PictureTest, IconsKeepTheirFullAlphaWhateverTheFileIsCalled) {
    test::TempDir dir;
    cairo_surface_t* disc = SoftDisc();
    // The name ends in .numi, so the kind Icon expected below can only come from the bytes.
    assetgen::WriteIcon32(disc, dir.path() / "7.numi");
    Picture p = Picture::Load(dir.path() / "7.numi");
    EXPECT_EQ(p.kind(), Picture::Kind::Icon);
    ASSERT_EQ(p.Width(), 32);
    int partial = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t want = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(disc) + y * cairo_image_surface_get_stride(disc))[x];
            uint32_t got = PixelAt(p, x, y);
            uint32_t a = got >> 24;
            if (a > 0 && a < 255) ++partial;
            EXPECT_NEAR(static_cast<int>(a), static_cast<int>(want >> 24), 1) << x << "," << y;
        }
    // Shows that the disc really had a soft rim; without such pixels the alpha comparison would
    // prove little.
    EXPECT_GT(partial, 10);
    EXPECT_EQ(PixelAt(p, 0, 0), 0u);
    cairo_surface_destroy(disc);
}

// A 2 x 2 icon of 24 bits whose mask makes the top-left pixel see-through.
std::string MaskedIcon24() {
    // Icon header in little-endian pairs: reserved 0, type 1, one image. The length is given
    // because the text holds zero bytes, which would otherwise end it.
    std::string b("\0\0\1\0\1\0", 6);
    std::string dib;
    auto u32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [](std::string& s, uint16_t v) { s.push_back(static_cast<char>(v)), s.push_back(static_cast<char>(v >> 8)); };
    // The height is 4 for a picture of 2 rows, because an icon counts its colour rows and mask
    // rows together. These fields take 16 bytes, and the 24 zeros after them fill the header to
    // the 40 it declares.
    u32(dib, 40), u32(dib, 2), u32(dib, 4), u16(dib, 1), u16(dib, 24);
    dib.append(24, '\0');
    // Colour rows, bottom first, each padded to 4 bytes: blue, green / red, white.
    dib += std::string("\xFF\0\0\0\xFF\0\0\0", 8);
    // Each pixel is stored blue, green, red, so 00 00 FF is red. Two pixels take 6 bytes and the
    // last two are padding.
    dib += std::string("\0\0\xFF\xFF\xFF\xFF\0\0", 8);
    // Mask rows, bottom first: nothing, then the left pixel.
    dib += std::string("\0\0\0\0", 4);
    // The highest bit stands for the leftmost pixel, and a set bit means see-through.
    dib += std::string("\x80\0\0\0", 4);
    b.push_back(2), b.push_back(2), b.push_back(0), b.push_back(0);
    // The image data starts at 22: 6 bytes of header and 16 of this one directory entry.
    u16(b, 1), u16(b, 24), u32(b, static_cast<uint32_t>(dib.size())), u32(b, 22);
    return b + dib;
}

TEST(PictureTest, OlderIconsUseTheirMask) {
    // The decoded pixels run from the top row down, the reverse of the file, so index 0 is the
    // top-left pixel. Being masked, it must lose its colour as well as its alpha.
    IconImage icon = ReadIcon(MaskedIcon24());
    ASSERT_TRUE(icon.pixels);
    EXPECT_EQ(icon.pixels->argb[0], 0u);            // masked red
    EXPECT_EQ(icon.pixels->argb[1], 0xFFFFFFFFu);   // white
    EXPECT_EQ(icon.pixels->argb[2], 0xFF0000FFu);   // blue
    EXPECT_EQ(icon.pixels->argb[3], 0xFF00FF00u);   // green
}

TEST(PictureTest, BadPicturesRaiseToolkitErrorsNamingTheFile) {
    test::TempDir dir;
    test::WriteFile(dir.path() / "tlo1.numi", "this is not a picture");
    // 30 bytes keep the 22 before the image data and only 8 of its 40-byte header.
    test::WriteFile(dir.path() / "cut.numi", MaskedIcon24().substr(0, 30));
    for (const char* name : {"tlo1.numi", "cut.numi", "missing.numi"}) {
        try {
            Picture::Load(dir.path() / name);
            ADD_FAILURE() << name << " loaded";
        } catch (const ToolkitError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

std::string JpegOf(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 20, 200, 40));
    // The encoder writes into this fixed buffer, so the JPEG must fit in 64 KiB. The position
    // after saving is the number of bytes written, and it has to be read before the stream is
    // closed.
    std::string out(64 * 1024, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(IMG_SaveJPG_RW(s, rw, 0, 90), 0) << IMG_GetError();
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// An icon whose one image is a PNG, as newer icon editors write them.
std::string IconAroundPng(const std::string& png) {
    std::string b("\0\0\1\0\1\0", 6);
    // The directory entry states 32 x 32 pixels, one plane and 32 bits, so it matches only a PNG
    // of that size. The loop then adds the PNG's length and its offset, 22.
    b += std::string("\x20\x20\0\0\1\0\x20\0", 8);
    for (uint32_t v : {static_cast<uint32_t>(png.size()), 22u})
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    return b + png;
}

// PNG stores its numbers highest byte first: 100000 becomes 00 01 86 A0. The four bytes are
// overwritten in place, so the string must already reach past them.
void PutBe32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

TEST(PictureTest, PngsJpegsAndPngIconsDecodeExactly) {
    cairo_surface_t* disc = SoftDisc();
    std::string png = test::PngOf(disc);
    Picture fromPng = Picture::Decode(png, "disc.png");
    Picture fromIcon = Picture::Decode(IconAroundPng(png), "disc.ico");
    EXPECT_EQ(fromPng.kind(), Picture::Kind::Png);
    EXPECT_EQ(fromIcon.kind(), Picture::Kind::Icon);
    // Every pixel must match exactly, the soft rim included. PNG keeps colours unmultiplied, so
    // decoding has to multiply them by alpha again to arrive at cairo's values.
    for (const Picture* p : {&fromPng, &fromIcon}) {
        ASSERT_EQ(p->Width(), 32);
        ASSERT_EQ(p->Height(), 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint32_t want = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(disc) + y * cairo_image_surface_get_stride(disc))[x];
                ASSERT_EQ(PixelAt(*p, x, y), want) << x << "," << y;
            }
    }
    cairo_surface_destroy(disc);

    // An opaque PNG (RGB, no alpha) comes out opaque.
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 2);
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    Picture opaque = Picture::Decode(test::PngOf(rgb), "blue.png");
    cairo_surface_destroy(rgb);
    EXPECT_EQ(PixelAt(opaque, 2, 1), 0xFF0000FFu);

    Picture jpeg = Picture::Decode(JpegOf(16, 8), "green.jpg");
    EXPECT_EQ(jpeg.kind(), Picture::Kind::Jpeg);
    EXPECT_EQ(jpeg.Width(), 16);
    uint32_t px = PixelAt(jpeg, 5, 5);
    EXPECT_EQ(px >> 24, 0xFFu);
    // JPEG is lossy, so green may differ a little from the 200 that was drawn, while alpha must be
    // exactly full.
    EXPECT_NEAR(static_cast<int>((px >> 8) & 0xFF), 200, 8);
}

// Damaged pictures, the ones found by fuzzing among them, are turned away within moments, with the
// file's name and the reason.
TEST(PictureTest, DamagedPicturesFailFastAndSayWhy) {
    cairo_surface_t* disc = SoftDisc();
    const std::string png = test::PngOf(disc);
    cairo_surface_destroy(disc);
    const std::string jpeg = JpegOf(64, 64);
    std::string hugePng = png;
    // The width sits at 16: 8 bytes of signature, 4 of chunk length and 4 of chunk type come
    // first.
    PutBe32(hugePng, 16, 100000);  // IHDR width (its checksum no longer matters: turned away first)
    std::string longChunk = png;
    // IHDR ends at 33: 8 of signature, 4 of length, 4 of type, 13 of data and 4 of checksum. The
    // next chunk's length field starts there.
    PutBe32(longChunk, 33, 0x7FFFFFF0);  // the chunk after IHDR
    std::string badCrc = png;
    badCrc[29] ^= 1;  // IHDR checksum
    std::string hugeJpeg = jpeg;
    size_t sof = hugeJpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // After the marker come 2 bytes of length and 1 of precision, so the height is at 5 and 6;
    // 0x7F7F is 32639.
    hugeJpeg[sof + 5] = hugeJpeg[sof + 6] = '\x7F';  // 32639 rows
    // The end marker is taken off so that more scans can follow. Everything from the first scan
    // onward is repeated 70 times, which makes 71 scans, and then the marker is put back.
    std::string manyScans = jpeg.substr(0, jpeg.size() - 2);
    size_t sos = manyScans.find("\xFF\xDA");
    std::string scan = manyScans.substr(sos);
    for (int i = 0; i < 70; ++i) manyScans += scan;
    manyScans += "\xFF\xD9";
    // The pixel data offset is 0x36, or 54: 14 bytes of file header and the 40 (0x28) of the
    // header that follows.
    std::string wideBmp("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18);
    wideBmp += std::string("\x01\x00\x10\x00\x01\0\0\0\x01\0\x18\0", 12) + std::string(100, '\0');  // 1048577 x 1

    // Empty bytes mean that the name is a fixture file on disk. The reason is a part of the
    // expected text, not the whole. Cutting 12 bytes for no-end.png removes exactly the closing
    // IEND chunk: length, type and checksum, with no data.
    const struct {
        std::string name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"png-bad-chunk-length-hangs.png", "", "chunk"},
        {"bmp-giant-height-slow.bmp", "", "size"},
        {"bmp-giant-height-1bit-slow.bmp", "", "size"},
        {"cut.png", png.substr(0, png.size() / 2), "chunk"},
        {"no-end.png", png.substr(0, png.size() - 12), "cut short"},
        {"huge.png", hugePng, "size"},
        {"long-chunk.png", longChunk, "chunk"},
        {"bad-crc.png", badCrc, "PNG"},
        {"huge.jpg", hugeJpeg, "size"},
        {"cut.jpg", jpeg.substr(0, 200), "JPEG"},
        {"scans.jpg", manyScans, "scans"},
        {"wide.bmp", wideBmp, "size"},
        {"cut.bmp", test::ReadFile(std::filesystem::path(NUMI_FIXTURES_DIR) / "bmp-giant-height-slow.bmp").substr(0, 40), "header"},
        {"icon-of-a-cut-png.ico", IconAroundPng(png.substr(0, 60)), "cut short"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        std::filesystem::path path = c.bytes.empty() ? std::filesystem::path(NUMI_FIXTURES_DIR) / c.name : dir.path() / c.name;
        if (!c.bytes.empty()) test::WriteFile(path, c.bytes);
        auto start = std::chrono::steady_clock::now();
        // Only PictureError is caught, so another kind of exception fails the test.
        try {
            Picture::Load(path);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const PictureError& e) {
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            EXPECT_EQ(e.file(), path.string());
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.name << ": " << e.reason();
        }
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // The time covers reading the file as well as refusing it. A decoder that worked through
        // the claimed size before giving up could overrun it.
        EXPECT_LT(ms, 100) << c.name;
    }
}

// A 24-bit bitmap of side x side pixels: magenta, with a blue square in the middle half.
Picture MagentaWithBlueSquare(const std::filesystem::path& file, int side) {
    // With side 4 the blue covers pixels 1 and 2 each way, with side 8 pixels 2 to 5, so the
    // corner that decides the see-through colour stays magenta.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, side / 4, side / 4, side / 2, side / 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    assetgen::WriteBmp24(s, file);
    cairo_surface_destroy(s);
    return Picture::Load(file);
}

TEST(PictureTest, BitmapGlyphsLoseTheirCornerColour) {
    test::TempDir dir;
    Picture p = MagentaWithBlueSquare(dir.path() / "glyph.numi", 4);
    EXPECT_EQ(p.kind(), Picture::Kind::Bitmap);
    // The loaded bitmap still shows its corner colour; only the keyed picture made from it drops
    // it.
    EXPECT_EQ(PixelAt(p, 0, 0), 0xFFFF00FFu);
    Picture keyed = p.WithCornerColourTransparent();
    EXPECT_EQ(PixelAt(keyed, 0, 0), 0u);
    EXPECT_EQ(PixelAt(keyed, 1, 1), 0xFF0000FFu);
}

// A picture over the whole form hides the form's colour, which is then not drawn beneath it: only
// a picture with nothing see-through may hide it, and only over the whole form.
TEST(PictureTest, OnlyAPictureWithNothingSeeThroughHidesTheFormsColour) {
    test::HeadlessApp h;
    test::TempDir dir;
    Picture bitmap = MagentaWithBlueSquare(dir.path() / "square.numi", 8);
    // Blue on the right half, nothing on the left.
    cairo_surface_t* half = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(half);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 4, 0, 4, 8);
    cairo_fill(cr);
    cairo_destroy(cr);
    const struct {
        const char* what;
        Picture picture;
        bool opaque;
    } cases[] = {
        {"JPEG", Picture::Decode(JpegOf(16, 8), "green.jpg"), true},
        {"24-bit bitmap", bitmap, true},
        {"bitmap without its corner colour", bitmap.WithCornerColourTransparent(), false},
        {"PNG half see-through", Picture::Decode(test::PngOf(half), "half.png"), false},
        {"drawn by the program", Picture::Drawn(8, 8, 1.0, [](cairo_t*) {}), true},
    };
    cairo_surface_destroy(half);
    const Color kRed{255, 0, 0, 255};
    for (const auto& c : cases) {
        EXPECT_EQ(c.picture.Opaque(), c.opaque) << c.what;
        // The picture covers the whole form first, then only its left half. In the second case the
        // form's colour has to appear beside it even when the picture is opaque.
        for (int width : {kDesignWidth, kDesignWidth / 2}) {
            Form form("Form_cover");
            form.SetColor(kRed);
            Image* image = form.Add<Image>("Image_cover", Rect{0, 0, width, kDesignHeight});
            image->SetStretch(true);
            image->SetPicture(c.picture);
            // What the frame held before: white.
            cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kDesignWidth, kDesignHeight);
            cairo_t* fcr = cairo_create(frame);
            // White is neither the form's red nor a colour in these pictures, so a spot that
            // nobody painted shows up.
            cairo_set_source_rgb(fcr, 1, 1, 1);
            cairo_paint(fcr);
            form.Paint(fcr);
            cairo_destroy(fcr);
            cairo_surface_flush(frame);
            // The top byte of an RGB24 pixel is unused and may hold anything, so it is masked off
            // before comparing.
            auto at = [&](int x, int y) {
                return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(frame) + y * cairo_image_surface_get_stride(frame))[x] &
                       0xFFFFFFu;
            };
            // The picture's left edge (see-through in two of them), and beside a half-wide picture.
            if (c.opaque) {
                EXPECT_NE(at(10, 10), 0xFF0000u) << c.what << " at " << width;
                EXPECT_NE(at(10, 10), 0xFFFFFFu) << c.what << " at " << width;
            } else {
                // Stretched from 8 pixels to the full form, one source pixel is about 100 x 75, so
                // the point 10,10 falls in the top-left one. That pixel is see-through here, and
                // the red must have been drawn beneath it.
                EXPECT_EQ(at(10, 10), 0xFF0000u) << c.what << " at " << width;
            }
            if (width < kDesignWidth) {
                EXPECT_EQ(at(kDesignWidth - 10, 300), 0xFF0000u) << c.what;
            }
            cairo_surface_destroy(frame);
        }
    }
}

// The screens are all made at start-up; a file given to one of them is decoded only when that
// screen is first shown (a damaged one is noticed then), and at once on a screen shown before.
TEST(PictureTest, AFormDecodesItsPicturesWhenItIsFirstShown) {
    test::HeadlessApp h;
    test::TempDir dir;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 24, 14);
    assetgen::WriteBmp24(s, dir.path() / "wide.numi");
    cairo_surface_destroy(s);
    test::WriteFile(dir.path() / "damaged.numi", "BM not really a bitmap");
    std::vector<std::string> failed;
    // The watcher holds a reference to the local list, which is why it is taken away again at the
    // end of the test.
    WatchPictureFailures([&](const PictureError& e) { failed.push_back(e.what()); });

    Form form("Form_test");
    auto* image = form.Add<Image>("Image1", Rect{5, 5, 10, 10});
    image->SetAutoSize(true);
    image->LoadPicture(dir.path() / "wide.numi");
    form.Add<Image>("Image2", Rect{0, 0, 10, 10})->LoadPicture(dir.path() / "damaged.numi");
    form.Add<SpeedButton>("Btn1", Rect{0, 20, 40, 40})->LoadGlyph(dir.path() / "damaged.numi");
    // Nothing has been decoded yet: the damaged files raise no report, and the self-sizing image
    // keeps the width 10 it was given.
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(image->Width(), 10);

    form.Show();
    // One report for the image and one for the button: the same damaged file counts once for each
    // control that uses it.
    EXPECT_EQ(failed.size(), 2u);
    // Sized by its picture before anything measures or draws the screen.
    EXPECT_EQ(image->Width(), 24);
    EXPECT_EQ(image->Height(), 14);

    form.Hide();
    form.Add<Image>("Image3", Rect{0, 0, 10, 10})->LoadPicture(dir.path() / "damaged.numi");
    // Hiding the form does not bring the waiting back: it has been shown once, so the file is
    // decoded during the call.
    EXPECT_EQ(failed.size(), 3u);

    // Asked for, a picture not yet decoded is decoded then, whether its screen was shown or not.
    Form other("Form_other");
    auto* late = other.Add<Image>("Image1", Rect{0, 0, 10, 10});
    late->LoadPicture(dir.path() / "wide.numi");
    // This form is never shown, so asking for the picture is what decodes it.
    EXPECT_EQ(late->GetPicture().Width(), 24);

    // Decoded aside: taken when the screen is shown again, sized as a loaded one; a damaged file
    // leaves the image empty and is not the screen's failure to report.
    form.Hide();
    auto* aside = form.Add<Image>("Image4", Rect{1, 1, 5, 5});
    aside->SetAutoSize(true);
    aside->SetPicture(Picture::LoadAside(dir.path() / "wide.numi"));
    auto* damagedAside = form.Add<Image>("Image5", Rect{1, 1, 5, 5});
    damagedAside->SetPicture(Picture::LoadAside(dir.path() / "damaged.numi"));
    form.Show();
    EXPECT_EQ(aside->Width(), 24);
    EXPECT_EQ(aside->GetPicture().Height(), 14);
    // The failed picture is empty and no longer a placeholder once the form is shown, and the
    // count of failures stays at 3.
    EXPECT_TRUE(damagedAside->GetPicture().Empty());
    EXPECT_FALSE(damagedAside->GetPicture().Placeholder());
    EXPECT_EQ(failed.size(), 3u);
    WatchPictureFailures(nullptr);
}

// The scale is the smaller of the two ratios and the spare room is split evenly. For 1280 x 720 it
// is 1.2, the design is 960 wide and each bar 160: x 159 is outside, 160 gives 0, 1119 gives 799
// and 1120 is outside. For 1024 x 1024 it is 1.28, with bars of 128 above and below.
TEST(LetterboxTest, DesignIsScaledCentredAndBarsIgnored) {
    const struct {
        int winW, winH, x, y;
        bool inside;
        int dx, dy;
    } cases[] = {
        {800, 600, 0, 0, true, 0, 0},       {800, 600, 799, 599, true, 799, 599},
        {1280, 720, 159, 300, false, 0, 0}, {1280, 720, 160, 0, true, 0, 0},
        {1280, 720, 1119, 719, true, 799, 599}, {1280, 720, 1120, 300, false, 0, 0},
        {1024, 1024, 512, 127, false, 0, 0}, {1024, 1024, 512, 128, true, 400, 0},
        {1600, 1200, 800, 600, true, 400, 300},
    };
    for (const auto& c : cases) {
        auto p = WindowToDesign(FitDesign(c.winW, c.winH), c.x, c.y);
        EXPECT_EQ(p.has_value(), c.inside) << c.winW << "x" << c.winH << " at " << c.x << "," << c.y;
        // A point on a bar has no design position, so its dx and dy are fillers and are not
        // compared.
        if (p && c.inside) {
            EXPECT_EQ(p->x, c.dx);
            EXPECT_EQ(p->y, c.dy);
        }
    }
}

}  // namespace
}  // namespace numi

/*
 * Turns a drawing callback, or a finished cairo surface, into a BMP, JPEG or icon file. The
 * drawing overloads first render at one or more scales, so the same callback serves the design
 * size and the finer ones. The bytes of bitmaps and icons are built in memory and saved in one go,
 * while a JPEG is written by SDL_image and then, at double resolution, read back and patched.
 * Failures that are detected end in a std::runtime_error.
 */
#include "image_files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/picture.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// Pixels per metre of a picture for a screen at 96 dots per inch (what every bitmap of ours said
// so far), and of one stored at twice its size: 192 dots per inch.
constexpr uint32_t kDesignPpm = 2835, kTwicePpm = 7559;
constexpr int kTwiceDpi = 192;
constexpr int kJpegQuality = 90;
// An icon's directory keeps a side in one byte, 0 meaning 256.
constexpr int kMaxIconSide = 256;

// Lets unique_ptr drop the cairo reference, so a rendered surface is released on the error paths
// too.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Pixels = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The drawing rendered at `scale` times its design size.
Pixels Render(int w, int h, double scale, const Drawing& draw) {
    // Rounded to the nearest pixel because a scale may be fractional, as when WriteIcon fits a
    // drawing to the largest side.
    Pixels s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(w * scale)),
                                        static_cast<int>(std::lround(h * scale))));
    // cairo hands back a surface in an error state rather than a null pointer, so the status has
    // to be asked for.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("out of memory for a picture");
    cairo_t* cr = cairo_create(s.get());
    // The callback goes on drawing in design units: at scale 2 a point at (10, 10) lands on pixel
    // (20, 20).
    cairo_scale(cr, scale, scale);
    draw(cr);
    // A cairo error sticks to its context, so one check after the whole drawing is enough. It is
    // read before the context is destroyed, and the context goes before the throw so that it isn't
    // leaked.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(std::string("a drawing failed: ") + cairo_status_to_string(status));
    cairo_surface_flush(s.get());
    return s;
}

int ScaleOf(Resolution r) { return r == Resolution::Twice ? 2 : 1; }

// Low byte first whatever the host's byte order, as BMP and icon files need: 0x1234 becomes 34 12.
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// The height is written positive, which means that the rows follow from the bottom up; both
// callers write them in that order.
void PutInfoHeader(std::string& out, int w, int h, int bpp, uint32_t imageSize, uint32_t ppm) {
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(w));
    Put32(out, static_cast<uint32_t>(h));
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(bpp));
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, ppm);
    Put32(out, ppm);
    Put32(out, 0);
    Put32(out, 0);
}

int Width(cairo_surface_t* s) { return cairo_image_surface_get_width(s); }
int Height(cairo_surface_t* s) { return cairo_image_surface_get_height(s); }

// Straight-alpha 0xAARRGGBB of one pixel of a premultiplied cairo surface.
uint32_t Pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    // The stride counts bytes, so the row is found on the byte pointer before the cast, and x then
    // steps in whole 32-bit pixels.
    return numi::Unpremultiply(reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x]);
}

// Replaces an existing file. A path that can't be opened is reported as well, since the stream
// then stays in its failed state.
void Save(const std::string& bytes, const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string Bmp24(cairo_surface_t* surface, uint32_t ppm) {
    cairo_surface_flush(surface);
    int w = Width(surface), h = Height(surface);
    // Rows are padded to a multiple of four bytes: 97 pixels take 291 bytes and are stored in 292.
    uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    uint32_t imageSize = stride * h;
    std::string out = "BM";
    Put32(out, 14 + 40 + imageSize);
    Put32(out, 0);
    Put32(out, 14 + 40);
    PutInfoHeader(out, w, h, 24, imageSize, ppm);
    for (int y = h - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < w; ++x) {
            uint32_t p = Pixel(surface, x, y);
            // Pictures are opaque; what was see-through in the drawing becomes black.
            uint32_t a = p >> 24;
            auto c = [a](uint32_t v) { return static_cast<char>(v * a / 255); };
            out.push_back(c(p & 0xFF));
            out.push_back(c((p >> 8) & 0xFF));
            out.push_back(c((p >> 16) & 0xFF));
        }
        // Fills the row up to its stride, measured from where this row began, because the headers
        // before it need not end on a multiple of four.
        out.append(stride - (out.size() - start), '\0');
    }
    return out;
}

// The layout frame as a classic 32-bit image with its mask, readable by anything that reads icons.
std::string IconDib(cairo_surface_t* surface) {
    int w = Width(surface), h = Height(surface);
    // One bit per pixel, rounded up to whole 32-bit words: a width of 46 needs two words, 8 bytes.
    uint32_t maskStride = ((static_cast<uint32_t>(w) + 31) / 32) * 4;
    std::string out;
    // The height is doubled because an icon's header counts the colour rows and the mask rows
    // together.
    PutInfoHeader(out, w, h * 2, 32, static_cast<uint32_t>(w) * h * 4 + maskStride * h, kDesignPpm);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) Put32(out, Pixel(surface, x, y));
    for (int y = h - 1; y >= 0; --y) {
        std::string row(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if ((Pixel(surface, x, y) >> 24) == 0) row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> (x % 8));
        out += row;
    }
    return out;
}

// The finer frames as PNG, which icons may hold: a 128 x 128 frame takes a tenth of its size as
// raw pixels.
std::string IconPng(cairo_surface_t* surface) {
    std::string out;
    // Captures nothing, so that it converts to the plain function pointer cairo expects; the
    // string travels through the closure argument instead.
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface, append, &out) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot encode an icon frame");
    return out;
}

std::string Icon(const std::vector<cairo_surface_t*>& frames) {
    std::string out, images;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(frames.size()));
    // Offset of the first image, just past the 6-byte header and one 16-byte entry per frame: 54
    // for three frames. It then grows by each image's size, so images must be joined in the same
    // order as their entries.
    uint32_t at = 6 + 16 * static_cast<uint32_t>(frames.size());
    for (cairo_surface_t* frame : frames) {
        cairo_surface_flush(frame);
        int w = Width(frame), h = Height(frame);
        if (w > kMaxIconSide || h > kMaxIconSide) throw std::runtime_error("an icon is at most 256 pixels wide");
        // Only the first frame is stored as raw pixels, so callers must put the layout size at the
        // front.
        std::string image = frame == frames.front() ? IconDib(frame) : IconPng(frame);
        out.push_back(static_cast<char>(w == kMaxIconSide ? 0 : w));
        out.push_back(static_cast<char>(h == kMaxIconSide ? 0 : h));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<uint32_t>(image.size()));
        Put32(out, at);
        at += static_cast<uint32_t>(image.size());
        images += image;
    }
    return out + images;
}

void SaveJpeg(cairo_surface_t* surface, const fs::path& path, Resolution resolution) {
    cairo_surface_flush(surface);
    // The SDL surface borrows cairo's pixels without copying them, so the cairo surface has to
    // outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(surface), Width(surface),
                                                        Height(surface), 32, cairo_image_surface_get_stride(surface),
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) throw std::runtime_error("cannot convert a picture for " + path.string());
    int rc = IMG_SaveJPG(s, path.c_str(), kJpegQuality);
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
    if (resolution == Resolution::Design) return;
    // The encoder writes its JFIF segment first with no unit (an aspect ratio only); the program
    // reads "twice its size" from a density in dots per inch there.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fixed offsets patched below hold only if the JFIF segment comes directly after the start
    // marker; 18 bytes reach to the end of both densities.
    if (bytes.size() < 18 || bytes.compare(0, 4, "\xFF\xD8\xFF\xE0") != 0 || bytes.compare(6, 5, std::string("JFIF\0", 5)) != 0)
        throw std::runtime_error("the JPEG encoder wrote no JFIF segment first in " + path.string());
    // Unit 1 means dots per inch. The two densities follow, high byte first, so 192 is stored as
    // 00 C0.
    bytes[13] = 1;
    for (size_t at : {14, 16}) {
        bytes[at] = static_cast<char>(kTwiceDpi >> 8);
        bytes[at + 1] = static_cast<char>(kTwiceDpi & 0xFF);
    }
    Save(bytes, path);
}

}  // namespace

void WriteBmp24(int w, int h, const fs::path& path, const Drawing& draw, Resolution resolution) {
    // The temporary surface lives until the end of the full statement, so the raw pointer stays
    // valid while the file is built.
    Save(Bmp24(Render(w, h, ScaleOf(resolution), draw).get(), resolution == Resolution::Twice ? kTwicePpm : kDesignPpm),
         path);
}

void WriteJpeg(int w, int h, const fs::path& path, const Drawing& draw, Resolution resolution) {
    SaveJpeg(Render(w, h, ScaleOf(resolution), draw).get(), path, resolution);
}

void WriteIcon(int w, int h, const fs::path& path, const Drawing& draw, IconFrames sizes) {
    std::vector<Pixels> frames;
    // Design size comes first, as Icon needs. Scales that would pass 256 are left out: 115 x 121
    // gets frames at 1 and 2 but not at 4.
    for (int scale : {1, 2, 4})
        if (w * scale <= kMaxIconSide && h * scale <= kMaxIconSide) frames.push_back(Render(w, h, scale, draw));
    if (sizes == IconFrames::UpToLargest && !frames.empty()) {
        // Fits the longer side to 256 and keeps the proportions. The frame is added only if it is
        // wider than the last one: 32 x 32 has reached 128 and gains a frame of 256.
        double scale = double(kMaxIconSide) / std::max(w, h);
        if (std::lround(w * scale) > Width(frames.back().get())) frames.push_back(Render(w, h, scale, draw));
    }
    if (frames.empty()) throw std::runtime_error("an icon is at most 256 pixels wide: " + path.string());
    // The program lays an icon out at its frame nearest 32 pixels wide: a picture so narrow that
    // its double is nearer would be laid out twice too large.
    for (const Pixels& f : frames)
        if (std::abs(Width(f.get()) - 32) < std::abs(w - 32))
            throw std::runtime_error("an icon " + std::to_string(w) + " pixels wide would be laid out at its larger frame: " +
                                     path.string());
    // Borrowed pointers only; frames keeps ownership and must stay alive until the icon is saved.
    std::vector<cairo_surface_t*> surfaces;
    for (const Pixels& f : frames) surfaces.push_back(f.get());
    Save(Icon(surfaces), path);
}

void WriteBmp24(cairo_surface_t* surface, const fs::path& path) { Save(Bmp24(surface, kDesignPpm), path); }

// A single frame, thus stored as raw pixels with a mask. Sides above 256 are refused in Icon, but
// the layout width check of WriteIcon isn't applied here.
void WriteIcon32(cairo_surface_t* surface, const fs::path& path) { Save(Icon({surface}), path); }

}  // namespace assetgen

#include "image_files.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {
namespace {

void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

void PutInfoHeader(std::string& out, int w, int h, int bpp, uint32_t imageSize) {
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(w));
    Put32(out, static_cast<uint32_t>(h));
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(bpp));
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
}

// Straight-alpha 0xAARRGGBB of one pixel of a premultiplied cairo surface.
uint32_t Pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    uint32_t p = reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x];
    uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    auto un = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
    return a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
}

void Save(const std::string& bytes, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteBmp24(cairo_surface_t* surface, const std::filesystem::path& path) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    uint32_t imageSize = stride * h;
    std::string out = "BM";
    Put32(out, 14 + 40 + imageSize);
    Put32(out, 0);
    Put32(out, 14 + 40);
    PutInfoHeader(out, w, h, 24, imageSize);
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
        out.append(stride - (out.size() - start), '\0');
    }
    Save(out, path);
}

void WriteIcon32(cairo_surface_t* surface, const std::filesystem::path& path) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (w > 256 || h > 256) throw std::runtime_error("an icon is at most 256 pixels wide");
    uint32_t maskStride = ((static_cast<uint32_t>(w) + 31) / 32) * 4;
    uint32_t imageSize = static_cast<uint32_t>(w) * h * 4 + maskStride * h;
    std::string out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.push_back(static_cast<char>(w == 256 ? 0 : w));
    out.push_back(static_cast<char>(h == 256 ? 0 : h));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 40 + imageSize);
    Put32(out, 6 + 16);
    PutInfoHeader(out, w, h * 2, 32, imageSize);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) Put32(out, Pixel(surface, x, y));
    for (int y = h - 1; y >= 0; --y) {
        std::vector<unsigned char> row(maskStride, 0);
        for (int x = 0; x < w; ++x)
            if ((Pixel(surface, x, y) >> 24) == 0) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        out.append(reinterpret_cast<const char*>(row.data()), row.size());
    }
    Save(out, path);
}

}  // namespace assetgen

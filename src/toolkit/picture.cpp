#include "toolkit/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "formats/icon_reader.h"
#include "formats/metafile.h"
#include "platform/files.h"
#include "toolkit/drawing.h"
#include "toolkit/errors.h"

namespace numi {
namespace {

uint32_t Premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    uint32_t r = ((argb >> 16) & 0xFF) * a / 255, g = ((argb >> 8) & 0xFF) * a / 255, b = (argb & 0xFF) * a / 255;
    return a << 24 | r << 16 | g << 8 | b;
}

cairo_surface_t* NewSurface(int w, int h, cairo_format_t format = CAIRO_FORMAT_ARGB32) {
    cairo_surface_t* s = cairo_image_surface_create(format, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw ToolkitError("Out of memory for a picture");
    }
    return s;
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Every check below throws std::runtime_error with the reason; Decode names the file.
[[noreturn]] void Reject(const std::string& reason) { throw std::runtime_error(reason); }

uint32_t Le16(std::string_view b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t Le32(std::string_view b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
uint32_t Be16(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 8 | static_cast<uint8_t>(b[at + 1]);
}
uint32_t Be32(std::string_view b, size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

void CheckSize(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) Reject("the picture has no size");
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        Reject("the picture claims a size of " + std::to_string(width) + " x " + std::to_string(height) +
               ", more than this program draws");
}

// The headers of a Windows bitmap, and the pixel rows an uncompressed one needs, against the file.
// Returns whether its depth leaves no room for see-through pixels.
bool CheckBitmap(std::string_view b) {
    if (b.size() < 26) Reject("the bitmap is cut short");
    uint32_t pixelsAt = Le32(b, 10);
    uint32_t headerSize = Le32(b, 14);
    if (headerSize < 12 || headerSize > b.size() - 14) Reject("the bitmap header is damaged");
    int64_t width, height;
    uint32_t bpp, compression = 0;
    if (headerSize == 12) {
        width = Le16(b, 18), height = Le16(b, 20), bpp = Le16(b, 24);
    } else {
        if (headerSize < 16) Reject("the bitmap header is damaged");
        width = static_cast<int32_t>(Le32(b, 18));
        height = static_cast<int32_t>(Le32(b, 22));
        bpp = Le16(b, 28);
        if (headerSize >= 20) compression = Le32(b, 30);
    }
    if (height < 0) height = -height;  // rows stored top first
    CheckSize(width, height);
    if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        Reject("the bitmap has an unknown colour depth of " + std::to_string(bpp) + " bits");
    enum { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };
    if (compression != kRgb && compression != kRle8 && compression != kRle4 && compression != kBitFields &&
        compression != kAlphaBitFields)
        Reject("the bitmap is compressed in a way this program does not read");
    if (pixelsAt == 0) pixelsAt = 14 + headerSize;
    if (pixelsAt > b.size()) Reject("the bitmap is cut short");
    bool opaque = bpp <= 8 || bpp == 24;
    if (compression == kRle8 || compression == kRle4) return opaque;  // run lengths end where their data ends
    uint64_t rowBytes = (static_cast<uint64_t>(width) * bpp + 31) / 32 * 4;
    if (rowBytes * static_cast<uint64_t>(height) > b.size() - pixelsAt)
        Reject("the bitmap is cut short: " + std::to_string(width) + " x " + std::to_string(height) + " pixels need " +
               std::to_string(rowBytes * height) + " bytes, the file holds " + std::to_string(b.size() - pixelsAt));
    return opaque;
}

// Walks a JPEG's markers: every segment inside the file, a frame size within the limits before the
// first scan, and not more scans than any real encoder writes (each one is a pass over every pixel).
void CheckJpeg(std::string_view b) {
    constexpr int kMaxScans = 64;
    size_t at = 2;
    bool sized = false;
    int scans = 0;
    while (at < b.size()) {
        // Stray bytes between segments are skipped, as libjpeg does.
        while (at < b.size() && static_cast<uint8_t>(b[at]) != 0xFF) ++at;
        while (at < b.size() && static_cast<uint8_t>(b[at]) == 0xFF) ++at;  // fill bytes
        if (at >= b.size()) break;
        uint8_t marker = static_cast<uint8_t>(b[at++]);
        if (marker == 0xD9) break;                                        // end of image
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (b.size() - at < 2) break;
        uint32_t length = Be16(b, at);
        if (length < 2 || length > b.size() - at) Reject("the JPEG data is damaged: a segment runs past the end of the file");
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7) Reject("the JPEG data is damaged");
            CheckSize(Be16(b, at + 5), Be16(b, at + 3));
            sized = true;
        }
        at += length;
        if (marker != 0xDA) continue;
        if (!sized) Reject("the JPEG data is damaged: a scan comes before the picture's size");
        if (++scans > kMaxScans) Reject("the JPEG data has more scans than any real picture");
        // The coded data of the scan: it ends at the first 0xFF that is neither stuffing nor a
        // restart marker.
        while (at + 1 < b.size()) {
            uint8_t c = static_cast<uint8_t>(b[at]), next = static_cast<uint8_t>(b[at + 1]);
            if (c == 0xFF && next != 0 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) break;
            ++at;
        }
        if (at + 1 >= b.size()) break;
    }
    if (!sized || scans == 0) Reject("the JPEG data is cut short");
}

// A PNG's chunks, walked before libpng sees any of them: each inside what is left of the file, a
// valid header first, image data, and the end chunk. Returns the bytes up to the end chunk.
std::string_view CheckPng(std::string_view b) {
    size_t at = kPngSignature.size();
    bool header = false, data = false;
    while (true) {
        if (b.size() - at < 12) Reject("the PNG data is cut short");
        uint32_t length = Be32(b, at);
        std::string_view type = b.substr(at + 4, 4);
        if (length > b.size() - at - 12)
            Reject("the PNG data is damaged: a chunk of " + std::to_string(length) + " bytes, but only " +
                   std::to_string(b.size() - at - 12) + " are left");
        size_t body = at + 8;
        if (!header) {
            if (type != "IHDR" || length != 13) Reject("the PNG data is damaged: it does not start with its header");
            CheckSize(Be32(b, body), Be32(b, body + 4));
            uint8_t depth = static_cast<uint8_t>(b[body + 8]), colour = static_cast<uint8_t>(b[body + 9]);
            bool known = (colour == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
                         (colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
                         ((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16));
            if (!known) Reject("the PNG data has an unknown colour type");
            header = true;
        }
        if (type == "IDAT") data = true;
        at = body + length + 4;
        if (type == "IEND") break;
    }
    if (!data) Reject("the PNG data holds no image");
    return b.substr(0, at);
}

struct BoundedReader {
    std::string_view data;
    size_t at = 0;
};

// libpng asks for more than there is only when the data is damaged: say so instead of handing it
// bytes it did not get.
cairo_status_t ReadBounded(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<BoundedReader*>(closure);
    if (length > r->data.size() - r->at) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data.data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// A premultiplied ARGB32 surface from a PNG, whatever its colour type.
cairo_surface_t* DecodePng(std::string_view bytes) {
    BoundedReader reader{CheckPng(bytes)};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadBounded, &reader);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::string why = cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        Reject("the PNG data is damaged (" + why + ")");
    }
    if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32) return s;
    cairo_surface_t* argb = NewSurface(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return argb;
}

// Pictures of ours made at twice their layout size say so by their resolution: 192 dots per
// inch where a screen picture has 96. Any other resolution (a camera's 72, a scanner's 300) is
// a picture of one size.
constexpr int kFineDpi = 192;

bool BitmapMarkedFine(std::string_view b) {
    if (b.size() < 46 || Le32(b, 14) < 40) return false;
    uint32_t ppm = Le32(b, 38);
    return std::abs(static_cast<int>(std::lround(ppm * 0.0254)) - kFineDpi) <= 1;
}

bool JpegMarkedFine(std::string_view b) {
    // The JFIF segment follows the start marker: "JFIF\0", version, units (1 = per inch), density.
    if (b.size() < 18 || b.substr(6, 5) != std::string_view("JFIF\0", 5)) return false;
    return static_cast<uint8_t>(b[13]) == 1 && Be16(b, 14) == kFineDpi && Be16(b, 16) == kFineDpi;
}

// A bitmap's or JPEG's pixels, or nothing (IMG_GetError says why).
cairo_surface_t* DecodeRaster(std::string_view data, bool bitmap) {
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* s = bitmap ? IMG_LoadBMP_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!s) return nullptr;
    cairo_surface_t* c = nullptr;
    try {
        c = CairoFromSdl(s);
    } catch (...) {
        SDL_FreeSurface(s);
        throw;
    }
    SDL_FreeSurface(s);
    return c;
}

// Paints `from` smoothly scaled to w x h at cr's origin, the edges held rather than faded. A copy
// kept scaled and a picture drawn straight from its pixels both sample this way, so they give the
// same pixels.
void PaintScaled(cairo_t* cr, cairo_surface_t* from, int w, int h) {
    cairo_scale(cr, static_cast<double>(w) / cairo_image_surface_get_width(from),
                static_cast<double>(h) / cairo_image_surface_get_height(from));
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
}

cairo_surface_t* ScaledCopy(cairo_surface_t* from, int w, int h) {
    cairo_surface_t* out = NewSurface(w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    PaintScaled(cr, from, w, h);
    cairo_destroy(cr);
    return out;
}

// Pictures scaled to the screen, kept for the next repaint: scaling a full-screen background costs
// milliseconds, copying it a fraction of that. The cache is bounded (the least recently drawn go
// first) and forgets a picture when its last copy is gone.
class ScaledPixels {
public:
    std::shared_ptr<cairo_surface_t> Get(const std::shared_ptr<cairo_surface_t>& source, int w, int h,
                                         const std::function<cairo_surface_t*()>& make) {
        if (auto kept = Find(source, w, h)) return kept;
        std::shared_ptr<cairo_surface_t> pixels(make(), cairo_surface_destroy);
        Forget(source, w, h);  // a mark of an earlier drawing
        size_t bytes = static_cast<size_t>(w) * h * 4;
        entries_.push_back({source, w, h, pixels, bytes, clock_});
        total_ += bytes;
        Trim();
        return pixels;
    }

    // The copy kept for this picture at this size, or nothing.
    std::shared_ptr<cairo_surface_t> Find(const std::shared_ptr<cairo_surface_t>& source, int w, int h) {
        ++clock_;
        Entry* e = Lookup(source, w, h);
        if (!e) return nullptr;
        e->used = clock_;
        return e->pixels;
    }
    // Whether the picture was drawn whole at this size before (since the window took its size);
    // marks it so when not.
    bool DrawnWholeBefore(const std::shared_ptr<cairo_surface_t>& source, int w, int h) {
        if (Lookup(source, w, h)) return true;
        entries_.push_back({source, w, h, nullptr, 0, ++clock_});
        return false;
    }

    // A full-screen picture at 4K is 33 MB: a fixed limit that holds one screen's pictures at
    // 1080p makes every 4K frame decode and scale them again. The copies of another scale are
    // never drawn again once the window has its new size.
    void FitToScreen(int w, int h) {
        if (w == screenW_ && h == screenH_) return;
        screenW_ = w;
        screenH_ = h;
        entries_.clear();
        total_ = 0;
        limit_ = std::max(kLeastBytes, static_cast<size_t>(w) * static_cast<size_t>(h) * 4 * kScreensKept);
    }
    size_t Bytes() {
        Trim();
        return total_;
    }

private:
    struct Entry {
        std::weak_ptr<cairo_surface_t> source;
        int w, h;
        // None for a mark of a drawing made straight from the picture's source.
        std::shared_ptr<cairo_surface_t> pixels;
        size_t bytes;
        uint64_t used;
    };
    Entry* Lookup(const std::shared_ptr<cairo_surface_t>& source, int w, int h) {
        for (Entry& e : entries_)
            if (e.w == w && e.h == h && !e.source.owner_before(source) && !source.owner_before(e.source) && !e.source.expired())
                return &e;
        return nullptr;
    }
    void Forget(const std::shared_ptr<cairo_surface_t>& source, int w, int h) {
        if (Entry* e = Lookup(source, w, h)) {
            total_ -= e->bytes;
            entries_.erase(entries_.begin() + (e - entries_.data()));
        }
    }
    void Trim() {
        auto dead = [](const Entry& e) { return e.source.expired(); };
        for (const Entry& e : entries_)
            if (dead(e)) total_ -= e.bytes;
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
        // The newest stays even alone over the limit: it is being drawn.
        while (total_ > limit_ && entries_.size() > 1) {
            auto oldest = std::min_element(entries_.begin(), entries_.end() - 1,
                                           [](const Entry& a, const Entry& b) { return a.used < b.used; });
            total_ -= oldest->bytes;
            entries_.erase(oldest);
        }
    }
    // A screen's background and everything over it come to about two screens of pixels; the third
    // keeps the screen shown before (a menu under its exercise) for the way back.
    static constexpr size_t kScreensKept = 3;
    static constexpr size_t kLeastBytes = 24u << 20;
    size_t limit_ = kLeastBytes;
    int screenW_ = 0, screenH_ = 0;
    std::vector<Entry> entries_;
    size_t total_ = 0;
    uint64_t clock_ = 0;
};

ScaledPixels& Scaled() {
    static ScaledPixels cache;
    return cache;
}

}  // namespace

void FitScaledPicturesToScreen(int windowW, int windowH) { Scaled().FitToScreen(windowW, windowH); }

size_t ScaledPictureBytes() { return Scaled().Bytes(); }

namespace {

cairo_surface_t* KeyCornerColour(cairo_surface_t* from) {
    cairo_surface_flush(from);
    int w = cairo_image_surface_get_width(from), h = cairo_image_surface_get_height(from);
    cairo_surface_t* out = NewSurface(w, h);
    const unsigned char* src = cairo_image_surface_get_data(from);
    int srcStride = cairo_image_surface_get_stride(from);
    unsigned char* dst = cairo_image_surface_get_data(out);
    int dstStride = cairo_image_surface_get_stride(out);
    uint32_t key = reinterpret_cast<const uint32_t*>(src + (h - 1) * srcStride)[0];
    for (int y = 0; y < h; ++y) {
        auto* s = reinterpret_cast<const uint32_t*>(src + y * srcStride);
        auto* d = reinterpret_cast<uint32_t*>(dst + y * dstStride);
        for (int x = 0; x < w; ++x) d[x] = s[x] == key ? 0 : s[x];
    }
    cairo_surface_mark_dirty(out);
    return out;
}

}  // namespace

uint32_t Unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 0 || a == 255) return p;
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
}

cairo_surface_t* CairoFromSdl(SDL_Surface* surface) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) throw ToolkitError(std::string("Cannot convert a picture: ") + SDL_GetError());
    cairo_surface_t* out = NewSurface(argb->w, argb->h);
    unsigned char* dst = cairo_image_surface_get_data(out);
    int dstStride = cairo_image_surface_get_stride(out);
    bool opaque = !SDL_ISPIXELFORMAT_ALPHA(surface->format->format);
    for (int y = 0; y < argb->h; ++y) {
        auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        auto* d = reinterpret_cast<uint32_t*>(dst + y * dstStride);
        for (int x = 0; x < argb->w; ++x) d[x] = opaque ? (src[x] | 0xFF000000u) : Premultiply(src[x]);
    }
    SDL_FreeSurface(argb);
    cairo_surface_mark_dirty(out);
    return out;
}

Picture Picture::FromSurface(cairo_surface_t* surface, Kind kind) {
    Picture p;
    p.surface_.reset(surface, cairo_surface_destroy);
    p.width_ = cairo_image_surface_get_width(surface);
    p.height_ = cairo_image_surface_get_height(surface);
    p.kind_ = kind;
    return p;
}

Picture Picture::FromDecoded(const DecodedImage& image, Kind kind) {
    cairo_surface_t* s = NewSurface(image.width, image.height);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
        auto* d = reinterpret_cast<uint32_t*>(dst + y * stride);
        for (int x = 0; x < image.width; ++x) d[x] = Premultiply(image.argb[static_cast<size_t>(y) * image.width + x]);
    }
    cairo_surface_mark_dirty(s);
    return FromSurface(s, kind);
}

Picture Picture::Decode(std::string_view bytes, const std::string& name) {
    auto fail = [&](const std::string& reason) { return PictureError(name, reason); };
    auto sdlDecode = [&](std::string_view data, Kind kind, bool opaque) {
        cairo_surface_t* c = DecodeRaster(data, kind == Kind::Bitmap);
        if (!c) throw fail(IMG_GetError());
        bool fine = kind == Kind::Bitmap ? BitmapMarkedFine(data) : JpegMarkedFine(data);
        int w = cairo_image_surface_get_width(c), h = cairo_image_surface_get_height(c);
        if (!fine || w < 2 || h < 2) {
            Picture p = FromSurface(c, kind);
            p.opaque_ = opaque;
            return p;
        }
        // Nothing is kept decoded: a screen larger than the layout (most screens) draws the full
        // pixels, decoded again from the file's bytes and kept only scaled, in the cache; the
        // layout size is made from them the same way when it is wanted. The picture holds a
        // pixel that stands for it there.
        cairo_surface_destroy(c);
        Picture p = FromSurface(NewSurface(1, 1), kind);
        p.width_ = w / 2;
        p.height_ = h / 2;
        p.layoutDeferred_ = true;
        p.fineW_ = w;
        p.fineH_ = h;
        p.fineBytes_ = std::make_shared<const std::string>(data);
        p.opaque_ = opaque;
        return p;
    };
    try {
        // Every picture is measured before a decoder sees it: a damaged or hostile header is
        // turned away here in microseconds instead of costing a decoder minutes or for ever.
        if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
            return sdlDecode(bytes, Kind::Bitmap, CheckBitmap(bytes));
        }
        if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") {
            CheckJpeg(bytes);
            return sdlDecode(bytes, Kind::Jpeg, true);
        }
        if (bytes.substr(0, kPngSignature.size()) == kPngSignature) return FromSurface(DecodePng(bytes), Kind::Png);
        if (LooksLikeMetafile(bytes)) return FromMetafile(bytes, name);
        if (LooksLikeIcon(bytes)) {
            auto frame = [&](int size) {
                IconImage icon = ReadIcon(bytes, size);
                return icon.pixels ? FromDecoded(*icon.pixels, Kind::Icon) : FromSurface(DecodePng(icon.png), Kind::Icon);
            };
            // The frame nearest 32 pixels sets the layout; the larger ones serve larger screens,
            // decoded from the file's bytes when one is drawn (most screens never need them).
            Picture p = frame(32);
            std::vector<int> sizes = IconSizes(bytes);
            if (!sizes.empty() && sizes.back() > p.Width()) p.fineBytes_ = std::make_shared<const std::string>(bytes);
            return p;
        }
    } catch (const ToolkitError&) {
        throw;
    } catch (const std::exception& e) {
        throw fail(e.what());
    }
    throw fail("not a picture this program knows");
}

namespace {

// Pictures already loaded, by file: the screens are all made at start-up and many show the same
// ones (every exit button, every number pad, the backgrounds), which then share their pixels. A
// file changed on disk since is loaded again; a picture no screen holds any more is forgotten.
struct LoadedPicture {
    std::filesystem::file_time_type written;
    uintmax_t size;
    Picture picture;
};

std::map<std::string, LoadedPicture>& Loaded() {
    static std::map<std::string, LoadedPicture> loaded;
    return loaded;
}

}  // namespace

bool Picture::OnlyHeldByLoader() const { return surface_.use_count() == 1; }

Picture Picture::Load(const std::filesystem::path& path) {
    auto& loaded = Loaded();
    for (auto it = loaded.begin(); it != loaded.end();)
        it = it->second.picture.OnlyHeldByLoader() ? loaded.erase(it) : std::next(it);
    std::error_code e1, e2;
    auto written = std::filesystem::last_write_time(path, e1);
    auto size = std::filesystem::file_size(path, e2);
    std::string key = path.lexically_normal().string();
    if (!e1 && !e2) {
        auto it = loaded.find(key);
        if (it != loaded.end() && it->second.written == written && it->second.size == size) return it->second.picture;
    }
    Picture p = DecodeFile(path);
    if (!e1 && !e2) loaded[key] = {written, size, p};
    return p;
}

Picture Picture::DecodeFile(const std::filesystem::path& path) {
    FileRead read = ReadFileOfKind(path, FileKind::Picture);
    if (!read.ok())
        throw PictureError(path.string(), read.problem == ReadProblem::Missing ? "the file is missing or cannot be read" : read.Reason());
    Picture p = Decode(read.bytes, path.string());
    // A file's finer drawings are read again from it when needed rather than held in memory.
    if (p.fineBytes_) {
        p.fineFile_ = std::make_shared<const std::filesystem::path>(path);
        p.fineBytes_.reset();
    }
    return p;
}

std::shared_future<Picture> Picture::LoadAside(const std::filesystem::path& path) {
    // Not through the shared pictures of Load, which belong to the screen's thread.
    return std::async(std::launch::async, [path] {
               // SDL keeps a decoder's error in storage of this thread that it frees only for
               // threads it made itself.
               struct SdlThreadEnd {
                   ~SdlThreadEnd() { SDL_TLSCleanup(); }
               } end;
               try {
                   return DecodeFile(path);
               } catch (const ToolkitError&) {
                   return Picture{};
               }
           })
        .share();
}

namespace {

std::function<void(const PictureError&)>& FailureWatcher() {
    static std::function<void(const PictureError&)> watcher;
    return watcher;
}

}  // namespace

void WatchPictureFailures(std::function<void(const PictureError&)> watcher) { FailureWatcher() = std::move(watcher); }

Picture Picture::LoadOrPlaceholder(const std::filesystem::path& path) {
    try {
        return Load(path);
    } catch (const PictureError& e) {
        // Every one on stderr, for whoever looks after the installation; the person in front of
        // the screen hears of it as the program's watcher decides.
        std::fprintf(stderr, "numi: %s\n", e.what());
        if (FailureWatcher()) FailureWatcher()(e);
        Picture p;
        p.placeholder_ = true;
        return p;
    }
}

Picture Picture::FromMetafile(std::string_view bytes, const std::string& name) {
    Picture p;
    try {
        p.metafile_ = std::make_shared<const Metafile>(Metafile::Parse(bytes));
    } catch (const MetafileError& e) {
        throw PictureError(name, e.what());
    }
    // Its natural size only sets the picture shown unscaled; the vectors draw at any size.
    int w = std::clamp(static_cast<int>(std::lround(p.metafile_->NaturalWidth())), 1, kMaxPictureSide);
    int h = std::clamp(static_cast<int>(std::lround(p.metafile_->NaturalHeight())), 1, kMaxPictureSide);
    cairo_surface_t* s = NewSurface(w, h);
    cairo_t* cr = cairo_create(s);
    p.metafile_->Draw(cr, 0, 0, w, h);
    cairo_destroy(cr);
    p.surface_.reset(s, cairo_surface_destroy);
    p.width_ = w;
    p.height_ = h;
    p.kind_ = Kind::Metafile;
    return p;
}

Picture Picture::Drawn(int w, int h, double finerScale, const std::function<void(cairo_t*)>& draw) {
    auto render = [&](double scale) {
        cairo_surface_t* s = NewSurface(std::max(1, static_cast<int>(std::lround(w * scale))),
                                        std::max(1, static_cast<int>(std::lround(h * scale))), CAIRO_FORMAT_RGB24);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, scale, scale);
        draw(cr);
        cairo_destroy(cr);
        return s;
    };
    Picture p = FromSurface(render(1.0), Kind::Bitmap);
    p.opaque_ = true;
    if (finerScale > 1.0) p.finer_.emplace_back(render(finerScale), cairo_surface_destroy);
    return p;
}

std::shared_ptr<const std::string> Picture::FineBytes() const {
    if (fineBytes_ || !fineFile_) return fineBytes_;
    auto bytes = ReadFileBytes(*fineFile_, FileKind::Picture);
    return bytes ? std::make_shared<const std::string>(std::move(*bytes)) : nullptr;
}

std::shared_ptr<cairo_surface_t> Picture::DecodeFiner(int deviceWidth) const {
    std::shared_ptr<const std::string> bytes = FineBytes();
    if (!bytes) return nullptr;
    cairo_surface_t* fine = nullptr;
    try {
        if (kind_ == Kind::Icon) {
            // The smallest frame at least as wide as the target, else the widest.
            std::vector<int> sizes = IconSizes(*bytes);
            int size = sizes.back();
            for (int s : sizes)
                if (s >= deviceWidth) {
                    size = s;
                    break;
                }
            IconImage icon = ReadIcon(*bytes, size);
            fine = icon.pixels ? cairo_surface_reference(FromDecoded(*icon.pixels, Kind::Icon).Surface()) : DecodePng(icon.png);
        } else {
            fine = DecodeRaster(*bytes, kind_ == Kind::Bitmap);
        }
    } catch (const std::exception&) {
        return nullptr;  // the layout drawing, which did decode, stands in
    }
    if (!fine) return nullptr;
    if (cornerKeyed_) {
        cairo_surface_t* keyed = KeyCornerColour(fine);
        cairo_surface_destroy(fine);
        fine = keyed;
    }
    return std::shared_ptr<cairo_surface_t>(fine, cairo_surface_destroy);
}

std::vector<std::shared_ptr<cairo_surface_t>> Picture::Sources() const {
    std::vector<std::shared_ptr<cairo_surface_t>> all;
    if (surface_) all.push_back(Layout());
    for (const auto& f : finer_) all.push_back(f);
    std::shared_ptr<const std::string> bytes = FineBytes();
    if (bytes && kind_ == Kind::Icon) {
        for (int size : IconSizes(*bytes))
            if (size > Width())
                if (auto f = DecodeFiner(size)) all.push_back(f);
    } else if (bytes) {
        if (auto f = DecodeFiner(Width() * 2)) all.push_back(f);
    }
    return all;
}

std::shared_ptr<cairo_surface_t> Picture::Layout() const {
    if (!layoutDeferred_) return surface_;
    return Scaled().Get(surface_, width_, height_, [&] {
        std::shared_ptr<cairo_surface_t> fine = DecodeFiner(width_ * 2);
        // The file gone since: a blank of the picture's size rather than nothing.
        return fine ? ScaledCopy(fine.get(), width_, height_) : NewSurface(width_, height_);
    });
}

std::shared_ptr<cairo_surface_t> Picture::SourceFor(int deviceWidth) const {
    if (Width() >= deviceWidth || finer_.empty()) return Layout();
    for (const auto& f : finer_)
        if (cairo_image_surface_get_width(f.get()) >= deviceWidth) return f;
    return finer_.back();
}

void Picture::DrawInUserSpace(cairo_t* cr, double x, double y, double w, double h) const {
    if (metafile_) {
        metafile_->Draw(cr, x, y, w, h);
        return;
    }
    std::shared_ptr<cairo_surface_t> source = SourceFor(static_cast<int>(w));
    cairo_surface_t* from = source.get();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / cairo_image_surface_get_width(from), h / cairo_image_surface_get_height(from));
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Picture::Draw(cairo_t* cr, double x, double y, double w, double h) const {
    if (!surface_ || w <= 0 || h <= 0) return;
    Rect d;
    if (!SnappedDeviceRect(cr, x, y, w, h, d) || d.w <= 0 || d.h <= 0 || d.w > kMaxPictureSide || d.h > kMaxPictureSide) {
        DrawInUserSpace(cr, x, y, w, h);
        return;
    }
    std::shared_ptr<cairo_surface_t> pixels;
    if (fineW_ > 0 && (d.w > fineW_ || d.h > fineH_)) {
        // Larger than the file's own pixels (a background at 4K), a kept copy would be more than
        // three times their size. A screen drawn once (most are) or in parts (a button's
        // highlight, the creature's steps) is scaled from the file's pixels where it is drawn,
        // which costs no more than making the copy would; the copy is made for the second drawing
        // of the whole picture at this size, as frames that repaint all of it come again.
        pixels = Scaled().Find(surface_, d.w, d.h);
        if (!pixels) {
            double x1, y1, x2, y2;
            cairo_save(cr);
            UsePixelSpace(cr);
            cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
            cairo_restore(cr);
            bool whole = x1 <= d.x && y1 <= d.y && x2 >= d.x + d.w && y2 >= d.y + d.h;
            if (!whole || !Scaled().DrawnWholeBefore(surface_, d.w, d.h)) {
                DrawEnlarged(cr, d);
                return;
            }
            std::shared_ptr<cairo_surface_t> own = FilePixels();
            pixels = Scaled().Get(surface_, d.w, d.h, [&] { return ScaledCopy(own.get(), d.w, d.h); });
        }
    } else if (metafile_) {
        pixels = Scaled().Get(surface_, d.w, d.h, [&] {
            cairo_surface_t* s = NewSurface(d.w, d.h);
            cairo_t* own = cairo_create(s);
            metafile_->Draw(own, 0, 0, d.w, d.h);
            cairo_destroy(own);
            return s;
        });
    } else if ((fineBytes_ || fineFile_) && d.w > Width()) {
        pixels = Scaled().Get(surface_, d.w, d.h, [&] {
            std::shared_ptr<cairo_surface_t> fine = DecodeFiner(d.w);
            if (!fine) return ScaledCopy(Layout().get(), d.w, d.h);
            if (cairo_image_surface_get_width(fine.get()) == d.w && cairo_image_surface_get_height(fine.get()) == d.h) {
                cairo_surface_t* exact = fine.get();
                cairo_surface_reference(exact);
                return exact;
            }
            return ScaledCopy(fine.get(), d.w, d.h);
        });
    } else {
        std::shared_ptr<cairo_surface_t> from = SourceFor(d.w);
        // A drawing made for this scale may miss the snapped size by the rounding of its corner:
        // it is copied as it is rather than resampled by a pixel.
        int slack = cairo_image_surface_get_width(from.get()) == width_ && cairo_image_surface_get_height(from.get()) == height_ ? 0 : 1;
        bool fits = std::abs(cairo_image_surface_get_width(from.get()) - d.w) <= slack &&
                    std::abs(cairo_image_surface_get_height(from.get()) - d.h) <= slack;
        pixels = fits ? from : Scaled().Get(surface_, d.w, d.h, [&] { return ScaledCopy(from.get(), d.w, d.h); });
    }
    // Whole pixels onto whole pixels: a plain copy, no resampling at all (and no blending where
    // nothing of the picture is see-through).
    cairo_save(cr);
    UsePixelSpace(cr);
    // (A drawing a pixel short of the place, copied as it is, leaves that pixel as it was. On
    // paper a copy is no quicker, and a PDF would hold it as a fallback image.)
    if (Opaque() && cairo_get_operator(cr) == CAIRO_OPERATOR_OVER && cairo_image_surface_get_width(pixels.get()) >= d.w &&
        cairo_image_surface_get_height(pixels.get()) >= d.h && cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE)
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, pixels.get(), d.x, d.y);
    cairo_rectangle(cr, d.x, d.y, d.w, d.h);
    cairo_fill(cr);
    cairo_restore(cr);
}

std::shared_ptr<cairo_surface_t> Picture::FilePixels() const {
    return Scaled().Get(surface_, fineW_, fineH_, [&]() -> cairo_surface_t* {
        std::shared_ptr<cairo_surface_t> fine = DecodeFiner(fineW_);
        if (!fine || cairo_image_surface_get_width(fine.get()) != fineW_ || cairo_image_surface_get_height(fine.get()) != fineH_)
            return NewSurface(fineW_, fineH_);  // the file gone or changed since: a blank rather than nothing
        return cairo_surface_reference(fine.get());
    });
}

void Picture::DrawEnlarged(cairo_t* cr, const Rect& d) const {
    std::shared_ptr<cairo_surface_t> own = FilePixels();
    // Moved by whole pixels: the same pixels as drawing a copy.
    cairo_save(cr);
    UsePixelSpace(cr);
    cairo_rectangle(cr, d.x, d.y, d.w, d.h);
    cairo_clip(cr);
    cairo_translate(cr, d.x, d.y);
    PaintScaled(cr, own.get(), d.w, d.h);
    cairo_restore(cr);
}

int Picture::Width() const { return surface_ ? width_ : 0; }
int Picture::Height() const { return surface_ ? height_ : 0; }

cairo_surface_t* Picture::Surface() const { return surface_ ? Layout().get() : nullptr; }

Picture Picture::WithCornerColourTransparent() const {
    if (!surface_ || Width() == 0 || Height() == 0) return *this;
    Picture p = FromSurface(KeyCornerColour(Layout().get()), kind_);
    for (const auto& f : finer_) p.finer_.emplace_back(KeyCornerColour(f.get()), cairo_surface_destroy);
    p.fineBytes_ = fineBytes_;
    p.fineFile_ = fineFile_;
    p.fineW_ = fineW_;
    p.fineH_ = fineH_;
    p.cornerKeyed_ = true;
    return p;
}

}  // namespace numi

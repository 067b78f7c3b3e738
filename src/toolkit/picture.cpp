#include "toolkit/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/icon_reader.h"
#include "formats/metafile.h"
#include "platform/files.h"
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

cairo_surface_t* NewSurface(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw ToolkitError("Out of memory for a picture");
    }
    return s;
}

}  // namespace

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
    auto sdlDecode = [&](std::string_view data, Kind kind) {
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        SDL_Surface* s = kind == Kind::Bitmap ? IMG_LoadBMP_RW(rw) : kind == Kind::Jpeg ? IMG_LoadJPG_RW(rw) : IMG_LoadPNG_RW(rw);
        SDL_RWclose(rw);
        if (!s) throw ToolkitError("Cannot load picture " + name + ": " + IMG_GetError());
        cairo_surface_t* c = nullptr;
        try {
            c = CairoFromSdl(s);
        } catch (...) {
            SDL_FreeSurface(s);
            throw;
        }
        SDL_FreeSurface(s);
        return FromSurface(c, kind);
    };
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return sdlDecode(bytes, Kind::Bitmap);
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") return sdlDecode(bytes, Kind::Jpeg);
    if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return sdlDecode(bytes, Kind::Png);
    if (LooksLikeMetafile(bytes)) return FromMetafile(bytes, name);
    if (LooksLikeIcon(bytes)) {
        IconImage icon;
        try {
            icon = ReadIcon(bytes);
        } catch (const std::exception& e) {
            throw ToolkitError("Cannot load picture " + name + ": " + e.what());
        }
        if (icon.pixels) return FromDecoded(*icon.pixels, Kind::Icon);
        Picture p = sdlDecode(icon.png, Kind::Png);
        p.kind_ = Kind::Icon;
        return p;
    }
    throw ToolkitError("Cannot load picture " + name + ": not a picture this program knows");
}

Picture Picture::Load(const std::filesystem::path& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) throw ToolkitError("Cannot open picture " + path.string());
    return Decode(*bytes, path.string());
}

Picture Picture::FromMetafile(std::string_view bytes, const std::string& name) {
    Picture p;
    try {
        p.metafile_ = std::make_shared<const Metafile>(Metafile::Parse(bytes));
        p.rendered_ = std::make_shared<Rendered>();
    } catch (const MetafileError& e) {
        throw ToolkitError("Cannot load picture " + name + ": " + e.what());
    }
    int w = std::max(1, static_cast<int>(std::lround(p.metafile_->NaturalWidth())));
    int h = std::max(1, static_cast<int>(std::lround(p.metafile_->NaturalHeight())));
    cairo_surface_t* s = NewSurface(w, h);
    cairo_t* cr = cairo_create(s);
    p.metafile_->Draw(cr, 0, 0, w, h);
    cairo_destroy(cr);
    p.surface_.reset(s, cairo_surface_destroy);
    p.kind_ = Kind::Metafile;
    return p;
}

Picture::Rendered::~Rendered() {
    if (surface) cairo_surface_destroy(surface);
}

void Picture::DrawStretched(cairo_t* cr, double w, double h) const {
    if (metafile_) {
        // A maze fills the screen and is drawn at every repaint: playing its vectors each time
        // costs milliseconds, copying its pixels a fraction of that. Only a plain scale with the
        // picture's corner on a whole device pixel can reuse them.
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        double dw = w * m.xx, dh = h * m.yy;
        bool plain = m.xy == 0 && m.yx == 0 && dw > 0 && dh > 0 && m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0) &&
                     dw == std::floor(dw) && dh == std::floor(dh) && dw <= 8192 && dh <= 8192;
        if (!plain) {
            metafile_->Draw(cr, 0, 0, w, h);
            return;
        }
        if (!rendered_) rendered_ = std::make_shared<Rendered>();
        Rendered& r = *rendered_;
        if (!r.surface || r.w != static_cast<int>(dw) || r.h != static_cast<int>(dh)) {
            if (r.surface) cairo_surface_destroy(r.surface);
            r.w = static_cast<int>(dw);
            r.h = static_cast<int>(dh);
            r.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.w, r.h);
            cairo_t* own = cairo_create(r.surface);
            metafile_->Draw(own, 0, 0, r.w, r.h);
            cairo_destroy(own);
        }
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, r.surface, m.x0, m.y0);
        cairo_paint(cr);
        cairo_restore(cr);
        return;
    }
    if (!surface_) return;
    cairo_save(cr);
    cairo_scale(cr, w / Width(), h / Height());
    cairo_set_source_surface(cr, surface_.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

int Picture::Width() const { return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0; }
int Picture::Height() const { return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0; }

Picture Picture::WithCornerColourTransparent() const {
    if (!surface_ || Width() == 0 || Height() == 0) return *this;
    cairo_surface_flush(surface_.get());
    int w = Width(), h = Height();
    cairo_surface_t* out = NewSurface(w, h);
    const unsigned char* src = cairo_image_surface_get_data(surface_.get());
    int srcStride = cairo_image_surface_get_stride(surface_.get());
    unsigned char* dst = cairo_image_surface_get_data(out);
    int dstStride = cairo_image_surface_get_stride(out);
    uint32_t key = reinterpret_cast<const uint32_t*>(src + (h - 1) * srcStride)[0];
    for (int y = 0; y < h; ++y) {
        auto* s = reinterpret_cast<const uint32_t*>(src + y * srcStride);
        auto* d = reinterpret_cast<uint32_t*>(dst + y * dstStride);
        for (int x = 0; x < w; ++x) d[x] = s[x] == key ? 0 : s[x];
    }
    cairo_surface_mark_dirty(out);
    return FromSurface(out, kind_);
}

}  // namespace numi

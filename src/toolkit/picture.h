#pragma once
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

struct SDL_Surface;

namespace numi {

struct DecodedImage;
class Metafile;

// The largest picture accepted: far beyond anything the program draws (its screen is 800 x 600),
// small enough that no file can make a decoder fill gigabytes. Larger claims are damage.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr int64_t kMaxPicturePixels = 4096 * 4096;

// A picture as the forms use it: bitmap, icon (with its full alpha), JPEG, PNG or metafile,
// recognised by its content whatever the file is called (the installation names them all ".numi").
// A metafile also has a surface at its natural size, for the places that show pictures unscaled.
class Picture {
public:
    enum class Kind { None, Bitmap, Icon, Jpeg, Png, Metafile };

    Picture() = default;
    // A file that is missing, damaged or not a picture throws PictureError naming the file; no
    // file, whatever its bytes, takes more than moments to be decoded or turned away.
    static Picture Load(const std::filesystem::path& path);
    static Picture Decode(std::string_view bytes, const std::string& nameForErrors);
    // Takes the reference to the surface.
    static Picture FromSurface(cairo_surface_t* surface, Kind kind);
    static Picture FromDecoded(const DecodedImage& image, Kind kind);

    bool Empty() const { return !surface_; }
    int Width() const;
    int Height() const;
    Kind kind() const { return kind_; }
    cairo_surface_t* Surface() const { return surface_.get(); }

    // Bitmap glyphs and transparent bitmap images: every pixel of the bottom-left pixel's colour
    // becomes see-through, as the old toolkit did.
    Picture WithCornerColourTransparent() const;

    // Fills 0, 0, w, h of cr's user space with the picture: a metafile as vectors at the
    // target's own resolution, the others as their pixels, smoothly scaled. A metafile drawn
    // again at the same size on whole device pixels comes from the pixels of its last drawing.
    void DrawStretched(cairo_t* cr, double w, double h) const;

private:
    static Picture FromMetafile(std::string_view bytes, const std::string& nameForErrors);
    std::shared_ptr<cairo_surface_t> surface_;
    Kind kind_ = Kind::None;
    std::shared_ptr<const Metafile> metafile_;
    // The metafile's last drawing, at its size in device pixels; shared by the copies.
    struct Rendered {
        cairo_surface_t* surface = nullptr;
        int w = 0, h = 0;
        ~Rendered();
    };
    mutable std::shared_ptr<Rendered> rendered_;
};

// Copies an SDL surface of any format into a premultiplied cairo surface.
cairo_surface_t* CairoFromSdl(SDL_Surface* surface);

}  // namespace numi

#pragma once
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace numi {

struct DecodedImage;
struct Rect;
class Metafile;

// The largest picture accepted: far beyond anything the program draws (its screen is 800 x 600),
// small enough that no file can make a decoder fill gigabytes. Larger claims are damage.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr int64_t kMaxPicturePixels = 4096 * 4096;

// A picture as the forms use it: bitmap, icon (with its full alpha), JPEG, PNG or metafile,
// recognised by its content whatever the file is called (the installation names them all ".numi").
// Its size is the size it is laid out at. It may carry finer drawings of itself for larger
// screens: an icon's larger frames, a bitmap or JPEG stored at twice its size (marked 192 dots
// per inch), a metafile's vectors; drawing takes the best of them for the screen's scale.
class Picture {
public:
    enum class Kind { None, Bitmap, Icon, Jpeg, Png, Metafile };

    Picture() = default;
    // A file that is missing, damaged or not a picture throws PictureError naming the file; no
    // file, whatever its bytes, takes more than moments to be decoded or turned away.
    static Picture Load(const std::filesystem::path& path);
    static Picture Decode(std::string_view bytes, const std::string& nameForErrors);
    // What the screens load: a picture that cannot be loaded is said on stderr, passed to the
    // watcher (WatchPictureFailures) and stands as a placeholder, so no file stops the program.
    static Picture LoadOrPlaceholder(const std::filesystem::path& path);
    // Reads and decodes the file on a thread of its own, for a large picture needed a little
    // later (a screen's background decoded beside an animation rather than in front of it). A
    // file that cannot be loaded gives an empty picture.
    static std::shared_future<Picture> LoadAside(const std::filesystem::path& path);
    // Takes the reference to the surface.
    static Picture FromSurface(cairo_surface_t* surface, Kind kind);
    static Picture FromDecoded(const DecodedImage& image, Kind kind);
    // A picture drawn by the program (a title card with its words): at its layout size, and once
    // more at `finerScale` times that when the screen is drawn larger. It is opaque (what the
    // drawing leaves uncovered is black), so that drawing it is a plain copy of its pixels.
    static Picture Drawn(int w, int h, double finerScale, const std::function<void(cairo_t*)>& draw);

    bool Empty() const { return !surface_; }
    // Empty, in the place of a picture that could not be loaded: a control draws a plain
    // rectangle of its own size for it.
    bool Placeholder() const { return placeholder_; }
    int Width() const;
    int Height() const;
    Kind kind() const { return kind_; }
    // No pixel of it lets what lies beneath show (a JPEG, a bitmap without an alpha channel).
    bool Opaque() const { return opaque_ && !cornerKeyed_; }
    // The pixels at the layout size (made again from the file when they were let go: valid until
    // the next picture is drawn).
    cairo_surface_t* Surface() const;
    // Its drawings, the layout one first, then the finer ones by width (decoded for the asking).
    std::vector<std::shared_ptr<cairo_surface_t>> Sources() const;

    // Bitmap glyphs and transparent bitmap images: every pixel of the bottom-left pixel's colour
    // becomes see-through, as the old toolkit did.
    Picture WithCornerColourTransparent() const;

    // Fills x, y, w, h of cr's user space with the picture, moved out to whole device pixels:
    // from the finest drawing that is not smaller than the target (a metafile's vectors at the
    // target's own resolution), smoothly scaled. The scaled pixels are kept for the next drawing
    // at the same size, so a repaint only copies them.
    void Draw(cairo_t* cr, double x, double y, double w, double h) const;
    // At its layout size.
    void Draw(cairo_t* cr, double x, double y) const { Draw(cr, x, y, Width(), Height()); }

private:
    // The file read and decoded, its finer drawings left in the file: what Load keeps and
    // LoadAside hands over. Throws as Load does.
    static Picture DecodeFile(const std::filesystem::path& path);
    static Picture FromMetafile(std::string_view bytes, const std::string& nameForErrors);
    bool OnlyHeldByLoader() const;
    // The drawing to scale from for a target of this many device pixels across.
    std::shared_ptr<cairo_surface_t> SourceFor(int deviceWidth) const;
    // The layout-size pixels: surface_, or for a picture whose layout pixels are made only when
    // wanted, those pixels kept among the scaled ones.
    std::shared_ptr<cairo_surface_t> Layout() const;
    void DrawInUserSpace(cairo_t* cr, double x, double y, double w, double h) const;
    // The layout pixels, and the picture's identity among the scaled copies; a single pixel
    // when layoutDeferred_.
    std::shared_ptr<cairo_surface_t> surface_;
    int width_ = 0, height_ = 0;
    bool layoutDeferred_ = false;
    // Widest last; empty for most pictures.
    std::vector<std::shared_ptr<cairo_surface_t>> finer_;
    // Finer drawings kept in the file's bytes (an icon's larger frames, a bitmap or JPEG stored at
    // twice its layout size), decoded when the picture is drawn larger.
    std::shared_ptr<const std::string> fineBytes_;
    // Or, for a picture loaded from a file, that file (read again when needed).
    std::shared_ptr<const std::filesystem::path> fineFile_;
    std::shared_ptr<const std::string> FineBytes() const;
    std::shared_ptr<cairo_surface_t> DecodeFiner(int deviceWidth) const;
    // The file's own pixels when they are larger than the layout (a bitmap or JPEG stored at twice
    // its size); 0 when the finer drawings are of several sizes or none.
    int fineW_ = 0, fineH_ = 0;
    // Those pixels, kept among the scaled copies.
    std::shared_ptr<cairo_surface_t> FilePixels() const;
    // Drawn larger than the file's own pixels: scaled from them for only the part being drawn.
    void DrawEnlarged(cairo_t* cr, const Rect& device) const;
    bool cornerKeyed_ = false;
    bool opaque_ = false;
    bool placeholder_ = false;
    Kind kind_ = Kind::None;
    std::shared_ptr<const Metafile> metafile_;
};

class PictureError;

// Pictures drawn at a screen's scale are kept scaled for the next frames, within a budget of a
// few screens' pixels at the window's size. A window of a new size drops the copies of the old one.
void FitScaledPicturesToScreen(int windowW, int windowH);
// What the kept copies hold, in bytes.
size_t ScaledPictureBytes();
// Called with every picture LoadOrPlaceholder could not load (on the screen's thread).
void WatchPictureFailures(std::function<void(const PictureError&)> watcher);

// Copies an SDL surface of any format into a premultiplied cairo surface.
cairo_surface_t* CairoFromSdl(SDL_Surface* surface);
// A premultiplied cairo pixel in straight alpha, 0xAARRGGBB, as SDL's pointers and the files take it.
uint32_t Unpremultiply(uint32_t argb);

}  // namespace numi

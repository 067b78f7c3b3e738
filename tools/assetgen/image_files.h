#pragma once
#include <cairo.h>

#include <filesystem>
#include <functional>

namespace assetgen {

// Draws a picture in its layout (design) coordinates, whatever the pixel size it is rendered at.
using Drawing = std::function<void(cairo_t*)>;

// How finely a bitmap or JPEG is stored. Twice: rendered at twice its layout size and marked 192
// dots per inch, so the program lays it out at half its pixels and draws larger screens from them.
enum class Resolution { Design, Twice };

// Writers for the picture formats the installation uses, from a drawing of w x h design pixels.
// Each throws std::runtime_error when the file cannot be written.
void WriteBmp24(int w, int h, const std::filesystem::path& path, const Drawing& draw, Resolution resolution);
void WriteJpeg(int w, int h, const std::filesystem::path& path, const Drawing& draw, Resolution resolution);
// A Windows icon with frames at one, two and four times w x h, leaving out those wider or taller
// than an icon may be (256): the first sets the layout size, the larger ones serve larger screens.
// A picture shown large (a creature on the summary) also gets a frame as large as an icon may be.
enum class IconFrames { Standard, UpToLargest };
void WriteIcon(int w, int h, const std::filesystem::path& path, const Drawing& draw,
               IconFrames sizes = IconFrames::Standard);

// The same formats from finished pixels, one size only.
void WriteBmp24(cairo_surface_t* surface, const std::filesystem::path& path);
// A Windows icon of one 32-bit image with its alpha and a mask that matches it.
void WriteIcon32(cairo_surface_t* surface, const std::filesystem::path& path);

}  // namespace assetgen

#pragma once
#include <cairo.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace numi {

// A metafile that cannot be played: a bad header, a record that runs past the end, an object
// index outside the table, a count too large for its record. The message names the place.
class MetafileError : public std::runtime_error {
public:
    explicit MetafileError(const std::string& what) : std::runtime_error(what) {}
};

// The frame of a placeable metafile: the bounding box in its own units and how many of those
// make an inch.
struct MetafileFrame {
    int left = 0, top = 0, right = 0, bottom = 0;
    int unitsPerInch = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

bool LooksLikeMetafile(std::string_view bytes);

// A placeable Windows metafile, checked as a whole when it is read and then played onto cairo as
// vectors at any scale: the screen, an off-screen picture or a PDF page.
class Metafile {
public:
    // Walks every record once: header and checksum, record sizes, object indices and counts.
    // Throws MetafileError; nothing is read outside the bytes.
    static Metafile Parse(std::string_view bytes);

    const MetafileFrame& Frame() const { return frame_; }
    // The size at the given resolution, in pixels.
    double NaturalWidth(double dpi = 96) const { return frame_.Width() * dpi / frame_.unitsPerInch; }
    double NaturalHeight(double dpi = 96) const { return frame_.Height() * dpi / frame_.unitsPerInch; }

    // Plays the picture with its frame stretched over x, y, w, h in the user space of cr. The
    // state of cr is left as it was.
    void Draw(cairo_t* cr, double x, double y, double w, double h) const;

    // A character set's high half (bytes 0x80..0xFF) as UTF-8, built when the file is read so
    // that drawing text converts without allocating. Double-byte sets convert whole strings.
    struct CharsetTable {
        uint8_t charset = 0;
        const char* codePage = nullptr;
        bool doubleByte = false;
        char utf8[128][4] = {};
        uint8_t length[128] = {};
    };

    // What one walk over the records found; sizes the buffers of a drawing before it starts.
    struct Needs {
        size_t objects = 0;
        size_t saveDepth = 0;
        size_t dibPixels = 0;
        size_t textBytes = 0;
        bool text = false;
    };

private:
    friend class MetafilePlayer;
    std::string bytes_;
    size_t firstRecord_ = 0;
    MetafileFrame frame_;
    Needs needs_;
    std::vector<CharsetTable> charsets_;
};

}  // namespace numi

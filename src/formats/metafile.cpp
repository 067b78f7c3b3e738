/*
 * Checks placeable Windows metafiles and draws them on a cairo context, with text through Pango.
 * Metafile::Parse verifies both headers, then runs a MetafilePlayer without a context, which
 * validates the records and notes the buffer sizes and charsets a drawing will need.
 * Metafile::Draw builds a second player from those results, calls SetTarget to fit the frame to
 * the caller's rectangle, then Run, which hands the records one by one to Record. Record updates
 * the device context or the object table, or builds a path for Paint. Shapes call Drawing first,
 * because it puts the current logical mapping on the context.
 */
#include "formats/metafile.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/text_encoding.h"

namespace numi {
namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// Both sizes are in bytes. The placeable header is ten words and a checksum word, 22 bytes; the
// standard header after it is the nine words that Parse insists on, 18 bytes.
constexpr size_t kPlaceableSize = 22;
constexpr size_t kHeaderSize = 18;
constexpr double kPi = 3.14159265358979323846;

// Record functions. The high byte of most is the number of parameter words of the record.
enum : uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kCreatePalette = 0x00F7,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetPolyFillMode = 0x0106,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetWindowOrg = 0x020F,
    kOffsetViewportOrg = 0x0211,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kScaleViewportExt = 0x0412,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
};

// The order matters: the five metric modes run from 2 to 6 without a gap, and Drawing subtracts
// kMmLoMetric to index its table of unit sizes.
enum MapMode : uint16_t {
    kMmText = 1,
    kMmLoMetric,
    kMmHiMetric,
    kMmLoEnglish,
    kMmHiEnglish,
    kMmTwips,
    kMmIsotropic,
    kMmAnisotropic
};
enum : uint16_t { kTransparent = 1, kOpaque = 2 };
enum : uint16_t { kAlternate = 1, kWinding = 2 };
enum : uint16_t { kBsSolid = 0, kBsNull = 1, kBsHatched = 2 };
enum : uint16_t { kPsSolid = 0, kPsDash, kPsDot, kPsDashDot, kPsDashDotDot, kPsNull, kPsInsideFrame };
// The alignments overlap as bits: centre (6) contains right (2), and baseline (24) contains bottom
// (8). Text therefore masks with the larger value and compares for equality instead of testing
// single bits.
enum : uint16_t { kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24 };
enum : uint16_t { kEtoOpaque = 2, kEtoClipped = 4 };
enum : uint32_t { kSrcCopy = 0x00CC0020, kPatCopy = 0x00F00021, kBlackness = 0x00000042, kWhiteness = 0x00FF0062 };

// Assembles little-endian values byte by byte, so the result depends neither on the host's byte
// order nor on the alignment of p. The caller must have checked that the bytes exist.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | static_cast<uint32_t>(Get16(p + 2)) << 16; }

struct Pen {
    uint16_t style = kPsSolid;
    int16_t width = 0;
    // Colours are kept as the file stores them, 0x00BBGGRR with red in the lowest byte; SetColour
    // takes them apart.
    uint32_t colour = 0;
};
struct Brush {
    uint16_t style = kBsSolid;
    uint32_t colour = 0xFFFFFF;
    uint16_t hatch = 0;
};
struct Font {
    int16_t height = 0, escapement = 0, weight = 0;
    uint8_t italic = 0, underline = 0, strikeOut = 0, charset = 0;
    // Room for the 32 bytes a font record may give plus the closing zero, so a name that fills its
    // field is still terminated.
    char face[33] = {};
};
enum class ObjectKind : uint8_t { Empty, Pen, Brush, Font, Other };
// One slot of the object table. It has room for a pen, a brush and a font, but only the member
// that matches kind means anything; Other marks a slot that is taken by something this player does
// not use.
struct Object {
    ObjectKind kind = ObjectKind::Empty;
    Pen pen;
    Brush brush;
    Font font;
};

// The state a SaveDC keeps.
struct Dc {
    // Pen, brush and font are copies, not references into the object table, so deleting or
    // replacing an object leaves what was selected earlier unchanged.
    Pen pen;
    Brush brush;
    Font font;
    uint32_t textColour = 0, bkColour = 0xFFFFFF;
    uint16_t bkMode = kOpaque, polyFill = kAlternate, textAlign = 0, mapMode = kMmAnisotropic;
    // Run replaces these origins and extents with the frame before the first record. The extents
    // must stay nonzero, since Drawing divides by the window extent.
    double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    double curX = 0, curY = 0;
};

void SetColour(cairo_t* cr, uint32_t colourRef) {
    // Red sits in the low byte, so 0x0000FF gives pure red (1, 0, 0) and 0xFF0000 gives pure blue.
    cairo_set_source_rgb(cr, (colourRef & 0xFF) / 255.0, (colourRef >> 8 & 0xFF) / 255.0, (colourRef >> 16 & 0xFF) / 255.0);
}

// Maps the charset byte of a font to the name of its code page. The flag tells Parse whether a
// table of 128 single characters can stand for the upper half, or whether strings must be
// converted whole because a character may take two bytes.
const char* CodePageOf(uint8_t charset, bool* doubleByte) {
    *doubleByte = false;
    switch (charset) {
        case 77: return "MACINTOSH";
        case 128: *doubleByte = true; return "CP932";
        case 129: *doubleByte = true; return "CP949";
        case 130: *doubleByte = true; return "JOHAB";
        case 134: *doubleByte = true; return "CP936";
        case 136: *doubleByte = true; return "CP950";
        case 161: return "WINDOWS-1253";
        case 162: return "WINDOWS-1254";
        case 163: return "WINDOWS-1258";
        case 177: return "WINDOWS-1255";
        case 178: return "WINDOWS-1256";
        case 186: return "WINDOWS-1257";
        case 204: return "WINDOWS-1251";
        case 222: return "CP874";
        case 238: return "WINDOWS-1250";
        case 255: return "CP437";
        default: return "WINDOWS-1252";  // ANSI, default and symbol sets, and any set not known
    }
}

}  // namespace

// Tests the first four bytes only; the checksum and the headers are left to Parse, so a true
// result does not mean that Parse will accept the file.
bool LooksLikeMetafile(std::string_view bytes) {
    return bytes.size() >= 4 && Get32(reinterpret_cast<const uint8_t*>(bytes.data())) == kPlaceableKey;
}

// Walks the records of a metafile. Without a cairo context it only checks them and notes what a
// drawing will need; with one it draws. Both walks share every line that reads the file, so a
// file that passed the check cannot surprise the drawing.
class MetafilePlayer {
public:
    MetafilePlayer(const Metafile& file, cairo_t* cr) : file_(file), cr_(cr) {
        // The table has its full size from the start because records name objects by slot number,
        // and ObjectAt refuses a number beyond it.
        objects_.resize(file.needs_.objects);
        // The checking walk needs the object table but no cairo or Pango state, and the destructor
        // makes the same early return.
        if (!cr_) return;
        cairo_save(cr_);
        // base_ starts as the caller's own transformation, so the picture follows whatever scaling
        // or rotation is already set on the context.
        cairo_get_matrix(cr_, &base_);
        dcStack_.reserve(file.needs_.saveDepth);
        if (file.needs_.dibPixels) pixels_.resize(file.needs_.dibPixels);
        // One byte of text becomes at most four bytes of UTF-8 through the single-byte tables, so
        // the longest string found by the check fits without growing the buffer.
        text_.reserve(file.needs_.textBytes * 4 + 1);
        if (file.needs_.text) {
            layout_ = pango_cairo_create_layout(cr_);
            fontDesc_ = pango_font_description_new();
        }
    }
    ~MetafilePlayer() {
        if (!cr_) return;
        // A metafile may end with saves it never restored. Each entry left in dcStack_ stands for
        // one cairo_save, so these are undone first, and the restore after the loop matches the
        // save in the constructor. The caller gets its context back with the state it had.
        for (size_t i = 0; i < dcStack_.size(); ++i) cairo_restore(cr_);
        cairo_restore(cr_);
        for (cairo_pattern_t* p : hatches_)
            if (p) cairo_pattern_destroy(p);
        if (layout_) g_object_unref(layout_);
        if (fontDesc_) pango_font_description_free(fontDesc_);
    }
    MetafilePlayer(const MetafilePlayer&) = delete;
    MetafilePlayer& operator=(const MetafilePlayer&) = delete;

    // The frame stretched over a rectangle of the context's user space.
    void SetTarget(double x, double y, double w, double h) {
        // Composes frame to device in order: move the frame's corner to zero, scale it to w by h,
        // move it to x, y, then apply the caller's matrix. cairo_matrix_multiply applies its first
        // operand first. For a frame 1000 units wide and w = 200, a frame unit becomes 0.2 user
        // units. Call this once, before Run, because it changes base_ itself.
        const MetafileFrame& f = file_.frame_;
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, -f.left, -f.top);
        cairo_matrix_t s;
        cairo_matrix_init_scale(&s, w / f.Width(), h / f.Height());
        cairo_matrix_multiply(&m, &m, &s);
        cairo_matrix_init_translate(&s, x, y);
        cairo_matrix_multiply(&m, &m, &s);
        cairo_matrix_multiply(&base_, &m, &base_);
        // What lies outside the frame is not part of the picture.
        cairo_rectangle(cr_, x, y, w, h);
        // The context still has the caller's matrix here, so the rectangle is taken in the
        // caller's units. The clip stays until the destructor's last cairo_restore.
        cairo_clip(cr_);
    }

    void Run() {
        const MetafileFrame& f = file_.frame_;
        // Window and viewport both start as the frame, which makes the initial mapping the
        // identity: logical units are frame units. A file that sets only its window then has that
        // window stretched over the frame; with a frame 2000 wide and a window extent of 100, one
        // logical unit is 20 frame units.
        dc_.winOrgX = dc_.vpOrgX = f.left;
        dc_.winOrgY = dc_.vpOrgY = f.top;
        dc_.winExtX = dc_.vpExtX = f.Width();
        dc_.winExtY = dc_.vpExtY = f.Height();
        const auto* data = reinterpret_cast<const uint8_t*>(file_.bytes_.data());
        size_t end = file_.bytes_.size();
        size_t pos = file_.firstRecord_;
        for (;;) {
            recordAt_ = pos;
            // Cleared so that a failure before the new function number is read does not report the
            // number of the previous record.
            function_ = 0;
            // Six bytes are the smallest record: a 32-bit size in words and a 16-bit function. The
            // subtraction cannot wrap, because a record that runs past the end is refused before
            // pos moves.
            if (end - pos < 6) Fail("the file ends without its end record");
            uint32_t words = Get32(data + pos);
            function_ = Get16(data + pos + 4);
            // A size below three words would not cover the record's own header; zero would leave
            // pos where it is and the loop would not end.
            if (words < 3) Fail("its size of " + std::to_string(words) + " words is too small");
            // Dividing what is left, instead of doubling words, keeps a huge size from
            // overflowing. With 20 bytes left, 10 words pass and 11 are refused.
            if (words > (end - pos) / 2)
                Fail("its size of " + std::to_string(words) + " words runs past the end of the file");
            // The end record must pass the size checks too; bytes after it are ignored.
            if (function_ == kEof) break;
            p_ = data + pos + 6;
            // Parameter bytes without the six of the record header. A record of 5 words leaves 4
            // bytes, enough for two 16-bit values.
            left_ = static_cast<size_t>(words) * 2 - 6;
            Record(words);
            pos += static_cast<size_t>(words) * 2;
        }
    }

    // Results of the walk without a context, read by Parse after Run. A drawing walk leaves both
    // members untouched.
    Metafile::Needs needs;
    std::vector<uint8_t> charsets;

private:
    [[noreturn]] void Fail(const std::string& why) const {
        char where[80];
        std::snprintf(where, sizeof where, "metafile record 0x%04X at byte %zu: ", function_, recordAt_);
        throw MetafileError(where + why);
    }

    // --- reading the parameters of the record in hand
    void Need(size_t n) {
        // The reading helpers pass through this check, so a short record ends in a MetafileError
        // instead of a read into the next record. They move p_ and left_ together; the two must
        // stay in step.
        if (left_ < n) Fail("its parameters run past its end");
    }
    uint16_t U16() {
        Need(2);
        uint16_t v = Get16(p_);
        p_ += 2, left_ -= 2;
        return v;
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        Need(4);
        uint32_t v = Get32(p_);
        p_ += 4, left_ -= 4;
        return v;
    }
    const uint8_t* Bytes(size_t n) {
        Need(n);
        const uint8_t* b = p_;
        p_ += n, left_ -= n;
        return b;
    }
    // Points of the record: a count that does not fit in what is left is refused before any of
    // them is read.
    void NeedPoints(size_t count, const char* what) {
        // A point is two 16-bit values, so four bytes. Comparing with left_ / 4 avoids multiplying
        // a count from the file.
        if (count > left_ / 4)
            Fail(std::string(what) + " of " + std::to_string(count) + " points runs past its record");
    }

    Object& ObjectAt(uint16_t index) {
        if (index >= objects_.size())
            Fail("object " + std::to_string(index) + " lies outside the table of " + std::to_string(objects_.size()));
        return objects_[index];
    }
    // Takes the lowest free slot, because the file does not state the number a new object gets but
    // counts on this rule. If slots 0 to 2 are taken and 1 is deleted, the next object becomes
    // number 1. The slot is reset first, so nothing of the former object shows through.
    Object& NewObject(ObjectKind kind) {
        for (Object& o : objects_)
            if (o.kind == ObjectKind::Empty) {
                o = Object{};
                o.kind = kind;
                return o;
            }
        Fail("the object table of " + std::to_string(objects_.size()) + " is full");
    }

    void Record(uint32_t words) {
        // Parameters are mostly stored last argument first, so y comes before x and bottom before
        // left. The reads depend on order: commas and successive declarators run left to right,
        // while calls placed as function arguments would have no fixed order.
        switch (function_) {
            case kSetBkMode: dc_.bkMode = U16(); break;
            case kSetBkColor: dc_.bkColour = U32(); break;
            case kSetTextColor: dc_.textColour = U32(); break;
            case kSetTextAlign: dc_.textAlign = U16(); break;
            case kSetPolyFillMode: dc_.polyFill = U16(); break;
            case kSetMapMode: {
                uint16_t m = U16();
                // A mode outside 1 to 8 is ignored and the former one stays. Any change to the
                // mapping sets dirty_, which makes the next Drawing call rebuild the matrix.
                if (m >= kMmText && m <= kMmAnisotropic) dc_.mapMode = m, dirty_ = true;
                break;
            }
            case kSetWindowOrg: dc_.winOrgY = I16(), dc_.winOrgX = I16(), dirty_ = true; break;
            case kSetViewportOrg: dc_.vpOrgY = I16(), dc_.vpOrgX = I16(), dirty_ = true; break;
            case kOffsetWindowOrg: dc_.winOrgY += I16(), dc_.winOrgX += I16(), dirty_ = true; break;
            case kOffsetViewportOrg: dc_.vpOrgY += I16(), dc_.vpOrgX += I16(), dirty_ = true; break;
            case kSetWindowExt:
            case kSetViewportExt: {
                // An extent of zero is refused, as the old platform refused it.
                double y = I16(), x = I16();
                // Both parameters have been read by now, so a refused pair leaves the former
                // extents whole, not half replaced.
                if (x == 0 || y == 0) break;
                (function_ == kSetWindowExt ? dc_.winExtX : dc_.vpExtX) = x;
                (function_ == kSetWindowExt ? dc_.winExtY : dc_.vpExtY) = y;
                dirty_ = true;
                break;
            }
            case kScaleWindowExt:
            case kScaleViewportExt: {
                // Denominator comes before numerator, y before x. An extent of 1000 scaled by 3/2
                // becomes 1500, and as the extents are doubles, fractions are kept between
                // successive scalings. A zero numerator is refused as well, since it would make
                // the extent zero.
                double yDen = I16(), yNum = I16(), xDen = I16(), xNum = I16();
                if (xDen == 0 || yDen == 0 || xNum == 0 || yNum == 0) break;
                double& ex = function_ == kScaleWindowExt ? dc_.winExtX : dc_.vpExtX;
                double& ey = function_ == kScaleWindowExt ? dc_.winExtY : dc_.vpExtY;
                ex = ex * xNum / xDen, ey = ey * yNum / yDen;
                dirty_ = true;
                break;
            }
            case kMoveTo: dc_.curY = I16(), dc_.curX = I16(); break;
            case kLineTo: {
                double y = I16(), x = I16();
                if (Drawing()) {
                    cairo_move_to(cr_, dc_.curX, dc_.curY);
                    cairo_line_to(cr_, x, y);
                    Paint(false);
                }
                // The position moves even when nothing could be drawn, so later lines still start
                // at the right point.
                dc_.curX = x, dc_.curY = y;
                break;
            }
            case kSaveDc:
                if (cr_) {
                    dcStack_.push_back(dc_);
                    cairo_save(cr_);
                } else {
                    // The checking walk keeps no copies, only the depth and its maximum, which
                    // becomes the capacity reserved for dcStack_.
                    needs.saveDepth = std::max(needs.saveDepth, ++depth_);
                }
                break;
            case kRestoreDc: RestoreDc(I16()); break;
            case kCreatePenIndirect: {
                Object& o = NewObject(ObjectKind::Pen);
                o.pen.style = U16();
                o.pen.width = I16();
                // The width is stored as a point; its second half has no meaning and is read only
                // to reach the colour.
                U16();
                o.pen.colour = U32();
                break;
            }
            case kCreateBrushIndirect: {
                Object& o = NewObject(ObjectKind::Brush);
                o.brush.style = U16();
                o.brush.colour = U32();
                o.brush.hatch = U16();
                // Styles other than null and hatched are painted as solid in the brush's colour,
                // so Paint has just three cases to handle.
                if (o.brush.style != kBsNull && o.brush.style != kBsHatched) o.brush.style = kBsSolid;
                break;
            }
            case kDibCreatePatternBrush:
            case kCreatePatternBrush: {
                // Pattern pictures are not drawn: the brush paints a neutral grey in their place.
                Object& o = NewObject(ObjectKind::Brush);
                o.brush.colour = 0x808080;
                break;
            }
            case kCreatePalette:
            // Palettes and regions are not used, but they must take a slot; otherwise the objects
            // made after them would get the wrong numbers.
            case kCreateRegion: NewObject(ObjectKind::Other); break;
            case kCreateFontIndirect: {
                Object& o = NewObject(ObjectKind::Font);
                Font& f = o.font;
                f.height = I16();
                I16();  // width: the face's own proportions are kept
                f.escapement = I16();
                I16();  // orientation
                f.weight = I16();
                const uint8_t* b = Bytes(8);
                f.italic = b[0], f.underline = b[1], f.strikeOut = b[2], f.charset = b[3];
                // The face name may be shorter than its 32 bytes or not end in a zero.
                size_t n = std::min<size_t>(left_, 32);
                const uint8_t* face = Bytes(n);
                size_t k = 0;
                // Bytes of 0x80 and above become '?', which keeps the name plain ASCII and
                // therefore valid UTF-8 for Pango. The loop stops at the first zero or after n
                // bytes.
                for (; k < n && face[k]; ++k) f.face[k] = face[k] < 0x80 ? static_cast<char>(face[k]) : '?';
                f.face[k] = 0;
                // Gathers each charset once, while checking, so that Parse can build its
                // conversion tables before anything is drawn.
                if (!cr_ && std::find(charsets.begin(), charsets.end(), f.charset) == charsets.end())
                    charsets.push_back(f.charset);
                break;
            }
            case kSelectObject: {
                Object& o = ObjectAt(U16());
                if (o.kind == ObjectKind::Empty) Fail("it selects an object that was deleted or never made");
                // Selecting copies the object into the context. An object of kind Other passes the
                // check but changes nothing.
                if (o.kind == ObjectKind::Pen) dc_.pen = o.pen;
                if (o.kind == ObjectKind::Brush) dc_.brush = o.brush;
                if (o.kind == ObjectKind::Font) dc_.font = o.font;
                break;
            }
            case kDeleteObject: {
                Object& o = ObjectAt(U16());
                if (o.kind == ObjectKind::Empty) Fail("it deletes an object that was deleted or never made");
                // Only the kind is reset; that frees the slot for NewObject, which clears the rest
                // when it reuses it.
                o.kind = ObjectKind::Empty;
                break;
            }
            case kRectangle:
            case kEllipse:
            case kIntersectClipRect:
            case kExcludeClipRect: {
                double b = I16(), r = I16(), t = I16(), l = I16();
                if (!Drawing()) break;
                if (function_ == kEllipse) {
                    EllipticArc((l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2, 0, 2 * kPi, false);
                    cairo_close_path(cr_);
                } else {
                    cairo_rectangle(cr_, l, t, r - l, b - t);
                }
                if (function_ == kIntersectClipRect) {
                    cairo_clip(cr_);
                } else if (function_ == kExcludeClipRect) {
                    double x1, y1, x2, y2;
                    // Leaves a hole in the clip. A second rectangle one unit larger than the
                    // current clip on each side joins the excluded one in the path, and under the
                    // even-odd rule the area covered twice counts as outside. What is left is the
                    // old clip without the rectangle.
                    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
                    cairo_rectangle(cr_, x1 - 1, y1 - 1, x2 - x1 + 2, y2 - y1 + 2);
                    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
                    cairo_clip(cr_);
                } else {
                    Paint(true);
                }
                break;
            }
            case kRoundRect: {
                double h = I16(), w = I16(), b = I16(), r = I16(), t = I16(), l = I16();
                if (!Drawing()) break;
                // The corners may come in either order, so they are sorted first. The radii are
                // half the corner ellipse and at most half the side: a corner width of 40 in a
                // rectangle 30 wide gives min(20, 15) = 15.
                double x0 = std::min(l, r), x1 = std::max(l, r), y0 = std::min(t, b), y1 = std::max(t, b);
                double rx = std::min(std::fabs(w) / 2, (x1 - x0) / 2), ry = std::min(std::fabs(h) / 2, (y1 - y0) / 2);
                // Four quarter arcs: top right, bottom right, bottom left and top left as seen
                // with y downwards. cairo joins the end of each to the start of the next with a
                // line, which gives the straight sides.
                EllipticArc(x1 - rx, y0 + ry, rx, ry, -kPi / 2, 0, false);
                EllipticArc(x1 - rx, y1 - ry, rx, ry, 0, kPi / 2, false);
                EllipticArc(x0 + rx, y1 - ry, rx, ry, kPi / 2, kPi, false);
                EllipticArc(x0 + rx, y0 + ry, rx, ry, kPi, 3 * kPi / 2, false);
                cairo_close_path(cr_);
                Paint(true);
                break;
            }
            case kArc:
            case kPie:
            case kChord: ArcRecord(); break;
            case kPolygon:
            case kPolyline: {
                uint16_t n = U16();
                // The check comes before the test for drawing, so a bad count is found while the
                // file is parsed and AddPoints can read without surprises later.
                NeedPoints(n, function_ == kPolygon ? "a polygon" : "a line");
                if (!Drawing()) break;
                AddPoints(n, function_ == kPolygon);
                Paint(function_ == kPolygon);
                break;
            }
            case kPolyPolygon: {
                uint16_t polygons = U16();
                if (polygons > left_ / 2)
                    Fail(std::to_string(polygons) + " polygons run past its record");
                // counts keeps pointing at the table of point counts while p_ moves on to the
                // points, which lie in one run behind it. Counts of 3 and 4 need 7 points, or 28
                // bytes.
                const uint8_t* counts = Bytes(polygons * size_t{2});
                size_t total = 0;
                for (uint16_t i = 0; i < polygons; ++i) total += Get16(counts + 2 * i);
                NeedPoints(total, "a set of polygons");
                if (!Drawing()) break;
                for (uint16_t i = 0; i < polygons; ++i) AddPoints(Get16(counts + 2 * i), true);
                // The polygons share one path and are filled together, so the fill mode decides
                // whether an inner polygon cuts a hole in an outer one.
                Paint(true);
                break;
            }
            case kSetPixel: {
                uint32_t colour = U32();
                double y = I16(), x = I16();
                if (!Drawing()) break;
                // A pixel is drawn as a square of one logical unit, so it grows and shrinks with
                // the mapping.
                cairo_rectangle(cr_, x, y, 1, 1);
                SetColour(cr_, colour);
                cairo_fill(cr_);
                break;
            }
            case kTextOut: {
                uint16_t n = U16();
                // Strings are padded to whole words: 5 characters take 6 bytes. Without the extra
                // byte the position after the string would be read from the wrong place.
                const uint8_t* s = Bytes(n + (n & 1));
                double y = I16(), x = I16();
                Text(x, y, s, n, 0, nullptr);
                break;
            }
            case kExtTextOut: {
                double y = I16(), x = I16();
                uint16_t n = U16(), options = U16();
                double rect[4];
                bool hasRect = options & (kEtoOpaque | kEtoClipped);
                // The rectangle is present only when one of these two options is set. Unlike most
                // parameters it is stored forwards: left, top, right, bottom.
                if (hasRect)
                    for (double& v : rect) v = I16();
                const uint8_t* s = Bytes(n + (n & 1));
                Text(x, y, s, n, options, hasRect ? rect : nullptr);
                break;
            }
            case kDibBitBlt:
            case kDibStretchBlt:
            case kStretchDib: Blit(words); break;
            default: break;  // a record this player does not draw: its size steps over it
        }
    }

    void RestoreDc(int n) {
        size_t depth = cr_ ? dcStack_.size() : depth_;
        // A negative n counts back from the newest save, so -1 undoes one. A positive n names a
        // save by its level: at depth 3, n = 1 gives 3 - 1 + 1 = 3, undoing them all. Zero, or a
        // level that does not exist, gives no pops.
        size_t pops = n < 0 ? static_cast<size_t>(-n) : n > 0 && static_cast<size_t>(n) <= depth ? depth - n + 1 : 0;
        if (pops == 0 || pops > depth) return;  // the old platform ignored a restore it could not do
        if (!cr_) {
            depth_ -= pops;
            return;
        }
        // The state wanted is the oldest of those removed. cairo is restored as many times,
        // because the clip lives in its saved state and not in Dc, and dirty_ is set since the
        // mapping may have changed.
        dc_ = dcStack_[dcStack_.size() - pops];
        dcStack_.resize(dcStack_.size() - pops);
        for (size_t i = 0; i < pops; ++i) cairo_restore(cr_);
        dirty_ = true;
    }

    // --- drawing

    // Sets the logical coordinates of the device context on cr; false when there is nothing to
    // draw on or the mapping cannot be inverted.
    bool Drawing() {
        if (!cr_) return false;
        if (dirty_) {
            double sx = 1, sy = 1;
            switch (dc_.mapMode) {
                case kMmText: break;
                case kMmIsotropic:
                case kMmAnisotropic:
                    sx = dc_.vpExtX / dc_.winExtX, sy = dc_.vpExtY / dc_.winExtY;
                    if (dc_.mapMode == kMmIsotropic) {
                        // Both axes get the smaller scale but keep their own direction: 2 and -3
                        // become 2 and -2.
                        double m = std::min(std::fabs(sx), std::fabs(sy));
                        sx = std::copysign(m, sx), sy = std::copysign(m, sy);
                    }
                    break;
                default: {
                    // Inches per logical unit for modes 2 to 6: 0.1 mm, 0.01 mm, 0.01 inch, 0.001
                    // inch and 1/1440 inch. At 1440 frame units per inch, one unit of 0.001 inch
                    // is 1.44 frame units. In these modes y grows upwards, hence the negative sy.
                    static const double kInches[] = {1 / 254.0, 1 / 2540.0, 1 / 100.0, 1 / 1000.0, 1 / 1440.0};
                    sx = file_.frame_.unitsPerInch * kInches[dc_.mapMode - kMmLoMetric];
                    sy = -sx;
                }
            }
            cairo_matrix_t t;
            // A point has the window origin subtracted, is scaled, has the viewport origin added
            // and then goes through base_ to device pixels.
            cairo_matrix_init_translate(&matrix_, -dc_.winOrgX, -dc_.winOrgY);
            cairo_matrix_init_scale(&t, sx, sy);
            cairo_matrix_multiply(&matrix_, &matrix_, &t);
            cairo_matrix_init_translate(&t, dc_.vpOrgX, dc_.vpOrgY);
            cairo_matrix_multiply(&matrix_, &matrix_, &t);
            cairo_matrix_multiply(&matrix_, &matrix_, &base_);
            double det = matrix_.xx * matrix_.yy - matrix_.xy * matrix_.yx;
            // Extents scaled over and over can still run to infinity or zero. Setting a matrix
            // without an inverse would put the context in a lasting error state and stop all later
            // drawing, so such shapes are skipped.
            valid_ = std::isfinite(det) && det != 0 && std::isfinite(matrix_.x0) && std::isfinite(matrix_.y0);
            // The length in device pixels of one logical unit along each axis. Taking the length
            // of the column keeps it right when base_ holds a rotation.
            scaleX_ = std::hypot(matrix_.xx, matrix_.yx);
            scaleY_ = std::hypot(matrix_.xy, matrix_.yy);
            dirty_ = false;
        }
        if (valid_) cairo_set_matrix(cr_, &matrix_);
        return valid_;
    }
    // A negative determinant means that the mapping mirrors the picture, as when y alone changes
    // direction; ArcRecord needs this to turn the right way.
    bool Flipped() const { return matrix_.xx * matrix_.yy - matrix_.xy * matrix_.yx < 0; }

    void AddPoints(size_t n, bool closed) {
        for (size_t i = 0; i < n; ++i) {
            // Points are stored x first, unlike the other coordinates. The caller has already run
            // NeedPoints for them.
            double x = I16(), y = I16();
            if (i == 0) cairo_move_to(cr_, x, y);
            else cairo_line_to(cr_, x, y);
        }
        if (closed && n) cairo_close_path(cr_);
    }

    // An arc of the ellipse around cx, cy; angles measured in logical coordinates.
    void EllipticArc(double cx, double cy, double rx, double ry, double a1, double a2, bool negative) {
        if (rx == 0 || ry == 0) {
            // A scale of zero would spoil the matrix, so a flat arc becomes just its starting
            // point. For a rounded rectangle whose corner width and height are both zero, the four
            // points are the plain corners.
            cairo_line_to(cr_, cx + rx * std::cos(a1), cy + ry * std::sin(a1));
            return;
        }
        cairo_matrix_t saved;
        cairo_get_matrix(cr_, &saved);
        cairo_translate(cr_, cx, cy);
        cairo_scale(cr_, rx, ry);
        if (negative) cairo_arc_negative(cr_, 0, 0, 1, a1, a2);
        else cairo_arc(cr_, 0, 0, 1, a1, a2);
        // cairo stores path points already transformed, so the arc keeps its shape when the matrix
        // is put back, and later points are in logical units again.
        cairo_set_matrix(cr_, &saved);
    }

    void ArcRecord() {
        double ye = I16(), xe = I16(), ys = I16(), xs = I16(), b = I16(), r = I16(), t = I16(), l = I16();
        if (!Drawing()) return;
        double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
        if (rx == 0 || ry == 0) return;
        // Dividing by the radii turns the ellipse into a unit circle, so the given points need not
        // lie on the curve; only their direction from the centre counts. In a box of 200 by 100,
        // the point at the middle of the right side gives atan2(0, 1) = 0.
        double a1 = std::atan2((ys - cy) / ry, (xs - cx) / rx), a2 = std::atan2((ye - cy) / ry, (xe - cx) / rx);
        // Arcs run counter-clockwise as seen on the device.
        bool negative = !Flipped() == (rx * ry > 0);
        // Equal directions mean the whole ellipse, while cairo would draw nothing between equal
        // angles.
        if (a1 == a2) a2 += negative ? -2 * kPi : 2 * kPi;
        // Starting a pie at the centre makes cairo add the first radius, and closing the path adds
        // the second. A chord has no such start, so closing it joins the two ends of the arc.
        if (function_ == kPie) cairo_move_to(cr_, cx, cy);
        EllipticArc(cx, cy, rx, ry, a1, a2, negative);
        if (function_ == kArc) {
            Paint(false);
            return;
        }
        cairo_close_path(cr_);
        Paint(true);
    }

    cairo_pattern_t* Hatch(uint16_t style) {
        // Unknown styles fall back to the first, which also keeps the index within the six cached
        // patterns. Each is made on first use and freed by the destructor.
        if (style > 5) style = 0;
        if (!hatches_[style]) {
            // The old platform's hatches: lines every 8 device pixels.
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8);
            cairo_surface_flush(s);
            unsigned char* d = cairo_image_surface_get_data(s);
            int stride = cairo_image_surface_get_stride(s);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    bool on = (style == 0 || style == 4) && y == 7;
                    on |= (style == 1 || style == 4) && x == 7;
                    on |= (style == 2 || style == 5) && x == y;
                    on |= (style == 3 || style == 5) && x == 7 - y;
                    d[y * stride + x] = on ? 255 : 0;
                }
            cairo_surface_mark_dirty(s);
            hatches_[style] = cairo_pattern_create_for_surface(s);
            // The pattern holds its own reference to the surface, so this one can be given up at
            // once.
            cairo_surface_destroy(s);
            cairo_pattern_set_extend(hatches_[style], CAIRO_EXTEND_REPEAT);
            cairo_pattern_set_filter(hatches_[style], CAIRO_FILTER_NEAREST);
        }
        return hatches_[style];
    }

    // Fills the current path with the brush (when asked) and strokes it with the pen; the path
    // is used up.
    void Paint(bool fill) {
        if (fill && dc_.brush.style != kBsNull) {
            cairo_set_fill_rule(cr_, dc_.polyFill == kWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            if (dc_.brush.style == kBsHatched) {
                // A hatch covers only its lines. With an opaque background the gaps get the
                // background colour first; otherwise what was drawn before shows through.
                if (dc_.bkMode == kOpaque) {
                    SetColour(cr_, dc_.bkColour);
                    cairo_fill_preserve(cr_);
                }
                cairo_save(cr_);
                // The clip confines the mask to the shape. cairo_restore removes the clip again,
                // but the path is not part of the saved state and survives for the pen.
                cairo_clip_preserve(cr_);
                SetColour(cr_, dc_.brush.colour);
                cairo_pattern_t* hatch = Hatch(dc_.brush.hatch);
                cairo_matrix_t toDevice;
                cairo_get_matrix(cr_, &toDevice);
                // A pattern matrix leads from user space to the pattern. Using the current matrix
                // makes pattern units equal device pixels, so the 8-pixel spacing holds at every
                // scale and neighbouring shapes line up. The cached pattern needs it set anew for
                // each shape.
                cairo_pattern_set_matrix(hatch, &toDevice);
                cairo_mask(cr_, hatch);
                cairo_restore(cr_);
            } else {
                SetColour(cr_, dc_.brush.colour);
                cairo_fill_preserve(cr_);
            }
        }
        if (dc_.pen.style != kPsNull) Stroke();
        // The fills and strokes above preserve the path, so it must be dropped here or the next
        // shape would be added to it.
        cairo_new_path(cr_);
    }

    void Stroke() {
        // Pens are as wide as their width scaled along x; a width of zero or one is one device
        // pixel. Stroking in device space keeps a pen round under an uneven scale.
        double width = std::max(1.0, dc_.pen.width * scaleX_);
        cairo_identity_matrix(cr_);
        cairo_set_line_width(cr_, width);
        // The style word is split in three: the low four bits choose the dashes, the next group
        // used holds the line ends and the top four bits the joins. Zero in either of the latter
        // means round.
        uint16_t cap = dc_.pen.style & 0x0F00, join = dc_.pen.style & 0xF000;
        cairo_set_line_cap(cr_, cap == 0x0100 ? CAIRO_LINE_CAP_SQUARE : cap == 0x0200 ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, join == 0x1000 ? CAIRO_LINE_JOIN_BEVEL : join == 0x2000 ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
        static const double kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6}, kDashDotDot[] = {9, 3, 3, 3, 3, 3};
        const double* pattern = nullptr;
        int count = 0;
        switch (dc_.pen.style & 0x0F) {
            case kPsDash: pattern = kDash, count = 2; break;
            case kPsDot: pattern = kDot, count = 2; break;
            case kPsDashDot: pattern = kDashDot, count = 4; break;
            case kPsDashDotDot: pattern = kDashDotDot, count = 6; break;
            default: break;
        }
        if (pattern) {
            // The gaps of a broken line show the background colour when the background is opaque.
            if (dc_.bkMode == kOpaque) {
                SetColour(cr_, dc_.bkColour);
                cairo_stroke_preserve(cr_);
            }
            double dashes[6];
            // The pattern lengths are multiples of the pen width: a dashed pen 2 pixels wide draws
            // 36 and skips 12.
            for (int i = 0; i < count; ++i) dashes[i] = pattern[i] * width;
            cairo_set_dash(cr_, dashes, count, 0);
        }
        SetColour(cr_, dc_.pen.colour);
        cairo_stroke_preserve(cr_);
        // The dash and the matrix are state of the context, so both are put back; otherwise the
        // next solid line would come out broken.
        cairo_set_dash(cr_, nullptr, 0, 0);
        cairo_set_matrix(cr_, &matrix_);
    }

    void ConvertText(const uint8_t* s, size_t n) {
        text_.clear();
        const Metafile::CharsetTable* table = nullptr;
        // Finds the table Parse built for the charset of the selected font. If no font record
        // named that charset there is no table, and bytes above 0x7F turn into '?'.
        for (const auto& t : file_.charsets_)
            if (t.charset == dc_.font.charset) table = &t;
        if (table && table->doubleByte) {
            // In these code pages a character may span two bytes, so the string is converted as a
            // whole at drawing time instead of byte by byte from a table.
            text_ = CodePageToUtf8(std::string_view(reinterpret_cast<const char*>(s), n), table->codePage);
            return;
        }
        for (size_t i = 0; i < n; ++i) {
            uint8_t c = s[i];
            if (c < 0x80) text_.push_back(static_cast<char>(c));
            else if (table) text_.append(table->utf8[c - 0x80], table->length[c - 0x80]);
            else text_.push_back('?');
        }
    }

    void Text(double x, double y, const uint8_t* s, size_t n, uint16_t options, const double* rect) {
        while (n && !s[n - 1]) --n;  // the padding some writers count in
        if (!cr_) {
            needs.text = true;
            needs.textBytes = std::max(needs.textBytes, n);
            return;
        }
        if (!Drawing()) return;
        bool updateCp = dc_.textAlign & kTaUpdateCp;
        // With this flag the text starts at the current position and the coordinates in the record
        // are ignored.
        if (updateCp) x = dc_.curX, y = dc_.curY;
        if (rect && (options & kEtoOpaque)) {
            cairo_rectangle(cr_, rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
            SetColour(cr_, dc_.bkColour);
            cairo_fill(cr_);
        }
        cairo_save(cr_);
        if (rect && (options & kEtoClipped)) {
            cairo_rectangle(cr_, rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
            cairo_clip(cr_);
        }
        ConvertText(s, n);
        // Text is laid out in device pixels, upright whichever way the mapping turns y.
        const Font& f = dc_.font;
        // A negative height is the size of the letters themselves, a positive one that of the
        // whole line cell, of which 0.87 is taken as letters. At 1.5 pixels per unit, -20 gives 30
        // pixels and 20 gives 26.1. Zero stands for a default of 16 pixels.
        double em = f.height == 0 ? 16 : f.height < 0 ? -f.height * scaleY_ : f.height * scaleY_ * 0.87;
        em = std::clamp(em, 0.5, 4000.0);
        pango_font_description_set_family(fontDesc_, f.face[0] ? f.face : "Sans");
        pango_font_description_set_absolute_size(fontDesc_, em * PANGO_SCALE);
        pango_font_description_set_weight(fontDesc_, static_cast<PangoWeight>(f.weight <= 0 ? 400 : std::clamp<int>(f.weight, 100, 1000)));
        pango_font_description_set_style(fontDesc_, f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(layout_, fontDesc_);
        pango_layout_set_text(layout_, text_.data(), static_cast<int>(text_.size()));
        // The anchor is turned into device pixels while the logical matrix is still set; after the
        // switch to identity the layout is placed and rotated around that point.
        double dx = x, dy = y;
        cairo_user_to_device(cr_, &dx, &dy);
        cairo_identity_matrix(cr_);
        cairo_translate(cr_, dx, dy);
        // Escapement is in tenths of a degree, counter-clockwise. As y points down here the sign
        // is turned: 900 becomes a quarter turn that makes the text run upwards.
        cairo_rotate(cr_, -f.escapement * kPi / 1800);
        pango_cairo_update_layout(cr_, layout_);
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout_, &ink, &logical);
        double w = logical.width / double(PANGO_SCALE), h = logical.height / double(PANGO_SCALE);
        double baseline = pango_layout_get_baseline(layout_) / double(PANGO_SCALE);
        uint16_t horizontal = dc_.textAlign & kTaCenter, vertical = dc_.textAlign & kTaBaseline;
        double left = horizontal == kTaCenter ? -w / 2 : horizontal == kTaRight ? -w : 0;
        double top = vertical == kTaBaseline ? -baseline : vertical == kTaBottom ? -h : 0;
        // The box behind the text is skipped when the opaque rectangle has already been painted
        // with the same colour.
        if (dc_.bkMode == kOpaque && !(rect && (options & kEtoOpaque))) {
            cairo_rectangle(cr_, left, top, w, h);
            SetColour(cr_, dc_.bkColour);
            cairo_fill(cr_);
        }
        SetColour(cr_, dc_.textColour);
        cairo_move_to(cr_, left, top);
        pango_cairo_show_layout(cr_, layout_);
        double line = std::max(1.0, em / 16);
        if (f.underline) cairo_rectangle(cr_, left, top + baseline + em * 0.1, w, line);
        if (f.strikeOut) cairo_rectangle(cr_, left, top + baseline - em * 0.3, w, line);
        cairo_fill(cr_);
        cairo_restore(cr_);
        // Moves the current position on by the width of the text, brought back from pixels to
        // logical units: 50 pixels at a scale of 2 are 25 units. Right-aligned text moves it to
        // the left.
        if (updateCp && scaleX_ > 0) dc_.curX += (horizontal == kTaRight ? -w : w) / scaleX_;
    }

    // DIB records: the parameters differ per record; the bitmap is the same.
    void Blit(uint32_t words) {
        uint32_t rop = U32();
        bool stretchDib = function_ == kStretchDib;
        if (stretchDib) U16();  // colour usage: only direct colours are drawn
        // A record without a bitmap has exactly the parameter count given in its function's high
        // byte, plus three words of header: 9 + 3 = 12 for kDibBitBlt, 11 + 3 = 14 for
        // kDibStretchBlt. Such a record also has an unused word in the middle, which is stepped
        // over below.
        bool withBitmap = stretchDib || words != static_cast<uint32_t>(function_ >> 8) + 3;
        double srcH, srcW, ySrc, xSrc, dstH, dstW, yDst, xDst;
        if (function_ == kDibBitBlt) {
            ySrc = I16(), xSrc = I16();
            if (!withBitmap) U16();
            // This record has one size for both sides, so the scale worked out later is 1.
            dstH = srcH = I16(), dstW = srcW = I16();
        } else {
            srcH = I16(), srcW = I16(), ySrc = I16(), xSrc = I16();
            if (!withBitmap) U16();
            dstH = I16(), dstW = I16();
        }
        yDst = I16(), xDst = I16();
        if (!withBitmap) {
            if (!Drawing()) return;
            // Without a bitmap only the operations that need no source can be done: the brush,
            // black or white.
            if (rop != kPatCopy && rop != kBlackness && rop != kWhiteness) return;
            if (rop == kPatCopy && dc_.brush.style == kBsNull) return;
            cairo_rectangle(cr_, xDst, yDst, dstW, dstH);
            if (rop == kPatCopy) SetColour(cr_, dc_.brush.colour);
            else SetColour(cr_, rop == kBlackness ? 0 : 0xFFFFFF);
            cairo_fill(cr_);
            return;
        }
        // BITMAPINFOHEADER, then masks or a colour table, then the rows bottom first.
        uint32_t headerSize = U32();
        if (headerSize == 12) return;  // the old core header: not drawn
        if (headerSize < 40) Fail("its bitmap header of " + std::to_string(headerSize) + " bytes is too small");
        int32_t width = static_cast<int32_t>(U32()), height = static_cast<int32_t>(U32());
        U16();
        uint16_t bits = U16();
        uint32_t compression = U32();
        U32(), U32(), U32();
        uint32_t coloursUsed = U32();
        U32();
        // Longer headers begin with the same 40 bytes; the rest is skipped.
        Bytes(headerSize - 40);
        // The smallest 32-bit value is refused before std::abs sees it, because its absolute value
        // does not fit. The limits on both sides also keep the products below well inside 64 bits.
        if (width <= 0 || height == 0 || height == INT32_MIN || width > 32767 || std::abs(height) > 32767)
            Fail("its bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is not possible");
        // With a 40-byte header the three colour masks follow it as 12 separate bytes; longer
        // headers contain them.
        if (headerSize == 40 && compression == 3 && (bits == 16 || bits == 32)) Bytes(12);
        // A colour count of zero means a full table for up to 8 bits: 256 entries, or 1024 bytes,
        // at 8 bits. Deeper bitmaps may carry a table as well, which has to be skipped to reach
        // the rows.
        uint64_t tableBytes = static_cast<uint64_t>(bits <= 8 && coloursUsed == 0 ? 1u << bits : coloursUsed) * 4;
        if (tableBytes > left_) Fail("its bitmap's colour table runs past its record");
        Bytes(static_cast<size_t>(tableBytes));
        uint64_t rows = static_cast<uint64_t>(std::abs(height));
        // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, which rounds up to 3
        // words of 32 bits, 12 bytes.
        uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
        bool direct = (bits == 24 && compression == 0) || (bits == 32 && (compression == 0 || compression == 3));
        if (direct && stride * rows > left_)
            Fail("its bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " pixels runs past its record");
        if (!direct) return;  // palette and compressed bitmaps are not drawn
        size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(rows);
        if (!cr_) {
            // The largest bitmap of the file sets the size of pixels_, so drawing can fill the
            // buffer without resizing it.
            needs.dibPixels = std::max(needs.dibPixels, pixels);
            return;
        }
        if (rop != kSrcCopy || !Drawing() || srcW == 0 || srcH == 0) return;
        const uint8_t* data = p_;
        int bytesPerPixel = bits / 8;
        for (uint64_t y = 0; y < rows; ++y) {
            // A positive height means that the bottom row comes first: of 3 rows, output row 0 is
            // read from stored row 2. A negative height stores them from the top.
            const uint8_t* row = data + stride * (height > 0 ? rows - 1 - y : y);
            uint32_t* out = pixels_.data() + y * width;
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t* px = row + x * bytesPerPixel;
                // The file has blue, green, red in that order. The top byte is set to full and a
                // fourth byte in the file is not used as alpha.
                out[x] = 0xFF000000u | uint32_t{px[2]} << 16 | uint32_t{px[1]} << 8 | px[0];
            }
        }
        cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_.data()), CAIRO_FORMAT_RGB24,
                                                                     width, static_cast<int>(rows), width * 4);
        cairo_save(cr_);
        cairo_rectangle(cr_, xDst, yDst, dstW, dstH);
        cairo_clip(cr_);
        cairo_translate(cr_, xDst, yDst);
        cairo_scale(cr_, dstW / srcW, dstH / srcH);
        // The offset is in source pixels, as the scale is already set, so the source point xSrc,
        // ySrc lands on the corner of the destination.
        cairo_set_source_surface(cr_, image, -xSrc, -ySrc);
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
        // Repeating the edge pixels keeps the smoothing from mixing transparency into the border
        // of the picture.
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_paint(cr_);
        cairo_restore(cr_);
        // The surface borrows the memory of pixels_, which the next bitmap overwrites, so cairo
        // must be done with it before this record ends.
        cairo_surface_finish(image);
        cairo_surface_destroy(image);
    }

    // A reference, not a copy: the Metafile must outlive the player and keep its bytes in place,
    // since p_ points into them.
    const Metafile& file_;
    cairo_t* cr_;
    std::vector<Object> objects_;
    Dc dc_;
    std::vector<Dc> dcStack_;
    size_t depth_ = 0;
    // The record in hand.
    size_t recordAt_ = 0;
    uint16_t function_ = 0;
    const uint8_t* p_ = nullptr;
    size_t left_ = 0;
    // Logical coordinates to device.
    cairo_matrix_t base_{}, matrix_{};
    bool dirty_ = true, valid_ = false;
    double scaleX_ = 1, scaleY_ = 1;
    // Buffers sized before the first record, reused by every record.
    std::vector<uint32_t> pixels_;
    std::string text_;
    PangoLayout* layout_ = nullptr;
    PangoFontDescription* fontDesc_ = nullptr;
    cairo_pattern_t* hatches_[6] = {};
};

Metafile Metafile::Parse(std::string_view bytes) {
    if (bytes.size() < kPlaceableSize + kHeaderSize) throw MetafileError("metafile: too short for its headers");
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    if (Get32(b) != kPlaceableKey) throw MetafileError("metafile: not a placeable metafile");
    uint16_t sum = 0;
    // The checksum is the exclusive or of the first ten words, compared with the eleventh at byte
    // 20.
    for (int i = 0; i < 10; ++i) sum ^= Get16(b + 2 * i);
    if (sum != Get16(b + 20)) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "metafile: header checksum 0x%04X does not match its words (0x%04X)", Get16(b + 20), sum);
        throw MetafileError(msg);
    }
    Metafile m;
    m.frame_.left = static_cast<int16_t>(Get16(b + 6));
    m.frame_.top = static_cast<int16_t>(Get16(b + 8));
    m.frame_.right = static_cast<int16_t>(Get16(b + 10));
    m.frame_.bottom = static_cast<int16_t>(Get16(b + 12));
    m.frame_.unitsPerInch = Get16(b + 14);
    // SetTarget divides by the width and height, so an empty or reversed frame is refused here.
    if (m.frame_.Width() <= 0 || m.frame_.Height() <= 0 || m.frame_.unitsPerInch == 0)
        throw MetafileError("metafile: the bounding box " + std::to_string(m.frame_.Width()) + " x " +
                            std::to_string(m.frame_.Height()) + " at " + std::to_string(m.frame_.unitsPerInch) +
                            " units per inch is empty");
    const uint8_t* h = b + kPlaceableSize;
    uint16_t type = Get16(h), headerWords = Get16(h + 2), version = Get16(h + 4), objects = Get16(h + 10);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        throw MetafileError("metafile: its header (type " + std::to_string(type) + ", " + std::to_string(headerWords) +
                            " words, version " + std::to_string(version) + ") is not a metafile header");
    // Every object needs a record of at least three words to make it.
    size_t recordBytes = bytes.size() - kPlaceableSize - kHeaderSize;
    // Keeps a small file from asking for a large table: 600 bytes of records can make at most 100
    // objects.
    if (objects > recordBytes / 6)
        throw MetafileError("metafile: its header names " + std::to_string(objects) + " objects, more than its " +
                            std::to_string(recordBytes) + " bytes of records can make");
    // The file is copied, so the caller's buffer may go once Parse returns.
    m.bytes_.assign(bytes.data(), bytes.size());
    m.firstRecord_ = kPlaceableSize + kHeaderSize;
    // Must be set before the player is built, because its constructor sizes the object table from
    // it.
    m.needs_.objects = objects;
    MetafilePlayer walk(m, nullptr);
    walk.Run();
    // The walk does not count objects, so the number from the header is put aside and restored
    // after its needs are taken over.
    size_t objectCount = m.needs_.objects;
    m.needs_ = walk.needs;
    m.needs_.objects = objectCount;
    for (uint8_t charset : walk.charsets) {
        CharsetTable t;
        t.charset = charset;
        t.codePage = CodePageOf(charset, &t.doubleByte);
        if (!t.doubleByte) {
            // One call for the whole high half: every byte becomes one character, or U+FFFD.
            char high[128];
            for (int i = 0; i < 128; ++i) high[i] = static_cast<char>(0x80 + i);
            std::string utf8 = CodePageToUtf8(std::string_view(high, 128), t.codePage);
            size_t at = 0;
            for (int i = 0; i < 128 && at < utf8.size(); ++i) {
                auto lead = static_cast<unsigned char>(utf8[at]);
                // The first byte of a UTF-8 character tells its length. In WINDOWS-1252 byte 0x80
                // is the euro sign, E2 82 AC, so the first entry gets length 3. The limit on the
                // next line guards against a string that ends too early.
                size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                len = std::min(len, utf8.size() - at);
                std::memcpy(t.utf8[i], utf8.data() + at, len);
                t.length[i] = static_cast<uint8_t>(len);
                at += len;
            }
        }
        m.charsets_.push_back(t);
    }
    return m;
}

void Metafile::Draw(cairo_t* cr, double x, double y, double w, double h) const {
    // A zero or infinite size has no usable scale, and a context already in error would ignore the
    // drawing. Negative sizes pass and mirror the picture.
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || w == 0 || h == 0 || !std::isfinite(w) || !std::isfinite(h)) return;
    // Each call has a player of its own, so the device context, object table and buffers start
    // fresh and the Metafile stays unchanged. The player's destructor restores the context, also
    // when an exception passes through.
    MetafilePlayer player(*this, cr);
    player.SetTarget(x, y, w, h);
    player.Run();
}

}  // namespace numi

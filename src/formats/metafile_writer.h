#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace numi {

// Writes placeable Windows metafiles record by record: the generator draws the mazes with it
// and the tests build their small files with it. Coordinates must fit in 16 bits
// (std::out_of_range otherwise). Objects take the lowest free slot of the table, as the old
// platform's did; the header gets the size of the table the file needs.
class MetafileWriter {
public:
    struct Point {
        int x, y;
    };
    // Record functions a caller may need for Raw, Arc and friends.
    enum Function : uint16_t {
        kArc = 0x0817,
        kPie = 0x081A,
        kChord = 0x0830,
        kIntersectClipRect = 0x0416,
        kExcludeClipRect = 0x0415,
    };
    enum MapMode : uint16_t { kText = 1, kLoMetric, kHiMetric, kLoEnglish, kHiEnglish, kTwips, kIsotropic, kAnisotropic };
    enum PenStyle : uint16_t { kPenSolid = 0, kPenDash, kPenDot, kPenDashDot, kPenDashDotDot, kPenNull };
    enum BrushStyle : uint16_t { kBrushSolid = 0, kBrushNull, kBrushHatched };
    enum Hatch : uint16_t { kHorizontal = 0, kVertical, kForwardDiagonal, kBackwardDiagonal, kCross, kDiagonalCross };
    enum BkMode : uint16_t { kTransparent = 1, kOpaque = 2 };
    enum FillMode : uint16_t { kAlternate = 1, kWinding = 2 };

    // A colour as the files hold it: red in the low byte.
    static uint32_t Colour(int r, int g, int b) { return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16; }

    MetafileWriter(int left, int top, int right, int bottom, int unitsPerInch);

    void SetMapMode(uint16_t mode);
    void SetWindowOrg(int x, int y);
    void SetWindowExt(int x, int y);
    void SetViewportOrg(int x, int y);
    void SetViewportExt(int x, int y);
    void SetBkMode(uint16_t mode);
    void SetBkColour(uint32_t colour);
    void SetTextColour(uint32_t colour);
    void SetTextAlign(uint16_t align);
    void SetPolyFillMode(uint16_t mode);

    uint16_t CreatePen(uint16_t style, int width, uint32_t colour);
    uint16_t CreateBrush(uint16_t style, uint32_t colour, uint16_t hatch = 0);
    // face in ASCII; height negative for the character height, positive for the cell height.
    uint16_t CreateFont(int height, int weight, bool italic, uint8_t charset, const std::string& face, int escapement = 0,
                        bool underline = false);
    void Select(uint16_t object);
    void Delete(uint16_t object);

    void Rectangle(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Ellipse(int left, int top, int right, int bottom);
    // kArc, kPie or kChord of the ellipse in the box, from the ray through start to the ray
    // through end, counter-clockwise.
    void ArcLike(Function f, int left, int top, int right, int bottom, Point start, Point end);
    void Polygon(const std::vector<Point>& points);
    void Polyline(const std::vector<Point>& points);
    void PolyPolygon(const std::vector<std::vector<Point>>& polygons);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void SaveDc();
    void RestoreDc(int which);
    // kIntersectClipRect or kExcludeClipRect.
    void ClipRect(Function f, int left, int top, int right, int bottom);
    // 8-bit text in the code page of the selected font's character set.
    void TextOut(int x, int y, const std::string& bytes);
    // A 24- or 32-bit picture (pixels 0x00RRGGBB, top row first) stretched over the rectangle.
    void StretchPicture(int x, int y, int w, int h, int width, int height, int bits, const std::vector<uint32_t>& rgb);

    // Any record: its function and parameter bytes as they are.
    void Raw(uint16_t function, const std::string& params);
    // The whole file: placeable header, metafile header, the records and the end record.
    std::string Finish() const;

private:
    uint16_t NewObject();
    void Record(uint16_t function, std::initializer_list<int> words);
    std::string records_;
    int left_, top_, right_, bottom_, unitsPerInch_;
    std::vector<bool> used_;
    uint32_t largestRecord_ = 3;
};

}  // namespace numi

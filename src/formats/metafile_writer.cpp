/*
 * Builds a placeable Windows metafile in memory as one byte string. The drawing methods lay out
 * their parameters as little-endian 16-bit words and pass them, through Record or directly, to
 * Raw, which puts the size and function in front and appends the result to records_. Parameters
 * are gathered before anything is appended, so a number that does not fit leaves records_ as it
 * was. The create calls also take a slot in used_, and Select and Delete name objects by that
 * slot. Finish wraps records_ in the two headers and the end record, using the slot count and
 * largest record size kept along the way.
 */
#include "formats/metafile_writer.h"

#include <algorithm>
#include <stdexcept>

namespace numi {
namespace {

// The range covers signed and unsigned words alike, so coordinates and flags share this function:
// -1 and 65535 both become FF FF.
void Put16(std::string& s, int v) {
    if (v < -32768 || v > 65535) throw std::out_of_range("metafile writer: " + std::to_string(v) + " does not fit in 16 bits");
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<int>(v & 0xFFFF));
    Put16(s, static_cast<int>(v >> 16));
}
void PutPoints(std::string& s, const std::vector<MetafileWriter::Point>& points) {
    for (const auto& p : points) Put16(s, p.x), Put16(s, p.y);
}

}  // namespace

MetafileWriter::MetafileWriter(int left, int top, int right, int bottom, int unitsPerInch)
    : left_(left), top_(top), right_(right), bottom_(bottom), unitsPerInch_(unitsPerInch) {}

// The size counts the whole record in words: two for the size itself, one for the function, then
// the parameters. SetMapMode, with one parameter, is thus 4 words long. A caller with an odd
// number of bytes has to pad them first.
void MetafileWriter::Raw(uint16_t function, const std::string& params) {
    if (params.size() % 2) throw std::invalid_argument("metafile writer: a record holds whole words");
    uint32_t words = static_cast<uint32_t>(params.size() / 2 + 3);
    Put32(records_, words);
    Put16(records_, function);
    records_ += params;
    largestRecord_ = std::max(largestRecord_, words);
}

// Parameters are given in the order the file holds them (the reverse of the old API's calls).
void MetafileWriter::Record(uint16_t function, std::initializer_list<int> words) {
    std::string p;
    for (int w : words) Put16(p, w);
    Raw(function, p);
}

void MetafileWriter::SetMapMode(uint16_t mode) { Record(0x0103, {mode}); }
void MetafileWriter::SetWindowOrg(int x, int y) { Record(0x020B, {y, x}); }
void MetafileWriter::SetWindowExt(int x, int y) { Record(0x020C, {y, x}); }
void MetafileWriter::SetViewportOrg(int x, int y) { Record(0x020D, {y, x}); }
void MetafileWriter::SetViewportExt(int x, int y) { Record(0x020E, {y, x}); }
void MetafileWriter::SetBkMode(uint16_t mode) { Record(0x0102, {mode}); }
// A colour goes low word first, as Put32 would write it; only coordinates are stored in reverse.
void MetafileWriter::SetBkColour(uint32_t c) { Record(0x0201, {int(c & 0xFFFF), int(c >> 16)}); }
void MetafileWriter::SetTextColour(uint32_t c) { Record(0x0209, {int(c & 0xFFFF), int(c >> 16)}); }
void MetafileWriter::SetTextAlign(uint16_t align) { Record(0x012E, {align}); }
void MetafileWriter::SetPolyFillMode(uint16_t mode) { Record(0x0106, {mode}); }

// Takes the lowest slot freed by Delete before growing the table. With 0, 1 and 2 in use,
// Delete(1) makes the next object 1 and the one after it 3. The table never shrinks, so its size
// is the largest number of objects alive at once.
uint16_t MetafileWriter::NewObject() {
    auto free = std::find(used_.begin(), used_.end(), false);
    if (free != used_.end()) {
        *free = true;
        return static_cast<uint16_t>(free - used_.begin());
    }
    used_.push_back(true);
    return static_cast<uint16_t>(used_.size() - 1);
}

// The width is stored as a point whose y is the 0 after it. The slot is taken after the record is
// written, so a width that does not fit uses none up.
uint16_t MetafileWriter::CreatePen(uint16_t style, int width, uint32_t c) {
    Record(0x02FA, {style, width, 0, int(c & 0xFFFF), int(c >> 16)});
    return NewObject();
}

uint16_t MetafileWriter::CreateBrush(uint16_t style, uint32_t c, uint16_t hatch) {
    Record(0x02FC, {style, int(c & 0xFFFF), int(c >> 16), hatch});
    return NewObject();
}

// The parameters come to 50 bytes: five words, four single bytes, four zero bytes and a 32-byte
// name. The escapement is written twice because the orientation follows it and is kept equal.
uint16_t MetafileWriter::CreateFont(int height, int weight, bool italic, uint8_t charset, const std::string& face,
                                    int escapement, bool underline) {
    std::string p;
    for (int v : {height, 0, escapement, escapement, weight}) Put16(p, v);
    p.push_back(italic ? 1 : 0);
    p.push_back(underline ? 1 : 0);
    p.push_back(0);
    p.push_back(static_cast<char>(charset));
    p.append(4, '\0');  // precisions, quality, pitch and family
    // Cutting the name at 31 bytes leaves room for at least one closing zero.
    std::string name = face.substr(0, 31);
    name.resize(32, '\0');
    p += name;
    Raw(0x02FB, p);
    return NewObject();
}

void MetafileWriter::Select(uint16_t object) { Record(0x012D, {object}); }

// An index outside the table still gets its record; only the bookkeeping is left out.
void MetafileWriter::Delete(uint16_t object) {
    Record(0x01F0, {object});
    if (object < used_.size()) used_[object] = false;
}

void MetafileWriter::Rectangle(int l, int t, int r, int b) { Record(0x041B, {b, r, t, l}); }
void MetafileWriter::RoundRect(int l, int t, int r, int b, int w, int h) { Record(0x061C, {h, w, b, r, t, l}); }
void MetafileWriter::Ellipse(int l, int t, int r, int b) { Record(0x0418, {b, r, t, l}); }
void MetafileWriter::ArcLike(Function f, int l, int t, int r, int b, Point s, Point e) {
    Record(f, {e.y, e.x, s.y, s.x, b, r, t, l});
}

void MetafileWriter::Polygon(const std::vector<Point>& points) {
    std::string p;
    Put16(p, static_cast<int>(points.size()));
    PutPoints(p, points);
    Raw(0x0324, p);
}

void MetafileWriter::Polyline(const std::vector<Point>& points) {
    std::string p;
    Put16(p, static_cast<int>(points.size()));
    PutPoints(p, points);
    Raw(0x0325, p);
}

// The point counts of all polygons come first, then all the points, so the two loops cannot be
// merged.
void MetafileWriter::PolyPolygon(const std::vector<std::vector<Point>>& polygons) {
    std::string p;
    Put16(p, static_cast<int>(polygons.size()));
    for (const auto& poly : polygons) Put16(p, static_cast<int>(poly.size()));
    for (const auto& poly : polygons) PutPoints(p, poly);
    Raw(0x0538, p);
}

void MetafileWriter::MoveTo(int x, int y) { Record(0x0214, {y, x}); }
void MetafileWriter::LineTo(int x, int y) { Record(0x0213, {y, x}); }
void MetafileWriter::SaveDc() { Record(0x001E, {}); }
void MetafileWriter::RestoreDc(int which) { Record(0x0127, {which}); }
void MetafileWriter::ClipRect(Function f, int l, int t, int r, int b) { Record(f, {b, r, t, l}); }

// The count is the length without padding: "abc" is stored with a count of 3 and four bytes, the
// last a zero that keeps the record in whole words.
void MetafileWriter::TextOut(int x, int y, const std::string& bytes) {
    std::string p;
    Put16(p, static_cast<int>(bytes.size()));
    p += bytes;
    if (bytes.size() % 2) p.push_back('\0');
    Put16(p, y);
    Put16(p, x);
    Raw(0x0521, p);
}

void MetafileWriter::StretchPicture(int x, int y, int w, int h, int width, int height, int bits,
                                    const std::vector<uint32_t>& rgb) {
    if ((bits != 24 && bits != 32) || width <= 0 || height <= 0 || rgb.size() != size_t(width) * height)
        throw std::invalid_argument("metafile writer: a picture of 24 or 32 bits with all its pixels");
    std::string p;
    Put32(p, 0x00CC0020);  // copy the source
    for (int v : {height, width, 0, 0, h, w, y, x}) Put16(p, v);
    Put32(p, 40);
    Put32(p, static_cast<uint32_t>(width));
    Put32(p, static_cast<uint32_t>(height));
    Put16(p, 1);
    Put16(p, bits);
    for (int i = 0; i < 6; ++i) Put32(p, 0);
    // Rows are padded to four bytes: 3 pixels of 24 bits take 9 bytes and are stored in 12.
    size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    for (int row = height - 1; row >= 0; --row) {  // bottom row first
        std::string line;
        for (int col = 0; col < width; ++col) {
            uint32_t c = rgb[size_t(row) * width + col];
            // Blue goes first, then green and red, which is the reverse of what Colour gives.
            line.push_back(static_cast<char>(c & 0xFF));
            line.push_back(static_cast<char>((c >> 8) & 0xFF));
            line.push_back(static_cast<char>((c >> 16) & 0xFF));
            if (bits == 32) line.push_back('\0');
        }
        line.resize(stride, '\0');
        p += line;
    }
    Raw(0x0B41, p);
}

// Changes nothing in the writer, so more records may be added afterwards and Finish called again.
std::string MetafileWriter::Finish() const {
    std::string out;
    Put32(out, 0x9AC6CDD7);
    Put16(out, 0);
    for (int v : {left_, top_, right_, bottom_, unitsPerInch_}) Put16(out, v);
    Put32(out, 0);
    uint16_t sum = 0;
    // The checksum is the exclusive or of the ten words before it.
    for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(uint8_t(out[i]) | uint8_t(out[i + 1]) << 8);
    Put16(out, sum);
    // 9 words of header, the records, and 3 words of end record; the 22 bytes of the placeable
    // header are not counted.
    uint32_t words = static_cast<uint32_t>(9 + records_.size() / 2 + 3);
    Put16(out, 1);  // in memory
    Put16(out, 9);
    Put16(out, 0x0300);
    Put32(out, words);
    Put16(out, static_cast<int>(used_.size()));
    Put32(out, largestRecord_);
    Put16(out, 0);
    out += records_;
    Put32(out, 3);  // the end record
    Put16(out, 0);
    return out;
}

}  // namespace numi

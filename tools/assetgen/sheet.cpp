// The multiplication-table sheet of the print screen: a landscape vector picture that prints
// sharply at any page size. Shapes and letters are built as cairo paths and written as filled
// polygons, so the file holds drawing only and looks the same wherever it is played.
#include <pango/pangocairo.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "assetgen.h"
#include "drawing.h"
#include "formats/metafile_writer.h"
#include "platform/files.h"

namespace assetgen {
namespace {

using numi::MetafileWriter;

// The frame, in thousandths of an inch: about 4.7 x 3.6 inches, landscape.
constexpr int kWidth = 4691, kHeight = 3589, kUnitsPerInch = 1000;
// Ten table boxes in two rows of six places; the grid takes the middle pair of the top row.
constexpr int kColumns = 6;
constexpr int kBoxW = 720, kBoxH = 1700;
constexpr int kGap = (kWidth - kColumns * kBoxW) / (kColumns + 1);
constexpr int kTopRow = 53, kBottomRow = kHeight - 53 - kBoxH;
constexpr int kCircle = 250;       // the factor's circle
constexpr double kLineText = 96;  // a table line's letters
constexpr int kCell = 125;         // the product grid, with its header row and column
constexpr double kGridText = 62;
constexpr const char* kFace = "DejaVu Sans";

uint32_t C(int r, int g, int b) { return MetafileWriter::Colour(r, g, b); }

// Colour pairs of the ten tables: the light fill of the box and the strong colour of its circle.
const struct {
    uint32_t fill, strong;
} kTableColours[10] = {
    {C(255, 232, 228), C(226, 74, 64)},   {C(255, 240, 214), C(238, 140, 30)}, {C(255, 249, 214), C(214, 172, 0)},
    {C(232, 246, 220), C(86, 164, 50)},   {C(220, 244, 238), C(30, 150, 126)}, {C(222, 240, 252), C(40, 128, 204)},
    {C(230, 232, 252), C(76, 86, 200)},   {C(240, 230, 250), C(136, 76, 190)}, {C(252, 230, 242), C(204, 64, 140)},
    {C(240, 236, 228), C(140, 100, 70)},
};
const uint32_t kInk = C(40, 36, 60), kWhite = C(255, 255, 255), kPaper = C(255, 255, 255);

// Builds each shape as a cairo path in the sheet's units and writes it as polygons.
class SheetPainter {
public:
    SheetPainter()
        : w_(0, 0, kWidth, kHeight, kUnitsPerInch),
          // Unbounded, so that no letter is dropped for lying outside the surface.
          surface_(cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr)),
          cr_(cairo_create(surface_)) {
        cairo_set_tolerance(cr_, 1.5);
        w_.SetMapMode(MetafileWriter::kAnisotropic);
        w_.SetWindowOrg(0, 0);
        w_.SetWindowExt(kWidth, kHeight);
        w_.SetPolyFillMode(MetafileWriter::kAlternate);
        w_.SetBkMode(MetafileWriter::kTransparent);
        w_.Select(nullPen_ = w_.CreatePen(MetafileWriter::kPenNull, 0, 0));
        w_.Select(nullBrush_ = w_.CreateBrush(MetafileWriter::kBrushNull, 0));
    }
    ~SheetPainter() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    cairo_t* cr() const { return cr_; }

    // Fills the current path and clears it.
    void Fill(uint32_t colour) {
        std::vector<std::vector<MetafileWriter::Point>> polygons = Flatten(false);
        if (polygons.empty()) return;
        uint16_t brush = w_.CreateBrush(MetafileWriter::kBrushSolid, colour);
        w_.Select(brush);
        w_.Select(nullPen_);
        w_.PolyPolygon(polygons);
        w_.Select(nullBrush_);
        w_.Delete(brush);
    }
    // Draws the outline of the current path and clears it.
    void Stroke(uint32_t colour, int width) {
        std::vector<std::vector<MetafileWriter::Point>> lines = Flatten(true);
        uint16_t pen = w_.CreatePen(MetafileWriter::kPenSolid, width, colour);
        w_.Select(pen);
        for (const auto& line : lines) w_.Polyline(line);
        w_.Select(nullPen_);
        w_.Delete(pen);
    }
    void FillStroke(uint32_t fill, uint32_t line, int width) {
        cairo_path_t* path = cairo_copy_path(cr_);
        Fill(fill);
        cairo_append_path(cr_, path);
        cairo_path_destroy(path);
        Stroke(line, width);
    }

    // Letters as a path: anchored by their ink's left edge, centre or right edge at x, the ink
    // centred on y.
    enum Align { kLeft, kCentre, kRight };
    void TextPath(const std::string& text, double size, bool bold, double x, double y, Align align) {
        PangoLayout* layout = pango_cairo_create_layout(cr_);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
        cairo_font_options_destroy(options);
        pango_layout_context_changed(layout);
        PangoFontDescription* desc = pango_font_description_new();
        pango_font_description_set_family(desc, kFace);
        pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
        pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout, desc);
        pango_font_description_free(desc);
        pango_layout_set_text(layout, text.c_str(), -1);
        PangoRectangle ink;
        pango_layout_get_extents(layout, &ink, nullptr);
        double inkX = double(ink.x) / PANGO_SCALE, inkW = double(ink.width) / PANGO_SCALE;
        // Digits all stand on the same line: centre on the height of a digit, not of this text.
        const double digitHeight = 0.73 * size;
        double digitTop = double(pango_layout_get_baseline(layout)) / PANGO_SCALE - digitHeight;
        double left = align == kLeft ? x - inkX : align == kCentre ? x - inkX - inkW / 2 : x - inkX - inkW;
        cairo_move_to(cr_, left, y - digitTop - digitHeight / 2);
        pango_cairo_layout_path(cr_, layout);
        g_object_unref(layout);
    }
    void Text(const std::string& text, double size, bool bold, double x, double y, Align align, uint32_t colour) {
        TextPath(text, size, bold, x, y, align);
        Fill(colour);
    }

    std::string Finish() { return w_.Finish(); }

private:
    std::vector<std::vector<MetafileWriter::Point>> Flatten(bool closeLoops) {
        cairo_path_t* path = cairo_copy_path_flat(cr_);
        cairo_new_path(cr_);
        std::vector<std::vector<MetafileWriter::Point>> out;
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t& d = path->data[i];
            auto point = [&] { return MetafileWriter::Point{int(std::lround(d.header.length > 1 ? path->data[i + 1].point.x : 0)),
                                                             int(std::lround(d.header.length > 1 ? path->data[i + 1].point.y : 0))}; };
            switch (d.header.type) {
                case CAIRO_PATH_MOVE_TO: out.push_back({point()}); break;
                case CAIRO_PATH_LINE_TO:
                    if (out.empty()) out.emplace_back();
                    if (out.back().empty() || out.back().back().x != point().x || out.back().back().y != point().y)
                        out.back().push_back(point());
                    break;
                case CAIRO_PATH_CLOSE_PATH:
                    if (closeLoops && !out.empty() && !out.back().empty()) out.back().push_back(out.back().front());
                    break;
                default: break;
            }
        }
        cairo_path_destroy(path);
        std::vector<std::vector<MetafileWriter::Point>> kept;
        for (auto& p : out)
            if (p.size() >= 2) kept.push_back(std::move(p));
        return kept;
    }

    MetafileWriter w_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    uint16_t nullPen_ = 0, nullBrush_ = 0;
};

void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r) { RoundedRect(cr, x, y, w, h, r); }

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// One table: the factor in a circle above ten lines "factor · n = product" with their signs in
// columns, every other line on a light band.
void Table(SheetPainter& p, int factor, double x, double y) {
    cairo_t* cr = p.cr();
    const auto& colours = kTableColours[factor - 1];
    RoundedBox(cr, x, y, kBoxW, kBoxH, 70);
    p.FillStroke(colours.fill, colours.strong, 18);
    double cx = x + kBoxW / 2.0, cy = y + 40 + kCircle / 2.0;
    Circle(cr, cx, cy, kCircle / 2.0);
    p.FillStroke(colours.strong, kWhite, 16);
    p.Text(std::to_string(factor), 150, true, cx, cy, SheetPainter::kCentre, kWhite);
    const double top = y + 40 + kCircle + 40, pitch = (kBoxH - (top - y) - 40) / 10.0;
    // Columns: factor right-aligned, the dot, n right-aligned, "=", the product right-aligned.
    const double colFactor = x + 165, colDot = x + 200, colN = x + 345, colEq = x + 385, colProduct = x + kBoxW - 50;
    for (int n = 1; n <= 10; ++n) {
        double ly = top + (n - 0.5) * pitch;
        if (n % 2 == 0) {
            RoundedBox(cr, x + 30, ly - pitch / 2 + 6, kBoxW - 60, pitch - 12, 30);
            p.Fill(kWhite);
        }
        p.Text(std::to_string(factor), kLineText, false, colFactor, ly, SheetPainter::kRight, kInk);
        // A middle dot the weight of the digits' strokes, not a bullet.
        Circle(cr, colDot, ly, 8);
        p.Fill(kInk);
        p.Text(std::to_string(n), kLineText, false, colN, ly, SheetPainter::kRight, kInk);
        // The equals sign as two bars, the same in every font.
        cairo_rectangle(cr, colEq, ly - 22, 52, 11);
        cairo_rectangle(cr, colEq, ly + 11, 52, 11);
        p.Fill(kInk);
        p.Text(std::to_string(factor * n), kLineText, true, colProduct, ly, SheetPainter::kRight, colours.strong);
    }
}

// The product grid: factors along the top and the left in their tables' colours, the products
// in the cells, the squares on the diagonal picked out.
void Grid(SheetPainter& p, double x, double y) {
    cairo_t* cr = p.cr();
    const double side = 11 * kCell;
    RoundedBox(cr, x - 25, y - 25, side + 50, side + 50, 60);
    p.FillStroke(kPaper, C(44, 29, 111), 18);
    for (int row = 0; row <= 10; ++row)
        for (int col = 0; col <= 10; ++col) {
            double cx = x + col * kCell, cy = y + row * kCell;
            if (row == 0 && col == 0) continue;
            uint32_t fill, text = kInk;
            if (row == 0 || col == 0) {
                fill = kTableColours[(row == 0 ? col : row) - 1].strong;
                text = kWhite;
            } else if (row == col) {
                fill = kTableColours[row - 1].fill;
            } else {
                fill = (row + col) % 2 ? C(246, 244, 252) : kPaper;
            }
            cairo_rectangle(cr, cx + 4, cy + 4, kCell - 8, kCell - 8);
            p.Fill(fill);
            int value = row == 0 ? col : col == 0 ? row : row * col;
            p.Text(std::to_string(value), kGridText, row == 0 || col == 0 || row == col, cx + kCell / 2.0, cy + kCell / 2.0,
                   SheetPainter::kCentre, text);
        }
    // The times sign in the corner.
    double cx = x + kCell / 2.0, cy = y + kCell / 2.0;
    Circle(cr, cx, cy, kCell / 2.0 - 10);
    p.Fill(C(44, 29, 111));
    Circle(cr, cx, cy, 16);
    p.Fill(kWhite);
}

// The mascot: a ladybird waving from the top of the grid.
void Mascot(SheetPainter& p, double cx, double cy, double r) {
    cairo_t* cr = p.cr();
    // Legs and feelers first, behind the body.
    for (int side : {-1, 1}) {
        for (int k = 0; k < 3; ++k) {
            double a = (0.35 + 0.3 * k) * M_PI;
            cairo_move_to(cr, cx, cy + 0.1 * r);
            cairo_line_to(cr, cx + side * 1.25 * r * std::sin(a), cy + 0.1 * r - 1.25 * r * std::cos(a));
        }
        cairo_move_to(cr, cx + side * 0.2 * r, cy - 1.05 * r);
        cairo_curve_to(cr, cx + side * 0.3 * r, cy - 1.5 * r, cx + side * 0.6 * r, cy - 1.6 * r, cx + side * 0.75 * r,
                       cy - 1.55 * r);
        p.Stroke(kInk, int(0.09 * r));
        Circle(cr, cx + side * 0.75 * r, cy - 1.55 * r, 0.12 * r);
        p.Fill(kInk);
    }
    Circle(cr, cx, cy, r);
    p.FillStroke(C(226, 40, 40), kInk, int(0.07 * r));
    cairo_move_to(cr, cx, cy - 0.7 * r);
    cairo_line_to(cr, cx, cy + r);
    p.Stroke(kInk, int(0.07 * r));
    const double spots[][3] = {{-0.5, -0.05, 0.2}, {0.5, -0.05, 0.2}, {-0.42, 0.5, 0.16}, {0.42, 0.5, 0.16}, {0, 0.78, 0.12}};
    for (const auto& s : spots) Circle(cr, cx + s[0] * r, cy + s[1] * r, s[2] * r);
    p.Fill(kInk);
    // The head with a friendly face.
    double hy = cy - 0.78 * r, hr = 0.45 * r;
    Circle(cr, cx, hy, hr);
    p.Fill(kInk);
    for (int side : {-1, 1}) {
        Circle(cr, cx + side * 0.18 * r, hy - 0.06 * r, 0.13 * r);
        p.Fill(kWhite);
        Circle(cr, cx + side * 0.16 * r, hy - 0.04 * r, 0.06 * r);
        p.Fill(kInk);
        Circle(cr, cx + side * 0.3 * r, hy + 0.14 * r, 0.07 * r);
        p.Fill(C(255, 150, 170));
    }
    cairo_arc(cr, cx, hy + 0.1 * r, 0.16 * r, 0.15 * M_PI, 0.85 * M_PI);
    p.Stroke(kWhite, int(0.05 * r));
}

// The logo: the name in its four colours, bobbing, each letter outlined in white on the sheet's
// dark band.
void Logo(SheetPainter& p, double left, double centreY, double size) {
    const uint32_t colours[] = {C(255, 92, 76), C(255, 199, 38), C(76, 209, 102), C(76, 178, 255)};
    const char* letters[] = {"n", "u", "m", "\u0131"};
    const double widths[] = {0.62, 0.62, 0.92, 0.36};
    double x = left;
    for (int i = 0; i < 4; ++i) {
        double w = widths[i] * size, y = centreY + (i % 2 ? -0.07 : 0.05) * size;
        p.TextPath(letters[i], size, true, x + w / 2, y + 0.12 * size, SheetPainter::kCentre);
        p.Fill(colours[i]);
        if (i == 3) {
            Circle(p.cr(), x + w / 2, y - 0.3 * size, 0.1 * size);
            p.Fill(colours[i]);
        }
        x += w + 0.05 * size;
    }
}

}  // namespace

std::string TableSheetMetafile() {
    SheetPainter p;
    cairo_rectangle(p.cr(), 0, 0, kWidth, kHeight);
    p.Fill(kPaper);
    int factor = 1;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < kColumns; ++col) {
            // The top row's middle pair is the grid's place.
            if (row == 0 && (col == 2 || col == 3)) continue;
            Table(p, factor++, kGap + col * (kBoxW + kGap), row == 0 ? kTopRow : kBottomRow);
        }
    const double middleLeft = kGap + 2 * (kBoxW + kGap), middleWidth = 2 * kBoxW + kGap;
    const double gridY = kBottomRow - 40 - 11 * kCell;
    Grid(p, middleLeft + (middleWidth - 11 * kCell) / 2, gridY);
    // Logo and mascot share the band above the grid.
    const double bandTop = kTopRow, bandBottom = gridY - 60;
    RoundedBox(p.cr(), middleLeft, bandTop, middleWidth, bandBottom - bandTop, 70);
    p.Fill(C(44, 29, 111));
    double bandMiddle = (bandTop + bandBottom) / 2;
    Logo(p, middleLeft + 200, bandMiddle, 240);
    Mascot(p, middleLeft + middleWidth - 300, bandMiddle + 40, 90);
    return p.Finish();
}

void GenerateTableSheet(const Tree& tree) {
    auto path = tree.res / "tabliczka.numi";
    if (std::error_code error = numi::WriteFileAtomically(path, TableSheetMetafile()))
        throw std::runtime_error("cannot write " + path.string() + ": " + error.message());
}

}  // namespace assetgen

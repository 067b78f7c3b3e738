// The six labyrinth pictures. Each is a corridor that runs from the animal through the stations
// in counting order to the food, routed around the counting grid and the other stations so that
// no two stretches touch: a child can follow it with a finger.
#include "mazes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <stdexcept>
#include <vector>

#include "assetgen.h"
#include "exercises/counting/maze_layout.h"
#include "formats/metafile_writer.h"
#include "platform/files.h"

namespace assetgen {
namespace {

using numi::MetafileWriter;
namespace maze = numi::maze;

constexpr int kWidth = 800, kHeight = 600;
constexpr int kUnits = 2;           // logical units per pixel: centres of stations fall on half pixels
constexpr int kCell = 5;            // the routing grid, in pixels
constexpr double kHalfPath = 21;    // the corridor is as wide as a station
constexpr double kWallWidth = 5;    // the border line of a corridor
constexpr double kPadRadius = 22;   // the disc under a station, inside the corridor's border
constexpr double kSeparation = 50;  // centre lines of two stretches of corridor at least this far apart
// Routing prices in grid steps: a bend (fewer bends read more easily) and a step in the way of
// the next leg. Greedy routing can wall a later leg in; then the next pair of prices is tried.
constexpr struct {
    double turn, crowding;
} kPrices[] = {{6, 3}, {6, 1}, {6, 0}, {3, 6}, {10, 2}};
constexpr double kBandHeight = 48;  // the instruction band at the top
constexpr double kTopMost = 74;     // no corridor centre above this line (band and exit button)
constexpr double kTrailStep = 20;

struct Pt {
    double x, y;
};
struct Box {
    double l, t, r, b;
    bool Near(Pt p, double margin) const { return p.x > l - margin && p.x < r + margin && p.y > t - margin && p.y < b + margin; }
};

uint32_t C(int r, int g, int b) { return MetafileWriter::Colour(r, g, b); }

const MazeTheme kThemes[maze::kMazeCount] = {
    // hedge, bush, light bush, wall, floor, trail, pad, pad ring, start, goal, panel, panel ring, band
    {C(92, 166, 80), C(66, 140, 62), C(128, 190, 98), C(58, 94, 44), C(244, 226, 170), C(224, 170, 96), C(40, 48, 112),
     C(250, 246, 230), C(170, 226, 130), C(255, 214, 90), C(34, 52, 96), C(250, 246, 230), C(28, 62, 52)},
    {C(226, 150, 74), C(204, 120, 56), C(240, 184, 110), C(132, 70, 34), C(252, 236, 196), C(226, 150, 90), C(70, 36, 96),
     C(255, 244, 220), C(190, 230, 140), C(255, 224, 96), C(74, 40, 84), C(255, 244, 220), C(92, 44, 34)},
    {C(96, 172, 214), C(70, 146, 196), C(150, 206, 232), C(32, 84, 132), C(236, 246, 250), C(130, 180, 220), C(24, 52, 110),
     C(240, 250, 255), C(170, 230, 180), C(255, 220, 110), C(20, 48, 92), C(240, 250, 255), C(18, 44, 80)},
    {C(160, 128, 210), C(134, 102, 190), C(192, 166, 232), C(78, 52, 128), C(250, 238, 214), C(214, 160, 200), C(52, 30, 100),
     C(255, 244, 250), C(180, 230, 160), C(255, 218, 100), C(52, 34, 92), C(255, 244, 250), C(48, 30, 84)},
    {C(72, 176, 162), C(52, 150, 140), C(120, 204, 186), C(30, 96, 90), C(248, 236, 190), C(220, 172, 110), C(30, 56, 96),
     C(245, 250, 240), C(200, 236, 150), C(255, 208, 96), C(22, 60, 72), C(245, 250, 240), C(18, 58, 60)},
    {C(232, 140, 160), C(212, 112, 138), C(244, 180, 196), C(138, 52, 84), C(252, 240, 220), C(232, 164, 120), C(72, 34, 90),
     C(255, 246, 246), C(180, 232, 170), C(255, 222, 110), C(80, 36, 80), C(255, 246, 246), C(90, 32, 60)},
};

// The counting grid, its number labels and the number above it stay clear of the maze.
const Box kPanel = {maze::kGridColumns[0] - 22.0, maze::kNumberTop - 6.0, maze::kGridColumns[4] + maze::kIconSize + 8.0,
                    maze::kGridTop + maze::kGridRows * maze::kGridRowStep + 8.0};

Pt Centre(maze::Place p, int size) { return {p.left + size / 2.0, p.top + size / 2.0}; }
Box BoxOf(maze::Place p, int size) { return {double(p.left), double(p.top), double(p.left + size), double(p.top + size)}; }

double SegmentDistance(Pt p, Pt a, Pt b) {
    double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Routes the corridor stop by stop on a grid, in straight runs with few bends.
class Router {
public:
    explicit Router(const maze::Layout& layout) {
        stops_.push_back({Centre(layout.animal, maze::kIconSize), BoxOf(layout.animal, maze::kIconSize)});
        for (const auto& s : layout.stations) stops_.push_back({Centre(s, maze::kStationSize), BoxOf(s, maze::kStationSize)});
        stops_.push_back({Centre(layout.food, maze::kIconSize), BoxOf(layout.food, maze::kIconSize)});
    }

    std::vector<std::vector<Pt>> Route() {
        for (const auto& prices : kPrices) {
            turn_ = prices.turn, crowding_ = prices.crowding;
            std::vector<std::vector<Pt>> legs = TryRoute();
            if (!legs.empty()) return legs;
        }
        throw std::runtime_error("maze: no routing finds a way through every stop");
    }

private:
    std::vector<std::vector<Pt>> TryRoute() {
        distance_.assign(kCols * kRows, 1e9);
        std::vector<std::vector<Pt>> legs;
        for (size_t i = 0; i + 1 < stops_.size(); ++i) {
            std::vector<Pt> leg = Leg(i);
            if (leg.empty()) return {};
            for (int c = 0; c < kCols * kRows; ++c)
                for (size_t k = 0; k + 1 < leg.size(); ++k)
                    distance_[c] = std::min(distance_[c], SegmentDistance(CellPt(c), leg[k], leg[k + 1]));
            legs.push_back(std::move(leg));
        }
        return legs;
    }

    static constexpr int kCols = kWidth / kCell + 1, kRows = kHeight / kCell + 1;
    struct Stop {
        Pt centre;
        Box box;
    };

    static Pt CellPt(int c) { return {double(c % kCols * kCell), double(c / kCols * kCell)}; }
    static int CellOf(Pt p) { return int(std::lround(p.y / kCell)) * kCols + int(std::lround(p.x / kCell)); }

    bool Free(int c, size_t leg) const {
        Pt p = CellPt(c);
        const Pt from = stops_[leg].centre, to = stops_[leg + 1].centre;
        double edge = kHalfPath + kWallWidth;
        if (p.x < edge || p.x > kWidth - edge || p.y < kTopMost || p.y > kHeight - edge) return false;
        if (kPanel.Near(p, edge + 2)) return false;
        for (size_t s = 0; s < stops_.size(); ++s)
            if (s != leg && s != leg + 1 && stops_[s].box.Near(p, edge + 2)) return false;
        bool nearEnds = std::hypot(p.x - from.x, p.y - from.y) < kSeparation || std::hypot(p.x - to.x, p.y - to.y) < kSeparation;
        return nearEnds || distance_[c] >= kSeparation;
    }

    // Keeps a leg out of the way the next leg is likely to take, so that it is not walled in.
    double Crowding(int c, size_t leg) const {
        if (leg + 2 >= stops_.size()) return 0;
        return SegmentDistance(CellPt(c), stops_[leg + 1].centre, stops_[leg + 2].centre) < kSeparation ? crowding_ : 0;
    }

    std::vector<Pt> Leg(size_t leg) {
        const Pt from = stops_[leg].centre, to = stops_[leg + 1].centre;
        int start = CellOf(from), goal = CellOf(to);
        // Dijkstra over (cell, heading) with a price on every bend.
        const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
        std::vector<double> cost(kCols * kRows * 4, 1e18);
        std::vector<int> back(kCols * kRows * 4, -1);
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        for (int d = 0; d < 4; ++d) cost[start * 4 + d] = 0, open.push({0, start * 4 + d});
        int reached = -1;
        while (!open.empty()) {
            auto [c0, state] = open.top();
            open.pop();
            if (c0 > cost[state]) continue;
            int cell = state / 4, heading = state % 4;
            if (cell == goal) {
                reached = state;
                break;
            }
            for (int d = 0; d < 4; ++d) {
                int x = cell % kCols + dx[d], y = cell / kCols + dy[d];
                if (x < 0 || y < 0 || x >= kCols || y >= kRows) continue;
                int next = y * kCols + x;
                if (next != goal && !Free(next, leg)) continue;
                double c1 = c0 + 1 + (d != heading ? turn_ : 0) + Crowding(next, leg);
                if (c1 < cost[next * 4 + d]) cost[next * 4 + d] = c1, back[next * 4 + d] = state, open.push({c1, next * 4 + d});
            }
        }
        if (reached < 0) return {};
        std::vector<Pt> cells;
        for (int s = reached; s >= 0; s = back[s]) cells.push_back(CellPt(s / 4));
        std::reverse(cells.begin(), cells.end());
        // Keep the corners only, then put the ends on the exact centres of the stops.
        std::vector<Pt> corners{cells.front()};
        for (size_t i = 1; i + 1 < cells.size(); ++i) {
            bool straight = (cells[i - 1].x == cells[i + 1].x) || (cells[i - 1].y == cells[i + 1].y);
            if (!straight) corners.push_back(cells[i]);
        }
        if (cells.size() > 1) corners.push_back(cells.back());
        auto snap = [](Pt& end, Pt& neighbour, Pt exact) {
            if (neighbour.y == end.y) neighbour.y = exact.y;
            else if (neighbour.x == end.x) neighbour.x = exact.x;
            end = exact;
        };
        if (corners.size() >= 3) {
            snap(corners.front(), corners[1], from);
            snap(corners.back(), corners[corners.size() - 2], to);
        } else {
            corners = {from, to};
        }
        return corners;
    }

    std::vector<Stop> stops_;
    std::vector<double> distance_;
    double turn_ = 0, crowding_ = 0;
};

// Drawing in pixels; the file holds twice that.
class Painter {
public:
    Painter() : w_(0, 0, kWidth * kUnits, kHeight * kUnits, 96 * kUnits) {
        w_.SetMapMode(MetafileWriter::kAnisotropic);
        w_.SetWindowOrg(0, 0);
        w_.SetWindowExt(kWidth * kUnits, kHeight * kUnits);
        w_.SetPolyFillMode(MetafileWriter::kWinding);
        w_.SetBkMode(MetafileWriter::kTransparent);
        w_.Select(nullPen_ = w_.CreatePen(MetafileWriter::kPenNull, 0, 0));
    }
    static int U(double px) { return int(std::lround(px * kUnits)); }

    void Brush(uint32_t colour) {
        Flush();
        if (brush_ >= 0) {
            w_.Select(nullPen_);  // something else selected before the old brush goes
            w_.Delete(static_cast<uint16_t>(brush_));
        }
        brush_ = w_.CreateBrush(MetafileWriter::kBrushSolid, colour);
        w_.Select(static_cast<uint16_t>(brush_));
    }
    void Pen(uint32_t colour, double width) {
        Flush();
        uint16_t pen = w_.CreatePen(MetafileWriter::kPenSolid, U(width), colour);
        w_.Select(pen);
        penInUse_ = pen;
    }
    void NoPen() {
        Flush();
        w_.Select(nullPen_);
        if (penInUse_ >= 0) w_.Delete(static_cast<uint16_t>(penInUse_));
        penInUse_ = -1;
    }
    void Rect(double l, double t, double r, double b) {
        Flush();
        w_.Rectangle(U(l), U(t), U(r), U(b));
    }
    void RoundRect(const Box& b, double corner) {
        Flush();
        w_.RoundRect(U(b.l), U(b.t), U(b.r), U(b.b), U(corner), U(corner));
    }
    // Discs are polygons too: a reference renderer we compare with does not fill ellipses.
    void Disc(Pt c, double r) {
        int n = std::clamp(int(r * 1.5), 12, 48);
        std::vector<MetafileWriter::Point> points;
        for (int i = 0; i < n; ++i) {
            double a = 2 * 3.14159265358979 * i / n;
            points.push_back({U(c.x + r * std::cos(a)), U(c.y + r * std::sin(a))});
        }
        Add(std::move(points));
    }
    // A straight stretch of corridor as a polygon: any renderer draws it the same.
    void Band(Pt a, Pt b, double half) {
        double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len == 0) return;
        double nx = -(b.y - a.y) / len * half, ny = (b.x - a.x) / len * half;
        Add({{U(a.x + nx), U(a.y + ny)}, {U(b.x + nx), U(b.y + ny)}, {U(b.x - nx), U(b.y - ny)}, {U(a.x - nx), U(a.y - ny)}});
    }
    // Shapes of one colour go out as one record: filled together with the winding rule, they
    // merge where they overlap, and the picture plays in a few records instead of hundreds.
    void Flush() {
        if (!batch_.empty()) w_.PolyPolygon(batch_);
        batch_.clear();
    }
    std::string Finish() {
        Flush();
        return w_.Finish();
    }

private:
    // Every polygon turns the same way, so that the winding rule merges rather than cuts.
    void Add(std::vector<MetafileWriter::Point> points) {
        double area = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& p = points[i];
            const auto& q = points[(i + 1) % points.size()];
            area += double(p.x) * q.y - double(q.x) * p.y;
        }
        if (area < 0) std::reverse(points.begin(), points.end());
        batch_.push_back(std::move(points));
    }
    std::vector<std::vector<MetafileWriter::Point>> batch_;
    MetafileWriter w_;
    uint16_t nullPen_ = 0;
    int brush_ = -1, penInUse_ = -1;
};

}  // namespace

const MazeTheme& MazeThemeOf(int maze) { return kThemes[maze - 1]; }

std::string MazeMetafile(int number) {
    const maze::Layout& layout = maze::kLayouts[number - 1];
    const MazeTheme& t = kThemes[number - 1];
    std::vector<std::vector<Pt>> legs = Router(layout).Route();
    auto awayFromPath = [&](Pt p, double margin) {
        for (const auto& leg : legs)
            for (size_t k = 0; k + 1 < leg.size(); ++k)
                if (SegmentDistance(p, leg[k], leg[k + 1]) < margin) return false;
        return true;
    };

    Painter p;
    p.Brush(t.hedge);
    p.Rect(0, 0, kWidth, kHeight);
    // Leafy texture between the corridors, never touching their borders.
    uint32_t seed = 2654435761u * number;
    auto next = [&seed](double lo, double hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * ((seed >> 8) / double(1u << 24));
    };
    for (uint32_t colour : {t.bush, t.bushLight}) {
        p.Brush(colour);
        for (int i = 0; i < 70; ++i) {
            double r = next(6, 14);
            Pt c{next(r, kWidth - r), next(kBandHeight + r, kHeight - r)};
            if (awayFromPath(c, kHalfPath + kWallWidth + r + 2) && !kPanel.Near(c, r + 4)) p.Disc(c, r);
        }
    }
    p.Brush(t.band);
    p.Rect(0, 0, kWidth, kBandHeight);

    // The corridor: its border first, then its floor over it, so that bends are rounded outside.
    for (double half : {kHalfPath + kWallWidth, kHalfPath}) {
        p.Brush(half > kHalfPath ? t.wall : t.floor);
        for (const auto& leg : legs) {
            for (size_t k = 0; k + 1 < leg.size(); ++k) p.Band(leg[k], leg[k + 1], half);
            for (const Pt& corner : leg) p.Disc(corner, half);
        }
    }
    // A dotted trail down the middle for the finger to follow.
    p.Brush(t.trail);
    double carry = kTrailStep / 2;
    for (const auto& leg : legs)
        for (size_t k = 0; k + 1 < leg.size(); ++k) {
            Pt a = leg[k], b = leg[k + 1];
            double len = std::hypot(b.x - a.x, b.y - a.y);
            for (double s = carry; s < len; s += kTrailStep) p.Disc({a.x + (b.x - a.x) * s / len, a.y + (b.y - a.y) * s / len}, 3);
            carry = std::fmod(carry - len, kTrailStep);
            if (carry < 0) carry += kTrailStep;
        }
    p.Brush(t.start);
    p.Disc(Centre(layout.animal, maze::kIconSize), kPadRadius);
    p.Brush(t.goal);
    p.Disc(Centre(layout.food, maze::kIconSize), kPadRadius);
    p.Brush(t.pad);
    p.Pen(t.padRing, 2);
    for (const auto& s : layout.stations) p.Disc(Centre(s, maze::kStationSize), kPadRadius - 1);
    p.Brush(t.panel);
    p.Pen(t.panelRing, 3);
    p.RoundRect(kPanel, 28);
    p.NoPen();
    return p.Finish();
}

void GenerateMazes(const Tree& tree) {
    for (int m = 1; m <= maze::kMazeCount; ++m) {
        auto path = tree.data / ("lab" + std::to_string(m) + ".numi");
        if (std::error_code error = numi::WriteFileAtomically(path, MazeMetafile(m)))
            throw std::runtime_error("cannot write " + path.string() + ": " + error.message());
    }
}

}  // namespace assetgen

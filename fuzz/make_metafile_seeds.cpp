// Writes the seed corpus of the metafile fuzz target: one small file per kind of record.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "formats/metafile_writer.h"

// Each seed is drawn by a function into a writer of its own, so handles and drawing state never
// carry from one seed to the next. The output folder must exist already: an ofstream creates
// files, not folders.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    using W = numi::MetafileWriter;
    const std::vector<std::pair<const char*, std::function<void(W&)>>> seeds = {
        {"shapes", [](W& w) {
             w.Select(w.CreatePen(W::kPenDash, 2, W::Colour(0, 0, 0)));
             w.Select(w.CreateBrush(W::kBrushSolid, W::Colour(200, 40, 40)));
             w.Rectangle(5, 5, 50, 40), w.Ellipse(20, 20, 90, 80), w.RoundRect(10, 60, 60, 95, 10, 10);
             w.ArcLike(W::kPie, 0, 0, 100, 100, {100, 50}, {50, 0});
             w.ArcLike(W::kChord, 0, 0, 100, 100, {0, 50}, {50, 100});
             w.ArcLike(W::kArc, 10, 10, 90, 90, {90, 50}, {10, 50});
         }},
        {"polygons", [](W& w) {
             w.SetPolyFillMode(W::kWinding);
             w.Select(w.CreateBrush(W::kBrushHatched, W::Colour(0, 0, 255), W::kDiagonalCross));
             w.SetBkMode(W::kOpaque), w.SetBkColour(W::Colour(255, 255, 0));
             w.Polygon({{0, 0}, {100, 10}, {50, 90}});
             // The triangles overlap and run the same way round, so the winding rule set above
             // fills their overlap too, where the alternate rule would leave it empty.
             w.PolyPolygon({{{10, 10}, {90, 10}, {90, 90}}, {{20, 20}, {40, 20}, {30, 40}}});
             w.Polyline({{0, 100}, {50, 0}, {100, 100}});
             w.MoveTo(0, 50), w.LineTo(100, 50);
         }},
        {"mapping", [](W& w) {
             // The extents ask for 80/200 = 0.4 across and 80/100 = 0.8 down; isotropic mapping
             // has to settle on one scale for both.
             w.SetMapMode(W::kIsotropic), w.SetWindowOrg(-50, -50), w.SetWindowExt(200, 100);
             w.SetViewportOrg(10, 10), w.SetViewportExt(80, 80);
             w.SaveDc();
             w.ClipRect(W::kIntersectClipRect, 0, 0, 60, 60);
             w.ClipRect(W::kExcludeClipRect, 10, 10, 20, 20);
             w.SetMapMode(W::kTwips);
             // Twips are 1440 to the inch with y pointing up, so the negative bottom makes a
             // one-inch square going down.
             w.Rectangle(0, 0, 1440, -1440);
             // Undoes both clips and the twips mapping, so the next rectangle is in the isotropic
             // units again.
             w.RestoreDc(-1);
             w.Rectangle(0, 0, 30, 30);
         }},
        {"text", [](W& w) {
             uint16_t f = w.CreateFont(-20, 700, true, 238, "Arial", 450, true);
             w.Select(f);
             w.SetTextColour(W::Colour(0, 128, 0)), w.SetTextAlign(6 | 24);
             // The literal is split because a hex escape takes every hex digit after it: unsplit,
             // the d would be read as part of \xF3.
             w.TextOut(50, 50, "\xA3\xF3" "d\xBC");
             w.Delete(f);
         }},
        {"picture", [](W& w) {
             w.StretchPicture(0, 0, 100, 100, 3, 2, 24, {0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFFFFFF, 0x808080});
             // The negative width runs left from x = 50 to x = 0.
             w.StretchPicture(50, 0, -50, 50, 1, 1, 32, {0x123456});
         }},
    };
    for (const auto& [name, draw] : seeds) {
        W w(0, 0, 100, 100, 96);
        draw(w);
        std::ofstream(std::string(argv[1]) + "/" + name + ".wmf", std::ios::binary) << w.Finish();
    }
    return 0;
}

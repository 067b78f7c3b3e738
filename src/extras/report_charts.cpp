/*
 * Draws a child's practice report on a single page with cairo, for a wide box such as a screen or
 * a tall one such as paper. DrawReport clips to the box, sets up a Page that picks the layout and
 * the body type size t from the box, and gives each chart its own area. Most charts first take
 * their heading off the top of that area and then fit themselves into what is left. Nearly all
 * lengths are multiples of t or shares of an area, so the page scales as a whole. The small text
 * functions at the end word durations, dates, percentages and advice through the language
 * catalogue, and the charts use them too.
 */
#include "extras/report_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "progress/child_names.h"
#include "services/language_catalogue.h"
#include "toolkit/page_text.h"

namespace numi {
namespace {

// Ink of the page.
constexpr Ink kPaper{1, 1, 1}, kText{0.08, 0.08, 0.12}, kFaint{0.42, 0.42, 0.48}, kRule{0.82, 0.82, 0.86},
    kDayBar{0.0, 0.447, 0.698}, kExerciseBar{0.0, 0.62, 0.45}, kEmptyCell{0.97, 0.97, 0.98};
// Accuracy from red through yellow to green.
constexpr Ink kWrong{0.84, 0.19, 0.15}, kHalf{0.99, 0.82, 0.25}, kRight{0.16, 0.62, 0.32};
// Lines of the trend, told apart by their marks as well as their colours (a palette that stays
// distinct for the common kinds of colour blindness).
constexpr Ink kSeries[] = {{0.0, 0.447, 0.698}, {0.835, 0.369, 0.0}, {0.0, 0.62, 0.45}, {0.8, 0.475, 0.655}};
// Must equal the number of inks in kSeries and of shapes in Mark, since a series index picks from
// both.
constexpr int kSeriesShown = 4;
constexpr double kPi = 3.14159265358979323846;

// The page's proportions, in units of its body type t.
constexpr double kTitleType = 1.7, kHeadingType = 1.08, kSmallType = 0.78, kLineGap = 1.35;
// The heights of the header and the notes, and the space between parts, all in units of t.
// DrawReport takes them off the box before the charts share out the rest.
constexpr double kHeaderLines = 5.3, kNotesLines = 4.2, kGap = 0.9;

// x and y are the top left corner, and y grows downwards.
struct Area {
    double x, y, w, h;
};

// What the drawing functions share: the cairo context, the text writer, the layout and the type
// size. It does not own the context, which must outlive it.
class Page {
public:
    Page(cairo_t* cr, const PageBox& box) : cr_(cr), w_(cr) {
        // Across (a screen): three charts on the left, the advice and the grids on the right.
        // Down (paper): the charts one under another, the grids side by side at the foot.
        across_ = box.w > box.h * 1.1;
        // The smaller quotient wins, so the page is at least 44 t high and 64 t wide when across,
        // 78 t and 54 t when down. A box of 1280 by 720 gives min(16.4, 20) = 16.4; A4 in points,
        // 595 by 842, is laid out down and gives min(10.8, 11.0) = 10.8.
        t_ = across_ ? std::min(box.h / 44, box.w / 64) : std::min(box.h / 78, box.w / 54);
        box_ = {box.x, box.y, box.w, box.h};
    }
    double t() const { return t_; }
    bool Across() const { return across_; }
    const Area& Box() const { return box_; }
    cairo_t* cr() { return cr_; }
    PageWriter& w() { return w_; }

    // A heading at the top of an area, on as many lines as its width needs; the area below it.
    Area Heading(const Area& a, const std::string& text) {
        // ShowWrapped gives back the height it used, so a heading that wraps to two lines pushes
        // the chart down and makes it smaller. In a very low area the height returned can drop to
        // nothing or below, which is why DrawTrend and DrawGrid check their room before drawing.
        double used = w_.ShowWrapped(text, a.x, a.y, a.w, t_ * kHeadingType, kText, true) + t_ * kHeadingType * 0.45;
        return {a.x, a.y + used, a.w, a.h - used};
    }

private:
    cairo_t* cr_;
    PageWriter w_;
    bool across_ = true;
    double t_ = 10;
    Area box_{};
};

void Fill(cairo_t* cr, double x, double y, double w, double h, Ink ink) {
    SetInk(cr, ink);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void Line(cairo_t* cr, double x1, double y1, double x2, double y2, Ink ink, double width) {
    SetInk(cr, ink);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// f = 0 gives a and f = 1 gives b; f is not clamped, so callers keep it within that range.
Ink Mix(Ink a, Ink b, double f) { return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f}; }

// Two blends meet at one half, where the colour is kHalf. For 3 right of 4, f is 0.75 and the ink
// lies midway between kHalf and kRight, about {0.575, 0.72, 0.285}. Nothing asked would come out
// as kWrong, so DrawGrid tests for that first.
Ink AccuracyInk(int right, int asked) {
    double f = asked ? double(right) / asked : 0;
    return f < 0.5 ? Mix(kWrong, kHalf, f * 2) : Mix(kHalf, kRight, (f - 0.5) * 2);
}

// Rounds to the nearest whole, halves upwards: 2 of 3 is 67, and 199 of 200 is already 100, so 100
// does not prove that there was no mistake. Nothing asked gives 0 instead of a division by zero.
int Percent(int right, int asked) { return asked ? int(std::lround(100.0 * right / asked)) : 0; }

std::string Number(int64_t n) { return std::to_string(n); }

std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Minutes of a bar, shown whole; a few seconds still show as 1 rather than as no practice.
int64_t BarMinutes(int64_t ms) { return ms <= 0 ? 0 : std::max<int64_t>(1, (ms + 30000) / 60000); }

// The mark of a series at (x, y): circle, square, triangle, diamond.
void Mark(cairo_t* cr, int series, double x, double y, double r, Ink ink) {
    SetInk(cr, ink);
    switch (series % kSeriesShown) {
        // cairo_arc draws a line from the current point to the arc if there is one, so the path
        // must be empty here. The stroke or fill that comes before each call in DrawTrend leaves
        // it so.
        case 0: cairo_arc(cr, x, y, r, 0, 2 * kPi); break;
        // A side of 1.7 r gives an area of 2.89 r², close to the circle's 3.14 r², so neither mark
        // looks heavier.
        case 1: cairo_rectangle(cr, x - r * 0.85, y - r * 0.85, r * 1.7, r * 1.7); break;
        case 2:
            cairo_move_to(cr, x, y - r * 1.1);
            cairo_line_to(cr, x + r, y + r * 0.75);
            cairo_line_to(cr, x - r, y + r * 0.75);
            cairo_close_path(cr);
            break;
        default:
            cairo_move_to(cr, x, y - r * 1.2);
            cairo_line_to(cr, x + r * 1.1, y);
            cairo_line_to(cr, x, y + r * 1.2);
            cairo_line_to(cr, x - r * 1.1, y);
            cairo_close_path(cr);
            break;
    }
    cairo_fill(cr);
}

// The text cut to the width with an ellipsis, a whole character at a time.
std::string Shortened(PageWriter& w, std::string text, double width, double size) {
    if (w.Width(text, size) <= width) return text;
    while (!text.empty()) {
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        // The loop above has removed the continuation bytes of the last UTF-8 character, and this
        // removes its first byte. For a two-byte letter such as ż, one byte goes there and one
        // here; an ASCII letter goes here alone.
        if (!text.empty()) text.pop_back();
        if (w.Width(text + "\u2026", size) <= width) return text + "\u2026";
    }
    // Reached when no character fits beside the ellipsis; it is returned even if it is itself
    // wider than the width.
    return "\u2026";
}

void SlowMark(cairo_t* cr, double x, double y, double side) {
    SetInk(cr, kText);
    cairo_move_to(cr, x + side * 0.5, y);
    cairo_line_to(cr, x + side, y + side * 0.8);
    cairo_line_to(cr, x, y + side * 0.8);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The child's name and the days; the counts when there are any.
void DrawHeader(Page& p, const Area& a, const ChildReport& r) {
    // Going by the calls here, Show takes the baseline of its text while ShowWrapped takes the
    // top. The baselines fall at 1.7 t, 3.05 t and 4.4 t and the rule at 5 t, all inside the 5.3 t
    // of kHeaderLines; a further line would need that constant raised.
    double t = p.t();
    p.w().Show(ReportText("title", {ChildDisplayName(r.child)}), a.x, a.y + t * kTitleType, t * kTitleType, kText, true);
    double y = a.y + t * kTitleType + t * kLineGap;
    p.w().Show(ReportText("period", {Number(kReportDays), DateText(r.firstDay), DateText(r.lastDay)}), a.x, y, t, kText);
    y += t * kLineGap;
    if (!r.Empty()) p.w().Show(ReportText("summary", {Number(r.runs), Number(r.answers), DurationText(r.TotalMs())}), a.x, y, t, kText);
    Line(p.cr(), a.x, a.y + a.h - t * 0.3, a.x + a.w, a.y + a.h - t * 0.3, kRule, t * 0.08);
}

void DrawDays(Page& p, const Area& area, const ChildReport& r) {
    double t = p.t();
    Area a = p.Heading(area, ReportText("daily"));
    // Starting from 1 keeps the division below valid when no day has any practice. The maximum is
    // taken from the same rounded minutes the bars show, so the highest bar fills the plot
    // exactly.
    int64_t most = 1;
    for (int64_t ms : r.dailyMs) most = std::max(most, BarMinutes(ms));
    // Held to half a day's slot, so that on a narrow chart a two-digit number does not run into
    // its neighbours.
    const double labelType = std::min(t * kSmallType, a.w / kReportDays * 0.5);
    // The space above is for the number on top of the highest bar, the space below for the days'
    // numbers.
    const double plotTop = a.y + labelType * 1.6, plotBottom = a.y + a.h - labelType * 1.7;
    const double slot = a.w / kReportDays;
    Line(p.cr(), a.x, plotBottom, a.x + a.w, plotBottom, kFaint, t * 0.06);
    // A day's number under every k-th bar, counted back from today so that today is always named.
    int every = std::max(1, int(std::ceil(p.w().Width("30", labelType) * 1.5 / slot)));
    for (int i = 0; i < kReportDays; ++i) {
        double x = a.x + i * slot;
        int64_t minutes = BarMinutes(r.dailyMs[size_t(i)]);
        if (minutes) {
            double h = (plotBottom - plotTop) * double(minutes) / double(most);
            Fill(p.cr(), x + slot * 0.15, plotBottom - h, slot * 0.7, h, kDayBar);
            std::string value = Number(minutes);
            double vw = p.w().Width(value, labelType);
            p.w().Show(value, x + (slot - vw) / 2, plotBottom - h - labelType * 0.35, labelType, kText);
        }
        // With every = 3 the named bars are those 0, 3, 6 and so on days before the last one.
        if ((kReportDays - 1 - i) % every == 0) {
            // DayDate gives year, month and day in that order, so index 2 is the day of the month.
            std::string day = Number(DayDate(r.firstDay + i)[2]);
            double dw = p.w().Width(day, labelType);
            p.w().Show(day, x + (slot - dw) / 2, plotBottom + labelType * 1.3, labelType, kFaint);
        }
    }
}

void DrawExercises(Page& p, const Area& area, const ChildReport& r) {
    double t = p.t();
    Area a = p.Heading(area, ReportText("per_exercise"));
    if (r.exerciseMs.empty()) {
        p.w().ShowWrapped("—", a.x, a.y, a.w, t, kFaint);
        return;
    }
    // A row is never higher than a third of the area, so a low area gets smaller rows rather than
    // just one or two.
    const double row = std::min(t * 1.45, a.h / 3);
    size_t fit = size_t(std::max(1.0, std::floor(a.h / row)));
    // When not all fit, the last row is given up for the line that counts the rest: of 12
    // exercises with room for 8, 7 are drawn and the line says 5.
    size_t shown = r.exerciseMs.size() <= fit ? r.exerciseMs.size() : fit - 1;
    const double type = std::min(t * 0.92, row * 0.7);
    // The names get 42 percent of the width, and room for a long sample duration is set aside, so
    // the text after the longest bar still fits.
    const double nameW = a.w * 0.42, valueW = p.w().Width("00 h 00 min", type);
    const double barW = std::max(t, a.w - nameW - valueW - t * 0.6);
    // Takes the first entry as the longest, so exerciseMs must come sorted with the longest time
    // first; otherwise a bar would grow past barW into the space for the durations.
    int64_t most = std::max<int64_t>(1, r.exerciseMs.front().ms);
    for (size_t i = 0; i < shown; ++i) {
        const ExerciseTime& e = r.exerciseMs[i];
        double y = a.y + i * row, base = y + row * 0.5 + type * 0.36;
        std::string name = Shortened(p.w(), ExerciseName(e.exercise), nameW - t * 0.4, type);
        p.w().Show(name, a.x, base, type, kText);
        double w = barW * double(e.ms) / double(most);
        // A very short time still gets a sliver of a bar, and the duration is placed after the
        // width actually drawn.
        Fill(p.cr(), a.x + nameW, y + row * 0.18, std::max(w, t * 0.15), row * 0.64, kExerciseBar);
        p.w().Show(DurationText(e.ms), a.x + nameW + std::max(w, t * 0.15) + t * 0.3, base, type, kText);
    }
    if (shown < r.exerciseMs.size())
        p.w().Show(ReportText("more", {Number(int64_t(r.exerciseMs.size() - shown))}), a.x, a.y + shown * row + row * 0.5 + type * 0.36,
                   type, kFaint);
}

void DrawTrend(Page& p, const Area& area, const ChildReport& r) {
    double t = p.t();
    Area a = p.Heading(area, ReportText("accuracy"));
    if (r.trends.empty()) {
        p.w().ShowWrapped("—", a.x, a.y, a.w, t, kFaint);
        return;
    }
    // Only the first four trends are drawn, so their order in the report decides which ones are
    // seen.
    const int series = std::min<int>(kSeriesShown, int(r.trends.size()));
    const double legendType = t * 0.88, legendRow = legendType * 1.45;
    const double axisW = p.w().Width("100%", t * kSmallType) + t * 0.4;
    const double plotX = a.x + axisW, plotW = a.w - axisW - t * 0.6;
    const bool more = int(r.trends.size()) > series;
    // The legend's height is taken off first, with one more row when there are trends left out: 6
    // trends need 4 + 1 rows, as more counts as 1 in the sum.
    const double plotTop = a.y + t * 0.4, plotBottom = a.y + a.h - (series + more) * legendRow - t * 1.6;
    // Below this height lines and marks would run together, so only the heading is left.
    if (plotBottom - plotTop < t * 2) return;
    for (int pct : {0, 50, 100}) {
        double y = plotBottom - (plotBottom - plotTop) * pct / 100.0;
        Line(p.cr(), plotX, y, plotX + plotW, y, pct ? kRule : kFaint, t * 0.06);
        p.w().Show(Number(pct) + "%", plotX - t * 0.3, y + t * kSmallType * 0.36, t * kSmallType, kFaint, false, true);
    }
    p.w().Show(ReportText("runs_axis"), plotX + plotW, plotBottom + t * 1.05, t * kSmallType, kFaint, false, true);
    const double slot = plotW / kTrendRuns;
    for (int s = 0; s < series; ++s) {
        const ExerciseTrend& trend = r.trends[size_t(s)];
        // The latest run at the right edge, older ones leftwards.
        size_t n = trend.runs.size();
        auto at = [&](size_t i) {
            const RunAccuracy& run = trend.runs[i];
            // Counts slots from the right: were kTrendRuns 10, a trend of 4 runs would take slots
            // 6 to 9. The subtraction is unsigned, so a trend must not hold more than kTrendRuns
            // runs.
            double x = plotX + (kTrendRuns - n + i) * slot + slot / 2;
            // At least 1 in the divisor, so a run with nothing asked and nothing right lies on the
            // 0% line instead of dividing by zero.
            double y = plotBottom - (plotBottom - plotTop) * run.right / double(std::max(run.asked, 1));
            return std::make_pair(x, y);
        };
        SetInk(p.cr(), kSeries[s]);
        cairo_set_line_width(p.cr(), t * 0.14);
        for (size_t i = 0; i < n; ++i) {
            auto [x, y] = at(i);
            if (i == 0) cairo_move_to(p.cr(), x, y);
            else cairo_line_to(p.cr(), x, y);
        }
        cairo_stroke(p.cr());
        // A second pass is needed because Mark fills, and a fill clears the path the line is still
        // being built in. It also puts the marks on top of their line, and a trend of one run,
        // which has no line, still shows its mark.
        for (size_t i = 0; i < n; ++i) {
            auto [x, y] = at(i);
            Mark(p.cr(), s, x, y, t * 0.32, kSeries[s]);
        }
        // The legend says in numbers what the line shows: first and last of the runs drawn.
        double ly = plotBottom + t * 1.6 + s * legendRow;
        Mark(p.cr(), s, a.x + t * 0.5, ly + legendRow * 0.5, t * 0.34, kSeries[s]);
        // Needs at least one run in the trend. With exactly one, first and last are the same run.
        const RunAccuracy &first = trend.runs.front(), &last = trend.runs.back();
        p.w().Show(ReportText("trend_line", {ExerciseName(trend.exercise), PercentText(first.right, first.asked),
                                             PercentText(last.right, last.asked), Number(int64_t(n))}),
                   a.x + t * 1.3, ly + legendRow * 0.5 + legendType * 0.36, legendType, kText);
    }
    if (int(r.trends.size()) > series)
        p.w().Show(ReportText("more", {Number(int64_t(r.trends.size()) - series)}), a.x + t * 1.3,
                   plotBottom + t * 1.6 + series * legendRow + legendType, legendType, kFaint);
}

// With a step of 1 a cell stands for a single number; otherwise it shows both ends, so a cell from
// 11 to 20 reads "11–20".
std::string AxisLabel(const FactAxis& axis, int cell) {
    if (axis.step == 1) return Number(axis.First(cell));
    return Number(axis.First(cell)) + "–" + Number(axis.Last(cell));
}

std::string CellFact(const FactGrid& g, int row, int column, const char* sign) {
    return AxisLabel(g.rows, row) + sign + AxisLabel(g.columns, column);
}

// Draws the grid of facts as square cells coloured by accuracy, with notes in words below. The
// notes are put together and measured first, because the cells have to share the height they
// leave.
void DrawGrid(Page& p, const Area& area, const FactGrid& g, const std::string& title, const char* sign) {
    double t = p.t();
    Area a = p.Heading(area, title);
    if (g.Empty()) {
        p.w().ShowWrapped(ReportText("grid_empty"), a.x, a.y, a.w, t, kFaint);
        return;
    }
    // Below the grid: the weakest and the slowest facts in words.
    const double noteType = t * 0.84;
    std::vector<std::pair<int, int>> weakest;  // row, column
    std::vector<std::pair<int, int>> slow;
    for (int row = 0; row < g.rows.cells; ++row)
        for (int column = 0; column < g.columns.cells; ++column) {
            const FactCell& c = g.At(row, column);
            // A fact never asked is not weak, and one always answered right is left out too. This
            // also keeps asked above 0 for the comparison below.
            if (c.asked && c.right < c.asked) weakest.push_back({row, column});
            if (c.slow) slow.push_back({row, column});
        }
    std::stable_sort(weakest.begin(), weakest.end(), [&g](auto x, auto y) {
        const FactCell &a = g.At(x.first, x.second), &b = g.At(y.first, y.second);
        // Compares two fractions without dividing: 2 of 5 against 1 of 2 gives 2 * 2 = 4 and 1 * 5
        // = 5, so 2 of 5 is weaker and comes first. The 64-bit products cannot overflow. At equal
        // shares the fact asked more often leads, so 2 of 4 comes before 1 of 2.
        int64_t l = int64_t(a.right) * b.asked, r = int64_t(b.right) * a.asked;
        return l != r ? l < r : a.asked > b.asked;
    });
    if (weakest.size() > 3) weakest.resize(3);
    // Longest mean time first. Unlike the weakest, this list is not cut here, so each cell flagged
    // as slow is named.
    std::stable_sort(slow.begin(), slow.end(), [&g](auto x, auto y) { return g.At(x.first, x.second).MeanMs() > g.At(y.first, y.second).MeanMs(); });
    std::string weakText, slowText;
    for (auto [row, column] : weakest) {
        const FactCell& c = g.At(row, column);
        weakText += (weakText.empty() ? "" : ", ") +
                    ReportText("fact_count", {CellFact(g, row, column, sign), Number(c.right), Number(c.asked)});
    }
    for (auto [row, column] : slow) {
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%.1f", g.At(row, column).MeanMs() / 1000.0);
        slowText += (slowText.empty() ? "" : ", ") + ReportText("fact_time", {CellFact(g, row, column, sign), seconds});
    }
    std::string notes = weakText.empty() ? "" : ReportText("weakest", {weakText});
    if (!slowText.empty()) notes += (notes.empty() ? "" : "\n") + ReportText("slowest", {slowText});
    // Measured with the same text, width and type as the drawing at the end, so the height set
    // aside is the height used. The extra 0.4 t covers the 0.3 t gap above the notes.
    double notesH = notes.empty() ? 0 : p.w().WrappedHeight(notes, a.w, noteType) + t * 0.4;

    // One more each way for the row and column of axis labels.
    const int across = g.columns.cells + 1, down = g.rows.cells + 1;
    // The tighter direction decides, so the cells stay square: with 11 each way, 300 wide and 264
    // high gives min(27.3, 24) = 24.
    const double cell = std::min(a.w / across, (a.h - notesH) / down);
    // The notes may have used up the whole height; then neither grid nor notes are drawn.
    if (cell <= 0) return;
    // Labels such as "11–20" are longer than single numbers, so they get a smaller share of the
    // cell. One stepped axis is enough to shrink both, which keeps the two alike.
    const double labelType = std::min(t * kSmallType, cell * (g.rows.step > 1 || g.columns.step > 1 ? 0.34 : 0.5));
    const double cellType = cell * 0.38;
    for (int column = 0; column < g.columns.cells; ++column) {
        std::string label = AxisLabel(g.columns, column);
        double lw = p.w().Width(label, labelType, true);
        p.w().Show(label, a.x + (column + 1) * cell + (cell - lw) / 2, a.y + cell * 0.5 + labelType * 0.36, labelType, kFaint, true);
    }
    for (int row = 0; row < g.rows.cells; ++row) {
        double y = a.y + (row + 1) * cell;
        std::string label = AxisLabel(g.rows, row);
        p.w().Show(label, a.x + cell * 0.85, y + cell * 0.5 + labelType * 0.36, labelType, kFaint, true, true);
        for (int column = 0; column < g.columns.cells; ++column) {
            double x = a.x + (column + 1) * cell;
            const FactCell& c = g.At(row, column);
            // A fact never asked gets a pale colour of its own, so it cannot be taken for one
            // always answered wrong, which is red.
            Fill(p.cr(), x, y, cell, cell, c.asked ? AccuracyInk(c.right, c.asked) : kEmptyCell);
            SetInk(p.cr(), kPaper);
            cairo_set_line_width(p.cr(), std::max(cell * 0.04, t * 0.04));
            cairo_rectangle(p.cr(), x, y, cell, cell);
            cairo_stroke(p.cr());
            if (!c.asked) continue;
            std::string pct = Number(Percent(c.right, c.asked));
            double pw = p.w().Width(pct, cellType);
            // The baseline lies at 0.62 + 0.38 * 0.2 = 0.696 of the cell, so type of 0.38 reaches
            // up to 0.316 at most. The slow mark's foot is at 0.06 + 0.32 * 0.8 = 0.316, so the
            // two do not overlap; change these factors together.
            p.w().Show(pct, x + (cell - pw) / 2, y + cell * 0.62 + cellType * 0.2, cellType, kText);
            if (c.slow) SlowMark(p.cr(), x + cell * 0.62, y + cell * 0.06, cell * 0.32);
        }
    }
    if (!notes.empty()) p.w().ShowWrapped(notes, a.x, a.y + down * cell + t * 0.3, a.w, noteType, kText);
}

void DrawPractise(Page& p, const Area& area, const ChildReport& r) {
    double t = p.t();
    Area a = p.Heading(area, ReportText("next"));
    double type = t * 1.02;
    if (r.practise.empty()) {
        p.w().ShowWrapped(ReportText("next_none"), a.x, a.y, a.w, type, kText);
        return;
    }
    double y = a.y;
    for (size_t i = 0; i < r.practise.size(); ++i) {
        p.w().ShowWrapped(Number(int64_t(i + 1)) + ".", a.x, y, type * 1.4, type, kText, true);
        // The number above is drawn at the same y and does not move it; only the advice, which may
        // wrap to several lines, sets where the next item starts.
        y += p.w().ShowWrapped(PractiseText(r.practise[i]), a.x + type * 1.4, y, a.w - type * 1.4, type, kText) + type * 0.35;
    }
}

void DrawNotes(Page& p, const Area& a, const ChildReport& r) {
    std::string notes = ReportText("first_try") + " " + ReportText("legend");
    // The lines from here on appear only when their counts are not zero, so an ordinary report
    // shows just the first paragraph.
    if (r.unbelievableAnswerTimes || r.unbelievableRunTimes)
        notes += "\n" + ReportText("left_out", {Number(r.unbelievableAnswerTimes), Number(r.unbelievableRunTimes)});
    if (r.futureRuns) notes += "\n" + ReportText("future", {Number(r.futureRuns)});
    if (r.otherRuns) notes += "\n" + ReportText("other_runs", {Number(r.otherRuns)});
    p.w().ShowWrapped(notes, a.x, a.y, a.w, p.t() * kSmallType, kFaint);
}

void DrawEmpty(Page& p, const ChildReport& r) {
    const Area& b = p.Box();
    double t = p.t();
    std::string name = ChildDisplayName(r.child);
    double width = b.w * 0.7, x = b.x + (b.w - width) / 2;
    std::string text = ReportText("empty_text", {name});
    double textH = p.w().WrappedHeight(text, width, t * 1.3);
    // Centres title and text as one block: 4 t for the title, in type of 2 t, and the measured
    // height of the text. The text must be drawn with the width and type it was measured with.
    double top = b.y + (b.h - textH - t * 4) / 2;
    p.w().ShowWrapped(ReportText("empty_title", {name}), x, top, width, t * 2, kText, true, Align::Center);
    p.w().ShowWrapped(text, x, top + t * 4, width, t * 1.3, kText, false, Align::Center);
}

}  // namespace

std::string DurationText(int64_t ms) {
    // Rounds before splitting into hours, so 60 minutes are never shown as such: 3,570,000 ms
    // becomes 60 and reads as 1 hour 0 minutes, while 20,000 ms reads as 1 minute.
    int64_t minutes = BarMinutes(ms);
    if (minutes < 60) return ReportText("minutes", {Number(minutes)});
    return ReportText("hours", {Number(minutes / 60), Number(minutes % 60)});
}

std::string DateText(int64_t day) {
    std::array<int, 3> date = DayDate(day);
    // Day, month and year go in as separate values, so the catalogue's text decides how they are
    // arranged.
    return ReportText("date", {TwoDigits(date[2]), TwoDigits(date[1]), Number(date[0])});
}

std::string PercentText(int right, int asked) { return Number(Percent(right, asked)) + "%"; }

std::string ExerciseName(const std::string& exercise) {
    // The exercise's own name serves as its key in the catalogue; only kOtherExercise has a
    // different one.
    return exercise == kOtherExercise ? ReportText("other") : ReportText(exercise);
}

std::string PractiseText(const PractiseItem& item) {
    if (item.kind == PractiseItem::Kind::Fact)
        return ReportText("next_fact", {item.fact, ExerciseName(item.exercise), Number(item.right), Number(item.asked)});
    return ReportText("next_exercise", {ExerciseName(item.exercise), Number(item.right), Number(item.asked)});
}

void DrawReport(cairo_t* cr, const PageBox& box, const ChildReport& report) {
    // The clip, ink and line width set below are undone by the matching restore, which each way
    // out of the function must reach, the early return for an empty report included.
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    Fill(cr, box.x, box.y, box.w, box.h, kPaper);
    Page p(cr, box);
    const double t = p.t(), gap = t * kGap;
    const Area& b = p.Box();
    Area header{b.x, b.y, b.w, t * kHeaderLines};
    DrawHeader(p, header, report);
    if (report.Empty()) {
        DrawEmpty(p, report);
        cairo_restore(cr);
        return;
    }
    const double bodyTop = b.y + header.h + gap, notesH = t * kNotesLines;
    // In the across layout with the height deciding t, this is 44 - 5.3 - 0.9 - 4.2 - 0.9 = 32.7
    // t, or about 535 of 720 pixels.
    const double bodyH = b.h - header.h - gap - notesH - gap;
    // Gives the top of a part from the summed shares above it. In each column the shares add up to
    // 1, here 0.3 + 0.27 + 0.43, so changing one share means moving the starts of the parts below
    // it.
    auto part = [](double from, double share, double total) { return from + share * total; };
    const std::string timesTitle = ReportText("times_grid"), sumsTitle = ReportText("sums_grid");
    if (p.Across()) {
        const double leftW = b.w * 0.47, rightX = b.x + leftW + gap * 1.5, rightW = b.w - leftW - gap * 1.5;
        DrawDays(p, {b.x, bodyTop, leftW, bodyH * 0.3 - gap}, report);
        DrawExercises(p, {b.x, part(bodyTop, 0.3, bodyH), leftW, bodyH * 0.27 - gap}, report);
        DrawTrend(p, {b.x, part(bodyTop, 0.57, bodyH), leftW, bodyH * 0.43}, report);
        DrawPractise(p, {rightX, bodyTop, rightW, bodyH * 0.3 - gap}, report);
        const double gridW = (rightW - gap) / 2, gridTop = part(bodyTop, 0.3, bodyH);
        DrawGrid(p, {rightX, gridTop, gridW, bodyH * 0.7}, report.times, timesTitle, " \u00B7 ");
        DrawGrid(p, {rightX + gridW + gap, gridTop, gridW, bodyH * 0.7}, report.sums, sumsTitle, " + ");
    } else {
        // The shares of the height are 0.19, 0.2, 0.25 and 0.36. The second and the last row each
        // hold two halves side by side, parted by one and a half gaps.
        const double halfW = (b.w - gap * 1.5) / 2;
        DrawDays(p, {b.x, bodyTop, b.w, bodyH * 0.19 - gap}, report);
        DrawExercises(p, {b.x, part(bodyTop, 0.19, bodyH), halfW, bodyH * 0.2 - gap}, report);
        DrawPractise(p, {b.x + halfW + gap * 1.5, part(bodyTop, 0.19, bodyH), halfW, bodyH * 0.2 - gap}, report);
        DrawTrend(p, {b.x, part(bodyTop, 0.39, bodyH), b.w, bodyH * 0.25 - gap}, report);
        DrawGrid(p, {b.x, part(bodyTop, 0.64, bodyH), halfW, bodyH * 0.36}, report.times, timesTitle, " \u00B7 ");
        DrawGrid(p, {b.x + halfW + gap * 1.5, part(bodyTop, 0.64, bodyH), halfW, bodyH * 0.36}, report.sums, sumsTitle, " + ");
    }
    // Placed from the foot of the box upwards, in the height that bodyH left free.
    DrawNotes(p, {b.x, b.y + b.h - notesH, b.w, notesH}, report);
    cairo_restore(cr);
}

}  // namespace numi

#include "extras/worksheet_pages.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/files.h"
#include "toolkit/drawing.h"
#include "toolkit/page_text.h"
#include "toolkit/pdf_pages.h"

namespace numi {
namespace {

// Everything in millimetres on the paper.
constexpr double kMargin = 15;
constexpr double kNameLineY = 14, kTitleY = 26, kRuleY = 33, kBodyTop = 40, kFooterBottom = 8, kBodyBottomGap = 18;
constexpr double kHeaderSize = 5, kTitleSize = 7, kFooterSize = 3.2, kNumberSize = 3.8;
constexpr double kNumberWidth = 10, kNumberGap = 3;  // "60." before each question, and the room after it
constexpr double kColumnGutter = 6;  // between the end of one question and the next one's number
// Words: three columns of ten, in type as large as the widest question lets it be (8 mm is
// about 23 points: a first-year child's reading size).
constexpr int kWordColumns = 3, kWordRows = 10;
constexpr double kLargestType = 8, kBoxHeightPerType = 1.45, kBoxPaddingPerType = 0.8, kGapPerType = 0.35;
// Pictures: in each question a frame holding rows of five, the count a child sees at a glance, two
// questions side by side; past twenty, rows of ten, one question across.
constexpr int kFewPictures = 20;
constexpr double kPictureSide = 10, kPicturePitch = 11.8, kFramePadding = 1.8, kFrameRadius = 2.5;
constexpr double kPictureGap = 7, kPictureType = 8;
// The key: every answer on one page, three columns of twenty.
constexpr int kKeyColumns = 3, kKeyRows = 20;
constexpr double kLargestKeyType = 5.5;

constexpr Ink kText{0.08, 0.08, 0.12}, kFaint{0.45, 0.45, 0.5}, kBoxLine{0.2, 0.2, 0.28}, kAnswerInk{0.72, 0.1, 0.1},
    kFrameLine{0.68, 0.7, 0.78};
constexpr double kBoxLineWidth = 0.35, kRuleWidth = 0.3, kBoxRadius = 1.2;

// Measuring before there is a page to draw on: a scratch context with no scale, whose units are
// then millimetres as well.
class Ruler {
public:
    Ruler() : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), cr_(cairo_create(surface_)), writer_(cr_) {}
    ~Ruler() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    PageWriter& Get() { return writer_; }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    PageWriter writer_;
};

// Where the digits of a line of type of this size sit so that they look centred on y.
double BaselineFor(double centreY, double size) { return centreY + 0.36 * size; }

std::string Escaped(const std::string& text) {
    char* e = g_markup_escape_text(text.c_str(), -1);
    std::string out(e);
    g_free(e);
    return out;
}

std::string KeyLine(const SheetQuestion& q) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", int(kAnswerInk.r * 255), int(kAnswerInk.g * 255),
                  int(kAnswerInk.b * 255));
    std::string line = q.before.empty() ? "" : Escaped(q.before) + " ";
    line += "<span weight=\"bold\" foreground=\"" + std::string(colour) + "\">" + Escaped(q.answer) + "</span>";
    if (!q.after.empty()) line += " " + Escaped(q.after);
    return line;
}

std::string NumberText(int number) { return std::to_string(number) + "."; }

}  // namespace

std::string RangeCaption(const WorksheetKind& kind, int range) {
    std::string n = std::to_string(range);
    switch (kind.reading) {
        case RangeReading::Factor: return (range == 0 ? "?" : n) + " \u00B7 ?";
        case RangeReading::Divisor: return "? : " + (range == 0 ? "?" : n);
        case RangeReading::UpTo:
        case RangeReading::Fixed: break;
    }
    return n;
}

SheetTexts SheetTextsFor(const WorksheetKind& kind, const WorksheetSpec& spec, const TextLookup& text) {
    SheetTexts t;
    t.title = text(kind.captionKey, {});
    std::string n = std::to_string(spec.range);
    switch (kind.reading) {
        case RangeReading::UpTo: t.title += " \u2013 " + text("sheet19", {n}); break;
        case RangeReading::Factor:
        case RangeReading::Divisor: t.title += " \u2013 " + (spec.range == 0 ? text("sheet21", {}) : text("sheet20", {n})); break;
        case RangeReading::Fixed: break;
    }
    t.name = text("sheet16", {});
    t.date = text("sheet17", {});
    t.answers = text("sheet18", {});
    return t;
}

SheetPages::SheetPages(Worksheet sheet, SheetTexts texts, PictureSource pictures, Paper paper)
    : sheet_(std::move(sheet)), texts_(std::move(texts)), pictures_(std::move(pictures)), paper_(paper) {
    const double bodyW = paper_.widthMm - 2 * kMargin, bodyH = paper_.heightMm - kBodyBottomGap - kBodyTop;
    Ruler ruler;
    PageWriter& w = ruler.Get();
    if (sheet_.kind->pictures) {
        // Every frame holds the most the range can ask, so a sheet's questions stand in even rows.
        const bool few = sheet_.spec.range <= kFewPictures;
        picturesAcross_ = few ? 5 : 10;
        columns_ = few ? 2 : 1;
        pictureRows_ = std::max(1, (sheet_.spec.range + picturesAcross_ - 1) / picturesAcross_);
        typeSize_ = kPictureType;
        boxH_ = kBoxHeightPerType * typeSize_;
        boxW_ = std::max(boxH_, w.Width("00", typeSize_) + kBoxPaddingPerType * typeSize_);
        double frameH = pictureRows_ * kPicturePitch - (kPicturePitch - kPictureSide) + 2 * kFramePadding;
        rowPitch_ = std::max(frameH, boxH_) + kPictureGap;
        rows_ = std::max(1, int((bodyH + kPictureGap) / rowPitch_));
    } else {
        // Everything in a question grows with its type: find the size at which the widest fits.
        // The boxes of a sheet stand one under another, the words before them ending at them.
        columns_ = kWordColumns;
        rows_ = kWordRows;
        rowPitch_ = bodyH / rows_;
        double answerW = 0, beforeW = 0, afterW = 0;
        for (const SheetQuestion& q : sheet_.questions) {
            answerW = std::max(answerW, w.Width(q.answer, kLargestType));
            beforeW = std::max(beforeW, w.Width(q.before, kLargestType));
            if (!q.after.empty()) afterW = std::max(afterW, kGapPerType * kLargestType + w.Width(q.after, kLargestType));
        }
        const double boxW = std::max(kBoxHeightPerType * kLargestType, answerW + kBoxPaddingPerType * kLargestType);
        const double widest = beforeW + kGapPerType * kLargestType + boxW + afterW;
        const double room = bodyW / columns_ - kNumberWidth - kColumnGutter;
        const double scale = widest > room ? room / widest : 1.0;
        typeSize_ = kLargestType * scale;
        boxH_ = kBoxHeightPerType * typeSize_;
        boxW_ = boxW * scale;
        beforeW_ = beforeW * scale;
    }
    perPage_ = columns_ * rows_;
    questionPages_ = std::max(1, (int(sheet_.questions.size()) + perPage_ - 1) / perPage_);
    double widestKey = 0;
    for (const SheetQuestion& q : sheet_.questions) {
        std::string plain = (q.before.empty() ? "" : q.before + " ") + q.answer + (q.after.empty() ? "" : " " + q.after);
        widestKey = std::max(widestKey, w.Width(plain, kLargestKeyType, true));
    }
    const double keyRoom = bodyW / kKeyColumns - kNumberWidth - kColumnGutter;
    keySize_ = widestKey > keyRoom ? kLargestKeyType * keyRoom / widestKey : kLargestKeyType;
}

SheetPages::Cell SheetPages::QuestionCell(int i) const {
    // Numbered along the rows, as a child works through them.
    const double w = (paper_.widthMm - 2 * kMargin) / columns_;
    return {kMargin + (i % columns_) * w, kBodyTop + (i / columns_) * rowPitch_, w, rowPitch_};
}

void SheetPages::Draw(cairo_t* cr, int page) const {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, paper_.widthMm, paper_.heightMm);
    cairo_fill(cr);
    PageWriter w(cr);
    if (IsKeyPage(page)) {
        DrawHeader(cr, w, texts_.title + " \u2013 " + texts_.answers);
        DrawKey(w, cr);
    } else {
        DrawHeader(cr, w, texts_.title);
        const int first = page * perPage_, end = std::min(int(sheet_.questions.size()), first + perPage_);
        for (int i = first; i < end; ++i) {
            const Cell c = QuestionCell(i - first);
            if (sheet_.kind->pictures) DrawPictures(cr, w, sheet_.questions[i], i + 1, c);
            else DrawWords(cr, w, sheet_.questions[i], i + 1, c);
        }
    }
    DrawFooter(w, page);
    cairo_restore(cr);
}

void SheetPages::DrawHeader(cairo_t* cr, PageWriter& w, const std::string& title) const {
    const double right = paper_.widthMm - kMargin, dateX = kMargin + (right - kMargin) * 0.62;
    cairo_set_line_width(cr, kRuleWidth);
    const double nameEnd = kMargin + w.Show(texts_.name, kMargin, kNameLineY, kHeaderSize, kText) + 2;
    const double dateEnd = dateX + w.Show(texts_.date, dateX, kNameLineY, kHeaderSize, kText) + 2;
    SetInk(cr, kFaint);
    for (auto [from, to] : {std::pair{nameEnd, dateX - 6}, std::pair{dateEnd, right}}) {
        cairo_move_to(cr, from, kNameLineY + 0.8);
        cairo_line_to(cr, to, kNameLineY + 0.8);
    }
    cairo_stroke(cr);
    w.Show(title, kMargin, kTitleY, kTitleSize, kText, true);
    SetInk(cr, kText);
    cairo_move_to(cr, kMargin, kRuleY);
    cairo_line_to(cr, right, kRuleY);
    cairo_stroke(cr);
}

void SheetPages::DrawFooter(PageWriter& w, int page) const {
    const double y = paper_.heightMm - kFooterBottom;
    w.Show("numi  " + WorksheetCode(sheet_.spec), kMargin, y, kFooterSize, kFaint);
    w.Show(std::to_string(page + 1) + " / " + std::to_string(Count()), paper_.widthMm - kMargin, y, kFooterSize, kFaint,
           false, true);
}

void SheetPages::DrawWords(cairo_t* cr, PageWriter& w, const SheetQuestion& q, int number, const Cell& c) const {
    const double mid = c.y + c.h / 2, baseline = BaselineFor(mid, typeSize_), gap = kGapPerType * typeSize_;
    w.Show(NumberText(number), c.x + kNumberWidth - kNumberGap, BaselineFor(mid, kNumberSize), kNumberSize, kFaint, false, true);
    const double boxX = c.x + kNumberWidth + beforeW_ + gap;
    w.Show(q.before, boxX - gap, baseline, typeSize_, kText, false, true);
    RoundedRect(cr, boxX, mid - boxH_ / 2, boxW_, boxH_, kBoxRadius);
    SetInk(cr, kBoxLine);
    cairo_set_line_width(cr, kBoxLineWidth);
    cairo_stroke(cr);
    if (!q.after.empty()) w.Show(q.after, boxX + boxW_ + gap, baseline, typeSize_, kText);
}

void SheetPages::DrawPictures(cairo_t* cr, PageWriter& w, const SheetQuestion& q, int number, const Cell& c) const {
    const double frameW = picturesAcross_ * kPicturePitch - (kPicturePitch - kPictureSide) + 2 * kFramePadding;
    const double frameH = pictureRows_ * kPicturePitch - (kPicturePitch - kPictureSide) + 2 * kFramePadding;
    const double top = c.y, fx = c.x + kNumberWidth;
    w.Show(NumberText(number), c.x + kNumberWidth - kNumberGap, BaselineFor(top + kNumberSize, kNumberSize), kNumberSize, kFaint,
           false, true);
    RoundedRect(cr, fx, top, frameW, frameH, kFrameRadius);
    SetInk(cr, kFrameLine);
    cairo_set_line_width(cr, kBoxLineWidth);
    cairo_stroke(cr);
    for (int k = 0; k < q.pictures; ++k)
        DrawPicture(cr, q.picture, fx + kFramePadding + (k % picturesAcross_) * kPicturePitch,
                    top + kFramePadding + (k / picturesAcross_) * kPicturePitch, kPictureSide);
    const double bx = fx + frameW + 2 * kGapPerType * typeSize_, by = top + frameH / 2 - boxH_ / 2;
    RoundedRect(cr, bx, by, boxW_, boxH_, kBoxRadius);
    SetInk(cr, kBoxLine);
    cairo_stroke(cr);
}

void SheetPages::DrawPicture(cairo_t* cr, int number, double x, double y, double side) const {
    auto found = loaded_.find(number);
    if (found == loaded_.end()) {
        Loaded l{pictures_(number), nullptr};
        // On paper the document gets the finest drawing the file holds (an icon's largest frame,
        // 128 pixels in 10 mm: 325 dots per inch), never the screen's small one scaled up.
        if (!l.picture.Empty()) l.finest = l.picture.Sources().back();
        found = loaded_.emplace(number, std::move(l)).first;
    }
    const Loaded& l = found->second;
    if (l.picture.Empty()) return;
    if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE) {
        // On the screen: the picture's own scaling, which keeps its pixels for the next repaint.
        l.picture.Draw(cr, x, y, side, side);
        return;
    }
    // The same surface every time, so the document holds each picture once.
    const double sw = cairo_image_surface_get_width(l.finest.get()), sh = cairo_image_surface_get_height(l.finest.get());
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, side / sw, side / sh);
    cairo_set_source_surface(cr, l.finest.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void SheetPages::DrawKey(PageWriter& w, cairo_t* cr) const {
    const double colW = (paper_.widthMm - 2 * kMargin) / kKeyColumns;
    const double pitch = (paper_.heightMm - kBodyBottomGap - kBodyTop) / kKeyRows;
    for (size_t i = 0; i < sheet_.questions.size(); ++i) {
        const SheetQuestion& q = sheet_.questions[i];
        const double x = kMargin + (i % kKeyColumns) * colW, mid = kBodyTop + (i / kKeyColumns) * pitch + pitch / 2;
        w.Show(NumberText(int(i) + 1), x + kNumberWidth - kNumberGap, BaselineFor(mid, kNumberSize), kNumberSize, kFaint, false, true);
        double textX = x + kNumberWidth;
        // A counting answer beside a small picture of what was counted, to find the question by.
        if (q.pictures >= 0) {
            DrawPicture(cr, q.picture, textX, mid - keySize_ / 2, keySize_);
            textX += keySize_ * 1.4;
        }
        w.Show(KeyLine(q), textX, BaselineFor(mid, keySize_), keySize_, kText, false, false, true);
    }
}

std::string SheetPdf(const SheetPages& pages) {
    const Paper& paper = pages.GetPaper();
    return PdfInMillimetres(paper.widthMm, paper.heightMm, pages.Count(), [&pages](cairo_t* cr, int page) { pages.Draw(cr, page); });
}

std::error_code WriteSheetPdf(const SheetPages& pages, const std::filesystem::path& path) {
    std::string bytes = SheetPdf(pages);
    if (bytes.empty()) return std::make_error_code(std::errc::io_error);
    return WriteFileAtomically(path, bytes);
}

}  // namespace numi

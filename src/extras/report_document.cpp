/*
 * Turns child reports and a class summary into PDF bytes, files and file names. Both kinds of
 * report go through PagesWithFoot, which works out the drawing box from the paper and calls back
 * for each page's content. The Write functions pass the finished bytes through WriteBytes, so a
 * PDF that failed never reaches the disk. Nothing is remembered between calls: the caller hands in
 * the time, and giving the same one to a PDF and to its file name keeps the day in both alike.
 */
#include "extras/report_document.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "extras/report_charts.h"
#include "platform/files.h"
#include "progress/child_names.h"
#include "services/language_catalogue.h"
#include "toolkit/page_text.h"
#include "toolkit/pdf_pages.h"

namespace numi {
namespace {

// Millimetres on the paper.
constexpr double kMargin = 14, kFootHeight = 8, kFootType = 3;
constexpr Ink kFoot{0.45, 0.45, 0.5};
// The class page's type: its title, its headings and its lines.
constexpr double kClassTitle = 7, kClassHeading = 4.6, kClassLine = 4, kClassGap = 4;
constexpr Ink kClassInk{0.1, 0.1, 0.2};

// Pages with the report's foot (when it was made, page of pages); draw(cr, box, page) fills each.
template <typename Draw>
std::string PagesWithFoot(int pages, int64_t nowMs, const Paper& paper, Draw draw) {
    // Built once before the pages are drawn, so the whole document carries one day.
    const std::string made = ReportText("made", {DateText(LocalDay(nowMs))});
    return PdfInMillimetres(paper.widthMm, paper.heightMm, pages, [&](cairo_t* cr, int page) {
        // The foot's height comes off the box as well as the margins. On paper of 210 by 297 the
        // box is 182 by 261 and ends at 275, while the foot's baseline lies at 283, so content
        // that keeps to its box stays clear of the foot.
        PageBox box{kMargin, kMargin, paper.widthMm - 2 * kMargin, paper.heightMm - 2 * kMargin - kFootHeight};
        draw(cr, box, page);
        PageWriter w(cr);
        const double baseline = paper.heightMm - kMargin;
        w.Show(made, kMargin, baseline, kFootType, kFoot);
        // page counts from 0, so the first of three reads "1 / 3".
        w.Show(std::to_string(page + 1) + " / " + std::to_string(pages), paper.widthMm - kMargin, baseline, kFootType, kFoot,
               false, true);
    });
}

std::error_code WriteBytes(const std::string& bytes, const std::filesystem::path& path) {
    // Empty bytes are how a failed PDF shows itself; stopping here leaves a file already at path
    // as it was.
    if (bytes.empty()) return std::make_error_code(std::errc::io_error);
    return WriteFileAtomically(path, bytes);
}

}  // namespace

void DrawClassPage(cairo_t* cr, const PageBox& box, const ClassSummary& s) {
    PageWriter w(cr);
    double y = box.y + kClassTitle;
    w.Show(ReportText("class_title", {s.name}), box.x, y, kClassTitle, kClassInk, true);
    y += kClassTitle + kClassGap;
    auto heading = [&](const std::string& text) {
        y += kClassHeading;
        w.Show(text, box.x, y, kClassHeading, kClassInk, true);
        y += kClassGap;
    };
    auto line = [&](const std::string& left, const std::string& right) {
        y += kClassLine;
        w.Show(left, box.x + 4, y, kClassLine, kClassInk);
        if (!right.empty()) w.Show(right, box.x + box.w * 0.6, y, kClassLine, kClassInk, false, true);
        y += kClassLine * 0.6;
    };
    // Stands under a heading whose list is empty, so the reader sees that there was nothing to
    // list.
    const std::string none = "\u2014";
    heading(ReportText("class_week", {std::to_string(kClassWeekDays)}));
    for (const auto& [child, ms] : s.practised) line(child, DurationText(ms));
    if (s.practised.empty()) line(none, "");
    y += kClassGap;
    heading(ReportText("class_not_week"));
    for (const std::string& child : s.notPractised) line(child, "");
    if (s.notPractised.empty()) line(none, "");
    y += kClassGap;
    heading(ReportText("class_hardest"));
    // The counts follow the percentage, as in "(2/3)", to show how few tries it may rest on.
    for (const ClassFact& f : s.hardest)
        line(f.fact, PercentText(f.right, f.asked) + "  (" + std::to_string(f.right) + "/" + std::to_string(f.asked) + ")");
    if (s.hardest.empty()) line(none, "");
}

std::string ReportPdf(const std::vector<ChildReport>& reports, int64_t nowMs, const Paper& paper) {
    return PagesWithFoot(int(reports.size()), nowMs, paper,
                         [&](cairo_t* cr, const PageBox& box, int page) { DrawReport(cr, box, reports[size_t(page)]); });
}

std::error_code WriteReportPdf(const std::vector<ChildReport>& reports, int64_t nowMs, const std::filesystem::path& path,
                               const Paper& paper) {
    return WriteBytes(ReportPdf(reports, nowMs, paper), path);
}

std::string ClassReportPdf(const ClassSummary& summary, const std::vector<ChildReport>& reports, int64_t nowMs,
                           const Paper& paper) {
    // The class takes page 0 and pushes the children one along: 25 reports make 26 pages, and page
    // 25 draws reports[24]. Without reports the class's page still stands alone.
    return PagesWithFoot(int(reports.size()) + 1, nowMs, paper, [&](cairo_t* cr, const PageBox& box, int page) {
        if (page == 0) DrawClassPage(cr, box, summary);
        else DrawReport(cr, box, reports[size_t(page - 1)]);
    });
}

std::error_code WriteClassReportPdf(const ClassSummary& summary, const std::vector<ChildReport>& reports, int64_t nowMs,
                                    const std::filesystem::path& path, const Paper& paper) {
    return WriteBytes(ClassReportPdf(summary, reports, nowMs, paper), path);
}

namespace {

// Only what is safe in a file name on every desktop: letters of any script stay, the characters
// that separate folders or trouble a shell become "-".
std::string FileNamePart(const std::string& name) {
    std::string out;
    for (char c : name) {
        // Bytes from 0x80 up are the parts of UTF-8's longer characters and must all stay, or a
        // letter would be cut in pieces. The cast matters too: isalnum is undefined for a negative
        // char. "Anna Maria" becomes "Anna-Maria", and "a/b" becomes "a-b".
        bool plain = static_cast<unsigned char>(c) >= 0x80 || std::isalnum(static_cast<unsigned char>(c));
        out += plain ? c : '-';
    }
    return out;
}

std::string DayPart(int64_t nowMs) {
    std::array<int, 3> date = DayDate(LocalDay(nowMs));
    char day[16];
    // Zero padding keeps the width fixed, so names that differ only in the day sort by date. A
    // four-digit year fills 11 of the 16 bytes, terminator included.
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", date[0], date[1], date[2]);
    return day;
}

}  // namespace

std::string ReportFileName(const std::vector<ChildReport>& reports, int64_t nowMs) {
    // No reports at all also gives "children", so reports[0] is read only when it exists.
    std::string who = reports.size() == 1 ? FileNamePart(ChildDisplayName(reports[0].child)) : "children";
    return "numi-report-" + who + "-" + DayPart(nowMs) + ".pdf";
}

std::string ClassReportFileName(const std::string& className, int64_t nowMs) {
    return "numi-class-" + FileNamePart(className) + "-" + DayPart(nowMs) + ".pdf";
}

}  // namespace numi

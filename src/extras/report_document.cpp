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

}  // namespace

std::string ReportPdf(const std::vector<ChildReport>& reports, int64_t nowMs, const Paper& paper) {
    const std::string made = ReportText("made", {DateText(LocalDay(nowMs))});
    return PdfInMillimetres(paper.widthMm, paper.heightMm, int(reports.size()), [&](cairo_t* cr, int page) {
        PageBox box{kMargin, kMargin, paper.widthMm - 2 * kMargin, paper.heightMm - 2 * kMargin - kFootHeight};
        DrawReport(cr, box, reports[size_t(page)]);
        PageWriter w(cr);
        const double baseline = paper.heightMm - kMargin;
        w.Show(made, kMargin, baseline, kFootType, kFoot);
        w.Show(std::to_string(page + 1) + " / " + std::to_string(reports.size()), paper.widthMm - kMargin, baseline, kFootType, kFoot,
               false, true);
    });
}

std::error_code WriteReportPdf(const std::vector<ChildReport>& reports, int64_t nowMs, const std::filesystem::path& path,
                               const Paper& paper) {
    std::string bytes = ReportPdf(reports, nowMs, paper);
    if (bytes.empty()) return std::make_error_code(std::errc::io_error);
    return WriteFileAtomically(path, bytes);
}

std::string ReportFileName(const std::vector<ChildReport>& reports, int64_t nowMs) {
    std::array<int, 3> date = DayDate(LocalDay(nowMs));
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", date[0], date[1], date[2]);
    std::string who = "children";
    if (reports.size() == 1) {
        // Only what is safe in a file name on every desktop: letters of any script stay, the
        // characters that separate folders or trouble a shell become "-".
        who.clear();
        for (char c : ChildDisplayName(reports[0].child)) {
            bool plain = static_cast<unsigned char>(c) >= 0x80 || std::isalnum(static_cast<unsigned char>(c));
            who += plain ? c : '-';
        }
    }
    return "numi-report-" + who + "-" + day + ".pdf";
}

}  // namespace numi

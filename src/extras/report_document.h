#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <cairo.h>

#include "extras/report_charts.h"
#include "extras/worksheet_pages.h"
#include "progress/report_data.h"

namespace numi {

// The parent's report on paper: one page per child (A4 portrait unless a printer's paper is
// given), the charts as vectors, the child's name and the days in the page's header, the day it
// was made at its foot. Empty when cairo fails.
std::string ReportPdf(const std::vector<ChildReport>& reports, int64_t nowMs, const Paper& paper = {});
// Written through a temporary file beside path that replaces it only when whole, so a failure
// leaves nothing half-written. No error on success.
std::error_code WriteReportPdf(const std::vector<ChildReport>& reports, int64_t nowMs, const std::filesystem::path& path,
                               const Paper& paper = {});
// The teacher's report: the class's page first, then a page per child as in the parent's report.
std::string ClassReportPdf(const ClassSummary& summary, const std::vector<ChildReport>& reports, int64_t nowMs,
                           const Paper& paper = {});
std::error_code WriteClassReportPdf(const ClassSummary& summary, const std::vector<ChildReport>& reports, int64_t nowMs,
                                    const std::filesystem::path& path, const Paper& paper = {});
// The class's page, in millimetres of box (the screen scales it).
void DrawClassPage(cairo_t* cr, const PageBox& box, const ClassSummary& summary);
// The width of paper DrawClassPage is laid out for, in millimetres: the screen scales to it.
constexpr double kClassPageWidthMm = 182;
// The file name the teacher's report is saved under: the class and the day.
std::string ClassReportFileName(const std::string& className, int64_t nowMs);
// The file name a report is saved under: the child's name (or "children" for all) and the day.
std::string ReportFileName(const std::vector<ChildReport>& reports, int64_t nowMs);

}  // namespace numi

#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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
// The file name a report is saved under: the child's name (or "children" for all) and the day.
std::string ReportFileName(const std::vector<ChildReport>& reports, int64_t nowMs);

}  // namespace numi

#pragma once
#include <cairo.h>

#include <functional>
#include <string>

namespace numi {

// A PDF document in memory, titled "numi": `pages` pages of the given paper, each drawn by
// drawPage with user space in millimetres from the paper's top-left corner. Empty when cairo fails.
std::string PdfInMillimetres(double widthMm, double heightMm, int pages, const std::function<void(cairo_t*, int page)>& drawPage);

}  // namespace numi

/*
 * Draws pages through a callback into a PDF that cairo streams into a string, with user space
 * scaled from points to millimetres.
 */
#include "toolkit/pdf_pages.h"

#include <cairo-pdf.h>

namespace numi {
namespace {

// A PDF point is 1/72 inch and an inch is 25.4 mm, so 210 mm become about 595.3 points.
constexpr double kPointsPerMm = 72 / 25.4;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string PdfInMillimetres(double widthMm, double heightMm, int pages, const std::function<void(cairo_t*, int page)>& drawPage) {
    std::string bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, &bytes, widthMm * kPointsPerMm, heightMm * kPointsPerMm);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "numi");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "numi");
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);
    for (int page = 0; page < pages; ++page) {
        // Whatever drawPage does to the transform or clip is undone here, so the next page starts
        // in millimetres again.
        cairo_save(cr);
        drawPage(cr, page);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes the rest of the document through Append, so bytes must still be alive and
    // the surface's status is final only afterwards.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) bytes.clear();
    return bytes;
}

}  // namespace numi

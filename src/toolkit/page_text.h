#pragma once
#include <cairo.h>

#include <string>

#include "toolkit/text.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

namespace numi {

// A colour of ink on a page, in cairo's terms.
struct Ink {
    double r, g, b;
};
void SetInk(cairo_t* cr, Ink ink);

// Text laid out in the user space of one cairo context: unhinted and at fractional positions, so
// that a page measures the same on paper, on the screen and before either exists. Sizes are in
// the context's user units (millimetres on a sheet, design pixels on a screen).
class PageWriter {
public:
    explicit PageWriter(cairo_t* cr, const char* family = "Tahoma");
    ~PageWriter();
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    double Width(const std::string& text, double size, bool bold = false);
    // With its baseline at y, starting at x (or ending at x when right-aligned); markup lets one
    // piece of text carry colours of its own. Returns the width.
    double Show(const std::string& text, double x, double baseline, double size, Ink ink, bool bold = false,
                bool rightAligned = false, bool markup = false);
    // Wrapped within width from the top at y, aligned in it; returns the height it took.
    double ShowWrapped(const std::string& text, double x, double top, double width, double size, Ink ink, bool bold = false,
                       Align align = Align::Left);
    // The height ShowWrapped would take.
    double WrappedHeight(const std::string& text, double width, double size, bool bold = false);

private:
    void Set(const std::string& text, double size, bool bold, bool markup, double wrapWidth = -1, Align align = Align::Left);
    cairo_t* cr_;
    const char* family_;
    PangoContext* context_;
    PangoLayout* layout_;
};

}  // namespace numi

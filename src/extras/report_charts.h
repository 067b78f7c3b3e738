#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>

#include "progress/report_data.h"

namespace numi {

// The parent's report of one child drawn in a rectangle of any cairo context: the screen at the
// window's resolution and a PDF page share this one drawing, laid out across for a screen and down
// for paper. Sizes follow the rectangle, so the same page reads alike at any scale. Every chart
// carries its numbers in words beside it, never in colour alone.
struct PageBox {
    double x = 0, y = 0, w = 0, h = 0;
};
void DrawReport(cairo_t* cr, const PageBox& box, const ChildReport& report);

// The words and numbers the charts write, in the chosen language.
std::string DurationText(int64_t ms);                 // "45 min", "2 h 5 min"
std::string DateText(int64_t day);                    // a LocalDay as the language writes dates
std::string PercentText(int right, int asked);        // "67%"
std::string ExerciseName(const std::string& exercise);  // "Counting pictures", "Other exercises"
// The practise-next line of an item, as a parent reads it in a glance.
std::string PractiseText(const PractiseItem& item);

}  // namespace numi

/*
 * Declares framing controls whose looks are plain fields, changed through setters and read when
 * painting. Panel and GroupBox report themselves as windowed, so Control paints them after their
 * non-windowed siblings and finds them first under the pointer; Bevel keeps the default and stays
 * in the lower layer.
 */
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/picture.h"
#include "toolkit/text.h"

namespace numi {

// Controls that hold and frame others.

class Panel : public Control {
public:
    enum class BevelKind { None, Raised, Lowered };
    Panel(Control* parent, std::string name, Rect bounds);
    void SetColor(Color c);
    // The outer bevel along the edge, and an inner one just inside it.
    void SetBevel(BevelKind b);
    void SetInnerBevel(BevelKind b);
    bool IsWindowed() const override { return true; }
    void Paint(cairo_t* cr) override;

private:
    Color color_ = colors::ButtonFace;
    BevelKind bevel_ = BevelKind::Raised;
    // Drawn one unit further in when the outer bevel is there too.
    BevelKind inner_ = BevelKind::None;
};

class Bevel : public Control {
public:
    enum class Shape { Box, Frame, TopLine, BottomLine };
    Bevel(Control* parent, std::string name, Rect bounds);
    void SetShape(Shape s);
    void SetLowered(bool l);
    void Paint(cairo_t* cr) override;

private:
    Shape shape_ = Shape::Box;
    bool lowered_ = true;
};

class GroupBox : public Control {
public:
    GroupBox(Control* parent, std::string name, Rect bounds);
    void SetCaption(const std::string& text);
    const std::string& Caption() const { return text_.Text(); }
    void SetFont(const Font& f);
    bool IsWindowed() const override { return true; }
    void Paint(cairo_t* cr) override;

private:
    // Keeps text and font together; the result of its setters decides whether a repaint is asked
    // for.
    CachedText text_;
};

}  // namespace numi

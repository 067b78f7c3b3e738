#pragma once
#include <cairo.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/display.h"
#include "toolkit/geometry.h"

namespace numi {

class Form;

// A control at an absolute position in its parent, in design pixels. Controls own their
// children; forms keep plain pointers to the controls they wire up under their described names.
class Control {
public:
    Control(Control* parent, std::string name, Rect bounds);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto child = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = child.get();
        children_.push_back(std::move(child));
        return raw;
    }

    const std::string& Name() const { return name_; }
    // Puts a child below its siblings (a background added after other controls).
    void ChildToBack(Control* child);
    // This control or the first one below it with that name, depth first.
    Control* FindByName(const std::string& name);
    Control* Parent() const { return parent_; }
    Form* OwnerForm();

    Rect Bounds() const { return bounds_; }
    void SetBounds(Rect r);
    void SetPosition(int x, int y) { SetBounds({x, y, bounds_.w, bounds_.h}); }
    int Left() const { return bounds_.x; }
    int Top() const { return bounds_.y; }
    int Width() const { return bounds_.w; }
    int Height() const { return bounds_.h; }
    // Bounds in the coordinates of the owner form.
    Rect FormBounds() const;

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // Visible itself and every parent up to the form.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled itself and every parent up to the form: what a disabled group box holds is out of
    // use too, and looks it.
    bool EnabledWithParents() const;
    CursorKind Cursor() const { return cursor_; }
    void SetCursor(CursorKind c) { cursor_ = c; }
    bool Hovered() const { return hovered_; }

    // The form's handlers. Positions are local to the control. A control's own behaviour (a list
    // selecting its row, a slider following the pointer) does not live here, so a form that sets
    // a handler cannot break it.
    std::function<void()> OnClick;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void(int x, int y)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseUp;

    // Asks for the control's part of the screen to be drawn again at the next chance.
    void Invalidate();

    // --- used by the toolkit ---
    // Windowed controls (panels, check boxes) lie above what is drawn on a form's canvas.
    virtual bool IsWindowed() const { return false; }
    // Decodes the pictures this control was given before its form was first shown.
    virtual void LoadPendingPictures() {}
    virtual void Paint(cairo_t* cr);
    // How far below its bounds a control may draw (text moved down for its accents).
    virtual int PaintOverflow() { return 0; }
    // Draws the children of one kind, from `from` on when it is given (those before it are hidden).
    void PaintChildren(cairo_t* cr, bool windowed, const Control* from = nullptr);
    // Whether every pixel of its bounds is drawn opaque, so nothing beneath it needs drawing.
    virtual bool CoversOpaquely() const { return false; }
    // The last non-windowed child that hides everything beneath it where cr draws, if any.
    const Control* ChildCovering(cairo_t* cr) const;
    // The deepest visible child under a local point, or this control.
    Control* ControlAt(Point local);
    const std::vector<std::unique_ptr<Control>>& Children() const { return children_; }
    virtual void SetHovered(bool h);
    virtual void Press(bool down) {}
    // The pointer's events as the application delivers them: the control's own behaviour first,
    // then the form's handler.
    virtual void MouseMove(int x, int y) {
        if (OnMouseMove) OnMouseMove(x, y);
    }
    virtual void MouseDown(int x, int y) {
        if (OnMouseDown) OnMouseDown(x, y);
    }
    virtual void MouseUp(int x, int y) {
        if (OnMouseUp) OnMouseUp(x, y);
    }
    // A completed click of the left button (or its programmatic equivalent).
    virtual void Click() {
        if (OnClick) OnClick();
    }

private:
    Control* parent_;
    std::string name_;
    Rect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    bool hovered_ = false;
    CursorKind cursor_ = CursorKind::Default;
    std::vector<std::unique_ptr<Control>> children_;
};

// A picture a control was given by file before its form was first shown: noted, and decoded
// when the form shows (or the picture is asked for).
class PendingPicture {
public:
    // Whether the file waits for the owner's form's first showing rather than being decoded now.
    bool Wait(Control& owner, const std::filesystem::path& path);
    // The file still waiting, taken; none when nothing waits.
    std::optional<std::filesystem::path> Take();
    bool Waiting() const { return path_.has_value(); }
    void Drop() { path_.reset(); }

private:
    std::optional<std::filesystem::path> path_;
};

}  // namespace numi

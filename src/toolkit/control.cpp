/*
 * Implements the tree of controls: painting and hit-testing go down it, while a change goes up
 * from a control to its root form and on to the application as a rectangle. Bounds are relative to
 * the parent, so each step down shifts the origin. The order of children_ is the stacking order,
 * drawn from first to last and searched from the last, with windowed children as a layer above the
 * others.
 */
#include "toolkit/control.h"

#include "toolkit/application.h"
#include "toolkit/drawing.h"
#include "toolkit/form.h"

namespace numi {

Control::Control(Control* parent, std::string name, Rect bounds)
    : parent_(parent), name_(std::move(name)), bounds_(bounds) {}

Control::~Control() {
    if (Application::Exists()) Application::Get().ForgetControl(this);
}

void Control::ChildToBack(Control* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            // Moved out first, because erasing the slot while it still owned the child would
            // destroy it.
            std::unique_ptr<Control> keep = std::move(*it);
            children_.erase(it);
            children_.insert(children_.begin(), std::move(keep));
            return;
        }
}

Control* Control::FindByName(const std::string& name) {
    if (name_ == name) return this;
    for (const auto& c : children_)
        if (Control* found = c->FindByName(name)) return found;
    return nullptr;
}

Form* Control::OwnerForm() {
    Control* c = this;
    while (c->parent_) c = c->parent_;
    // Null when the topmost control is not a form, so callers test the result.
    return dynamic_cast<Form*>(c);
}

bool PendingPicture::Wait(Control& owner, const std::filesystem::path& path) {
    Form* form = owner.OwnerForm();
    // Without a form, or once the form has loaded its pictures, nothing is noted and the caller
    // must decode the file itself.
    if (!form || form->PicturesLoaded()) return false;
    path_ = path;
    return true;
}

std::optional<std::filesystem::path> PendingPicture::Take() {
    std::optional<std::filesystem::path> path = std::move(path_);
    // A moved-from optional still counts as holding a value; without the reset the same file would
    // seem to wait again.
    path_.reset();
    return path;
}

Rect Control::FormBounds() const {
    Rect r = bounds_;
    // Stops short of the root, whose own position is not part of form coordinates: a button at
    // (10, 5) in a panel at (100, 50) gives (110, 55).
    for (const Control* p = parent_; p && p->parent_; p = p->parent_) {
        r.x += p->bounds_.x;
        r.y += p->bounds_.y;
    }
    return r;
}

void Control::SetBounds(Rect r) {
    // Once for the area being left and once for the area taken up.
    Invalidate();
    bounds_ = r;
    Invalidate();
}

void Control::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    Invalidate();
}

bool Control::EnabledWithParents() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void Control::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    Invalidate();
}

void Control::SetHovered(bool h) {
    if (h == hovered_) return;
    hovered_ = h;
    Invalidate();
}

void Control::Invalidate() {
    if (!Application::Exists()) return;
    Form* form = OwnerForm();
    // A form that is not on the screen is drawn whole when it is shown.
    if (!form || !form->IsShown()) return;
    // A form's bounds hold its own position, which is added below; using them here would count it
    // twice.
    Rect r = form == this ? Rect{0, 0, bounds_.w, bounds_.h} : FormBounds();
    r.h += PaintOverflow();
    Application::Get().Invalidate(Rect{r.x + form->Left(), r.y + form->Top(), r.w, r.h});
}

void Control::Paint(cairo_t* cr) { PaintChildren(cr, false), PaintChildren(cr, true); }

void Control::PaintChildren(cairo_t* cr, bool windowed, const Control* from) {
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    for (const auto& child : children_) {
        // Skips the children before `from`, then clears it so that this child and the later ones
        // go through the usual tests.
        if (from) {
            if (child.get() != from) continue;
            from = nullptr;
        }
        if (!child->visible_ || child->IsWindowed() != windowed) continue;
        const Rect& b = child->bounds_;
        int h = b.h + child->PaintOverflow();
        // Only what changed is drawn again; a child wholly outside it is left alone.
        if (b.x >= cx1 || b.y >= cy1 || b.x + b.w <= cx0 || b.y + h <= cy0) continue;
        cairo_save(cr);
        SnappedRectangle(cr, b.x, b.y, b.w, h);
        cairo_clip(cr);
        cairo_translate(cr, child->bounds_.x, child->bounds_.y);
        child->Paint(cr);
        cairo_restore(cr);
    }
}

const Control* Control::ChildCovering(cairo_t* cr) const {
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    // The clip is whole device pixels: back in design units it may miss a bound by a rounding.
    constexpr double kSlack = 1e-6;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const Control* c = it->get();
        const Rect& b = c->bounds_;
        if (c->visible_ && !c->IsWindowed() && b.x <= cx0 + kSlack && b.y <= cy0 + kSlack && b.x + b.w >= cx1 - kSlack &&
            b.y + b.h >= cy1 - kSlack && c->CoversOpaquely())
            return c;
    }
    return nullptr;
}

Control* Control::ControlAt(Point local) {
    // Windowed children lie on top, and later children above earlier ones.
    for (bool windowed : {true, false}) {
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
            Control* c = it->get();
            if (!c->visible_ || c->IsWindowed() != windowed || !c->bounds_.Contains(local)) continue;
            // The topmost hit child settles the search; siblings beneath it are not tried, even
            // when nothing deeper is found.
            return c->ControlAt({local.x - c->bounds_.x, local.y - c->bounds_.y});
        }
    }
    return this;
}

}  // namespace numi

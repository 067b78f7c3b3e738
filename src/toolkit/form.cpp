#include "toolkit/form.h"

#include <cmath>

#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/drawing.h"

namespace numi {

Form::Form(std::string name, Rect bounds) : Control(nullptr, std::move(name), bounds) { SetVisible(false); }

Form::~Form() {
    if (Application::Exists()) Application::Get().HideForm(*this);
    if (canvas_) cairo_surface_destroy(canvas_);
}

void Form::SetColor(Color c) {
    color_ = c;
    Invalidate();
}

void Form::CenterInDesign() { SetPosition((kDesignWidth - Width()) / 2, (kDesignHeight - Height()) / 2); }

namespace {

void LoadPendingPicturesBelow(Control& c) {
    c.LoadPendingPictures();
    for (const std::unique_ptr<Control>& child : c.Children()) LoadPendingPicturesBelow(*child);
}

}  // namespace

void Form::LoadPictures() {
    picturesLoaded_ = true;
    LoadPendingPicturesBelow(*this);
}

void Form::Show() {
    bool wasShown = shown_;
    // Before the form's own handler, which may measure them (an auto-sized image).
    LoadPictures();
    if (!wasShown) {
        ClearCanvas();
        closeRequested = false;
    }
    Application::Get().ShowForm(*this);
    if (!wasShown) FormShow();
}

void Form::ShowModal() { Application::Get().ShowModal(*this); }

void Form::Close() {
    FormClose();
    Application& app = Application::Get();
    if (app.MainForm() == this) {
        app.HideForm(*this);
        app.Terminate();
    } else if (modal_) {
        closeRequested = true;
    } else {
        app.HideForm(*this);
    }
}

void Form::Hide() { Application::Get().HideForm(*this); }

void Form::DrawOnCanvas(const std::function<void(cairo_t*)>& draw) {
    DrawOnCanvas(Rect{0, 0, Width(), Height()}, draw);
}

void Form::DrawOnCanvas(const Rect& changed, const std::function<void(cairo_t*)>& draw) {
    double scale = Application::Get().Box().scale;
    if (!canvas_ || canvasScale_ != scale) {
        // The window changed its size under a drawn layer (a display mode switched): what was
        // drawn is kept, stretched to the new scale.
        cairo_surface_t* old = canvas_;
        canvas_ = cairo_image_surface_create(canvasOpaque_ ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                             static_cast<int>(std::ceil(Width() * scale)),
                                             static_cast<int>(std::ceil(Height() * scale)));
        cairo_surface_set_device_scale(canvas_, scale, scale);
        if (canvasOpaque_) {
            cairo_t* cr = cairo_create(canvas_);
            FillRect(cr, 0, 0, Width(), Height(), color_);
            cairo_destroy(cr);
        }
        if (old) {
            cairo_t* cr = cairo_create(canvas_);
            cairo_set_source_surface(cr, old, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_destroy(old);
        }
        canvasScale_ = scale;
    }
    cairo_t* cr = cairo_create(canvas_);
    draw(cr);
    cairo_destroy(cr);
    if (IsShown()) Application::Get().InvalidateStep(Rect{Left() + changed.x, Top() + changed.y, changed.w, changed.h});
}

namespace {

// The strip a picture moving from `from` to `to` along one axis uncovers, up to its new place.
Rect TrailBehind(const Rect& from, const Rect& to) {
    if (to.x > from.x) return {from.x, from.y, to.x - from.x, from.h};
    if (to.x < from.x) return {to.Right(), from.y, from.x - to.x, from.h};
    if (to.y > from.y) return {from.x, from.y, from.w, to.y - from.y};
    return {from.x, to.Bottom(), from.w, from.y - to.y};
}

}  // namespace

void Form::GlideOnCanvas(const Picture& picture, Point at) {
    Rect to{at.x, at.y, picture.Width(), picture.Height()};
    if (glider_.Empty() || glider_.Surface() != picture.Surface()) {
        SettleGlider();
        glider_ = picture;
        gliderAt_ = to;
        DrawOnCanvas(to, [](cairo_t*) {});
        return;
    }
    Rect from = gliderAt_;
    if (from.x == to.x && from.y == to.y) return;
    gliderAt_ = to;
    Rect trail = TrailBehind(from, to);
    // The picture's own edge, drawn out over the strip; cut on the device pixels where the
    // picture itself begins, so no seam of the layer shows between them.
    DrawOnCanvas(Union(from, to), [&](cairo_t* cr) {
        SnappedRectangle(cr, trail.x, trail.y, trail.w, trail.h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, picture.Surface(), to.x, to.y);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    });
}

void Form::SettleGlider() {
    if (glider_.Empty()) return;
    Picture settled = std::move(glider_);
    glider_ = Picture();
    DrawOnCanvas(gliderAt_, [&](cairo_t* cr) { settled.Draw(cr, gliderAt_.x, gliderAt_.y); });
}

void Form::ClearCanvas() {
    glider_ = Picture();
    if (!canvas_) return;
    cairo_surface_destroy(canvas_);
    canvas_ = nullptr;
    Invalidate();
}

bool Form::Opaque() const { return color_.a == 255; }

void Form::Paint(cairo_t* cr) {
    const Rect& g = gliderAt_;
    if (canvas_ && canvasOpaque_) {
        cairo_save(cr);
        // Under the gliding picture the layer would only be covered again.
        if (!glider_.Empty()) {
            SnappedRectangle(cr, 0, 0, Width(), Height());
            SnappedRectangle(cr, g.x, g.y, g.w, g.h);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
        }
        cairo_set_source_surface(cr, canvas_, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_restore(cr);
        glider_.Draw(cr, g.x, g.y);
        PaintChildren(cr, true);
        return;
    }
    // A background picture over the whole form hides its colour (a whole screen's fill at 4K).
    const Control* cover = ChildCovering(cr);
    if (!cover) FillRect(cr, 0, 0, Width(), Height(), color_);
    PaintChildren(cr, false, cover);
    if (canvas_) {
        cairo_set_source_surface(cr, canvas_, 0, 0);
        cairo_paint(cr);
    }
    glider_.Draw(cr, g.x, g.y);
    PaintChildren(cr, true);
}

}  // namespace numi

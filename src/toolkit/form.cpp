#include "toolkit/form.h"

#include <cmath>

#include "toolkit/application.h"
#include "toolkit/controls.h"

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

void Form::Show() {
    bool wasShown = shown_;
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
    if (IsShown()) Application::Get().Invalidate(Rect{Left() + changed.x, Top() + changed.y, changed.w, changed.h});
}

void Form::ClearCanvas() {
    if (!canvas_) return;
    cairo_surface_destroy(canvas_);
    canvas_ = nullptr;
    Invalidate();
}

bool Form::Opaque() const { return color_.a == 255; }

void Form::Paint(cairo_t* cr) {
    if (canvas_ && canvasOpaque_) {
        cairo_save(cr);
        cairo_set_source_surface(cr, canvas_, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_restore(cr);
        PaintChildren(cr, true);
        return;
    }
    FillRect(cr, 0, 0, Width(), Height(), color_);
    PaintChildren(cr, false);
    if (canvas_) {
        cairo_set_source_surface(cr, canvas_, 0, 0);
        cairo_paint(cr);
    }
    PaintChildren(cr, true);
}

}  // namespace numi

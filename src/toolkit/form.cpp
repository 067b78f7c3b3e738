#include "toolkit/form.h"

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
    if (!canvas_) canvas_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width(), Height());
    cairo_t* cr = cairo_create(canvas_);
    draw(cr);
    cairo_destroy(cr);
    Invalidate();
}

void Form::ClearCanvas() {
    if (!canvas_) return;
    cairo_surface_destroy(canvas_);
    canvas_ = nullptr;
    Invalidate();
}

bool Form::Opaque() const { return color_.a == 255; }

void Form::Paint(cairo_t* cr) {
    FillRect(cr, 0, 0, Width(), Height(), color_);
    PaintChildren(cr, false);
    if (canvas_) {
        cairo_set_source_surface(cr, canvas_, 0, 0);
        cairo_paint(cr);
    }
    PaintChildren(cr, true);
}

}  // namespace numi

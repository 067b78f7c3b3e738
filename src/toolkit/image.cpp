#include "toolkit/image.h"

#include <algorithm>

#include "toolkit/drawing.h"

namespace numi {

Image::Image(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void Image::SetPicture(const Picture& p) {
    picture_ = p;
    bool keyed = transparent_ && (p.kind() == Picture::Kind::Bitmap);
    shown_ = keyed ? p.WithCornerColourTransparent() : p;
    if (autoSize_ && !p.Empty()) SetBounds({Left(), Top(), p.Width(), p.Height()});
    Invalidate();
}

void Image::LoadPicture(const std::filesystem::path& path) { SetPicture(Picture::Load(path)); }

void Image::SetStretch(bool s) {
    stretch_ = s;
    Invalidate();
}

void Image::SetCenter(bool c) {
    center_ = c;
    Invalidate();
}

void Image::SetTransparent(bool t) {
    transparent_ = t;
    SetPicture(picture_);
}

void Image::SetAutoSize(bool a) {
    autoSize_ = a;
    SetPicture(picture_);
}

void Image::Paint(cairo_t* cr) {
    if (shown_.Empty()) return;
    if (stretch_) {
        shown_.DrawStretched(cr, Width(), Height());
        return;
    }
    cairo_save(cr);
    double x = center_ ? (Width() - shown_.Width()) / 2 : 0;
    double y = center_ ? (Height() - shown_.Height()) / 2 : 0;
    cairo_set_source_surface(cr, shown_.Surface(), x, y);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace numi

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

void Image::LoadPicture(const std::filesystem::path& path) { SetPicture(Picture::LoadOrPlaceholder(path)); }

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
    if (shown_.Placeholder()) {
        // Plain and quiet: the screen stays usable, nothing looks like part of the exercise, and
        // the light words the screens write over their backgrounds stay readable on it.
        cairo_set_source_rgb(cr, 0.36, 0.37, 0.42);
        cairo_rectangle(cr, 0, 0, Width(), Height());
        cairo_fill(cr);
        return;
    }
    if (shown_.Empty()) return;
    if (stretch_) {
        shown_.Draw(cr, 0, 0, Width(), Height());
        return;
    }
    int x = center_ ? (Width() - shown_.Width()) / 2 : 0;
    int y = center_ ? (Height() - shown_.Height()) / 2 : 0;
    shown_.Draw(cr, x, y);
}

}  // namespace numi

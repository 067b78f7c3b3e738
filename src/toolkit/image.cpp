#include "toolkit/image.h"

#include <algorithm>

#include "toolkit/drawing.h"
#include "toolkit/form.h"

namespace numi {

Image::Image(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

const Picture& Image::GetPicture() const {
    // Whoever asks for the picture sees the file's, shown or not.
    const_cast<Image*>(this)->LoadPendingPictures();
    return picture_;
}

void Image::SetPicture(std::shared_future<Picture> coming) {
    pending_.Drop();
    coming_ = std::move(coming);
    Invalidate();
}

void Image::SetPicture(const Picture& p) {
    pending_.Drop();
    coming_ = {};
    picture_ = p;
    // Keyed when first drawn: screens set up dozens of images that a run may never show.
    keyPending_ = transparent_ && p.kind() == Picture::Kind::Bitmap;
    shown_ = keyPending_ ? Picture{} : p;
    if (autoSize_ && !p.Empty()) SetBounds({Left(), Top(), p.Width(), p.Height()});
    Invalidate();
}

void Image::LoadPicture(const std::filesystem::path& path) {
    if (!pending_.Wait(*this, path)) SetPicture(Picture::LoadOrPlaceholder(path));
}

void Image::LoadPendingPictures() {
    if (coming_.valid()) {
        Picture p = coming_.get();
        SetPicture(p);
        return;
    }
    if (std::optional<std::filesystem::path> path = pending_.Take()) SetPicture(Picture::LoadOrPlaceholder(*path));
}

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
    if (!pending_.Waiting() && !coming_.valid()) SetPicture(picture_);
}

void Image::SetAutoSize(bool a) {
    autoSize_ = a;
    if (!pending_.Waiting() && !coming_.valid()) SetPicture(picture_);
}

bool Image::CoversOpaquely() const {
    // A picture still to be decoded or keyed is not known yet: its first drawing is not skipped.
    if (pending_.Waiting() || coming_.valid() || keyPending_) return false;
    if (shown_.Placeholder()) return true;
    return shown_.Opaque() && (stretch_ || (shown_.Width() == Width() && shown_.Height() == Height()));
}

void Image::Paint(cairo_t* cr) {
    LoadPendingPictures();
    if (keyPending_) {
        shown_ = picture_.WithCornerColourTransparent();
        keyPending_ = false;
    }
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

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

// A picture placed on a form.

class Image : public Control {
public:
    Image(Control* parent, std::string name, Rect bounds);
    const Picture& GetPicture() const;
    void SetPicture(const Picture& p);
    // A picture still being decoded (Picture::LoadAside): waited for only when the image is
    // shown or its picture asked for.
    void SetPicture(std::shared_future<Picture> coming);
    // Shows the file's picture (a placeholder when it cannot be loaded). On a form not yet shown
    // the file is decoded when the form is first shown, or when the picture is asked for.
    void LoadPicture(const std::filesystem::path& path);
    void Clear() { SetPicture(Picture{}); }
    void SetStretch(bool s);
    void SetCenter(bool c);
    void SetTransparent(bool t);
    // The control takes the size of every picture put into it.
    void SetAutoSize(bool a);
    void Paint(cairo_t* cr) override;
    bool CoversOpaquely() const override;
    void LoadPendingPictures() override;

private:
    PendingPicture pending_;
    std::shared_future<Picture> coming_;
    Picture picture_;
    Picture shown_;  // picture_ with the transparent colour applied, when asked for
    bool keyPending_ = false;
    bool stretch_ = false, center_ = false, transparent_ = false, autoSize_ = false;
};

}  // namespace numi

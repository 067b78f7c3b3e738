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
    const Picture& GetPicture() const { return picture_; }
    void SetPicture(const Picture& p);
    // Loads the file (ToolkitError when it cannot be) and shows it.
    void LoadPicture(const std::filesystem::path& path);
    void Clear() { SetPicture(Picture{}); }
    void SetStretch(bool s);
    void SetCenter(bool c);
    void SetTransparent(bool t);
    // The control takes the size of every picture put into it.
    void SetAutoSize(bool a);
    void Paint(cairo_t* cr) override;

private:
    Picture picture_;
    Picture shown_;  // picture_ with the transparent colour applied, when asked for
    bool stretch_ = false, center_ = false, transparent_ = false, autoSize_ = false;
};

}  // namespace numi

#pragma once
#include <stdexcept>
#include <string>

namespace numi {

// The toolkit's own failure (a picture that cannot be loaded, a device that cannot be opened).
// Handlers let it escape; the event boundary shows it in a message box and the program goes on.
class ToolkitError : public std::runtime_error {
public:
    explicit ToolkitError(const std::string& what) : std::runtime_error(what) {}
};

// A picture that cannot be shown: the file and, in English, why (for the log; what the user is
// told is worded by whoever shows the error).
class PictureError : public ToolkitError {
public:
    PictureError(const std::string& file, const std::string& reason)
        : ToolkitError("Cannot load picture " + file + ": " + reason), file_(file), reason_(reason) {}
    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_, reason_;
};

}  // namespace numi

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

}  // namespace numi

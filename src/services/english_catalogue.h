#pragma once
#include <string_view>

namespace numi {

// The English catalogue (text.ini) as it is installed, built into the program: the texts numi
// shows when the chosen language's catalogue cannot be read, rather than a "?" on every caption.
std::string_view BuiltInEnglishCatalogue();

}  // namespace numi

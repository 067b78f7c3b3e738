// The fonts the screens ask for by name, copied beside the program so that numi finds them
// whatever the machine's own font set-up is.
#include <stdexcept>

#include "assetgen.h"

namespace assetgen {

void CopyFonts(const Tree& tree) {
    namespace fs = std::filesystem;
    const char* sources[] = {
        "/usr/share/wine/fonts/tahoma.ttf",
        "/usr/share/wine/fonts/tahomabd.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf",
    };
    for (const char* src : sources) {
        fs::path from(src);
        if (!fs::exists(from)) throw std::runtime_error("missing font " + from.string() + " (run tools/deps.sh)");
        fs::copy_file(from, tree.fonts / from.filename(), fs::copy_options::overwrite_existing);
    }
}

}  // namespace assetgen

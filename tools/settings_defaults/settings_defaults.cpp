// Writes the settings file an installed numi copies for each new user: every key of the settings
// table at its default, so a parent who opens the file sees what can be set, and a distributor
// can change a default in one file.   numi_settings_defaults OUTPUT_FILE
#include <cstdio>

#include "platform/ini_file.h"
#include "services/settings_store.h"
#include "services/settings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    numi::Settings state;
    numi::LoadSettings(numi::IniFile{}, state);
    if (std::error_code error = numi::SaveSettings(argv[1], state)) {
        std::fprintf(stderr, "numi_settings_defaults: cannot write %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    return 0;
}

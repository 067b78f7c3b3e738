// The settings store's round trip on any settings file: what is loaded, written back and loaded
// again is the same settings, and a second writing changes nothing more (what the file holds
// beside the settings is kept as it was).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_check.h"
#include "platform/ini_file.h"
#include "services/settings_store.h"

namespace {

bool Same(numi::Settings a, numi::Settings b) {
    std::vector<numi::SettingKey> left = numi::SettingsTable(a), right = numi::SettingsTable(b);
    for (size_t i = 0; i < left.size(); ++i) {
        bool same = std::visit(
            [&](auto* field) {
                using T = std::remove_pointer_t<decltype(field)>;
                return *field == **std::get_if<T*>(&right[i].field);
            },
            left[i].field);
        if (!same) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace numi;
    IniFile ini = IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    Settings loaded;
    LoadSettings(ini, loaded);
    WriteSettings(ini, loaded);
    std::string saved = ini.Serialize();

    IniFile again = IniFile::Parse(saved);
    Settings reloaded;
    FUZZ_CHECK(!LoadSettings(again, reloaded));  // what was written back is already normalised
    FUZZ_CHECK(Same(loaded, reloaded));
    WriteSettings(again, reloaded);
    FUZZ_CHECK(again.Serialize() == saved);
    return 0;
}

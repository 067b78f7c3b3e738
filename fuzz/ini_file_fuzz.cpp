// The INI reader on any bytes: values read back as valid UTF-8, integers parse without undefined
// behaviour, and a file written in UTF-8 is written the same again after one round.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace numi;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniFile ini = IniFile::Parse(bytes);
    for (const char* section : {"Zakresy", "Glosnosc", "Zero", "inne", "oth", "kd"}) {
        for (const std::string& key : ini.Keys(section)) {
            std::string value = ini.ReadString(section, key, "");
            FUZZ_CHECK(IsValidUtf8(key) && IsValidUtf8(value));
            ini.ReadInteger(section, key, 0);
            ParseProfileInteger(value);
        }
    }
    ini.WriteInteger("Zakresy", "liczenie", -2147483647 - 1);
    ini.WriteString("inne", "Vocal", "Łódź");
    std::string once = ini.Serialize();
    IniFile again = IniFile::Parse(once);
    FUZZ_CHECK(again.ReadInteger("Zakresy", "liczenie", 0) == -2147483647 - 1);
    // Windows-1250 holds only what its code page can, so only UTF-8 files promise a stable round.
    if (ini.encoding() != FileEncoding::Windows1250) {
        FUZZ_CHECK(again.encoding() == ini.encoding());
        FUZZ_CHECK(again.Serialize() == once);
        FUZZ_CHECK(again.ReadString("inne", "Vocal", "") == "Łódź");
    }
    return 0;
}

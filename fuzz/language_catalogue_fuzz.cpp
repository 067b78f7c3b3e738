// A language catalogue of any bytes: every text of the program is there afterwards, in valid
// UTF-8, both remark lists have something to say, and every message names its file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "services/shared_state.h"
#include "platform/ini_file.h"
#include "platform/text_encoding.h"
#include "services/language_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace numi;
    IniFile ini = IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    LoadLanguageTexts(ini);
    ProgramServices& services = Services();
    for (const TextKey& k : CatalogueKeys()) FUZZ_CHECK(IsValidUtf8(services.Text(k.section, k.key)));
    FUZZ_CHECK(!services.PraiseList.empty() && !services.CorrectionList.empty());
    for (const auto& remark : services.PraiseList) FUZZ_CHECK(IsValidUtf8(remark));
    for (const auto& remark : services.CorrectionList) FUZZ_CHECK(IsValidUtf8(remark));
    // Whatever a translation makes of a message, the file is named in it.
    for (const char* key : {"error3", "error4", "error8", "error9"}) {
        std::string said = Message(key, {"<file>", "<second>"});
        FUZZ_CHECK(IsValidUtf8(said));
        FUZZ_CHECK(said.find("<file>") != std::string::npos && said.find("<second>") != std::string::npos);
    }
    return 0;
}

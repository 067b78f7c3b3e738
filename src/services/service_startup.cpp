#include "services/service_startup.h"

#include "platform/paths.h"
#include "services/settings_store.h"
#include "services/shared_state.h"

namespace numi {

StartedServices StartServices() {
    ProgramServices& services = Services();
    services.PraiseList.clear();
    services.CorrectionList.clear();
    OpenSoundDevice();
    LoadCurrentSettings();
    StartedServices started;
    started.voice = SetUpVoicePack(ListSubdirectories(VocalRoot()));
    started.voicePack = ApplyVoicePack(started.voice);
    started.language = SetUpLanguage(ListSubdirectories(LanguageRoot()));
    started.translator = ApplyLanguage(started.language);
    ApplyVolumes();
    return started;
}

}  // namespace numi

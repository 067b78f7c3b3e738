#include "services/service_startup.h"

#include "platform/paths.h"
#include "services/settings_store.h"
#include "services/shared_state.h"

namespace numi {

namespace {

// A family's first evening is in their own language, read by a voice that speaks it.
void FollowTheDesktopsLanguage() {
    Settings& settings = CurrentSettings();
    if (std::optional<std::string> language = CatalogueForLocale(Services().Locale, ListSubdirectories(LanguageRoot())))
        settings.LanguageName = *language;
    if (std::optional<std::string> voice = VoiceToSpeak(settings.LanguageName, ListSubdirectories(VocalRoot())))
        settings.VoiceName = *voice;
}

}  // namespace

StartedServices StartServices() {
    ProgramServices& services = Services();
    services.PraiseList.clear();
    services.CorrectionList.clear();
    OpenSoundDevice();
    bool normalised = LoadCurrentSettings();
    const Settings asRead = CurrentSettings();
    // Saved at once below: the next start is no longer a first one.
    if (services.FirstStart && services.LanguageForThisRun.empty()) FollowTheDesktopsLanguage();
    StartedServices started;
    started.voice = SetUpVoicePack(ListSubdirectories(VocalRoot()));
    started.voicePack = ApplyVoicePack(started.voice);
    started.language = SetUpLanguage(ListSubdirectories(LanguageRoot()));
    started.translator = ApplyLanguage(started.language);
    ApplyVolumes();
    // A value out of range, or a language or voice that is not installed, is written back as it
    // is now used: the file stops asking for what cannot be (and a warning stops coming back).
    const Settings& now = CurrentSettings();
    bool languageTaken = services.LanguageForThisRun.empty() && now.LanguageName != asRead.LanguageName;
    if (normalised || languageTaken || now.VoiceName != asRead.VoiceName) SaveChangedSettings();
    return started;
}

}  // namespace numi

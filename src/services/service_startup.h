#pragma once
#include <optional>
#include <string>

#include "services/language_catalogue.h"
#include "services/sound.h"

namespace numi {

// What the services found when they started, for the settings page to show.
struct StartedServices {
    std::optional<std::string> language, voice;  // the list entries in use, if any
    std::optional<TranslatorInfo> translator;
    std::optional<VoicePackInfo> voicePack;
};

// The services in their fixed order, before the menu exists: the sound device, the settings
// file, the voice pack, the language, the volumes.
StartedServices StartServices();

}  // namespace numi

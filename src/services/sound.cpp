/*
 * Plays music and voice clips through the one sound object held in the shared state, and chooses
 * the folder the clips come from. The handles of the current tune and clip live in that state too,
 * so each new one first frees the one before it. Volume setters write the setting and the device
 * together, while ApplyVolumes pushes stored settings to the device. SetUpVoicePack and
 * ApplyVoicePack set VoiceDir, which PlayVoice reads afresh for each clip.
 */
#include "services/sound.h"

#include "services/shared_state.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"

namespace numi {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDataVoice = "> numi";

SoundOutput& Out() { return *Services().Sound; }

}  // namespace

void OpenSoundDevice() {
    ProgramServices& services = Services();
    if (Out().OpenDevice(SoundOutput::kDefaultDevice, 44100, false)) return;
    if (Out().OpenDevice(SoundOutput::kDefaultDevice, 22050, true)) return;
    Out().OpenDevice(SoundOutput::kSilentDevice, 20000, false);
    // Cleared only on this last path; the two returns above leave the flag as it was.
    services.SoundAvailable = false;
}

void ApplyVolumes() {
    Settings& settings = CurrentSettings();
    Out().SetOutputVolume(settings.TotalVolume);
    Out().SetGlobalVolumes(settings.MusicVolume, -1, -1);
    Out().SetGlobalVolumes(-1, -1, settings.VoiceVolume);
}

void SetMusicVolume(int volume) {
    CurrentSettings().MusicVolume = volume;
    Out().SetGlobalVolumes(volume, -1, -1);
}

void SetVoiceVolume(int volume) {
    CurrentSettings().VoiceVolume = volume;
    Out().SetGlobalVolumes(-1, -1, volume);
}

void SetTotalVolume(int volume) {
    CurrentSettings().TotalVolume = volume;
    Out().SetOutputVolume(volume);
}

void PlayMusic(const std::string& file) {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    // This test comes before Stop, so at volume 0 a tune already loaded keeps its handle and is
    // not interrupted.
    if (settings.MusicVolume == 0) return;
    Out().Stop();
    Out().FreeMusic(services.MusicHandle);
    Out().Start();
    // The old tune is already freed here, so a load that yields no handle leaves silence, not the
    // previous tune.
    services.MusicHandle = Out().LoadMusic(services.DataPath(file));
    if (services.MusicHandle) Out().PlayMusic(services.MusicHandle);
}

void PlayRandomMusic() {
    ProgramServices& services = Services();
    int t = services.Rng.From1To(9);
    // A repeat moves three places round the ring of nine, which can't land on the same tune: 4
    // becomes 7, and 8 becomes 11, then 2. No second draw is needed.
    if (t == services.LastTune) {
        t += 3;
        if (t > 9) t -= 9;
    }
    services.LastTune = static_cast<uint8_t>(t);
    PlayMusic("m" + std::to_string(t) + ".numi");
}

void PlayVoice(const std::string& clip) {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    fs::path file;
    for (const char* ext : {".mp3", ".wav"}) {
        fs::path candidate = ResolveNoCase(services.VoiceDir, clip + ext);
        // With an error code, a missing or unreadable path counts as no file instead of throwing.
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            file = candidate;
            break;
        }
    }
    // Leaving before FreeStream means a missing clip does not cut off the one still playing.
    if (settings.VoiceVolume == 0 || file.empty()) return;
    Out().FreeStream(services.VoiceHandle);
    services.VoiceHandle = Out().CreateStream(file);
    if (services.VoiceHandle) Out().PlayStream(services.VoiceHandle);
}

bool VoicePlaying() { return Services().VoiceHandle != 0 && Out().IsPlaying(Services().VoiceHandle); }

void ReleaseSound() {
    Out().Release();
    Out().Stop();
}

fs::path VocalRoot() { return Services().SharedFolder("vocal"); }

std::optional<std::string> FindEntry(const std::vector<std::string>& entries, const std::string& name) {
    for (const std::string& e : entries)
        if (EqualsNoCase(e, name)) return e;
    return std::nullopt;
}

std::string VoiceLanguageOf(const std::string& entry) {
    // Checked before the name becomes part of a path; a rejected name gives an empty language.
    if (!IsSingleDirectoryName(entry)) return "";
    return IniFile::Load(ResolveNoCase(ResolveNoCase(VocalRoot(), entry), "info.ini")).ReadString("Info", "language", "");
}

// An empty result has two meanings: the current pack already speaks the language, or no entry
// does. Otherwise the first match in list order wins.
std::optional<std::string> VoiceToSpeak(const std::string& language, const std::vector<std::string>& entries) {
    if (EqualsNoCase(VoiceLanguageOf(CurrentSettings().VoiceName), language)) return std::nullopt;
    for (const std::string& e : entries)
        if (EqualsNoCase(VoiceLanguageOf(e), language)) return e;
    return std::nullopt;
}

std::optional<std::string> SetUpVoicePack(const std::vector<std::string>& entries) {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    bool usable = settings.VoiceName != kDataVoice && IsSingleDirectoryName(settings.VoiceName);
    std::error_code ec;
    // A well-formed name whose folder is gone falls back to data, yet VoiceName is kept and its
    // entry may still be returned below. For a folder that exists only VoiceDir is set; author and
    // email are filled by ApplyVoicePack.
    if (usable && fs::is_directory(ResolveNoCase(VocalRoot(), settings.VoiceName), ec)) {
        services.VoiceDir = ResolveNoCase(VocalRoot(), settings.VoiceName).string();
    } else {
        services.VoiceDir = ResolveNoCase(services.ProgramDir, "data").string();
        services.VoiceAuthor.clear();
        services.VoiceEmail.clear();
    }
    return usable ? FindEntry(entries, settings.VoiceName) : std::nullopt;
}

std::optional<VoicePackInfo> ApplyVoicePack(const std::optional<std::string>& entry) {
    // Refused before anything is changed, so the pack in use stays.
    if (!entry || !IsSingleDirectoryName(*entry)) return std::nullopt;
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    // VoiceToSpeak compares against this name, so its answer changes from here on.
    settings.VoiceName = *entry;
    fs::path dir = ResolveNoCase(VocalRoot(), *entry);
    services.VoiceDir = dir.string();
    IniFile ini = IniFile::Load(ResolveNoCase(dir, "info.ini"));
    VoicePackInfo info{ini.ReadString("Info", "name", ""), ini.ReadString("Info", "email", ""),
                       ini.ReadString("Info", "version", ""), ini.ReadString("Info", "language", ""),
                       ini.ReadString("Info", "info", "")};
    services.VoiceAuthor = info.name;
    services.VoiceEmail = info.email;
    services.VoiceLanguage = info.language;
    return info;
}

}  // namespace numi

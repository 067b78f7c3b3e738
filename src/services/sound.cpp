#include "services/sound.h"

#include "services/shared_state.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"

namespace numi {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDataVoice = "> numi";

SoundOutput& Out() { return *State().Sound; }

}  // namespace

void OpenSoundDevice() {
    SharedState& s = State();
    if (Out().OpenDevice(SoundOutput::kDefaultDevice, 44100, false)) return;
    if (Out().OpenDevice(SoundOutput::kDefaultDevice, 22050, true)) return;
    Out().OpenDevice(SoundOutput::kSilentDevice, 20000, false);
    s.SoundAvailable = false;
}

void ApplyVolumes() {
    SharedState& s = State();
    Out().SetOutputVolume(s.TotalVolume);
    Out().SetGlobalVolumes(s.MusicVolume, -1, -1);
    Out().SetGlobalVolumes(-1, -1, s.VoiceVolume);
}

void SetMusicVolume(int volume) {
    State().MusicVolume = volume;
    Out().SetGlobalVolumes(volume, -1, -1);
}

void SetVoiceVolume(int volume) {
    State().VoiceVolume = volume;
    Out().SetGlobalVolumes(-1, -1, volume);
}

void SetTotalVolume(int volume) {
    State().TotalVolume = volume;
    Out().SetOutputVolume(volume);
}

void PlayMusic(const std::string& file) {
    SharedState& s = State();
    if (s.MusicVolume == 0) return;
    Out().Stop();
    Out().FreeMusic(s.MusicHandle);
    Out().Start();
    s.MusicHandle = Out().LoadMusic(s.DataPath(file));
    if (s.MusicHandle) Out().PlayMusic(s.MusicHandle);
}

void PlayRandomMusic() {
    SharedState& s = State();
    int t = s.Rng.From1To(9);
    if (t == s.LastTune) {
        t += 3;
        if (t > 9) t -= 9;
    }
    s.LastTune = static_cast<uint8_t>(t);
    PlayMusic("m" + std::to_string(t) + ".numi");
}

void PlayVoice(const std::string& clip) {
    SharedState& s = State();
    fs::path file;
    for (const char* ext : {".mp3", ".wav"}) {
        fs::path candidate = ResolveNoCase(s.VoiceDir, clip + ext);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            file = candidate;
            break;
        }
    }
    if (s.VoiceVolume == 0 || file.empty()) return;
    Out().FreeStream(s.VoiceHandle);
    s.VoiceHandle = Out().CreateStream(file);
    if (s.VoiceHandle) Out().PlayStream(s.VoiceHandle);
}

bool VoicePlaying() { return State().VoiceHandle != 0 && Out().IsPlaying(State().VoiceHandle); }

void ReleaseSound() {
    Out().Release();
    Out().Stop();
}

fs::path VocalRoot() { return State().SharedFolder("vocal"); }

std::optional<std::string> FindEntry(const std::vector<std::string>& entries, const std::string& name) {
    for (const std::string& e : entries)
        if (EqualsNoCase(e, name)) return e;
    return std::nullopt;
}

std::optional<std::string> SetUpVoicePack(const std::vector<std::string>& entries) {
    SharedState& s = State();
    bool usable = s.VoiceName != kDataVoice && IsSingleDirectoryName(s.VoiceName);
    std::error_code ec;
    if (usable && fs::is_directory(ResolveNoCase(VocalRoot(), s.VoiceName), ec)) {
        s.VoiceDir = ResolveNoCase(VocalRoot(), s.VoiceName).string();
    } else {
        s.VoiceDir = ResolveNoCase(s.ProgramDir, "data").string();
        s.VoiceAuthor.clear();
        s.VoiceEmail.clear();
    }
    return usable ? FindEntry(entries, s.VoiceName) : std::nullopt;
}

std::optional<VoicePackInfo> ApplyVoicePack(const std::optional<std::string>& entry) {
    if (!entry || !IsSingleDirectoryName(*entry)) return std::nullopt;
    SharedState& s = State();
    s.VoiceName = *entry;
    fs::path dir = ResolveNoCase(VocalRoot(), *entry);
    s.VoiceDir = dir.string();
    IniFile ini = IniFile::Load(ResolveNoCase(dir, "info.ini"));
    VoicePackInfo info{ini.ReadString("Info", "name", ""), ini.ReadString("Info", "email", ""),
                       ini.ReadString("Info", "version", ""), ini.ReadString("Info", "language", ""),
                       ini.ReadString("Info", "info", "")};
    s.VoiceAuthor = info.name;
    s.VoiceEmail = info.email;
    s.VoiceLanguage = info.language;
    return info;
}

}  // namespace numi

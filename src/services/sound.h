#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace numi {

// Music, voice clips and volumes, on the sound library of the shared state.

// The preferred set-up, then a lower-quality one, then the silent device (and SoundAvailable
// cleared): the program always has somewhere to send its sound.
void OpenSoundDevice();
// Total first, then music, then voice.
void ApplyVolumes();
void SetMusicVolume(int volume);
void SetVoiceVolume(int volume);
void SetTotalVolume(int volume);

// A module from data/, looping, replacing what plays (and cutting a voice clip). Nothing at all
// happens at music volume 0.
void PlayMusic(const std::string& file);
// One of m1..m9, never the tune chosen last.
void PlayRandomMusic();
// The clip from the voice pack, MP3 before WAV; nothing at voice volume 0 or without a file.
void PlayVoice(const std::string& clip);
bool VoicePlaying();
void ReleaseSound();

struct VoicePackInfo {
    std::string name, email, version, language, info;
};

// The voice packs folder (vocal/ in the current directory).
std::filesystem::path VocalRoot();
// Settles VoiceDir from VoiceName and returns the entry of the list to select, if any. The name
// "> numi" (or one that names no pack) means the clips in data/.
std::optional<std::string> SetUpVoicePack(const std::vector<std::string>& entries);
// Takes the chosen entry as the voice pack and reads its description.
std::optional<VoicePackInfo> ApplyVoicePack(const std::optional<std::string>& entry);

// An entry equal to name without regard to case.
std::optional<std::string> FindEntry(const std::vector<std::string>& entries, const std::string& name);
// The language a voice pack speaks, as its info.ini names it (a catalogue's folder name).
std::string VoiceLanguageOf(const std::string& entry);
// A voice pack that speaks the language, unless the one in use already does (then none).
std::optional<std::string> VoiceToSpeak(const std::string& language, const std::vector<std::string>& entries);

}  // namespace numi

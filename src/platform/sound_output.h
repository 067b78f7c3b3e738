#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace numi {

// 0 means "no sound".
using SoundHandle = uint32_t;

// Exactly what the program needs of a sound library: looping music modules, self-freeing voice
// clips, an is-playing query, volumes 0..100 and output stop/start. Called from the user-interface
// thread only.
class SoundOutput {
public:
    static constexpr int kDefaultDevice = -1;
    static constexpr int kSilentDevice = -2;
    virtual ~SoundOutput() = default;
    // Quality is a preference: the first attempt asks for the best set-up, a second for less.
    virtual bool OpenDevice(int device, int rateHz, bool lowQuality) = 0;
    virtual SoundHandle LoadMusic(const std::filesystem::path& file) = 0;
    virtual void PlayMusic(SoundHandle music) = 0;
    virtual void FreeMusic(SoundHandle music) = 0;
    // A clip frees itself when it has played to its end.
    virtual SoundHandle CreateStream(const std::filesystem::path& file) = 0;
    virtual void PlayStream(SoundHandle stream) = 0;
    virtual void FreeStream(SoundHandle stream) = 0;
    virtual bool IsPlaying(SoundHandle stream) = 0;
    // -1 leaves a volume as it is.
    virtual void SetGlobalVolumes(int music, int sample, int stream) = 0;
    virtual void SetOutputVolume(int volume) = 0;
    virtual void Stop() = 0;
    virtual void Start() = 0;
    virtual void Release() = 0;
};

// SDL2_mixer: modules (MOD/XM) and MP3/WAV clips. SDL's mixing thread wakes for every buffer,
// silent or not, as long as the device is open: after idleCloseMs with nothing to be heard the
// device is closed (by a thread of its own, which sleeps otherwise), and opened again as soon as
// something is to play.
class MixerSoundOutput : public SoundOutput {
public:
    explicit MixerSoundOutput(int idleCloseMs = 1000);
    ~MixerSoundOutput() override;
    bool OpenDevice(int device, int rateHz, bool lowQuality) override;
    SoundHandle LoadMusic(const std::filesystem::path& file) override;
    void PlayMusic(SoundHandle music) override;
    void FreeMusic(SoundHandle music) override;
    SoundHandle CreateStream(const std::filesystem::path& file) override;
    void PlayStream(SoundHandle stream) override;
    void FreeStream(SoundHandle stream) override;
    bool IsPlaying(SoundHandle stream) override;
    void SetGlobalVolumes(int music, int sample, int stream) override;
    void SetOutputVolume(int volume) override;
    void Stop() override;
    void Start() override;
    void Release() override;

private:
    struct Clip {
        void* chunk = nullptr;  // Mix_Chunk
        int channel = -1;
        bool started = false;
    };
    void ApplyVolumes();
    void FreeFinishedClips();
    // The device itself, as OpenDevice chose it.
    bool OpenMixer();
    bool Audible() const;
    void CloseMixerWhenSilent();
    void AskWhetherSilent();
    void CloseWhenSilentForAWhile();
    static void ChannelDone(int channel);
    // Everything below, against the closing thread.
    std::recursive_mutex mutex_;
    std::mutex silenceMutex_;
    std::condition_variable silenceChanged_;
    bool silenceToCheck_ = false, quitting_ = false;
    std::thread closer_;
    int idleCloseMs_;
    int rateHz_ = 0, bufferFrames_ = 0;
    bool mixerOpen_ = false;
    // The tune asked to play (looping) until it is stopped or freed, even while the device is closed.
    SoundHandle musicPlaying_ = 0;
    bool open_ = false;
    bool silent_ = false;
    SoundHandle next_ = 1;
    struct Music {
        void* music = nullptr;  // Mix_Music, none while the device is closed
        // A module is played from memory, which must outlive it (and makes it again after the
        // device was closed).
        std::shared_ptr<std::string> bytes;
    };
    std::map<SoundHandle, Music> music_;
    std::map<SoundHandle, Clip> clips_;
    int musicVolume_ = 100, streamVolume_ = 100, outputVolume_ = 100;
};

// Keeps a record of every call, for tests. Clips "play" for clipMs on the given clock.
class RecordingSoundOutput : public SoundOutput {
public:
    explicit RecordingSoundOutput(std::function<int64_t()> now = nullptr, int clipMs = 0)
        : now_(std::move(now)), clipMs_(clipMs) {}
    // Device numbers that fail to open (to act a machine without sound).
    std::vector<int> failingDevices;

    bool OpenDevice(int device, int rateHz, bool lowQuality) override;
    SoundHandle LoadMusic(const std::filesystem::path& file) override;
    void PlayMusic(SoundHandle music) override;
    void FreeMusic(SoundHandle music) override;
    SoundHandle CreateStream(const std::filesystem::path& file) override;
    void PlayStream(SoundHandle stream) override;
    void FreeStream(SoundHandle stream) override;
    bool IsPlaying(SoundHandle stream) override;
    void SetGlobalVolumes(int music, int sample, int stream) override;
    void SetOutputVolume(int volume) override;
    void Stop() override;
    void Start() override;
    void Release() override;

    std::vector<std::string> calls;
    std::string playingMusic;  // file name of the music playing, empty when none
    std::string playingClip;   // file name of the clip playing, empty when none
    int musicVolume = 100, streamVolume = 100, outputVolume = 100;

private:
    int64_t Now() const { return now_ ? now_() : 0; }
    std::function<int64_t()> now_;
    int clipMs_;
    SoundHandle next_ = 1;
    std::map<SoundHandle, std::string> files_;
    SoundHandle playingStream_ = 0;
    int64_t clipEnds_ = 0;
    SoundHandle playingMusicHandle_ = 0;
};

}  // namespace numi

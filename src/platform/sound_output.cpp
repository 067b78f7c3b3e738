/*
 * Plays looping tunes and clips through SDL2_mixer and closes the audio device after a spell
 * without audible sound, opening it again when a sound is loaded or started. Loading, playing and
 * freeing work under mutex_. Whatever may leave silence behind sets a flag under silenceMutex_ and
 * wakes a closing thread, which waits, takes mutex_ and closes the mixer if it is still silent.
 * Tunes and clips not yet played survive that close under the same handles. OpenDevice must come
 * first, and Release ends the thread. A second output plays nothing: it writes down its calls and
 * keeps enough state to answer IsPlaying.
 */
#include "platform/sound_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>

#include "platform/files.h"

namespace numi {

// --- SDL2_mixer

namespace {

// SDL2_mixer's finished-channel hook takes no context: the one open mixer.
MixerSoundOutput* g_openMixer = nullptr;

// A tune made from its file's bytes, which the mixer reads as it plays (they must outlive it).
Mix_Music* TuneFrom(const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
}

}  // namespace

MixerSoundOutput::MixerSoundOutput(int idleCloseMs) : idleCloseMs_(idleCloseMs) {}

MixerSoundOutput::~MixerSoundOutput() { Release(); }

// While a device is open, a further call returns true and changes nothing, even with another
// device or rate; Release has to come between. The silent device succeeds without SDL or a closing
// thread, and loading on it gives handle 0.
bool MixerSoundOutput::OpenDevice(int device, int rateHz, bool lowQuality) {
    std::lock_guard lock(mutex_);
    if (open_) return true;
    if (device == kSilentDevice) {
        open_ = silent_ = true;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The mixing thread wakes once a buffer: 4096 frames at 44.1 kHz is under 11 times a second
    // (2048 woke it 21.5 times), and a voice starting up to 93 ms later is not heard as late.
    rateHz_ = rateHz;
    // The larger buffer lasts about 186 ms at 44.1 kHz (8192 / 44100), so the mixing thread wakes
    // between five and six times a second.
    bufferFrames_ = lowQuality ? 8192 : 4096;
    if (!OpenMixer()) {
        // Undone here because open_ is still false, and Release does nothing for a device that is
        // not open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MOD | MIX_INIT_MP3);
    open_ = true;
    g_openMixer = this;
    // Release leaves this set; a new closing thread would end at once if it were not cleared
    // first.
    quitting_ = false;
    closer_ = std::thread([this] { CloseWhenSilentForAWhile(); });
    // Nothing plays yet.
    AskWhetherSilent();
    return true;
}

// Reopens with the rate and buffer size kept from OpenDevice. Callers hold mutex_ and may call it
// whether or not the mixer is open.
bool MixerSoundOutput::OpenMixer() {
    if (mixerOpen_) return true;
    if (Mix_OpenAudio(rateHz_, MIX_DEFAULT_FORMAT, 2, bufferFrames_) != 0) return false;
    Mix_AllocateChannels(4);
    Mix_ChannelFinished(ChannelDone);
    // Set before ApplyVolumes, which with a closed mixer may call PlayMusic and so come back here.
    mixerOpen_ = true;
    ApplyVolumes();
    return true;
}

void MixerSoundOutput::ChannelDone(int) {
    // On the mixing thread, inside the mixer's lock: only a word to the closing thread.
    if (g_openMixer) g_openMixer->AskWhetherSilent();
}

// The flag keeps a request made while the closing thread is busy elsewhere, when the notification
// alone would be lost. This takes silenceMutex_ alone, so it can be called with mutex_ held.
void MixerSoundOutput::AskWhetherSilent() {
    std::lock_guard lock(silenceMutex_);
    silenceToCheck_ = true;
    silenceChanged_.notify_one();
}

// A tune turned down to nothing counts as silence, so the device may close under it while
// musicPlaying_ remembers it. Clips count at any volume.
bool MixerSoundOutput::Audible() const {
    bool music = musicPlaying_ != 0 && musicVolume_ * outputVolume_ > 0;
    return music || Mix_Playing(-1) > 0;
}

// Waits for a request, then for idleCloseMs_ without another one. With a pause of 1000 ms,
// requests at 0 and 600 ms put the check at 1600 ms, not 1000.
void MixerSoundOutput::CloseWhenSilentForAWhile() {
    std::unique_lock lock(silenceMutex_);
    while (true) {
        silenceChanged_.wait(lock, [this] { return silenceToCheck_ || quitting_; });
        if (quitting_) return;
        silenceToCheck_ = false;
        // A sound that ends asks again and starts the pause afresh: the next voice of an answer
        // usually follows within it, and finds the device open.
        if (silenceChanged_.wait_for(lock, std::chrono::milliseconds(idleCloseMs_),
                                     [this] { return silenceToCheck_ || quitting_; }))
            continue;
        // Let go before mutex_ is taken: other threads hold mutex_ while AskWhetherSilent takes
        // silenceMutex_, and taking the two in the opposite order could deadlock.
        lock.unlock();
        {
            std::lock_guard mixer(mutex_);
            CloseMixerWhenSilent();
        }
        lock.lock();
    }
}

void MixerSoundOutput::CloseMixerWhenSilent() {
    // Sound that is still audible leaves the device open. No new check is timed here; the next
    // request, such as the one from ChannelDone when a clip ends, brings the thread back.
    if (!mixerOpen_ || Audible()) return;
    FreeFinishedClips();
    // The tunes are made again from their bytes when the device is back; a clip keeps its
    // samples, in the format the device is opened with again.
    for (auto& [h, m] : music_) {
        if (m.music) Mix_FreeMusic(static_cast<Mix_Music*>(m.music));
        m.music = nullptr;
    }
    // Channel numbers mean nothing once the device is closed. A clip that kept its number could be
    // taken for one playing on the reopened device.
    for (auto& [h, c] : clips_) c.channel = -1;
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
    mixerOpen_ = false;
}

SoundHandle MixerSoundOutput::LoadMusic(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    if (!open_ || silent_) return 0;
    auto bytes = ReadFileBytes(file, FileKind::Module);
    if (!bytes) return 0;
    // Held through a pointer so that the bytes keep their address when the entry moves into the
    // map; the tune goes on reading from there.
    auto held = std::make_shared<std::string>(std::move(*bytes));
    if (!OpenMixer()) return 0;
    Mix_Music* m = TuneFrom(*held);
    if (!m) return 0;
    music_[next_] = Music{m, std::move(held)};
    // Loading may have opened the device with nothing playing, so the pause before closing has to
    // start from here as well.
    AskWhetherSilent();
    return next_++;
}

void MixerSoundOutput::PlayMusic(SoundHandle music) {
    std::lock_guard lock(mutex_);
    auto it = music_.find(music);
    if (it == music_.end() || !OpenMixer()) return;
    Music& m = it->second;
    // The tune is missing after the device was closed and is made again from the kept bytes.
    if (!m.music && !(m.music = TuneFrom(*m.bytes))) return;
    Mix_PlayMusic(static_cast<Mix_Music*>(m.music), -1);
    // This outlives a close of the device, and ApplyVolumes uses it to start the tune again, from
    // its beginning.
    musicPlaying_ = music;
}

void MixerSoundOutput::FreeMusic(SoundHandle music) {
    std::lock_guard lock(mutex_);
    auto it = music_.find(music);
    if (it == music_.end()) return;
    if (it->second.music) Mix_FreeMusic(static_cast<Mix_Music*>(it->second.music));  // stops it first when it plays
    // The bytes may go with the entry, so the tune reading them has to be freed first.
    music_.erase(it);
    if (musicPlaying_ == music) musicPlaying_ = 0;
    AskWhetherSilent();
}

// Frees clips that were started and have ended; one that was loaded but not yet played is kept.
// Their handles are unknown afterwards, and the other methods ignore them. The caller holds
// mutex_.
void MixerSoundOutput::FreeFinishedClips() {
    for (auto it = clips_.begin(); it != clips_.end();) {
        Clip& c = it->second;
        // The channel may since have been given to another clip. If clip A ended on channel 0 and
        // B now plays there, Mix_Playing(0) is true but the chunk is B's, so A counts as finished.
        bool playing = mixerOpen_ && c.channel >= 0 && Mix_Playing(c.channel) && Mix_GetChunk(c.channel) == c.chunk;
        if (c.started && !playing) {
            Mix_FreeChunk(static_cast<Mix_Chunk*>(c.chunk));
            it = clips_.erase(it);
        } else {
            ++it;
        }
    }
}

SoundHandle MixerSoundOutput::CreateStream(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    if (!open_ || silent_) return 0;
    // Clips that played to their end are cleared at the next load, so they do not pile up when
    // nobody calls FreeStream.
    FreeFinishedClips();
    auto bytes = ReadFileBytes(file, FileKind::Clip);
    if (!bytes) return 0;
    // Decoded into the device's format, so the device is needed.
    if (!OpenMixer()) return 0;
    // The chunk keeps its own decoded copy: the file's bytes may go at once.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) return 0;
    clips_[next_] = Clip{chunk, -1, false};
    AskWhetherSilent();
    return next_++;
}

void MixerSoundOutput::PlayStream(SoundHandle stream) {
    std::lock_guard lock(mutex_);
    auto it = clips_.find(stream);
    if (it == clips_.end() || !OpenMixer()) return;
    // With all four channels busy this gives -1, and the clip then counts as finished and goes at
    // the next sweep.
    it->second.channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(it->second.chunk), 0);
    it->second.started = true;
}

void MixerSoundOutput::FreeStream(SoundHandle stream) {
    std::lock_guard lock(mutex_);
    auto it = clips_.find(stream);
    if (it == clips_.end()) return;
    Clip& c = it->second;
    // Halted only while the channel still holds this clip's chunk; otherwise a later clip on the
    // same channel would be cut off.
    if (mixerOpen_ && c.channel >= 0 && Mix_GetChunk(c.channel) == c.chunk) Mix_HaltChannel(c.channel);
    Mix_FreeChunk(static_cast<Mix_Chunk*>(c.chunk));
    clips_.erase(it);
}

// Asking does not open the device. A handle that is unknown or already swept away gives false.
bool MixerSoundOutput::IsPlaying(SoundHandle stream) {
    std::lock_guard lock(mutex_);
    auto it = clips_.find(stream);
    if (it == clips_.end() || !mixerOpen_) return false;
    const Clip& c = it->second;
    return c.channel >= 0 && Mix_Playing(c.channel) && Mix_GetChunk(c.channel) == c.chunk;
}

void MixerSoundOutput::SetGlobalVolumes(int music, int sample, int stream) {
    std::lock_guard lock(mutex_);
    // A negative value leaves that volume as it was; values above 100 are held to 100.
    if (music >= 0) musicVolume_ = std::min(music, 100);
    if (stream >= 0) streamVolume_ = std::min(stream, 100);
    ApplyVolumes();
}

void MixerSoundOutput::SetOutputVolume(int volume) {
    std::lock_guard lock(mutex_);
    // Unlike the group volumes, a negative value here means 0 rather than no change.
    outputVolume_ = std::clamp(volume, 0, 100);
    ApplyVolumes();
}

// The mixer's master volume scales clips only, so the total is applied to both groups here.
void MixerSoundOutput::ApplyVolumes() {
    if (!open_ || silent_) return;
    // PlayMusic locks mutex_ again on this same thread, which only a recursive mutex permits. It
    // opens the mixer, and OpenMixer then applies the volumes.
    if (!mixerOpen_) {
        // A tune that was turned down to nothing, and the device closed under it, is heard again.
        if (musicPlaying_ && musicVolume_ * outputVolume_ > 0) PlayMusic(musicPlaying_);
        return;
    }
    // Two percentages are multiplied, hence the 10000, and the division comes last to keep
    // precision: 50 and 80 give 50 * 80 * 128 / 10000 = 51 of 128.
    Mix_VolumeMusic(musicVolume_ * outputVolume_ * MIX_MAX_VOLUME / 10000);
    Mix_Volume(-1, streamVolume_ * outputVolume_ * MIX_MAX_VOLUME / 10000);
    AskWhetherSilent();
}

void MixerSoundOutput::Stop() {
    std::lock_guard lock(mutex_);
    if (!open_ || silent_) return;
    // Forgotten even when the device is closed, or a later volume change would bring the stopped
    // tune back.
    musicPlaying_ = 0;
    if (!mixerOpen_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    AskWhetherSilent();
}

void MixerSoundOutput::Start() {}

void MixerSoundOutput::Release() {
    // The thread is joined before mutex_ is taken, because it may be waiting for that mutex to
    // close the mixer; joining with it held would deadlock. The silent device has no thread to
    // join.
    if (closer_.joinable()) {
        {
            std::lock_guard lock(silenceMutex_);
            quitting_ = true;
            silenceChanged_.notify_one();
        }
        closer_.join();
    }
    std::lock_guard lock(mutex_);
    if (!open_) return;
    if (!silent_) {
        if (mixerOpen_) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        // Chunks and tunes can still be held while the mixer is closed, so they are freed either
        // way. The tunes' bytes go later, with music_.clear().
        for (auto& [h, c] : clips_) Mix_FreeChunk(static_cast<Mix_Chunk*>(c.chunk));
        for (auto& [h, m] : music_)
            if (m.music) Mix_FreeMusic(static_cast<Mix_Music*>(m.music));
        if (mixerOpen_) {
            Mix_ChannelFinished(nullptr);
            Mix_CloseAudio();
        }
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (g_openMixer == this) g_openMixer = nullptr;
    }
    clips_.clear();
    music_.clear();
    musicPlaying_ = 0;
    mixerOpen_ = false;
    open_ = silent_ = false;
}

// --- recording fake

bool RecordingSoundOutput::OpenDevice(int device, int rateHz, bool lowQuality) {
    calls.push_back("OpenDevice " + std::to_string(device) + " " + std::to_string(rateHz) + (lowQuality ? " low" : ""));
    // Devices listed in failingDevices refuse to open; the call is noted either way.
    return std::find(failingDevices.begin(), failingDevices.end(), device) == failingDevices.end();
}

SoundHandle RecordingSoundOutput::LoadMusic(const std::filesystem::path& file) {
    calls.push_back("LoadMusic " + file.filename().string());
    // A missing file gives 0 here, while CreateStream hands out a handle without looking.
    if (!std::filesystem::exists(file)) return 0;
    files_[next_] = file.filename().string();
    return next_++;
}

void RecordingSoundOutput::PlayMusic(SoundHandle music) {
    calls.push_back("PlayMusic " + files_[music]);
    playingMusic = files_[music];
    playingMusicHandle_ = music;
}

void RecordingSoundOutput::FreeMusic(SoundHandle music) {
    calls.push_back("FreeMusic");
    // Freeing another tune leaves the one noted as playing untouched.
    if (music != 0 && music == playingMusicHandle_) playingMusic.clear(), playingMusicHandle_ = 0;
}

SoundHandle RecordingSoundOutput::CreateStream(const std::filesystem::path& file) {
    calls.push_back("CreateStream " + file.filename().string());
    files_[next_] = file.filename().string();
    return next_++;
}

void RecordingSoundOutput::PlayStream(SoundHandle stream) {
    calls.push_back("PlayStream " + files_[stream]);
    playingStream_ = stream;
    playingClip = files_[stream];
    // One clip is tracked at a time, and a new one replaces it. It lasts clipMs_ on the clock of
    // Now(): started at 1000 with 500, it plays at 1499 and has ended at 1500.
    clipEnds_ = Now() + clipMs_;
}

void RecordingSoundOutput::FreeStream(SoundHandle stream) {
    calls.push_back("FreeStream");
    if (stream != 0 && stream == playingStream_) playingStream_ = 0, playingClip.clear();
}

bool RecordingSoundOutput::IsPlaying(SoundHandle stream) {
    return stream != 0 && stream == playingStream_ && Now() < clipEnds_;
}

void RecordingSoundOutput::SetGlobalVolumes(int music, int sample, int stream) {
    calls.push_back("SetGlobalVolumes " + std::to_string(music) + " " + std::to_string(sample) + " " + std::to_string(stream));
    // Negative values keep the old volume, as in the real mixer, but nothing is held to 100 here.
    if (music >= 0) musicVolume = music;
    if (stream >= 0) streamVolume = stream;
}

void RecordingSoundOutput::SetOutputVolume(int volume) {
    calls.push_back("SetOutputVolume " + std::to_string(volume));
    outputVolume = volume;
}

void RecordingSoundOutput::Stop() {
    calls.push_back("Stop");
    playingClip.clear();
    playingStream_ = 0;
    playingMusic.clear();
}

void RecordingSoundOutput::Start() { calls.push_back("Start"); }

void RecordingSoundOutput::Release() { calls.push_back("Release"); }

}  // namespace numi

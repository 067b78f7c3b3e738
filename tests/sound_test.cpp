/*
 * Checks the sound code at two levels. The service functions, which choose tunes, find voice clips
 * and open the device, run against a recording output that keeps the calls in order, so the tests
 * compare whole call lists or the name last played. Those functions share the global services and
 * settings, which is why their tests reset that state before they begin. The mixer class is tested
 * against the real SDL2_mixer on the disk driver, in real time, so those tests poll with time
 * limits and put the driver setting back to dummy when done.
 */
#include <gtest/gtest.h>

#include <functional>

#include <SDL.h>
#include <SDL_mixer.h>

#include "../tools/assetgen/module_writer.h"
#include "harness.h"
#include "services/shared_state.h"
#include "platform/paths.h"
#include "services/sound.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

TEST(SoundTest, RandomTuneNeverRepeatsTheLastOne) {
    test::ResetState();
    int wrapped = 0;
    for (uint32_t state = 0; state < 3000; ++state) {
        Services().Rng.SetState(state * 7919u);
        // Zero never matches a draw, since draws start at 1; the other nine values each get the
        // chance to collide.
        int last = static_cast<int>(state % 10);  // 0 (nothing yet) .. 9
        Services().LastTune = static_cast<uint8_t>(last);
        // Copying the generator before the call lets the test make the same draw in advance and so
        // know whether a collision is coming.
        Random copy = Services().Rng;
        int draw = copy.From1To(9);
        PlayRandomMusic();
        int chosen = Services().LastTune;
        // A draw equal to the last tune moves on by 3 and wraps past 9: last 4 and draw 4 give 7,
        // while last 8 and draw 8 give 11 - 9 = 2. A shift of 3 among nine tunes can never land on
        // the same one.
        int expected = draw == last ? (draw + 3 > 9 ? draw + 3 - 9 : draw + 3) : draw;
        ASSERT_EQ(chosen, expected) << "state " << state;
        ASSERT_NE(chosen, last);
        // Only collisions on 7, 8 and 9 wrap. Counting them keeps the test from passing without
        // having met that branch.
        if (draw == last && draw > 6) ++wrapped;
    }
    EXPECT_GT(wrapped, 0);  // the wrap from 9 to 1 was met
}

// Members are built in order of declaration, so the temporary current folder and the reset state
// are in place before the body writes the pack and sets it up.
struct VoiceFixture {
    test::CurrentDirFixture cwd;
    RecordingSoundOutput& sound = test::ResetState();
    VoiceFixture() {
        fs::create_directories(cwd.dir() / "vocal" / "Lumo");
        // The space after the name is deliberate: the tests expect the author to come out trimmed.
        test::WriteFile(cwd.dir() / "vocal" / "Lumo" / "info.ini", "[Info]\nname = Lumo \nlanguage=polski\n");
        // The recording output decodes nothing, so one byte is enough for a clip. The choice of
        // files gives kd1 both formats and kd2 just the wav.
        for (const char* f : {"kd1.mp3", "kd1.wav", "kd2.wav", "p5.mp3"}) test::WriteFile(cwd.dir() / "vocal" / "Lumo" / f, "x");
        // Written in lower case to show that the folder is matched without regard to case and the
        // setting then takes the folder's own spelling.
        CurrentSettings().VoiceName = "lumo";
        auto entry = SetUpVoicePack(ListSubdirectories(VocalRoot()));
        ApplyVoicePack(entry);
    }
};

TEST(SoundTest, VoiceClipsComeFromThePackMp3First) {
    VoiceFixture f;
    EXPECT_EQ(CurrentSettings().VoiceName, "Lumo");
    EXPECT_EQ(Services().VoiceAuthor, "Lumo");
    EXPECT_EQ(Services().VoiceLanguage, "polski");
    const struct {
        const char* clip;
        const char* plays;
    } cases[] = {{"kd1", "kd1.mp3"}, {"kd2", "kd2.wav"}, {"kd9", ""}};
    for (const auto& c : cases) {
        // Clearing the name matters for kd9, which has no file: the clip of the case before would
        // otherwise still be there.
        f.sound.playingClip.clear();
        PlayVoice(c.clip);
        EXPECT_EQ(f.sound.playingClip, c.plays) << c.clip;
    }
    // At voice volume 0 nothing is asked of the library and the clip playing goes on.
    PlayVoice("kd1");
    // The clip name alone could not tell a skipped call from a stopped and restarted one, so the
    // number of calls is compared as well.
    size_t calls = f.sound.calls.size();
    CurrentSettings().VoiceVolume = 0;
    PlayVoice("kd2");
    EXPECT_EQ(f.sound.calls.size(), calls);
    EXPECT_EQ(f.sound.playingClip, "kd1.mp3");
}

TEST(SoundTest, MusicReplacesMusicCutsTheVoiceAndRespectsVolumeZero) {
    VoiceFixture f;
    PlayMusic("m0a.numi");
    PlayVoice("p5");
    EXPECT_EQ(f.sound.playingClip, "p5.mp3");
    f.sound.calls.clear();
    PlayMusic("m3.numi");
    // The order is part of the check: the output is stopped and the old tune freed before the new
    // one is loaded. That stop is also what cuts the voice clip.
    EXPECT_EQ(f.sound.calls,
              (std::vector<std::string>{"Stop", "FreeMusic", "Start", "LoadMusic m3.numi", "PlayMusic m3.numi"}));
    EXPECT_EQ(f.sound.playingClip, "");  // the voice clip was cut
    f.sound.calls.clear();
    PlayMusic("no-such-tune.numi");  // a missing tune leaves silence, and nothing breaks
    EXPECT_EQ(f.sound.playingMusic, "");
    f.sound.calls.clear();
    CurrentSettings().MusicVolume = 0;
    PlayMusic("m0a.numi");
    // With the music volume at 0 the function returns before touching the output, not even to stop
    // it.
    EXPECT_TRUE(f.sound.calls.empty());
}

TEST(SoundTest, DataVoiceNameTakesClipsFromData) {
    test::CurrentDirFixture cwd;
    test::ProgramDirFixture program;
    RecordingSoundOutput& sound = test::ResetState();
    Services().ProgramDir = program.dir();
    test::WriteFile(program.data() / "kd1.wav", "x");
    fs::create_directories(cwd.dir() / "vocal" / "Lumo");
    CurrentSettings().VoiceName = "> numi";
    // An existing Lumo folder must not be picked up in place of the chosen name: the setup returns
    // an empty result, and the clip is then found in the program's data folder.
    EXPECT_FALSE(SetUpVoicePack(ListSubdirectories(VocalRoot())));
    PlayVoice("kd1");
    EXPECT_EQ(sound.playingClip, "kd1.wav");
}

TEST(SoundTest, DeviceFallsBackToLowerQualityThenSilence) {
    // When the default device, -1, fails, it is tried once more at 22050 in low quality, and then
    // device -2 is opened at 20000. That last one is not in the failing list, yet sound still
    // counts as unavailable.
    const struct {
        std::vector<int> failing;
        std::vector<std::string> calls;
        bool available;
    } cases[] = {
        {{}, {"OpenDevice -1 44100"}, true},
        {{-1}, {"OpenDevice -1 44100", "OpenDevice -1 22050 low", "OpenDevice -2 20000"}, false},
    };
    for (const auto& c : cases) {
        RecordingSoundOutput& sound = test::ResetState();
        sound.failingDevices = c.failing;
        OpenSoundDevice();
        EXPECT_EQ(sound.calls, c.calls);
        EXPECT_EQ(Services().SoundAvailable, c.available);
    }
    RecordingSoundOutput& sound = test::ResetState();
    CurrentSettings().TotalVolume = 70, CurrentSettings().MusicVolume = 50, CurrentSettings().VoiceVolume = 55;
    ApplyVolumes();
    // Music and voice go out in separate calls, each with -1 in the places it does not set: 50 in
    // the first place, 55 in the third.
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"SetOutputVolume 70", "SetGlobalVolumes 50 -1 -1",
                                                     "SetGlobalVolumes -1 -1 55"}));
}

// A short module: one square-wave note a row for 16 rows, then the song ends and starts again.
std::string SmallModule() {
    assetgen::ModSong song;
    song.title = "test";
    assetgen::ModSample square;
    // Half the samples are high and half low, one full period of the wave. The loop set below
    // covers all 64, so a note keeps sounding for as long as its row needs.
    for (int i = 0; i < 64; ++i) square.data.push_back(i < 32 ? 60 : -60);
    square.loopStart = 0;
    square.loopLength = 64;
    song.samples.push_back(square);
    // The braces zero all the cells, so the rows and channels not filled in below are silent.
    assetgen::ModPattern p{};
    // Sample numbers in a module start at 1, and 0 means none. The note climbs through twelve
    // semitones and begins again at row 12.
    for (int row = 0; row < 16; ++row) p[row][0] = {assetgen::NotePeriod(2, row % 12), 1, 0, 0};
    // The break sits in the second channel so that it does not overwrite the note of row 15 in the
    // first.
    p[15][1] = {0, 0, 0xD, 0};  // pattern break: the song is 16 rows (about a third of a second)
    song.patterns.push_back(p);
    song.order = {0};
    return assetgen::WriteMod(song);
}

// SDL2_mixer for real, on SDL's disk audio driver (which mixes in real time).
TEST(SoundTest, MixerLoopsAModuleAndPlaysAClipToItsEnd) {
    test::TempDir dir;
    test::WriteFile(dir.path() / "m1.numi", SmallModule());
    // SDL picks its driver from the environment when audio starts, so both variables must be set
    // before OpenDevice.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir.path() / "out.raw").c_str(), 1);
    MixerSoundOutput mixer;
    ASSERT_TRUE(mixer.OpenDevice(SoundOutput::kDefaultDevice, 44100, false)) << Mix_GetError();
    SoundHandle music = mixer.LoadMusic(dir.path() / "m1.numi");
    ASSERT_NE(music, 0u) << Mix_GetError();
    mixer.PlayMusic(music);
    SoundHandle clip = mixer.CreateStream(fs::path(NUMI_FIXTURES_DIR) / "beep.mp3");
    ASSERT_NE(clip, 0u) << Mix_GetError();
    mixer.PlayStream(clip);
    EXPECT_TRUE(mixer.IsPlaying(clip));
    Uint32 start = SDL_GetTicks();
    while (mixer.IsPlaying(clip) && SDL_GetTicks() - start < 3000) SDL_Delay(20);
    EXPECT_FALSE(mixer.IsPlaying(clip));
    EXPECT_GE(SDL_GetTicks() - start, 200u);  // a 0.3 s clip really played
    // Well past the module's own length it still plays: it loops.
    while (SDL_GetTicks() - start < 800) SDL_Delay(20);
    EXPECT_TRUE(Mix_PlayingMusic());
    mixer.Release();
    // After Release the same file that loaded before gives handle 0, the value that means no
    // sound.
    EXPECT_EQ(mixer.CreateStream(fs::path(NUMI_FIXTURES_DIR) / "beep.mp3"), 0u);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The device is open only while something is to be heard: SDL's mixing thread wakes for every
// buffer, silent or not, so a program at rest with nothing to play keeps none of it.
TEST(SoundTest, TheDeviceClosesWhileNothingIsHeardAndOpensForTheNextSound) {
    test::TempDir dir;
    test::WriteFile(dir.path() / "m1.numi", SmallModule());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir.path() / "out.raw").c_str(), 1);
    auto deviceOpen = [] {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        // Mix_QuerySpec returns how many times the device has been opened, so 0 means closed.
        return Mix_QuerySpec(&rate, &format, &channels) != 0;
    };
    // Whether `want` holds within the time (the closing waits 100 ms of silence here).
    auto within = [](int ms, const std::function<bool()>& want) {
        Uint32 start = SDL_GetTicks();
        while (!want() && SDL_GetTicks() - start < static_cast<Uint32>(ms)) SDL_Delay(10);
        // The condition is asked once more after the loop, so one that came true during the last
        // sleep still counts. It must therefore be a state that lasts, not a passing one.
        return want();
    };
    auto closed = [&] { return !deviceOpen(); };
    MixerSoundOutput mixer(100);
    ASSERT_TRUE(mixer.OpenDevice(SoundOutput::kDefaultDevice, 44100, false)) << Mix_GetError();
    EXPECT_TRUE(within(2000, closed)) << "nothing plays after opening";

    SoundHandle clip = mixer.CreateStream(fs::path(NUMI_FIXTURES_DIR) / "beep.mp3");
    ASSERT_NE(clip, 0u) << Mix_GetError();
    // The device is closed at this point, as just checked, so playing the clip has to open it
    // again without a call to OpenDevice.
    mixer.PlayStream(clip);
    EXPECT_TRUE(deviceOpen());
    EXPECT_TRUE(mixer.IsPlaying(clip));
    EXPECT_TRUE(within(3000, [&] { return !mixer.IsPlaying(clip); }));
    EXPECT_TRUE(within(2000, closed)) << "the clip has ended";

    SoundHandle music = mixer.LoadMusic(dir.path() / "m1.numi");
    ASSERT_NE(music, 0u) << Mix_GetError();
    mixer.PlayMusic(music);
    // Four times the 100 ms of silence allowed here: a tune mistaken for silence would have closed
    // the device by now.
    SDL_Delay(400);
    EXPECT_TRUE(deviceOpen()) << "a tune plays";
    EXPECT_TRUE(Mix_PlayingMusic());
    mixer.SetGlobalVolumes(0, -1, -1);
    EXPECT_TRUE(within(2000, closed)) << "the tune is turned down to nothing";
    // Raising the volume is enough to open the device and bring the tune back; nothing calls
    // PlayMusic again.
    mixer.SetGlobalVolumes(60, -1, -1);
    EXPECT_TRUE(deviceOpen());
    EXPECT_TRUE(Mix_PlayingMusic()) << "the tune is heard again";
    mixer.Stop();
    EXPECT_TRUE(within(2000, closed)) << "the sound is stopped";
    // Uses the handle from before the stop, so a handle must outlive both Stop and the closing of
    // the device.
    mixer.PlayMusic(music);
    EXPECT_TRUE(Mix_PlayingMusic()) << "a tune made again after the device was closed";
    mixer.Release();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace numi

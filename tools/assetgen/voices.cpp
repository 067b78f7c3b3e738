// Voice packs: every clip numi plays, spoken by espeak-ng from the language's own texts and
// encoded as MP3 with lame. Programs are started directly (no shell), a few at a time.
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "assetgen.h"
#include "platform/ini_file.h"

// Turns each voice's settings and its language's texts into a folder of MP3 clips. ClipsOf lists
// names and texts, GenerateVoicePacks makes a Job of each, and every Job passes through two child
// processes in turn: espeak-ng writes a WAV, then lame encodes it. One loop starts the children,
// waits for whichever ends first and finds its Job by process id. CopyLanguages works apart from
// this and copies the language folders into the output tree.
extern char** environ;

namespace assetgen {
namespace {

namespace fs = std::filesystem;

struct Clip {
    std::string name;
    std::string text;
};

std::vector<Clip> ClipsOf(const numi::IniFile& texts) {
    std::vector<Clip> clips;
    for (int i = 1; i <= 10; ++i) clips.push_back({"mnu" + std::to_string(i), texts.ReadString("mnu", "mnu" + std::to_string(i), "")});
    // Every instruction and the title's cue, each clip named as its key.
    for (const char* section : {"p", "start"})
        for (const std::string& key : texts.Keys(section)) clips.push_back({key, texts.ReadString(section, key, "")});
    // These clips are named by position, not by key: the third key that Keys returns for "kd"
    // becomes "kd3". Reordering the section therefore renames its clips.
    for (const char* section : {"kd", "kz"}) {
        int n = 0;
        for (const std::string& key : texts.Keys(section)) clips.push_back({section + std::to_string(++n), texts.ReadString(section, key, "")});
    }
    // The text is the bare numeral, so the chosen voice decides how "17" is spoken.
    for (int i = 0; i <= 40; ++i) clips.push_back({"nr" + std::to_string(i), std::to_string(i)});
    return clips;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow from args, which outlives the spawn call; the const_cast is there only
    // because posix_spawnp takes char* entries.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + args[0] + " (run tools/deps.sh)");
    return pid;
}

// One clip: speak to a WAV beside the target, encode, remove the WAV.
struct Job {
    Clip clip;
    fs::path mp3;
    fs::path wav;
    pid_t pid = 0;
    // 0 while espeak-ng speaks, 1 while lame encodes; pid belongs to the child of the current
    // stage.
    int stage = 0;
};

}  // namespace

void GenerateVoicePacks(const Tree& tree) {
    for (const fs::path& source : {tree.content / "vocal" / "Lumo", tree.content / "vocal" / "Robin"}) {
        numi::IniFile speak = numi::IniFile::Load(source / "voice.ini");
        std::string language = speak.ReadString("Speak", "language", "");
        numi::IniFile texts = numi::IniFile::Load(tree.content / "LANGUAGE" / language / "text.ini");
        fs::path pack = tree.vocal / source.filename();
        fs::create_directories(pack);
        fs::copy_file(source / "info.ini", pack / "info.ini", fs::copy_options::overwrite_existing);

        std::vector<Job> jobs;
        // The list must be complete before the loop below, because active keeps pointers into it
        // and a growing vector would move its elements.
        for (const Clip& c : ClipsOf(texts)) jobs.push_back({c, pack / (c.name + ".mp3"), pack / (c.name + ".wav")});
        const size_t parallel = 4;
        size_t next = 0, running = 0, done = 0;
        std::vector<Job*> active;
        auto start = [&](Job& j) {
            if (j.stage == 0)
                j.pid = Spawn({"espeak-ng", "-v", speak.ReadString("Speak", "voice", "en"), "-s",
                               speak.ReadString("Speak", "speed", "140"), "-p", speak.ReadString("Speak", "pitch", "50"),
                               "-w", j.wav.string(), j.clip.text});
            else
                j.pid = Spawn({"lame", "--quiet", "-b", "48", "-m", "m", j.wav.string(), j.mp3.string()});
        };
        while (done < jobs.size()) {
            while (running < parallel && next < jobs.size()) {
                start(jobs[next]);
                active.push_back(&jobs[next]);
                ++next, ++running;
            }
            int status = 0;
            // Reaps any child of this process, so a pid that matches no active job is simply
            // passed over.
            pid_t pid = wait(&status);
            if (pid < 0) throw std::runtime_error("lost track of the voice jobs");
            for (size_t i = 0; i < active.size(); ++i) {
                Job& j = *active[i];
                if (j.pid != pid) continue;
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    throw std::runtime_error("speaking " + j.clip.name + " of " + pack.string() + " failed");
                // The job keeps its slot between stages, so running stays unchanged and at most
                // four children exist at once.
                if (j.stage == 0) {
                    j.stage = 1;
                    start(j);
                } else {
                    fs::remove(j.wav);
                    active.erase(active.begin() + static_cast<long>(i));
                    --running, ++done;
                }
                break;
            }
        }
    }
}

void CopyLanguages(const Tree& tree) {
    for (const auto& entry : fs::directory_iterator(tree.content / "LANGUAGE")) {
        if (!entry.is_directory()) continue;
        fs::create_directories(tree.language / entry.path().filename());
        // Copies one level only: copy_file throws on a subdirectory, so a language folder must
        // hold plain files.
        for (const auto& file : fs::directory_iterator(entry.path()))
            fs::copy_file(file.path(), tree.language / entry.path().filename() / file.path().filename(),
                          fs::copy_options::overwrite_existing);
    }
}

}  // namespace assetgen

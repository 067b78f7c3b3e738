#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ini_file.h"
#include "platform/random.h"
#include "platform/sound_output.h"
#include "services/launch.h"
#include "services/class_uplink.h"
#include "services/progress_keeper.h"
#include "services/settings.h"

namespace numi {

class ScreenHost;

// The exercise run in progress: what the protocol counts and where the creature stands. A run's
// start sets it afresh; nothing here outlives the program.
struct RunState {
    uint8_t QuestionsLeft = 0;
    int32_t MistakeCount = 0;
    int32_t CreatureX = 0;
    // The picture of the creature: the walker of the run, or the maze's animal.
    std::string CreatureFile;
    // The questions of the run and those answered right at the first try, for the summary.
    int32_t QuestionsAsked = 0;
    int32_t RightFirstTime = 0;
    // The exercise of the run by its form name and what its launcher asked: "again" on the summary.
    std::string Exercise;
    Launch Launched;
};

// Where the answers of this session go: into the progress file; into memory only, for the
// children read from a file this numi may not write; into memory only, with no file's children
// to play as; nowhere, since writing to the file failed while the children played.
enum class SessionProgress { InFile, FileChildrenInMemory, InMemory, Lost };

// What the program's services hold for every screen: where its content lives, the language's
// texts and remarks, sound bookkeeping, the random generator and the screens' host. Filled at
// start-up by the services and the program's wiring; a screen reads it, a service changes it.
struct ProgramServices {
    // Where the program's content lives (beside the program file, or share/numi/ of an installed
    // one); every data path is built on it.
    std::filesystem::path ProgramDir;
    // Where this copy keeps its settings, chosen at start-up (per user when installed); empty:
    // data/numi.ini of ProgramDir. Not kept: read from there but never saved.
    std::filesystem::path SettingsFile;
    bool SettingsKept = true;
    // Whether the settings in force came from that file yet.
    bool SettingsRead = false;
    // No settings of this user's were there when numi started: the language and the voice follow
    // the desktop's locale.
    bool FirstStart = false;
    // LANGUAGE, LC_ALL, LC_MESSAGES and LANG as numi was started with them.
    std::vector<std::string> Locale;
    // The activity log's folder; empty: the folder numi was started from.
    std::filesystem::path LogDir;
    // Where the children's progress may be kept (chosen at start-up): the user's own file, and
    // the one beside a portable program that its settings may ask for. Both empty: the progress
    // of this session only (so tests and a machine without HOME never write anywhere).
    std::filesystem::path ProgressFile, ProgressFileBeside;
    // Who is playing and how the children did; opened when the services start.
    std::unique_ptr<ProgressKeeper> Progress;
    // Sends the answers to the class server the settings name; empty when they name none.
    std::unique_ptr<ClassUplink> Uplink;
    // Why the progress is not being kept (a key of the language's [kids] section), and the file
    // and the details that go with it; empty when all is well. The parent is told once.
    std::string ProgressProblem, ProgressProblemFile, ProgressProblemDetail;
    // A write failed after the file opened and the parent was (or is to be) told: once a session.
    bool ProgressWriteFaultTold = false;
    // Unlike the problem, not cleared once told: the children box says it while numi runs.
    SessionProgress ProgressKeptIn = SessionProgress::InFile;
    // The file as read at start-up (once) and as last saved: what it holds beyond the settings
    // (other keys, comments) is written back as it was.
    IniFile SettingsIni;
    // Why the last save of the settings failed (a full disk); clear once one succeeds. The
    // settings page shows it until then.
    std::error_code SettingsSaveError;
    // Why the log could not be written (worded for the parent), once it failed; empty while it works.
    std::string LogProblem;
    // Languages and voices only from ProgramDir, never from the current folder.
    bool ContentOnly = false;
    // The language the command line asked for; it holds for this run and is not saved.
    std::string LanguageForThisRun;

    std::string VoiceDir;
    std::string VoiceAuthor, VoiceEmail, VoiceLanguage;
    std::string LanguageDir;
    std::string TranslatorName, TranslatorEmail;

    // Language texts by "section/key" as in text.ini; an absent one reads "?".
    std::map<std::string, std::string> Texts;
    std::vector<std::string> PraiseList, CorrectionList;
    std::string CurrentRemark;
    uint8_t LastPraise = 0;
    uint8_t LastCorrection = 0;

    // The sound library (a silent stand-in when no device opens) and the current handles.
    std::unique_ptr<SoundOutput> Sound;
    SoundHandle MusicHandle = 0;
    SoundHandle VoiceHandle = 0;
    uint8_t LastTune = 0;
    bool SoundAvailable = true;
    // Off while the credits play over the menu; any menu action turns it back on.
    bool MenuMusicOn = true;
    int32_t CreditsStepDelay = 40;

    Random Rng;
    uint32_t SeedCalls = 0;  // how often the generator was seeded: no two seeds alike

    // The screens as the layers below them may ask for them; set by the program's wiring.
    ScreenHost* Screens = nullptr;

    const std::string& Text(const std::string& section, const std::string& key) const;
    std::filesystem::path DataPath(const std::string& name) const;
    // Pictures that belong to a form rather than to the exercises' data.
    std::filesystem::path ResourcePath(const std::string& name) const;
    // LANGUAGE/ or vocal/: a portable tree looks in the folder it was started from first, as it
    // always has; else (and always when installed) the program's own.
    std::filesystem::path SharedFolder(const std::string& name) const;
};

// The process-wide block, one part for each kind of thing numi keeps. Screens reach each part by
// its own accessor (CurrentSettings, CurrentRun, Services); the whole block is for the start-up
// wiring and for tests that begin from a fresh one.
struct SharedState {
    Settings settings;
    RunState run;
    ProgramServices services;
};

// The one instance, created before the first form and alive until the program ends.
SharedState& State();
RunState& CurrentRun();
ProgramServices& Services();

}  // namespace numi

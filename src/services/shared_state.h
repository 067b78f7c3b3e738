#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/sound_output.h"

namespace numi {

class ScreenHost;

// The include-zero switches of the exercises, as the menu's zero boxes show them. The two
// missing-sign boxes of the menu show the one switch MissingSign.
struct ZeroSwitches {
    bool Labyrinth = false;
    bool FindDots = false;
    bool ComparePictures = false;
    bool CompareNumbers = false;
    bool CountPictures = false;
    bool DotSubtraction = false;
    bool Subtraction = false;
    bool FindOperationSub = false;
    bool MissingSign = false;
    bool DotAddition = false;
    bool Addition = false;
    bool FindOperationAdd = false;
    bool Guess = false;
};

// The process-wide block shared by every screen for the whole run: settings, launch parameters, run
// counters, language texts, remark lists and sound bookkeeping. Screens read and change it
// directly. Byte fields keep the low 8 bits of what is stored in them.
struct SharedState {
    // Where the program's content lives (beside the program file, or share/numi/ of an installed
    // one); every data path is built on it.
    std::filesystem::path ProgramDir;
    // Where this copy keeps its settings, chosen at start-up (per user when installed); empty:
    // data/numi.ini of ProgramDir. Not kept: read from there but never saved.
    std::filesystem::path SettingsFile;
    bool SettingsKept = true;
    // The activity log's folder; empty: the folder numi was started from.
    std::filesystem::path LogDir;
    // Languages and voices only from ProgramDir, never from the current folder.
    bool ContentOnly = false;
    // The language the command line asked for; it holds for this run and is not saved.
    std::string LanguageForThisRun;

    uint8_t QuestionCount = 20;
    uint8_t QuestionsLeft = 0;
    int32_t MistakeCount = 0;
    int32_t CreatureX = 0;
    std::string CreatureFile;

    ZeroSwitches Zero;

    // Number ranges of the exercises.
    int32_t CountingRange = 10;
    int32_t ComparePicturesLeftMax = 10;
    int32_t ComparePicturesRightMax = 10;
    int32_t CompareNumbersLeftMax = 10;
    int32_t CompareNumbersRightMax = 10;
    int32_t SnakeRange = 10;
    int32_t AdditionRange = 10;
    int32_t SubtractionRange = 10;
    int32_t DotAdditionRange = 10;
    int32_t DotSubtractionRange = 10;
    uint8_t MissingSignRange = 10;
    uint8_t FindOperationAddRange = 10;
    uint8_t FindOperationSubRange = 10;
    int32_t LabyrinthRange = 10;
    uint8_t GuessRange = 10;

    int32_t MusicVolume = 50;
    int32_t VoiceVolume = 55;
    int32_t TotalVolume = 70;

    std::string VoiceName = "Lumo";
    std::string VoiceDir;
    std::string VoiceAuthor, VoiceEmail, VoiceLanguage;
    std::string LanguageName = "polski";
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
    bool LoggingOn = false;
    // The screen is left at the desktop's own resolution instead of switched to 800 x 600.
    bool KeepDesktopResolution = false;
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

// The one instance, created before the first form and alive until the program ends.
SharedState& State();

}  // namespace numi

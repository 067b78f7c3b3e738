#pragma once
#include <cstdint>
#include <string>

namespace numi {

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

// What the settings file keeps, and nothing else: a parent's choices, loaded at start-up and
// saved as they were made. Byte fields keep the low 8 bits of what is stored in them, as the
// file's readers always have.
struct Settings {
    uint8_t QuestionCount = 20;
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
    std::string LanguageName = "polski";
    bool LoggingOn = false;
    // The screen is left at the desktop's own resolution instead of switched to 800 x 600. Drawing
    // at the window's own resolution makes the switch unneeded, and switching a modern desktop
    // moves its other windows: a file that asks for the switch still has it.
    bool KeepDesktopResolution = true;
    // A portable copy keeps the children's progress beside itself (a stick that goes from one
    // computer to another) instead of in the user's own data folder.
    bool ProgressBesideProgram = false;
    // Questions a child answered wrong come back: later in the same run, and at the start of the
    // exercise's next runs until answered right twice. Off, a run is exactly as it always was.
    bool MistakesComeBack = false;
    // The class server the answers also go to, as libpq takes it ("host=... dbname=... user=...
    // sslmode=verify-full"); empty: none. Never a password: that is in libpq's password file.
    std::string ClassServer;
    // The code the teacher gave, with which this machine joins the class.
    std::string ClassJoinCode;
};

// The settings in force, alive from before the first form until the program ends.
Settings& CurrentSettings();

}  // namespace numi

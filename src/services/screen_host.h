#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "services/launch.h"

namespace numi {

class Form;
class Label;
class Picture;

// What a screen may ask of the other screens without naming their classes. The program's wiring
// (app/) answers it from the form registry, so no screen and no service reaches upward or sideways.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;
    // A screen by its form name ("Form_pomoc", "Form_labirynt"), or none.
    virtual Form* Screen(const std::string& formName) = 0;
    // Opens an exercise modally with what its launcher asks and comes back when it closes; a name
    // that is no exercise is an error.
    virtual void LaunchExercise(const std::string& formName, const Launch& launch) = 0;
    // The summary comes above the menu, not modally, after the last answer of a run.
    virtual void ShowSummary() = 0;
    // The summary's background, decoded aside while the run goes on (a missing or damaged file
    // leaves the summary its plain colour).
    virtual void SetSummaryBackground(const std::filesystem::path& file) = 0;
    // The volumes dialog, modally, from any exercise (F12).
    virtual void ShowSoundDialog() = 0;
    // The credits scrolling over the menu form, with the voice packs and languages the settings
    // page lists; returns when a menu action stops them.
    virtual void RunCredits(Form& menu, const std::vector<std::string>& voicePacks,
                            const std::vector<std::string>& languages) = 0;
};

// The host of the running program; a stand-in that knows no screen until the wiring sets one.
ScreenHost& Screens();

}  // namespace numi

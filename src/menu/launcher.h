#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/launch.h"
#include "services/settings.h"
#include "toolkit/controls.h"

namespace numi {

class Form;

// A range a settings file gives outside its spinner's bounds, or between its steps, becomes the
// nearest value the spinner could have set (the exercises never use any other). Returns whether any
// changed, so that the file can be written back as it is used.
bool KeepRangesOnTheirSpinners(Settings& settings);

// The five category panels the launchers live on.
struct CategoryPanels {
    Panel *counting, *addition, *subtraction, *multiplication, *division;
};

// The launcher buttons of the category panels, the range spinners beside them and the zero boxes.
// Each button sets its launch parameters, starts a tune and opens its exercise; the spinners and
// boxes change the shared state's ranges and zero switches, which the exercises read.
class ExerciseLauncher {
public:
    // showModal opens an exercise by its form name with its launch and comes back when it closes.
    ExerciseLauncher(const CategoryPanels& panels, std::function<void(const std::string&, const Launch&)> showModal);

    // Every zero box by its field, and the box of a field.
    CheckBox* Box(bool ZeroSwitches::*field) const;
    // The boxes show the switches as they stand (after the settings are read).
    void ShowZeroSwitches();
    // Every range label shows its field.
    void ShowRanges();
    // Captions that come from the language.
    void ApplyCaptions();

private:
    void BuildLaunchers(const CategoryPanels& p);
    void BuildZeroBoxes(const CategoryPanels& p);
    void BuildRanges(const CategoryPanels& p);

    std::function<void(const std::string&, const Launch&)> showModal_;
    struct CaptionedButton {
        SpeedButton* button;
        std::string key;
    };
    std::vector<CaptionedButton> captioned_;
    std::vector<std::function<void()>> rangeLabels_;
    std::vector<std::pair<bool ZeroSwitches::*, CheckBox*>> boxes_;
};

}  // namespace numi

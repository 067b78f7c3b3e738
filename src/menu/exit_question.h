#pragma once
#include <functional>

#include "toolkit/controls.h"

namespace numi {

// "Do you want to leave?" with a yes and a no, and a face that smiles or frowns as the pointer
// moves between them. Yes ends the program (the menu closes); no puts the question away.
class ExitQuestion : public Panel {
public:
    ExitQuestion(Control* parent, std::function<void()> onYes);
    Label* Label_pytanie;
    SpeedButton *Btn_tak, *Btn_nie;
    Image *Image_wyjscie_nie, *Image_wyjscie_tak;

    // After "no" has put the question away.
    std::function<void()> OnPutAway;
    void Open();
    void ApplyCaptions();
};

}  // namespace numi

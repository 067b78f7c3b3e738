#pragma once
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// The application's main form: the first window shown and the last closed. It puts the screen
// into 800 x 600 where it can, shows the program's ladybird pointer, plays the menu tune and runs
// the title animation until a click or a key goes on to the main menu. Closing it gives the
// screen back and ends the program.
// What the parent is told when the children's progress is not being kept (or its file was moved
// aside), in the chosen language; empty when all is well.

class TForm_poczatkowe : public Form {
public:
    TForm_poczatkowe();
    ~TForm_poczatkowe() override;
    Timer Timer1;
    Label* Label1;
    Label* lblTMP;
    // What to do, written over the title and said once, when nobody has clicked for a while.
    Panel* Panel_wskazowka;
    Label* Label_wskazowka;

    bool IntroStop = false;
    bool DisplaySwitched = false;
    // The cards of the title animation in the order they were shown (for a look from outside).
    std::vector<std::string> ScenesShown;

    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(SDL_Keycode key) override;

private:
    void Timer1Timer();
    void ShowCue();
    void GoToMenu();
    void TellWhyProgressIsNotKept();
    // One card sliding in steps; false when the user asked to go on.
    bool Slide(const std::string& card, const std::vector<struct CardText>& texts, int x, int y, int dx, int dy,
               int stepMs, int steps);
    bool Pause();
    std::vector<DisplayMode> modes_;
    ModeChoice choice_;
    Timer cueTimer_;
};

}  // namespace numi

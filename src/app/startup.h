#pragma once
#include <vector>

#include "app/form_registry.h"

namespace numi {

class Application;
class TForm_splash;

inline constexpr const char* kVersionText = "2.2";
inline constexpr int kPauseAfterStartupMs = 600;

// The splash's progress after form number formNumber (1-based) of the registry is created:
// 4 per form, 100 after the last, and the version shown from the fifth form on.
void AdvanceSplash(TForm_splash& splash, int formNumber, int formTotal);

// The whole life of the program: the splash while the forms are created, a short pause, the
// message loop until the first form (the main form) closes. A failure on the way is shown in a
// message box and ends the program; the result is 0 on every path.
int RunProgram(Application& app, const std::vector<FormFactory>& factories);

// The window system asks numi to quit (the window is closed, Alt+F4). An exercise on top is left
// as Escape leaves it, back to the menu; anywhere else the program ends the way the menu's exit
// does, so the settings are kept.
void AnswerQuitRequest();
// The system asks numi to end (logging out): the settings are saved at once, wherever the child
// is; the screens end as every loop ends, and RunProgram then closes the menu as its exit does.
void AnswerEndRequest();
// The display has gone: nothing more can be shown, so the settings are saved and the run's log
// closed before the program ends.
void AnswerDisplayLoss();

}  // namespace numi

#pragma once
#include <SDL.h>
#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/clock.h"
#include "toolkit/display.h"

namespace numi {

class Control;
class Flow;
class Form;
class Timer;

// The one message pump of the program. Every pause that handles input, every modal form and the
// main loop go through ProcessMessages, so input, timers and drawing happen in one place.
class Application {
public:
    Application(std::unique_ptr<Clock> clock, std::unique_ptr<Display> display);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Get();
    static bool Exists();

    Clock& GetClock() { return *clock_; }
    Display& GetDisplay() { return *display_; }

    void SetTitle(const std::string& title);
    const std::string& Title() const { return title_; }

    // Handles every pending input event and due timer, then draws if anything changed.
    void ProcessMessages();
    // Work that can wait until what is drawn is on the screen, but not until a person's input
    // needs it: run by the next ProcessMessages once it has shown the changes, before it handles
    // any input.
    void BeforeNextInput(std::function<void()> step);
    // Shows mainForm and pumps messages until it closes or Terminate is called.
    void Run(Form& mainForm);
    Form* MainForm() const { return mainForm_; }
    void Terminate();
    bool Terminated() const { return terminated_; }

    // A pause that keeps handling input (a click during it is handled inside it).
    void WaitMs(int ms);
    // A plain pause: input waits until the next time messages are processed.
    void SleepMs(int ms);

    // Asks for the whole window to be drawn again at the next chance, the bars beside the screen
    // too (the window new, resized or uncovered).
    void Invalidate();
    // The screen without the bars, which stay black while forms come and go (a quarter of the
    // pixels sent on a wide window).
    void InvalidateScreen();
    // Only this rectangle of the design (what one control changed).
    void Invalidate(const Rect& design);
    // What one step of an animation changed: steps that come faster than a screen refreshes
    // are shown together, at most once a frame (kFrameMs), rather than each at its own cost.
    void InvalidateStep(const Rect& design);
    static constexpr int kFrameMs = 16;
    // Draws and shows what changed, now.
    void Repaint();
    // The whole screen, drawn afresh at the window's size.
    cairo_surface_t* Frame();
    // Where the design lies in the window, and at what scale it is drawn.
    Letterbox Box() const;

    // Runs f; an error that escapes is shown in a message box and the program goes on.
    void Guard(const std::function<void()>& f);
    void ShowException(const std::exception& e);
    // How an error is put to the person in front of the screen (the words of the chosen
    // language); unset, the error's own text is shown. The log on stderr keeps the technical text.
    std::function<std::string(const std::exception&)> WordError;

    // Called when the window system asks the program to quit (window closed).
    std::function<void()> OnQuitRequest;
    // The system asks the program to end (logging out): callable from any thread. At the next
    // chance the UI thread calls OnEndRequest (which saves what must be kept; once, as soon as it
    // is set), then every loop and every modal form ends, and Run begins none again.
    void RequestEnd();
    std::function<void()> OnEndRequest;
    bool EndRequested() const { return endRequested_; }

    // --- used by forms, controls and timers ---
    void ShowForm(Form& form);
    void HideForm(Form& form);
    void ShowModal(Form& form);
    Form* TopForm() const;
    const std::vector<Form*>& ShownForms() const { return shown_; }
    void AddTimer(Timer* t);
    void RemoveTimer(Timer* t);
    void AddFlow(Flow* f);
    void RemoveFlow(Flow* f);
    // Whether the steps of some answer are still to run.
    bool FlowsRunning() const;
    // Runs messages until no answer has steps left (or the program ends): what a person would see
    // once the answer they gave has played out.
    void Settle();
    void ForgetControl(Control* c);

private:
    void HandleEndRequest();
    void RunStepsBeforeInput();
    void Dispatch(const SDL_Event& e);
    void DispatchMouse(int wx, int wy, int kind);
    void FireDueTimers();
    // When the pump must wake next at the latest: the next due timer, or the frame that shows
    // animation steps held back.
    int64_t WakeBy(int64_t until) const;
    bool StepsHeldBack() const;
    void Idle();
    // Draws the damaged part of the frame (all of it when the window's size changed; on a new
    // window that starts black, only what the forms cover unless the whole is asked for).
    void Compose(bool whole = false);
    void UpdateHover(Control* c);

    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Display> display_;
    // The display's frame as last drawn into; another one means a new window size.
    cairo_surface_t* frame_ = nullptr;
    // What must be drawn again, in window pixels.
    cairo_region_t* damage_ = nullptr;
    // Whether all of damage_ is animation steps, and when a frame was last shown.
    bool onlySteps_ = true;
    int64_t lastShownMs_ = INT64_MIN / 2;
    std::string title_;
    std::vector<Form*> shown_;
    std::vector<Timer*> timers_;
    std::vector<Flow*> flows_;
    std::vector<std::function<void()>> beforeInput_;
    Form* mainForm_ = nullptr;
    Control* hover_ = nullptr;
    Control* pressed_ = nullptr;
    bool terminated_ = false;
    std::atomic<bool> endRequested_{false};
    bool endHandled_ = false;
    bool showingError_ = false;
};

}  // namespace numi

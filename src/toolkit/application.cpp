#include "toolkit/application.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/controls.h"
#include "toolkit/drawing.h"
#include "toolkit/errors.h"
#include "toolkit/flow.h"
#include "toolkit/form.h"
#include "toolkit/message_box.h"

namespace numi {
namespace {

Application* g_application = nullptr;

enum MouseKind { kMove, kDown, kUp };

bool EnabledWithParents(const Control* c) {
    for (; c; c = c->Parent())
        if (!c->Enabled()) return false;
    return true;
}

CursorKind CursorOf(const Control* c) {
    for (; c; c = c->Parent())
        if (c->Cursor() != CursorKind::Default) return c->Cursor();
    return CursorKind::Default;
}

bool IsInside(const Control* c, const Control* ancestor) {
    for (; c; c = c->Parent())
        if (c == ancestor) return true;
    return false;
}

}  // namespace

Application::Application(std::unique_ptr<Clock> clock, std::unique_ptr<Display> display)
    : clock_(std::move(clock)), display_(std::move(display)) {
    if (g_application) throw ToolkitError("Only one application may exist");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw ToolkitError(std::string("Cannot start the event system: ") + SDL_GetError());
    // SDL marks the end of each poll cycle with an event of its own; a wait with a timeout then
    // takes that marker for input and returns at once, turning every pause into a busy loop.
    SDL_EventState(SDL_POLLSENTINEL, SDL_IGNORE);
    damage_ = cairo_region_create();
    g_application = this;
    Invalidate();
}

Application::~Application() {
    g_application = nullptr;
    cairo_region_destroy(damage_);
    display_.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

Application& Application::Get() {
    if (!g_application) throw ToolkitError("No application is running");
    return *g_application;
}

bool Application::Exists() { return g_application != nullptr; }

void Application::SetTitle(const std::string& title) {
    title_ = title;
    display_->SetTitle(title);
}

void Application::ProcessMessages() {
    HandleEndRequest();
    RunStepsBeforeInput();
    // Every event queued by now, including any pushed by other threads while the queue was last
    // read.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        Guard([&] { Dispatch(e); });
        HandleEndRequest();
    }
    FireDueTimers();
    if (!cairo_region_is_empty(damage_) && !StepsHeldBack()) Repaint();
}

bool Application::StepsHeldBack() const {
    return onlySteps_ && !cairo_region_is_empty(damage_) && clock_->NowMs() - lastShownMs_ < kFrameMs;
}

int64_t Application::WakeBy(int64_t until) const {
    for (Timer* t : timers_)
        if (!t->firing) until = std::min(until, t->due);
    if (StepsHeldBack()) until = std::min(until, lastShownMs_ + kFrameMs);
    return until;
}

void Application::BeforeNextInput(std::function<void()> step) { beforeInput_.push_back(std::move(step)); }

void Application::RunStepsBeforeInput() {
    if (beforeInput_.empty()) return;
    if (!cairo_region_is_empty(damage_)) Repaint();
    // A step may ask for more steps.
    while (!beforeInput_.empty()) {
        std::vector<std::function<void()>> steps;
        steps.swap(beforeInput_);
        for (auto& step : steps) Guard(step);
    }
}

void Application::Run(Form& mainForm) {
    mainForm_ = &mainForm;
    terminated_ = false;
    // An end asked for before the loop (while a start-up message was up) still holds: the loop
    // does not begin, and what must be kept is saved if it was not yet.
    HandleEndRequest();
    if (terminated_) return;
    Guard([&] { mainForm.Show(); });
    while (!terminated_) {
        ProcessMessages();
        if (!terminated_) Idle();
    }
}

void Application::Terminate() { terminated_ = true; }

void Application::RequestEnd() {
    endRequested_ = true;
    // Wakes the pump wherever it sleeps.
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

void Application::HandleEndRequest() {
    if (!endRequested_) return;
    // Saved once, as soon as there is something to save it: a request that came before the
    // handler was set (a start-up message) is answered when it is.
    if (!endHandled_ && OnEndRequest) {
        endHandled_ = true;
        Guard([&] { OnEndRequest(); });
    }
    // Every loop ends, however often one is begun again.
    Terminate();
}

void Application::WaitMs(int ms) {
    if (ms <= 0) return;
    int64_t deadline = clock_->NowMs() + ms;
    while (clock_->NowMs() < deadline && !terminated_) {
        ProcessMessages();
        if (clock_->NowMs() < deadline) clock_->IdleUntil(WakeBy(deadline));
    }
}

void Application::SleepMs(int ms) { clock_->SleepMs(ms); }

void Application::Idle() { clock_->IdleUntil(WakeBy(Clock::kForever)); }

void Application::Guard(const std::function<void()>& f) {
    try {
        f();
    } catch (const WaitingForever&) {
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

void Application::ShowException(const std::exception& e) {
    std::fprintf(stderr, "numi: %s\n", e.what());
    if (showingError_) return;
    showingError_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{showingError_};
    ShowMessageBox(WordError ? WordError(e) : std::string(e.what()), title_.empty() ? "numi" : title_, MessageIcon::Error,
                   MessageButtons::Ok);
}

void Application::Dispatch(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            if (OnQuitRequest) OnQuitRequest();
            else Terminate();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Invalidate();
            break;
        case SDL_MOUSEMOTION:
            DispatchMouse(e.motion.x, e.motion.y, kMove);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) DispatchMouse(e.button.x, e.button.y, kDown);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) DispatchMouse(e.button.x, e.button.y, kUp);
            break;
        case SDL_MOUSEWHEEL:
            if (Form* top = TopForm()) {
                int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                if (notches) top->FormMouseWheel(notches);
            }
            break;
        case SDL_KEYDOWN:
            // A held key must not answer the same question again and again.
            if (!e.key.repeat)
                if (Form* top = TopForm()) top->FormKeyDown(e.key.keysym.sym);
            break;
        case SDL_TEXTINPUT:
            if (Form* top = TopForm()) top->FormTextInput(e.text.text);
            break;
        default:
            break;
    }
}

void Application::DispatchMouse(int wx, int wy, int kind) {
    Size win = display_->WindowSize();
    std::optional<Point> p = WindowToDesign(FitDesign(win.w, win.h), wx, wy);
    Form* top = TopForm();
    Control* target = nullptr;
    Point local;
    if (p && top && top->Bounds().Contains(*p)) {
        Point inForm{p->x - top->Left(), p->y - top->Top()};
        target = top->ControlAt(inForm);
        Rect b = target == top ? Rect{0, 0, top->Width(), top->Height()} : target->FormBounds();
        local = {inForm.x - b.x, inForm.y - b.y};
    }
    if (kind == kMove) {
        // While the button is held, the control it went down on follows the pointer (sliders).
        if (pressed_ && p && top && pressed_ != target && IsInside(pressed_, top)) {
            Rect b = pressed_->FormBounds();
            pressed_->MouseMove(p->x - top->Left() - b.x, p->y - top->Top() - b.y);
            return;
        }
        UpdateHover(target);
        if (target && EnabledWithParents(target)) target->MouseMove(local.x, local.y);
        return;
    }
    if (kind == kDown) {
        if (!target || !EnabledWithParents(target)) return;
        pressed_ = target;
        target->Press(true);
        target->MouseDown(local.x, local.y);
        return;
    }
    Control* was = pressed_;
    pressed_ = nullptr;
    if (was) was->Press(false);
    if (!target || !EnabledWithParents(target)) return;
    target->MouseUp(local.x, local.y);
    if (was == target) target->Click();
}

void Application::UpdateHover(Control* c) {
    if (c == hover_) return;
    if (hover_) hover_->SetHovered(false);
    hover_ = c;
    if (c) c->SetHovered(true);
    display_->SetCursor(CursorOf(c));
}

void Application::FireDueTimers() {
    std::vector<Timer*> due;
    int64_t now = clock_->NowMs();
    for (Timer* t : timers_)
        if (!t->firing && now >= t->due) due.push_back(t);
    for (Timer* t : due) {
        // The handler before it may have stopped or destroyed it.
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
        t->due = now + t->Interval();
        t->firing = true;
        Guard([&] {
            if (t->OnTimer) t->OnTimer();
        });
        if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) t->firing = false;
    }
}

void Application::AddTimer(Timer* t) {
    t->due = clock_->NowMs() + t->Interval();
    t->firing = false;
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) timers_.push_back(t);
}

void Application::RemoveTimer(Timer* t) { timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end()); }

void Application::AddFlow(Flow* f) {
    if (std::find(flows_.begin(), flows_.end(), f) == flows_.end()) flows_.push_back(f);
}

void Application::RemoveFlow(Flow* f) { flows_.erase(std::remove(flows_.begin(), flows_.end(), f), flows_.end()); }

bool Application::FlowsRunning() const {
    return std::any_of(flows_.begin(), flows_.end(), [](const Flow* f) { return f->Running(); });
}

void Application::Settle() {
    while (FlowsRunning() && !terminated_) {
        ProcessMessages();
        if (FlowsRunning() && !terminated_) Idle();
    }
}

void Application::ForgetControl(Control* c) {
    if (hover_ && IsInside(hover_, c)) hover_ = nullptr;
    if (pressed_ && IsInside(pressed_, c)) pressed_ = nullptr;
}

void Application::ShowForm(Form& form) {
    // Keys and clicks still waiting were meant for the screen this one now covers: a key pressed in
    // the pause after an exercise's last answer must not close the summary the moment it appears.
    // (The first screen of all takes what was pressed while the program started.) What the window
    // system has delivered but SDL has not yet read counts too: it is read in first.
    if (!shown_.empty() && std::find(shown_.begin(), shown_.end(), &form) == shown_.end()) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    }
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
    shown_.push_back(&form);
    form.SetShownByApplication(true);
    form.SetVisible(true);
    InvalidateScreen();
}

void Application::HideForm(Form& form) {
    auto it = std::find(shown_.begin(), shown_.end(), &form);
    if (it == shown_.end()) return;
    shown_.erase(it);
    form.SetShownByApplication(false);
    form.SetVisible(false);
    if (hover_ && IsInside(hover_, &form)) UpdateHover(nullptr);
    if (pressed_ && IsInside(pressed_, &form)) pressed_ = nullptr;
    InvalidateScreen();
}

void Application::ShowModal(Form& form) {
    form.modal_ = true;
    form.closeRequested = false;
    form.Show();
    while (form.IsShown() && !form.closeRequested && !terminated_) {
        ProcessMessages();
        if (form.IsShown() && !form.closeRequested && !terminated_) Idle();
    }
    form.modal_ = false;
    form.closeRequested = false;
    HideForm(form);
}

Form* Application::TopForm() const { return shown_.empty() ? nullptr : shown_.back(); }

Letterbox Application::Box() const {
    Size win = display_->WindowSize();
    return FitDesign(win.w, win.h);
}

void Application::Invalidate() {
    Size win = display_->WindowSize();
    cairo_rectangle_int_t all{0, 0, std::max(win.w, 1), std::max(win.h, 1)};
    cairo_region_union_rectangle(damage_, &all);
    onlySteps_ = false;
}

void Application::InvalidateScreen() { Invalidate(Rect{0, 0, kDesignWidth, kDesignHeight}); }

void Application::InvalidateStep(const Rect& design) {
    bool wasOnlySteps = onlySteps_;
    Invalidate(design);
    onlySteps_ = wasOnlySteps;
}

void Application::Invalidate(const Rect& design) {
    if (design.w <= 0 || design.h <= 0) return;
    Letterbox box = Box();
    // A pixel more on each side: smoothed edges reach into the neighbouring window pixel.
    Point a = DesignToWindow(box, design.x, design.y), b = DesignToWindow(box, design.Right(), design.Bottom());
    cairo_rectangle_int_t r{a.x - 1, a.y - 1, b.x - a.x + 3, b.y - a.y + 3};
    cairo_region_union_rectangle(damage_, &r);
    onlySteps_ = false;
}

void Application::Compose(bool whole) {
    cairo_surface_t* target = display_->FrameSurface();
    if (target != frame_) {
        bool first = !frame_;
        frame_ = target;
        if (first && !whole && display_->StartsBlack()) {
            // What no form covers is already black on the screen; the rest of the frame is drawn
            // when the window is first uncovered (it is, once mapped), with the screen that follows.
            // (The whole window was asked for when the application was made.)
            cairo_region_destroy(damage_);
            damage_ = cairo_region_create();
            for (Form* f : shown_) Invalidate(f->Bounds());
        } else {
            Invalidate();
        }
    }
    Size win{cairo_image_surface_get_width(frame_), cairo_image_surface_get_height(frame_)};
    FitScaledPicturesToScreen(win.w, win.h);
    cairo_rectangle_int_t all{0, 0, win.w, win.h};
    cairo_region_intersect_rectangle(damage_, &all);
    cairo_t* cr = cairo_create(frame_);
    for (int i = 0, n = cairo_region_num_rectangles(damage_); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(damage_, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
    // Nothing below the topmost opaque full-screen form can be seen.
    size_t first = 0;
    bool covered = false;
    for (size_t i = shown_.size(); i-- > 0;) {
        Rect b = shown_[i]->Bounds();
        if (shown_[i]->Opaque() && b.x <= 0 && b.y <= 0 && b.Right() >= kDesignWidth && b.Bottom() >= kDesignHeight) {
            first = i;
            covered = true;
            break;
        }
    }
    // Black where no form draws: the bars, and the whole design when no form covers it.
    Letterbox box = FitDesign(win.w, win.h);
    cairo_region_t* black = cairo_region_copy(damage_);
    cairo_rectangle_int_t design{box.x, box.y, box.w, box.h};
    if (covered) cairo_region_subtract_rectangle(black, &design);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int i = 0, n = cairo_region_num_rectangles(black); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(black, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_fill(cr);
    cairo_region_destroy(black);
    // The forms keep their design coordinates; the scale lays text out at its real size and
    // lines at whole window pixels, so nothing is blurred by stretching.
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    cairo_translate(cr, box.x, box.y);
    cairo_scale(cr, box.scale, box.scale);
    for (size_t i = first; i < shown_.size(); ++i) {
        Form* f = shown_[i];
        cairo_save(cr);
        SnappedRectangle(cr, f->Left(), f->Top(), f->Width(), f->Height());
        cairo_clip(cr);
        cairo_translate(cr, f->Left(), f->Top());
        f->Paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(frame_);
}

void Application::Repaint() {
    Compose();
    display_->Present(damage_);
    cairo_region_destroy(damage_);
    damage_ = cairo_region_create();
    onlySteps_ = true;
    lastShownMs_ = clock_->NowMs();
}

cairo_surface_t* Application::Frame() {
    Invalidate();
    Compose(true);
    return frame_;
}

}  // namespace numi

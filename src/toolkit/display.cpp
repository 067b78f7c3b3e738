#include "toolkit/display.h"

#include <algorithm>

#include "toolkit/errors.h"

namespace numi {

Letterbox FitDesign(int windowW, int windowH) {
    Letterbox box;
    if (windowW <= 0 || windowH <= 0) return box;
    box.scale = std::min(static_cast<double>(windowW) / kDesignWidth, static_cast<double>(windowH) / kDesignHeight);
    box.w = static_cast<int>(kDesignWidth * box.scale + 0.5);
    box.h = static_cast<int>(kDesignHeight * box.scale + 0.5);
    box.x = (windowW - box.w) / 2;
    box.y = (windowH - box.h) / 2;
    return box;
}

std::optional<Point> WindowToDesign(const Letterbox& box, int wx, int wy) {
    if (wx < box.x || wy < box.y || wx >= box.x + box.w || wy >= box.y + box.h) return std::nullopt;
    int x = static_cast<int>((wx - box.x) / box.scale);
    int y = static_cast<int>((wy - box.y) / box.scale);
    return Point{std::min(x, kDesignWidth - 1), std::min(y, kDesignHeight - 1)};
}

WindowDisplay::WindowDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw ToolkitError(std::string("Cannot open the screen: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    window_ = SDL_CreateWindow("numi", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDesignWidth, kDesignHeight,
                               SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw ToolkitError(std::string("Cannot open the window: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) throw ToolkitError(std::string("Cannot draw in the window: ") + SDL_GetError());
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kDesignWidth,
                                 kDesignHeight);
    if (!texture_) throw ToolkitError(std::string("Cannot draw in the window: ") + SDL_GetError());
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    WaitUntilOnScreen();
}

// What is drawn before the window system has put the window on the screen is lost, and the
// splash is drawn while no messages are handled. So wait (briefly) for the window to appear. The
// events stay queued for the message pump.
void WindowDisplay::WaitUntilOnScreen() {
    Uint32 until = SDL_GetTicks() + 1000;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), until)) {
        SDL_PumpEvents();
        SDL_Event events[64];
        int n = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        for (int i = 0; i < n; ++i)
            if (events[i].window.event == SDL_WINDOWEVENT_EXPOSED) return;
        SDL_Delay(5);
    }
}

WindowDisplay::~WindowDisplay() {
    if (arrow_) SDL_FreeCursor(arrow_);
    if (hand_) SDL_FreeCursor(hand_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size WindowDisplay::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void WindowDisplay::Present(cairo_surface_t* frame) {
    cairo_surface_flush(frame);
    // cairo's ARGB32 is premultiplied, but the frame is opaque, so it is also straight ARGB8888.
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(frame), cairo_image_surface_get_stride(frame));
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Letterbox box = FitDesign(ow, oh);
    SDL_Rect dst{box.x, box.y, box.w, box.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

void WindowDisplay::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void WindowDisplay::SetCursor(CursorKind kind) {
    if (kind == current_) return;
    current_ = kind;
    SDL_Cursor* c = kind == CursorKind::Hand ? hand_ : kind == CursorKind::Custom && custom_ ? custom_ : arrow_;
    if (c) SDL_SetCursor(c);
}

void WindowDisplay::SetCustomCursor(SDL_Cursor* cursor) {
    custom_ = cursor;
    if (current_ == CursorKind::Custom && custom_) SDL_SetCursor(custom_);
}

void WindowDisplay::Minimise() { SDL_MinimizeWindow(window_); }

}  // namespace numi

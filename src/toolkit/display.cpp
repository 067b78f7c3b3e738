#include "toolkit/display.h"

#include <algorithm>
#include <cmath>

#include "toolkit/errors.h"
#include "toolkit/picture.h"

// Last: Xlib's macros (None, Bool, Status) would rename words of the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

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

ModeChoice ChooseDisplayModes(const std::vector<DisplayMode>& modes, const DisplayMode& current) {
    ModeChoice c;
    for (size_t i = 0; i < modes.size(); ++i) {
        const DisplayMode& m = modes[i];
        if (c.restore < 0 && m == current) c.restore = static_cast<int>(i);
        if (m.w == kDesignWidth && m.h == kDesignHeight && (c.chosen < 0 || m.bpp > modes[c.chosen].bpp))
            c.chosen = static_cast<int>(i);
    }
    // Without an 800 x 600 mode the design is scaled into the screen as it is.
    c.switchNeeded = c.chosen >= 0 && !(current.w == kDesignWidth && current.h == kDesignHeight);
    return c;
}

std::optional<Point> WindowToDesign(const Letterbox& box, int wx, int wy) {
    if (wx < box.x || wy < box.y || wx >= box.x + box.w || wy >= box.y + box.h) return std::nullopt;
    // The middle of the window pixel decides: at any scale above one it lies in the design pixel
    // that covers most of it.
    int x = static_cast<int>((wx - box.x + 0.5) / box.scale);
    int y = static_cast<int>((wy - box.y + 0.5) / box.scale);
    return Point{std::min(x, kDesignWidth - 1), std::min(y, kDesignHeight - 1)};
}

HeadlessDisplay::~HeadlessDisplay() {
    if (frame_) cairo_surface_destroy(frame_);
}

cairo_surface_t* HeadlessDisplay::FrameSurface() {
    if (!frame_) frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(window_.w, 1), std::max(window_.h, 1));
    return frame_;
}

void HeadlessDisplay::Resize(Size window) {
    window_ = window;
    if (frame_) cairo_surface_destroy(frame_);
    frame_ = nullptr;
}

void HeadlessDisplay::Present(const cairo_region_t* changed) {
    ++presents_;
    cairo_rectangle_int_t r;
    cairo_region_get_extents(changed, &r);
    lastChanged_ = {r.x, r.y, r.width, r.height};
    if (whilePresenting) whilePresenting();
}

Point DesignToWindow(const Letterbox& box, double x, double y) {
    return {box.x + static_cast<int>(std::floor(x * box.scale)), box.y + static_cast<int>(std::floor(y * box.scale))};
}

namespace {

// SDL falls back on drivers that draw nowhere when no real screen answers; numi would then run
// unseen (and be heard) until someone kills it. Those drivers are for tests that ask for them.
bool DrawsNowhere(const char* driver) {
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool AskedFor(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && driver && SDL_strcasestr(asked, driver) != nullptr;
}

std::string NoScreenMessage() {
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string where = display && *display ? std::string("DISPLAY=") + display + " cannot be reached"
                        : wayland && *wayland ? std::string("WAYLAND_DISPLAY=") + wayland + " cannot be reached"
                                              : "DISPLAY is not set";
    return "There is no screen to show numi on (" + where +
           "). Start numi from the desktop, or in a terminal of the desktop session.";
}

}  // namespace

namespace {

// The X11 connection and window behind an SDL window; no display under another window system.
struct X11Window {
    ::Display* display = nullptr;
    ::Window window = 0;
};

X11Window X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

}  // namespace

WindowDisplay::WindowDisplay(bool windowed) : windowed_(windowed) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw ToolkitError(NoScreenMessage() + " " + SDL_GetError());
    try {
        Open();
    } catch (...) {
        Release();
        throw;
    }
}

void WindowDisplay::Open() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (DrawsNowhere(driver) && !AskedFor(driver)) throw ToolkitError(NoScreenMessage());
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The window's surface is the screen's own memory where the window system offers it (shared
    // memory on X11); left to itself SDL may put an OpenGL texture behind it instead.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Made at the desktop's size and place from the start: where no window manager puts a window
    // into full screen (a bare X server, a kiosk), it still covers the screen.
    SDL_Rect where{0, 0, kDesignWidth, kDesignHeight};
    if (SDL_GetDisplayBounds(0, &where) != 0 || where.w <= 0 || where.h <= 0) where = {0, 0, kDesignWidth, kDesignHeight};
    if (windowed_)
        window_ = SDL_CreateWindow("numi", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDesignWidth, kDesignHeight,
                                   SDL_WINDOW_RESIZABLE);
    else
        window_ = OpenFullScreen(where);
    if (!window_) throw ToolkitError(std::string("numi could not open its window: ") + SDL_GetError());
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) throw ToolkitError(std::string("numi could not draw in its window: ") + SDL_GetError());
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    WaitUntilOnScreen();
    if (!windowed_) BlackenOnTheServer();
}

// SDL leaves a new window showing what lay under it. A black frame of ours would be a whole
// screen's copy to the window system (33 MB at 4K) before the splash; on X11 the server fills the
// window itself instead, while the program goes on starting, and the first frame sends the splash
// alone. Set only once the window is on the screen: set before, the server's fill would hold up
// the window's appearing.
void WindowDisplay::BlackenOnTheServer() {
    X11Window w = X11WindowOf(window_);
    if (!w.display) return;
    XSetWindowBackground(w.display, w.window, BlackPixel(w.display, DefaultScreen(w.display)));
    XClearWindow(w.display, w.window);
    XFlush(w.display);
    startsBlack_ = true;
}

// SDL asks the window manager for full screen after mapping the window and then waits 100 ms for
// the window to change its size, which a window made at the desktop's size never does (nor any
// window where no window manager runs): a tenth of a second before anything shows. On X11 the
// request is put on the window before it is mapped, where every window manager reads it.
SDL_Window* WindowDisplay::OpenFullScreen(const SDL_Rect& where) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0)
        return SDL_CreateWindow("numi", where.x, where.y, where.w, where.h, SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    SDL_Window* window = SDL_CreateWindow("numi", where.x, where.y, where.w, where.h, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!window) return nullptr;
    if (X11Window w = X11WindowOf(window); w.display) {
        Atom state = XInternAtom(w.display, "_NET_WM_STATE", False);
        Atom fullScreen = XInternAtom(w.display, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(w.display, w.window, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&fullScreen), 1);
    }
    SDL_ShowWindow(window);
    return window;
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

WindowDisplay::~WindowDisplay() { Release(); }

void WindowDisplay::Release() {
    if (frame_) cairo_surface_destroy(frame_);
    frame_ = nullptr;
    if (arrow_) SDL_FreeCursor(arrow_);
    if (hand_) SDL_FreeCursor(hand_);
    if (custom_) SDL_FreeCursor(custom_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size WindowDisplay::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

cairo_surface_t* WindowDisplay::FrameSurface() {
    // The surface goes with every change of the window's size; asking again gives the new one
    // (which may be made at the old one's address).
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (screen == screen_ && frame_ && screen && screen->pixels == screenPixels_ && screen->w == cairo_image_surface_get_width(frame_) &&
        screen->h == cairo_image_surface_get_height(frame_))
        return frame_;
    if (frame_) cairo_surface_destroy(frame_);
    screen_ = screen;
    screenPixels_ = screen ? screen->pixels : nullptr;
    if (!screen) {
        frame_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
        ownPixels_ = true;
        return frame_;
    }
    const SDL_PixelFormat* f = screen->format;
    ownPixels_ = !(f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF &&
                   screen->pitch == cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, screen->w) && !SDL_MUSTLOCK(screen));
    frame_ = ownPixels_ ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, screen->w, screen->h)
                        : cairo_image_surface_create_for_data(static_cast<unsigned char*>(screen->pixels), CAIRO_FORMAT_RGB24,
                                                              screen->w, screen->h, screen->pitch);
    // A window of another size draws at another scale: the pointer keeps its size beside the pictures.
    if (!cursorPicture_.Empty()) MakeCustomCursor();
    return frame_;
}

void WindowDisplay::Present(const cairo_region_t* changed) {
    if (!screen_ || !frame_ || FrameSurface() != frame_) return;  // the window changed: the next frame follows
    cairo_surface_flush(frame_);
    rects_.clear();
    SDL_Rect all{0, 0, screen_->w, screen_->h};
    for (int i = 0, n = cairo_region_num_rectangles(changed); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(changed, i, &r);
        SDL_Rect d{r.x, r.y, r.width, r.height};
        if (SDL_IntersectRect(&d, &all, &d)) rects_.push_back(d);
    }
    if (ownPixels_) {
        const unsigned char* src = cairo_image_surface_get_data(frame_);
        int stride = cairo_image_surface_get_stride(frame_);
        for (SDL_Rect d : rects_) {
            SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(src + d.y * stride + d.x * 4),
                                                                   d.w, d.h, 32, stride, SDL_PIXELFORMAT_RGB888);
            if (!part) continue;
            SDL_BlitSurface(part, nullptr, screen_, &d);
            SDL_FreeSurface(part);
        }
    }
    if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

void WindowDisplay::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void WindowDisplay::SetCursor(CursorKind kind) {
    if (kind == current_) return;
    current_ = kind;
    SDL_Cursor* c = kind == CursorKind::Hand ? hand_ : kind == CursorKind::Custom && custom_ ? custom_ : arrow_;
    if (c) SDL_SetCursor(c);
}

CursorImage MakeCursorImage(const Picture& picture, int hotX, int hotY, double scale) {
    CursorImage image;
    if (picture.Empty()) return image;
    // Pointers much larger than this are refused by some window systems.
    scale = std::clamp(scale, 0.5, 128.0 / std::max(picture.Width(), picture.Height()));
    image.w = std::max(1, static_cast<int>(std::lround(picture.Width() * scale)));
    image.h = std::max(1, static_cast<int>(std::lround(picture.Height() * scale)));
    image.hotX = std::min(image.w - 1, static_cast<int>(hotX * scale));
    image.hotY = std::min(image.h - 1, static_cast<int>(hotY * scale));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.w, image.h);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, static_cast<double>(image.w) / picture.Width(), static_cast<double>(image.h) / picture.Height());
    picture.Draw(cr, 0, 0);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    image.pixels.reserve(static_cast<size_t>(image.w) * image.h);
    for (int y = 0; y < image.h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < image.w; ++x) image.pixels.push_back(Unpremultiply(row[x]));
    }
    cairo_surface_destroy(s);
    return image;
}

void WindowDisplay::SetCustomCursor(const Picture& picture, int hotX, int hotY) {
    if (picture.Empty()) return;
    cursorPicture_ = picture;
    cursorHot_ = {hotX, hotY};
    MakeCustomCursor();
}

void WindowDisplay::MakeCustomCursor() {
    Size win = WindowSize();
    CursorImage image = MakeCursorImage(cursorPicture_, cursorHot_.x, cursorHot_.y, FitDesign(win.w, win.h).scale);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.w, image.h, 32, image.w * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotX, image.hotY);
    SDL_FreeSurface(surface);
    if (!cursor) return;
    if (custom_) SDL_FreeCursor(custom_);
    custom_ = cursor;
    if (current_ == CursorKind::Custom) SDL_SetCursor(custom_);
}

std::vector<DisplayMode> WindowDisplay::Modes() const {
    std::vector<DisplayMode> modes;
    // In a window the screen is not numi's to switch: no mode is offered, so none is chosen.
    if (windowed_) return modes;
    int display = SDL_GetWindowDisplayIndex(window_);
    int count = SDL_GetNumDisplayModes(display < 0 ? 0 : display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display < 0 ? 0 : display, i, &m) == 0)
            modes.push_back({m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate});
    }
    return modes;
}

DisplayMode WindowDisplay::CurrentMode() const {
    SDL_DisplayMode m{};
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &m);
    return {m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate};
}

bool WindowDisplay::SwitchMode(const DisplayMode& mode) {
    if (windowed_) return false;
    int display = SDL_GetWindowDisplayIndex(window_);
    int count = SDL_GetNumDisplayModes(display < 0 ? 0 : display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display < 0 ? 0 : display, i, &m) != 0) continue;
        DisplayMode d{m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate};
        if (!(d == mode)) continue;
        return SDL_SetWindowDisplayMode(window_, &m) == 0 && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
    }
    return false;
}

// Leaving real full screen for the desktop's own size brings the desktop's mode back.
bool WindowDisplay::RestoreMode() {
    return windowed_ || SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

void WindowDisplay::Minimise() { SDL_MinimizeWindow(window_); }

}  // namespace numi

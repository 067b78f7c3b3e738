#pragma once
#include <SDL.h>
#include <cairo.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/picture.h"

namespace numi {

// Where the 800 x 600 design sits in a window of another size: scaled evenly, centred, with bars.
struct Letterbox {
    double scale = 1.0;
    int x = 0, y = 0, w = kDesignWidth, h = kDesignHeight;
};
Letterbox FitDesign(int windowW, int windowH);

// A pointer picture as the window system takes it: at the screen's scale (so it keeps its size
// beside the pictures around it), from the picture's finest fitting drawing, in straight
// (not premultiplied) ARGB rows; the hot spot is moved with it.
struct CursorImage {
    int w = 0, h = 0, hotX = 0, hotY = 0;
    std::vector<uint32_t> pixels;
};
CursorImage MakeCursorImage(const Picture& picture, int hotX, int hotY, double scale);
// A window point in design coordinates; nothing when it falls in a bar.
std::optional<Point> WindowToDesign(const Letterbox& box, int wx, int wy);
// The window pixel a design point falls in (x + 0.5 is the middle of design pixel x).
Point DesignToWindow(const Letterbox& box, double x, double y);

enum class CursorKind { Default, Hand, Custom };

struct DisplayMode {
    int w = 0, h = 0, bpp = 0, refresh = 0;
    bool operator==(const DisplayMode& o) const { return w == o.w && h == o.h && bpp == o.bpp && refresh == o.refresh; }
};

// Which mode to come back to at the end (restore, -1 when the current one is not in the list) and
// which 800 x 600 mode to use (chosen, -1 when there is none): the first of the deepest colour.
struct ModeChoice {
    int restore = -1;
    int chosen = -1;
    bool switchNeeded = false;
};
ModeChoice ChooseDisplayModes(const std::vector<DisplayMode>& modes, const DisplayMode& current);


class Display {
public:
    virtual ~Display() = default;
    // The size mouse coordinates of SDL events refer to, and of the frames it shows.
    virtual Size WindowSize() const = 0;
    // The frame to draw into: the window's own pixels where it can be, so that no second copy of
    // the screen is kept. It may be a new one after the window changed its size.
    virtual cairo_surface_t* FrameSurface() = 0;
    // Shows the rectangles of the frame that changed, in window pixels.
    virtual void Present(const cairo_region_t* changed) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetCursor(CursorKind kind) = 0;
    virtual void Minimise() = 0;
    virtual std::vector<DisplayMode> Modes() const = 0;
    virtual DisplayMode CurrentMode() const = 0;
    virtual bool SwitchMode(const DisplayMode& mode) = 0;
    virtual bool RestoreMode() = 0;
    // The program's own pointer, shown for CursorKind::Custom.
    virtual void SetCustomCursor(const Picture& picture, int hotX, int hotY) = 0;
    // Whether the window system shows the new window black until the program draws into it, so
    // that the first frame need send only what the forms cover.
    virtual bool StartsBlack() const { return false; }
};

// No window at all: tests and the screenshot tool. SDL events (pushed by the tests as a person's
// input) use design coordinates directly.
class HeadlessDisplay : public Display {
public:
    explicit HeadlessDisplay(Size window = {kDesignWidth, kDesignHeight}) : window_(window) {}
    ~HeadlessDisplay() override;
    Size WindowSize() const override { return window_; }
    cairo_surface_t* FrameSurface() override;
    void Present(const cairo_region_t* changed) override;
    // What a frame costs on a slow machine, for tests of animations that must keep time.
    std::function<void()> whilePresenting;
    void SetTitle(const std::string& title) override { title_ = title; }
    void SetCursor(CursorKind kind) override { cursor_ = kind; }
    void Minimise() override { minimised_ = true; }
    std::vector<DisplayMode> Modes() const override { return modes; }
    DisplayMode CurrentMode() const override { return current; }
    bool SwitchMode(const DisplayMode& mode) override {
        switches.push_back(mode);
        return !switchFails;
    }
    bool RestoreMode() override {
        ++restores;
        return !switchFails;
    }
    void SetCustomCursor(const Picture&, int, int) override { customCursor = true; }
    bool StartsBlack() const override { return startsBlack; }

    // What the screen reports and what was asked of it.
    std::vector<DisplayMode> modes{{800, 600, 32, 60}};
    DisplayMode current{800, 600, 32, 60};
    bool switchFails = false;
    std::vector<DisplayMode> switches;
    int restores = 0;
    bool customCursor = false;
    bool startsBlack = false;

    int presents() const { return presents_; }
    // The bounds of what the last frame changed, in window pixels.
    Rect lastChanged() const { return lastChanged_; }
    const std::string& title() const { return title_; }
    // The window given another size, as a change of the desktop's resolution does.
    void Resize(Size window);
    CursorKind cursor() const { return cursor_; }
    bool minimised() const { return minimised_; }

private:
    Size window_;
    cairo_surface_t* frame_ = nullptr;
    int presents_ = 0;
    Rect lastChanged_;
    std::string title_;
    CursorKind cursor_ = CursorKind::Default;
    bool minimised_ = false;
};

// One full-screen SDL window, drawn through its own surface: no graphics library (OpenGL) is
// loaded, which costs a software-rendering machine half a second and tens of megabytes. Throws ToolkitError, in words a person can act on, when there is no screen (SDL's
// offscreen and dummy drivers count as none unless SDL_VIDEODRIVER names them) or no window.
class WindowDisplay : public Display {
public:
    // windowed: an 800 x 600 window the person can move and resize, and the screen's mode is
    // never switched (for trying numi out beside other programs).
    explicit WindowDisplay(bool windowed = false);
    ~WindowDisplay() override;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    Size WindowSize() const override;
    cairo_surface_t* FrameSurface() override;
    void Present(const cairo_region_t* changed) override;
    void SetTitle(const std::string& title) override;
    void SetCursor(CursorKind kind) override;
    void Minimise() override;
    std::vector<DisplayMode> Modes() const override;
    DisplayMode CurrentMode() const override;
    bool SwitchMode(const DisplayMode& mode) override;
    bool RestoreMode() override;
    void SetCustomCursor(const Picture& picture, int hotX, int hotY) override;
    bool StartsBlack() const override { return startsBlack_; }
    SDL_Window* window() const { return window_; }

private:
    void Open();
    SDL_Window* OpenFullScreen(const SDL_Rect& where);
    void Release();
    void WaitUntilOnScreen();
    void BlackenOnTheServer();
    SDL_Window* window_ = nullptr;
    bool windowed_ = false;
    bool startsBlack_ = false;
    // The window's surface, and the cairo surface over its pixels (or of our own, copied to it,
    // when its pixels are not in cairo's layout).
    SDL_Surface* screen_ = nullptr;
    void* screenPixels_ = nullptr;
    cairo_surface_t* frame_ = nullptr;
    bool ownPixels_ = false;
    std::vector<SDL_Rect> rects_;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* custom_ = nullptr;
    CursorKind current_ = CursorKind::Default;
    // Kept to make the pointer again when the window changes its size.
    Picture cursorPicture_;
    Point cursorHot_;
    void MakeCustomCursor();
};

}  // namespace numi

#pragma once
#include <SDL.h>

#include <functional>
#include <string>

#include "toolkit/control.h"
#include "toolkit/picture.h"

namespace numi {

// A top-level screen. Full-screen forms are 800 x 600 at (0,0); dialogs are smaller and centred.
// Forms are created once and only shown and hidden afterwards.
class Form : public Control {
public:
    explicit Form(std::string name, Rect bounds = {0, 0, kDesignWidth, kDesignHeight});
    ~Form() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c) { caption_ = c; }
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    void CenterInDesign();

    // Shows the form on top, without waiting.
    void Show();
    // Shows the form on top and returns when it has closed.
    void ShowModal();
    // Runs the close handler; a modal form leaves its loop when control returns there, any other
    // form is hidden at once. Closing the application's main form ends the program.
    void Close();
    void Hide();
    bool IsShown() const { return shown_; }
    bool IsModal() const { return modal_; }

    // Drawing that stays on top of the form's pictures until the form is shown again or the layer
    // is cleared (the creature, the title cards, the credits). The layer has the window's
    // resolution; draw is given the form's design coordinates. With `changed`, only that part of
    // the form (where draw drew) is shown again: an animation step costs its own size.
    void DrawOnCanvas(const std::function<void(cairo_t*)>& draw);
    void DrawOnCanvas(const Rect& changed, const std::function<void(cairo_t*)>& draw);
    void ClearCanvas();
    // The layer covers the whole form (the title): it starts in the form's colour, is copied
    // rather than blended onto the screen, and the controls below it are not drawn.
    void SetCanvasOpaque(bool opaque) { canvasOpaque_ = opaque; }
    // A picture gliding over the layer (a title card) at design position `at`. It lies above the
    // layer rather than in it, so a step costs one copy of its pixels; behind it, it leaves its
    // trailing edge, as drawing it at every step over the last without erasing would (and as
    // those steps would have when some are dropped). Moves are along one axis. Another picture,
    // or clearing the layer, sets the gliding one into the layer where it stands.
    void GlideOnCanvas(const Picture& picture, Point at);

    // Handlers a form overrides. Keys reach the form before its controls.
    virtual void FormShow() {}
    virtual void FormClose() {}
    virtual void FormKeyDown(SDL_Keycode key) { (void)key; }
    // Text typed on the keyboard (in any script, composed by the input method), as UTF-8. Keys
    // that type also reach FormKeyDown first; a form that takes text ignores their key codes.
    virtual void FormTextInput(const std::string& text) { (void)text; }
    // One notch of the mouse wheel: positive away from the user (up), negative towards.
    virtual void FormMouseWheel(int notches) { (void)notches; }

    // Decodes every picture the form's controls were given by file before it was first shown,
    // and takes those decoded aside while it was hidden; Show does it too. Until a form was first
    // shown a file given to an image or a button is only noted: the program makes all its
    // screens at start-up and most of them are never shown in a run, so their pictures would only
    // cost start-up time and memory.
    void LoadPictures();
    bool PicturesLoaded() const { return picturesLoaded_; }

    // --- used by the application ---
    void Paint(cairo_t* cr) override;
    bool Opaque() const;
    void SetShownByApplication(bool shown) { shown_ = shown; }
    bool closeRequested = false;
    bool modal_ = false;

private:
    std::string caption_ = "numi";
    Color color_ = colors::ButtonFace;
    bool shown_ = false;
    bool picturesLoaded_ = false;
    cairo_surface_t* canvas_ = nullptr;
    double canvasScale_ = 1.0;
    bool canvasOpaque_ = false;
    Picture glider_;
    Rect gliderAt_;
    void SettleGlider();
};

}  // namespace numi

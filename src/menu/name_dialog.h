#pragma once
#include <functional>
#include <optional>
#include <string>

#include "progress/child_names.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// A line typed by a parent (a child's name, the class server's address, a password), in any
// script the keyboard writes. Enter (or the OK button) takes it when it will do; what is wrong with
// it is said on the dialog, which stays open. Escape or the cancel button leaves it.
class TForm_imie : public Form {
public:
    TForm_imie();
    Label* Label_pytanie;
    Panel* Panel_pole;
    Label* Label_tekst;
    Label* Label_uwaga;
    SpeedButton* Btn_ok;
    SpeedButton* Btn_anuluj;

    // Shown modally with `initial` typed; the checked name, or none when the parent cancelled.
    std::optional<CheckedName> Ask(const std::string& initial);
    // Any line: `problemOf` words what is wrong with a typed line, empty when it will do. A secret
    // is shown as dots and forgotten by the dialog once asked.
    std::optional<std::string> AskLine(const std::string& prompt, const std::string& initial,
                                       std::function<std::string(const std::string&)> problemOf, bool secret = false);
    const std::string& Typed() const { return typed_; }

    void FormKeyDown(SDL_Keycode key) override;
    void FormTextInput(const std::string& text) override;
    void Paint(cairo_t* cr) override;

private:
    void Accept();
    void ShowTyped();
    std::string typed_;
    std::function<std::string(const std::string&)> problemOf_;
    bool secret_ = false;
    std::optional<std::string> result_;
};

}  // namespace numi

#pragma once
#include <array>

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// The hundred pictures in ten rows, for a child's button: a click (or arrows and Enter) chooses
// one, Escape keeps the one there was.
class TForm_obrazek : public Form {
public:
    TForm_obrazek();
    static constexpr int kPictures = 100;
    Label* Label_tytul;
    std::array<Image*, kPictures> Pictures{};
    std::array<Panel*, kPictures> Frames{};

    // Shown modally with `current` framed; the number chosen (1..100), or `current`.
    int Ask(int current);
    void FormShow() override;
    void FormKeyDown(SDL_Keycode key) override;

private:
    void Frame(int number);
    bool loaded_ = false;
    int framed_ = 1;
    int chosen_ = 0;
};

}  // namespace numi

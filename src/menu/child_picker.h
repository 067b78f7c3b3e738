#pragma once
#include <array>
#include <string>

#include "progress/child_names.h"
#include "services/progress_keeper.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// One of the hundred pictures by its number (1..100), for a child's button.
Picture ChildPicture(int number);

// Who is playing: a big button for each child with the child's picture and name. A click, or the
// digit of the button, chooses; arrows and Enter too; Escape keeps whoever played last.
class TForm_kto_gra : public Form {
public:
    TForm_kto_gra();
    static constexpr int kCards = 9;
    struct Card {
        Panel* panel;
        Image* picture;
        Label* name;
        Label* digit;
    };
    Label* Label_tytul;
    std::array<Card, kCards> Cards;
    // The children on the buttons, in order.
    std::vector<Child> Shown;

    void FormShow() override;
    void FormKeyDown(SDL_Keycode key) override;
    void ApplyCaptions();
    void Choose(size_t index);
    int Highlighted() const { return highlighted_; }

private:
    void Highlight(int index);
    int highlighted_ = 0;
};

}  // namespace numi

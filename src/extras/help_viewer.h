#pragma once
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// The help book: eleven pages, each a picture on the left and formatted text in the current
// language on the right, on the colour of the picture's bottom-right pixel.
class TForm_pomoc : public Form {
public:
    static constexpr int kPages = 11;

    TForm_pomoc();
    Label *lblTopic, *lblStrona;
    Image* imgPomoc;
    RichText* RichEdtPomoc;
    SpeedButton *btnPoczatek, *btnPoprzednia, *btnNastepna, *btnKoniec, *Btn_wyjscie;

    int CurrentPage() const { return currentPage_; }
    // Loads page n afresh: its text, its picture and the colour the picture gives the page.
    void ShowHelpPage(int n);

    void FormShow() override;
    void FormKeyDown(SDL_Keycode key) override;
    void FormMouseWheel(int notches) override;

private:
    void First();
    void Previous();
    void Next();
    void Last();
    int currentPage_ = 1;
};

}  // namespace numi

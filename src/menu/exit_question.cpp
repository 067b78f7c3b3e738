/*
 * Shows a panel that asks whether to leave, with a yes, a no and a picture that changes with the
 * pointer. It starts hidden and without words: ApplyCaptions gives the words and Open shows it. No
 * hides the panel and then calls OnPutAway, while yes only calls the function passed in.
 */
#include "menu/exit_question.h"

#include "services/shared_state.h"

namespace numi {
namespace {

constexpr Color kExitColour = Color::FromNumber(1669607);
const Font kQuestionFont{"Tahoma", 20, true, colors::White};

}  // namespace

ExitQuestion::ExitQuestion(Control* parent, std::function<void()> onYes)
    : Panel(parent, "Panel_wyjscie", Rect{259, 160, 352, 209}) {
    SetColor(kExitColour);
    SetVisible(false);
    Label_pytanie = Add<Label>("Label_pytanie", Rect{-1, 19, 353, 49});
    Label_pytanie->SetFont(kQuestionFont);
    Label_pytanie->SetAlignment(Align::Center);
    Label_pytanie->SetWordWrap(true);
    Label_pytanie->SetTransparent(true);
    Image_wyjscie_nie = Add<Image>("Image_wyjscie_nie", Rect{17, 85, 115, 121});
    Image_wyjscie_nie->LoadPicture(Services().ResourcePath("wyjscie_nie.numi"));
    Image_wyjscie_tak = Add<Image>("Image_wyjscie_tak", Rect{16, 85, 115, 121});
    Image_wyjscie_tak->LoadPicture(Services().ResourcePath("wyjscie_tak.numi"));
    Image_wyjscie_tak->SetVisible(false);
    auto button = [this](const char* name, int x) {
        SpeedButton* b = Add<SpeedButton>(name, Rect{x, 152, 73, 41});
        b->SetFont(kQuestionFont);
        return b;
    };
    Btn_tak = button("Btn_tak", 152);
    Btn_nie = button("Btn_nie", 248);
    // The other picture stays visible underneath, at nearly the same place, so showing or hiding
    // this one is enough to change the face.
    Btn_tak->OnMouseMove = [this](int, int) { Image_wyjscie_tak->SetVisible(true); };
    Btn_nie->OnMouseMove = [this](int, int) { Image_wyjscie_tak->SetVisible(false); };
    Btn_nie->OnClick = [this] {
        SetVisible(false);
        if (OnPutAway) OnPutAway();
    };
    Btn_tak->OnClick = std::move(onYes);
}

// Puts the first face back, since the pointer may have left the other one showing last time.
void ExitQuestion::Open() {
    Image_wyjscie_tak->SetVisible(false);
    SetVisible(true);
}

void ExitQuestion::ApplyCaptions() {
    const ProgramServices& services = Services();
    Label_pytanie->SetCaption(services.Text("oth", "str2"));
    Btn_tak->SetCaption(services.Text("oth", "str3"));
    Btn_nie->SetCaption(services.Text("oth", "str4"));
}

}  // namespace numi

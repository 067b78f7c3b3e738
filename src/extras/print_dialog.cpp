/*
 * Lays out a form for choosing a print queue and a number of copies, and keeps the answer in
 * result_. Prepare must run before the form is shown: it fills the list, selects a queue and
 * clears the previous answer. Mouse and keyboard meet in the same two methods, SetCopies and
 * Confirm, and Confirm alone stores a choice; cancelling leaves result_ empty.
 */
#include "extras/print_dialog.h"

#include <algorithm>

#include "services/language_catalogue.h"

namespace numi {
namespace {

const Color kBackground{44, 29, 111};
const Color kText{234, 234, 234};
const Font kHeadingFont{"Tahoma", 28, true, kText};
const Font kCaptionFont{"Tahoma", 20, false, kText};
const Font kListFont{"Tahoma", 22, false, colors::Black};
const Font kButtonFont{"Tahoma", 24, true, colors::Black};

}  // namespace

TPrintDialog::TPrintDialog() : Form("PrintDialog") {
    SetColor(kBackground);
    Label_tytul = Add<Label>("Label_tytul", Rect{60, 30, 680, 40});
    Label_tytul->SetFont(kHeadingFont);
    Label_tytul->SetAlignment(Align::Center);
    Label_tytul->SetTransparent(true);
    Label_drukarka = Add<Label>("Label_drukarka", Rect{120, 100, 560, 30});
    Label_drukarka->SetFont(kCaptionFont);
    Label_drukarka->SetTransparent(true);
    List_drukarki = Add<ListBox>("List_drukarki", Rect{120, 135, 560, 230});
    List_drukarki->SetFont(kListFont);
    List_drukarki->SetCursor(CursorKind::Hand);
    Label_kopie = Add<Label>("Label_kopie", Rect{120, 390, 300, 40});
    Label_kopie->SetFont(kCaptionFont);
    Label_kopie->SetTransparent(true);
    Label_liczba_kopii = Add<Label>("Label_liczba_kopii", Rect{430, 385, 80, 50});
    Label_liczba_kopii->SetFont(kListFont);
    Label_liczba_kopii->SetColor(colors::White);
    Label_liczba_kopii->SetAlignment(Align::Center);
    Label_liczba_kopii->SetVerticalCenter(true);
    Suwak_kopie = Add<UpDown>("Suwak_kopie", Rect{512, 385, 30, 50});
    // The handlers may ask for a value out of range, since SetCopies limits it.
    Suwak_kopie->OnUp = [this] { SetCopies(copies_ + 1); };
    Suwak_kopie->OnDown = [this] { SetCopies(copies_ - 1); };
    Btn_drukuj = Add<SpeedButton>("Btn_drukuj", Rect{120, 480, 260, 70});
    Btn_anuluj = Add<SpeedButton>("Btn_anuluj", Rect{420, 480, 260, 70});
    for (SpeedButton* b : {Btn_drukuj, Btn_anuluj}) {
        b->SetFlat(false);
        b->SetFont(kButtonFont);
        b->SetCursor(CursorKind::Hand);
    }
    Btn_drukuj->OnClick = [this] { Confirm(); };
    Btn_anuluj->OnClick = [this] {
        // Cleared before closing, because the caller reads result_ once the form is gone from the
        // screen.
        result_.reset();
        Close();
    };
}

void TPrintDialog::Prepare(const PrintQueues& queues, const std::string& heading) {
    Label_tytul->SetCaption(heading);
    std::vector<std::string> names;
    for (const PrintQueue& q : queues.queues) names.push_back(q.name);
    List_drukarki->SetItems(names);
    // The list keeps its names sorted: find the default by name.
    const std::vector<std::string>& shown = List_drukarki->Items();
    // -1 stands for no selection when there are no queues; otherwise the first shown name is the
    // fallback. The index must come from the shown order: if queues arrive as B (default), A and
    // are listed as A, B, the default is at 1, not 0.
    int chosen = shown.empty() ? -1 : 0;
    for (const PrintQueue& q : queues.queues)
        if (q.isDefault) chosen = int(std::find(shown.begin(), shown.end(), q.name) - shown.begin());
    List_drukarki->SetItemIndex(chosen);
    SetCopies(1);
    result_.reset();
}

// Captions are fetched at each showing rather than in the constructor, so a form that is kept
// follows a change of language.
void TPrintDialog::FormShow() {
    Label_drukarka->SetCaption(Message("print2"));
    Label_kopie->SetCaption(Message("print3"));
    Btn_drukuj->SetCaption(Message("print4"));
    Btn_anuluj->SetCaption(Message("print5"));
}

void TPrintDialog::SetCopies(int n) {
    // Keeps copies_ within 1 to kMaxCopies and the label in step with it: 20 + 1 stays 20, and 1 -
    // 1 stays 1.
    copies_ = std::clamp(n, 1, kMaxCopies);
    Label_liczba_kopii->SetCaption(std::to_string(copies_));
}

void TPrintDialog::Confirm() {
    std::optional<std::string> queue = List_drukarki->Selected();
    // Without a selected queue the dialog stays open and result_ is untouched.
    if (!queue) return;
    result_ = PrintChoice{*queue, copies_};
    Close();
}

void TPrintDialog::FormKeyDown(SDL_Keycode key) {
    int index = List_drukarki->ItemIndex(), count = int(List_drukarki->Items().size());
    switch (key) {
        // Runs the cancel button's own handler, so both ways of cancelling clear the result.
        case SDLK_ESCAPE: Btn_anuluj->OnClick(); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: Confirm(); break;
        case SDLK_UP:
            // The selection stops at both ends instead of wrapping. In an empty list, with index
            // -1 and count 0, neither arrow does anything.
            if (index > 0) List_drukarki->SetItemIndex(index - 1);
            break;
        case SDLK_DOWN:
            if (index + 1 < count) List_drukarki->SetItemIndex(index + 1);
            break;
        case SDLK_PLUS:
        case SDLK_KP_PLUS:
        case SDLK_RIGHT: SetCopies(copies_ + 1); break;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
        case SDLK_LEFT: SetCopies(copies_ - 1); break;
        default: break;
    }
}

}  // namespace numi

/*
 * Lets a parent add, rename, remove and finally forget children, change their pictures and set
 * whether mistakes come back. The keeper holds the real data; children_ and removed_ are copies
 * whose positions match the rows of the two list boxes. Each button handler finds its child
 * through the selected row, asks the parent where needed, changes the keeper and then calls
 * Refresh, which reloads both copies and redraws the page. Without a keeper the lists are empty
 * and those handlers return at once.
 */
#include "menu/children_page.h"

#include "menu/child_picker.h"
#include "progress/child_names.h"
#include "progress/progress_opening.h"
#include "services/language_catalogue.h"
#include "services/screen_host.h"
#include "menu/parent_page.h"
#include "services/shared_state.h"
#include "toolkit/message_box.h"

namespace numi {
namespace {

using parent_page::kBackground;
const Font kListFont{"Tahoma", 20, false, colors::Black};
using parent_page::kButtonFont;
const Font kLabelFont{"Tahoma", 14, true, colors::Navy};
using parent_page::kNoteFont;
constexpr int kButtonX = 470, kButtonW = 290, kButtonH = 40;

bool Confirm(const std::string& question) {
    // Any result other than Yes counts as a refusal.
    return ShowMessageBox(question, "numi", MessageIcon::Warning, MessageButtons::YesNo) == MessageResult::Yes;
}

std::string WithValue(std::string text, const std::string& value) {
    size_t at = text.find("%1");
    // Fills the first %1 and no later one; a text without the mark comes back unchanged, so a
    // translation may leave it out.
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

TForm_dzieci::TForm_dzieci() : Form("Form_dzieci") {
    ParentPageTop top = MakeParentPageTop(*this);
    Btn_wyjscie = top.exit;
    Label_tytul = top.title;
    List_dzieci = Add<ListBox>("List_dzieci", Rect{40, 70, 400, 300});
    List_dzieci->SetFont(kListFont);
    // A row is the child at the same place in the keeper's list, which the picture, the buttons
    // and the picker's digits follow: sorted, the highlight and what the buttons act on would be
    // two different children.
    List_dzieci->SetSorted(false);
    List_dzieci->SetCursor(CursorKind::Hand);
    List_dzieci->OnClick = [this] { ShowSelected(); };
    Image_dziecko = Add<Image>("Image_dziecko", Rect{kButtonX + (kButtonW - 100) / 2, 70, 100, 100});
    Image_dziecko->SetStretch(true);
    Image_dziecko->SetTransparent(true);
    // The buttons share one column and size, so a caller gives just the name, the height on the
    // page and the action. The first four stand 48 apart: 40 of button and 8 of gap.
    auto button = [this](const char* name, int y, std::function<void()> click) {
        SpeedButton* b = Add<SpeedButton>(name, Rect{kButtonX, y, kButtonW, kButtonH});
        b->SetFlat(false);
        b->SetFont(kButtonFont);
        b->OnClick = std::move(click);
        return b;
    };
    Btn_dodaj = button("Btn_dodaj", 180, [this] { AddChild(); });
    Btn_zmien = button("Btn_zmien", 228, [this] { RenameChild(); });
    Btn_obrazek = button("Btn_obrazek", 276, [this] { ChoosePicture(); });
    Btn_usun = button("Btn_usun", 324, [this] { RemoveChild(); });
    Label_usuniete = Add<Label>("Label_usuniete", Rect{40, 384, 400, 22});
    Label_usuniete->SetFont(kLabelFont);
    Label_usuniete->SetTransparent(true);
    List_usuniete = Add<ListBox>("List_usuniete", Rect{40, 408, 400, 100});
    List_usuniete->SetFont(kListFont);
    // ForgetChild uses the row number as an index into removed_, so this list must keep the
    // keeper's order too.
    List_usuniete->SetSorted(false);
    List_usuniete->SetCursor(CursorKind::Hand);
    Btn_zapomnij = button("Btn_zapomnij", 408, [this] { ForgetChild(); });
    Btn_klasa = button("Btn_klasa", 468, [] {
        // The page is looked up by name at the click, and nothing happens when there is no screen
        // host or it returns no such page.
        if (Form* page = Services().Screens ? Services().Screens->Screen("Form_klasa") : nullptr) page->ShowModal();
    });
    Check_bledy = Add<CheckBox>("Check_bledy", Rect{40, 522, 420, 24});
    Check_bledy->SetFont(kButtonFont);
    Check_bledy->SetColor(kBackground);
    // The setting changes at the click itself, with no confirming step; FormShow reads it back
    // into the box.
    Check_bledy->OnClick = [this] { CurrentSettings().MistakesComeBack = Check_bledy->Checked(); };
    Label_uwaga = Add<Label>("Label_uwaga", Rect{40, 552, 720, 44});
    Label_uwaga->SetFont(kNoteFont);
    Label_uwaga->SetWordWrap(true);
    Label_uwaga->SetTransparent(true);
    NameDialog = std::make_unique<TForm_imie>();
    PictureChooser = std::make_unique<TForm_obrazek>();
}

TForm_dzieci::~TForm_dzieci() = default;

void TForm_dzieci::FormShow() {
    const ProgramServices& s = Services();
    Label_tytul->SetCaption(s.Text("kids", "box"));
    Btn_dodaj->SetCaption(s.Text("kids", "add"));
    Btn_zmien->SetCaption(s.Text("kids", "rename"));
    Btn_obrazek->SetCaption(s.Text("kids", "picture"));
    Btn_usun->SetCaption(s.Text("kids", "remove"));
    Btn_zapomnij->SetCaption(s.Text("kids", "forget"));
    Label_usuniete->SetCaption(s.Text("kids", "removed"));
    Check_bledy->SetCaption(s.Text("kids", "mistakes"));
    Btn_klasa->SetCaption(ClassText("button"));
    Check_bledy->SetChecked(CurrentSettings().MistakesComeBack);
    Say("");
    ProgressKeeper* keeper = Services().Progress.get();
    Refresh(keeper ? keeper->CurrentChild() : 0);
}

// Reloads everything from the keeper and selects the child with the given id. With ids 4, 7 and 9,
// asking for 7 selects row 1, and an id not in the list falls back to row 0. An empty list gets
// -1, which makes SelectedChild return null. ShowSelected has to come last, since it reads the row
// set here.
void TForm_dzieci::Refresh(int64_t select) {
    ProgressKeeper* keeper = Services().Progress.get();
    children_ = keeper ? keeper->Children() : std::vector<Child>{};
    removed_ = keeper ? keeper->RemovedChildren() : std::vector<Child>{};
    std::vector<std::string> names, removedNames;
    int index = children_.empty() ? -1 : 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        names.push_back(ChildDisplayName(children_[i]));
        if (children_[i].id == select) index = static_cast<int>(i);
    }
    for (const Child& c : removed_) removedNames.push_back(ChildDisplayName(c));
    List_dzieci->SetItems(names);
    List_dzieci->SetItemIndex(index);
    List_usuniete->SetItems(removedNames);
    List_usuniete->SetItemIndex(removed_.empty() ? -1 : 0);
    Btn_zapomnij->SetEnabled(!removed_.empty());
    Btn_dodaj->SetEnabled(children_.size() < static_cast<size_t>(kMostChildren));
    ShowSelected();
}

// The pointer leads into children_ and is good only until Refresh replaces that vector, which is
// why the handlers copy the id first and use the copy afterwards.
const Child* TForm_dzieci::SelectedChild() const {
    int i = List_dzieci->ItemIndex();
    return i >= 0 && i < static_cast<int>(children_.size()) ? &children_[i] : nullptr;
}

void TForm_dzieci::ShowSelected() {
    const Child* child = SelectedChild();
    try {
        if (child) Image_dziecko->SetPicture(ChildPicture(child->picture));
        else Image_dziecko->Clear();
    } catch (const std::exception&) {
        // A picture that fails to load leaves the space empty, and the buttons below are still
        // updated, so the parent can choose another picture for that child.
        Image_dziecko->Clear();
    }
    for (SpeedButton* b : {Btn_zmien, Btn_obrazek, Btn_usun}) b->SetEnabled(child != nullptr);
}

// The key is looked up among the "kids" texts and the value takes the place of %1; with an empty
// key the value is not used.
void TForm_dzieci::Say(const std::string& key, const std::string& value) {
    // With nothing else to say, the box says (for as long as it is so) that what is done here
    // does not reach the progress file.
    Label_uwaga->SetCaption(key.empty() ? SessionOnlyNote() : WithValue(Services().Text("kids", key), value));
}

void TForm_dzieci::AddChild() {
    ProgressKeeper* keeper = Services().Progress.get();
    if (!keeper) return;
    // Refresh already disables the button at this limit; the check here keeps it for any other way
    // into the method.
    if (children_.size() >= static_cast<size_t>(kMostChildren)) return Say("too_many", std::to_string(kMostChildren));
    std::optional<CheckedName> name = NameDialog->Ask("");
    if (!name) return;
    // Each new child starts with a picture of its own, which the parent may change.
    int picture = static_cast<int>((children_.size() + removed_.size()) * 11 % 100) + 1;
    int64_t id = keeper->AddChild(name->name, picture);
    // The empty key also clears a message left by an earlier action.
    Say(name->trimmed ? "name_trimmed" : "");
    Refresh(id);
}

void TForm_dzieci::RenameChild() {
    ProgressKeeper* keeper = Services().Progress.get();
    const Child* child = SelectedChild();
    if (!keeper || !child) return;
    int64_t id = child->id;
    std::optional<CheckedName> name = NameDialog->Ask(child->name);
    if (!name) return;
    keeper->RenameChild(id, name->name);
    Say(name->trimmed ? "name_trimmed" : "");
    Refresh(id);
}

void TForm_dzieci::ChoosePicture() {
    ProgressKeeper* keeper = Services().Progress.get();
    const Child* child = SelectedChild();
    if (!keeper || !child) return;
    int64_t id = child->id;
    // Whatever number the chooser returns is stored, with no separate path for a cancelled choice.
    // Say is not called, so the note on the page stays as it was.
    keeper->SetPicture(id, PictureChooser->Ask(child->picture));
    Refresh(id);
}

void TForm_dzieci::RemoveChild() {
    ProgressKeeper* keeper = Services().Progress.get();
    const Child* child = SelectedChild();
    if (!keeper || !child) return;
    int64_t id = child->id;
    if (!Confirm(WithValue(Services().Text("kids", "remove_question"), ChildDisplayName(*child)))) return;
    keeper->RemoveChild(id);
    Say("");
    // The current child is asked for after the removal, so the selection follows whatever the
    // keeper now holds as current.
    Refresh(keeper->CurrentChild());
}

void TForm_dzieci::ForgetChild() {
    ProgressKeeper* keeper = Services().Progress.get();
    int i = List_usuniete->ItemIndex();
    if (!keeper || i < 0 || i >= static_cast<int>(removed_.size())) return;
    // A copy, not a reference, so the id and name do not depend on removed_ while the question is
    // open.
    Child child = removed_[i];
    if (!Confirm(WithValue(Services().Text("kids", "forget_question"), ChildDisplayName(child)))) return;
    keeper->ForgetChild(child.id);
    Say("");
    Refresh(keeper->CurrentChild());
}

void TForm_dzieci::FormKeyDown(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) return Close();
    // Other keys go to the upper list alone; when it reports the key as handled, the picture and
    // buttons are brought in line with the row.
    if (List_dzieci->KeyDown(key)) ShowSelected();
}

}  // namespace numi

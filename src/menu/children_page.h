#pragma once
#include <memory>
#include <string>
#include <vector>

#include "menu/name_dialog.h"
#include "menu/picture_chooser.h"
#include "services/progress_keeper.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// The children box of the settings: who may play, each with a name and a picture. A parent adds,
// renames, gives a picture, removes (after a question; the child's history stays) and, for a
// removed child, forgets the history too (after another question). Also the switch that brings
// missed questions back. Escape or the exit button goes back to the settings.
class TForm_dzieci : public Form {
public:
    TForm_dzieci();
    ~TForm_dzieci() override;
    SpeedButton* Btn_wyjscie;
    Label* Label_tytul;
    ListBox* List_dzieci;
    Image* Image_dziecko;
    SpeedButton *Btn_dodaj, *Btn_zmien, *Btn_obrazek, *Btn_usun;
    Label* Label_usuniete;
    ListBox* List_usuniete;
    SpeedButton* Btn_zapomnij;
    // To the class page: the school's server this machine's answers also go to.
    SpeedButton* Btn_klasa;
    CheckBox* Check_bledy;
    Label* Label_uwaga;

    // The dialogs of the page, made with it.
    std::unique_ptr<TForm_imie> NameDialog;
    std::unique_ptr<TForm_obrazek> PictureChooser;

    void FormShow() override;
    void FormKeyDown(SDL_Keycode key) override;
    void FormTextInput(const std::string&) override {}

    void AddChild();
    void RenameChild();
    void ChoosePicture();
    void RemoveChild();
    void ForgetChild();
    // The lists as the keeper holds them, keeping the selection on the child with this id.
    void Refresh(int64_t select = 0);

private:
    const Child* SelectedChild() const;
    void Say(const std::string& key, const std::string& value = "");
    void ShowSelected();
    std::vector<Child> children_, removed_;
};

}  // namespace numi

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "classroom/class_joining.h"
#include "menu/name_dialog.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/timer.h"

namespace numi {

// The class page, from the children page: where the school's class server is, this machine's
// login and the teacher's join code; joining and leaving; how the sending goes; and the teacher's
// report read from the server. The password goes to libpq's password file (mode 0600), never to
// the settings. Escape or the exit button goes back.
class TForm_klasa : public Form {
public:
    TForm_klasa();
    ~TForm_klasa() override;
    SpeedButton* Btn_wyjscie;
    Label *Label_tytul, *Label_opis;
    SpeedButton *Btn_serwer, *Btn_port, *Btn_baza, *Btn_login, *Btn_haslo, *Btn_kod;
    CheckBox* Check_certyfikat;
    SpeedButton *Btn_dolacz, *Btn_opusc, *Btn_nauczyciel;
    Label *Label_stan, *Label_uwaga;
    std::unique_ptr<TForm_imie> LineDialog;

    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(SDL_Keycode key) override;
    void FormTextInput(const std::string&) override {}

    // Writes the password (when one was typed) and the address into the settings, and starts
    // sending again.
    void Join();
    // Out of the class: the settings forget the server and the code, the password file its line.
    void Leave();
    void TeacherReport();
    // The page's words for how the sending goes now.
    void ShowState();

    // Wired by the program: the sender started again after the settings changed, and the teacher's
    // report read from a server (the problem's words, empty when it was shown).
    std::function<void()> OnServerChanged;
    std::function<std::string(const std::string& conninfo)> OnTeacherReport;

    const ClassAddress& Address() const { return address_; }
    const std::string& Code() const { return code_; }

private:
    // Asks for one field with the line dialog; the new value, or none when cancelled.
    std::optional<std::string> AskField(const std::string& promptKey, const std::string& value, bool secret = false);
    void ShowFields();
    ClassAddress address_;
    std::string code_;
    // Typed on this page and not yet written to the password file; wiped once written.
    std::string password_;
    Timer stateTimer_{1000};
};

}  // namespace numi

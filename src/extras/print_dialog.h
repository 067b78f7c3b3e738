#pragma once
#include <optional>
#include <string>

#include "platform/printing.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// What the person chose in the print dialog.
struct PrintChoice {
    std::string queue;
    int copies = 1;
};

// The print dialog as a screen of our own, big enough for a parent to use with the mouse or the
// keys: the queues with the default one chosen, the number of copies, print and cancel.
class TPrintDialog : public Form {
public:
    TPrintDialog();
    Label *Label_tytul, *Label_drukarka, *Label_kopie, *Label_liczba_kopii;
    ListBox* List_drukarki;
    UpDown* Suwak_kopie;
    SpeedButton *Btn_drukuj, *Btn_anuluj;

    static constexpr int kMaxCopies = 20;

    // Fills the list and chooses the default queue (else the first); one copy. The heading names
    // what is about to be printed (the times tables, a worksheet, a child's report).
    void Prepare(const PrintQueues& queues, const std::string& heading);
    // Set when the form closes: the choice, or nothing when cancelled.
    const std::optional<PrintChoice>& Result() const { return result_; }
    // The dialog shown for the queues, its choice returned: what a screen that prints asks.
    std::optional<PrintChoice> Ask(const PrintQueues& queues, const std::string& heading) {
        Prepare(queues, heading);
        ShowModal();
        return result_;
    }
    int Copies() const { return copies_; }

    void FormShow() override;
    void FormKeyDown(SDL_Keycode key) override;

private:
    void SetCopies(int n);
    void Confirm();
    std::optional<PrintChoice> result_;
    int copies_ = 1;
};

}  // namespace numi

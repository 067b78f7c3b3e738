#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "extras/print_dialog.h"
#include "platform/printing.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

class Metafile;

// Draws the sheet on one landscape PDF page of the given paper: stretched from 20 device pixels
// (at the paper's resolution) in from the left and the top to the far corner. Returns false when
// the file cannot be written.
bool RenderSheetPdf(const Metafile& sheet, const PrintMedia& media, const std::filesystem::path& pdf);

// The print screen: the multiplication-table sheet, and a button that prints it on one
// landscape page through the system's print service.
class TfrmDrukuj : public Form {
public:
    TfrmDrukuj();
    ~TfrmDrukuj() override;
    Label* lblTopic;
    Image* Image1;
    SpeedButton *btnDrukuj, *Btn_wyjscie;
    TPrintDialog* PrintDialog;

    void FormShow() override;
    void FormKeyDown(SDL_Keycode key) override;
    void btnDrukujClick();

    // How the dialog is asked and how a problem is told; tests put their own hands here.
    std::function<std::optional<PrintChoice>(const PrintQueues&)> AskPrinter;
    std::function<void(const std::string&)> TellProblem;

private:
    std::shared_ptr<const Metafile> sheet_;
};

}  // namespace numi

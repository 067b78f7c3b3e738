#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "extras/print_dialog.h"
#include "extras/print_job.h"
#include "extras/worksheet.h"
#include "extras/worksheet_pages.h"
#include "platform/printing.h"
#include "platform/user_folders.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

class Metafile;

// Where the sheet goes on the landscape page, in device pixels at the paper's resolution: 20
// pixels in from the left and the top at least, and inside what the printer can print on every
// side (to the far corner when it prints to the edge).
Rect SheetRectangle(const PrintMedia& media);
// Draws the sheet on one landscape PDF page of the given paper, stretched over SheetRectangle.
// Returns false when the file cannot be written.
bool RenderSheetPdf(const Metafile& sheet, const PrintMedia& media, const std::filesystem::path& pdf);

// The first page of a worksheet at the window's resolution.
class SheetPreview : public Control {
public:
    using Control::Control;
    void SetPages(const SheetPages* pages);
    void Paint(cairo_t* cr) override;

private:
    const SheetPages* pages_ = nullptr;
};

// The print screen: the multiplication-table sheet, and a button that prints it on one
// landscape page through the system's print service. Given the kinds of worksheet, it also makes
// worksheets: kind, range, zero, number of questions and answer page chosen beside a preview of
// the first page, printed the same way or saved as a PDF in a folder the parent picks.
class TfrmDrukuj : public Form {
public:
    explicit TfrmDrukuj(std::vector<WorksheetKind> kinds = {});
    ~TfrmDrukuj() override;
    Label* lblTopic;
    Image* Image1;
    SpeedButton *btnDrukuj, *Btn_wyjscie;
    TPrintDialog* PrintDialog;

    // The worksheet maker, shown in place of the table sheet.
    SpeedButton* Btn_karty;
    Panel* Panel_karty;
    std::vector<SpeedButton*> Btn_rodzaj;  // one per kind
    Label *Label_zakres, *Label_zakres_wartosc, *Label_pytania, *Label_liczba_pytan, *Label_kod, *Label_zapisz;
    UpDown *Suwak_zakres, *Suwak_pytania;
    CheckBox *Check_zero, *Check_klucz;
    SpeedButton *Btn_nowa, *Btn_dom, *Btn_dokumenty, *Btn_pulpit;
    Label* Label_zapisano;
    SheetPreview* Podglad;

    static constexpr int kQuestionStep = 5;

    void FormShow() override;
    void FormKeyDown(SDL_Keycode key) override;
    void btnDrukujClick();
    void Btn_kartyClick();

    bool MakingWorksheets() const { return Panel_karty->Visible(); }
    const WorksheetSpec& Spec() const { return spec_; }
    const SheetPages* Pages() const { return pages_.get(); }
    void ChooseKind(size_t index);
    // The print dialog's heading: what the print button prints now.
    std::string PrintHeading() const;

    // How the dialog is asked and how a problem is told; tests put their own hands here.
    std::function<std::optional<PrintChoice>(const PrintQueues&)> AskPrinter;
    std::function<void(const std::string&)> TellProblem;
    // Where a sheet may be saved; a new seed for each new sheet (the clock unless a test decides).
    std::function<SaveFolders()> FindFolders;
    std::function<uint32_t()> NewSeed;
    // How long one print may wait for the print service in all (listing the queues, their paper,
    // taking the job), in real time; then the parent is told and the screen is theirs again.
    std::chrono::milliseconds ServiceLimit{20000};
    // Whether the screen is waiting for the print service (Escape stops it).
    bool WaitingForService() const { return printing_.Waiting(); }

private:
    void BuildWorksheetMaker();
    void ShowMode(bool worksheets);
    void SetRange(int range);
    void SetCount(int count);
    void Rebuild();
    void SaveIn(const std::filesystem::path& folder);
    std::unique_ptr<SheetPages> PagesOn(const Paper& paper) const;
    // Asks for a queue and prints the PDF that render writes for its paper.
    void PrintThroughDialog(const std::function<bool(const PrintMedia&, const std::string& pdf)>& render);

    std::shared_ptr<const Metafile> sheet_;
    std::vector<WorksheetKind> kinds_;
    size_t kind_ = 0;
    bool choosing_ = false;
    PrintJob printing_;
    WorksheetSpec spec_;
    std::unique_ptr<SheetPages> pages_;
};

}  // namespace numi

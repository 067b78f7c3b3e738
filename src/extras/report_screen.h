#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "extras/print_dialog.h"
#include "extras/print_job.h"
#include "platform/user_folders.h"
#include "progress/report_data.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// One child's report, drawn at the window's resolution by the same code as the PDF.
class ReportView : public Control {
public:
    using Control::Control;
    void SetReport(const ChildReport* report);
    // The teacher's class page instead of a child's.
    void SetClass(const ClassSummary* summary);
    void Paint(cairo_t* cr) override;

private:
    const ChildReport* report_ = nullptr;
    const ClassSummary* class_ = nullptr;
};

// The parent's report: a page per child (how long, how well, which facts, what to practise next),
// switched with the buttons or the arrow keys, saved as a PDF in a folder the parent picks or
// printed. Reached from the settings page and from the menu by Ctrl+R; Escape goes back. The
// teacher's report is the same screen over a class read from the school's server, with the class's
// page first; it is saved and printed whole.
class TForm_raport : public Form {
public:
    // The exercises this numi knows; runs of any other count as "other".
    explicit TForm_raport(std::set<std::string> knownExercises = {});
    ~TForm_raport() override;
    SpeedButton *Btn_wyjscie, *Btn_poprzednie, *Btn_nastepne;
    Label *Label_zapisz, *Label_zapisano;
    SpeedButton *Btn_dom, *Btn_dokumenty, *Btn_pulpit, *Btn_drukuj;
    ReportView* Widok;
    TPrintDialog* PrintDialog;

    void FormShow() override;
    void FormKeyDown(SDL_Keycode key) override;

    // Shows the class's report (modally) instead of this machine's children.
    void ShowClass(ClassSummary summary, std::vector<ChildReport> reports);
    size_t ChildCount() const { return children_.size(); }
    size_t PageCount() const { return reports_.size() + (class_ ? 1 : 0); }
    // A child's report, read from the store the first time it is asked for: a parent who looks
    // at one child does not wait for the others'.
    const ChildReport& ReportOf(size_t index);
    size_t ShownChild() const { return shown_; }
    void ShowChild(size_t index);
    void SaveIn(const std::filesystem::path& folder);
    void Print();

    // Where a report may be saved, how a problem is told, how a printer is asked for and what
    // time it is: tests put their own hands here.
    std::function<SaveFolders()> FindFolders;
    std::function<void(const std::string&)> TellProblem;
    std::function<std::optional<PrintChoice>(const PrintQueues&)> AskPrinter;
    std::function<int64_t()> NowMs;
    std::chrono::milliseconds ServiceLimit{20000};

private:
    // What is saved or printed: the shown child's page, or the whole class.
    std::vector<ChildReport> Printed();
    // The print dialog's heading: the report of the shown child, or of the class.
    std::string PrintHeading() const;
    std::error_code WritePdf(const std::vector<ChildReport>& reports, int64_t now, const std::filesystem::path& file) const;
    std::set<std::string> known_;
    std::vector<Child> children_;
    std::vector<std::optional<ChildReport>> reports_;
    std::optional<ClassSummary> class_;
    int64_t now_ = 0;
    size_t shown_ = 0;
    PrintJob printing_;
};

}  // namespace numi

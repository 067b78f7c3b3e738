/*
 * Shows reports one page at a time and sends them to a PDF file or a printer. FormShow or
 * ShowClass fills the parallel lists children_ and reports_, ShowChild picks a page, and
 * ReportView paints it through a pointer into the form's own data. Whether class_ holds a value
 * decides the mode: with it, page 0 is the class and child i is page i + 1; without it, pages and
 * children share their index. Because the view only borrows its data, it must be given a new
 * pointer or null whenever those lists or class_ are replaced, before it paints again.
 */
#include "extras/report_screen.h"

#include <chrono>

#include "extras/report_charts.h"
#include "extras/report_document.h"
#include "platform/install_places.h"
#include "progress/progress_store.h"
#include "services/language_catalogue.h"
#include "services/shared_state.h"
#include "toolkit/message_box.h"

namespace numi {
namespace {

const Color kBackground{44, 29, 111};
const Font kButtonFont{"Tahoma", 13, true, colors::Navy};
const Font kCaptionFont{"Tahoma", 13, true, colors::White};
const Font kNoteFont{"Tahoma", 13, false, Color{234, 234, 234}};
constexpr Rect kPage{52, 4, 744, 522};
// The rows are stacked by hand: the page ends at 526, the saved note runs from 528 to 550 and the
// buttons from 552 to 594. Changing one height means moving the rows below it.
constexpr int kBarY = 552, kBarH = 42;

int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

void ReportView::SetReport(const ChildReport* report) {
    // Only the pointer is kept, so the report must outlive its showing. Clearing class_ keeps at
    // most one of the two set; a null report therefore empties the view altogether.
    report_ = report;
    class_ = nullptr;
    Invalidate();
}

void ReportView::SetClass(const ClassSummary* summary) {
    class_ = summary;
    report_ = nullptr;
    Invalidate();
}

void ReportView::Paint(cairo_t* cr) {
    if (report_) DrawReport(cr, {0, 0, double(Width()), double(Height())}, *report_);
    if (class_) {
        // White paper, as it prints, with its type scaled from millimetres to the view.
        cairo_save(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // A view 744 wide gives about 4.09 units to the millimetre. The box is then 170 mm wide,
        // 182 less a margin of 6 on each side, and its height is the view's own turned back into
        // millimetres.
        const double scale = Width() / kClassPageWidthMm, margin = 6;
        cairo_scale(cr, scale, scale);
        DrawClassPage(cr, {margin, margin, kClassPageWidthMm - 2 * margin, Height() / scale - 2 * margin}, *class_);
        cairo_restore(cr);
    }
}

TForm_raport::TForm_raport(std::set<std::string> knownExercises) : Form("Form_raport"), known_(std::move(knownExercises)) {
    SetColor(kBackground);
    Btn_wyjscie = Add<SpeedButton>("Btn_wyjscie", Rect{0, 0, 49, 49});
    Btn_wyjscie->LoadGlyph(Services().ResourcePath("wyjscie.numi"));
    Btn_wyjscie->OnClick = [this] { Close(); };
    Widok = Add<ReportView>("Widok", kPage);
    Label_zapisano = Add<Label>("Label_zapisano", Rect{kPage.x, kPage.y + kPage.h + 2, kPage.w, 22});
    Label_zapisano->SetFont(kNoteFont);
    Label_zapisano->SetTransparent(true);
    auto button = [this](const char* name, Rect r, std::function<void()> click) {
        SpeedButton* b = Add<SpeedButton>(name, r);
        b->SetFlat(false);
        b->SetFont(kButtonFont);
        b->SetCursor(CursorKind::Hand);
        b->OnClick = std::move(click);
        return b;
    };
    // The page count is added before taking 1 away because shown_ is unsigned and would wrap below
    // zero. From page 0 of 3 this asks for page 2; the other button asks for 3 from page 2, which
    // ShowChild brings round to 0.
    Btn_poprzednie = button("Btn_poprzednie", {6, kBarY, 150, kBarH}, [this] { ShowChild(shown_ + PageCount() - 1); });
    Btn_nastepne = button("Btn_nastepne", {160, kBarY, 150, kBarH}, [this] { ShowChild(shown_ + 1); });
    Label_zapisz = Add<Label>("Label_zapisz", Rect{318, kBarY, 92, kBarH});
    Label_zapisz->SetFont(kCaptionFont);
    Label_zapisz->SetTransparent(true);
    Label_zapisz->SetWordWrap(true);
    // The folders are looked up at each click, so a replaced FindFolders or a changed folder takes
    // effect at once.
    Btn_dom = button("Btn_dom", {412, kBarY, 94, kBarH}, [this] { SaveIn(FindFolders().home); });
    Btn_dokumenty = button("Btn_dokumenty", {508, kBarY, 94, kBarH}, [this] { SaveIn(FindFolders().documents); });
    Btn_pulpit = button("Btn_pulpit", {604, kBarY, 94, kBarH}, [this] { SaveIn(FindFolders().desktop); });
    Btn_drukuj = button("Btn_drukuj", {704, kBarY, 90, kBarH}, [this] { Print(); });

    // Made with plain new rather than Add, and deleted by this form's destructor.
    PrintDialog = new TPrintDialog();
    AskPrinter = [this](const PrintQueues& queues) { return PrintDialog->Ask(queues, PrintHeading()); };
    TellProblem = [](const std::string& text) { ShowMessageBox(text, "numi", MessageIcon::Warning); };
    FindFolders = [] { return FindSaveFolders(ReadUserEnvironment()); };
    NowMs = WallMs;
}

TForm_raport::~TForm_raport() { delete PrintDialog; }

void TForm_raport::FormShow() {
    Btn_poprzednie->SetCaption(ReportText("previous"));
    Btn_nastepne->SetCaption(ReportText("following"));
    Label_zapisz->SetCaption(ReportText("save"));
    Btn_dom->SetCaption(Message("sheet8"));
    Btn_dokumenty->SetCaption(Message("sheet9"));
    Btn_pulpit->SetCaption(Message("sheet10"));
    Btn_drukuj->SetCaption(ReportText("print"));
    Label_zapisano->SetCaption("");
    shown_ = 0;
    // One moment serves every report built during this showing, however late its page is opened,
    // so all of them cover the same days.
    now_ = NowMs();
    // Read afresh at each showing: the child may have played since.
    if (!class_) {
        children_.clear();
        reports_.clear();
    }
    // For a class the keeper is left null, so the lists from ShowClass stay and shown_ remains 0,
    // the class's page. Otherwise the current child's page opens first, or the first child's if
    // the current one is not found.
    if (ProgressKeeper* keeper = class_ ? nullptr : Services().Progress.get()) {
        children_ = keeper->Children();
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i].id == keeper->CurrentChild()) shown_ = i;
    }
    // Makes an empty slot per child for ReportOf to fill. It has to come before the buttons below,
    // since PageCount counts these slots.
    if (!class_) reports_.resize(children_.size());
    Btn_poprzednie->SetEnabled(PageCount() > 1);
    Btn_nastepne->SetEnabled(PageCount() > 1);
    // Only folders that are there can be chosen.
    SaveFolders folders = FindFolders();
    Btn_dom->SetEnabled(!folders.home.empty());
    Btn_dokumenty->SetEnabled(!folders.documents.empty());
    Btn_pulpit->SetEnabled(!folders.desktop.empty());
    // Comes last because clearing reports_ above left the view with a pointer to a report that is
    // gone; this gives it a new one, or null when there are no pages.
    ShowChild(shown_);
}

// index counts children, not pages, and at() throws if it is out of range. The reference stays
// good until reports_ is cleared or resized.
const ChildReport& TForm_raport::ReportOf(size_t index) {
    std::optional<ChildReport>& report = reports_.at(index);
    if (!report) {
        ReportScope scope{now_, known_};
        auto* store = dynamic_cast<ProgressStore*>(Services().Progress.get());
        // Progress kept by anything other than a ProgressStore has no database to read here, so
        // the report is built from an empty history.
        report = BuildChildReport(children_[index], store ? ReadChildHistory(store->Db(), children_[index].id) : std::vector<ReportRun>{},
                                  scope);
    }
    return *report;
}

void TForm_raport::ShowClass(ClassSummary summary, std::vector<ChildReport> reports) {
    // Set before ShowModal, because FormShow looks at class_ to decide whether to keep these lists
    // or read this machine's children.
    class_ = std::move(summary);
    children_.clear();
    reports_.clear();
    for (ChildReport& r : reports) {
        // The child is copied out before the report is moved away on the next line.
        children_.push_back(r.child);
        reports_.emplace_back(std::move(r));
    }
    ShowModal();
    // Back to the parent's mode once the window closes, so the next plain showing reads the store
    // again. The view is emptied too, as it may still point at the summary or at one of these
    // reports.
    class_.reset();
    children_.clear();
    reports_.clear();
    Widok->SetReport(nullptr);
}

void TForm_raport::ShowChild(size_t index) {
    // Also guards the remainder below, which would divide by zero.
    if (PageCount() == 0) {
        Widok->SetReport(nullptr);
        return;
    }
    shown_ = index % PageCount();
    // With a class, page 1 is child 0, hence the 1 taken off the index.
    if (class_ && shown_ == 0) Widok->SetClass(&*class_);
    else Widok->SetReport(&ReportOf(shown_ - (class_ ? 1 : 0)));
    Label_zapisano->SetCaption("");
}

std::vector<ChildReport> TForm_raport::Printed() {
    if (class_) {
        std::vector<ChildReport> all;
        // Each slot can be read without a check because ShowClass filled them all.
        for (const std::optional<ChildReport>& r : reports_) all.push_back(*r);
        return all;
    }
    // Needs at least one page, or ReportOf throws; SaveIn and Print both test PageCount first.
    return {ReportOf(shown_)};
}

std::error_code TForm_raport::WritePdf(const std::vector<ChildReport>& reports, int64_t now, const std::filesystem::path& file) const {
    return class_ ? WriteClassReportPdf(*class_, reports, now, file) : WriteReportPdf(reports, now, file);
}

void TForm_raport::SaveIn(const std::filesystem::path& folder) {
    if (PageCount() == 0 || folder.empty()) return;
    // Read once, so the day in the file's name and the day at the foot of its pages agree even
    // around midnight.
    const int64_t now = NowMs();
    std::vector<ChildReport> printed = Printed();
    // The child (or class) and the day name the file: saved again the same day, it replaces itself.
    std::filesystem::path file = folder / (class_ ? ClassReportFileName(class_->name, now) : ReportFileName(printed, now));
    if (std::error_code e = WritePdf(printed, now, file)) {
        Label_zapisano->SetCaption("");
        // The advice is drawn from the error itself, so WritePdf's code has to reach this point
        // unchanged.
        TellProblem(ReportText("save_failed", {file.string()}) + "\n" + SavedFileAdvice(e));
        return;
    }
    Label_zapisano->SetCaption(ReportText("saved", {file.string()}));
}

std::string TForm_raport::PrintHeading() const {
    if (class_) return ReportText("class_title", {class_->name});
    // Without any child there is no name to give, so the heading falls back to a general text.
    return shown_ < children_.size() ? ReportText("title", {children_[shown_].name}) : ReportText("button");
}

void TForm_raport::Print() {
    if (PageCount() == 0) return;
    std::vector<ChildReport> printed = Printed();
    const int64_t now = NowMs();
    // Laid out on the queue's own paper: a Letter printer gets a Letter page.
    printing_.Run({AskPrinter, TellProblem, ServiceLimit, Label_zapisano},
                  [cls = class_, printed, now](const PrintMedia& media, const std::string& pdf) {
                      // The lambda works on its own copies of the class, the reports and the time,
                      // so the job does not depend on what the form shows later.
                      const Paper paper{media.widthMm, media.heightMm};
                      // An error_code is true on failure, so the ! turns it into true for a PDF
                      // that was written.
                      return !(cls ? WriteClassReportPdf(*cls, printed, now, pdf, paper) : WriteReportPdf(printed, now, pdf, paper));
                  });
}

void TForm_raport::FormKeyDown(SDL_Keycode key) {
    // While the print service is waited for, Escape stops waiting and nothing else starts.
    if (printing_.Waiting()) {
        if (key == SDLK_ESCAPE) printing_.StopWaiting();
        return;
    }
    switch (key) {
        case SDLK_ESCAPE: Close(); break;
        case SDLK_LEFT:
        case SDLK_PAGEUP:
            // OnClick is called directly, which passes by the button's disabled state, so it is
            // tested here; with a single page the keys do nothing.
            if (Btn_poprzednie->Enabled()) Btn_poprzednie->OnClick();
            break;
        case SDLK_RIGHT:
        case SDLK_PAGEDOWN:
            if (Btn_nastepne->Enabled()) Btn_nastepne->OnClick();
            break;
        case SDLK_p: Print(); break;
        default: break;
    }
}

}  // namespace numi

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
constexpr int kBarY = 552, kBarH = 42;

int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

void ReportView::SetReport(const ChildReport* report) {
    report_ = report;
    Invalidate();
}

void ReportView::Paint(cairo_t* cr) {
    if (report_) DrawReport(cr, {0, 0, double(Width()), double(Height())}, *report_);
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
    Btn_poprzednie = button("Btn_poprzednie", {6, kBarY, 150, kBarH}, [this] { ShowChild(shown_ + reports_.size() - 1); });
    Btn_nastepne = button("Btn_nastepne", {160, kBarY, 150, kBarH}, [this] { ShowChild(shown_ + 1); });
    Label_zapisz = Add<Label>("Label_zapisz", Rect{318, kBarY, 92, kBarH});
    Label_zapisz->SetFont(kCaptionFont);
    Label_zapisz->SetTransparent(true);
    Label_zapisz->SetWordWrap(true);
    Btn_dom = button("Btn_dom", {412, kBarY, 94, kBarH}, [this] { SaveIn(FindFolders().home); });
    Btn_dokumenty = button("Btn_dokumenty", {508, kBarY, 94, kBarH}, [this] { SaveIn(FindFolders().documents); });
    Btn_pulpit = button("Btn_pulpit", {604, kBarY, 94, kBarH}, [this] { SaveIn(FindFolders().desktop); });
    Btn_drukuj = button("Btn_drukuj", {704, kBarY, 90, kBarH}, [this] { Print(); });

    PrintDialog = new TPrintDialog();
    AskPrinter = [this](const PrintQueues& queues) { return PrintDialog->Ask(queues); };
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
    // Read afresh at each showing: the child may have played since.
    children_.clear();
    reports_.clear();
    shown_ = 0;
    now_ = NowMs();
    if (ProgressKeeper* keeper = Services().Progress.get()) {
        children_ = keeper->Children();
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i].id == keeper->CurrentChild()) shown_ = i;
    }
    reports_.resize(children_.size());
    Btn_poprzednie->SetEnabled(reports_.size() > 1);
    Btn_nastepne->SetEnabled(reports_.size() > 1);
    // Only folders that are there can be chosen.
    SaveFolders folders = FindFolders();
    Btn_dom->SetEnabled(!folders.home.empty());
    Btn_dokumenty->SetEnabled(!folders.documents.empty());
    Btn_pulpit->SetEnabled(!folders.desktop.empty());
    ShowChild(shown_);
}

const ChildReport& TForm_raport::ReportOf(size_t index) {
    std::optional<ChildReport>& report = reports_.at(index);
    if (!report) {
        ReportScope scope{now_, known_};
        auto* store = dynamic_cast<ProgressStore*>(Services().Progress.get());
        report = BuildChildReport(children_[index], store ? ReadChildHistory(store->Db(), children_[index].id) : std::vector<ReportRun>{},
                                  scope);
    }
    return *report;
}

void TForm_raport::ShowChild(size_t index) {
    if (reports_.empty()) {
        Widok->SetReport(nullptr);
        return;
    }
    shown_ = index % reports_.size();
    Widok->SetReport(&ReportOf(shown_));
    Label_zapisano->SetCaption("");
}

void TForm_raport::SaveIn(const std::filesystem::path& folder) {
    if (reports_.empty() || folder.empty()) return;
    const int64_t now = NowMs();
    std::vector<ChildReport> one{ReportOf(shown_)};
    // The child and the day name the file: saved again the same day, it replaces itself.
    std::filesystem::path file = folder / ReportFileName(one, now);
    if (std::error_code e = WriteReportPdf(one, now, file)) {
        Label_zapisano->SetCaption("");
        TellProblem(ReportText("save_failed", {file.string()}) + "\n" + SavedFileAdvice(e));
        return;
    }
    Label_zapisano->SetCaption(ReportText("saved", {file.string()}));
}

void TForm_raport::Print() {
    if (reports_.empty()) return;
    std::vector<ChildReport> one{ReportOf(shown_)};
    const int64_t now = NowMs();
    // Laid out on the queue's own paper: a Letter printer gets a Letter page.
    printing_.Run({AskPrinter, TellProblem, ServiceLimit, Label_zapisano}, [one, now](const PrintMedia& media, const std::string& pdf) {
        return !WriteReportPdf(one, now, pdf, Paper{media.widthMm, media.heightMm});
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

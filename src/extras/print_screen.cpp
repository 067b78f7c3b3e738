/*
 * Builds the screen that shows a ready table sheet or, in its place, a worksheet maker, and that
 * prints either one or saves a worksheet as a PDF. In the maker each control writes its choice
 * into spec_, and Rebuild turns spec_ into the captions, the sheet's code, pages_ and the preview.
 * Saving writes those same pages_, while printing lays the sheet out anew for the paper of the
 * chosen queue. Which of the two modes is on is kept only as the visibility of Panel_karty, so
 * ShowMode must be the one place that changes it. Both modes print through the one PrintJob, and
 * keys are held back while it waits.
 */
#include "extras/print_screen.h"

#include <cairo-pdf.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "formats/metafile.h"
#include "platform/install_places.h"
#include "platform/files.h"
#include "services/language_catalogue.h"
#include "services/shared_state.h"
#include "toolkit/application.h"
#include "toolkit/drawing.h"
#include "toolkit/message_box.h"

namespace numi {
namespace {

const Color kBackground{44, 29, 111};
const Color kLight{234, 234, 234};
const Font kTopicFont{"Tahoma", 28, false, kLight};
// The worksheet maker: a column of controls on the left, the first page on the right.
const Font kKindFont{"Tahoma", 16, true, colors::White};
const Font kChosenKindFont{"Tahoma", 16, true, colors::Yellow};
const Font kCaptionFont{"Tahoma", 20, false, kLight};
const Font kValueFont{"Tahoma", 22, true, colors::Black};
const Font kButtonFont{"Tahoma", 18, true, colors::White};
const Font kNoteFont{"Tahoma", 14, false, kLight};
const Font kCodeFont{"Tahoma", 16, false, colors::Silver};
constexpr Rect kMakerPlace{0, 50, 440, 490};
constexpr Rect kPreviewPlace{446, 52, 340, 481};  // A4's proportions
// The pitch is the button's size plus a gap: 208 + 5 across and 36 + 4 down. Five rows end at 6 +
// 4 * 40 + 36 = 202, above the range row at 216; a sixth would run from 206 to 242 and cover it,
// so more than ten kinds need a new layout.
constexpr int kKindColumns = 2, kKindX = 10, kKindY = 6, kKindW = 208, kKindH = 36, kKindPitchX = 213, kKindPitchY = 40;
// Heights inside Panel_karty, not on the form. The save buttons stand 32 below kSaveY and are 40
// high, so they end at 478 of the panel's 490.
constexpr int kRangeY = 216, kCountY = 262, kKeyY = 310, kNewY = 350, kSaveY = 406;
constexpr int kCaptionX = 10, kValueX = 165, kSpinnerX = 247, kZeroX = 285;
constexpr const char* kSheetFile = "tabliczka.numi";
constexpr double kMarginDevicePixels = 20;
constexpr double kPointsPerInch = 72, kMmPerInch = 25.4;

uint32_t ClockSeed() {
    // Short enough to read off the sheet's foot and type again.
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The remainder is 0 to 99998, so the seed is 1 to 99999 and never 0, which ChooseKind takes
    // to mean that no seed has been drawn yet.
    return uint32_t(std::chrono::duration_cast<std::chrono::microseconds>(now).count() % 99999 + 1);
}

}  // namespace

// Keeps the bare pointer and owns nothing: whoever replaces the pages must hand over the new ones
// before the next paint. Null is allowed and leaves a blank sheet.
void SheetPreview::SetPages(const SheetPages* pages) {
    pages_ = pages;
    Invalidate();
}

void SheetPreview::Paint(cairo_t* cr) {
    FillRect(cr, 0, 0, Width(), Height(), colors::White);
    if (!pages_) return;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, Width(), Height());
    cairo_clip(cr);
    // The width alone sets the scale, since Draw works in millimetres: paper 210 mm wide on a
    // control 340 pixels wide gives about 1.62 pixels per mm. A page too tall for the control at
    // that scale is cut by the clip above.
    double scale = Width() / pages_->GetPaper().widthMm;
    cairo_scale(cr, scale, scale);
    pages_->Draw(cr, 0);
    cairo_restore(cr);
}

// Turns the upright paper on its side, so the paper's height becomes the page's width. A4 at 300
// dpi with 5 mm margins all round is 3507.87 by 2480.31 pixels with margins of 59.06; the edges
// become 60 and 3448 across, 60 and 2421 down, and the result is {60, 60, 3388, 2361}.
Rect SheetRectangle(const PrintMedia& media) {
    const double dotsPerMm = media.dpi / kMmPerInch;
    // The margins are given for the paper upright; the service may turn the landscape page
    // either way onto it, so each side of the sheet keeps clear of the wider of the two margins
    // it could meet.
    const double across = std::max(media.topMm, media.bottomMm) * dotsPerMm;
    const double down = std::max(media.leftMm, media.rightMm) * dotsPerMm;
    const double width = media.heightMm * dotsPerMm, height = media.widthMm * dotsPerMm;
    // Whole pixels inside the area; a millionth's rounding of the arithmetic moves no edge.
    auto in = [](double v) { return int(std::ceil(v - 1e-6)); };
    // Letter's long side at 300 dpi is 3300 pixels; should the arithmetic yield 3299.9999999, the
    // added millionth still gives 3300 and not 3299.
    auto out = [](double v) { return int(std::floor(v + 1e-6)); };
    const int left = in(std::max(kMarginDevicePixels, across)), top = in(std::max(kMarginDevicePixels, down));
    const int right = out(width - across), bottom = out(height - down);
    return Rect{left, top, right - left, bottom - top};
}

bool RenderSheetPdf(const Metafile& sheet, const PrintMedia& media, const std::filesystem::path& pdf) {
    // Landscape: the long side across.
    const double widthIn = media.heightMm / kMmPerInch, heightIn = media.widthMm / kMmPerInch;
    // Cairo measures a PDF page in points, so A4 comes out as about 841.9 by 595.3. A failed
    // create still returns a surface object, never null, which is why the status is asked and the
    // surface destroyed on that path too.
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), widthIn * kPointsPerInch, heightIn * kPointsPerInch);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "numi");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "numi");
    cairo_t* cr = cairo_create(surface);
    // Work in the printer's device pixels, as the page rectangle is given in them.
    cairo_scale(cr, kPointsPerInch / media.dpi, kPointsPerInch / media.dpi);
    // This must be the same media that set the scale above. At 300 dpi one unit is 0.24 points, so
    // a rectangle 3388 pixels wide covers about 813 points of the page.
    const Rect page = SheetRectangle(media);
    sheet.Draw(cr, page.x, page.y, page.w, page.h);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes out what is left of the file, so an error such as a full disk may show in
    // the status only after this call. The status must also be read before the surface is
    // destroyed.
    cairo_surface_finish(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

TfrmDrukuj::TfrmDrukuj(std::vector<WorksheetKind> kinds) : Form("frmDrukuj"), kinds_(std::move(kinds)) {
    SetColor(kBackground);
    lblTopic = Add<Label>("lblTopic", Rect{58, 6, 673, 38});
    lblTopic->SetFont(kTopicFont);
    lblTopic->SetAlignment(Align::Center);
    lblTopic->SetTransparent(true);
    Image1 = Add<Image>("Image1", Rect{6, 57, 785, 466});
    Image1->SetStretch(true);
    std::filesystem::path sheetPath = Services().ResourcePath(kSheetFile);
    Image1->LoadPicture(sheetPath);
    // The picture is read a second time as a Metafile, which is what gets printed; Image1 only
    // shows it. If the file cannot be read, sheet_ stays null and btnDrukujClick prints nothing in
    // table mode.
    if (std::optional<std::string> bytes = ReadFileBytes(sheetPath, FileKind::Picture))
        sheet_ = std::make_shared<const Metafile>(Metafile::Parse(*bytes));
    btnDrukuj = Add<SpeedButton>("btnDrukuj", Rect{737, 534, 54, 53});
    btnDrukuj->LoadGlyph(Services().ResourcePath("przycisk_drukuj.numi"));
    btnDrukuj->SetCursor(CursorKind::Hand);
    btnDrukuj->OnClick = [this] { btnDrukujClick(); };
    Btn_wyjscie = Add<SpeedButton>("Btn_wyjscie", Rect{0, 0, 49, 49});
    Btn_wyjscie->LoadGlyph(Services().ResourcePath("wyjscie.numi"));
    Btn_wyjscie->OnClick = [this] { Close(); };

    PrintDialog = new TPrintDialog();
    // The heading is worked out when the dialog is asked, not here, so it names what is being
    // printed at that moment.
    AskPrinter = [this](const PrintQueues& queues) { return PrintDialog->Ask(queues, PrintHeading()); };
    TellProblem = [](const std::string& text) { ShowMessageBox(text, "numi", MessageIcon::Warning); };
    FindFolders = [] { return FindSaveFolders(ReadUserEnvironment()); };
    NewSeed = ClockSeed;
    BuildWorksheetMaker();
}

// Makes all the maker's controls even when there are no kinds, because FormShow and ShowMode use
// them without a null test. Btn_karty, Label_zapisano and Podglad are put on the form rather than
// in Panel_karty, so hiding the panel does not hide them; Label_zapisano also serves as the print
// job's note in both modes.
void TfrmDrukuj::BuildWorksheetMaker() {
    Btn_karty = Add<SpeedButton>("Btn_karty", Rect{6, 542, 236, 46});
    Btn_karty->SetFont(kButtonFont);
    Btn_karty->SetCursor(CursorKind::Hand);
    Btn_karty->OnClick = [this] { Btn_kartyClick(); };
    Btn_karty->SetVisible(!kinds_.empty());
    Label_zapisano = Add<Label>("Label_zapisano", Rect{250, 540, 480, 52});
    Label_zapisano->SetFont(kNoteFont);
    Label_zapisano->SetTransparent(true);
    Label_zapisano->SetWordWrap(true);
    Podglad = Add<SheetPreview>("Podglad", kPreviewPlace);
    Panel_karty = Add<Panel>("Panel_karty", kMakerPlace);
    Panel_karty->SetColor(kBackground);
    Panel_karty->SetBevel(Panel::BevelKind::None);

    auto label = [this](const std::string& name, Rect r, const Font& f) {
        Label* l = Panel_karty->Add<Label>(name, r);
        l->SetFont(f);
        l->SetTransparent(true);
        return l;
    };
    auto button = [this](const std::string& name, Rect r, const Font& f) {
        SpeedButton* b = Panel_karty->Add<SpeedButton>(name, r);
        b->SetFont(f);
        b->SetCursor(CursorKind::Hand);
        return b;
    };
    for (size_t i = 0; i < kinds_.size(); ++i) {
        // Fills the grid row by row: i = 3 gives column 1 and row 1, so Btn_rodzaj4 stands at x =
        // 223, y = 46. The buttons keep the order of kinds_, so one index serves both lists.
        int column = int(i) % kKindColumns, row = int(i) / kKindColumns;
        SpeedButton* b = button("Btn_rodzaj" + std::to_string(i + 1),
                                {kKindX + column * kKindPitchX, kKindY + row * kKindPitchY, kKindW, kKindH}, kKindFont);
        b->OnClick = [this, i] { ChooseKind(i); };
        Btn_rodzaj.push_back(b);
    }
    // A number with its spinner, as the launcher shows a range.
    auto numberRow = [&](const char* caption, const char* value, const char* spinner, int y, Label*& captionLabel,
                         Label*& valueLabel, UpDown*& upDown) {
        // The last three parameters are references to the class's own pointers, so each call fills
        // in the members for its row.
        captionLabel = label(caption, {kCaptionX, y + 6, kValueX - kCaptionX - 6, 28}, kCaptionFont);
        valueLabel = Panel_karty->Add<Label>(value, Rect{kValueX, y, kSpinnerX - kValueX - 2, 38});
        valueLabel->SetFont(kValueFont);
        valueLabel->SetColor(colors::White);
        valueLabel->SetAlignment(Align::Center);
        valueLabel->SetVerticalCenter(true);
        upDown = Panel_karty->Add<UpDown>(spinner, Rect{kSpinnerX, y, 17, 38});
        upDown->SetCursor(CursorKind::Hand);
    };
    numberRow("Label_zakres", "Label_zakres_wartosc", "Suwak_zakres", kRangeY, Label_zakres, Label_zakres_wartosc, Suwak_zakres);
    numberRow("Label_pytania", "Label_liczba_pytan", "Suwak_pytania", kCountY, Label_pytania, Label_liczba_pytan,
              Suwak_pytania);
    // The handlers may ask for a value past the limit, as SetRange and SetCount clamp it.
    Suwak_zakres->OnUp = [this] { SetRange(spec_.range + 1); };
    Suwak_zakres->OnDown = [this] { SetRange(spec_.range - 1); };
    Suwak_pytania->OnUp = [this] { SetCount(spec_.count + kQuestionStep); };
    Suwak_pytania->OnDown = [this] { SetCount(spec_.count - kQuestionStep); };
    Check_zero = Panel_karty->Add<CheckBox>("Check_zero", Rect{kZeroX, kRangeY + 5, 70, 28});
    Check_klucz = Panel_karty->Add<CheckBox>("Check_klucz", Rect{kCaptionX, kKeyY, 420, 28});
    for (CheckBox* c : {Check_zero, Check_klucz}) {
        c->SetFont(kCaptionFont);
        c->SetColor(kBackground);
        c->SetCursor(CursorKind::Hand);
    }
    Check_zero->SetCaption("0");
    Check_zero->OnChange = [this] {
        spec_.zero = Check_zero->Checked();
        Rebuild();
    };
    Check_klucz->OnChange = [this] {
        spec_.key = Check_klucz->Checked();
        Rebuild();
    };
    Btn_nowa = button("Btn_nowa", {kCaptionX, kNewY, 200, 40}, kButtonFont);
    Btn_nowa->OnClick = [this] {
        spec_.seed = NewSeed();
        Rebuild();
    };
    Label_kod = label("Label_kod", {220, kNewY + 10, 216, 24}, kCodeFont);
    Label_zapisz = label("Label_zapisz", {kCaptionX, kSaveY, 420, 26}, kCaptionFont);
    Btn_dom = button("Btn_dom", {kCaptionX, kSaveY + 32, 136, 40}, kButtonFont);
    Btn_dokumenty = button("Btn_dokumenty", {kCaptionX + 142, kSaveY + 32, 136, 40}, kButtonFont);
    Btn_pulpit = button("Btn_pulpit", {kCaptionX + 284, kSaveY + 32, 136, 40}, kButtonFont);
    // The folders are looked up again at the click, as they may have changed since ShowMode
    // enabled the buttons; an empty path makes SaveIn do nothing.
    Btn_dom->OnClick = [this] { SaveIn(FindFolders().home); };
    Btn_dokumenty->OnClick = [this] { SaveIn(FindFolders().documents); };
    Btn_pulpit->OnClick = [this] { SaveIn(FindFolders().desktop); };
    ShowMode(false);
}

// PrintDialog is made with plain new and not through Add, so it is deleted here.
TfrmDrukuj::~TfrmDrukuj() { delete PrintDialog; }

// Sets the captions at each showing, so they follow the language catalogue as it is then. Choosing
// the current kind again at the end takes range and zero from its preset afresh, while the count,
// the answer page and the seed stay as they were left.
void TfrmDrukuj::FormShow() {
    lblTopic->SetCaption(Services().Text("mnu", "mnu10"));
    ShowMode(false);  // each showing starts on the table sheet
    for (size_t i = 0; i < kinds_.size(); ++i) Btn_rodzaj[i]->SetCaption(Message(kinds_[i].captionKey));
    Label_zakres->SetCaption(Message("sheet3"));
    Label_pytania->SetCaption(Message("sheet4"));
    Check_klucz->SetCaption(Message("sheet5"));
    Btn_nowa->SetCaption(Message("sheet6"));
    Label_zapisz->SetCaption(Message("sheet7"));
    Btn_dom->SetCaption(Message("sheet8"));
    Btn_dokumenty->SetCaption(Message("sheet9"));
    Btn_pulpit->SetCaption(Message("sheet10"));
    // The launcher's settings may have changed since the last showing.
    if (!kinds_.empty()) ChooseKind(kind_);
}

// Switches the mode and clears the note of the last save. The folder buttons are brought up to
// date only on entering the maker, since they are hidden otherwise.
void TfrmDrukuj::ShowMode(bool worksheets) {
    Image1->SetVisible(!worksheets);
    Panel_karty->SetVisible(worksheets);
    Podglad->SetVisible(worksheets);
    Label_zapisano->SetCaption("");
    Btn_karty->SetCaption(Message(worksheets ? "sheet2" : "sheet1"));
    if (!worksheets) return;
    // Only folders that are there can be chosen.
    SaveFolders folders = FindFolders();
    Btn_dom->SetEnabled(!folders.home.empty());
    Btn_dokumenty->SetEnabled(!folders.documents.empty());
    Btn_pulpit->SetEnabled(!folders.desktop.empty());
}

// The test of kinds_ matters for the W key, which gets here even when Btn_karty is hidden; without
// kinds the screen stays on the table sheet.
void TfrmDrukuj::Btn_kartyClick() { ShowMode(!MakingWorksheets() && !kinds_.empty()); }

// Makes the kind current and fits spec_ to it, then builds the sheet once. An index past the end
// is ignored, which lets the Down key ask for kind_ + 1 without a test of its own.
void TfrmDrukuj::ChooseKind(size_t index) {
    if (index >= kinds_.size()) return;
    kind_ = index;
    const WorksheetKind& kind = kinds_[index];
    for (size_t i = 0; i < Btn_rodzaj.size(); ++i) Btn_rodzaj[i]->SetFont(i == index ? kChosenKindFont : kKindFont);
    SheetPreset preset = kind.preset ? kind.preset() : SheetPreset{kind.minRange, false};
    spec_.kind = kind.name;
    // The preset may lie outside what this kind allows: 100 for a kind of 10 to 50 becomes 50. A
    // kind without a preset starts at its smallest range with zero off.
    spec_.range = std::clamp(preset.range, kind.minRange, kind.maxRange);
    spec_.zero = kind.zeroSwitch && preset.zero;
    if (spec_.seed == 0) spec_.seed = NewSeed();
    spec_.count = std::clamp(spec_.count, kMinSheetQuestions, kMaxSheetQuestions);
    Check_zero->SetEnabled(kind.zeroSwitch);
    Suwak_zakres->SetEnabled(kind.minRange != kind.maxRange);
    {
        // The box shows the kind's switch; the sheet is made once, below.
        bool zero = spec_.zero;
        // Setting the box can run its OnChange, which calls Rebuild; while choosing_ is set
        // Rebuild returns at once, so no sheet is made and thrown away.
        choosing_ = true;
        Check_zero->SetChecked(zero);
        choosing_ = false;
    }
    Rebuild();
}

void TfrmDrukuj::SetRange(int range) {
    // Without kinds the index below would reach into an empty vector. Otherwise kind_ is always
    // valid, as ChooseKind sets it only after its bounds test.
    if (kinds_.empty()) return;
    const WorksheetKind& kind = kinds_[kind_];
    spec_.range = std::clamp(range, kind.minRange, kind.maxRange);
    Rebuild();
}

void TfrmDrukuj::SetCount(int count) {
    spec_.count = std::clamp(count, kMinSheetQuestions, kMaxSheetQuestions);
    Rebuild();
}

// Makes the questions anew from spec_ on each call, so MakeWorksheet has to give the same
// questions for the same spec_, or the printed sheet would differ from the preview. Callers must
// make sure that kinds_ is not empty.
std::unique_ptr<SheetPages> TfrmDrukuj::PagesOn(const Paper& paper) const {
    const WorksheetKind& kind = kinds_[kind_];
    return std::make_unique<SheetPages>(MakeWorksheet(kind, spec_), SheetTextsFor(kind, spec_, Message),
                                        [](int n) { return Picture::LoadOrPlaceholder(Services().DataPath(std::to_string(n) + ".numi")); },
                                        paper);
}

void TfrmDrukuj::Rebuild() {
    // An empty spec_.kind means that no kind has been chosen yet, so there is nothing to make a
    // sheet from.
    if (kinds_.empty() || spec_.kind.empty() || choosing_) return;
    Label_zakres_wartosc->SetCaption(RangeCaption(kinds_[kind_], spec_.range));
    Label_liczba_pytan->SetCaption(std::to_string(spec_.count));
    Label_kod->SetCaption(WorksheetCode(spec_));
    // The assignment frees the old pages while the preview still points to them, so SetPages has
    // to follow before anything paints.
    pages_ = PagesOn(Paper{});
    Podglad->SetPages(pages_.get());
}

void TfrmDrukuj::SaveIn(const std::filesystem::path& folder) {
    if (!pages_ || folder.empty()) return;
    // The code names the file: the same sheet saved again replaces itself, another never does.
    std::filesystem::path file = folder / ("numi-" + WorksheetCode(spec_) + (spec_.key ? "-key" : "") + ".pdf");
    // An error_code counts as true when it holds an error. The note is then cleared, so that an
    // earlier success does not stand beside the new problem.
    if (std::error_code e = WriteSheetPdf(*pages_, file)) {
        Label_zapisano->SetCaption("");
        TellProblem(Message("sheet12", {file.string()}) + "\n" + SavedFileAdvice(e));
        return;
    }
    Label_zapisano->SetCaption(Message("sheet11", {file.string()}));
}

void TfrmDrukuj::FormKeyDown(SDL_Keycode key) {
    // While the print service is waited for, Escape stops waiting and nothing else starts.
    if (printing_.Waiting()) {
        if (key == SDLK_ESCAPE) printing_.StopWaiting();
        return;
    }
    if (key == SDLK_ESCAPE) Close();
    if (key == SDLK_w) Btn_kartyClick();
    if (key == SDLK_p) btnDrukujClick();
    // Asked after W has had its effect, so this sees the new mode; W has no case below and so acts
    // once.
    if (!MakingWorksheets()) return;
    // The maker by the keys as well: kind, range, count, zero, answer page, a new sheet, saving.
    switch (key) {
        case SDLK_UP:
            // kind_ is unsigned, and 0 - 1 would wrap round to a huge index.
            if (kind_ > 0) ChooseKind(kind_ - 1);
            break;
        case SDLK_DOWN: ChooseKind(kind_ + 1); break;
        // Calls the handler itself, even if the spinner is disabled; for a kind with a single
        // range the clamp in SetRange keeps the value.
        case SDLK_LEFT: Suwak_zakres->OnDown(); break;
        case SDLK_RIGHT: Suwak_zakres->OnUp(); break;
        case SDLK_PAGEUP: Suwak_pytania->OnUp(); break;
        case SDLK_PAGEDOWN: Suwak_pytania->OnDown(); break;
        case SDLK_z:
            // The box's handler writes straight into spec_.zero, so without this test the key
            // could turn zero on for a kind that has no such switch.
            if (Check_zero->EnabledWithParents()) Check_zero->SetChecked(!Check_zero->Checked());
            break;
        case SDLK_k: Check_klucz->SetChecked(!Check_klucz->Checked()); break;
        case SDLK_n: Btn_nowa->OnClick(); break;
        case SDLK_s: Btn_dom->OnClick(); break;
        default: break;
    }
}

void TfrmDrukuj::btnDrukujClick() {
    if (MakingWorksheets()) {
        // On the queue's own paper: a Letter printer gets the sheet laid out on Letter.
        PrintThroughDialog([this](const PrintMedia& media, const std::string& pdf) {
            // WriteSheetPdf returns an error code, and the negation turns no error into the true
            // that render must give for success.
            return !WriteSheetPdf(*PagesOn(Paper{media.widthMm, media.heightMm}), pdf);
        });
        return;
    }
    if (!sheet_) return;
    PrintThroughDialog([this](const PrintMedia& media, const std::string& pdf) { return RenderSheetPdf(*sheet_, media, pdf); });
}

std::string TfrmDrukuj::PrintHeading() const {
    return MakingWorksheets() && pages_ ? pages_->Texts().title : Message("print1");
}

void TfrmDrukuj::PrintThroughDialog(const std::function<bool(const PrintMedia&, const std::string& pdf)>& render) {
    // PrintHands is filled by position, so this order must match its fields. The hands are taken
    // at each print, so a replaced one counts from the next print on.
    printing_.Run({AskPrinter, TellProblem, ServiceLimit, Label_zapisano}, render);
}

}  // namespace numi

#include "extras/print_screen.h"

#include <cairo-pdf.h>
#include <unistd.h>

#include <cstdlib>

#include "formats/metafile.h"
#include "platform/files.h"
#include "services/language_catalogue.h"
#include "services/shared_state.h"
#include "toolkit/message_box.h"

namespace numi {
namespace {

const Color kBackground{44, 29, 111};
const Font kTopicFont{"Tahoma", 28, false, Color{234, 234, 234}};
constexpr const char* kSheetFile = "tabliczka.numi";
constexpr double kMarginDevicePixels = 20;
constexpr double kPointsPerInch = 72, kMmPerInch = 25.4;

std::string ProblemText(const PrintResult& r) {
    switch (r.status) {
        case PrintStatus::NoService: return Message("error10");
        case PrintStatus::NoQueue: return Message("error11");
        case PrintStatus::Rejected: return Message("error12", {r.detail});
        case PrintStatus::Ok: break;
    }
    return {};
}

}  // namespace

bool RenderSheetPdf(const Metafile& sheet, const PrintMedia& media, const std::filesystem::path& pdf) {
    // Landscape: the long side across.
    const double widthIn = media.heightMm / kMmPerInch, heightIn = media.widthMm / kMmPerInch;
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
    const double right = widthIn * media.dpi, bottom = heightIn * media.dpi;
    sheet.Draw(cr, kMarginDevicePixels, kMarginDevicePixels, right - kMarginDevicePixels, bottom - kMarginDevicePixels);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

TfrmDrukuj::TfrmDrukuj() : Form("frmDrukuj") {
    SetColor(kBackground);
    lblTopic = Add<Label>("lblTopic", Rect{58, 6, 673, 38});
    lblTopic->SetFont(kTopicFont);
    lblTopic->SetAlignment(Align::Center);
    lblTopic->SetTransparent(true);
    Image1 = Add<Image>("Image1", Rect{6, 57, 785, 466});
    Image1->SetStretch(true);
    std::filesystem::path sheetPath = Services().ResourcePath(kSheetFile);
    Image1->LoadPicture(sheetPath);
    if (std::optional<std::string> bytes = ReadFileBytes(sheetPath))
        sheet_ = std::make_shared<const Metafile>(Metafile::Parse(*bytes));
    btnDrukuj = Add<SpeedButton>("btnDrukuj", Rect{737, 534, 54, 53});
    btnDrukuj->LoadGlyph(Services().ResourcePath("przycisk_drukuj.numi"));
    btnDrukuj->SetCursor(CursorKind::Hand);
    btnDrukuj->OnClick = [this] { btnDrukujClick(); };
    Btn_wyjscie = Add<SpeedButton>("Btn_wyjscie", Rect{0, 0, 49, 49});
    Btn_wyjscie->LoadGlyph(Services().ResourcePath("wyjscie.numi"));
    Btn_wyjscie->OnClick = [this] { Close(); };

    PrintDialog = new TPrintDialog();
    AskPrinter = [this](const PrintQueues& queues) {
        PrintDialog->Prepare(queues);
        PrintDialog->ShowModal();
        return PrintDialog->Result();
    };
    TellProblem = [](const std::string& text) { ShowMessageBox(text, "numi", MessageIcon::Warning); };
}

TfrmDrukuj::~TfrmDrukuj() { delete PrintDialog; }

void TfrmDrukuj::FormShow() { lblTopic->SetCaption(Services().Text("mnu", "mnu10")); }

void TfrmDrukuj::FormKeyDown(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) Close();
}

void TfrmDrukuj::btnDrukujClick() {
    PrintQueues queues = ListPrintQueues();
    if (queues.status != PrintStatus::Ok) {
        TellProblem(ProblemText({queues.status, 0, {}}));
        return;
    }
    std::optional<PrintChoice> choice = AskPrinter(queues);
    if (!choice || !sheet_) return;
    PrintMedia media = QueueMedia(choice->queue);
    if (media.status != PrintStatus::Ok) {
        TellProblem(ProblemText({media.status, 0, {}}));
        return;
    }
    // The page goes to the service as a file; it is gone again once the service has read it.
    std::string pdf = (std::filesystem::temp_directory_path() / "numi-print-XXXXXX").string();
    int fd = mkstemp(pdf.data());
    if (fd < 0) {
        TellProblem(Message("error12", {"no temporary file"}));
        return;
    }
    close(fd);
    PrintResult result{PrintStatus::Rejected, 0, "the page could not be drawn"};
    if (RenderSheetPdf(*sheet_, media, pdf)) result = SubmitPdf(choice->queue, pdf, "numi", choice->copies);
    std::error_code ignored;
    std::filesystem::remove(pdf, ignored);
    if (result.status != PrintStatus::Ok) TellProblem(ProblemText(result));
}

}  // namespace numi

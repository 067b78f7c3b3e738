#include "extras/help_viewer.h"

#include "formats/rtf_reader.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "services/shared_state.h"
#include "toolkit/application.h"
#include "toolkit/drawing.h"

namespace numi {

namespace {

constexpr Color kDesignBackground{44, 29, 111};
constexpr Color kCaptionColour{234, 234, 234};
// What body text needs to be read (the web's accessibility guidelines).
constexpr double kCaptionContrast = 4.5;
// The picture's bottom-right pixel names the page's colour.
constexpr Point kColourPixel{289, 464};
constexpr int kButtonY = 544;
constexpr int kButtonSize = 49;

// The pixel of a picture as drawn into the picture's box (the box is 290 x 465; a picture of
// another size is shown from its top-left corner, so the pixel may lie outside it).
std::optional<Color> PixelAt(const Picture& picture, Point p) {
    cairo_surface_t* s = picture.Surface();
    if (!s || p.x >= picture.Width() || p.y >= picture.Height()) return std::nullopt;
    cairo_surface_flush(s);
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32 && cairo_image_surface_get_format(s) != CAIRO_FORMAT_RGB24)
        return std::nullopt;
    const unsigned char* row = cairo_image_surface_get_data(s) + p.y * cairo_image_surface_get_stride(s);
    uint32_t px = reinterpret_cast<const uint32_t*>(row)[p.x];
    return Color{static_cast<uint8_t>(px >> 16), static_cast<uint8_t>(px >> 8), static_cast<uint8_t>(px)};
}

}  // namespace

TForm_pomoc::TForm_pomoc() : Form("Form_pomoc") {
    SetColor(kDesignBackground);
    lblTopic = Add<Label>("lblTopic", Rect{58, 6, 673, 38});
    lblTopic->SetFont(Font{"Tahoma", 28, false, kCaptionColour});
    lblTopic->SetAlignment(Align::Center);
    lblTopic->SetTransparent(true);
    lblStrona = Add<Label>("lblStrona", Rect{740, 13, 47, 24});
    lblStrona->SetFont(Font{"Tahoma", 19, false, kCaptionColour});
    lblStrona->SetAlignment(Align::Right);
    lblStrona->SetTransparent(true);
    imgPomoc = Add<Image>("imgPomoc", Rect{9, 64, 290, 465});
    RichEdtPomoc = Add<RichText>("RichEdtPomoc", Rect{312, 64, 472, 521});
    RichEdtPomoc->SetColor(kDesignBackground);

    const struct {
        const char* name;
        const char* glyph;
        SpeedButton** out;
        void (TForm_pomoc::*move)();
    } buttons[] = {
        {"btnPoczatek", "pomoc_poczatek.numi", &btnPoczatek, &TForm_pomoc::First},
        {"btnPoprzednia", "pomoc_poprzednia.numi", &btnPoprzednia, &TForm_pomoc::Previous},
        {"btnNastepna", "pomoc_nastepna.numi", &btnNastepna, &TForm_pomoc::Next},
        {"btnKoniec", "pomoc_koniec.numi", &btnKoniec, &TForm_pomoc::Last},
    };
    int x = 44;
    for (const auto& b : buttons) {
        SpeedButton* button = Add<SpeedButton>(b.name, Rect{x, kButtonY, kButtonSize, kButtonSize});
        button->LoadGlyph(Services().ResourcePath(b.glyph));
        button->SetCursor(CursorKind::Hand);
        button->OnClick = [this, move = b.move] { (this->*move)(); };
        *b.out = button;
        x += 48;
    }
    Btn_wyjscie = Add<SpeedButton>("Btn_wyjscie", Rect{0, 0, kButtonSize, kButtonSize});
    Btn_wyjscie->LoadGlyph(Services().ResourcePath("wyjscie.numi"));
    Btn_wyjscie->OnClick = [this] { Close(); };
}

void TForm_pomoc::FormShow() {
    lblTopic->SetCaption(Services().Text("mnu", "mnu9"));
    ShowHelpPage(1);
}

void TForm_pomoc::ShowHelpPage(int n) {
    currentPage_ = n;
    lblStrona->SetCaption(std::to_string(n) + "/" + std::to_string(kPages));
    if (Application::Exists()) Application::Get().ProcessMessages();

    const std::string number = std::to_string(n);
    // A page that is missing or damaged says so in the page's place; the book stays usable.
    std::filesystem::path textFile = ResolveNoCase(Services().LanguageDir, "hlpd" + number + ".rtf");
    FileRead read = ReadFileOfKind(textFile, FileKind::HelpPage);
    std::optional<std::string> bytes;
    if (read.ok()) bytes = std::move(read.bytes);
    if (read.problem == ReadProblem::Missing) {
        RichEdtPomoc->SetPlainText(Services().Text("oth", "hlp1"));
    } else if (!bytes) {
        // A page that is no plain file or too large to lay out in a moment is refused, and says why.
        RichEdtPomoc->SetPlainText(Services().Text("oth", "hlp2") + "\n" + textFile.filename().string() + ": " +
                                   read.Reason());
    } else {
        try {
            RichEdtPomoc->SetDocument(ReadRtf(*bytes));
        } catch (const RtfError& e) {
            RichEdtPomoc->SetPlainText(Services().Text("oth", "hlp2") + "\n" + textFile.filename().string() + ": " +
                                       e.what());
        }
    }

    Color page = kDesignBackground;
    try {
        Picture picture = Picture::Load(Services().DataPath("hlpi" + number + ".numi"));
        imgPomoc->SetPicture(picture);
        if (std::optional<Color> c = PixelAt(picture, kColourPixel)) page = *c;
    } catch (const std::exception&) {
        // The text reads without its picture: the page stays, on the book's own colour.
        imgPomoc->Clear();
    }
    SetColor(page);
    // The text takes black or white, whichever reads on the page's colour; so do the heading and
    // the page number, which keep their own light grey wherever that reads.
    RichEdtPomoc->SetColor(page);
    const Color caption = ContrastRatio(kCaptionColour, page) >= kCaptionContrast ? kCaptionColour : LegibleRim(page);
    lblTopic->SetFontColor(caption);
    lblStrona->SetFontColor(caption);
}

void TForm_pomoc::First() {
    if (currentPage_ != 1) ShowHelpPage(1);
}

void TForm_pomoc::Previous() {
    if (currentPage_ > 1) ShowHelpPage(currentPage_ - 1);
}

void TForm_pomoc::Next() {
    if (currentPage_ < kPages) ShowHelpPage(currentPage_ + 1);
}

void TForm_pomoc::Last() {
    if (currentPage_ != kPages) ShowHelpPage(kPages);
}

void TForm_pomoc::FormKeyDown(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: First(); break;
        case SDLK_LEFT: Previous(); break;
        case SDLK_RIGHT: Next(); break;
        case SDLK_DOWN: Last(); break;
        case SDLK_ESCAPE: Close(); break;
        default: break;
    }
}

void TForm_pomoc::FormMouseWheel(int notches) {
    if (notches > 0) Previous();
    else if (notches < 0) Next();
}

}  // namespace numi

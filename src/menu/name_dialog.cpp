/*
 * Runs a modal dialog that takes one line of text. Ask wraps AskLine with the rules for a child's
 * name, and AskLine resets the state, opens the form and returns what was left in result_. While
 * it is open, the keyboard handlers edit typed_ and ShowTyped copies it to the label after each
 * change. Accept is the one place that fills result_, so closing by any other way gives no line.
 */
#include "menu/name_dialog.h"

#include <algorithm>

#include "menu/parent_page.h"
#include "services/shared_state.h"

namespace numi {
namespace {

constexpr Color kDialogColour = parent_page::kBackground;
constexpr Color kFrameColour = colors::Navy;
const Font kPromptFont{"Tahoma", 16, true, colors::Navy};
const Font kTypedFont{"Tahoma", 24, false, colors::Black};
// The header's fonts are constants that each source file gets its own copy of. They are
// initialised before these two because the include stands above them in the same file.
const Font kProblemFont = parent_page::kNoteFont;
const Font kButtonFont = parent_page::kButtonFont;
// Beyond any name that could be accepted, so that a held key cannot grow the text for ever.
constexpr size_t kMostBytesTyped = 4 * kChildNameMostLetters + 64;

// Walks back over UTF-8 continuation bytes (binary 10xxxxxx) to the byte that begins the last
// character. For "aż", the bytes 61 C5 BC, it passes BC, stops at C5 and returns 1. An empty
// string gives 0.
size_t LastCharacterStart(const std::string& s) {
    size_t i = s.size();
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) break;
    }
    return i;
}

}  // namespace

TForm_imie::TForm_imie() : Form("Form_imie", {0, 0, 480, 230}) {
    SetColor(kDialogColour);
    CenterInDesign();
    Label_pytanie = Add<Label>("Label_pytanie", Rect{20, 14, 440, 44});
    Label_pytanie->SetFont(kPromptFont);
    Label_pytanie->SetWordWrap(true);
    Label_pytanie->SetTransparent(true);
    Panel_pole = Add<Panel>("Panel_pole", Rect{20, 64, 440, 48});
    Panel_pole->SetColor(colors::White);
    Panel_pole->SetBevel(Panel::BevelKind::Lowered);
    Label_tekst = Panel_pole->Add<Label>("Label_tekst", Rect{8, 8, 424, 34});
    Label_tekst->SetFont(kTypedFont);
    Label_tekst->SetTransparent(true);
    Label_uwaga = Add<Label>("Label_uwaga", Rect{20, 118, 440, 44});
    Label_uwaga->SetFont(kProblemFont);
    Label_uwaga->SetWordWrap(true);
    Label_uwaga->SetTransparent(true);
    Btn_ok = Add<SpeedButton>("Btn_ok", Rect{250, 172, 100, 40});
    Btn_ok->SetFlat(false);
    Btn_ok->SetFont(kButtonFont);
    Btn_ok->SetCaption("OK");
    Btn_ok->OnClick = [this] { Accept(); };
    Btn_anuluj = Add<SpeedButton>("Btn_anuluj", Rect{360, 172, 100, 40});
    Btn_anuluj->SetFlat(false);
    Btn_anuluj->SetFont(kButtonFont);
    Btn_anuluj->SetCaption("✕");
    Btn_anuluj->OnClick = [this] { Close(); };
}

std::optional<CheckedName> TForm_imie::Ask(const std::string& initial) {
    auto problemOf = [](const std::string& typed) -> std::string {
        CheckedName checked = CheckChildName(typed);
        if (checked.problem == NameProblem::None) return "";
        std::string text = Services().Text("kids", NameProblemKey(checked.problem));
        size_t at = text.find("%1");
        // Only the first %1 is replaced, and a text without one is shown as it is.
        if (at != std::string::npos) text.replace(at, 2, std::to_string(kChildNameMostLetters));
        return text;
    };
    std::optional<std::string> line = AskLine(Services().Text("kids", "name_prompt"), initial, problemOf);
    if (!line) return std::nullopt;
    // AskLine gives back the raw text, so the check runs once more to build the CheckedName for
    // the caller.
    return CheckChildName(*line);
}

std::optional<std::string> TForm_imie::AskLine(const std::string& prompt, const std::string& initial,
                                               std::function<std::string(const std::string&)> problemOf, bool secret) {
    typed_ = initial;
    problemOf_ = std::move(problemOf);
    secret_ = secret;
    // Must be empty before the form opens, or a cancel would return the line of an earlier call.
    result_.reset();
    Label_pytanie->SetCaption(prompt);
    Label_uwaga->SetCaption("");
    ShowTyped();
    ShowModal();
    std::optional<std::string> line = std::move(result_);
    // A moved-from optional still counts as holding a value, so it has to be emptied explicitly.
    result_.reset();
    // A password typed here stays only with the one who asked for it.
    if (secret_) {
        std::fill(typed_.begin(), typed_.end(), '\0');
        typed_.clear();
        Label_tekst->SetCaption("");
    }
    return line;
}

void TForm_imie::Paint(cairo_t* cr) {
    Form::Paint(cr);
    // A frame, so that the dialog stands out from the page of the same colour under it.
    cairo_set_source_rgb(cr, kFrameColour.r / 255.0, kFrameColour.g / 255.0, kFrameColour.b / 255.0);
    cairo_set_line_width(cr, 3);
    // The stroke is centred on its path, so an inset of 1.5 puts the 3-wide line exactly between 0
    // and 3, inside the form's edge.
    cairo_rectangle(cr, 1.5, 1.5, Width() - 3, Height() - 3);
    cairo_stroke(cr);
}

void TForm_imie::ShowTyped() {
    // The bar stands in for a caret and lives only in the caption, never in typed_.
    if (!secret_) return Label_tekst->SetCaption(typed_ + "|");
    std::string dots;
    // Counts the bytes that are not continuation bytes, so "żó" shows two dots for its four bytes.
    for (char c : typed_)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) dots += "\u2022";
    Label_tekst->SetCaption(dots + "|");
}

void TForm_imie::FormTextInput(const std::string& text) {
    // Text that would pass the limit is refused whole, since cutting it by bytes could split a
    // character.
    if (typed_.size() + text.size() > kMostBytesTyped) return;
    typed_ += text;
    ShowTyped();
}

void TForm_imie::FormKeyDown(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) return Close();
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return Accept();
    if (key == SDLK_BACKSPACE && !typed_.empty()) {
        typed_.erase(LastCharacterStart(typed_));
        ShowTyped();
    }
}

void TForm_imie::Accept() {
    // Without a problemOf_ any line is accepted, even an empty one.
    std::string problem = problemOf_ ? problemOf_(typed_) : "";
    if (!problem.empty()) {
        Label_uwaga->SetCaption(problem);
        return;
    }
    result_ = typed_;
    Close();
}

}  // namespace numi

/*
 * Builds a settings page for a class server: its address, a login, a password and a join code are
 * typed here, and the page can then join, leave or ask for the teacher's report. Edits gather in
 * address_, code_ and password_, and only Join carries them further, so closing the page drops
 * what was not joined. ShowFields redraws the buttons from those members. Join and Leave change
 * the settings first and then call OnServerChanged, while a timer repeats ShowState as long as the
 * page is open.
 */
#include "menu/class_page.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text_encoding.h"
#include "services/class_uplink.h"
#include "services/language_catalogue.h"
#include "services/settings.h"
#include "services/settings_store.h"
#include "menu/parent_page.h"
#include "services/shared_state.h"

namespace numi {
namespace {

using parent_page::kBackground;
const Font kIntroFont{"Tahoma", 14, false, colors::Black};
const Font kFieldFont{"Tahoma", 15, false, colors::Navy};
using parent_page::kButtonFont;
const Font kStateFont{"Tahoma", 15, true, colors::Navy};
using parent_page::kNoteFont;
// The fields on the left, one under another; the actions on the right.
constexpr int kFieldX = 40, kFieldW = 420, kFieldTop = 112, kRowH = 40, kRowStep = 46;
constexpr int kActionX = 490, kActionW = 270;

std::string ValueOrDash(const std::string& value) { return value.empty() ? ClassText("empty") : value; }

// Gives the words for what is wrong with a port, or an empty string when it is accepted. An empty
// port passes, and ShowFields then shows 5432 in its place.
std::string PortProblem(const std::string& typed) {
    if (typed.empty()) return "";
    char* end = nullptr;
    long port = std::strtol(typed.c_str(), &end, 10);
    // strtol stops at the first character it cannot read, so 54x2 leaves end on the x and is
    // refused. It also skips leading blanks and takes a sign, which is why the first character
    // must be a digit: +5432 is refused though it reads as 5432.
    if (*end != '\0' || port < 1 || port > 65535 || !std::isdigit(static_cast<unsigned char>(typed[0])))
        return ClassText("port_bad");
    return "";
}

std::string Trimmed(const std::string& s) { return std::string(TrimBlanks(s)); }

}  // namespace

TForm_klasa::TForm_klasa() : Form("Form_klasa") {
    ParentPageTop top = MakeParentPageTop(*this);
    Btn_wyjscie = top.exit;
    Label_tytul = top.title;
    Label_opis = Add<Label>("Label_opis", Rect{kFieldX, 56, 720, 52});
    Label_opis->SetFont(kIntroFont);
    Label_opis->SetWordWrap(true);
    Label_opis->SetTransparent(true);
    auto button = [this](const char* name, Rect r, const Font& font, std::function<void()> click) {
        SpeedButton* b = Add<SpeedButton>(name, r);
        b->SetFlat(false);
        b->SetFont(font);
        b->SetCursor(CursorKind::Hand);
        b->OnClick = std::move(click);
        return b;
    };
    int row = 0;
    // Each call takes the next row, so the order of the calls below is the order on the page:
    // Btn_serwer is at 112, Btn_port at 158 and Btn_kod, the sixth, at 342.
    auto field = [&](const char* name, std::function<void()> click) {
        return button(name, {kFieldX, kFieldTop + kRowStep * row++, kFieldW, kRowH}, kFieldFont, std::move(click));
    };
    // value refers to a member of the page, so the typed text lands straight in address_ or code_.
    // A cancelled dialog gives no value and leaves the member as it was; a text of blanks alone
    // becomes empty.
    auto ask = [this](const char* prompt, std::string& value, std::function<std::string(const std::string&)> check = {}) {
        std::optional<std::string> typed = LineDialog->AskLine(ClassText(prompt), value, check ? check : [](const std::string&) {
            return std::string();
        });
        if (typed) value = Trimmed(*typed);
        ShowFields();
    };
    Btn_serwer = field("Btn_serwer", [this, ask] { ask("server_prompt", address_.host); });
    Btn_port = field("Btn_port", [this, ask] { ask("port_prompt", address_.port, PortProblem); });
    Btn_baza = field("Btn_baza", [this, ask] { ask("database_prompt", address_.database); });
    Btn_login = field("Btn_login", [this, ask] { ask("login_prompt", address_.login); });
    // The password has a handler of its own because it is not trimmed, as blanks may belong to it,
    // and because the dialog opens empty instead of showing what was typed before.
    Btn_haslo = field("Btn_haslo", [this] {
        std::optional<std::string> typed = LineDialog->AskLine(ClassText("password_prompt", {PasswordFileFor(address_).string()}), "",
                                                               [](const std::string&) { return std::string(); }, true);
        if (typed) password_ = std::move(*typed);
        ShowFields();
    });
    Btn_kod = field("Btn_kod", [this, ask] { ask("code_prompt", code_); });
    // row is 6 by now, which puts the box at 112 + 6 * 46 = 388, under the last field.
    Check_certyfikat = Add<CheckBox>("Check_certyfikat", Rect{kFieldX, kFieldTop + kRowStep * row, 720, 24});
    Check_certyfikat->SetFont(kFieldFont);
    Check_certyfikat->SetColor(kBackground);
    Check_certyfikat->OnClick = [this] { address_.checkServer = Check_certyfikat->Checked(); };
    Btn_dolacz = button("Btn_dolacz", {kActionX, kFieldTop, kActionW, kRowH}, kButtonFont, [this] { Join(); });
    Btn_opusc = button("Btn_opusc", {kActionX, kFieldTop + kRowStep, kActionW, kRowH}, kButtonFont, [this] { Leave(); });
    Btn_nauczyciel = button("Btn_nauczyciel", {kActionX, kFieldTop + kRowStep * 5, kActionW, kRowH}, kButtonFont,
                            [this] { TeacherReport(); });
    Label_stan = Add<Label>("Label_stan", Rect{kFieldX, 428, 720, 66});
    Label_stan->SetFont(kStateFont);
    Label_stan->SetWordWrap(true);
    Label_stan->SetTransparent(true);
    Label_uwaga = Add<Label>("Label_uwaga", Rect{kFieldX, 500, 720, 90});
    Label_uwaga->SetFont(kNoteFont);
    Label_uwaga->SetWordWrap(true);
    Label_uwaga->SetTransparent(true);
    LineDialog = std::make_unique<TForm_imie>();
    stateTimer_.OnTimer = [this] { ShowState(); };
}

TForm_klasa::~TForm_klasa() = default;

// Loads the page from the settings at each showing. The password starts empty, as it is not among
// them.
void TForm_klasa::FormShow() {
    Label_tytul->SetCaption(ClassText("title"));
    Label_opis->SetCaption(ClassText("intro"));
    Check_certyfikat->SetCaption(ClassText("check"));
    Btn_dolacz->SetCaption(ClassText("join"));
    Btn_opusc->SetCaption(ClassText("leave"));
    Btn_nauczyciel->SetCaption(ClassText("teacher"));
    Label_uwaga->SetCaption("");
    const Settings& settings = CurrentSettings();
    address_ = AddressOf(settings.ClassServer);
    code_ = settings.ClassJoinCode;
    password_.clear();
    ShowFields();
    ShowState();
    stateTimer_.SetEnabled(true);
}

// The characters are overwritten before clear, because clear alone sets the length to 0 and need
// not wipe the buffer.
void TForm_klasa::FormClose() {
    stateTimer_.SetEnabled(false);
    std::fill(password_.begin(), password_.end(), '\0');
    password_.clear();
}

void TForm_klasa::ShowFields() {
    Btn_serwer->SetCaption(ClassText("server", {ValueOrDash(address_.host)}));
    Btn_port->SetCaption(ClassText("port", {address_.port.empty() ? "5432" : address_.port}));
    Btn_baza->SetCaption(ClassText("database", {ValueOrDash(address_.database)}));
    Btn_login->SetCaption(ClassText("login", {ValueOrDash(address_.login)}));
    Btn_haslo->SetCaption(ClassText("password", {ClassText(password_.empty() ? "password_none" : "password_kept")}));
    Btn_kod->SetCaption(ClassText("code", {ValueOrDash(code_)}));
    Check_certyfikat->SetChecked(address_.checkServer);
    // Leaving depends on the stored settings, but the report below depends on the address on the
    // page, so it can be read without joining.
    Btn_opusc->SetEnabled(!CurrentSettings().ClassServer.empty());
    Btn_nauczyciel->SetEnabled(!address_.host.empty());
}

void TForm_klasa::ShowState() {
    const ClassUplink* uplink = Services().Uplink.get();
    std::string text;
    bool trouble = false;
    if (CurrentSettings().ClassServer.empty()) {
        text = ClassText("not_joined");
    } else if (!uplink) {
        // Settings that hold a password, or progress kept for this session only: nothing is sent.
        text = ClassText("problem", {ConninfoHasPassword(CurrentSettings().ClassServer)
                                         ? "the settings hold a password, which is not used from there: type it on this page and join again"
                                         : "the answers are kept for this session only, not in a file, so none are sent"});
        trouble = true;
    } else {
        // One copy of the state serves all the tests, so they speak of the same moment. Their
        // order matters: with a problem and 3 answers waiting, only the problem is told.
        UplinkState state = uplink->State();
        if (!state.looked) text = ClassText("trying");
        else if (!state.problem.empty()) text = ClassText("problem", {state.problem}), trouble = true;
        else if (state.waiting > 0) text = ClassText("waiting", {std::to_string(state.waiting)});
        else text = ClassText("sent");
    }
    Label_stan->SetFontColor(trouble ? parent_page::kNoteFont.color : colors::Navy);
    Label_stan->SetCaption(text);
}

// Port and database may stay empty; the server, the login and the code may not.
void TForm_klasa::Join() {
    Label_uwaga->SetCaption("");
    if (address_.host.empty() || address_.login.empty() || code_.empty()) {
        Label_uwaga->SetCaption(ClassText("needed"));
        return;
    }
    // With no password typed the password file is left alone, so a parent can change the code
    // without typing the password again.
    if (!password_.empty()) {
        const std::filesystem::path file = PasswordFileFor(address_);
        // The file is written before the settings are touched, so a failure here leaves them as
        // they were and keeps the typed password for another try.
        if (std::error_code e = KeepPassword(file, address_, password_)) {
            Label_uwaga->SetCaption(ClassText("password_failed", {file.string(), e.message()}));
            return;
        }
        std::fill(password_.begin(), password_.end(), '\0');
        password_.clear();
    }
    Settings& settings = CurrentSettings();
    settings.ClassServer = ConninfoOf(address_);
    settings.ClassJoinCode = code_;
    // A failed save is only reported: the new settings stay in memory and OnServerChanged is still
    // called.
    if (std::error_code e = SaveCurrentSettings()) Label_uwaga->SetCaption(SaveFailureMessage(SettingsPath(), e));
    if (OnServerChanged) OnServerChanged();
    ShowFields();
    ShowState();
}

void TForm_klasa::Leave() {
    Label_uwaga->SetCaption("");
    Settings& settings = CurrentSettings();
    // Taken before the settings are cleared, since the password's line is found by this address
    // further down.
    const ClassAddress joined = AddressOf(settings.ClassServer);
    settings.ClassServer.clear();
    settings.ClassJoinCode.clear();
    if (std::error_code e = SaveCurrentSettings()) Label_uwaga->SetCaption(SaveFailureMessage(SettingsPath(), e));
    if (OnServerChanged) OnServerChanged();
    // The machine's password is of no use outside the class.
    const std::filesystem::path file = PasswordFileFor(joined);
    std::error_code e;
    if (!file.empty() && (e = ForgetPassword(file, joined)))
        Label_uwaga->SetCaption(ClassText("password_failed", {file.string(), e.message()}));
    ShowFields();
    ShowState();
}

void TForm_klasa::TeacherReport() {
    Label_uwaga->SetCaption("");
    // A copy, so that the teacher's login does not get into address_, where a later Join would
    // store it.
    ClassAddress teacher = address_;
    teacher.login.clear();
    std::optional<std::string> login = LineDialog->AskLine(ClassText("teacher_login"), "", [](const std::string&) {
        return std::string();
    });
    if (!login || Trimmed(*login).empty()) return;
    teacher.login = Trimmed(*login);
    std::optional<std::string> password = LineDialog->AskLine(ClassText("teacher_password"), "",
                                                              [](const std::string&) { return std::string(); }, true);
    // Cancelling ends here, but an empty password goes on, and the connection string then holds
    // none.
    if (!password) return;
    std::string conninfo = ConninfoOf(teacher);
    // Only in this string, for this one connection: the teacher's password is never kept.
    if (!password->empty()) {
        // The password goes through ConninfoOf like the other values, so it is written in the same
        // form; the blank parts it from what stands before.
        ClassAddress withPassword;
        withPassword.other.emplace_back("password", *password);
        conninfo += " " + ConninfoOf(withPassword);
    }
    std::string problem = OnTeacherReport ? OnTeacherReport(conninfo) : "";
    // Both strings are overwritten as soon as the handler returns, so it must have finished with
    // the connection string by then.
    std::fill(conninfo.begin(), conninfo.end(), '\0');
    std::fill(password->begin(), password->end(), '\0');
    if (!problem.empty()) Label_uwaga->SetCaption(ClassText("report_failed", {problem}));
}

void TForm_klasa::FormKeyDown(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) Close();
}

}  // namespace numi

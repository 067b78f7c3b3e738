/*
 * Shows the result of an exercise: captions are filled from the run state at each showing, and
 * closing starts a tune and empties the background. The constructor only lays out the controls and
 * ties clicks to Close.
 */
#include "services/summary_form.h"

#include "services/shared_state.h"
#include "services/activity_log.h"
#include "services/sound.h"

namespace numi {

TForm_podsumowanie::TForm_podsumowanie() : Form("Form_podsumowanie") {
    SetColor(colors::Navy);
    const Font font{"Tahoma", 17, false, colors::White};
    Image_tlo = Add<Image>("Image_tlo", Rect{0, 0, 800, 600});
    Image_tlo->SetAutoSize(true);
    auto label = [&](const char* name, Rect r, Align align) {
        Label* l = Add<Label>(name, r);
        l->SetFont(font);
        l->SetTransparent(true);
        l->SetAlignment(align);
        return l;
    };
    Label_opis = label("Label_opis", {233, 551, 518, 21}, Align::Right);
    Label_bledy = label("Label_bledy", {753, 552, 33, 20}, Align::Right);
    Label_brawo = label("Label_brawo", {265, 576, 524, 21}, Align::Right);
    Label2 = label("Label2", {233, 520, 200, 21}, Align::Left);
    Label2->SetCaption("Liczba zadanych pytań:");
    Label2->SetVisible(false);
    Label_liczba_pytan = label("Label_liczba_pytan", {440, 520, 40, 21}, Align::Left);
    Label_liczba_pytan->SetVisible(false);
    OnClick = [this] { Close(); };
    // DispatchMouse clicks the control found under the pointer, so the picture needs its own
    // handler besides the form's.
    Image_tlo->OnClick = [this] { Close(); };
}

void TForm_podsumowanie::FormShow() {
    const Settings& settings = CurrentSettings();
    const RunState& run = CurrentRun();
    const ProgramServices& services = Services();
    Label_opis->SetCaption(services.Text("oth", "logi1") + ":");
    // With 0 mistakes the praise appears; with 3 it is set to empty, which also wipes praise left
    // from an earlier showing.
    Label_brawo->SetCaption(run.MistakeCount == 0 ? services.Text("oth", "str5") + "!" : "");
    Label_bledy->SetCaption(std::to_string(run.MistakeCount));
    if (settings.LoggingOn) LogLine(std::to_string(run.MistakeCount), static_cast<uint8_t>(LogKind::Summary));
}

void TForm_podsumowanie::FormClose() {
    PlayMusic("m0a.numi");
    // The picture is dropped here, so it must be loaded again before the next showing.
    Image_tlo->Clear();
}

void TForm_podsumowanie::FormKeyDown(SDL_Keycode) { Close(); }

}  // namespace numi

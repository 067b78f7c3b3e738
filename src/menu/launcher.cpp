/*
 * Fills the category panels with the buttons that start exercises and with the boxes and spinners
 * that set their zeros and ranges. Constant tables describe most of the controls, and the three
 * Build methods turn the rows into controls whose handlers write straight into CurrentSettings. A
 * launcher button starts music and hands a form name and a Launch to showModal_. Construction does
 * not fill in the ticks, range numbers or translated captions, so ShowZeroSwitches, ShowRanges and
 * ApplyCaptions must be called for that, and again when the settings or the language change
 * elsewhere.
 */
#include "menu/launcher.h"

#include <algorithm>

#include "services/shared_state.h"
#include "services/sound.h"

namespace numi {
namespace {

const Font kLauncherFont{"Tahoma", 17, true, colors::White};
const Font kRangeFont{"Tahoma", 20, true, colors::White};

// The x positions of a range row beside its launcher button: value, spinner, zero box.
constexpr int kRangeLabelX = 288, kSpinnerX = 327, kZeroX = 347;

// One launcher button. The panel is a pointer to a member of CategoryPanels, so the table can be
// constant and meets real panels only when BuildLaunchers applies it to the ones it is given.
struct LaunchRow {
    Panel* CategoryPanels::*panel;
    const char* button;
    Rect bounds;
    const char* textKey;  // the caption from the language, or none and a fixed caption
    const char* form;     // the exercise shown, or none
    Launch launch;
    bool hidden;
    const char* pictogram;  // res/piktogram_<name>.numi beside the caption: the exercise without words
};

using O = Operation;
constexpr Launch kAdd{O::Addition}, kSubtract{O::Subtraction}, kMultiply{O::Multiplication}, kDivide{O::Division};
constexpr Launch kMixedAddSubtract{O::Addition, true}, kMixedTables{O::Multiplication, true};

constexpr Rect Wide(int x, int y) { return {x, y, 273, 49}; }

using P = CategoryPanels;
// Some exercises stand on two panels, such as Form_brakujacy_znak1 under addition and subtraction,
// so look for the twin before changing a row. A row without a textKey gets the fixed caption "? :
// ?", and one without a form makes a button that does nothing.
const LaunchRow kLaunchers[] = {
    {&P::counting, "Btn_l1", Wide(12, 16), "l1", "Form_labirynt", {}, false, "labirynt"},
    {&P::counting, "Btn_l2", Wide(12, 72), "l2", "Form_zaznacz_rysunek1", {}, false, "zaznacz"},
    {&P::counting, "Btn_l3", Wide(12, 128), "l3", "Form_ktory_obrazek", {}, false, "ktory"},
    {&P::counting, "Btn_l4", Wide(12, 184), "l4", "Form_wyszukaj_kropki", {}, false, "kropki"},
    {&P::counting, "Btn_l5", Wide(12, 240), "l5", "Form_waz", {}, false, "waz"},
    {&P::counting, "Btn_l6", Wide(12, 296), "l6", "Form_wiecej_mniej", {}, false, "wiecej_mniej_obrazki"},
    {&P::counting, "Btn_l7", Wide(12, 352), "l7", "Form_wiecej_mniej2", {}, false, "wiecej_mniej_liczby"},
    {&P::counting, "Btn_l8", Wide(12, 408), "l8", "Form_liczenie_1_10", {}, false, "liczenie"},
    {&P::counting, "Btn_l9", Wide(16, 480), "l9", nullptr, {}, true, nullptr},
    {&P::addition, "Btn_d1", Wide(9, 32), "d1", "Form_dodawanie_odejmowanie1", kAdd, false, "dodawanie_kropki"},
    {&P::addition, "Btn_d2", Wide(9, 96), "d2", "Form_dodawanie_odejmowanie2", kAdd, false, "dodawanie"},
    {&P::addition, "Btn_d3", Wide(9, 160), "d3", "Form_brakujacy_znak1", {}, false, "brak_znaku_plus_minus"},
    {&P::addition, "Btn_d4", Wide(9, 224), "d4", "Form_wybierz_dzialanie1", kAdd, false, "wybierz_dodawanie"},
    {&P::addition, "Btn_d5", Wide(9, 288), "d5", "Form_dodawanie_odejmowanie2", kMixedAddSubtract, false, "plus_minus"},
    {&P::addition, "Btn_d6", Wide(9, 352), "d6", "Form_dodawanie_odejmowanie1", kMixedAddSubtract, false, "plus_minus_kropki"},
    {&P::subtraction, "Btn_o1", Wide(7, 32), "o1", "Form_dodawanie_odejmowanie1", kSubtract, false, "odejmowanie_kropki"},
    {&P::subtraction, "Btn_o2", Wide(7, 96), "o2", "Form_dodawanie_odejmowanie2", kSubtract, false, "odejmowanie"},
    {&P::subtraction, "Btn_o3", Wide(7, 160), "o3", "Form_wybierz_dzialanie1", kSubtract, false, "wybierz_odejmowanie"},
    {&P::subtraction, "Btn_o4", Wide(7, 224), "o4", "Form_brakujacy_znak1", {}, false, "brak_znaku_plus_minus"},
    {&P::subtraction, "Btn_o5", Wide(7, 288), "o5", "Form_dodawanie_odejmowanie1", kMixedAddSubtract, false, "plus_minus_kropki"},
    {&P::subtraction, "Btn_o6", Wide(7, 352), "o6", "Form_dodawanie_odejmowanie2", kMixedAddSubtract, false, "plus_minus"},
    {&P::multiplication, "Btn_m1", {21, 120, 313, 49}, "m1", "Form_mnozenie_dzielenie", kMultiply, false, "mnozenie"},
    {&P::multiplication, "Btn_m2", {21, 296, 313, 49}, "m2", "Form_mnozenie1", kMultiply, false, "mnozenie_obrazki"},
    {&P::multiplication, "Btn_m3", {21, 376, 313, 49}, "m3", "Form_mnozenie_dzielenie", kMixedTables, false, "razy_przez"},
    {&P::multiplication, "Btn_m4", {21, 432, 313, 49}, "m4", "Form_brakujacy_znak2", {}, false, "brak_znaku_razy_przez"},
    {&P::multiplication, "Btn_m5", {21, 488, 313, 49}, "m5", "Form_wybierz_dzialanie1", kMultiply, false, "wybierz_mnozenie"},
    {&P::division, "SpeedButton15", {48, 256, 257, 49}, nullptr, "Form_mnozenie_dzielenie", kDivide, false, "dzielenie"},
    {&P::division, "Btn_dz1", {48, 320, 257, 49}, "dz1", "Form_brakujacy_znak2", {}, false, "brak_znaku_razy_przez"},
    {&P::division, "Btn_dz2", {48, 376, 257, 49}, "dz2", "Form_mnozenie_dzielenie", kMixedTables, false, "razy_przez"},
    {&P::division, "Btn_dz3", {48, 432, 257, 49}, "dz3", "Form_wybierz_dzialanie1", kDivide, false, "wybierz_dzielenie"},
};

// The numbered buttons of the tables: factor or divisor n fixed for the exercise.
const char* const kPictureTableButtons[] = {"SpeedButton4", "SpeedButton7", "SpeedButton8", "SpeedButton11", "SpeedButton12",
                                            "SpeedButton5", "SpeedButton6", "SpeedButton9", "SpeedButton10", "SpeedButton13"};
// The position decides, not the digits in the name: entry n - 1 is the button of divisor n, so the
// last, SpeedButton21, divides by 10. The loop in BuildLaunchers needs ten entries here and in the
// array above.
const char* const kDivisorButtons[] = {"SpeedButton16", "SpeedButton17", "SpeedButton18", "SpeedButton19", "SpeedButton20",
                                       "SpeedButton22", "SpeedButton23", "SpeedButton24", "SpeedButton25", "SpeedButton21"};
constexpr int kTableColumns[] = {21, 85, 149, 213, 277};

struct ZeroRow {
    Panel* CategoryPanels::*panel;
    const char* box;
    int y;
    bool ZeroSwitches::*field;  // none: the snake's box, shown disabled
    bool hidden;
};

using Z = ZeroSwitches;
// Check_brak_znak2 and Check_brak_znak1 name the same field. Each switch in kDotRanges needs a row
// here, because BuildZeroBoxes uses what Box returns for it without a test for null.
const ZeroRow kZeroBoxes[] = {
    {&P::counting, "Check_labirynt", 16, &Z::Labyrinth, false},
    {&P::counting, "Check_znajdz_kropki", 184, &Z::FindDots, false},
    {&P::counting, "CheckBox5", 240, nullptr, false},
    {&P::counting, "Check_wiecej_mniej1", 296, &Z::ComparePictures, false},
    {&P::counting, "Check_wiecej_mniej2", 352, &Z::CompareNumbers, false},
    {&P::counting, "Check_policz_obrazki", 408, &Z::CountPictures, false},
    {&P::counting, "Check_zgadula", 480, &Z::Guess, true},
    {&P::addition, "Check_dodaw_kropek", 32, &Z::DotAddition, false},
    {&P::addition, "Check_dodawanie", 96, &Z::Addition, false},
    {&P::addition, "Check_brak_znak2", 160, &Z::MissingSign, false},
    {&P::addition, "Check_znajdz_dzialanie_dod", 224, &Z::FindOperationAdd, false},
    {&P::subtraction, "Check_odejmow_kropek", 32, &Z::DotSubtraction, false},
    {&P::subtraction, "Check_odejmowanie", 96, &Z::Subtraction, false},
    {&P::subtraction, "Check_znajdz_dzialanie_od", 160, &Z::FindOperationSub, false},
    {&P::subtraction, "Check_brak_znak1", 224, &Z::MissingSign, false},
};

// A field a spinner changes, whichever width it has.
struct FieldRef {
    // Each row sets just one of the two: {&S::LabyrinthRange} fills wide, and {nullptr,
    // &S::GuessRange} skips it to fill byte.
    int32_t Settings::*wide = nullptr;
    uint8_t Settings::*byte = nullptr;
    // The default argument is worked out at each call, so a stored FieldRef reads the settings as
    // they are then; KeepRangesOnTheirSpinners passes the Settings it was given instead.
    int Get(const Settings& s = CurrentSettings()) const { return wide ? s.*wide : s.*byte; }
    void Set(int v, Settings& s = CurrentSettings()) const {
        if (wide) s.*wide = v;
        else s.*byte = static_cast<uint8_t>(v);
    }
};

// One spinner and its number. max must lie a whole number of steps above min, as with 10, 40 and
// 10; with a max of 45 the spinner would go from 40 to 50.
struct RangeRow {
    Panel* CategoryPanels::*panel;
    const char* spinner;
    const char* label;
    int y;
    FieldRef field;
    int min, max, step;
    int32_t Settings::*partner;  // moved along by 1, unbounded, keeping its distance
    bool ZeroSwitches::*dotZero;    // a range of 1 always allows zero: ticked on the way down to 1
    bool hidden;
};

using S = Settings;
// MissingSignRange has a row under addition and one under subtraction. Both need the same limits,
// or one spinner would reach values that the other does not.
const RangeRow kRanges[] = {
    {&P::counting, "Suwak_labirynt", "Label_labirynt", 16, {&S::LabyrinthRange}, 10, 40, 10, nullptr, nullptr, false},
    {&P::counting, "Suwak_waz", "Label_waz", 240, {&S::SnakeRange}, 2, 20, 1, nullptr, nullptr, false},
    {&P::counting, "Suwak_wiecej_mniej1", "Label_wiecej_mniej1", 296, {&S::ComparePicturesLeftMax}, 1, 100, 1,
     &S::ComparePicturesRightMax, nullptr, false},
    {&P::counting, "Suwak_wiecej_mniej2", "Label_wiecej_mniej2", 352, {&S::CompareNumbersLeftMax}, 1, 100, 1,
     &S::CompareNumbersRightMax, nullptr, false},
    {&P::counting, "Suwak_zakres_liczenie", "Label_zakres_liczenie", 408, {&S::CountingRange}, 1, 40, 1, nullptr, nullptr, false},
    {&P::counting, "Suwak_zgadula", "Label_zgadula", 480, {nullptr, &S::GuessRange}, 1, 100, 1, nullptr, {}, true},
    {&P::addition, "Suwak_dod_kropek", "Label_dod_kropek", 32, {&S::DotAdditionRange}, 1, 10, 1, nullptr, &Z::DotAddition, false},
    {&P::addition, "Suwak_dodawanie", "Label_dodawanie", 96, {&S::AdditionRange}, 2, 100, 1, nullptr, nullptr, false},
    {&P::addition, "Suwak_br_znk2", "Label_br_znk2", 160, {nullptr, &S::MissingSignRange}, 2, 100, 1, nullptr, nullptr, false},
    {&P::addition, "Suwak_zndz_dzial_dod", "Label_zndz_dzial_dod", 224, {nullptr, &S::FindOperationAddRange}, 2, 100, 1, nullptr,
     nullptr, false},
    {&P::subtraction, "Suwak_odej_kropek", "Label_od_kropek", 32, {&S::DotSubtractionRange}, 1, 10, 1, nullptr,
     &Z::DotSubtraction, false},
    {&P::subtraction, "Suwak_odejmowanie", "Label_odejmowanie", 96, {&S::SubtractionRange}, 2, 100, 1, nullptr, nullptr, false},
    {&P::subtraction, "Suwak_zndz_dzial_od", "Label_zndz_dzial_od", 160, {nullptr, &S::FindOperationSubRange}, 2, 100, 1, nullptr,
     nullptr, false},
    {&P::subtraction, "Suwak_br_znk1", "Label_br_znk1", 224, {nullptr, &S::MissingSignRange}, 2, 100, 1, nullptr, nullptr, false},
};

// The ranges of the dot exercises: a person's click on their zero box lifts a range of 1 to 2.
const struct {
    bool ZeroSwitches::*box;
    int32_t Settings::*range;
} kDotRanges[] = {{&Z::DotAddition, &S::DotAdditionRange}, {&Z::DotSubtraction, &S::DotSubtractionRange}};

}  // namespace

// The zero boxes come before the ranges because BuildRanges looks up the box of a dot exercise
// with Box. Built earlier, the spinner would find none and could not tick it.
ExerciseLauncher::ExerciseLauncher(const CategoryPanels& panels, std::function<void(const std::string&, const Launch&)> showModal)
    : showModal_(std::move(showModal)) {
    BuildLaunchers(panels);
    BuildZeroBoxes(panels);
    BuildRanges(panels);
}

// Each handler holds its own copy of the launch and the form name. Buttons with a textKey also go
// into captioned_ for ApplyCaptions; the others keep the caption given here.
void ExerciseLauncher::BuildLaunchers(const CategoryPanels& p) {
    auto add = [this](Panel* panel, const std::string& name, Rect r, const char* textKey, const std::string& fixed,
                      Color fontColour, Launch launch, const char* form) {
        SpeedButton* b = panel->Add<SpeedButton>(name, r);
        Font f = kLauncherFont;
        f.color = fontColour;
        b->SetFont(f);
        b->SetCaption(fixed);
        if (textKey) captioned_.push_back({b, textKey});
        std::string formName = form ? form : "";
        b->OnClick = [this, launch, formName] {
            // An empty name stands for a row without a form; the click then starts no music
            // either.
            if (formName.empty()) return;
            PlayRandomMusic();
            showModal_(formName, launch);
        };
        return b;
    };
    for (const LaunchRow& row : kLaunchers) {
        SpeedButton* b = add(p.*row.panel, row.button, row.bounds, row.textKey, row.textKey ? "" : "? : ?",
                             row.panel == &P::division ? colors::Black : colors::White, row.launch, row.form);
        b->SetVisible(!row.hidden);
        if (row.pictogram) b->LoadGlyph(Services().ResourcePath(std::string("piktogram_") + row.pictogram + ".numi"));
    }
    // The numbers make rows of five on the multiplication panel and columns of five on the
    // division panel. For 7, 6 % 5 = 1 gives x 85 to both multiplication buttons, at y 64 and 240;
    // the divisor button goes to x 184, y 16 + 48 * 1 = 64.
    for (int n = 1; n <= 10; ++n) {
        int x = kTableColumns[(n - 1) % 5];
        add(p.multiplication, n == 1 ? "Btn_mn_1" : "Btn_mn" + std::to_string(n), {x, n <= 5 ? 16 : 64, 57, 49}, nullptr,
            std::to_string(n) + " \u00B7 ?", colors::White, Launch{O::Multiplication, false, n},
            "Form_mnozenie_dzielenie");
        add(p.multiplication, kPictureTableButtons[n - 1], {x, n <= 5 ? 192 : 240, 57, 49}, nullptr,
            std::to_string(n) + "  \u00B7 ?", colors::Yellow, Launch{O::Multiplication, false, n}, "Form_mnozenie1");
        add(p.division, kDivisorButtons[n - 1], {n <= 5 ? 48 : 184, 16 + 48 * ((n - 1) % 5), 121, 41}, nullptr,
            "? : " + std::to_string(n), colors::Black, Launch{O::Division, false, n},
            "Form_mnozenie_dzielenie");
    }
}

void ExerciseLauncher::BuildZeroBoxes(const CategoryPanels& p) {
    // A small black panel with a grey "0" over the box.
    for (const ZeroRow& row : kZeroBoxes) {
        bool enabled = row.field != nullptr;
        Panel* holder = (p.*row.panel)->Add<Panel>(std::string("Panel_") + row.box, Rect{kZeroX, row.y + 7, 19, 35});
        holder->SetColor(enabled ? colors::Black : colors::Gray);
        holder->SetBevel(Panel::BevelKind::None);
        holder->SetVisible(!row.hidden);
        Label* zero = holder->Add<Label>("Label_0", Rect{0, 0, 19, 16});
        zero->SetFont(Font{"Tahoma", 13, true, colors::Silver});
        zero->SetAlignment(Align::Center);
        zero->SetTransparent(true);
        zero->SetCaption("0");
        CheckBox* box = holder->Add<CheckBox>(row.box, Rect{3, 18, 13, 14});
        box->SetColor(enabled ? colors::Black : colors::Gray);
        box->SetEnabled(enabled);
        // A box without a switch stays out of boxes_, so ShowZeroSwitches does not follow a null
        // field pointer.
        if (!enabled) continue;
        bool ZeroSwitches::*field = row.field;
        // Every box of a switch shows it (the two missing-sign boxes are one switch).
        box->OnChange = [this, box, field] {
            // boxes_ is searched when the handler runs, not when it is made, so boxes built after
            // this one are reached too. The box that changed is left out, as it already shows the
            // new state.
            CurrentSettings().Zero.*field = box->Checked();
            for (auto& [f, other] : boxes_)
                if (f == field && other != box) other->SetChecked(box->Checked());
        };
        boxes_.push_back({field, box});
    }
    for (const auto& dots : kDotRanges) {
        int32_t Settings::*range = dots.range;
        // Uses OnClick, so the OnChange set above stays in place. With a range of 5 a click
        // changes nothing here; with 1 it becomes 2, whether the box was ticked or cleared.
        Box(dots.box)->OnClick = [this, range] {
            if (CurrentSettings().*range == 1) CurrentSettings().*range = 2;
            ShowRanges();
        };
    }
}

void ExerciseLauncher::BuildRanges(const CategoryPanels& p) {
    auto label = [](Panel* panel, const std::string& name, int y, Color c) {
        Label* l = panel->Add<Label>(name, Rect{kRangeLabelX, y + 9, 37, 28});
        Font f = kRangeFont;
        f.color = c;
        l->SetFont(f);
        l->SetAlignment(Align::Right);
        l->SetTransparent(true);
        return l;
    };
    for (const RangeRow& row : kRanges) {
        Panel* panel = p.*row.panel;
        Label* value = label(panel, row.label, row.y, colors::White);
        UpDown* spinner = panel->Add<UpDown>(row.spinner, Rect{kSpinnerX, row.y + 8, 17, 33});
        FieldRef field = row.field;
        // Kept as a function that reads the field anew, so ShowRanges can bring all the numbers up
        // to date, both labels of MissingSignRange included.
        rangeLabels_.push_back([value, field] { value->SetCaption(std::to_string(field.Get())); });
        auto partner = row.partner;
        CheckBox* dotZero = row.dotZero ? Box(row.dotZero) : nullptr;
        int min = row.min, max = row.max, step = row.step;
        spinner->OnUp = [this, field, partner, max, step] {
            // The test comes before the step, so it counts on a value that lies on the spinner's
            // steps: 30 goes to 40 and stops there, but 35 would go to 45.
            // KeepRangesOnTheirSpinners brings values onto the steps.
            if (field.Get() >= max) return;
            field.Set(field.Get() + step);
            // The rows with a partner have a step of 1, so both move alike: 10 and 12 become 11
            // and 13.
            if (partner) CurrentSettings().*partner += 1;
            ShowRanges();
        };
        spinner->OnDown = [this, field, partner, min, step, dotZero] {
            if (field.Get() <= min) return;
            // Only the step from 2 to 1 ticks the box; going up again does not clear it.
            if (dotZero && field.Get() == 2) dotZero->SetChecked(true);
            field.Set(field.Get() - step);
            if (partner) CurrentSettings().*partner -= 1;
            ShowRanges();
        };
        spinner->SetVisible(!row.hidden);
        value->SetVisible(!row.hidden);
    }
    // These three rows have no spinner, so their 10 is a plain label that ShowRanges does not
    // touch.
    for (int y : {72, 128, 184}) label(p.counting, "Label_dziesiec", y, colors::Gray)->SetCaption("10");
}

// Moves each field in kRanges, those of hidden rows included, to a value its spinner can reach,
// and tells whether any changed. Partner fields are left as they are, and nothing is redrawn.
bool KeepRangesOnTheirSpinners(Settings& settings) {
    bool changed = false;
    for (const RangeRow& row : kRanges) {
        int value = row.field.Get(settings);
        // Clamping comes first, so the difference is at least 0; the whole-number division then
        // drops any part of a step. For 10 to 40 by 10, 35 becomes 10 + 25 / 10 * 10 = 30, 47
        // becomes 40 and 3 becomes 10.
        int kept = row.min + (std::clamp(value, row.min, row.max) - row.min) / row.step * row.step;
        if (kept == value) continue;
        row.field.Set(kept, settings);
        changed = true;
    }
    return changed;
}

// Gives the first box made for the switch, or null when it has none or BuildZeroBoxes has not yet
// run.
CheckBox* ExerciseLauncher::Box(bool ZeroSwitches::*field) const {
    for (const auto& [f, box] : boxes_)
        if (f == field) return box;
    return nullptr;
}

void ExerciseLauncher::ShowZeroSwitches() {
    for (const auto& [field, box] : boxes_) box->SetChecked(CurrentSettings().Zero.*field);
}

void ExerciseLauncher::ShowRanges() {
    for (auto& show : rangeLabels_) show();
}

// Fixed captions, such as those of the numbered buttons, are not in captioned_ and stay as they
// were built.
void ExerciseLauncher::ApplyCaptions() {
    for (const CaptionedButton& c : captioned_) c.button->SetCaption(Services().Text("oth", c.key));
}

}  // namespace numi

/*
 * Makes the program's screens, keeps them, and lets them reach each other. RegistryFactories lists
 * one factory for each screen; running a factory creates the form, hands its ownership to the
 * registry's owned list and, where it has a slot, stores a plain pointer there. RegistryHost
 * answers through that same registry when one screen needs another, and DestroyForms empties it at
 * the end.
 */
#include "app/form_registry.h"

#include "app/class_command.h"

#include "app/exercise_table.h"
#include "app/start_screen.h"
#include "app/worksheet_kinds.h"
#include "exercises/exercise_form.h"
#include "extras/credits.h"
#include "extras/help_viewer.h"
#include "extras/print_screen.h"
#include "extras/report_screen.h"
#include "extras/sound_dialog.h"
#include "menu/child_picker.h"
#include "menu/children_page.h"
#include "menu/class_page.h"
#include "menu/main_menu.h"
#include "progress/progress_opening.h"
#include "services/run_protocol.h"
#include "services/service_startup.h"
#include "services/screen_host.h"
#include "services/shared_state.h"
#include "exercises/summary_form.h"
#include "toolkit/errors.h"

namespace numi {

FormRegistry& Forms() {
    static FormRegistry registry;
    return registry;
}

namespace {

// Nothing is created yet: the arguments are copied into the factory and handed to the form's
// constructor when create is called.
template <class T, class Ref, class... Args>
FormFactory Make(const char* name, Ref* FormRegistry::*slot, Args... args) {
    return {name, [slot, args...]() -> Form* {
                auto form = std::make_unique<T>(args...);
                T* raw = form.get();
                // The owned list holds the form's life, while the slot only points at it. Both are
                // filled after the constructor has finished, so a form cannot find itself in the
                // registry while it is being built.
                Forms().owned.push_back(std::move(form));
                Forms().*slot = raw;
                return raw;
            }};
}

FormFactory MakeExercise(const ExerciseRow& row) {
    // The row is captured by reference, which holds because the rows live in ExerciseTable's
    // static list. A row from a local copy would be gone by the time the factory runs.
    return {row.formName, [&row]() -> Form* {
                std::unique_ptr<ExerciseForm> form = row.make();
                // A row whose form calls itself otherwise would never be found by its launchers.
                if (form->Name() != row.formName)
                    throw ToolkitError("The exercise " + form->Name() + " stands as " + row.formName + " in the table");
                form->SetIdentity(row.identity);
                ExerciseForm* raw = form.get();
                Forms().owned.push_back(std::move(form));
                // An exercise without a registry slot has a null member pointer, which must not be
                // followed; it is still found by name through owned.
                if (row.slot) Forms().*row.slot = raw;
                return raw;
            }};
}

// The screens answer each other's questions through the registry.
class RegistryHost : public ScreenHost {
public:
    // Sees only forms whose factory has already run, and gives null for the others.
    Form* Screen(const std::string& formName) override {
        for (const std::unique_ptr<Form>& form : Forms().owned)
            if (form->Name() == formName) return form.get();
        return nullptr;
    }
    void LaunchExercise(const std::string& formName, const Launch& launch) override {
        // The name must be in the table and its form already made. dynamic_cast passes a null from
        // Screen on as null, so both failures end in the same error.
        auto* form = FindExercise(formName) ? dynamic_cast<ExerciseForm*>(Screen(formName)) : nullptr;
        if (!form) throw ToolkitError("No exercise is called " + formName);
        form->SetLaunch(launch);
        form->ShowModal();
    }
    void ShowSummary() override {
        // The summary's factory comes after those of the exercises, so the slot can still be
        // empty; the call then does nothing.
        if (Forms().Form_podsumowanie) Forms().Form_podsumowanie->Show();
    }
    void SetSummaryBackground(const std::filesystem::path& file) override {
        if (Forms().Form_podsumowanie) Forms().Form_podsumowanie->Image_tlo->SetPicture(Picture::LoadAside(file));
    }
    void ShowSoundDialog() override {
        if (Forms().Form_ustawienia_dzwieku) Forms().Form_ustawienia_dzwieku->ShowModal();
    }
    void RunCredits(Form& menu, const std::vector<std::string>& voicePacks,
                    const std::vector<std::string>& languages) override {
        numi::RunCredits(menu, voicePacks, languages);
    }
};

}  // namespace

ScreenHost& RegistryScreens() {
    static RegistryHost host;
    return host;
}

std::vector<FormFactory> RegistryFactories() {
    // Set before any factory runs, so the screens can already reach the host while they are being
    // made.
    Services().Screens = &RegistryScreens();
    using R = FormRegistry;
    std::vector<FormFactory> factories = {
        Make<TForm_poczatkowe>("Form_poczatkowe", &R::Form_poczatkowe),
        // The services start just before the menu, which shows what they found; the progress
        // after the settings and the language it follows.
        {"Form_menu_glowne",
         [] {
             // What the services report is passed to the menu's constructor. The class sync comes
             // last because it depends on both the settings and how the progress is kept.
             StartedServices started = StartServices();
             StartProgress();
             StartClassSync();
             return Make<TForm_menu_glowne>("Form_menu_glowne", &R::Form_menu_glowne, started).create();
         }},
    };
    for (const ExerciseRow& row : ExerciseTable()) factories.push_back(MakeExercise(row));
    factories.push_back(Make<TForm_podsumowanie>("Form_podsumowanie", &R::Form_podsumowanie));
    factories.push_back(Make<TForm_ustawienia_dzwieku>("Form_ustawienia_dzwieku", &R::Form_ustawienia_dzwieku));
    factories.push_back(Make<TfrmDrukuj>("frmDrukuj", &R::frmDrukuj, WorksheetKinds()));
    factories.push_back(Make<TForm_pomoc>("Form_pomoc", &R::Form_pomoc));
    factories.push_back(Make<TForm_kto_gra>("Form_kto_gra", &R::Form_kto_gra));
    factories.push_back(Make<TForm_dzieci>("Form_dzieci", &R::Form_dzieci));
    factories.push_back(Make<TForm_raport>("Form_raport", &R::Form_raport, KnownExercises()));
    factories.push_back({"Form_klasa", [] {
                             // The form is made through the usual factory so that it is registered
                             // like the others. The cast back is sound because this Make creates
                             // exactly that type.
                             auto* page = static_cast<TForm_klasa*>(Make<TForm_klasa>("Form_klasa", &R::Form_klasa).create());
                             // A changed server needs the sync started again before the menu is
                             // told to watch the uplink.
                             page->OnServerChanged = [] {
                                 StartClassSync();
                                 if (Forms().Form_menu_glowne) Forms().Form_menu_glowne->WatchUplink();
                             };
                             page->OnTeacherReport = ShowClassReport;
                             return page;
                         }});
    return factories;
}

// Forms go in the reverse order of their making, so one made later is destroyed while those it was
// built after still exist.
void DestroyForms() {
    FormRegistry& r = Forms();
    while (!r.owned.empty()) r.owned.pop_back();
    // Removing a form from owned leaves its slot as it was, so the slots are reset here.
    r = FormRegistry{};
}

}  // namespace numi

#include "app/form_registry.h"

#include "app/start_screen.h"
#include "exercises/addsub/add_subtract_dots.h"
#include "exercises/addsub/add_subtract_numbers.h"
#include "exercises/addsub/find_operation.h"
#include "exercises/addsub/missing_sign_plus_minus.h"
#include "exercises/compare/compare_numbers.h"
#include "exercises/compare/compare_pictures.h"
#include "exercises/counting/count_pictures.h"
#include "exercises/counting/find_dots.h"
#include "exercises/counting/labyrinth.h"
#include "exercises/counting/mark_pictures.h"
#include "exercises/counting/snake.h"
#include "exercises/counting/which_picture.h"
#include "exercises/exercise_form.h"
#include "exercises/muldiv/missing_sign_times_divided.h"
#include "exercises/muldiv/multiplication_drill.h"
#include "exercises/muldiv/multiply_divide.h"
#include "extras/credits.h"
#include "extras/help_viewer.h"
#include "extras/print_screen.h"
#include "extras/sound_dialog.h"
#include "menu/main_menu.h"
#include "services/run_protocol.h"
#include "services/service_startup.h"
#include "services/screen_host.h"
#include "services/shared_state.h"
#include "services/summary_form.h"

namespace numi {

FormRegistry& Forms() {
    static FormRegistry registry;
    return registry;
}

namespace {

template <class T, class Ref, class... Args>
FormFactory Make(const char* name, Ref* FormRegistry::*slot, Args... args) {
    return {name, [slot, args...]() -> Form* {
                auto form = std::make_unique<T>(args...);
                T* raw = form.get();
                Forms().owned.push_back(std::move(form));
                Forms().*slot = raw;
                return raw;
            }};
}

// Screens still to be built are plain exercise frames: they open, show the exit button and close.
template <class Ref>
FormFactory Frame(const char* name, Ref* FormRegistry::*slot) {
    return Make<ExerciseForm>(name, slot, std::string(name));
}

// The screens answer each other's questions through the registry.
class RegistryHost : public ScreenHost {
public:
    Form* Screen(const std::string& formName) override {
        for (const std::unique_ptr<Form>& form : Forms().owned)
            if (form->Name() == formName) return form.get();
        return nullptr;
    }
    void ShowSummary() override {
        if (Forms().Form_podsumowanie) Forms().Form_podsumowanie->Show();
    }
    void SetSummaryBackground(const Picture& picture) override {
        if (Forms().Form_podsumowanie) Forms().Form_podsumowanie->Image_tlo->SetPicture(picture);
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
    State().Screens = &RegistryScreens();
    using R = FormRegistry;
    return {
        Make<TForm_poczatkowe>("Form_poczatkowe", &R::Form_poczatkowe),
        // The services start just before the menu, which shows what they found.
        {"Form_menu_glowne",
         [] { return Make<TForm_menu_glowne>("Form_menu_glowne", &R::Form_menu_glowne, StartServices()).create(); }},
        Make<TForm_liczenie_1_10>("Form_liczenie_1_10", &R::Form_liczenie_1_10),
        Make<TForm_wyszukaj_kropki>("Form_wyszukaj_kropki", &R::Form_wyszukaj_kropki),
        Make<TForm_brakujacy_znak1>("Form_brakujacy_znak1", &R::Form_brakujacy_znak1),
        Make<TForm_waz>("Form_waz", &R::Form_waz),
        Make<TForm_wiecej_mniej>("Form_wiecej_mniej", &R::Form_wiecej_mniej),
        Make<TForm_dodawanie_odejmowanie1>("Form_dodawanie_odejmowanie1", &R::Form_dodawanie_odejmowanie1),
        Make<TForm_mnozenie1>("Form_mnozenie1", &R::Form_mnozenie1),
        Make<TForm_zaznacz_rysunek1>("Form_zaznacz_rysunek1", &R::Form_zaznacz_rysunek1),
        Make<TForm_dodawanie_odejmowanie2>("Form_dodawanie_odejmowanie2", &R::Form_dodawanie_odejmowanie2),
        Make<TForm_podsumowanie>("Form_podsumowanie", &R::Form_podsumowanie),
        Make<TForm_labirynt>("Form_labirynt", &R::Form_labirynt),
        Make<TForm_brakujacy_znak2>("Form_brakujacy_znak2", &R::Form_brakujacy_znak2),
        Make<TForm_wiecej_mniej2>("Form_wiecej_mniej2", &R::Form_wiecej_mniej2),
        Make<TForm_ktory_obrazek>("Form_ktory_obrazek", &R::Form_ktory_obrazek),
        Make<TForm_mnozenie_dzielenie>("Form_mnozenie_dzielenie", &R::Form_mnozenie_dzielenie),
        Make<TForm_wybierz_dzialanie1>("Form_wybierz_dzialanie1", &R::Form_wybierz_dzialanie1),
        Make<TForm_ustawienia_dzwieku>("Form_ustawienia_dzwieku", &R::Form_ustawienia_dzwieku),
        Make<TfrmDrukuj>("frmDrukuj", &R::frmDrukuj),
        Make<TForm_pomoc>("Form_pomoc", &R::Form_pomoc),
    };
}

void DestroyForms() {
    FormRegistry& r = Forms();
    while (!r.owned.empty()) r.owned.pop_back();
    r = FormRegistry{};
}

}  // namespace numi

#include "app/form_registry.h"

#include "app/start_screen.h"
#include "exercises/addsub/add_subtract_numbers.h"
#include "exercises/counting/count_pictures.h"
#include "exercises/exercise_form.h"
#include "exercises/muldiv/multiplication_drill.h"
#include "extras/sound_dialog.h"
#include "menu/main_menu.h"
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

}  // namespace

std::vector<FormFactory> RegistryFactories() {
    using R = FormRegistry;
    return {
        Make<TForm_poczatkowe>("Form_poczatkowe", &R::Form_poczatkowe),
        Make<TForm_menu_glowne>("Form_menu_glowne", &R::Form_menu_glowne),
        Make<TForm_liczenie_1_10>("Form_liczenie_1_10", &R::Form_liczenie_1_10),
        Frame("Form_wyszukaj_kropki", &R::Form_wyszukaj_kropki),
        Frame("Form_brakujacy_znak1", &R::Form_brakujacy_znak1),
        Frame("Form_waz", &R::Form_waz),
        Frame("Form_wiecej_mniej", &R::Form_wiecej_mniej),
        Frame("Form_dodawanie_odejmowanie1", &R::Form_dodawanie_odejmowanie1),
        Make<TForm_mnozenie1>("Form_mnozenie1", &R::Form_mnozenie1),
        Frame("Form_zaznacz_rysunek1", &R::Form_zaznacz_rysunek1),
        Make<TForm_dodawanie_odejmowanie2>("Form_dodawanie_odejmowanie2", &R::Form_dodawanie_odejmowanie2),
        Make<TForm_podsumowanie>("Form_podsumowanie", &R::Form_podsumowanie),
        Frame("Form_labirynt", &R::Form_labirynt),
        Frame("Form_brakujacy_znak2", &R::Form_brakujacy_znak2),
        Frame("Form_wiecej_mniej2", &R::Form_wiecej_mniej2),
        Frame("Form_ktory_obrazek", &R::Form_ktory_obrazek),
        Frame("Form_mnozenie_dzielenie", &R::Form_mnozenie_dzielenie),
        Frame("Form_wybierz_dzialanie1", &R::Form_wybierz_dzialanie1),
        Make<TForm_ustawienia_dzwieku>("Form_ustawienia_dzwieku", &R::Form_ustawienia_dzwieku),
        Frame("frmDrukuj", &R::frmDrukuj),
        Frame("Form_pomoc", &R::Form_pomoc),
    };
}

void DestroyForms() {
    FormRegistry& r = Forms();
    while (!r.owned.empty()) r.owned.pop_back();
    r = FormRegistry{};
}

}  // namespace numi

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace numi {

class Form;
class TForm_poczatkowe;
class TForm_menu_glowne;
class TForm_podsumowanie;
class ExerciseForm;
class TForm_ustawienia_dzwieku;
class ScreenHost;

// One reference per form, set when the form is created at start-up and valid until the program
// ends. Screens reach each other only through these.
struct FormRegistry {
    TForm_poczatkowe* Form_poczatkowe = nullptr;
    TForm_menu_glowne* Form_menu_glowne = nullptr;
    ExerciseForm* Form_liczenie_1_10 = nullptr;
    ExerciseForm* Form_wyszukaj_kropki = nullptr;
    ExerciseForm* Form_brakujacy_znak1 = nullptr;
    ExerciseForm* Form_waz = nullptr;
    ExerciseForm* Form_wiecej_mniej = nullptr;
    ExerciseForm* Form_dodawanie_odejmowanie1 = nullptr;
    ExerciseForm* Form_mnozenie1 = nullptr;
    ExerciseForm* Form_zaznacz_rysunek1 = nullptr;
    ExerciseForm* Form_dodawanie_odejmowanie2 = nullptr;
    TForm_podsumowanie* Form_podsumowanie = nullptr;
    ExerciseForm* Form_labirynt = nullptr;
    ExerciseForm* Form_brakujacy_znak2 = nullptr;
    ExerciseForm* Form_wiecej_mniej2 = nullptr;
    ExerciseForm* Form_ktory_obrazek = nullptr;
    ExerciseForm* Form_mnozenie_dzielenie = nullptr;
    ExerciseForm* Form_wybierz_dzialanie1 = nullptr;
    TForm_ustawienia_dzwieku* Form_ustawienia_dzwieku = nullptr;
    Form* frmDrukuj = nullptr;
    Form* Form_pomoc = nullptr;
    Form* Form_kto_gra = nullptr;
    Form* Form_dzieci = nullptr;
    Form* Form_raport = nullptr;
    Form* Form_klasa = nullptr;

    // Owns the forms in creation order; they are destroyed in reverse order at exit.
    std::vector<std::unique_ptr<Form>> owned;
};

FormRegistry& Forms();

// Creates one form, records it in the registry and returns it.
struct FormFactory {
    std::string name;
    std::function<Form*()> create;
};

// The forms of the program in the order they must be created: each may use those before it, and
// the main menu (second) reads the settings before any exercise exists. Also wires the screens to
// each other (the shared state's screen host answers from this registry).
std::vector<FormFactory> RegistryFactories();

// The screen host that answers from this registry.
ScreenHost& RegistryScreens();

// Destroys every form (before the application goes) and clears the references.
void DestroyForms();

}  // namespace numi

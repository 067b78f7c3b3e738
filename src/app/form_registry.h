#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace numi {

class Form;
class TForm_poczatkowe;
class TForm_menu_glowne;

// One reference per form, set when the form is created at start-up and valid until the program
// ends. Screens reach each other only through these.
struct FormRegistry {
    TForm_poczatkowe* Form_poczatkowe = nullptr;
    TForm_menu_glowne* Form_menu_glowne = nullptr;
    Form* Form_liczenie_1_10 = nullptr;
    Form* Form_wyszukaj_kropki = nullptr;
    Form* Form_brakujacy_znak1 = nullptr;
    Form* Form_waz = nullptr;
    Form* Form_wiecej_mniej = nullptr;
    Form* Form_dodawanie_odejmowanie1 = nullptr;
    Form* Form_mnozenie1 = nullptr;
    Form* Form_zaznacz_rysunek1 = nullptr;
    Form* Form_dodawanie_odejmowanie2 = nullptr;
    Form* Form_podsumowanie = nullptr;
    Form* Form_labirynt = nullptr;
    Form* Form_brakujacy_znak2 = nullptr;
    Form* Form_wiecej_mniej2 = nullptr;
    Form* Form_ktory_obrazek = nullptr;
    Form* Form_mnozenie_dzielenie = nullptr;
    Form* Form_wybierz_dzialanie1 = nullptr;
    Form* Form_ustawienia_dzwieku = nullptr;
    Form* frmDrukuj = nullptr;
    Form* Form_pomoc = nullptr;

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
// the main menu (second) reads the settings before any exercise exists.
std::vector<FormFactory> RegistryFactories();

// Destroys every form (before the application goes) and clears the references.
void DestroyForms();

}  // namespace numi

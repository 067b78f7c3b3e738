/*
 * Holds the one list of exercises that the rest of the program builds and looks up its exercise
 * forms from. Each row joins a form's name, its place in the registry, its identity in a run and a
 * function that makes it; the lookups below only read that list. No form is made when the table is
 * built, only when a row's make is called.
 */
#include "app/exercise_table.h"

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
#include "exercises/muldiv/missing_sign_times_divided.h"
#include "exercises/muldiv/multiplication_drill.h"
#include "exercises/muldiv/multiply_divide.h"

namespace numi {
namespace {

// Gives the makers of different form classes one common type, so they can stand in the same column
// of the table.
template <class T>
std::function<std::unique_ptr<ExerciseForm>()> Make() {
    return [] { return std::make_unique<T>(); };
}

}  // namespace

// Built on the first call and kept until the program ends. Callers hold references and pointers to
// its rows, so it has to stay unchanged once built.
const std::vector<ExerciseRow>& ExerciseTable() {
    using R = FormRegistry;
    // {game id, answers logged, walks of the creature per crossing divisor}
    static const std::vector<ExerciseRow> table = {
        {"Form_liczenie_1_10", &R::Form_liczenie_1_10, {kGameCountPictures}, Make<TForm_liczenie_1_10>()},
        {"Form_wyszukaj_kropki", &R::Form_wyszukaj_kropki, {kGameFindDots}, Make<TForm_wyszukaj_kropki>()},
        {"Form_brakujacy_znak1", &R::Form_brakujacy_znak1, {kGameMissingPlusMinus, false}, Make<TForm_brakujacy_znak1>()},
        {"Form_waz", &R::Form_waz, {kGameSnake, true, 5}, Make<TForm_waz>()},
        {"Form_wiecej_mniej", &R::Form_wiecej_mniej, {kGameComparePictures}, Make<TForm_wiecej_mniej>()},
        {"Form_dodawanie_odejmowanie1", &R::Form_dodawanie_odejmowanie1, {kGameAddSubtractDots},
         Make<TForm_dodawanie_odejmowanie1>()},
        {"Form_mnozenie1", &R::Form_mnozenie1, {kGameMultiplicationDrill, false}, Make<TForm_mnozenie1>()},
        {"Form_zaznacz_rysunek1", &R::Form_zaznacz_rysunek1, {kGameMarkPictures, true, 5}, Make<TForm_zaznacz_rysunek1>()},
        {"Form_dodawanie_odejmowanie2", &R::Form_dodawanie_odejmowanie2, {kGameAddSubtractNumbers},
         Make<TForm_dodawanie_odejmowanie2>()},
        // The maze gives no feedback: it names no game.
        {"Form_labirynt", &R::Form_labirynt, {0, true, 1}, Make<TForm_labirynt>()},
        {"Form_brakujacy_znak2", &R::Form_brakujacy_znak2, {kGameMissingTimesDivided, false}, Make<TForm_brakujacy_znak2>()},
        {"Form_wiecej_mniej2", &R::Form_wiecej_mniej2, {kGameCompareNumbers}, Make<TForm_wiecej_mniej2>()},
        {"Form_ktory_obrazek", &R::Form_ktory_obrazek, {kGameWhichPicture, true, 5}, Make<TForm_ktory_obrazek>()},
        {"Form_mnozenie_dzielenie", &R::Form_mnozenie_dzielenie, {kGameMultiplyDivide, false},
         Make<TForm_mnozenie_dzielenie>()},
        {"Form_wybierz_dzialanie1", &R::Form_wybierz_dzialanie1, {kGameFindOperation, false}, Make<TForm_wybierz_dzialanie1>()},
    };
    return table;
}

// Compares the text of the names, exactly and with case. The pointer belongs to the table and must
// not be deleted; an unknown name gives null, which callers have to test.
const ExerciseRow* FindExercise(const std::string& formName) {
    for (const ExerciseRow& row : ExerciseTable())
        if (formName == row.formName) return &row;
    return nullptr;
}

// The names are copied into a new set, which the caller may keep or change without touching the
// table.
std::set<std::string> KnownExercises() {
    std::set<std::string> names;
    for (const ExerciseRow& row : ExerciseTable()) names.insert(row.formName);
    return names;
}

}  // namespace numi

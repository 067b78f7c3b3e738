#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/form_registry.h"
#include "exercises/exercise_form.h"

namespace numi {

// Every exercise of the program, one row each: its form's name (as launchers and the help name
// it), its place in the registry (none for an exercise no other code names), how it takes part in
// the run, and how it is made. Adding an exercise is its own folder under src/exercises, one row
// here and its launcher's row.
struct ExerciseRow {
    const char* formName;
    ExerciseForm* FormRegistry::*slot;
    ExerciseIdentity identity;
    std::function<std::unique_ptr<ExerciseForm>()> make;
};

const std::vector<ExerciseRow>& ExerciseTable();

// The row of a form name, or none.
const ExerciseRow* FindExercise(const std::string& formName);

// The form names of the table: the exercises the parent's report names; runs of any other
// exercise (one a later numi added) are counted as "other".
std::set<std::string> KnownExercises();

}  // namespace numi

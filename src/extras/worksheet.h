#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"

namespace numi {

// One question of a printed sheet: the words before and after the child's box, what belongs in
// the box, and for the counting kind the pictures to count.
struct SheetQuestion {
    std::string before;  // "7 + 5 =", "7 +", "12"
    std::string after;   // "", "= 12", "5 = 7"
    std::string answer;  // "12", "5", "–"
    int pictures = -1;   // how many pictures to count; -1: a question of words
    int picture = 0;     // which of the hundred pictures (1..100)
};

// How a kind's range reads on the screen and on the sheet.
enum class RangeReading {
    UpTo,     // the largest number: "up to 20"
    Factor,   // the table's factor, 0 for every table: "3 · ?"
    Divisor,  // the table's divisor, 0 for every table: "? : 3"
    Fixed,    // the kind has one range only
};

// Where the launcher's range control and zero box for a kind stand.
struct SheetPreset {
    int range;
    bool zero;
};

// A kind of sheet. The questions are the exercises' own: `draw` is wired to the question
// functions of the exercise the kind comes from, so a sheet asks what the screen asks.
struct WorksheetKind {
    std::string name;         // as the command line spells it: "adding"
    std::string captionKey;   // its name in the language catalogue ([oth])
    int minRange, maxRange;   // what the launcher's range control allows for it
    bool zeroSwitch;          // whether the launcher has a zero box for it
    RangeReading reading;
    bool pictures;            // counting: pictures to count instead of words
    std::function<SheetQuestion(Random& rng, int range, bool zero)> draw;
    // The parent's settings for the exercise, where the print screen starts the kind.
    std::function<SheetPreset()> preset;
};

inline constexpr int kMinSheetQuestions = 10, kMaxSheetQuestions = 60;

// What makes one sheet: the same request always makes the same questions.
struct WorksheetSpec {
    std::string kind;
    int range = 0;
    bool zero = false;
    int count = 20;
    uint32_t seed = 0;
    bool key = false;  // an answer-key page after the questions
};

struct Worksheet {
    const WorksheetKind* kind = nullptr;
    WorksheetSpec spec;
    std::vector<SheetQuestion> questions;
};

const WorksheetKind* FindKind(const std::vector<WorksheetKind>& kinds, const std::string& name);

// The questions in order from one generator started at the seed. The kind must be spec.kind.
Worksheet MakeWorksheet(const WorksheetKind& kind, const WorksheetSpec& spec);

// The short code printed on the sheet, "adding-20z-60-4711" (kind, range, z when zero is allowed,
// number of questions, seed), and the request it stands for (the key page is not part of it).
std::string WorksheetCode(const WorksheetSpec& spec);
std::optional<WorksheetSpec> ParseWorksheetCode(const std::string& code);

// Empty when the request can be made, else what is wrong, in English, for the person at the
// command line.
std::string CheckWorksheetSpec(const std::vector<WorksheetKind>& kinds, const WorksheetSpec& spec);

}  // namespace numi

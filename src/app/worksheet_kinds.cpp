/*
 * Builds the table of worksheet kinds and the small functions that draw one question for each. A
 * caller picks a kind and calls its draw function with a random source, a range and the zero
 * switch; what comes back is a SheetQuestion with the text on either side of the gap and the
 * answer that belongs in it. The numbers themselves come from the exercises' own question
 * functions, and the code here only arranges them for paper. The table is built once, while its
 * presets are functions, so they see the settings as they are when called.
 */
#include "app/worksheet_kinds.h"

#include <climits>

#include "exercises/addsub/add_subtract_questions.h"
#include "exercises/addsub/dots_signs_questions.h"
#include "exercises/compare/compare_questions.h"
#include "exercises/counting/counting_questions.h"
#include "exercises/muldiv/table_questions.h"
#include "exercises/picture_numbers.h"
#include "services/shared_state.h"

namespace numi {
namespace {

// The range an exercise can draw from, as its own clamp says.
struct Bounds {
    int min, max;
};
// Sends the two extremes of int through the exercise's own clamp: INT_MIN comes back as the
// smallest range it lets through and INT_MAX as the largest. The sheet's limits therefore follow
// the exercise when its clamp changes. The function passed in has to cope with both extremes.
Bounds BoundsOf(int (*usable)(int)) { return {usable(INT_MIN), usable(INT_MAX)}; }

// The tables' launch takes one factor (or divisor) 1..10, or 0 for any.
constexpr Bounds kTable{0, 10};

// An empty after leaves the gap at the end of the line.
SheetQuestion Written(const std::string& before, const std::string& after, const std::string& answer) {
    SheetQuestion q;
    q.before = before;
    q.after = after;
    q.answer = answer;
    return q;
}

SheetQuestion AddSub(Random& rng, bool subtraction, int range, bool zero) {
    AddSubQuestion q = DrawAddSubQuestion(rng, subtraction, range, zero);
    return Written(AddSubText(q), "", std::to_string(q.answer));
}

// The second number of a sum or a difference left out: "7 + _ = 12", "12 – _ = 7".
SheetQuestion MissingNumber(Random& rng, int range, bool zero) {
    bool subtraction = DrawSubtraction(rng);
    AddSubQuestion q = DrawAddSubQuestion(rng, subtraction, range, zero);
    // The pair is taken as two parts of a whole for both signs: the difference starts from a + b,
    // and the gap is b either way. With 7 and 5 both forms have the answer 5, so q.answer plays no
    // part.
    int a = q.first, b = q.second;
    return subtraction ? Written(std::to_string(a + b) + " \u2013", "= " + std::to_string(a), std::to_string(b))
                       : Written(std::to_string(a) + " +", "= " + std::to_string(a + b), std::to_string(b));
}

SheetQuestion PlusOrMinus(Random& rng, int range, bool zero) {
    SignEquation e = DrawSignEquation(rng, range, zero);
    // The gap stands between the two numbers and the result is printed, so 8, 3 and 5 read "8 _ 3
    // = 5" with the minus as the answer.
    return Written(std::to_string(e.left), std::to_string(e.right) + " = " + std::to_string(e.result),
                   e.sign == kPlus ? "+" : "\u2013");
}

SheetQuestion Table(const TableTask& t) { return Written(TableTaskText(t), "", std::to_string(t.expected)); }

SheetQuestion TimesOrDivided(Random& rng) {
    TimesDividedEquation e = DrawTimesDivided(rng);
    // The answer is the sign as it is printed, a raised dot or a colon; whatever is not kTimes
    // gives the colon.
    return Written(std::to_string(e.left), std::to_string(e.right) + " = " + std::to_string(e.result),
                   e.sign == kTimes ? "\u00B7" : ":");
}

SheetQuestion Comparing(Random& rng, int range, bool zero) {
    // One range serves as the limit of both sides.
    Comparison c = DrawComparison(rng, range, range, zero);
    return Written(std::to_string(c.left), std::to_string(c.right), CompareSignText(c.sign));
}

SheetQuestion Counting(Random& rng, int range, bool zero) {
    SheetQuestion q;
    // The answer is the number of pictures, and before and after stay unset; the second draw picks
    // which picture is repeated.
    q.pictures = DrawPictureCount(rng, range, zero);
    q.picture = DrawPictureNumber(rng);
    q.answer = std::to_string(q.pictures);
    return q;
}

WorksheetKind Kind(const char* name, const char* captionKey, Bounds b, bool zeroSwitch, RangeReading reading,
                   std::function<SheetQuestion(Random&, int, bool)> draw, std::function<SheetPreset()> preset) {
    // The values are matched to the fields by position, so this list has to follow the order of
    // WorksheetKind's members.
    return {name, captionKey, b.min, b.max, zeroSwitch, reading, false, std::move(draw), std::move(preset)};
}

}  // namespace

const std::vector<WorksheetKind>& WorksheetKinds() {
    using R = RangeReading;
    // The lambda runs on the first call only, and the language guarantees that this happens once
    // even if threads meet here. The returned reference stays good until the program ends.
    static const std::vector<WorksheetKind> kinds = [] {
        const Bounds addSub = BoundsOf(UsableAddSubRange);
        // Shared by adding, mixed and missing-number, which therefore all start from the addition
        // settings.
        auto addition = [] { return SheetPreset{CurrentSettings().AdditionRange, CurrentSettings().Zero.Addition}; };
        std::vector<WorksheetKind> k = {
            Kind("adding", "ws1", addSub, true, R::UpTo,
                 [](Random& rng, int range, bool zero) { return AddSub(rng, false, range, zero); }, addition),
            Kind("subtracting", "ws2", addSub, true, R::UpTo,
                 [](Random& rng, int range, bool zero) { return AddSub(rng, true, range, zero); },
                 [] { return SheetPreset{CurrentSettings().SubtractionRange, CurrentSettings().Zero.Subtraction}; }),
            Kind("mixed", "ws3", addSub, true, R::UpTo,
                 [](Random& rng, int range, bool zero) { return AddSub(rng, DrawSubtraction(rng), range, zero); }, addition),
            Kind("missing-number", "ws4", addSub, true, R::UpTo, MissingNumber, addition),
            Kind("plus-or-minus", "ws5", BoundsOf(UsableSignRange), true, R::UpTo, PlusOrMinus,
                 [] { return SheetPreset{CurrentSettings().MissingSignRange, CurrentSettings().Zero.MissingSign}; }),
            Kind("times", "ws6", kTable, false, R::Factor,
                 [](Random& rng, int range, bool) { return Table(DrawMultiplication(rng, range)); },
                 [] { return SheetPreset{0, false}; }),
            Kind("divided", "ws7", kTable, false, R::Divisor,
                 [](Random& rng, int range, bool) { return Table(DrawDivision(rng, range)); },
                 [] { return SheetPreset{0, false}; }),
            // Its numbers are those of the tables, 0..10 and 1..10: one range only.
            Kind("times-or-divided", "ws8", {10, 10}, false, R::Fixed, [](Random& rng, int, bool) { return TimesOrDivided(rng); },
                 [] { return SheetPreset{10, false}; }),
            Kind("comparing", "ws9", BoundsOf(UsableCompareLimit), true, R::UpTo, Comparing,
                 [] { return SheetPreset{CurrentSettings().CompareNumbersLeftMax, CurrentSettings().Zero.CompareNumbers}; }),
            Kind("counting", "ws10", BoundsOf(UsableCountingRange), true, R::UpTo, Counting,
                 [] { return SheetPreset{CurrentSettings().CountingRange, CurrentSettings().Zero.CountPictures}; }),
        };
        // This marks whichever kind stands last, so counting has to stay at the end of the list; a
        // kind added after it would take the flag instead.
        k.back().pictures = true;
        return k;
    }();
    return kinds;
}

}  // namespace numi

/*
 * Makes the questions of the repeated-addition exercise and the text that records them. That text
 * is also the input format for bringing a missed question back, so WorkedSum and the parsing in
 * the second DrawDrillQuestion must change together.
 */
#include "exercises/muldiv/multiplication_questions.h"

#include "exercises/mistake_deck.h"

namespace numi {

// A factor outside 1..10 costs one extra draw from the generator. The size may be 0, which gives a
// product of 0.
DrillQuestion DrawDrillQuestion(Random& rng, int tableFactor) {
    DrillQuestion q;
    q.groups = tableFactor >= 1 && tableFactor <= 10 ? tableFactor : rng.Next() % 10 + 1;
    q.groupSize = rng.Next() % 11;
    q.product = q.groups * q.groupSize;
    q.picture = rng.Next() % 100 + 1;
    return q;
}

DrillQuestion DrawDrillQuestion(const std::vector<std::string>& missed, Random& rng, int tableFactor) {
    return MissedOrNew(
        missed,
        [&](const std::string& text) -> std::optional<DrillQuestion> {
            // The factors stand after the repeated sum: "4+4+4=3·4=".
            size_t equals = text.find('=');
            if (equals == std::string::npos) return std::nullopt;
            std::optional<std::vector<int>> n = ReadStatedNumbers(text.substr(equals + 1), "%d\u00B7%d=", 2);
            if (!n) return std::nullopt;
            int groups = (*n)[0], size = (*n)[1];
            bool asked = groups >= 1 && groups <= 10 && size >= 0 && size <= 10 &&
                         (tableFactor < 1 || tableFactor > 10 || groups == tableFactor);
            // Rebuilding the text checks the repeated sum too: "4+4=3·4=" reads as 3 and 4 but is
            // refused, since three groups need three terms.
            if (!asked || WorkedSum(groups, size) != text) return std::nullopt;
            return DrillQuestion{groups, size, groups * size, rng.Next() % 100 + 1};
        },
        [&] { return DrawDrillQuestion(rng, tableFactor); });
}

std::string WorkedSum(int groups, int groupSize) {
    std::string text;
    for (int i = 0; i < groups; ++i) text += (i ? "+" : "") + std::to_string(groupSize);
    return text + "=" + std::to_string(groups) + "\u00B7" + std::to_string(groupSize) + "=";
}

}  // namespace numi

/*
 * Draws written sums and differences and turns them into text and back. Both kinds rest on the
 * same pair a and b with a + b inside the range, so a difference never goes below zero. A missed
 * question is kept as text, parsed again and asked again only if it still fits the present
 * settings.
 */
#include "exercises/addsub/add_subtract_questions.h"

#include <cstdio>

#include <algorithm>

#include "exercises/operands.h"

namespace numi {

int UsableAddSubRange(int range) { return std::clamp(range, 2, 100); }

AddSubQuestion DrawAddSubQuestion(Random& rng, bool subtraction, int range, bool zero) {
    Operands o = DrawOperands(rng, UsableAddSubRange(range), zero);
    int a = o.a, b = o.b;
    AddSubQuestion q;
    q.subtraction = subtraction;
    q.first = a;
    q.second = b;
    // With a = 7 and b = 5 a sum is 7 + 5 = 12, while a difference is written 12 – 5 and has the
    // answer 7.
    q.answer = subtraction ? a : a + b;
    return q;
}

AddSubQuestion DrawAddSubQuestion(const std::vector<std::string>& first, Random& rng, bool subtraction, int range, bool zero) {
    int usable = UsableAddSubRange(range);
    for (const std::string& text : first) {
        std::optional<AddSubQuestion> q = ParseAddSubText(text);
        // In both kinds first + second is the largest number on the screen, so one test covers the
        // range.
        if (!q || q->subtraction != subtraction || q->first + q->second > usable) continue;
        if (!zero && (q->first < 1 || q->second < 1)) continue;
        return *q;
    }
    return DrawAddSubQuestion(rng, subtraction, range, zero);
}

std::optional<AddSubQuestion> ParseAddSubText(const std::string& text) {
    int x = 0, y = 0, used = 0;
    AddSubQuestion q;
    // sscanf already returns 2 once both numbers are read; used stays 0 unless the equals sign
    // matched too.
    if (std::sscanf(text.c_str(), "%d + %d =%n", &x, &y, &used) == 2 && used > 0) {
        q.first = x, q.second = y, q.answer = x + y;
    } else if (std::sscanf(text.c_str(), "%d \u2013 %d =%n", &x, &y, &used) == 2 && used > 0 && x >= y) {
        q.subtraction = true, q.first = x - y, q.second = y, q.answer = x - y;
    } else {
        return std::nullopt;
    }
    std::string rest = text.substr(static_cast<size_t>(used));
    if ((rest != "" && rest != "?") || x < 0 || y < 0) return std::nullopt;
    return q;
}

std::string AddSubText(const AddSubQuestion& q) {
    int a = q.first, b = q.second;
    return q.subtraction ? std::to_string(a + b) + " \u2013 " + std::to_string(b) + " ="
                         : std::to_string(a) + " + " + std::to_string(b) + " =";
}

bool DrawSubtraction(Random& rng) { return rng.Next() % 2 == 1; }

}  // namespace numi

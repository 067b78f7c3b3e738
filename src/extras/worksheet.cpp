/*
 * Turns a request for a sheet into its questions, and into a short code and back. A code is first
 * taken apart by ParseWorksheetCode, which judges only its form; CheckWorksheetSpec then holds the
 * request against the limits of its kind. MakeWorksheet checks nothing itself, so the request has
 * to be checked before it gets there.
 */
#include "extras/worksheet.h"

#include <cerrno>
#include <cstdlib>

namespace numi {

// The result points into the caller's vector and is valid only as long as that vector stays
// unchanged. An unknown name gives null.
const WorksheetKind* FindKind(const std::vector<WorksheetKind>& kinds, const std::string& name) {
    for (const WorksheetKind& k : kinds)
        if (k.name == name) return &k;
    return nullptr;
}

Worksheet MakeWorksheet(const WorksheetKind& kind, const WorksheetSpec& spec) {
    Worksheet sheet;
    // Only the address is kept, so the kind must outlive the sheet.
    sheet.kind = &kind;
    sheet.spec = spec;
    // One generator for the whole sheet: the exercises reseed from the clock at every question,
    // which would make a sheet that cannot be made again.
    Random rng;
    rng.SetState(spec.seed);
    // Each draw moves the generator on for the next one: an extra or reordered draw would change
    // the later questions of sheets already printed with a code.
    for (int i = 0; i < spec.count; ++i) sheet.questions.push_back(kind.draw(rng, spec.range, spec.zero));
    return sheet;
}

std::string WorksheetCode(const WorksheetSpec& spec) {
    return spec.kind + "-" + std::to_string(spec.range) + (spec.zero ? "z" : "") + "-" + std::to_string(spec.count) + "-" +
           std::to_string(spec.seed);
}

namespace {

// A whole decimal number and nothing else, within [low, high].
std::optional<long long> Number(const std::string& text, long long low, long long high) {
    // Digits only, so signs and spaces are refused; at most 12 of them, so strtoll cannot
    // overflow.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    long long n = std::strtoll(text.c_str(), nullptr, 10);
    if (n < low || n > high) return std::nullopt;
    return n;
}

}  // namespace

std::optional<WorksheetSpec> ParseWorksheetCode(const std::string& code) {
    // The kind's name may hold dashes itself: the three other parts are the last three.
    size_t seedAt = code.rfind('-');
    if (seedAt == std::string::npos || seedAt == 0) return std::nullopt;
    // In "adding-20z-60-4711" the dashes are found at 13, 10 and 6. A dash at 0 is turned away
    // before each further search, because 0 - 1 would wrap and search the whole text again.
    size_t countAt = code.rfind('-', seedAt - 1);
    if (countAt == std::string::npos || countAt == 0) return std::nullopt;
    size_t rangeAt = code.rfind('-', countAt - 1);
    if (rangeAt == std::string::npos || rangeAt == 0) return std::nullopt;
    WorksheetSpec spec;
    spec.kind = code.substr(0, rangeAt);
    std::string range = code.substr(rangeAt + 1, countAt - rangeAt - 1);
    // The z has to go before Number sees the text; a lone "z" leaves nothing and is refused.
    spec.zero = !range.empty() && range.back() == 'z';
    if (spec.zero) range.pop_back();
    // Wide bounds that keep the values within their types. A count of 5 passes here and is refused
    // by CheckWorksheetSpec.
    auto r = Number(range, 0, 1000), n = Number(code.substr(countAt + 1, seedAt - countAt - 1), 0, 1000),
         s = Number(code.substr(seedAt + 1), 0, UINT32_MAX);
    if (!r || !n || !s) return std::nullopt;
    spec.range = int(*r);
    spec.count = int(*n);
    spec.seed = uint32_t(*s);
    return spec;
}

// Reports the first problem only. The kind is looked up first because the later checks read its
// limits.
std::string CheckWorksheetSpec(const std::vector<WorksheetKind>& kinds, const WorksheetSpec& spec) {
    const WorksheetKind* kind = FindKind(kinds, spec.kind);
    if (!kind) {
        std::string names;
        for (const WorksheetKind& k : kinds) names += (names.empty() ? "" : ", ") + k.name;
        return "there is no kind of sheet \"" + spec.kind + "\" (there are: " + names + ")";
    }
    if (spec.range < kind->minRange || spec.range > kind->maxRange) {
        std::string allowed = kind->minRange == kind->maxRange
                                  ? "only " + std::to_string(kind->minRange)
                                  : std::to_string(kind->minRange) + " to " + std::to_string(kind->maxRange);
        return "the range of \"" + kind->name + "\" is " + allowed + ", not " + std::to_string(spec.range);
    }
    if (spec.zero && !kind->zeroSwitch) return "\"" + kind->name + "\" has no zero switch: leave out --zero";
    if (spec.count < kMinSheetQuestions || spec.count > kMaxSheetQuestions)
        return "a sheet holds " + std::to_string(kMinSheetQuestions) + " to " + std::to_string(kMaxSheetQuestions) +
               " questions, not " + std::to_string(spec.count);
    return {};
}

}  // namespace numi

/*
 * Checks a typed name and turns the outcome into a language key. CheckChildName decodes the bytes
 * to code points, trims and tests those, then maps the kept range back onto the original bytes, so
 * the name is never re-encoded. The first failing test decides the problem, and the name is filled
 * in only when all have passed.
 */
#include "progress/child_names.h"

#include <cstdint>
#include <vector>

#include "services/shared_state.h"

namespace numi {

namespace {

// The code points of a UTF-8 text, or false for bytes that are not UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included).
bool Decode(const std::string& s, std::vector<uint32_t>& out) {
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes; a stray continuation
        // byte such as 0x80 gives -1.
        int more = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (more < 0) return false;
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for one, two or three further
        // bytes.
        uint32_t cp = more == 0 ? b : b & (0x3f >> more);
        for (int k = 1; k <= more; ++k) {
            if (i + k >= s.size()) return false;
            unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) return false;
            cp = (cp << 6) | (c & 0x3f);
        }
        static const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        // The bytes C0 80 decode to 0, below the least value for two bytes, so this overlong form
        // is refused.
        if (cp < least[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += more + 1;
    }
    return true;
}

bool IsSpace(uint32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool IsControl(uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

CheckedName CheckChildName(const std::string& typed) {
    CheckedName checked;
    std::vector<uint32_t> cps;
    if (!Decode(typed, cps)) {
        checked.problem = NameProblem::NotText;
        return checked;
    }
    size_t first = 0, last = cps.size();
    while (first < last && IsSpace(cps[first])) ++first;
    while (last > first && IsSpace(cps[last - 1])) --last;
    checked.trimmed = first > 0 || last < cps.size();
    if (first == last) {
        checked.problem = NameProblem::Empty;
        return checked;
    }
    // Tabs and line breaks at the ends were trimmed as spaces above; only those inside the name
    // are reported here.
    for (size_t i = first; i < last; ++i)
        if (IsControl(cps[i])) {
            checked.problem = NameProblem::ControlCharacter;
            return checked;
        }
    // Counts code points, not bytes: a letter followed by a separate combining accent counts as
    // two.
    if (last - first > static_cast<size_t>(kChildNameMostLetters)) {
        checked.problem = NameProblem::TooLong;
        return checked;
    }
    // The bytes between the first and the last kept character, as they were typed.
    size_t begin = 0, end = typed.size(), index = 0;
    // Decode has accepted the text, so the lead byte alone gives each length. For "Żak " first is
    // 0 and last is 3; Ż takes two bytes, so end becomes 4 and the blank is cut.
    for (size_t i = 0; i < typed.size(); ++index) {
        if (index == first) begin = i;
        unsigned char b = static_cast<unsigned char>(typed[i]);
        i += b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        if (index + 1 == last) end = i;
    }
    checked.name = typed.substr(begin, end - begin);
    return checked;
}

const char* NameProblemKey(NameProblem problem) {
    switch (problem) {
        case NameProblem::None: return "";
        case NameProblem::Empty: return "name_empty";
        case NameProblem::TooLong: return "name_long";
        case NameProblem::ControlCharacter: return "name_control";
        case NameProblem::NotText: return "name_bad";
    }
    return "name_bad";
}

std::string ChildDisplayName(const Child& child) {
    return child.name.empty() ? Services().Text("kids", "default") : child.name;
}

}  // namespace numi

#pragma once
#include <string>

#include "services/progress_keeper.h"

namespace numi {

// The most letters a child's name may have: enough for any first name with a second one, few
// enough to fit a picker's button.
constexpr int kChildNameMostLetters = 40;
// The most children one store keeps in the picker (three rows of three big buttons).
constexpr int kMostChildren = 9;

enum class NameProblem { None, Empty, TooLong, ControlCharacter, NotText };

// A name as a parent typed it, checked: spaces of any script before and after are left out (and
// said so), then it must be readable UTF-8, hold a letter or more and at most
// kChildNameMostLetters characters, and no control characters. Any script is a name.
struct CheckedName {
    std::string name;  // the name to keep, when problem is None
    NameProblem problem = NameProblem::None;
    bool trimmed = false;
};
CheckedName CheckChildName(const std::string& typed);

// A child's name as the screens and the report show it: the default child by the language's word
// for a child.
std::string ChildDisplayName(const Child& child);

// The key of the language's [kids] section that says what is wrong (empty for None).
const char* NameProblemKey(NameProblem problem);

}  // namespace numi

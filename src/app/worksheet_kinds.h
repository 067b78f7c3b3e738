#pragma once
#include <vector>

#include "extras/worksheet.h"

namespace numi {

// The kinds of sheet, each wired to the question functions of its exercise and to the launcher
// settings of that exercise. The print screen and the command line both take them from here.
const std::vector<WorksheetKind>& WorksheetKinds();

}  // namespace numi
